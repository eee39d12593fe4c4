/*
 * Holds the key lookups on Name=Value lines and the three settings stores built on them. The ini
 * store reads every section once into TBaseIniSectionSetting objects that share its TIniFile. Each
 * set changes the section's lines and writes that one key to the file straight away. The text
 * store keeps the lines of one file and writes them all on Save, in the form they were read.
 */
#include "shell/uSettingBase.h"

#include <QFileInfo>

#include "shell/uFileHelpers.h"
#include "shell/uSettingIniFile.h"

int IndexOfKey(const QStringList& lines, const QString& key) {
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    const int eq = line.indexOf(QLatin1Char('='));
    // Only lines containing "=" take part, and the name is compared untrimmed, so "Key =1" does
    // not match Key. The first match wins, which keeps any later duplicate hidden.
    if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString ValueOfKey(const QStringList& lines, const QString& key) {
  const int i = IndexOfKey(lines, key);
  if (i < 0) return QString();
  const QString& line = lines.at(i);
  // Everything after the first "=" is the value, so "Path=a=b" reads as "a=b".
  return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void SetValueOfKey(QStringList& lines, const QString& key, const QString& value) {
  const int i = IndexOfKey(lines, key);
  if (value.isEmpty()) {
    // Only the first matching line is removed, so a duplicate further down becomes the line read
    // next.
    if (i >= 0) lines.removeAt(i);
    return;
  }
  // The stored name takes the spelling of the key passed now, replacing the spelling on the old
  // line.
  const QString line = key + QLatin1Char('=') + value;
  if (i >= 0)
    lines[i] = line;
  else
    lines.append(line);
}

// ---------------------------------------------------------------------------

TBaseIniSectionSetting::TBaseIniSectionSetting(TIniFile* file, const QString& name,
                                               const QStringList& lines)
    : FFile(file), FName(name), FLines(lines) {}

QString TBaseIniSectionSetting::GetStr(const QString& key) const { return ValueOfKey(FLines, key); }
int TBaseIniSectionSetting::GetInt(const QString& key) const { return StrToIntDef(GetStr(key), 0); }
bool TBaseIniSectionSetting::GetBool(const QString& key) const { return GetInt(key) != 0; }

bool TBaseIniSectionSetting::SetStr(const QString& key, const QString& value) {
  SetValueOfKey(FLines, key, value);
  // Memory changes before the write, so a section with no file still answers reads with the new
  // value but returns false.
  return FFile && FFile->WriteString(FName, key, value);
}

bool TBaseIniSectionSetting::SetBool(const QString& key, bool flag) {
  return SetInt(key, flag ? 1 : 0);
}

bool TBaseIniSectionSetting::SetInt(const QString& key, int value) {
  return SetStr(key, QString::number(value));
}

// ---------------------------------------------------------------------------

TBaseIniSetting::TBaseIniSetting(const QString& fileName) : FFileName(fileName) {
  // With no file, FFile stays null and the store has no sections until a write creates one through
  // EnsureSection.
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
  FFile = std::make_unique<TIniFile>(fileName);
  for (const TIniSection& section : FFile->ReadAll())
    FSections.append(new TBaseIniSectionSetting(FFile.get(), section.Name, section.Values));
}

TBaseIniSetting::~TBaseIniSetting() { qDeleteAll(FSections); }

// Section names must match exactly, unlike keys, which match without regard to letter case.
TBaseIniSectionSetting* TBaseIniSetting::Section(const QString& name) const {
  for (TBaseIniSectionSetting* section : FSections)
    if (section->Name() == name) return section;
  return nullptr;
}

QStringList TBaseIniSetting::SectionNames() const {
  QStringList names;
  for (const TBaseIniSectionSetting* section : FSections) names.append(section->Name());
  return names;
}

QString TBaseIniSetting::GetStr(const QString& section, const QString& key) const {
  const TBaseIniSectionSetting* s = Section(section);
  return s ? s->GetStr(key) : QString();
}

int TBaseIniSetting::GetInt(const QString& section, const QString& key) const {
  const TBaseIniSectionSetting* s = Section(section);
  return s ? s->GetInt(key) : 0;
}

bool TBaseIniSetting::GetBool(const QString& section, const QString& key) const {
  return GetInt(section, key) != 0;
}

TBaseIniSectionSetting* TBaseIniSetting::EnsureSection(const QString& name) {
  if (TBaseIniSectionSetting* existing = Section(name)) return existing;
  // A store made with an empty file name cannot create sections, so every Set on a missing section
  // returns false.
  if (FFileName.isEmpty()) return nullptr;
  // The TIniFile is created on the first write into a store whose file did not exist at
  // construction.
  if (!FFile) FFile = std::make_unique<TIniFile>(FFileName);
  FSections.append(new TBaseIniSectionSetting(FFile.get(), name, {}));
  return FSections.last();
}

bool TBaseIniSetting::SetStr(const QString& section, const QString& key, const QString& value) {
  TBaseIniSectionSetting* s = EnsureSection(section);
  return s && s->SetStr(key, value);
}

bool TBaseIniSetting::SetBool(const QString& section, const QString& key, bool flag) {
  TBaseIniSectionSetting* s = EnsureSection(section);
  return s && s->SetBool(key, flag);
}

bool TBaseIniSetting::SetInt(const QString& section, const QString& key, int value) {
  TBaseIniSectionSetting* s = EnsureSection(section);
  return s && s->SetInt(key, value);
}

// ---------------------------------------------------------------------------

TBaseTxtSetting::TBaseTxtSetting(const QString& fileName) { LoadLines(fileName); }

void TBaseTxtSetting::LoadLines(const QString& fileName) {
  FFileName = fileName;
  FLines.clear();
  // The form is reset before reading, so when the new file is absent, Save writes in the default
  // form rather than the previous file's.
  FForm = TTextForm{};
  if (!fileName.isEmpty()) FLines = ReadTextLines(fileName, nullptr, &FForm);
}

bool TBaseTxtSetting::Save() {
  // A store with no file name never writes and always reports false.
  if (FFileName.isEmpty()) return false;
  return WriteTextLines(FFileName, FLines, nullptr, FForm);
}

QString TBaseTxtSetting::GetStr(const QString& key) const { return ValueOfKey(FLines, key); }
int TBaseTxtSetting::GetInt(const QString& key) const { return StrToIntDef(GetStr(key), 0); }
void TBaseTxtSetting::SetStr(const QString& key, const QString& value) { SetValueOfKey(FLines, key, value); }
void TBaseTxtSetting::SetInt(const QString& key, int value) { SetStr(key, QString::number(value)); }
