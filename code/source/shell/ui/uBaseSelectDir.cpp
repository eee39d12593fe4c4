/*
 * A modal folder chooser built from a folder-only file system model, a filter proxy and a tree
 * view. The proxy can limit the tree to one root folder and its ancestors, and can show marked
 * folders in bold with the window's icon and a hint. OK is enabled only while the current row is a
 * folder that Accepts approves; on OK, the choice is remembered under the dialog's name in a
 * process-wide map, where StartAt looks for it the next time.
 */
#include "shell/ui/uBaseSelectDir.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The remembered folders last only while the program runs; nothing here writes them to disk.
QHash<QString, QString>& ChosenFolders() {
  static QHash<QString, QString> folders;
  return folders;
}

// Makes a path absolute and cleaned so that map keys and comparisons with model paths match; an
// empty path stays empty.
QString Clean(const QString& folder) {
  return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

}  // namespace

// The file system model as the dialog shows it: optionally only one folder
// at the top (with its own caption), and marked folders in bold with the
// program's icon.
class TFolderTreeProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // invalidateFilter re-runs filterAcceptsRow over the rows already loaded.
  void SetRoot(const QString& root, const QString& caption) {
    FRoot = root;
    FRootCaption = caption;
    invalidateFilter();
  }
  // Marked folders show the window's icon (read when shown: the window
  // gets its icon only when its creation finishes).
  void SetMarker(std::function<QString(const QString&)> marker, const QWidget* iconOf) {
    FMarker = std::move(marker);
    FIconOf = iconOf;
    FMarks.clear();
  }

  // The root row shows the caller's caption instead of its folder name. Only the font, hint and
  // icon roles ask the marker, and only rows with a non-empty mark change. The icon is read at
  // paint time so that it appears once the window has one.
  QVariant data(const QModelIndex& index, int role) const override {
    const QString path = Path(index);
    if (role == Qt::DisplayRole && !FRootCaption.isEmpty() && path == FRoot) return FRootCaption;
    if (FMarker && (role == Qt::FontRole || role == Qt::ToolTipRole || role == Qt::DecorationRole)) {
      const QString mark = Mark(path);
      if (!mark.isEmpty()) {
        if (role == Qt::ToolTipRole) return mark;
        if (role == Qt::DecorationRole && FIconOf && !FIconOf->windowIcon().isNull())
          return FIconOf->windowIcon();
        if (role == Qt::FontRole) {
          QFont bold = QSortFilterProxyModel::data(index, role).value<QFont>();
          bold.setBold(true);
          return bold;
        }
      }
    }
    return QSortFilterProxyModel::data(index, role);
  }

 protected:
  // Example with root "/home/u/work": "/home/u/work" and "/home/u/work/a" pass as the root and
  // below it; "/home/u" and "/" pass as ancestors ("/" already ends with a slash).
  // "/home/u/workshop" and "/home/v" are rejected, which is why a slash is added before each
  // prefix test.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (FRoot.isEmpty()) return true;
    const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
    const QString path = files->filePath(files->index(row, 0, parent));
    // The root, what lies below it, and the folders above it.
    return path == FRoot || path.startsWith(FRoot + QLatin1Char('/')) ||
           FRoot.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
  }

 private:
  QString Path(const QModelIndex& index) const {
    const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
    return files->filePath(mapToSource(index));
  }
  // Each result is cached per path, empty ones included, so the marker runs once per folder until
  // SetMarker is called again.
  QString Mark(const QString& path) const {
    auto it = FMarks.constFind(path);
    if (it == FMarks.constEnd()) it = FMarks.insert(path, FMarker(path));
    return *it;
  }

  QString FRoot;
  QString FRootCaption;
  std::function<QString(const QString&)> FMarker;
  const QWidget* FIconOf = nullptr;
  mutable QHash<QString, QString> FMarks;
};

// Only folders are listed, without "." and "..". Every column but the name is hidden, and OK stays
// disabled until a folder is current.
TfrmBaseSelectDir::TfrmBaseSelectDir(QWidget* parent)
    : TfrmBaseDialog(parent),
      FModel(new QFileSystemModel(this)),
      FProxy(new TFolderTreeProxy(this)),
      lblCaption(new QLabel(this)),
      FTree(new QTreeView(this)),
      FButtonRow(new QHBoxLayout),
      FBtnOK(new QPushButton(tr("OK"), this)),
      FBtnCancel(new QPushButton(tr("Cancel"), this)) {
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FModel->setReadOnly(true);  // no renaming in place
  FProxy->setSourceModel(FModel);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  lblCaption->setWordWrap(true);
  lblCaption->hide();  // until a caption is set
  FTree->setObjectName(QStringLiteral("treeDir"));
  FTree->setModel(FProxy);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 1; c < FModel->columnCount(); ++c) FTree->hideColumn(c);
  FTree->header()->hide();
  FBtnOK->setObjectName(QStringLiteral("btnOK"));
  FBtnCancel->setObjectName(QStringLiteral("btnCancel"));
  FBtnOK->setEnabled(false);

  // The stretch pushes the buttons to the right; derived dialogs insert their own buttons into
  // this row.
  FButtonRow->addStretch();
  FButtonRow->addWidget(FBtnOK);
  FButtonRow->addWidget(FBtnCancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblCaption);
  column->addWidget(FTree);
  column->addLayout(FButtonRow);
  resize(380, 440);

  // A member function: with a lambda Qt refuses a unique connection, and OK
  // would never follow the user's choice.
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmBaseSelectDir::UpdateOk, Qt::UniqueConnection);
  connect(FBtnOK, &QPushButton::clicked, this, &TfrmBaseSelectDir::Accept);
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { Done(mrCancelled); });
  // Closing the window gives mrCancelled, the same result as the Cancel button.
  SetCloseResult(mrCancelled);
  SetDefaultButton(FBtnOK);
}

// Example: caption "Choose folder" with no instruction shows that text above the tree and "Choose
// folder - " before the application title. With both empty, the label is hidden and the title is
// the application title alone.
void TfrmBaseSelectDir::SetCaption(const QString& caption, const QString& instruction) {
  const QString line = instruction.isEmpty() ? caption : instruction;
  lblCaption->setText(line);
  lblCaption->setVisible(!line.isEmpty());
  setWindowTitle(caption.isEmpty() ? ApplicationTitle()
                                   : caption + QStringLiteral(" - ") + ApplicationTitle());
}

// The model is rooted at the parent folder so that the root itself appears as a row. Example: root
// "/data/proj" gives model root "/data", and the filter hides every sibling of "proj".
void TfrmBaseSelectDir::SetTreeRoot(const QString& root, const QString& caption) {
  const QString clean = Clean(root);
  const QString parent = QFileInfo(clean).absolutePath();
  FModel->setRootPath(parent);
  FProxy->SetRoot(clean, caption);
  FTree->setRootIndex(FProxy->mapFromSource(FModel->index(parent)));
}

// An empty root path and an invalid root index show the whole file system, and an empty filter
// root accepts every row.
void TfrmBaseSelectDir::ShowFileSystem() {
  FModel->setRootPath(QString());
  FProxy->SetRoot(QString(), QString());
  FTree->setRootIndex(QModelIndex());
}

void TfrmBaseSelectDir::StartAt(const QString& name, const QString& firstTime) {
  FRememberAs = name;
  SelectFolder(DialogStartFolder(name, firstTime));
}

void TfrmBaseSelectDir::SetMarker(std::function<QString(const QString&)> marker) {
  FProxy->SetMarker(std::move(marker), this);
}

// Invalid for an empty path, and for a folder that the proxy filters out.
QModelIndex TfrmBaseSelectDir::IndexOf(const QString& folder) const {
  const QString clean = Clean(folder);
  return clean.isEmpty() ? QModelIndex() : FProxy->mapFromSource(FModel->index(clean));
}

QString TfrmBaseSelectDir::FolderOf(const QModelIndex& index) const {
  return index.isValid() ? FModel->filePath(FProxy->mapToSource(index)) : QString();
}

QString TfrmBaseSelectDir::SelectedFolder() const { return FolderOf(FTree->currentIndex()); }

// Every folder above the target is expanded so that the row is reachable. OK is updated even when
// the folder is not in the tree, so it matches whatever row is current.
void TfrmBaseSelectDir::SelectFolder(const QString& folder) {
  const QModelIndex index = IndexOf(folder);
  if (index.isValid()) {
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
      FTree->expand(above);
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
  UpdateOk();
}

// Rejects an empty path and any path that is not an existing directory.
bool TfrmBaseSelectDir::Accepts(const QString& folder) const {
  return !folder.isEmpty() && QFileInfo(folder).isDir();
}

void TfrmBaseSelectDir::UpdateOk() { FBtnOK->setEnabled(Accepts(SelectedFolder())); }

// The folder is checked again before the dialog closes, and it is remembered only when StartAt has
// named the dialog.
void TfrmBaseSelectDir::Accept() {
  if (!Accepts(SelectedFolder())) return;
  if (!FRememberAs.isEmpty()) RememberDialogFolder(FRememberAs, SelectedFolder());
  Done(mrOK);
}

// A remembered folder that no longer exists falls back to `firstTime`.
QString DialogStartFolder(const QString& name, const QString& firstTime) {
  const QString last = ChosenFolders().value(name);
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : firstTime;
}

void RememberDialogFolder(const QString& name, const QString& folder) {
  ChosenFolders().insert(name, Clean(folder));
}
