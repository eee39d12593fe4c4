/*
 * Lays out the canvas as an item view with a 17-pixel vertical scroll bar to its right and a
 * 17-pixel spacer below, then registers the canvas as the collection's observer. Resizes, bar
 * moves, wheel turns, clicks and keys go from the view to the collection, which decides what is in
 * view and paints it. The collection calls back through the observer methods: SyncBar copies its
 * scroll range and position into the bar, and Repainted refreshes the viewport. An event filter on
 * the viewport starts a drag of the selected items while DragKind is set.
 */
#include "resources/ui/uResCanvas.h"

#include <QApplication>
#include <QDrag>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "model/ui/uKelImgView.h"

TResCanvas::TResCanvas(TKelRes& res, QWidget* parent) : QWidget(parent), FRes(res) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  FView = new TKelImgView(this);
  FView->setObjectName("pnlImgView");
  FView->SetBackgroundColor(Qt::white);
  // The view's own scroll bars and wheel scrolling are switched off, because the collection and
  // the separate bar do all the scrolling.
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
    // The content size is set equal to the viewport, so the view itself never scrolls. The
    // collection learns the new size before Resize runs.
    FView->SetContentSize(QSizeF(FView->ViewportWidth(), FView->ViewportHeight()));
    FRes.Resize();
  });
  connect(FBar, &QScrollBar::valueChanged, this, [this](int value) {
    // SyncBar's setValue would emit valueChanged. This guard stops that position from being
    // written back into the collection and painted a second time.
    if (FSyncing) return;
    FRes.SetScrollPos(value);
    FRes.PaintVisible();
  });
  connect(FView, &TKelImgView::WheelTurned, this, [this](int delta, Qt::KeyboardModifiers) {
    // Each wheel event moves exactly one ScrollStep, whatever the size of the delta. A positive
    // delta scrolls up.
    FRes.ScrollBy(delta > 0 ? -FRes.ScrollStep : FRes.ScrollStep);
  });
  connect(FView, &TKelImgView::Clicked, this, [this](QPointF, Qt::KeyboardModifiers) {
    FRes.ViewClick();
  });
  connect(FView, &TKelImgView::KeyDown, this,
          [this](QKeyEvent* event) { FRes.KeyDown(event->key(), event->modifiers()); });
  connect(FView, &TKelImgView::DoubleClicked, this, [this](QPointF) {
    // While an override is set, it replaces the DoubleClicked signal instead of running before it.
    if (DoubleClickOverride)
      DoubleClickOverride();
    else
      emit DoubleClicked();
  });
  FView->viewport()->installEventFilter(this);
  SyncBar();
}

QByteArray TResCanvas::DragData(const QString& kind, const QList<int>& ids) {
  QByteArrayList parts;
  for (int id : ids) parts.append(QByteArray::number(id));
  // Example: kind "image" and IDs {3, 5} give "image:3,5". An empty list gives "image:", which
  // ReadDragData rejects.
  return kind.toUtf8() + ':' + parts.join(',');
}

bool TResCanvas::ReadDragData(const QByteArray& data, QString* kind, QList<int>* ids) {
  const int colon = data.indexOf(':');
  // The colon must be present and cannot be the first byte, so the kind is never empty.
  if (colon <= 0) return false;
  *kind = QString::fromUtf8(data.left(colon));
  ids->clear();
  for (const QByteArray& part : data.mid(colon + 1).split(',')) {
    bool ok = false;
    const int id = part.toInt(&ok);
    // Words that are not numbers, and IDs of zero or less, are dropped. Example: "image:3,x,0,5"
    // yields 3 and 5. The call fails only when no ID is left.
    if (ok && id > 0) ids->append(id);
  }
  return !ids->isEmpty();
}

bool TResCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView->viewport() && !DragKind.isEmpty()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      FPressAt = press->position().toPoint();
      // The flag is set on every press and cleared once a drag begins, so one press starts at most
      // one drag.
      FPressOnItem = true;
    } else if (event->type() == QEvent::MouseMove) {
      auto* move = static_cast<QMouseEvent*>(event);
      // A press on an item marks it (ClickOnItem) until the release.
      if ((move->buttons() & Qt::LeftButton) && FPressOnItem && FRes.ClickOnItem &&
          (move->position().toPoint() - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
        FPressOnItem = false;
        QList<int> ids;
        for (const TKelResItem* item : FRes.Selection())
          if (!item->Empty()) ids.append(item->ID());
        if (!ids.isEmpty()) {
          auto* drag = new QDrag(this);
          auto* data = new QMimeData;
          data->setData(QLatin1String(kResourceMime), DragData(DragKind, ids));
          drag->setMimeData(data);
          // exec blocks until the drop ends. Returning true keeps this move from reaching the
          // view.
          drag->exec(Qt::CopyAction);
          FRes.ClickOnItem = false;  // the drag took the release
          return true;
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

TResCanvas::~TResCanvas() {
  // Detaching the observer and the layers keeps the collection and the view from calling into a
  // destroyed canvas.
  FRes.SetObserver(nullptr);
  FView->SetLayers(nullptr);
}

void TResCanvas::FocusView() { FView->setFocus(); }

void TResCanvas::SyncBar() {
  FSyncing = true;
  // Example: a scroll height of 1000 and a viewport of 300 give a range of 0 to 700. Content
  // shorter than the viewport gives 0 to 0, and the page step is never below 1.
  FBar->setRange(0, std::max(FRes.ScrollHeight() - FRes.ViewportHeight(), 0));
  FBar->setPageStep(std::max(FRes.ViewportHeight(), 1));
  FBar->setSingleStep(FRes.ScrollStep);
  FBar->setValue(FRes.ScrollPos());
  FSyncing = false;
}

void TResCanvas::ScrollRangeChanged() { SyncBar(); }
void TResCanvas::ScrollPosChanged() { SyncBar(); }
void TResCanvas::Repainted() { FView->viewport()->update(); }
