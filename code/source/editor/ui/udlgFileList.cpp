/*
 * Lets the user reorder a list of file paths by dragging rows in a flat two-column tree. SetOrder
 * fills the rows and keeps each full path in the first column's user data, Order reads those paths
 * back from top to bottom, and Execute runs the dialog modally between the two. ApplyLanguage sets
 * the captions and can be called again at any time; where the language gives no text it falls back
 * to built-in English.
 */
#include "editor/ui/udlgFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/uEditorLanguage.h"

namespace {
// Section of the language file that holds this dialog's captions.
const QString kSection = QStringLiteral("FileListDialog");
}

TdlgFileList::TdlgFileList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgFileList"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  FHint = new QLabel(this);
  FHint->setWordWrap(true);
  FList = new QTreeWidget(this);
  FList->setColumnCount(2);
  FList->setRootIsDecorated(false);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Dropping on a row puts the dragged row before it; on empty space, at the end.
  FList->setDragDropMode(QAbstractItemView::InternalMove);
  FList->setDragEnabled(true);
  FList->setDropIndicatorShown(true);
  FList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FSave = new QPushButton(this);
  FCancel = new QPushButton(this);
  FSave->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FSave);
  buttons->addWidget(FCancel);
  layout->addWidget(FHint);
  layout->addWidget(FList, 1);
  layout->addLayout(buttons);
  connect(FSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 420);
}

void TdlgFileList::ApplyLanguage(const TEditorLanguage& language) {
  auto text = [&](const QString& key, const QString& fallback) {
    const QString t = language.Text(kSection, key);
    return t.isEmpty() ? fallback : t;
  };
  setWindowTitle(text(QStringLiteral("Caption"), QStringLiteral("FileList")));
  // The hint has no fallback text, so it stays empty when the language gives none.
  FHint->setText(text(QStringLiteral("lblHint.Caption"), QString()));
  FList->setHeaderLabels({text(QStringLiteral("colName.Caption"), QStringLiteral("Name")),
                          text(QStringLiteral("colFolder.Caption"), QStringLiteral("Folder"))});
  FSave->setText(text(QStringLiteral("btnSave.Caption"), QStringLiteral("Save")));
  FCancel->setText(text(QStringLiteral("btnCancel.Caption"), QStringLiteral("Cancel")));
}

void TdlgFileList::SetOrder(const QStringList& paths) {
  FList->clear();
  for (const QString& path : paths) {
    const QFileInfo info(path);
    auto* item = new QTreeWidgetItem(FList, {info.fileName(), QDir::toNativeSeparators(info.absolutePath())});
    // The path is stored as given, so Order returns exactly the strings SetOrder received,
    // whatever the two columns show.
    item->setData(0, Qt::UserRole, path);
    // Rows can be dragged but nothing can be dropped onto them, so a drop never nests one row
    // under another and Order only ever sees top-level items.
    item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
  }
}

QStringList TdlgFileList::Order() const {
  QStringList paths;
  for (int i = 0; i < FList->topLevelItemCount(); ++i) paths << FList->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return paths;
}

bool TdlgFileList::Execute(QStringList* order) {
  SetOrder(*order);
  // Cancel, or Save with no rows, returns false and leaves *order untouched.
  if (exec() != QDialog::Accepted || FList->topLevelItemCount() == 0) return false;
  *order = Order();
  return true;
}
