#pragma once
// Base classes of the settings stores: ini files read whole at start and
// written through key by key, and Name=Value text files written as a whole.
// The stores hold no defaults: a missing key reads as an empty text, 0 or
// false; the shipped files carry the real values.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "shell/uFileHelpers.h"

class TIniFile;

// Key lookups in Name=Value lines: the first line whose part before the first
// "=" equals the key without regard to letter case; -1 when none.
int IndexOfKey(const QStringList& lines, const QString& key);
// The part after the first "=" of that line; empty when absent.
QString ValueOfKey(const QStringList& lines, const QString& key);
// Sets key=value in the lines (appended when absent); an empty value removes
// the line.
void SetValueOfKey(QStringList& lines, const QString& key, const QString& value);

class TBaseIniSectionSetting {
 public:
  TBaseIniSectionSetting(TIniFile* file, const QString& name, const QStringList& lines);

  const QString& Name() const { return FName; }
  const QStringList& Lines() const { return FLines; }

  QString GetStr(const QString& key) const;
  int GetInt(const QString& key) const;   // 0 when empty or not an integer
  bool GetBool(const QString& key) const;  // GetInt != 0
  // Change the value in memory and write it into the file at once. An empty
  // text removes the key from memory (the file gets "key="). False when the
  // file could not be written; memory holds the new value anyway.
  bool SetStr(const QString& key, const QString& value);
  bool SetBool(const QString& key, bool flag);
  bool SetInt(const QString& key, int value);

 private:
  TIniFile* FFile;
  QString FName;
  QStringList FLines;
};

class TBaseIniSetting {
 public:
  explicit TBaseIniSetting(const QString& fileName);
  virtual ~TBaseIniSetting();
  TBaseIniSetting(const TBaseIniSetting&) = delete;
  TBaseIniSetting& operator=(const TBaseIniSetting&) = delete;

  const QString& FileName() const { return FFileName; }
  bool FileExisted() const { return FFile != nullptr; }
  // The section whose name equals the argument exactly, or nullptr.
  TBaseIniSectionSetting* Section(const QString& name) const;
  QStringList SectionNames() const;

  // Shorthands over Section(); reads of a missing section give "", 0, false.
  QString GetStr(const QString& section, const QString& key) const;
  int GetInt(const QString& section, const QString& key) const;
  bool GetBool(const QString& section, const QString& key) const;
  // Writes create a section (and the file) that did not exist at start, so a
  // preference the user changes is never silently dropped.
  bool SetStr(const QString& section, const QString& key, const QString& value);
  bool SetBool(const QString& section, const QString& key, bool flag);
  bool SetInt(const QString& section, const QString& key, int value);

 protected:
  TBaseIniSectionSetting* EnsureSection(const QString& name);

 private:
  QString FFileName;
  std::unique_ptr<TIniFile> FFile;
  QList<TBaseIniSectionSetting*> FSections;
};

class TBaseTxtSetting {
 public:
  explicit TBaseTxtSetting(const QString& fileName = QString());
  virtual ~TBaseTxtSetting() = default;

  const QString& FileName() const { return FFileName; }
  QStringList& Lines() { return FLines; }
  const QStringList& Lines() const { return FLines; }

  // Writes all lines (CR LF) to the file; false when it can't be written.
  virtual bool Save();

  QString GetStr(const QString& key) const;
  int GetInt(const QString& key) const;  // 0 when empty or not an integer
  // Changes the line in memory only; Save writes it.
  void SetStr(const QString& key, const QString& value);
  void SetInt(const QString& key, int value);

 protected:
  void SetFileName(const QString& fileName) { FFileName = fileName; }
  // Replaces the lines by the file's lines (none when it does not exist).
  void LoadLines(const QString& fileName);
  // How the loaded file was stored; Save writes the same way.
  const TTextForm& Form() const { return FForm; }

 private:
  QString FFileName;
  QStringList FLines;
  TTextForm FForm;
};
