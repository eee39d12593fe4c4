#include "run/uProjectAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString Folder(const QString& path) {
  QString clean = QDir::cleanPath(path);
  if (!clean.endsWith(QLatin1Char('/'))) clean += QLatin1Char('/');
  return clean;
}

// The relative part of `dir` below `root` (both ending with "/"), or a null
// string when it is not below.
QString Below(const QString& root, const QString& dir) {
  if (!dir.startsWith(root)) return QString();
  return dir.mid(root.size());
}

}  // namespace

QString ProjectWebPath(const QString& programDir, const QString& projectDir) {
  const QString outside = QString::fromLatin1(kOutsideProjectPath);
  if (programDir.isEmpty() || projectDir.isEmpty()) return outside;
  const QString root = Folder(programDir), dir = Folder(projectDir);
  const QString relative = Below(root, dir);
  if (relative.isNull()) return outside;
  // The server refuses a path whose real folder lies outside the program folder.
  const QString realRoot = QFileInfo(root).canonicalFilePath();
  const QString realDir = QFileInfo(dir).canonicalFilePath();
  if (!realRoot.isEmpty() && !realDir.isEmpty() && Below(Folder(realRoot), Folder(realDir)).isNull())
    return outside;
  QString path = QStringLiteral("/");
  for (const QString& segment : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    path += QString::fromLatin1(QUrl::toPercentEncoding(segment)) + QLatin1Char('/');
  return path;
}
