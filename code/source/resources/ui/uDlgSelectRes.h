#pragma once
// Picks image or text resources in the live resource window itself: the
// dialog borrows the window (canvas, toolbar, property window) for its
// lifetime, so the user sees the collection as always, may even add items
// while choosing, and finds the window as it left it afterwards.
//
// OK (or a double-click on the canvas) closes the dialog only while the
// collection has an anchor item; until then OK is disabled.
#include <QList>
#include <QPointer>

#include "shell/ui/uBaseDialog.h"

class QPushButton;
class QTimer;
class TfrmResBase;

class TdlgSelectRes : public TfrmBaseDialog {
  Q_OBJECT
 public:
  // `pickOne`: one item is chosen (an ID field); otherwise several (placing spirits).
  TdlgSelectRes(TfrmResBase* window, bool pickOne, QWidget* parent = nullptr);
  ~TdlgSelectRes() override;  // gives the window back

  // The resource windows the dialog borrows ("image" and "text").
  static void SetResourceWindows(TfrmResBase* images, TfrmResBase* texts);
  static TfrmResBase* WindowOf(const QString& resourceKind);

  // The ID of one resource for an ID field: starts on `id` when it names an
  // item; true with the chosen ID when accepted.
  static bool PickID(const QString& resourceKind, int& id, QWidget* parent = nullptr);
  // The IDs of the chosen resources in selection order, empty when cancelled.
  static QList<int> ChooseIDs(const QString& resourceKind, QWidget* parent = nullptr);

  TfrmResBase* Window() const { return FWindow; }
  QWidget* ParentPanel() const { return pnlParent; }
  QPushButton* OKButton() const { return btnOK; }
  // Whether OK would close the dialog now.
  bool CanAccept() const;
  void TryAccept();
  // The chosen IDs (selection order), the anchor first when it is not selected.
  QList<int> ChosenIDs() const;

 private:
  void Borrow();
  void GiveBack();
  void UpdateOK();

  QPointer<TfrmResBase> FWindow;
  QPointer<QWidget> FHome;
  bool FPickOne;
  bool FMultiSelect = true;
  bool FGotoEnabled = true;
  bool FGivenBack = false;
  QWidget* pnlParent;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QTimer* FOKTimer;
};
