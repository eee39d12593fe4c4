#include "shell/ui/uBaseSelectDir.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmBaseSelectDir::TfrmBaseSelectDir(QWidget* parent)
    : TfrmBaseDialog(parent),
      FModel(new QFileSystemModel(this)),
      FTree(new QTreeView(this)),
      FBtnOK(new QPushButton(tr("OK"), this)),
      FBtnCancel(new QPushButton(tr("Cancel"), this)) {
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FModel->setReadOnly(true);  // no renaming in place
  FTree->setObjectName(QStringLiteral("treeDir"));
  FTree->setModel(FModel);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 1; c < FModel->columnCount(); ++c) FTree->hideColumn(c);
  FTree->header()->hide();
  FBtnOK->setObjectName(QStringLiteral("btnOK"));
  FBtnCancel->setObjectName(QStringLiteral("btnCancel"));
  FBtnOK->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FBtnOK);
  buttons->addWidget(FBtnCancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(FTree);
  column->addLayout(buttons);
  resize(360, 420);

  connect(FBtnOK, &QPushButton::clicked, this, [this] { Done(mrOK); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { Done(mrCancelled); });
  SetCloseResult(mrCancelled);
  SetDefaultButton(FBtnOK);
}

void TfrmBaseSelectDir::SetTreeRoot(const QString& root) {
  const QString parent = QFileInfo(root).absolutePath();
  FModel->setRootPath(parent);
  FTree->setRootIndex(FModel->index(parent));
  // A unique connection needs a member function: with a lambda Qt refuses
  // the connection and OK would never follow the user's choice.
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmBaseSelectDir::UpdateOk, Qt::UniqueConnection);
}

QString TfrmBaseSelectDir::SelectedFolder() const {
  const QModelIndex index = FTree->currentIndex();
  return index.isValid() ? FModel->filePath(index) : QString();
}

void TfrmBaseSelectDir::SelectFolder(const QString& folder) {
  const QModelIndex index = FModel->index(QDir::cleanPath(folder));
  if (index.isValid()) FTree->setCurrentIndex(index);
  UpdateOk();
}

bool TfrmBaseSelectDir::Accepts(const QString& folder) const {
  return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void TfrmBaseSelectDir::UpdateOk() { FBtnOK->setEnabled(Accepts(SelectedFolder())); }
