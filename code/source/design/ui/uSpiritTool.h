#pragma once
// The spirit tool: aligns the selected spirits to the first selected one,
// spaces them evenly, by a distance or by their centres, gives them the
// first one's size, and holds the snapping settings of canvas drags. Every
// button is one undo step however many spirits it moves.
#include "design/uSpiritAlign.h"
#include "shell/ui/uBaseFloat.h"

class QAction;
class QCheckBox;
class QSpinBox;
class QTabWidget;
class TDesignTools;
class TKelSpirit;
class TSceneDocument;

class TfrmUISpiritTool : public TfrmBaseFloat {
  Q_OBJECT
 public:
  TfrmUISpiritTool(TSceneDocument& doc, TDesignTools& tools, QWidget* owner = nullptr);

  QTabWidget* pageSpiritTool;
  QAction* actAlignLeft;
  QAction* actAlignRight;
  QAction* actAlignHorzCenter;
  QAction* actAlignHorzSameSpace;
  QAction* actAlignHorzSameSpace2;
  QAction* actAlignTop;
  QAction* actAlignBottom;
  QAction* actAlignVertCenter;
  QAction* actAlignVertSameSpace;
  QAction* actAlignVertSameSpace2;
  QAction* actDistributeHorzCenters;
  QAction* actDistributeVertCenters;
  QAction* actSameWidth;
  QAction* actSameHeight;
  QAction* actSameSize;
  QSpinBox* spedtHorzSpace;
  QSpinBox* spedtVertSpace;
  QCheckBox* chkSnapGrid;
  QSpinBox* spedtGridSize;
  QCheckBox* chkSnapSpirits;

  // Enables the buttons for the selection (also run before a button acts).
  void UpdateActions();

  void DoProjectNew() override;
  void DoProjectOpen(const QString& folder) override;
  void DoProjectClose() override;
  // Floated, the window grows by the frame the docked page lacked.
  void Float() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QList<TKelSpirit*> SelectedSpirits() const;
  // Pushes the writes as one step named by `undoKey`.
  void Apply(const QList<TPropertyEdit>& edits, const QString& undoKey);
  void SnapControlsChanged();
  void ShowSnapSettings();

  TSceneDocument& FDoc;
  TDesignTools& FTools;
  QList<QAction*> FPairActions;   // need two spirits
  QList<QAction*> FThreeActions;  // need three
};
