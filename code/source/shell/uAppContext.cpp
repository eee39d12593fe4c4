/*
 * Keeps the process-wide state behind the accessors: the program and project folders, the project
 * state and the one TAppGlobals instance, all in file-local variables.
 */
#include "shell/uAppContext.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QString g_programDir;
QString g_projectDir;
QMutex g_projectDirLock;  // the web server's threads read ProjectDir
TProjectState g_state = psNone;
TAppGlobals g_globals;

// Empty stays empty, so a cleared project folder reads as empty rather than "/"; "a/b" becomes
// "a/b/".
QString WithSlash(const QString& dir) {
  if (dir.isEmpty() || dir.endsWith(QLatin1Char('/'))) return dir;
  return dir + QLatin1Char('/');
}
}  // namespace

QString ProgramDir() { return g_programDir; }
void SetProgramDir(const QString& dir) { g_programDir = WithSlash(dir); }

QString ProjectDir() {
  // The lock makes a read from another thread see either the old or the new folder, never a
  // half-assigned string.
  QMutexLocker lock(&g_projectDirLock);
  return g_projectDir;
}
void SetProjectDir(const QString& dir) {
  QMutexLocker lock(&g_projectDirLock);
  g_projectDir = WithSlash(dir);
}

TProjectState ProjectState() { return g_state; }
void SetProjectState(TProjectState state) { g_state = state; }

TAppGlobals& App() { return g_globals; }
