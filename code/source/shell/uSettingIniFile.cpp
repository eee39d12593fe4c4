/*
 * Reads and writes ini files held as plain text lines. Every read goes back to the file through
 * Lines, so nothing is cached between calls. ReadAll parses the file into sections, and the other
 * readers filter its result. The writers read the lines and their text form, locate the section
 * with FindSectionHeader and SectionEnd, edit the list in place, and hand it to WriteTextLines
 * with the same form.
 */
#include "shell/uSettingIniFile.h"

#include <algorithm>

#include "shell/uFileHelpers.h"

namespace {
// A value written into one line must not break the file into more lines.
QString OneLine(QString text) {
  // "\r\n" is replaced first so that it becomes one blank, not two.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// Index of the header line of the section: exact name first, then the first
// one that differs only in letter case; -1 when none.
int FindSectionHeader(const QStringList& lines, const QString& section) {
  // Example: with "[main]" at index 0 and "[Main]" at index 5, a search for "Main" returns 5 and
  // one for "MAIN" returns 0.
  int caseless = -1;
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (!TIniFile::IsSectionLine(lines.at(i).trimmed(), &name)) continue;
    if (name == section) return i;
    if (caseless < 0 && name.compare(section, Qt::CaseInsensitive) == 0) caseless = i;
  }
  return caseless;
}
// One past the last line of the section whose header is at `header`.
int SectionEnd(const QStringList& lines, int header) {
  int end = header + 1;
  while (end < lines.size() && !TIniFile::IsSectionLine(lines.at(end).trimmed())) ++end;
  return end;
}
}  // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

QStringList TIniFile::Lines() const { return ReadTextLines(FFileName); }

bool TIniFile::IsSectionLine(const QString& trimmed, QString* name) {
  if (!trimmed.startsWith(QLatin1Char('['))) return false;
  const int close = trimmed.indexOf(QLatin1Char(']'));
  if (close < 0) return false;
  // Anything after the ']' is ignored: "[ Main ] x" gives the name "Main".
  if (name) *name = trimmed.mid(1, close - 1).trimmed();
  return true;
}

bool TIniFile::SplitKeyValue(const QString& line, QString* key, QString* value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || IsSectionLine(t)) return false;
  const int eq = t.indexOf(QLatin1Char('='));
  // A line without '=', or one starting with it, is no key line.
  if (eq <= 0) return false;
  const QString k = t.left(eq).trimmed();
  if (k.isEmpty()) return false;
  QString v = t.mid(eq + 1).trimmed();
  // A value enclosed in double quotes is read without them, so that values
  // with leading or trailing blanks can be written by hand.
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
    v = v.mid(1, v.size() - 2);
  if (key) *key = k;
  if (value) *value = v;
  return true;
}

QList<TIniSection> TIniFile::ReadAll() const {
  QList<TIniSection> sections;
  TIniSection* current = nullptr;  // nullptr outside a section or in a repeated one
  for (const QString& line : Lines()) {
    QString name;
    if (IsSectionLine(line.trimmed(), &name)) {
      current = nullptr;
      // A repeated header leaves current at nullptr, so the lines under it are skipped.
      const bool repeated = std::any_of(sections.cbegin(), sections.cend(),
                                        [&](const TIniSection& s) { return s.Name == name; });
      if (!repeated) {
        sections.append(TIniSection{name, {}});
        // current points into sections. It is reset at every header before the next append, so it
        // is never used after the list grows.
        current = &sections.last();
      }
      continue;
    }
    QString key, value;
    // Key lines before the first header have no current section and are skipped.
    if (current && SplitKeyValue(line, &key, &value))
      current->Values.append(key + QLatin1Char('=') + value);
  }
  return sections;
}

QStringList TIniFile::ReadSections() const {
  QStringList names;
  for (const TIniSection& section : ReadAll()) names.append(section.Name);
  return names;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
  for (const TIniSection& s : ReadAll())
    if (s.Name == section) return s.Values;
  return {};
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& def) const {
  for (const QString& line : ReadSectionValues(section)) {
    const int eq = line.indexOf(QLatin1Char('='));
    // Each stored line holds an '=', so eq is never -1. The key matches without regard to case,
    // while ReadSectionValues matches the section exactly.
    if (line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return def;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  // Only the key is trimmed; the value keeps its blanks, and line breaks in either become blanks.
  const QString newLine = OneLine(key).trimmed() + QLatin1Char('=') + OneLine(value);
  TTextForm form;
  QStringList lines = ReadTextLines(FFileName, nullptr, &form);
  const int header = FindSectionHeader(lines, section);
  if (header < 0) {
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(newLine);
    return WriteTextLines(FFileName, lines, nullptr, form);
  }
  const int end = SectionEnd(lines, header);
  int lastContent = header;
  for (int i = header + 1; i < end; ++i) {
    QString k;
    if (SplitKeyValue(lines.at(i), &k, nullptr) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
      lines[i] = newLine;
      return WriteTextLines(FFileName, lines, nullptr, form);
    }
    if (!lines.at(i).trimmed().isEmpty()) lastContent = i;
  }
  // A new key goes after the section's last non-blank line, so blank lines before the next header
  // stay below it. In "[A]", "x=1", "", "[B]", a new key lands between "x=1" and the blank line.
  lines.insert(lastContent + 1, newLine);
  return WriteTextLines(FFileName, lines, nullptr, form);
}

bool TIniFile::WriteSection(const QString& section, const QStringList& keyValues) {
  QStringList body;
  for (const QString& line : keyValues) body.append(OneLine(line));
  TTextForm form;
  QStringList lines = ReadTextLines(FFileName, nullptr, &form);
  const int header = FindSectionHeader(lines, section);
  if (header < 0) {
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(body);
    return WriteTextLines(FFileName, lines, nullptr, form);
  }
  const int end = SectionEnd(lines, header);
  // A blank line that separated the section from the next one stays.
  const bool blankBefore = end > header + 1 && end < lines.size() && lines.at(end - 1).trimmed().isEmpty();
  lines.erase(lines.begin() + header + 1, lines.begin() + end);
  if (blankBefore) body.append(QString());
  // Inserting each line one position further keeps the body in its given order after the header.
  for (int i = 0; i < body.size(); ++i) lines.insert(header + 1 + i, body.at(i));
  return WriteTextLines(FFileName, lines, nullptr, form);
}
