/*
 * Builds the text resource window and its property window. The window derives from TfrmResBase, so
 * it has no file commands; Add creates an item at the ID in the start box. The Delete drop-down
 * offers Destroy and the ask-before-deleting option. The full-size page, run by TResLookPages,
 * shows the anchor's rendered text. Each applied property value repaints the visible items and
 * refreshes the full-size page while it is shown.
 */
#include "resources/ui/uFrmResText.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "model/uKelDraw.h"
#include "model/ui/uKelImgView.h"
#include "resources/ui/uResCanvas.h"
#include "resources/ui/uResLookPages.h"

TfrmResTxtProp::TfrmResTxtProp(TKelTxtRes& res, QWidget* owner) : TfrmResProp(res, true, owner) {
  setObjectName("frmResTxtProp");
  // A double-click on a row with a list of choices steps to the next one;
  // the text window assigns to every selected item, empty ones included.
  UsersOf = [](TKelResItem* item) {
    return static_cast<TKelTxtResItem*>(item)->SpiritImageTextList();
  };
  FinishCreate();
}

TfrmResText::TfrmResText(QWidget* owner) : TfrmResBase(new TKelTxtRes, "actResTxt_", owner) {
  setObjectName("frmResText");
  AddAction("Look", tr("Full size"));
  connect(Action("Add"), &QAction::triggered, this, [this] { Add(); });
  connect(Action("Look"), &QAction::triggered, this, [this] { Look(); });

  FLook = new TResLookPages(this, MainColumn(), CanvasHost(), Canvas(), Res(), FPreview,
                            "tabListTxt", "tabBigTxt");
  FLook->ShowAnchor = [this] { ShowAnchor(); };

  auto* pmDel = new QMenu(this);
  pmDel->setObjectName("pmDel");
  pmDel->addAction(Action("Destroy"));
  QAction* delAsk = pmDel->addAction(tr("Ask before deleting"));
  delAsk->setObjectName("menuOptionDelAsk");
  delAsk->setCheckable(true);
  // The check mark is read from the option each time the menu opens, so it follows changes made
  // elsewhere.
  connect(pmDel, &QMenu::aboutToShow, this, [this, delAsk] { delAsk->setChecked(Option("DelResAsk")); });
  connect(delAsk, &QAction::triggered, this, [this, delAsk] { SetOption("DelResAsk", delAsk->isChecked()); });
  ToolBar()->addAction(Action("Add"));
  AddToolButton(Action("Del"), pmDel);
  AddMoveMenus();
  ToolBar()->addAction(Action("Look"));
  for (const char* name : {"Add", "Del", "SelectAll", "Look", "ShowProp", "HideProp"})
    PopupMenu()->addAction(Action(name));

  auto* prop = new TfrmResTxtProp(TxtRes(), this);
  connect(prop, &TfrmResProp::ValueApplied, this, [this] {
    // Any applied value can change how items look, so the visible cells are repainted even on the
    // list page.
    if (FLook->BigPageShown()) ShowAnchor();
    Res().PaintVisible();
  });
  CreatePropWindow(prop);
  FinishCreate();
}

// The selection and anchor are cleared before AddNew, and the new item becomes the only anchor.
// The scroll height is updated before scrolling to that item.
void TfrmResText::Add() {
  Canvas()->FocusView();
  Res().ClearSelection();
  Res().AnchorItem = nullptr;
  TKelTxtResItem* item = TxtRes().AddNew(true, StartIDBox()->value());
  Res().UpdateScrollHeight();
  Res().AnchorItem = item;
  Res().ScrollToItem(item);
  AfterChange(true);
}

QTabWidget* TfrmResText::Pages() const { return FLook->Pages(); }

void TfrmResText::Look() { FLook->Look(); }

void TfrmResText::ShowList() { FLook->ShowList(); }

// Same three cases as in the image window: no anchor gives an empty bitmap, an empty anchor gives
// a placeholder, and a filled anchor draws its rendered text.
void TfrmResText::ShowAnchor() {
  auto* anchor = static_cast<TKelTxtResItem*>(Res().AnchorItem);
  if (!anchor) {
    FPreview.ResizeBitmap(0, 0);
  } else if (anchor->Empty()) {
    const QRect area = anchor->PictureArea(Res().CellWidth, Res().CellHeight);
    FPreview.ResizeBitmap(area.width() + 1, area.height() + 1);
    KelDraw::FillPlaceholder(FPreview.MutableBitmap());
    FPreview.Changed();
  } else {
    FPreview.SetBitmap(anchor->RenderText());
  }
  FLook->Place();
}

// ShowList runs before the base class. OpenProject switches to the list only after a successful
// open.
bool TfrmResText::NewProject() {
  ShowList();
  return TfrmResBase::NewProject();
}

bool TfrmResText::OpenProject(const QString& folder) {
  if (!TfrmResBase::OpenProject(folder)) return false;
  ShowList();
  return true;
}

void TfrmResText::UpdateActions() {
  TfrmResBase::UpdateActions();
  Action("Look")->setEnabled(IsActive() && Res().AnchorItem);
}
