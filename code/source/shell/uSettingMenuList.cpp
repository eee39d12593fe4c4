/*
 * Reads the per-language menu sections and splits each "caption=target" line into its two halves,
 * turning relative targets into paths below the program folder.
 */
#include "shell/uSettingMenuList.h"

#include <QDir>

#include "shell/uAppContext.h"
#include "shell/uSettingLocal.h"

TSettingMenuList::TSettingMenuList(const QString& fileName) : TBaseIniSetting(fileName) {}

// When App().Local is null the result is an empty list, not a failure.
QStringList TSettingMenuList::CurrentList() const {
  const TSettingLocal* local = App().Local;
  return local ? ListFor(local->GetLanguage()) : QStringList();
}

QStringList TSettingMenuList::ListFor(const QString& languageName) const {
  const TBaseIniSectionSetting* section = Section(languageName);
  return section ? section->Lines() : QStringList();
}

// Splits at the first '=', so a target may itself contain '='. A line without '=' is all caption:
// "Help=doc/a.html" gives "Help", and "Help" gives "Help".
QString TSettingMenuList::CaptionOf(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? line : line.left(eq);
}

QString TSettingMenuList::TargetOf(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : ResolveTarget(line.mid(eq + 1));
}

QString TSettingMenuList::ResolveTarget(const QString& target, const QString& programDir) {
  // Empty targets, anything containing "://" and absolute paths are returned unchanged.
  if (target.isEmpty() || target.contains(QLatin1String("://")) || QDir::isAbsolutePath(target))
    return target;
  QString base = programDir;
  // A separator is added only when missing, so "C:/App" and "C:/App/" both turn "doc/a.html" into
  // "C:/App/doc/a.html". An empty programDir returns the target unchanged.
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + target;
}

QString TSettingMenuList::ResolveTarget(const QString& target) {
  return ResolveTarget(target, ProgramDir());
}
