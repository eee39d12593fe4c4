/*
 * Builds folder paths under the program folder and the open project's folder through
 * ProjectSubDir, and tells which project format a folder holds.
 */
#include "shell/uProjectFolders.h"

#include <QDir>
#include <QFileInfo>

#include "shell/uAppContext.h"

namespace {

QString WithSlash(const QString& path) {
  return path.endsWith('/') ? path : path + '/';
}

}  // namespace

QString ProjectSubDir(const QString& base, const QString& sub, bool create) {
  if (base.isEmpty()) return QString();
  // Example: base "/p" with sub "assets/bmp" gives "/p/assets/bmp/"; a slash that already ends
  // either part is not doubled.
  const QString dir = WithSlash(WithSlash(base) + sub);
  // The result of mkpath is not checked, so the path is returned even when the folder could not be
  // created.
  if (create) QDir().mkpath(dir);
  return dir;
}

QString ProjectsDir() { return ProjectSubDir(ProgramDir(), "Projects", true); }
QString VersionDir() { return ProjectSubDir(ProgramDir(), "Version", false); }
QString WebDir() { return ProjectSubDir(ProgramDir(), "Web", false); }

QString ImageAssetsDir() { return ProjectSubDir(ProjectDir(), "assets/bmp", true); }
QString VoiceAssetsDir() { return ProjectSubDir(ProjectDir(), "assets/wav", true); }
QString SaveDir() { return ProjectSubDir(ProjectDir(), "save", true); }
QString OutputDir() { return ProjectSubDir(ProjectDir(), "output", true); }

QString ProjectSettingFile() {
  const QString dir = ProjectDir();
  return dir.isEmpty() ? QString() : WithSlash(dir) + "Project.txt";
}

TProjectKind ProjectKindOf(const QString& folder) {
  if (folder.isEmpty()) return TProjectKind::None;
  const QString base = WithSlash(folder);
  // A "save" folder takes precedence, so a folder holding both it and the older project file
  // counts as Current.
  if (QFileInfo(base + "save").isDir()) return TProjectKind::Current;
  if (QFileInfo(base + "output/quolvex_Project.json").isFile()) return TProjectKind::Older;
  return TProjectKind::None;
}
