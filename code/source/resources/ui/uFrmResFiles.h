#pragma once
// The commands of the windows whose items own files (images and voices):
// add files, import a folder, export the selected files, and the add-mode
// and delete-question options of the Add and Delete drop-downs.
#include "resources/uKelFileRes.h"
#include "resources/ui/uFrmResBase.h"

class TdlgExportRes;
class TdlgImportRes;

class TfrmResFileBase : public TfrmResBase {
  Q_OBJECT
 public:
  TfrmResFileBase(TKelFileRes* res, const QString& prefix, QWidget* owner = nullptr);
  TKelFileRes& FileRes() const { return static_cast<TKelFileRes&>(Res()); }

  void Add() override;
  // Adds the files in order (the Add command after its file dialog).
  void AddFiles(const QStringList& files);
  void Import();
  // Adds every file of `folder` (and its sub-folders when `subDirs`) whose
  // lower-case extension is one of `extensions`.
  void ImportFolder(const QString& folder, bool subDirs, const QStringList& extensions);
  void Export();
  void ExportTo(const QString& folder);
  void UpdateActions() override;

 protected:
  // The file dialog filter (Qt form) and the folder dialogs of the kind.
  virtual QString FileFilter() const = 0;
  virtual TdlgImportRes* NewImportDialog() = 0;
  virtual TdlgExportRes* NewExportDialog() = 0;
  // Asks for files with the kind's dialog, captioned `caption`; empty when
  // cancelled.
  QStringList AskFiles(bool several, const QString& caption);
  // Refuses files of the project's own folder ("Cant_AddResPathFile").
  bool RefuseOwnFolder(const QString& file);
  QString Wait(const QString& verb) const { return ResMsg("Wait_" + verb + Res().Kind().WaitStem); }
  void BuildDropDowns();

 private:
  void ScanFolder(const QString& folder, bool subDirs, const QStringList& extensions,
                  const QString& wait, TKelResItem*& last);
};
