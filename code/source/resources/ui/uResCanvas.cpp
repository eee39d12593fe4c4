#include "resources/ui/uResCanvas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollBar>

#include "model/ui/uKelImgView.h"

TResCanvas::TResCanvas(TKelRes& res, QWidget* parent) : QWidget(parent), FRes(res) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  FView = new TKelImgView(this);
  FView->setObjectName("pnlImgView");
  FView->SetBackgroundColor(Qt::white);
  FView->SetScrollBars(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
  FView->SetWheelScrolls(false);
  FView->SetLayers(FRes.Layers());
  FBar = new QScrollBar(Qt::Vertical, this);
  FBar->setObjectName("pnlScroll");
  FBar->setFixedWidth(17);
  auto* spacer = new QWidget(this);
  spacer->setFixedHeight(17);
  grid->addWidget(FView, 0, 0);
  grid->addWidget(FBar, 0, 1);
  grid->addWidget(spacer, 1, 0, 1, 2);

  FRes.SetObserver(this);
  connect(FView, &TKelImgView::Resized, this, [this] {
    FRes.SetViewport(FView->ViewportWidth(), FView->ViewportHeight());
    FView->SetContentSize(QSizeF(FView->ViewportWidth(), FView->ViewportHeight()));
    FRes.Resize();
  });
  connect(FBar, &QScrollBar::valueChanged, this, [this](int value) {
    if (FSyncing) return;
    FRes.SetScrollPos(value);
    FRes.PaintVisible();
  });
  connect(FView, &TKelImgView::WheelTurned, this, [this](int delta, Qt::KeyboardModifiers) {
    FRes.ScrollBy(delta > 0 ? -FRes.ScrollStep : FRes.ScrollStep);
  });
  connect(FView, &TKelImgView::Clicked, this, [this](QPointF, Qt::KeyboardModifiers) {
    FRes.ViewClick();
  });
  connect(FView, &TKelImgView::KeyDown, this,
          [this](QKeyEvent* event) { FRes.KeyDown(event->key(), event->modifiers()); });
  connect(FView, &TKelImgView::DoubleClicked, this, [this](QPointF) { emit DoubleClicked(); });
  SyncBar();
}

TResCanvas::~TResCanvas() {
  FRes.SetObserver(nullptr);
  FView->SetLayers(nullptr);
}

void TResCanvas::FocusView() { FView->setFocus(); }

void TResCanvas::SyncBar() {
  FSyncing = true;
  FBar->setRange(0, std::max(FRes.ScrollHeight() - FRes.ViewportHeight(), 0));
  FBar->setPageStep(std::max(FRes.ViewportHeight(), 1));
  FBar->setSingleStep(FRes.ScrollStep);
  FBar->setValue(FRes.ScrollPos());
  FSyncing = false;
}

void TResCanvas::ScrollRangeChanged() { SyncBar(); }
void TResCanvas::ScrollPosChanged() { SyncBar(); }
void TResCanvas::Repainted() { FView->viewport()->update(); }
