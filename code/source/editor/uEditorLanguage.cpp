/*
 * Lists the interface language files in a folder and loads one into tables of lower-cased sections
 * and keys, so captions and messages are read case-insensitively. Text, Caption and String return
 * empty until Load has run. Load also caches the numbered messages String0 up to the last enum
 * value.
 */
#include "editor/uEditorLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "shell/uSettingIniFile.h"

QList<QPair<QString, QString>> TEditorLanguage::ListLanguages(const QString& folder) {
  QList<QPair<QString, QString>> list;
  // Only files with a non-empty Language/Name are listed. The stable, case-insensitive sort keeps
  // equal names in the file-name order given by QDir::Name.
  const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
  for (const QFileInfo& file : files) {
    const QString name = TIniFile(file.absoluteFilePath()).ReadString(QStringLiteral("Language"), QStringLiteral("Name"));
    if (!name.isEmpty()) list.append({name, file.absoluteFilePath()});
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  return list;
}

void TEditorLanguage::Load(const QString& name, const QString& path) {
  FName = name;
  FSections.clear();
  for (const TIniSection& section : TIniFile(path).ReadAll()) {
    // Sections sharing a lower-cased name merge into one table, and the first line for a key wins.
    // A line without "=" has eq -1, so both its key and its value are the whole line.
    QHash<QString, QString>& values = FSections[section.Name.toLower()];
    for (const QString& line : section.Values) {
      const int eq = line.indexOf(QLatin1Char('='));
      const QString key = line.left(eq).toLower();
      if (!values.contains(key)) values.insert(key, line.mid(eq + 1));
    }
  }
  FStrings.clear();
  // A missing message is cached as empty. String with a number outside the list returns empty
  // through QStringList::value.
  for (int n = 0; n < esStringCount; ++n)
    FStrings << Text(QStringLiteral("Strings"), QStringLiteral("String") + QString::number(n));
}

QString TEditorLanguage::Text(const QString& section, const QString& key) const {
  return FSections.value(section.toLower()).value(key.toLower());
}

QString TEditorLanguage::Caption(const QString& section, const QString& control) const {
  return Text(section, control + QStringLiteral(".Caption"));
}
