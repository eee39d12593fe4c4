/*
 * Runs the two project-folder pickers: a tree rooted at the projects folder and, reached from its
 * extra button, a tree over the whole file system. Both give ProjectFolderHint to the base dialog
 * as the folder marker and override Accepts so that OK follows ProjectKindOf. A folder chosen in
 * the any-folder picker is stored in FChosen and ends the first dialog with mrOK, so Chosen
 * prefers it over the tree selection. Each Execute builds its dialog on the stack, runs it modally
 * and returns a cleaned path, or an empty text on cancel.
 */
#include "shell/ui/uDlgOpenPrj.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "shell/uProjectFolders.h"
#include "shell/uSettingLanguage.h"

namespace {
// Separate keys handed to StartAt, one for each of the two dialogs.
const char kOpenProject[] = "OpenProject";
const char kOpenAnyProject[] = "OpenAnyProject";
}  // namespace

QString ProjectFolderHint(const QString& folder) {
  QString key;
  switch (ProjectKindOf(folder)) {
    case TProjectKind::Current: key = QStringLiteral("Msg_ProjectFolder"); break;
    case TProjectKind::Older: key = QStringLiteral("Msg_OlderProjectFolder"); break;
    // Folders that hold no project get an empty hint.
    case TProjectKind::None: return QString();
  }
  const QString text = GetMsg(key);
  return text.isEmpty() ? key : text;  // a project folder is marked even without its text
}

TdlgOpenPrj::TdlgOpenPrj(const QString& projectsDir, QWidget* parent)
    : TfrmBaseSelectDir(parent),
      FRoot(QDir::cleanPath(projectsDir)),
      btnOpenAny(new QPushButton(tr("Open any folder…"), this)) {
  setObjectName(QStringLiteral("dlgOpenPrj"));
  SetCaption(GetMsg(QStringLiteral("Dlg_OpenProject")), GetMsg(QStringLiteral("Dlg_ProjectFolderHint")));
  SetTreeRoot(FRoot, QStringLiteral("Projects"));
  SetMarker(ProjectFolderHint);
  // The root is expanded after SetTreeRoot so the projects are in view when the dialog opens.
  const QModelIndex rootIndex = IndexOf(FRoot);
  Tree()->expand(rootIndex);
  // The projects folder stays open: collapsing it would hide every choice.
  connect(Tree(), &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (FolderOf(index) == FRoot) Tree()->expand(index);
  });
  // A double click acts as OK only when Accepts has enabled it; on any other folder it does
  // nothing here.
  connect(Tree(), &QTreeView::doubleClicked, this, [this] {
    if (OkButton()->isEnabled()) OkButton()->click();
  });
  btnOpenAny->setObjectName(QStringLiteral("btnOpenAny"));
  // Index 0 puts the button first in the row, before the buttons the base dialog adds.
  ButtonRow()->insertWidget(0, btnOpenAny);
  connect(btnOpenAny, &QPushButton::clicked, this, &TdlgOpenPrj::OpenAnyFolder);
  StartAt(QLatin1String(kOpenProject), FRoot);
  FinishCreate();
}

bool TdlgOpenPrj::Accepts(const QString& folder) const {
  if (!TfrmBaseSelectDir::Accepts(folder)) return false;
  // The path is made absolute and cleaned so that a relative or dotted path compares correctly
  // with FRoot; the added "/" rules out FRoot itself and a sibling such as FRoot + "Old".
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  return clean.startsWith(FRoot + QLatin1Char('/')) && ProjectKindOf(clean) != TProjectKind::None;
}

void TdlgOpenPrj::OpenAnyFolder() {
  const QString folder = TdlgOpenAnyPrj::Execute();
  if (folder.isEmpty()) return;
  // Storing the folder before Done makes Chosen return it instead of the tree selection.
  FChosen = folder;
  Done(mrOK);
}

QPoint TdlgOpenPrj::PlaceBelow(const QRect& button) {
  // QRect::bottom() is top + height - 1, hence the + 1; e.g. a button at y 100 with height 25 has
  // bottom 124 and gives a corner at y 155.
  return QPoint(button.left(), button.bottom() + 1 + 30);
}

QString TdlgOpenPrj::Execute(const QWidget* openButton) {
  const QString projects = ProjectsDir();
  // Without a projects folder no dialog is shown and the caller gets an empty text.
  if (projects.isEmpty()) return QString();
  TdlgOpenPrj dialog(projects);
  // A hidden button has no useful screen position, so the dialog keeps its default place.
  if (openButton && openButton->isVisible()) {
    const QRect onScreen(openButton->mapToGlobal(QPoint(0, 0)), openButton->size());
    dialog.PlaceAt(PlaceBelow(onScreen));
  }
  if (dialog.Exec() != mrOK) return QString();
  // cleanPath drops any trailing slash, so exactly one "/" ends the result.
  return QDir::cleanPath(dialog.Chosen()) + QLatin1Char('/');
}

TdlgOpenAnyPrj::TdlgOpenAnyPrj(QWidget* parent) : TfrmBaseSelectDir(parent) {
  setObjectName(QStringLiteral("dlgOpenAnyPrj"));
  SetCaption(GetMsg(QStringLiteral("Dlg_OpenAnyProject")), GetMsg(QStringLiteral("Dlg_ProjectFolderHint")));
  ShowFileSystem();
  SetMarker(ProjectFolderHint);
  connect(Tree(), &QTreeView::doubleClicked, this, [this] {
    if (OkButton()->isEnabled()) OkButton()->click();
  });
  StartAt(QLatin1String(kOpenAnyProject), QDir::homePath());
  FinishCreate();
}

bool TdlgOpenAnyPrj::Accepts(const QString& folder) const {
  return TfrmBaseSelectDir::Accepts(folder) && ProjectKindOf(folder) != TProjectKind::None;
}

QString TdlgOpenAnyPrj::Execute() {
  TdlgOpenAnyPrj dialog;
  if (dialog.Exec() != mrOK) return QString();
  return QDir::cleanPath(dialog.SelectedFolder());
}
