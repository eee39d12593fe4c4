#pragma once
// The scrollable layered canvas. It mirrors a TKelLayerCollection: one
// graphics item per layer, each drawing the layer's picture stretched into its
// Location, plus a TKelFrame above every layer whose frame is shown. Presses on
// a layer go to the layer's own handler; drags of a frame come back to the
// layer as UserMoved. The view itself reports clicks, keys, wheel turns,
// scrolling and resizing to its host.
#include <QColor>
#include <QGraphicsView>
#include <QHash>

#include "model/uKelBitmap.h"

class QGraphicsScene;
class TKelLayerItem;
class TKelFrame;

class TKelImgView : public QGraphicsView, public TKelLayerObserver {
  Q_OBJECT
 public:
  explicit TKelImgView(QWidget* parent = nullptr);
  ~TKelImgView() override;

  // The layers shown: the view's own collection, or one the host keeps
  // (SetLayers; null goes back to the own one). The view observes it until
  // another is set or the view dies; it never owns the layers.
  TKelLayerCollection* Layers() const { return FCurrent; }
  void SetLayers(TKelLayerCollection* layers);

  // Size of the visible area.
  int ViewportWidth() const;
  int ViewportHeight() const;

  // Canvas content size: sets the scroll range. Content smaller than the
  // viewport sits at the top-left.
  void SetContentSize(const QSizeF& size);
  // The canvas rectangle the view scrolls over, which may reach beyond the
  // content on every side (canvas coordinates).
  void SetContentRect(const QRectF& rect);
  QSizeF ContentSize() const;
  void SetBackgroundColor(const QColor& color);
  // A picture tiled behind everything, aligned with the canvas origin.
  void SetBackgroundTile(const QImage& tile);
  // Scroll bars: shown as needed (default), always, or never.
  void SetScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical);

  // Scroll position: the canvas point at the viewport's top-left.
  QPoint ScrollPosition() const;
  void SetScrollPosition(const QPoint& point);  // clamped to the range
  void ScrollBy(int dx, int dy);
  int VerticalScrollMax() const;
  // When false the wheel only reports WheelTurned (the host scrolls itself).
  void SetWheelScrolls(bool value) { FWheelScrolls = value; }

  // Frame items for tests and for the host (null when the layer shows none).
  TKelFrame* FrameOf(TKelBitmap* layer) const;
  int ItemCount() const;  // graphics items for layers (not frames)

  // TKelLayerObserver
  void LayerAdded(TKelBitmap* layer) override;
  void LayerRemoved(TKelBitmap* layer) override;
  void LayerPixelsChanged(TKelBitmap* layer) override;
  void LayerGeometryChanged(TKelBitmap* layer) override;
  void LayerFrameChanged(TKelBitmap* layer) override;
  void LayersReset() override;

 signals:
  // A press on empty canvas (not on a layer or frame).
  void EmptyPressed(QPointF canvasPoint, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // A click (press and release of the left button) anywhere, after any layer
  // handler ran for the press.
  void Clicked(QPointF canvasPoint, Qt::KeyboardModifiers modifiers);
  void DoubleClicked(QPointF canvasPoint);
  // Every key press, arrows included (the view does not scroll on keys).
  void KeyDown(QKeyEvent* event);
  // Wheel turned: positive away from the user.
  void WheelTurned(int angleDelta, Qt::KeyboardModifiers modifiers);
  void Scrolled();
  void Resized();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Attach(TKelBitmap* layer);
  void SyncFrame(TKelBitmap* layer);
  void Trash(QGraphicsItem* item);  // removed later: it may be inside its own event
  void Detach();                    // stops mirroring the current collection
  void ApplyLayout();

  TKelLayerCollection FOwnLayers;
  TKelLayerCollection* FCurrent = &FOwnLayers;
  QGraphicsScene* FScene;
  QHash<TKelBitmap*, TKelLayerItem*> FItems;
  QHash<TKelBitmap*, TKelFrame*> FFrames;
  QList<QGraphicsItem*> FTrash;
  bool FPressOnEmpty = false;
  bool FLeftPressed = false;
  bool FWheelScrolls = true;
};
