#pragma once
// Helpers for the tree-list grids of the property windows: a grid whose
// rows form a tree and whose cells hold values. Rows carry a key column (to
// find a parent), a kind column (1 = a heading row with integer values,
// 2 = a highlighted row) and the name of the cell editor to use.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class QObject;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Hides the header row when asked, lets the columns share the width and
// hides the listed columns.
void SetupTreeList(QTreeWidget* tree, bool hideHeader, const QList<int>& hiddenColumns);

// Adds a row filled with `values` in column order: below the first row whose
// `keyColumn` equals `parentKey` (root lines are shown then), or as a top
// row when no parent key is given or none matches.
QTreeWidgetItem* AddTreeRow(QTreeWidget* tree, const QString& parentKey, int keyColumn,
                            const QStringList& values);

// Text of `column` in the focused row; empty without one.
QString FocusedValue(const QTreeWidget* tree, int column);
// Focuses the first row (at any depth) whose `column` equals `text`,
// expanding its parent. False when there is none.
bool FocusRow(QTreeWidget* tree, int column, const QString& text);

// Whether a typed character reaches the focused cell: in a row whose kind
// column is 1 only digits, "-" and backspace pass.
bool FilterKey(const QTreeWidget* tree, QChar key, int kindColumn);

// Colours of a cell: heading rows (kind 1) on the button face with the
// marked column's text in grey-olive, kind 2 rows light yellow; the focused
// or selected row white on blue. Invalid colours keep the defaults.
struct TCellColors {
  QColor Background;
  QColor Text;
};
TCellColors CellColors(const QString& kind, bool markedColumn, bool selected,
                       const QColor& buttonFace);

// Paints the cells of a tree list by CellColors.
class TTreeCellDelegate : public QStyledItemDelegate {
 public:
  TTreeCellDelegate(int kindColumn, int markedColumn, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  int FKindColumn;
  int FMarkedColumn;
};

// The editor definition for a cell: named by the preferred column when one
// is given (>= 0) and not empty, else by the name column; the form's
// component of that name, else `fallback`; null keeps the default editor.
QObject* CellEditor(QWidget* form, const QTreeWidgetItem* row, int nameColumn,
                    int preferredColumn, QObject* fallback);

// Shows the tool bar at full width when its items fit into the window
// width less `margin`; re-shows the buttons so that they lay out again.
bool FitToolbar(QToolBar* toolbar, int margin);

// Hides and re-shows the panel to force a layout, then puts the splitter
// directly outside the panel's edge `edge` (the edge facing the rest).
void ReshowPanel(QWidget* panel, QWidget* splitter, Qt::Edge edge);
