/*
 * Shows find-in-files results in the inherited tree and keeps the hit list, so each row can be
 * mapped back to its hit. ShowFindResults stores the hits and builds the root, file and hit rows.
 * IsNavigable and ActivateNode read the index stored in each hit row, then open that file and
 * select the found text.
 */
#include "editor/ui/uFrmFindOut.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

#include "editor/ui/uDocument.h"
#include "editor/ui/uFrmMainEdit.h"

namespace {
constexpr int kHitRole = Qt::UserRole + 1;  // index into the hit list, +1 (0: no hit)
}

TfrmFindOut::TfrmFindOut(TfrmMain_edit& window, QWidget* parent) : TfrmTree(parent), FWindow(window) {
  FClear = ToolBar()->addAction(QStringLiteral("x"));
  connect(FClear, &QAction::triggered, this, &TfrmFindOut::ClearTree);
  Tree()->setIconSize(QSize(0, 0));
}

void TfrmFindOut::SetClearText(const QString& text) {
  if (!text.isEmpty()) FClear->setText(text);
}

void TfrmFindOut::ClearTree() {
  TfrmTree::ClearTree();
  FHits.clear();
}

void TfrmFindOut::ShowFindResults(const QString& rootText, const QString& findText,
                                  const QList<trSearchFound>& hits) {
  ClearTree();
  FHits = hits;
  FFindText = findText;
  auto* root = new QTreeWidgetItem(Tree(), {rootText});
  QTreeWidgetItem* fileRow = nullptr;
  QString lastFile;
  for (int i = 0; i < hits.size(); ++i) {
    const trSearchFound& hit = hits.at(i);
    // A new file row starts whenever the file name differs from the previous hit's, so hits are
    // grouped by file only as far as they arrive in that order.
    if (!fileRow || hit.FileName != lastFile) {
      fileRow = new QTreeWidgetItem(root, {hit.FileName});
      lastFile = hit.FileName;
    }
    auto* row = new QTreeWidgetItem(fileRow, {QStringLiteral("[%1]: %2").arg(hit.Line).arg(hit.LineText)});
    // Stored as i + 1, so the root and file rows, which lack the role, read as 0 and are not
    // navigable.
    row->setData(0, kHitRole, i + 1);
  }
  root->setExpanded(true);
}

bool TfrmFindOut::IsNavigable(QTreeWidgetItem* item) const { return item && item->data(0, kHitRole).toInt() > 0; }

void TfrmFindOut::ActivateNode(QTreeWidgetItem* item) {
  // A row without a hit, or one whose index lies outside FHits, is ignored.
  const int index = item ? item->data(0, kHitRole).toInt() - 1 : -1;
  if (index < 0 || index >= FHits.size()) return;
  const trSearchFound hit = FHits.at(index);
  if (!FWindow.OpenFile(hit.FileName)) return;
  // Selects as many characters as the search text has, starting at the hit's column on its line.
  if (TDocument* doc = FWindow.CurrentDocument())
    doc->Editor()->SelectInLine(hit.Line, hit.Col, static_cast<int>(FFindText.size()));
}
