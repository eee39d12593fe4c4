#pragma once
// The spirit class descriptions a scene benchmark needs, read from the
// program folder given, else $QX_PROGRAM_SOURCE, else the staged program
// folder beside the benchmark, and installed as the application's.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"

class TBenchClasses {
 public:
  explicit TBenchClasses(const QString& programFolder = QString())
      : FFolder(Resolve(programFolder)), FDescriptions(FFolder + "/System/KelClass/KelUI/") {
    if (Loaded())
      App().Spirit = &FDescriptions;
    else
      std::fprintf(stderr, "no class descriptions in %s\n", qPrintable(FFolder));
  }
  bool Loaded() const { return FDescriptions.Count() > 0; }
  const QString& Folder() const { return FFolder; }

 private:
  static QString Resolve(const QString& given) {
    QString folder = given.isEmpty() ? qEnvironmentVariable("QX_PROGRAM_SOURCE") : given;
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + "/../program" : folder;
  }
  QString FFolder;
  TSettingSpirit FDescriptions;
};
