#include "shell/ui/uDlgOpenPrj.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

#include "shell/uProjectFolders.h"

TdlgOpenPrj::TdlgOpenPrj(const QString& projectsDir, QWidget* parent)
    : TfrmBaseSelectDir(parent), FRoot(QDir::cleanPath(projectsDir)) {
  setObjectName(QStringLiteral("dlgOpenPrj"));
  SetTreeRoot(FRoot);
  const QModelIndex rootIndex = Model()->index(FRoot);
  Tree()->expand(rootIndex);
  // The projects folder stays open: collapsing it would hide every choice.
  connect(Tree(), &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (Model()->filePath(index) == FRoot) Tree()->expand(index);
  });
  connect(Tree(), &QTreeView::doubleClicked, this, [this] {
    if (OkButton()->isEnabled()) OkButton()->click();
  });
  FinishCreate();
}

bool TdlgOpenPrj::Accepts(const QString& folder) const {
  if (!TfrmBaseSelectDir::Accepts(folder)) return false;
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  return clean.startsWith(FRoot + QLatin1Char('/')) && clean.size() > FRoot.size() + 1;
}

QPoint TdlgOpenPrj::PlaceBelow(const QRect& button) {
  return QPoint(button.left(), button.bottom() + 1 + 30);
}

QString TdlgOpenPrj::Execute(const QWidget* openButton) {
  const QString projects = ProjectsDir();
  if (projects.isEmpty()) return QString();
  TdlgOpenPrj dialog(projects);
  if (openButton && openButton->isVisible()) {
    const QRect onScreen(openButton->mapToGlobal(QPoint(0, 0)), openButton->size());
    dialog.PlaceAt(PlaceBelow(onScreen));
  }
  if (dialog.Exec() != mrOK) return QString();
  return QDir::cleanPath(dialog.SelectedFolder()) + QLatin1Char('/');
}
