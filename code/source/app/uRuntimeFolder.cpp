/*
 * Sets XDG_RUNTIME_DIR, only when it is unset or empty, to a per-user folder below the temp folder
 * that only its owner may read, write or enter.
 */
#include "app/uRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

void EnsureRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QString runtime = QDir::tempPath() + "/runtime-" + QString::number(getuid());
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}
