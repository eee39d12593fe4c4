#pragma once
// The folder dialogs of the import and export commands. Both show the
// whole file system and start at the desktop, afterwards at the folder
// chosen last. The import dialog adds "include sub-folders" and one check
// box per file extension of the kind; their states come from and go to the
// kind's section of the local settings.
#include <QList>
#include <QStringList>

#include "shell/ui/uBaseSelectDir.h"

// The desktop folder, or the home folder where there is no desktop folder:
// where file and folder choices start.
QString DesktopOrHome();

class QCheckBox;

class TdlgImportRes : public TfrmBaseSelectDir {
  Q_OBJECT
 public:
  // `extensions`: lower case without dot ("png", "jpg", ...); each gets a
  // check box "ckb" + extension with the settings key "Imp" + extension.
  TdlgImportRes(const QString& section, const QStringList& extensions, QWidget* parent = nullptr);
  // A folder that can be read.
  bool Accepts(const QString& folder) const override;
  bool SubDirs() const;
  // Extensions (with dot, lower case) whose box is ticked.
  QStringList ChosenExtensions() const;
  void StoreChoices() const;  // on OK
  void ApplyLanguage() override;

 private:
  QString FSection;
  QStringList FExtensions;
  QCheckBox* ckbSubDir;
  QList<QCheckBox*> FBoxes;
};

class TdlgExportRes : public TfrmBaseSelectDir {
  Q_OBJECT
 public:
  // `section`: the kind's name ("ImageRes", "VoiceRes").
  explicit TdlgExportRes(const QString& section, QWidget* parent = nullptr);
  // A folder the files can be written into.
  bool Accepts(const QString& folder) const override;
  void ApplyLanguage() override;

 private:
  QString FSection;
};

// Image and voice variants, named as the windows know them.
class TdlgImportResImg : public TdlgImportRes {
  Q_OBJECT
 public:
  explicit TdlgImportResImg(QWidget* parent = nullptr);
};
class TdlgImportResVoi : public TdlgImportRes {
  Q_OBJECT
 public:
  explicit TdlgImportResVoi(QWidget* parent = nullptr);
};
class TdlgExportResImg : public TdlgExportRes {
  Q_OBJECT
 public:
  explicit TdlgExportResImg(QWidget* parent = nullptr);
};
class TdlgExportResVoi : public TdlgExportRes {
  Q_OBJECT
 public:
  explicit TdlgExportResVoi(QWidget* parent = nullptr);
};
