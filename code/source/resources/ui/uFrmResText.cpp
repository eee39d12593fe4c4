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

  pageImgView = new QTabWidget(this);
  pageImgView->setObjectName("pageImgView");
  MainColumn()->removeWidget(CanvasHost());
  CanvasHost()->setObjectName("tabListTxt");
  pageImgView->addTab(CanvasHost(), tr("List"));
  FBigView = new TKelImgView(pageImgView);
  FBigView->setObjectName("tabBigTxt");
  FBigView->SetBackgroundColor(Qt::white);
  FBigView->Layers()->Add(&FPreview);
  pageImgView->addTab(FBigView, tr("Full size"));
  MainColumn()->addWidget(pageImgView, 1);
  FBigView->installEventFilter(this);
  connect(FBigView, &TKelImgView::DoubleClicked, this, [this](QPointF) { ShowList(); });
  connect(FBigView, &TKelImgView::Resized, this, [this] { PlacePreview(); });
  connect(pageImgView, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) {
      ShowAnchor();
      FBigView->setFocus();
    } else {
      Canvas()->FocusView();
    }
  });
  connect(Canvas(), &TResCanvas::DoubleClicked, this, [this] {
    if (Res().AnchorItem) Look();
  });

  auto* pmDel = new QMenu(this);
  pmDel->setObjectName("pmDel");
  pmDel->addAction(Action("Destroy"));
  QAction* delAsk = pmDel->addAction(tr("Ask before deleting"));
  delAsk->setObjectName("menuOptionDelAsk");
  delAsk->setCheckable(true);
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
    if (pageImgView->currentIndex() == 1) ShowAnchor();
    Res().PaintVisible();
  });
  CreatePropWindow(prop);
  FinishCreate();
}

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

void TfrmResText::Look() {
  if (Res().AnchorItem) pageImgView->setCurrentIndex(1);
}

void TfrmResText::ShowList() { pageImgView->setCurrentIndex(0); }

void TfrmResText::SelectByID(int id) {
  TKelResItem* item = Res().ItemByID(id);
  if (!item) return;
  Res().ClearSelection();
  Res().SelectItem(item);
  Res().AnchorItem = item;
  Res().ScrollToItem(item);
  if (PropWindow()) PropWindow()->Rebuild();
}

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
  PlacePreview();
}

void TfrmResText::PlacePreview() {
  const QSize size = FPreview.HasBitmap() ? FPreview.Bitmap().size() : QSize(0, 0);
  const int w = std::max(size.width(), FBigView->ViewportWidth());
  const int h = std::max(size.height(), FBigView->ViewportHeight());
  FBigView->SetContentSize(QSizeF(w, h));
  FPreview.SetLocation(QRectF((w - size.width()) / 2, (h - size.height()) / 2, size.width(), size.height()));
  FBigView->SetScrollPosition(QPoint(0, 0));
}

bool TfrmResText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FBigView && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier) {
      if (key->key() == Qt::Key_Escape) {
        ShowList();
        return true;
      }
      if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
        Res().KeyDown(key->key(), Qt::NoModifier);
        ShowAnchor();
        return true;
      }
    }
  }
  return TfrmResBase::eventFilter(watched, event);
}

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
