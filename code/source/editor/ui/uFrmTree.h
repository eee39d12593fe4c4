#pragma once
// A panel of the code editor that shows a read-only tree under a small
// toolbar (fold all, unfold all). Activating a row (double-click, Enter)
// runs ActivateNode for the rows that can be navigated to; other rows fold
// and unfold as usual.
#include <QWidget>

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmTree : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmTree(QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return FTree; }
  QToolBar* ToolBar() const { return FToolBar; }

  // Row texts of the toolbar buttons (from the language file).
  void SetButtonTexts(const QString& fold, const QString& unfold);

  virtual bool IsNavigable(QTreeWidgetItem* item) const { return item != nullptr; }
  virtual void ClearTree();
  virtual void ActivateNode(QTreeWidgetItem* /*item*/) {}

 private:
  QToolBar* FToolBar;
  QTreeWidget* FTree;
  class QAction* FFold;
  class QAction* FUnfold;
};
