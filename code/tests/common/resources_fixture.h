#pragma once
// A throw-away project for resource tests: a temporary program folder (with
// the voice picture), a project folder set as ProjectDir, the shipped class
// descriptions of the resource items, and a message recorder whose texts
// are the message keys (no language tables are loaded).
#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"

class TResFixture {
 public:
  TResFixture() {
    program = tmp.path() + "/program/";
    project = tmp.path() + "/proj/";
    sources = tmp.path() + "/src/";
    QDir().mkpath(program + "System");
    QDir().mkpath(project);
    QDir().mkpath(sources);
    SetProgramDir(program);
    SetProjectDir(project);
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::darkGreen);
    icon.save(program + "System/Voice.bmp");
    descriptions = std::make_unique<TSettingResItem>(qEnvironmentVariable("QX_PROGRAM_SOURCE") +
                                                     "/System/KelClass/KelRes/");
    App().ResItem = descriptions.get();
  }
  ~TResFixture() {
    App().ResItem = nullptr;
    SetProjectDir(QString());
  }

  // A picture file of one colour in the sources folder.
  QString Png(const QString& name, int w, int h, QColor color = Qt::red) const {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = sources + name;
    image.save(path);
    return path;
  }
  // Any file with the given bytes in the sources folder.
  QString File(const QString& name, const QByteArray& bytes) const {
    const QString path = sources + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  // Writes a file below the project folder.
  void ProjectFile(const QString& relPath, const QByteArray& bytes) const {
    const QString path = project + relPath;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }

  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // File name -> content hash of every file below `folder`.
  static QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files[QDir(folder).relativeFilePath(path)] =
          QCryptographicHash::hash(Bytes(path), QCryptographicHash::Md5).toHex();
    }
    return files;
  }
  static QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
  }

  QTemporaryDir tmp;
  QString program, project, sources;
  TScopedScriptedMessages messages;
  std::unique_ptr<TSettingResItem> descriptions;
};
