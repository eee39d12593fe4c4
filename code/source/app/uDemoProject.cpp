/*
 * Copies a demo folder into the projects folder under the first free name and records in the
 * copy's settings which demo it came from. DemoOriginOf turns that record back into an absolute
 * folder. The record is stored relative to ProgramDir() when the demo lies below it.
 */
#include "app/uDemoProject.h"

#include <QDir>
#include <QFileInfo>

#include "editor/uEventScriptRename.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingMenuList.h"

QString FreeProjectName(const QString& projectsDir, const QString& name) {
  const QString base = IncludeTrailingSlash(projectsDir);
  if (!QFileInfo::exists(base + name)) return name;
  // Counting starts at 2: when "Demo" is taken the result is "Demo2", and "Demo3" when that is
  // taken too.
  int n = 2;
  while (QFileInfo::exists(base + name + QString::number(n))) ++n;
  return name + QString::number(n);
}

QString CopyDemoProject(const QString& demoFolder, const QString& projectsDir) {
  const QString demo = QDir::cleanPath(QFileInfo(demoFolder).absoluteFilePath());
  const QString copy = IncludeTrailingSlash(projectsDir) +
                       FreeProjectName(projectsDir, QFileInfo(demo).fileName()) + QLatin1Char('/');
  if (!CopyFolderTree(demo, copy)) {
    DeleteFolderTree(copy);
    ShowError({GetMsg(QStringLiteral("Err_CopyDemo")), demo, copy});
    return QString();
  }
  RenameEventScript(demo, copy);  // a script that keeps the demo's name still runs
  const QString program = QDir::cleanPath(ProgramDir());
  // A demo below the program folder is stored relatively: program /opt/p and demo /opt/p/Demos/A
  // give "Demos/A". The added "/" keeps /opt/pX from matching.
  const QString origin = !program.isEmpty() && demo.startsWith(program + QLatin1Char('/'))
                             ? demo.mid(program.size() + 1)
                             : demo;
  TBaseTxtSetting setting(copy + QStringLiteral("Project.txt"));
  setting.SetStr(QLatin1String(TProjectSetting::kDemoOrigin), origin + QLatin1Char('/'));
  setting.Save();  // without it the copy is still a whole project, only not marked as the demo's
  return copy;
}

QString DemoOriginOf(const TBaseTxtSetting& projectSetting) {
  const QString origin = projectSetting.GetStr(QLatin1String(TProjectSetting::kDemoOrigin));
  if (origin.isEmpty()) return QString();
  return IncludeTrailingSlash(QDir::cleanPath(TSettingMenuList::ResolveTarget(origin)));
}
