/*
 * Dialog for the browser that Run uses and the project's start page. The address and port are
 * shown read-only, and the address is recomputed from the start page text each time that text
 * changes. The browse buttons go through the virtual Ask functions, check the chosen file, and
 * only then write it into the combo. OK stores the browser in the local settings and the start
 * page in the project settings, saves them and ends with result 1. Cancel ends with 2, and Execute
 * returns true only for 1.
 */
#include "run/ui/uDlgRunParam.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "run/uHttpServer.h"
#include "run/uRunParam.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"

namespace {

// Shows folders, programs and desktop entries only.
class TBrowserFileFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  // Folders always pass so the user can navigate through them, and files pass only when
  // IsBrowserFile accepts them. Any source model other than a QFileSystemModel lets every row
  // through.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || IsBrowserFile(info.absoluteFilePath());
  }
};

// Falls back to "index.html" when no project settings object exists.
QString StartPageSetting() {
  return App().ProjectSetting ? App().ProjectSetting->GameStartFile() : QStringLiteral("index.html");
}

}  // namespace

TdlgRunParam::TdlgRunParam(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("dlgRunParam"));
  auto makeLabel = [this](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    return label;
  };
  lblExplorer = makeLabel("lblExplorer", tr("Browser:"));
  lblHttp = makeLabel("lblHttp", tr("Address:"));
  lblPort = makeLabel("lblPort", tr("Port:"));
  lblStartFile = makeLabel("lblStartFile", tr("Start page:"));

  cmbExplorer = new QComboBox(this);
  cmbExplorer->setObjectName(QStringLiteral("cmbExplorer"));
  cmbExplorer->setEditable(true);
  // NoInsert keeps typed text out of the item list; the typed text is still what currentText
  // returns.
  cmbExplorer->setInsertPolicy(QComboBox::NoInsert);
  btnExplorer = new QPushButton(QStringLiteral("..."), this);
  btnExplorer->setObjectName(QStringLiteral("btnExplorer"));
  edtHttp = new QLineEdit(this);
  edtHttp->setObjectName(QStringLiteral("edtHttp"));
  edtHttp->setReadOnly(true);
  edtPort = new QLineEdit(this);
  edtPort->setObjectName(QStringLiteral("edtPort"));
  edtPort->setReadOnly(true);
  cmbStartFile = new QComboBox(this);
  cmbStartFile->setObjectName(QStringLiteral("cmbStartFile"));
  cmbStartFile->setEditable(true);
  cmbStartFile->setInsertPolicy(QComboBox::NoInsert);
  btnStartFile = new QPushButton(QStringLiteral("..."), this);
  btnStartFile->setObjectName(QStringLiteral("btnStartFile"));
  for (QPushButton* browse : {btnExplorer, btnStartFile}) {
    // Turning off auto-default stops a browse button from taking Enter, so Enter reaches the
    // default OK button.
    browse->setAutoDefault(false);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(browse->text()) + 24);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(lblExplorer, 0, 0);
  grid->addWidget(cmbExplorer, 0, 1);
  grid->addWidget(btnExplorer, 0, 2);
  grid->addWidget(lblHttp, 1, 0);
  grid->addWidget(edtHttp, 1, 1, 1, 2);
  grid->addWidget(lblPort, 2, 0);
  grid->addWidget(edtPort, 2, 1, 1, 2);
  grid->addWidget(lblStartFile, 3, 0);
  grid->addWidget(cmbStartFile, 3, 1);
  grid->addWidget(btnStartFile, 3, 2);
  grid->setColumnStretch(1, 1);
  // The minimum width leaves room for long browser paths and page addresses.
  grid->setColumnMinimumWidth(1, 420);

  btnOK = new QPushButton(tr("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(tr("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* column = new QVBoxLayout(this);
  column->addLayout(grid);
  column->addSpacing(8);
  column->addLayout(buttons);

  // The choices as they are now.
  if (const TSettingExplorer* browsers = App().Explorer)
    for (const TSettExpl_Explorer& item : browsers->ExistingItems()) cmbExplorer->addItem(item.Path);
  // The stored browser is set as edit text, so it shows even when it is not among the listed
  // items. The field is left empty when there are no local settings.
  cmbExplorer->setEditText(App().Local ? App().Local->GetExplorer() : QString());
  edtPort->setText(QString::number(HttpPort()));
  cmbStartFile->addItems(FindStartPages(ProjectDir()));
  cmbStartFile->setEditText(StartPageSetting());
  // Setting the edit text before the signal is connected does not update the address, so it is
  // filled in here once.
  UpdateAddress();

  // This signal fires both when the user types and when an item is picked, so the address follows
  // every edit.
  connect(cmbStartFile, &QComboBox::currentTextChanged, this, [this] { UpdateAddress(); });
  connect(btnExplorer, &QPushButton::clicked, this, [this] { BrowseBrowser(); });
  connect(btnStartFile, &QPushButton::clicked, this, [this] { BrowseStartPage(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { Accept(); });
  // Result 2 makes Execute return false, and nothing is stored.
  connect(btnCancel, &QPushButton::clicked, this, [this] { Done(2); });
  SetDefaultButton(btnOK);
  FinishCreate();
}

bool TdlgRunParam::Execute(QWidget* parent) {
  TdlgRunParam dlg(parent);
  // Only Accept ends the dialog with 1.
  return dlg.Exec() == 1;
}

void TdlgRunParam::UpdateAddress() {
  edtHttp->setText(HttpAddress(cmbStartFile->currentText()));
  edtHttp->setCursorPosition(0);
}

void TdlgRunParam::Accept() {
  // Each store is skipped when its settings object is null, so the browser can still be stored
  // while no project settings exist.
  if (TSettingLocal* local = App().Local) local->SetExplorer(BrowserPathOf(cmbExplorer->currentText()));
  if (TProjectSetting* setting = App().ProjectSetting) {
    // The start page is saved to disk at once, not when the project closes.
    setting->SetGameStartFile(cmbStartFile->currentText().trimmed());
    setting->Save();
  }
  Done(1);
}

QString TdlgRunParam::CaptionOf(const QLabel* label) const {
  QString text = label->text().trimmed();
  // Drops one trailing ASCII colon or full-width colon (U+FF1A), so "Browser:" becomes "Browser".
  if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  return text;
}

// The folder of the browser shown now, else the folder of the desktop
// entries, else the home folder; later the folder of the last choice.
QString TdlgRunParam::BrowserStartFolder() const {
  // After a successful pick the dialog keeps starting from the folder of the last chosen file.
  if (!FBrowserFolder.isEmpty()) return FBrowserFolder;
  const QFileInfo current(cmbExplorer->currentText().trimmed());
  // Only an absolute path whose folder exists is used; a bare program name falls through to the
  // next choice.
  if (current.isAbsolute() && current.absoluteDir().exists()) return current.absolutePath();
  const QString entries = QStringLiteral("/usr/share/applications");
  return QDir(entries).exists() ? entries : QDir::homePath();
}

void TdlgRunParam::BrowseBrowser() {
  const QString file = AskBrowserFile(BrowserStartFolder());
  if (file.isEmpty()) return;
  // A rejected file shows an error and leaves both the combo and the remembered folder unchanged.
  if (!IsBrowserFile(file)) {
    ShowError({GetMsg(QStringLiteral("Cant_SelectExplorerFile")), file});
    return;
  }
  FBrowserFolder = QFileInfo(file).absolutePath();
  cmbExplorer->setEditText(file);
}

void TdlgRunParam::BrowseStartPage() {
  const QString file = AskStartPageFile(ProjectDir());
  if (file.isEmpty()) return;
  const QString page = StartPageOf(ProjectDir(), file);
  // A null page from StartPageOf is refused with an error, and the combo keeps its previous text.
  if (page.isNull()) {
    ShowError({GetMsg(QStringLiteral("Cant_SelectProjectDirFile")), file});
    return;
  }
  cmbStartFile->setEditText(page);  // the address follows through the text signal
}

QString TdlgRunParam::AskBrowserFile(const QString& startFolder) {
  QFileDialog dialog(this, CaptionOf(lblExplorer), startFolder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the filter below needs Qt's own dialog
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(CaptionOf(lblExplorer) + QStringLiteral(" (*)"));
  // The proxy is parented to the dialog, so it is deleted along with the dialog.
  dialog.setProxyModel(new TBrowserFileFilter(&dialog));
  // Cancelling, or accepting with no selection, returns an empty string, which the callers treat
  // as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QString TdlgRunParam::AskStartPageFile(const QString& startFolder) {
  // "All File" lets any file be chosen; StartPageOf then decides whether it is usable.
  return QFileDialog::getOpenFileName(this, CaptionOf(lblStartFile), startFolder,
                                      QStringLiteral("Html (*.html *.htm);;All File (*)"));
}
