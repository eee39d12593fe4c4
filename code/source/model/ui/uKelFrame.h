#pragma once
// The selection and resize frame drawn around one layer: an outline with
// eight square handles. A press inside it moves the layer; a press on a handle
// resizes from that side or corner, when the layer allows resizing. The
// rectangle follows the pointer, keeps a minimum size of 1 x 1, and each
// change is handed to the layer as a user move (TKelBitmap::UserMoved).
#include <QGraphicsItem>
#include <QPointer>
#include <QRectF>

#include "model/uKelBitmap.h"

// Which part of the frame is under the pointer.
enum class TKelFrameHandle {
  None,
  Move,
  Left,
  Top,
  Right,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

namespace KelFrame {
constexpr qreal kHandleSize = 6;  // side of a handle square in pixels
constexpr qreal kMinSize = 1;

// The part of a frame around `rect` under `point`; with `canResize` false
// every point on the frame means Move.
TKelFrameHandle HitTest(const QRectF& rect, QPointF point, bool canResize);
// The rectangle after dragging `handle` by `delta` from `start`; moving keeps
// the size, resizing moves only the dragged sides and never goes below the
// minimum size (the opposite side stays where it is).
QRectF Drag(const QRectF& start, TKelFrameHandle handle, QPointF delta);
// The cursor shown over a handle.
Qt::CursorShape CursorFor(TKelFrameHandle handle);
}  // namespace KelFrame

class TKelFrame : public QGraphicsItem {
 public:
  explicit TKelFrame(TKelBitmap* layer, QGraphicsItem* parent = nullptr);

  TKelBitmap* Layer() const { return FLayer.data(); }
  // Follows the layer's location and handle colour.
  void Sync();
  // Starts a drag as if the frame had been pressed at `scenePoint` (used when
  // a press on the layer itself showed the frame, so a press-and-drag moves).
  // Returns false when the frame takes no drag (no layer, or no mouse).
  bool BeginDrag(QPointF scenePoint);
  void DragTo(QPointF scenePoint);
  void EndDrag();
  bool Dragging() const { return FHandle != TKelFrameHandle::None; }
  // The view calls this when the layer goes away.
  void Unbind() { FLayer = nullptr; FHandle = TKelFrameHandle::None; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
             QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

 private:
  QPointer<TKelBitmap> FLayer;
  QRectF FRect;  // the layer's location, canvas coordinates
  TKelFrameHandle FHandle = TKelFrameHandle::None;
  QRectF FStartRect;
  QPointF FStartPoint;
};
