/*
 * Builds the tree panel: a margin-free layout with a text-only toolbar whose two actions collapse
 * and expand the whole tree, above a header-less, non-editable tree that shows no context menu.
 */
#include "editor/ui/uFrmTree.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmTree::TfrmTree(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = new QToolBar(this);
  FToolBar->setIconSize(QSize(16, 16));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FFold = FToolBar->addAction(QStringLiteral("-"));
  FUnfold = FToolBar->addAction(QStringLiteral("+"));
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double-click navigates; only rows that lead nowhere fold on it.
  FTree->setExpandsOnDoubleClick(false);
  FTree->setContextMenuPolicy(Qt::PreventContextMenu);
  layout->addWidget(FToolBar);
  layout->addWidget(FTree);
  connect(FFold, &QAction::triggered, FTree, &QTreeWidget::collapseAll);
  connect(FUnfold, &QAction::triggered, FTree, &QTreeWidget::expandAll);
  // Rows refused by IsNavigable fold or unfold here, replacing the double-click expansion switched
  // off above; the null check guards only that toggle.
  connect(FTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (IsNavigable(item)) ActivateNode(item);
    else if (item) item->setExpanded(!item->isExpanded());
  });
}

// An empty text keeps the current caption, at first "-" and "+", so a language lacking an entry
// leaves the symbol.
void TfrmTree::SetButtonTexts(const QString& fold, const QString& unfold) {
  if (!fold.isEmpty()) FFold->setText(fold);
  if (!unfold.isEmpty()) FUnfold->setText(unfold);
}

void TfrmTree::ClearTree() { FTree->clear(); }
