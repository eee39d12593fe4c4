#pragma once
// The find-in-files results: a root row with the search text and the number
// of hits, one row per file, and under it one row per hit; activating a hit
// opens its file at the hit with the found text selected.
#include <QList>

#include "editor/uFindInFiles.h"
#include "editor/ui/uFrmTree.h"

class TfrmMain_edit;

class TfrmFindOut : public TfrmTree {
  Q_OBJECT
 public:
  TfrmFindOut(TfrmMain_edit& window, QWidget* parent = nullptr);

  // `rootText` is the formatted root row.
  void ShowFindResults(const QString& rootText, const QString& findText, const QList<trSearchFound>& hits);
  const QList<trSearchFound>& Hits() const { return FHits; }
  void SetClearText(const QString& text);

  bool IsNavigable(QTreeWidgetItem* item) const override;
  void ClearTree() override;
  void ActivateNode(QTreeWidgetItem* item) override;

 private:
  TfrmMain_edit& FWindow;
  QList<trSearchFound> FHits;
  QString FFindText;
  class QAction* FClear;
};
