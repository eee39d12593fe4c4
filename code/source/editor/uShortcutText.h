#pragma once
// Keyboard shortcuts as the settings file and the options dialog write them:
// "Ctrl+", "Shift+" and "Alt+" in this order, then one key name from a
// fixed list ("A", "F3", "PgDn", "BkSp", "/", ...).
#include <QKeySequence>
#include <QString>
#include <QStringList>

class TShortcutText {
 public:
  // The key names the options dialog offers, sorted, the empty entry first.
  static QStringList KeyNames();
  // Empty, or a text that names no listed key, gives an empty sequence.
  static QKeySequence FromText(const QString& text);
  // The text of the sequence's first key; empty when it has no listed key.
  static QString ToText(const QKeySequence& sequence);
  // Builds the text from the dialog's boxes; empty when `key` is empty.
  static QString Compose(bool ctrl, bool shift, bool alt, const QString& key);
};
