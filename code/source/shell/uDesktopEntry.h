#pragma once
// A desktop entry ("*.desktop"), the file by which the desktop knows an
// installed program: the keys of its "[Desktop Entry]" group and its "Exec"
// command line with the field codes filled in.
#include <QHash>
#include <QString>
#include <QStringList>

class TDesktopEntry {
 public:
  // Reads the file; an unreadable file or one without the group has no keys.
  explicit TDesktopEntry(const QString& file);

  // Judged by the name: the extension ".desktop".
  static bool IsDesktopFile(const QString& path);

  const QString& File() const { return FFile; }
  bool IsEmpty() const { return FValues.isEmpty(); }
  // The value with the escapes \s \n \t \r \\ resolved; empty when absent.
  QString Value(const QString& key) const { return FValues.value(key); }
  // "Type" is "Application" (or missing) and "Hidden" is not "true".
  bool IsVisibleApplication() const;
  // Whether the ";"-separated list of the key holds the item (letter case
  // ignored), as in Categories=Network;WebBrowser;
  bool ListContains(const QString& key, const QString& item) const;

  // The "Exec" line split into arguments, field codes left as they are.
  QStringList ExecArgs() const { return SplitExec(Value(QStringLiteral("Exec"))); }
  // The command that opens `url`: the "Exec" arguments with %u %U %f %F
  // replaced by the url (appended when the line has none of them), %i by
  // "--icon" and the icon, %c by the name, %k by this file, %% by "%";
  // the deprecated and unknown codes are dropped. Empty when there is no
  // "Exec" line.
  QStringList CommandFor(const QString& url) const;

  // Splits an "Exec" value: blanks separate arguments, double quotes group
  // them, and inside quotes a backslash takes the next character as it is.
  static QStringList SplitExec(const QString& exec);
  // A two-character "%x" argument.
  static bool IsFieldCode(const QString& arg);

 private:
  QString FFile;
  QHash<QString, QString> FValues;
};
