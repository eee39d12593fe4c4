#include "shell/uSettingBase.h"

#include <QFileInfo>

#include "shell/uFileHelpers.h"
#include "shell/uSettingIniFile.h"

int IndexOfKey(const QStringList& lines, const QString& key) {
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString ValueOfKey(const QStringList& lines, const QString& key) {
  const int i = IndexOfKey(lines, key);
  if (i < 0) return QString();
  const QString& line = lines.at(i);
  return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void SetValueOfKey(QStringList& lines, const QString& key, const QString& value) {
  const int i = IndexOfKey(lines, key);
  if (value.isEmpty()) {
    if (i >= 0) lines.removeAt(i);
    return;
  }
  const QString line = key + QLatin1Char('=') + value;
  if (i >= 0)
    lines[i] = line;
  else
    lines.append(line);
}

// ---------------------------------------------------------------------------

TBaseIniSectionSetting::TBaseIniSectionSetting(TIniFile* file, const QString& name,
                                               const QStringList& lines)
    : file_(file), name_(name), lines_(lines) {}

QString TBaseIniSectionSetting::GetStr(const QString& key) const { return ValueOfKey(lines_, key); }
int TBaseIniSectionSetting::GetInt(const QString& key) const { return StrToIntDef(GetStr(key), 0); }
bool TBaseIniSectionSetting::GetBool(const QString& key) const { return GetInt(key) != 0; }

bool TBaseIniSectionSetting::SetStr(const QString& key, const QString& value) {
  SetValueOfKey(lines_, key, value);
  return file_ && file_->WriteString(name_, key, value);
}

bool TBaseIniSectionSetting::SetBool(const QString& key, bool flag) {
  return SetInt(key, flag ? 1 : 0);
}

bool TBaseIniSectionSetting::SetInt(const QString& key, int value) {
  return SetStr(key, QString::number(value));
}

// ---------------------------------------------------------------------------

TBaseIniSetting::TBaseIniSetting(const QString& fileName) : fileName_(fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
  file_ = std::make_unique<TIniFile>(fileName);
  for (const TIniSection& section : file_->ReadAll())
    sections_.append(new TBaseIniSectionSetting(file_.get(), section.Name, section.Values));
}

TBaseIniSetting::~TBaseIniSetting() { qDeleteAll(sections_); }

TBaseIniSectionSetting* TBaseIniSetting::Section(const QString& name) const {
  for (TBaseIniSectionSetting* section : sections_)
    if (section->Name() == name) return section;
  return nullptr;
}

QStringList TBaseIniSetting::SectionNames() const {
  QStringList names;
  for (const TBaseIniSectionSetting* section : sections_) names.append(section->Name());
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
  if (fileName_.isEmpty()) return nullptr;
  if (!file_) file_ = std::make_unique<TIniFile>(fileName_);
  sections_.append(new TBaseIniSectionSetting(file_.get(), name, {}));
  return sections_.last();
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
  fileName_ = fileName;
  lines_.clear();
  form_ = TTextForm{};
  if (!fileName.isEmpty()) lines_ = ReadTextLines(fileName, nullptr, &form_);
}

bool TBaseTxtSetting::Save() {
  if (fileName_.isEmpty()) return false;
  return WriteTextLines(fileName_, lines_, nullptr, form_);
}

QString TBaseTxtSetting::GetStr(const QString& key) const { return ValueOfKey(lines_, key); }
int TBaseTxtSetting::GetInt(const QString& key) const { return StrToIntDef(GetStr(key), 0); }
void TBaseTxtSetting::SetStr(const QString& key, const QString& value) { SetValueOfKey(lines_, key, value); }
void TBaseTxtSetting::SetInt(const QString& key, int value) { SetStr(key, QString::number(value)); }
