#pragma once
// Copies every file below `from` into `to` (hidden files too), making the
// folders on the way; what is already there is kept. Refuses, copying
// nothing, when `from` is not a folder or `to` lies inside it: a fixture path
// built from an unset variable ("" + "/") must not copy the whole machine
// into the test's own temporary folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

inline bool CopyTree(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  const QString source = QDir::cleanPath(QFileInfo(from).absoluteFilePath());
  const QString target = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
  if (!QFileInfo(source).isDir() || source == QLatin1String("/") || target == source ||
      target.startsWith(source + QLatin1Char('/')))
    return false;
  if (!QDir().mkpath(target)) return false;
  bool ok = true;
  QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = target + QLatin1Char('/') + QDir(source).relativeFilePath(src);
    if (QFileInfo::exists(dst)) continue;
    ok = QDir().mkpath(QFileInfo(dst).path()) && QFile::copy(src, dst) && ok;
  }
  return ok;
}
