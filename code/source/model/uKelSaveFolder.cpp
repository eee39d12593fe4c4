/*
 * Moves or copies entries of a save folder into its "Unloaded" subfolder under a name not yet
 * taken there, with helpers that check, rename and remove entries without following links.
 * MoveAside and CopyAside both run SetAside, which makes the subfolder when it is missing and
 * returns the new place as messages name it. MovedAsideText turns that place into a message line.
 */
#include "model/uKelSaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "model/uKelBase.h"

QString UnloadedFolderName() { return QStringLiteral("Unloaded"); }

bool SaveEntryExists(const QString& path) {
  const QFileInfo info(path);
  // exists() follows the link, so a dangling link counts only through isSymLink().
  return info.exists() || info.isSymLink();
}

bool IsRealFolder(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && !info.isSymLink();
}

bool RenameSaveEntry(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool RemoveSaveEntry(const QString& path) {
  // ENOENT counts as success, so removing the same entry twice succeeds.
  return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

namespace {

QString SetAside(const QString& saveDir, const QString& name, bool copy) {
  const QString folder = saveDir + UnloadedFolderName();
  // An existing file or link named "Unloaded" makes the move fail instead of being written
  // through.
  if (SaveEntryExists(folder) ? !IsRealFolder(folder) : !QDir().mkdir(folder)) return QString();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // dot > 0 keeps a leading dot in the stem: ".saving" gets no extension and becomes ".saving
  // (2)".
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  QString target = name;
  // For example, if "Layer00003.xml" is taken, the next tries are "Layer00003 (2).xml", then
  // "Layer00003 (3).xml".
  for (int n = 2; SaveEntryExists(folder + QLatin1Char('/') + target); ++n)
    target = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
  const QString to = folder + QLatin1Char('/') + target;
  if (copy ? !QFile::copy(saveDir + name, to) : !RenameSaveEntry(saveDir + name, to)) return QString();
  return QStringLiteral("save/") + UnloadedFolderName() + QLatin1Char('/') + target;
}

}  // namespace

QString MoveAside(const QString& saveDir, const QString& name) { return SetAside(saveDir, name, false); }

QString CopyAside(const QString& saveDir, const QString& name) { return SetAside(saveDir, name, true); }

QString MovedAsideText(const QString& where) {
  return where.isEmpty()
             ? QString()
             : KelMsgText(QStringLiteral("Msg_MovedAside")).replace(QStringLiteral("{file}"), where);
}
