#pragma once
// A list of recently used texts (files, search texts, folders), most recent
// first, kept in one section of the editor's settings as "MRUItem1",
// "MRUItem2", ...
#include <QString>
#include <QStringList>

class TEditorSettings;

class TMRUList {
 public:
  TMRUList(TEditorSettings* settings, const QString& section, int capacity);

  const QStringList& Items() const { return FItems; }
  int Capacity() const { return FCapacity; }
  bool IsEmpty() const { return FItems.isEmpty(); }
  // Settings replaced on disk (the options dialog's Recovery): read again from them.
  void SetSettings(TEditorSettings* settings);

  // Puts the text at the top; an equal entry (letter case ignored) is
  // removed first and the entry beyond the capacity drops out. Empty texts
  // are not kept.
  void Add(const QString& text);
  void Clear();

  // Reads items 1, 2, ... while the key exists, at most the capacity.
  void Load();
  // Writes the section: the current items from 1 upward, nothing else.
  bool Save() const;

  // The label of item n (from 1) in a menu: the digit for 1 to 9, then
  // "A" for 10, "B" for 11 ... cycling through the 26 letters.
  static QString Label(int n);

 private:
  TEditorSettings* FSettings;
  QString FSection;
  int FCapacity;
  QStringList FItems;
};
