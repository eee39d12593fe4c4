/*
 * Shows a project's free spirit, layer and group IDs in a dialog with a white header and a bold
 * title above a tab widget. The tab widget has one page for each ID table. Each page holds a
 * one-column, read-only tree filled once from FreeIDRows while the dialog is being built, so the
 * lists do not follow later project changes. Execute builds the dialog on the stack under the main
 * form and runs it modally.
 */
#include "design/ui/uDlgLookNullID.h"

#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "design/uSpiritFind.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"

namespace {

// Creates a page under the tab widget holding a tree with one column header. The tree has one row
// for each string, no editing and no expand decorations. The page is added as a tab and the tree
// is returned.
QTreeWidget* AddPage(QTabWidget* pages, const char* pageName, const QString& caption, const char* treeName,
                     const QString& column, const QStringList& rows) {
  auto* page = new QWidget(pages);
  page->setObjectName(QString::fromLatin1(pageName));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tree = new QTreeWidget(page);
  tree->setObjectName(QString::fromLatin1(treeName));
  tree->setColumnCount(1);
  tree->setHeaderLabels({column});
  tree->setRootIsDecorated(false);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d8d8d8; }"));
  // Each item takes the tree as its parent, and the tree owns it.
  for (const QString& row : rows) new QTreeWidgetItem(tree, {row});
  layout->addWidget(tree);
  pages->addTab(page, caption);
  return tree;
}

}  // namespace

TdlgLookNullID::TdlgLookNullID(const TKelProject& project, QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("dlgLookNullID"));
  setWindowTitle(QStringLiteral("查看空闲ID"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  auto* header = new QFrame(this);
  header->setAutoFillBackground(true);
  QPalette palette = header->palette();
  palette.setColor(QPalette::Window, Qt::white);
  header->setPalette(palette);
  auto* headerLayout = new QVBoxLayout(header);
  auto* title = new QLabel(QStringLiteral("查看空闲的未使用的ID"), header);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  headerLayout->addWidget(title);
  layout->addWidget(header);
  pageLayerSpirit = new QTabWidget(this);
  pageLayerSpirit->setObjectName(QStringLiteral("pageLayerSpirit"));
  treeSpirit = AddPage(pageLayerSpirit, "tabSpirit", QStringLiteral("空闲的精灵ID"), "treeSpirit",
                       QStringLiteral("SpiritID"), FreeIDRows(project.SpiritTable()));
  treeLayer = AddPage(pageLayerSpirit, "tabLayer", QStringLiteral("空闲的图层ID"), "treeLayer",
                      QStringLiteral("LayerID"), FreeIDRows(project.LayerTable()));
  treeGroup = AddPage(pageLayerSpirit, "tabGroup", QStringLiteral("空闲的群组ID"), "treeGroup",
                      QStringLiteral("GroupID"), FreeIDRows(project.GroupTable()));
  // The spirit page, added first, is the one shown when the dialog opens.
  pageLayerSpirit->setCurrentIndex(0);
  layout->addWidget(pageLayerSpirit);
  resize(300, 400);
  FinishCreate();
}

void TdlgLookNullID::Execute(const TKelProject& project) {
  // The dialog lives on the stack, so it is destroyed when Exec returns.
  TdlgLookNullID dialog(project, TfrmBase::MainForm());
  dialog.Exec();
}
