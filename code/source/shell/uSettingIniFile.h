#pragma once
// A small ini file of our own with the classic semantics the settings stores
// rely on: "[Section]" headers, "key=value" lines, keys and values trimmed of
// blanks, ";" comment lines. Reading looks keys up without regard to letter
// case (the first matching line wins). Writing reads the file afresh, changes
// or adds one line and writes the file back in one piece, keeping every other
// line (comments, order, unknown keys) as it was.
#include <QList>
#include <QString>
#include <QStringList>

struct TIniSection {
  QString Name;
  QStringList Values;  // "key=value" lines, keys and values trimmed
};

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return FFileName; }

  // Every section in file order, read in one pass; a name that occurs twice
  // counts once, with the lines of its first occurrence.
  QList<TIniSection> ReadAll() const;
  // Names of the sections in file order (as written in the file).
  QStringList ReadSections() const;
  // "key=value" lines of the first section whose name equals the argument
  // exactly (letter case counts), keys and values trimmed.
  QStringList ReadSectionValues(const QString& section) const;
  // Value of the key in the section; the default when absent.
  QString ReadString(const QString& section, const QString& key,
                     const QString& def = QString()) const;
  // Sets key=value in the section (letter case of section and key ignored
  // when matching an existing line); a missing section is appended at the
  // end of the file, a missing file is created. False when the file can't
  // be written; the old file then stays as it was.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  // Replaces every line of the section by the "key=value" lines given, in
  // one write (a missing section is appended). False when the file can't be
  // written; the old file then stays as it was.
  bool WriteSection(const QString& section, const QStringList& keyValues);

  // Parsing helpers, shared with the stores.
  static bool IsSectionLine(const QString& trimmed, QString* name = nullptr);
  static bool SplitKeyValue(const QString& line, QString* key, QString* value);

 private:
  QStringList Lines() const;
  QString FFileName;
};
