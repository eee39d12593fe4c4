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
      model_(new QFileSystemModel(this)),
      tree_(new QTreeView(this)),
      btnOK_(new QPushButton(tr("OK"), this)),
      btnCancel_(new QPushButton(tr("Cancel"), this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);  // no renaming in place
  tree_->setObjectName(QStringLiteral("treeDir"));
  tree_->setModel(model_);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnOK_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(tree_);
  column->addLayout(buttons);
  resize(360, 420);

  connect(btnOK_, &QPushButton::clicked, this, [this] { Done(mrOK); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { Done(mrCancelled); });
  SetCloseResult(mrCancelled);
  SetDefaultButton(btnOK_);
}

void TfrmBaseSelectDir::SetTreeRoot(const QString& root) {
  const QString parent = QFileInfo(root).absolutePath();
  model_->setRootPath(parent);
  tree_->setRootIndex(model_->index(parent));
  // A unique connection needs a member function: with a lambda Qt refuses
  // the connection and OK would never follow the user's choice.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmBaseSelectDir::UpdateOk, Qt::UniqueConnection);
}

QString TfrmBaseSelectDir::SelectedFolder() const {
  const QModelIndex index = tree_->currentIndex();
  return index.isValid() ? model_->filePath(index) : QString();
}

void TfrmBaseSelectDir::SelectFolder(const QString& folder) {
  const QModelIndex index = model_->index(QDir::cleanPath(folder));
  if (index.isValid()) tree_->setCurrentIndex(index);
  UpdateOk();
}

bool TfrmBaseSelectDir::Accepts(const QString& folder) const {
  return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void TfrmBaseSelectDir::UpdateOk() { btnOK_->setEnabled(Accepts(SelectedFolder())); }
