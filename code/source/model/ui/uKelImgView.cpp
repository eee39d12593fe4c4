/*
 * Keeps a graphics scene in step with the current layer collection. Each layer gets a
 * TKelLayerItem, and the first time its frame is shown it also gets a TKelFrame; both are found
 * through hashes keyed by the layer. The collection's observer callbacks add, resync, repaint or
 * trash these items, and SetLayers detaches from one collection before attaching every layer of
 * the next. Items are never deleted on the spot: they are hidden, disabled and queued in FTrash,
 * which a zero-delay timer empties once the current event has returned. Mouse, key, wheel and
 * resize events go to the scene where needed and are reported to the host as signals.
 */
#include "model/ui/uKelImgView.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "model/uKelDraw.h"
#include "model/ui/uKelFrame.h"

// One layer on the canvas: its picture stretched into its location. A press
// goes to the layer's handler; when that leaves the layer's frame shown, the
// same press goes on as a drag of the frame, so press-and-drag moves a spirit
// that was not selected before.
class TKelLayerItem : public QGraphicsItem {
 public:
  // Syncs at once, so the item has its position, size, stacking and visibility before the view
  // adds it to the scene.
  TKelLayerItem(TKelImgView* view, TKelBitmap* layer) : FView(view), FLayer(layer) { Sync(); }

  void Sync() {
    // This must come before FSize changes, because boundingRect reads FSize and the scene has to
    // learn the old bounds first.
    prepareGeometryChange();
    if (!FLayer) {
      setVisible(false);
      return;
    }
    const QRectF r = FLayer->Location();
    setPos(r.topLeft());
    FSize = r.size();
    setZValue(FLayer->ZOrder());
    setVisible(FLayer->Visible());
    // A layer that refuses hit tests takes no buttons, so presses fall through to whatever lies
    // below it, and the view's mousePressEvent counts the point as empty.
    setAcceptedMouseButtons(FLayer->HitTest() ? Qt::AllButtons : Qt::NoButton);
    update();
  }
  // Leaves the item inert before it is trashed: it paints nothing, stays hidden and takes no more
  // presses.
  void Unbind() {
    FLayer = nullptr;
    setVisible(false);
    setAcceptedMouseButtons(Qt::NoButton);
  }

  QRectF boundingRect() const override {
    // normalized turns a negative size into a proper rectangle; for example, a size of (-10, 5)
    // becomes the rectangle from (-10, 0) to (0, 5).
    return QRectF(QPointF(0, 0), FSize).normalized();
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    if (FLayer) KelDraw::PaintLayer(*painter, boundingRect(), FLayer->Bitmap());
  }

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    // The press is accepted even when there is no layer, so this item becomes the mouse grabber
    // and gets the move and release events of the same drag.
    event->accept();
    FDragFrame = false;
    if (!FLayer) return;
    // If the layer's handler destroys the layer, this QPointer becomes null, and the check below
    // stops before anything uses it.
    QPointer<TKelBitmap> layer = FLayer;
    layer->MouseDown(event->button(), event->modifiers(), event->scenePos());
    if (!layer || event->button() != Qt::LeftButton) return;
    // FrameOf returns a frame only when the handler has left the frame shown, so the press that
    // selects a layer also starts moving it; FDragFrame records whether the frame took the drag.
    if (TKelFrame* frame = FView->FrameOf(layer)) FDragFrame = frame->BeginDrag(event->scenePos());
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    // Moves are forwarded only for a press that started a frame drag. The frame is looked up again
    // each time, since it may have been hidden or removed in the meantime.
    if (!FDragFrame || !FLayer) return;
    if (TKelFrame* frame = FView->FrameOf(FLayer)) frame->DragTo(event->scenePos());
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    if (FDragFrame && FLayer) {
      if (TKelFrame* frame = FView->FrameOf(FLayer)) {
        // The release position is applied before EndDrag, so the frame lands where the button went
        // up even if no move event reported that point.
        frame->DragTo(event->scenePos());
        frame->EndDrag();
      }
    }
    FDragFrame = false;
  }

 private:
  TKelImgView* FView;
  // Set to null by Unbind, which the view calls from LayerRemoved and Detach; every handler checks
  // it before use.
  TKelBitmap* FLayer;
  // Size in item coordinates; the item's position holds the top-left corner of the location.
  QSizeF FSize;
  bool FDragFrame = false;
};

TKelImgView::TKelImgView(QWidget* parent) : QGraphicsView(parent), FScene(new QGraphicsScene(this)) {
  // Layers move all the time (drags, scrolling cells); a plain list is cheaper
  // to keep than a spatial index.
  FScene->setItemIndexMethod(QGraphicsScene::NoIndex);
  // A 1 x 1 rectangle until the host sets the content size. Setting it explicitly stops the scene
  // from growing to the bounds of its items on its own.
  FScene->setSceneRect(0, 0, 1, 1);
  setScene(FScene);
  // Content smaller than the viewport sits at the top-left instead of being centred.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // With no anchors, resizing the view leaves the scene position where it was, so scrolling stays
  // under the host's control.
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
  setDragMode(QGraphicsView::NoDrag);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TKelImgView::Scrolled);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TKelImgView::Scrolled);
  // FCurrent already points at the own collection, so that collection must report to the view from
  // the start.
  FOwnLayers.SetObserver(this);
}

TKelImgView::~TKelImgView() {
  // Detach moves every item into FTrash, and the items are deleted here because the pending timer,
  // whose context is this view, will not fire once the view is gone.
  Detach();
  qDeleteAll(FTrash);
  FTrash.clear();
}

void TKelImgView::Detach() {
  // The observer is cleared only if it still points at this view, so an observer that was set
  // elsewhere since then is left alone.
  if (FCurrent && FCurrent->Observer() == this) FCurrent->SetObserver(nullptr);
  for (TKelLayerItem* item : std::as_const(FItems)) {
    item->Unbind();
    Trash(item);
  }
  for (TKelFrame* frame : std::as_const(FFrames)) {
    frame->Unbind();
    Trash(frame);
  }
  // The hashes are cleared only after both loops have finished iterating over them.
  FItems.clear();
  FFrames.clear();
}

void TKelImgView::SetLayers(TKelLayerCollection* layers) {
  // Null means the view's own collection. Setting the collection already shown returns early, so
  // its items are not rebuilt.
  TKelLayerCollection* next = layers ? layers : &FOwnLayers;
  if (next == FCurrent) return;
  Detach();
  FCurrent = next;
  FCurrent->SetObserver(this);
  for (TKelBitmap* layer : FCurrent->Layers()) Attach(layer);
}

// An item may be removed from inside its own event handler, for example when a layer's MouseDown
// removes the layer. So the item is only hidden and disabled now. The first item put into an empty
// list schedules one zero-delay timer that deletes the whole list after control returns to the
// event loop; later items wait for that same timer.
void TKelImgView::Trash(QGraphicsItem* item) {
  item->setVisible(false);
  item->setEnabled(false);
  if (FTrash.isEmpty())
    QTimer::singleShot(0, this, [this] {
      qDeleteAll(FTrash);
      FTrash.clear();
    });
  FTrash.append(item);
}

void TKelImgView::Attach(TKelBitmap* layer) {
  // A layer that is already mirrored is skipped, so a duplicate LayerAdded does not create a
  // second item.
  if (FItems.contains(layer)) return;
  auto* item = new TKelLayerItem(this, layer);
  FScene->addItem(item);
  FItems.insert(layer, item);
  SyncFrame(layer);
}

void TKelImgView::SyncFrame(TKelBitmap* layer) {
  TKelFrame* frame = FFrames.value(layer);
  // A frame is created the first time the layer shows one. After that it is only synced, including
  // while its frame is hidden.
  if (layer->FrameShown()) {
    if (!frame) {
      frame = new TKelFrame(layer);
      FScene->addItem(frame);
      FFrames.insert(layer, frame);
    }
    frame->Sync();
  } else if (frame) {
    // Hidden frames stay around for the next selection; a frame costs little.
    frame->Sync();
  }
}

void TKelImgView::LayerAdded(TKelBitmap* layer) { Attach(layer); }

// The item and the frame are taken out of their hashes first, so no later callback can find them.
// They are then unbound and trashed rather than deleted.
void TKelImgView::LayerRemoved(TKelBitmap* layer) {
  if (TKelLayerItem* item = FItems.take(layer)) {
    item->Unbind();
    Trash(item);
  }
  if (TKelFrame* frame = FFrames.take(layer)) {
    frame->Unbind();
    Trash(frame);
  }
}

void TKelImgView::LayerPixelsChanged(TKelBitmap* layer) {
  // Only the pixels changed, so the item is repainted without rereading its geometry.
  if (TKelLayerItem* item = FItems.value(layer)) item->update();
}

void TKelImgView::LayerGeometryChanged(TKelBitmap* layer) {
  if (TKelLayerItem* item = FItems.value(layer)) item->Sync();
  if (TKelFrame* frame = FFrames.value(layer)) frame->Sync();
}

void TKelImgView::LayerFrameChanged(TKelBitmap* layer) {
  // A frame notice for a layer the view does not mirror is ignored.
  if (FItems.contains(layer)) SyncFrame(layer);
}

void TKelImgView::LayersReset() {
  // The handle colour of every shown frame may have changed.
  for (TKelFrame* frame : std::as_const(FFrames)) frame->Sync();
  viewport()->update();
}

TKelFrame* TKelImgView::FrameOf(TKelBitmap* layer) const {
  TKelFrame* frame = FFrames.value(layer);
  // A hidden frame stays in FFrames but is reported as null, so TKelLayerItem does not start a
  // drag on it.
  return frame && layer->FrameShown() ? frame : nullptr;
}

int TKelImgView::ItemCount() const { return int(FItems.size()); }

int TKelImgView::ViewportWidth() const { return viewport()->width(); }
int TKelImgView::ViewportHeight() const { return viewport()->height(); }

void TKelImgView::SetContentSize(const QSizeF& size) {
  // expandedTo keeps each side at least 1, so the scene rectangle is never empty; for example, 0 x
  // 300 becomes 1 x 300.
  SetContentRect(QRectF(QPointF(0, 0), size.expandedTo(QSizeF(1, 1))));
}

void TKelImgView::SetContentRect(const QRectF& rect) {
  FScene->setSceneRect(rect);
  ApplyLayout();
}

void TKelImgView::ApplyLayout() {
  // Scroll bars that appear or go shrink the viewport only when the pending
  // layout runs; hosts read the viewport size right after a change.
  QCoreApplication::sendPostedEvents(this, 0);
}

QSizeF TKelImgView::ContentSize() const { return FScene->sceneRect().size(); }

void TKelImgView::SetBackgroundColor(const QColor& color) {
  setBackgroundBrush(color);
}

void TKelImgView::SetBackgroundTile(const QImage& tile) {
  setBackgroundBrush(tile.isNull() ? QBrush() : QBrush(tile));
}

void TKelImgView::SetScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
  setHorizontalScrollBarPolicy(horizontal);
  setVerticalScrollBarPolicy(vertical);
  ApplyLayout();
}

QPoint TKelImgView::ScrollPosition() const {
  return mapToScene(QPoint(0, 0)).toPoint();
}

void TKelImgView::SetScrollPosition(const QPoint& point) {
  // QScrollBar clamps each value to its range, so points beyond the content stop at the edge. A
  // change also emits valueChanged, which leads to Scrolled.
  horizontalScrollBar()->setValue(point.x());
  verticalScrollBar()->setValue(point.y());
}

void TKelImgView::ScrollBy(int dx, int dy) {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

int TKelImgView::VerticalScrollMax() const { return verticalScrollBar()->maximum(); }

// Because the base class is not called, key presses never reach the scene's items either.
void TKelImgView::keyPressEvent(QKeyEvent* event) {
  // Keys belong to the host (arrows move spirits or cells); the view never
  // scrolls on its own.
  emit KeyDown(event);
}

void TKelImgView::mousePressEvent(QMouseEvent* event) {
  // Focus is taken on any press, so later key presses reach keyPressEvent and KeyDown.
  setFocus(Qt::MouseFocusReason);
  FLeftPressed = event->button() == Qt::LeftButton;
  const QPointF point = mapToScene(event->position().toPoint());
  bool onItem = false;
  // This is checked before the base class dispatches the press, because a layer's handler may hide
  // or trash items. An item counts only if it is visible and takes some button, which is how
  // layers without hit testing are switched off.
  for (QGraphicsItem* item : items(event->position().toPoint()))
    if (item->isVisible() && item->acceptedMouseButtons() != Qt::NoButton) {
      onItem = true;
      break;
    }
  QGraphicsView::mousePressEvent(event);
  if (!onItem) emit EmptyPressed(point, event->button(), event->modifiers());
}

void TKelImgView::mouseReleaseEvent(QMouseEvent* event) {
  QGraphicsView::mouseReleaseEvent(event);
  // Clearing the flag means one press gives at most one Clicked. mouseDoubleClickEvent sets the
  // flag again, so the release after a double-click also counts as a click.
  if (event->button() == Qt::LeftButton && FLeftPressed) {
    FLeftPressed = false;
    emit Clicked(mapToScene(event->position().toPoint()), event->modifiers());
  }
}

void TKelImgView::mouseDoubleClickEvent(QMouseEvent* event) {
  FLeftPressed = event->button() == Qt::LeftButton;
  QGraphicsView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton)
    emit DoubleClicked(mapToScene(event->position().toPoint()));
}

void TKelImgView::wheelEvent(QWheelEvent* event) {
  // WheelTurned is emitted before any scrolling. When FWheelScrolls is false, the event is
  // accepted without being handled, so it does not propagate to a parent widget.
  emit WheelTurned(event->angleDelta().y(), event->modifiers());
  if (FWheelScrolls) QGraphicsView::wheelEvent(event);
  else event->accept();
}

void TKelImgView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // Resized is emitted after the base class has run, so the host reads the new viewport size.
  emit Resized();
}
