/*
 * Adds the file-based commands on top of the shared frame: Add, Import a folder and Export, plus
 * the option drop-downs for adding and deleting. Add asks for files and Import asks for a folder
 * through TdlgImportRes and walks it. Both call AddFromFile on the collection with the start ID
 * and the AddResMode option, then set the anchor to the last new item, scroll to it and call
 * AfterChange. Files inside the project's own resource folder are refused. Export writes each
 * selected item's file into the chosen folder.
 */
#include "resources/ui/uFrmResFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSpinBox>

#include "resources/ui/uDlgResFolders.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uResCanvas.h"
#include "shell/uBusyHooks.h"
#include "shell/uMessages.h"

TfrmResFileBase::TfrmResFileBase(TKelFileRes* res, const QString& prefix, QWidget* owner)
    : TfrmResBase(res, prefix, owner) {
  AddAction("Import", tr("Import a folder"));
  AddAction("Export", tr("Export"));
  connect(Action("Add"), &QAction::triggered, this, [this] { Add(); });
  connect(Action("Import"), &QAction::triggered, this, [this] { Import(); });
  connect(Action("Export"), &QAction::triggered, this, [this] { Export(); });
}

void TfrmResFileBase::BuildDropDowns() {
  auto* pmAdd = new QMenu(this);
  pmAdd->setObjectName("pmAdd");
  QAction* addMode = pmAdd->addAction(tr("Fill empty items first"));
  addMode->setObjectName("menuOptionAddMode");
  addMode->setCheckable(true);
  // The tick is read from the local settings each time the menu opens and written straight back on
  // a click.
  connect(pmAdd, &QMenu::aboutToShow, this, [this, addMode] { addMode->setChecked(Option("AddResMode")); });
  connect(addMode, &QAction::triggered, this, [this, addMode] { SetOption("AddResMode", addMode->isChecked()); });
  auto* pmDel = new QMenu(this);
  pmDel->setObjectName("pmDel");
  pmDel->addAction(Action("Destroy"));
  QAction* delAsk = pmDel->addAction(tr("Ask before deleting"));
  delAsk->setObjectName("menuOptionDelAsk");
  delAsk->setCheckable(true);
  connect(pmDel, &QMenu::aboutToShow, this, [this, delAsk] { delAsk->setChecked(Option("DelResAsk")); });
  connect(delAsk, &QAction::triggered, this, [this, delAsk] { SetOption("DelResAsk", delAsk->isChecked()); });
  AddToolButton(Action("Add"), pmAdd);
  AddToolButton(Action("Del"), pmDel);
}

QStringList TfrmResFileBase::AskFiles(bool several, const QString& caption) {
  QString start = FDialogFolder;
  // The first choice starts at the desktop or home folder; later ones start at the folder of the
  // last accepted file.
  if (start.isEmpty()) start = DesktopOrHome();
  QStringList files;
  if (several) {
    files = QFileDialog::getOpenFileNames(this, caption, start, FileFilter());
  } else {
    const QString file = QFileDialog::getOpenFileName(this, caption, start, FileFilter());
    if (!file.isEmpty()) files << file;
  }
  return files;
}

bool TfrmResFileBase::RefuseOwnFolder(const QString& file) {
  if (!InFolder(file, FileRes().ResFolder())) return false;
  ShowError({ResMsg("Cant_AddResPathFile")});
  return true;
}

void TfrmResFileBase::Add() {
  const QStringList files = AskFiles(true, ResMsg("Dlg_Add" + Res().Kind().WaitStem));
  // Only the first file is tested against the project's resource folder; a match refuses the whole
  // batch with an error.
  if (files.isEmpty() || RefuseOwnFolder(files.first())) return;
  FDialogFolder = QFileInfo(files.first()).absolutePath();
  AddFiles(files);
}

void TfrmResFileBase::AddFiles(const QStringList& files) {
  TKelFileRes& res = FileRes();
  Canvas()->FocusView();
  TKelResItem* last = nullptr;
  {
    // Other windows stay disabled until this block ends, before the scroll and the refresh.
    TWindowsDisabled disabled;
    const QString wait = Wait("Add");
    ShowProgress(wait, files.size());
    // Cleared first so that afterwards only the last added item is the anchor.
    res.ClearSelection();
    res.AnchorItem = nullptr;
    try {
      for (const QString& file : files) {
        StepProgress(wait + QFileInfo(file).fileName(), 1);
        last = res.AddFromFile(file, res.ResFolder(), StartIDBox()->value(), Option("AddResMode"));
      }
    } catch (...) {
      CloseWait();
      throw;
    }
    CloseWait();
  }
  res.UpdateScrollHeight();
  // If the final AddFromFile returned null, the anchor stays cleared.
  if (last) {
    res.AnchorItem = last;
    res.ScrollToItem(last);
  }
  AfterChange(true);
}

void TfrmResFileBase::Import() {
  std::unique_ptr<TdlgImportRes> dlg(NewImportDialog());
  if (dlg->Exec() != TfrmBaseSelectDir::mrOK) return;
  dlg->StoreChoices();
  // SelectedFolder gets a trailing slash, so folder + "x" names an entry inside it and InFolder
  // compares the folder itself.
  const QString folder = dlg->SelectedFolder() + "/";
  if (InFolder(folder + "x", FileRes().ResFolder())) {
    ShowError({ResMsg("Cant_AddResPathFile")});
    return;
  }
  ImportFolder(folder, dlg->SubDirs(), dlg->ChosenExtensions());
}

void TfrmResFileBase::ImportFolder(const QString& folder, bool subDirs,
                                   const QStringList& extensions) {
  TKelFileRes& res = FileRes();
  Canvas()->FocusView();
  TKelResItem* last = nullptr;
  {
    TWindowsDisabled disabled;
    const QString wait = Wait("Import");
    ShowWaiting(wait);
    res.ClearSelection();
    res.AnchorItem = nullptr;
    ScanFolder(folder, subDirs, extensions, wait, last);
    CloseWait();
  }
  res.UpdateScrollHeight();
  if (last) {
    res.AnchorItem = last;
    res.ScrollToItem(last);
  }
  AfterChange(true);
}

void TfrmResFileBase::ScanFolder(const QString& folder, bool subDirs,
                                 const QStringList& extensions, const QString& wait,
                                 TKelResItem*& last) {
  // The project's own folder is never scanned: its files are the resources.
  if (InFolder(folder + "x", FileRes().ResFolder())) return;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      // Linked directories are not followed, so a loop of links cannot recurse without end.
      if (subDirs && !entry.isSymLink())
        ScanFolder(entry.absoluteFilePath() + "/", subDirs, extensions, wait, last);
    } else if (extensions.contains("." + entry.suffix().toLower())) {
      SetWaitingText(wait + entry.fileName());
      last = FileRes().AddFromFile(entry.absoluteFilePath(), FileRes().ResFolder(),
                                   StartIDBox()->value(), Option("AddResMode"));
    }
    // Events are processed after each entry so the waiting text repaints during a long scan.
    QCoreApplication::processEvents();
  }
}

void TfrmResFileBase::Export() {
  std::unique_ptr<TdlgExportRes> dlg(NewExportDialog());
  if (dlg->Exec() != TfrmBaseSelectDir::mrOK) return;
  ExportTo(dlg->SelectedFolder() + "/");
}

void TfrmResFileBase::ExportTo(const QString& folder) {
  TWindowsDisabled disabled;
  const QString wait = Wait("Export");
  ShowProgress(wait, Res().Selection().size());
  // mkpath also creates any missing parent folders; an existing folder is left as it is.
  QDir().mkpath(folder);
  for (TKelResItem* item : Res().Selection()) {
    // Every item of a file collection is taken to be a TKelFileResItem.
    auto* file = static_cast<TKelFileResItem*>(item);
    StepProgress(wait + QFileInfo(file->CurFile).fileName(), 1);
    file->ExportTo(folder);
  }
  CloseWait();
}

void TfrmResFileBase::UpdateActions() {
  TfrmResBase::UpdateActions();
  const bool active = IsActive();
  Action("Import")->setEnabled(active);
  // Export needs at least one selected item.
  Action("Export")->setEnabled(active && !Res().Selection().isEmpty());
}
