/*
 * Folder pickers for importing and exporting image and voice resources. Each starts in the folder
 * remembered under "Import" or "Export" plus its section, or else on the desktop or in the home
 * folder. The import dialog adds a Sub-folders box and one box per file extension, reads their
 * starting states from local settings under the section, and writes them back in StoreChoices. A
 * folder is accepted only if the base dialog accepts it and it is readable for import or writable
 * for export. The concrete dialogs supply the section and the extensions.
 */
#include "resources/ui/uDlgResFolders.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QBoxLayout>
#include <QFileInfo>
#include <QStandardPaths>

#include "shell/uAppContext.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"

QString DesktopOrHome() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // The desktop is used only when that folder exists; otherwise the home folder is.
  return QDir(desktop).exists() ? desktop : QDir::homePath();
}

TdlgImportRes::TdlgImportRes(const QString& section, const QStringList& extensions,
                             QWidget* parent)
    : TfrmBaseSelectDir(parent), FSection(section), FExtensions(extensions) {
  SetCaption(GetMsg("Dlg_Import" + section));
  ShowFileSystem();
  StartAt("Import" + section, DesktopOrHome());
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  TSettingLocal* local = App().Local;
  ckbSubDir = new QCheckBox(tr("Sub-folders"), box);
  ckbSubDir->setObjectName("ckbSubDir");
  // Without local settings every box starts unchecked.
  ckbSubDir->setChecked(local && local->GetBool(section, "ImpSubDir"));
  grid->addWidget(ckbSubDir, 0, 0, 1, 5);
  for (int i = 0; i < extensions.size(); ++i) {
    const QString ext = extensions[i];
    auto* check = new QCheckBox(ext.toUpper(), box);
    // The extension's first letter is capitalised, so "mp3" gives the box name "ckbMp3" and the
    // setting "ImpMp3".
    check->setObjectName("ckb" + ext.left(1).toUpper() + ext.mid(1));
    check->setChecked(local && local->GetBool(section, "Imp" + ext.left(1).toUpper() + ext.mid(1)));
    // The boxes sit five to a row below the Sub-folders row, so the extension at index 6 lands in
    // row 2, column 1.
    grid->addWidget(check, 1 + i / 5, i % 5);
    FBoxes << check;
  }
  // Under the folder tree, above the buttons.
  if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->insertWidget(2, box);
}

bool TdlgImportRes::SubDirs() const { return ckbSubDir->isChecked(); }

QStringList TdlgImportRes::ChosenExtensions() const {
  // FBoxes and FExtensions share indexes. Each checked extension is returned with a leading dot,
  // such as ".png", in list order.
  QStringList chosen;
  for (int i = 0; i < FBoxes.size(); ++i)
    if (FBoxes[i]->isChecked()) chosen << "." + FExtensions[i];
  return chosen;
}

void TdlgImportRes::StoreChoices() const {
  TSettingLocal* local = App().Local;
  // Without local settings nothing is stored.
  if (!local) return;
  local->SetBool(FSection, "ImpSubDir", ckbSubDir->isChecked());
  for (int i = 0; i < FBoxes.size(); ++i) {
    const QString ext = FExtensions[i];
    local->SetBool(FSection, "Imp" + ext.left(1).toUpper() + ext.mid(1), FBoxes[i]->isChecked());
  }
}

void TdlgImportRes::ApplyLanguage() {
  TfrmBaseSelectDir::ApplyLanguage();
  SetCaption(GetMsg("Dlg_Import" + FSection));  // a message, not a component's caption
}

bool TdlgImportRes::Accepts(const QString& folder) const {
  // An import folder must also be readable.
  return TfrmBaseSelectDir::Accepts(folder) && QFileInfo(folder).isReadable();
}

TdlgExportRes::TdlgExportRes(const QString& section, QWidget* parent)
    : TfrmBaseSelectDir(parent), FSection(section) {
  SetCaption(GetMsg("Dlg_Export" + section));
  ShowFileSystem();
  StartAt("Export" + section, DesktopOrHome());
}

void TdlgExportRes::ApplyLanguage() {
  TfrmBaseSelectDir::ApplyLanguage();
  SetCaption(GetMsg("Dlg_Export" + FSection));
}

bool TdlgExportRes::Accepts(const QString& folder) const {
  // An export folder must also be writable.
  return TfrmBaseSelectDir::Accepts(folder) && QFileInfo(folder).isWritable();
}

// Each concrete dialog finishes its creation, so that the tables find it
// by its own class name.
TdlgImportResImg::TdlgImportResImg(QWidget* parent)
    : TdlgImportRes("ImageRes", {"png", "jpg", "jpeg", "bmp", "ico", "emf", "wmf", "gif", "tee"},
                    parent) {
  FinishCreate();
}

TdlgImportResVoi::TdlgImportResVoi(QWidget* parent)
    : TdlgImportRes("VoiceRes", {"mp3", "wav"}, parent) {
  FinishCreate();
}

TdlgExportResImg::TdlgExportResImg(QWidget* parent) : TdlgExportRes("ImageRes", parent) {
  FinishCreate();
}

TdlgExportResVoi::TdlgExportResVoi(QWidget* parent) : TdlgExportRes("VoiceRes", parent) {
  FinishCreate();
}
