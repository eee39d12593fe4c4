/*
 * Builds and paints the tree-list grids. A row is added under the first row whose key column
 * matches, found by a walk over every row at any depth, and the delegate colours each cell from
 * its row's kind column through CellColors. The other helpers read and move the focus, filter keys
 * for integer rows, pick a cell editor component by name, and make tool bars and panels lay out
 * again.
 */
#include "shell/ui/uTreeListHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "shell/ui/uApplyTables.h"

namespace {

// Colours given as Windows BGR values.
QColor FromBgr(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QTreeWidgetItem* FindRow(const QTreeWidget* tree, int column, const QString& text) {
  // QTreeWidgetItemIterator visits parents before their children, so the first match at any depth
  // wins; the const_cast is needed because the iterator takes a non-const tree.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    if ((*it)->text(column) == text) return *it;
  return nullptr;
}

}  // namespace

void SetupTreeList(QTreeWidget* tree, bool hideHeader, const QList<int>& hiddenColumns) {
  if (hideHeader) tree->setHeaderHidden(true);
  // Stretch shares the width among all columns and keeps the user from sizing them.
  tree->header()->setSectionResizeMode(QHeaderView::Stretch);
  for (int column : hiddenColumns) tree->setColumnHidden(column, true);
}

QTreeWidgetItem* AddTreeRow(QTreeWidget* tree, const QString& parentKey, int keyColumn,
                            const QStringList& values) {
  QTreeWidgetItem* parent = nullptr;
  if (!parentKey.isEmpty()) {
    parent = FindRow(tree, keyColumn, parentKey);
    // Root decoration is switched on only once a row really gets a parent, so a flat list shows no
    // expand markers.
    if (parent) tree->setRootIsDecorated(true);
  }
  // An unknown parent key gives a top-level row rather than failing.
  auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  // Only as many columns as there are values are filled; e.g. two values leave column 2 and beyond
  // empty.
  for (int c = 0; c < values.size(); ++c) row->setText(c, values.at(c));
  return row;
}

QString FocusedValue(const QTreeWidget* tree, int column) {
  const QTreeWidgetItem* row = tree->currentItem();
  return row ? row->text(column) : QString();
}

bool FocusRow(QTreeWidget* tree, int column, const QString& text) {
  QTreeWidgetItem* row = FindRow(tree, column, text);
  if (!row) return false;
  // Only the direct parent is expanded.
  if (row->parent()) row->parent()->setExpanded(true);
  tree->setCurrentItem(row);
  return true;
}

bool FilterKey(const QTreeWidget* tree, QChar key, int kindColumn) {
  // Rows of any other kind, and a tree without a focused row, let every key through.
  if (FocusedValue(tree, kindColumn) != QLatin1String("1")) return true;
  // 0x08 is backspace, so a number can still be corrected.
  return key.isDigit() || key == QLatin1Char('-') || key == QChar(0x08);
}

TCellColors CellColors(const QString& kind, bool markedColumn, bool selected,
                       const QColor& buttonFace) {
  TCellColors colors;
  if (kind == QLatin1String("1")) {
    colors.Background = buttonFace;
    // Through FromBgr, 7306109 (0x6F7B7D) gives red 125, green 123, blue 111.
    if (markedColumn) colors.Text = FromBgr(7306109);
  } else if (kind == QLatin1String("2")) {
    // Through FromBgr this is red 255, green 255, blue 128.
    colors.Background = FromBgr(0x80FFFF);
  }
  // Selection is applied last so that it overrides both kinds.
  if (selected) {
    // Red 63, green 117, blue 207 after FromBgr.
    colors.Background = FromBgr(0xCF753F);
    colors.Text = Qt::white;
  }
  return colors;
}

TTreeCellDelegate::TTreeCellDelegate(int kindColumn, int markedColumn, QObject* parent)
    : QStyledItemDelegate(parent), FKindColumn(kindColumn), FMarkedColumn(markedColumn) {}

void TTreeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const QString kind = index.siblingAtColumn(FKindColumn).data().toString();
  // Focus counts as selection, so the current cell is also drawn white on blue.
  const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
  const TCellColors colors = CellColors(kind, index.column() == FMarkedColumn, selected,
                                        option.palette.color(QPalette::Button));
  QStyleOptionViewItem opt(option);
  // Clearing the selected state keeps the style from painting its own highlight over the
  // background filled here.
  opt.state &= ~QStyle::State_Selected;
  // The whole cell is filled before the base paint draws the text on top.
  if (colors.Background.isValid()) painter->fillRect(option.rect, colors.Background);
  if (colors.Text.isValid()) opt.palette.setColor(QPalette::Text, colors.Text);
  QStyledItemDelegate::paint(painter, opt, index);
}

QObject* CellEditor(QWidget* form, const QTreeWidgetItem* row, int nameColumn,
                    int preferredColumn, QObject* fallback) {
  if (!row) return fallback;
  QString name;
  // A preferred column that is empty falls back to the name column.
  if (preferredColumn >= 0) name = row->text(preferredColumn);
  if (name.isEmpty()) name = row->text(nameColumn);
  // An empty name or a null result from FindComponent leaves `fallback`.
  if (QObject* editor = name.isEmpty() ? nullptr : FindComponent(form, name)) return editor;
  return fallback;
}

bool FitToolbar(QToolBar* toolbar, int margin) {
  int sum = 0;
  for (QAction* action : toolbar->actions())
    if (QWidget* w = toolbar->widgetForAction(action)) sum += w->sizeHint().width();
  // 37 pixels are added to the widgets' widths; e.g. widgets of 400 in a 500-wide window with
  // margin 50 fit, as 437 < 450.
  const bool fits = sum + 37 < toolbar->window()->width() - margin;
  // The minimum width is set only when the items fit, so a narrow window is not forced wider.
  if (fits) toolbar->setMinimumWidth(sum + 37);
  for (QAction* action : toolbar->actions()) {
    if (!action->isVisible()) continue;
    // Hiding and re-showing each visible action makes the tool bar lay its buttons out again;
    // hidden actions stay hidden.
    action->setVisible(false);
    action->setVisible(true);
  }
  return fits;
}

void ReshowPanel(QWidget* panel, QWidget* splitter, Qt::Edge edge) {
  // Hiding and showing the panel makes it redo its layout before its geometry is read.
  panel->hide();
  panel->show();
  if (!splitter) return;
  const QRect r = panel->geometry();
  switch (edge) {
    // E.g. a panel at y 10 with height 100 puts the splitter at y 111.
    case Qt::BottomEdge: splitter->move(splitter->x(), r.y() + r.height() + 1); break;
    // On the top and left edges the splitter's own size is subtracted, so its far side meets the
    // panel.
    case Qt::TopEdge: splitter->move(splitter->x(), r.y() - splitter->height()); break;
    case Qt::RightEdge: splitter->move(r.x() + r.width() + 1, splitter->y()); break;
    case Qt::LeftEdge: splitter->move(r.x() - splitter->width(), splitter->y()); break;
  }
}
