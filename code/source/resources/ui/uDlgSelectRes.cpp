/*
 * Lends a live resource window to a modal picker. The static PickID and ChooseIDs look up the
 * window registered for a kind, build the dialog, run it and read ChosenIDs before the dialog
 * leaves scope. The constructor lays out the panel and buttons, then Borrow moves the window into
 * pnlParent and, for a single pick, switches off multi-selection and the property window's goto.
 * The destructor's GiveBack restores each of these and puts the window back into its former
 * parent's layout. A 100 ms timer keeps OK in step with CanAccept, and a canvas double-click goes
 * through the same TryAccept check.
 */
#include "resources/ui/uDlgSelectRes.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "resources/uKelRes.h"
#include "resources/ui/uFrmResBase.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uResCanvas.h"

namespace {
// QPointer clears these when a window is deleted, so WindowOf returns null rather than a dangling
// pointer, and PickID and ChooseIDs then return without showing a dialog.
QPointer<TfrmResBase> gImages, gTexts;
}

void TdlgSelectRes::SetResourceWindows(TfrmResBase* images, TfrmResBase* texts) {
  gImages = images;
  gTexts = texts;
}

// Only the exact strings "image" and "text" map to a window; any other kind yields null.
TfrmResBase* TdlgSelectRes::WindowOf(const QString& resourceKind) {
  if (resourceKind == QLatin1String("image")) return gImages;
  if (resourceKind == QLatin1String("text")) return gTexts;
  return nullptr;
}

TdlgSelectRes::TdlgSelectRes(TfrmResBase* window, bool pickOne, QWidget* parent)
    : TfrmBaseDialog(parent), FWindow(window), FPickOne(pickOne) {
  setObjectName(QStringLiteral("dlgSelectRes"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  pnlParent = new QWidget(this);
  pnlParent->setObjectName(QStringLiteral("pnlParent"));
  auto* inner = new QVBoxLayout(pnlParent);
  inner->setContentsMargins(0, 0, 0, 0);
  column->addWidget(pnlParent, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(8, 6, 8, 8);
  bottom->addStretch();
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  column->addLayout(bottom);
  SetDefaultButton(btnOK);
  connect(btnOK, &QPushButton::clicked, this, &TdlgSelectRes::TryAccept);
  // Cancel ends the dialog with 2 and OK with 1; the static callers treat anything other than 1 as
  // cancelled.
  connect(btnCancel, &QPushButton::clicked, this, [this] { Done(2); });
  // The anchor changes with every click on the canvas: OK follows it.
  FOKTimer = new QTimer(this);
  FOKTimer->setInterval(100);
  connect(FOKTimer, &QTimer::timeout, this, &TdlgSelectRes::UpdateOK);
  FOKTimer->start();
  resize(880, 600);
  FinishCreate();
  Borrow();
  // Runs once at once so OK starts in the right state instead of waiting for the first timer tick.
  UpdateOK();
}

TdlgSelectRes::~TdlgSelectRes() { GiveBack(); }

void TdlgSelectRes::Borrow() {
  if (!FWindow) return;
  TKelRes& res = FWindow->Res();
  // The former parent is kept so GiveBack can return the window to it; the window is taken out of
  // that layout first.
  FHome = FWindow->parentWidget();
  if (FHome && FHome->layout()) FHome->layout()->removeWidget(FWindow);
  FWindow->setParent(pnlParent, Qt::Widget);
  pnlParent->layout()->addWidget(FWindow);
  FWindow->show();
  if (FPickOne) {
    // One ID: no Ctrl or Shift selection, and never several items to start with.
    FMultiSelect = res.MultiSelect;
    res.MultiSelect = false;
    // A selection of several items left from earlier use is cleared along with the anchor, so OK
    // stays disabled until one item becomes the anchor.
    if (res.Selection().size() > 1) {
      res.ClearSelection();
      res.AnchorItem = nullptr;
      res.PaintVisible();
    }
    if (TfrmResProp* prop = FWindow->PropWindow()) {
      FGotoEnabled = prop->GotoEnabled();
      prop->SetGotoEnabled(false);
    }
  }
  // The canvas double-click goes through TryAccept, so it closes the dialog only when OK would.
  FWindow->Canvas()->DoubleClickOverride = [this] { TryAccept(); };
  FWindow->UpdateActions();
}

void TdlgSelectRes::GiveBack() {
  // FGivenBack makes the restore run once; a window deleted meanwhile is skipped through the
  // QPointer.
  if (FGivenBack || !FWindow) return;
  FGivenBack = true;
  FWindow->Canvas()->DoubleClickOverride = nullptr;
  if (FPickOne) {
    FWindow->Res().MultiSelect = FMultiSelect;
    if (TfrmResProp* prop = FWindow->PropWindow()) prop->SetGotoEnabled(FGotoEnabled);
  }
  pnlParent->layout()->removeWidget(FWindow);
  // Back into its tab, without switching to that tab.
  FWindow->setParent(FHome, Qt::Widget);
  if (FHome) {
    // A former parent without a layout gets a new vertical one so the window fills it again.
    if (!FHome->layout()) new QVBoxLayout(FHome);
    FHome->layout()->addWidget(FWindow);
  }
  FWindow->show();
  FWindow->UpdateActions();
}

bool TdlgSelectRes::CanAccept() const { return FWindow && FWindow->Res().AnchorItem; }

void TdlgSelectRes::UpdateOK() { btnOK->setEnabled(CanAccept()); }

void TdlgSelectRes::TryAccept() {
  if (CanAccept()) Done(1);
}

QList<int> TdlgSelectRes::ChosenIDs() const {
  QList<int> ids;
  if (!FWindow) return ids;
  const TKelRes& res = FWindow->Res();
  // In pick-one mode only the anchor counts, whether or not it is selected.
  if (FPickOne) {
    if (res.AnchorItem) ids.append(res.AnchorItem->ID());
    return ids;
  }
  // Empty items are skipped: a selection of IDs 3, 4 (empty) and 7 yields [3, 7]; if nothing
  // non-empty is selected, a non-empty anchor becomes the single result.
  for (const TKelResItem* item : res.Selection())
    if (!item->Empty()) ids.append(item->ID());
  if (ids.isEmpty() && res.AnchorItem && !res.AnchorItem->Empty()) ids.append(res.AnchorItem->ID());
  return ids;
}

bool TdlgSelectRes::PickID(const QString& resourceKind, int& id, QWidget* parent) {
  TfrmResBase* window = WindowOf(resourceKind);
  if (!window) return false;
  // The starting ID is selected only when it names an existing item; 0 or an unknown ID leaves the
  // current selection.
  if (id > 0 && window->Res().ItemByID(id)) window->SelectByID(id);
  // Built after SelectByID, so Borrow sees one selected item with the anchor set and keeps it,
  // leaving OK enabled at once.
  TdlgSelectRes dialog(window, true, parent);
  window->Canvas()->FocusView();
  if (dialog.Exec() != 1) return false;
  const QList<int> ids = dialog.ChosenIDs();
  if (ids.isEmpty()) return false;
  id = ids.first();
  return true;
}

QList<int> TdlgSelectRes::ChooseIDs(const QString& resourceKind, QWidget* parent) {
  TfrmResBase* window = WindowOf(resourceKind);
  if (!window) return {};
  TdlgSelectRes dialog(window, false, parent);
  window->Canvas()->FocusView();
  return dialog.Exec() == 1 ? dialog.ChosenIDs() : QList<int>();
}
