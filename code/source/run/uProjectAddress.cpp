/*
 * Maps a project folder to its web path by comparing cleaned folder strings. For example, program
 * "/Prog" and project "/Prog/Projects/My Game" give "/Projects/My%20Game/".
 */
#include "run/uProjectAddress.h"

#include <QDir>
#include <QUrl>

namespace {

QString FolderWithSlash(const QString& dir) {
  QString clean = QDir::cleanPath(dir);
  if (!clean.endsWith('/')) clean += '/';
  return clean;
}

}  // namespace

QString ProjectWebPath(const QString& programDir, const QString& projectDir) {
  if (projectDir.isEmpty()) return QStringLiteral("/");
  // The appended slash keeps "/Prog2/" from counting as lying below "/Prog/".
  const QString program = FolderWithSlash(programDir);
  const QString project = FolderWithSlash(projectDir);
  if (!project.startsWith(program)) return QString::fromLatin1(kProjectWebPrefix);
  QString path = QStringLiteral("/");
  for (const QString& segment : project.mid(program.size()).split('/', Qt::SkipEmptyParts))
    path += QString::fromLatin1(QUrl::toPercentEncoding(segment)) + '/';
  return path;
}
