/*
 * Converts shortcut texts such as "Ctrl+Shift+F3" to and from QKeySequence through one static
 * table of key names and Qt key codes, built on first use. FromText peels modifiers off the front
 * and matches the remainder case-insensitively against the table. ToText looks up the first key
 * combination and rebuilds the text with Compose, so modifiers always come out as Ctrl, Shift,
 * Alt.
 */
#include "editor/uShortcutText.h"

#include <algorithm>

namespace {
struct TKeyName {
  QString Name;
  int Key;
};

const QList<TKeyName>& NamedKeys() {
  static const QList<TKeyName> keys = [] {
    QList<TKeyName> list = {
        {"'", Qt::Key_Apostrophe}, {"-", Qt::Key_Minus},       {",", Qt::Key_Comma},
        {".", Qt::Key_Period},     {"/", Qt::Key_Slash},       {";", Qt::Key_Semicolon},
        {"\\", Qt::Key_Backslash}, {"]", Qt::Key_BracketRight}, {"=", Qt::Key_Equal},
        {"[", Qt::Key_BracketLeft}, {"BkSp", Qt::Key_Backspace}, {"Del", Qt::Key_Delete},
        {"Down", Qt::Key_Down},    {"End", Qt::Key_End},       {"Home", Qt::Key_Home},
        {"Ins", Qt::Key_Insert},   {"Left", Qt::Key_Left},     {"PgDn", Qt::Key_PageDown},
        {"PgUp", Qt::Key_PageUp},  {"Right", Qt::Key_Right},   {"Tab", Qt::Key_Tab},
        {"Up", Qt::Key_Up},
    };
    for (char c = '0'; c <= '9'; ++c) list.append({QString(QLatin1Char(c)), c});  // Qt::Key_0.. are the characters
    for (char c = 'A'; c <= 'Z'; ++c) list.append({QString(QLatin1Char(c)), c});
    for (int f = 1; f <= 12; ++f) list.append({QStringLiteral("F%1").arg(f), Qt::Key_F1 + f - 1});
    return list;
  }();
  return keys;
}
}  // namespace

QStringList TShortcutText::KeyNames() {
  QStringList names;
  for (const TKeyName& k : NamedKeys()) names << k.Name;
  std::sort(names.begin(), names.end());
  // Prepended after sorting, so the blank choice stays at the top rather than sorting among the
  // names.
  names.prepend(QString());
  return names;
}

QString TShortcutText::Compose(bool ctrl, bool shift, bool alt, const QString& key) {
  if (key.isEmpty()) return QString();
  QString text;
  if (ctrl) text += QStringLiteral("Ctrl+");
  if (shift) text += QStringLiteral("Shift+");
  if (alt) text += QStringLiteral("Alt+");
  return text + key;
}

QKeySequence TShortcutText::FromText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  // The key is what follows the last "+" that joins a modifier; a lone "+"
  // is not a listed key.
  QString rest = t;
  Qt::KeyboardModifiers mods;
  // Example "ctrl+shift+f3": two passes set Control and Shift, then "f3" matches "F3" below. No
  // "+", or one at position 0, ends the scan.
  while (true) {
    const int plus = rest.indexOf(QLatin1Char('+'));
    if (plus <= 0) break;
    const QString mod = rest.left(plus).trimmed();
    // Any other word before a "+", such as "Meta", makes the whole text give an empty sequence.
    if (mod.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0) mods |= Qt::ControlModifier;
    else if (mod.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0) mods |= Qt::ShiftModifier;
    else if (mod.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0) mods |= Qt::AltModifier;
    else return {};
    rest = rest.mid(plus + 1);
  }
  for (const TKeyName& k : NamedKeys())
    if (rest.compare(k.Name, Qt::CaseInsensitive) == 0)
      return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(k.Key)));
  return {};
}

QString TShortcutText::ToText(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return QString();
  // Only the first combination is read, and modifiers other than Control, Shift and Alt are
  // dropped.
  const QKeyCombination combo = sequence[0];
  for (const TKeyName& k : NamedKeys())
    if (combo.key() == k.Key) {
      const Qt::KeyboardModifiers m = combo.keyboardModifiers();
      return Compose(m & Qt::ControlModifier, m & Qt::ShiftModifier, m & Qt::AltModifier,
                     k.Name);
    }
  return QString();
}
