/*
 * Draws and drives the dashed frame with eight handles around a bitmap layer. The KelFrame
 * functions are plain geometry: HitTest maps a point to a handle, Drag computes a rectangle from a
 * start rectangle and an offset, and CursorFor picks the pointer shape. TKelFrame copies its
 * layer's location, z-order and flags in Sync. It turns press, move and release into BeginDrag,
 * DragTo and EndDrag, which report each new rectangle to the layer through UserMoved. Drag state
 * lives from BeginDrag to EndDrag, and DragTo does nothing while FHandle is None.
 */
#include "model/ui/uKelFrame.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>

namespace KelFrame {

namespace {
// A square of side kHandleSize centred on the point, reaching half a handle to each side.
QRectF HandleRect(QPointF centre) {
  const qreal h = kHandleSize / 2;
  return QRectF(centre.x() - h, centre.y() - h, kHandleSize, kHandleSize);
}
}  // namespace

TKelFrameHandle HitTest(const QRectF& rect, QPointF p, bool canResize) {
  const qreal h = kHandleSize / 2;
  // Grown by half a handle so the outer halves of the handles still hit.
  const QRectF outer = rect.adjusted(-h, -h, h, h);
  if (!outer.contains(p)) return TKelFrameHandle::None;
  // A frame that cannot resize is moved from anywhere inside the grown rectangle.
  if (!canResize) return TKelFrameHandle::Move;
  const qreal cx = rect.center().x(), cy = rect.center().y();
  const struct {
    QPointF at;
    TKelFrameHandle handle;
  } handles[] = {
      {rect.topLeft(), TKelFrameHandle::TopLeft},
      {rect.topRight(), TKelFrameHandle::TopRight},
      {rect.bottomLeft(), TKelFrameHandle::BottomLeft},
      {rect.bottomRight(), TKelFrameHandle::BottomRight},
      {QPointF(rect.left(), cy), TKelFrameHandle::Left},
      {QPointF(rect.right(), cy), TKelFrameHandle::Right},
      {QPointF(cx, rect.top()), TKelFrameHandle::Top},
      {QPointF(cx, rect.bottom()), TKelFrameHandle::Bottom},
  };
  // Corners are tested first, so on a small rectangle where a corner and an edge handle overlap,
  // the corner wins; a point on no handle moves.
  for (const auto& x : handles)
    if (HandleRect(x.at).contains(p)) return x.handle;
  return TKelFrameHandle::Move;
}

QRectF Drag(const QRectF& start, TKelFrameHandle handle, QPointF d) {
  qreal l = start.left(), t = start.top(), r = start.right(), b = start.bottom();
  // A corner sets two flags, an edge handle one; left and right never hold together, nor top and
  // bottom.
  const bool left = handle == TKelFrameHandle::Left || handle == TKelFrameHandle::TopLeft ||
                    handle == TKelFrameHandle::BottomLeft;
  const bool right = handle == TKelFrameHandle::Right || handle == TKelFrameHandle::TopRight ||
                     handle == TKelFrameHandle::BottomRight;
  const bool top = handle == TKelFrameHandle::Top || handle == TKelFrameHandle::TopLeft ||
                   handle == TKelFrameHandle::TopRight;
  const bool bottom = handle == TKelFrameHandle::Bottom ||
                      handle == TKelFrameHandle::BottomLeft ||
                      handle == TKelFrameHandle::BottomRight;
  switch (handle) {
    case TKelFrameHandle::None:
      return start;
    case TKelFrameHandle::Move:
      return start.translated(d);
    default:
      break;
  }
  // The dragged side follows the pointer but stops at the minimum size; the
  // opposite side stays put.
  if (left) l = std::min(l + d.x(), r - kMinSize);
  if (right) r = std::max(r + d.x(), l + kMinSize);
  if (top) t = std::min(t + d.y(), b - kMinSize);
  if (bottom) b = std::max(b + d.y(), t + kMinSize);
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// TopLeft and BottomRight slope like a backslash (FDiag); TopRight and BottomLeft like a slash
// (BDiag).
Qt::CursorShape CursorFor(TKelFrameHandle handle) {
  switch (handle) {
    case TKelFrameHandle::Move: return Qt::SizeAllCursor;
    case TKelFrameHandle::Left:
    case TKelFrameHandle::Right: return Qt::SizeHorCursor;
    case TKelFrameHandle::Top:
    case TKelFrameHandle::Bottom: return Qt::SizeVerCursor;
    case TKelFrameHandle::TopLeft:
    case TKelFrameHandle::BottomRight: return Qt::SizeFDiagCursor;
    case TKelFrameHandle::TopRight:
    case TKelFrameHandle::BottomLeft: return Qt::SizeBDiagCursor;
    case TKelFrameHandle::None: break;
  }
  return Qt::ArrowCursor;
}

}  // namespace KelFrame

TKelFrame::TKelFrame(TKelBitmap* layer, QGraphicsItem* parent)
    : QGraphicsItem(parent), FLayer(layer) {
  setAcceptHoverEvents(true);
  // Takes on the layer's state at once; a null layer leaves the frame hidden and deaf to the
  // mouse.
  Sync();
}

void TKelFrame::Sync() {
  // Must come before FRect changes, because boundingRect depends on it.
  prepareGeometryChange();
  if (FLayer) {
    FRect = FLayer->Location();
    // Stacks just above its own layer's z value and below anything at the next whole number.
    setZValue(FLayer->ZOrder() + 0.5);
    setVisible(FLayer->FrameShown() && FLayer->Visible());
    setAcceptedMouseButtons(FLayer->FrameTakesMouse() ? Qt::AllButtons : Qt::NoButton);
    setAcceptHoverEvents(FLayer->FrameTakesMouse());
  } else {
    setVisible(false);
    setAcceptedMouseButtons(Qt::NoButton);
  }
  update();
}

QRectF TKelFrame::boundingRect() const {
  // One unit beyond the half handle, so the handle outlines on the edge fall inside the repainted
  // area.
  const qreal h = KelFrame::kHandleSize / 2 + 1;
  return FRect.normalized().adjusted(-h, -h, h, h);
}

// Same area as HitTest's grown rectangle, so presses in the handle margin reach this item.
QPainterPath TKelFrame::shape() const {
  QPainterPath path;
  const qreal h = KelFrame::kHandleSize / 2;
  path.addRect(FRect.normalized().adjusted(-h, -h, h, h));
  return path;
}

void TKelFrame::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!FLayer) return;
  painter->setRenderHint(QPainter::Antialiasing, false);
  // Normalised so a rectangle with negative width or height still draws correctly.
  const QRectF r = FRect.normalized();
  // Width 0 is Qt's cosmetic one-pixel pen, thin at any zoom.
  QPen dash(Qt::black, 0, Qt::DashLine);
  painter->setPen(dash);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
  painter->setPen(QPen(Qt::black, 0));
  painter->setBrush(QColor::fromRgba(FLayer->FrameHandleColor()));
  const qreal h = KelFrame::kHandleSize / 2;
  const qreal cx = r.center().x(), cy = r.center().y();
  const QPointF points[] = {r.topLeft(),         r.topRight(),         r.bottomLeft(),
                            r.bottomRight(),     QPointF(r.left(), cy), QPointF(r.right(), cy),
                            QPointF(cx, r.top()), QPointF(cx, r.bottom())};
  for (const QPointF& p : points)
    painter->drawRect(QRectF(p.x() - h, p.y() - h, KelFrame::kHandleSize, KelFrame::kHandleSize));
}

bool TKelFrame::BeginDrag(QPointF scenePoint) {
  // Reset first, so a refused press leaves DragTo inactive.
  FHandle = TKelFrameHandle::None;
  if (!FLayer || !FLayer->FrameShown() || !FLayer->FrameTakesMouse()) return false;
  FRect = FLayer->Location();
  FHandle = KelFrame::HitTest(FRect, scenePoint, FLayer->FrameCanResize());
  // A press that reached the frame always drags it, even just outside the handles.
  if (FHandle == TKelFrameHandle::None) FHandle = TKelFrameHandle::Move;
  // DragTo always measures from these start values rather than step by step, so rounding never
  // accumulates.
  FStartRect = FRect;
  FStartPoint = scenePoint;
  return true;
}

void TKelFrame::DragTo(QPointF scenePoint) {
  if (!FLayer || FHandle == TKelFrameHandle::None) return;
  // Whole pixels: the spirit stores integers anyway.
  const QPointF delta(qRound(scenePoint.x() - FStartPoint.x()),
                      qRound(scenePoint.y() - FStartPoint.y()));
  const QRectF rect = KelFrame::Drag(FStartRect, FHandle, delta);
  // Moves that round to the same whole-pixel rectangle are not reported.
  if (rect == FLayer->Location()) return;
  FLayer->UserMoved(rect);
}

void TKelFrame::EndDrag() { FHandle = TKelFrameHandle::None; }

void TKelFrame::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Accepting makes the scene send the following move and release events to this item.
  event->accept();
  if (!FLayer) return;
  // The QPointer becomes null if MouseDown deletes the layer; only a left press starts a drag.
  QPointer<TKelBitmap> layer = FLayer;
  layer->MouseDown(event->button(), event->modifiers(), event->scenePos());
  // The handler may have hidden this frame (the spirit left the selection).
  if (layer && event->button() == Qt::LeftButton) BeginDrag(event->scenePos());
}

void TKelFrame::mouseMoveEvent(QGraphicsSceneMouseEvent* event) { DragTo(event->scenePos()); }

void TKelFrame::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  // The release position is applied before the drag state is cleared.
  DragTo(event->scenePos());
  EndDrag();
}

void TKelFrame::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  if (!FLayer) return;
  const TKelFrameHandle h = KelFrame::HitTest(FLayer->Location(), event->scenePos(),
                                              FLayer->FrameCanResize());
  // A point just outside the handles shows the move cursor, matching what BeginDrag does with it.
  setCursor(KelFrame::CursorFor(h == TKelFrameHandle::None ? TKelFrameHandle::Move : h));
}
