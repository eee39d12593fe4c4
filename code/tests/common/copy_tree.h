#pragma once
// Copies every file below `from` into `to` (both ending with "/"), making
// the folders on the way; what is already there is kept.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

inline void CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).path());
    QFile::copy(src, dst);
  }
}
