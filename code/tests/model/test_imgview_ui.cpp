// The layered view: it mirrors its layers (pictures stretched into their
// locations, drawing order, visibility), forwards presses to the layer's
// handler, lets the frame move and resize a layer, and reports clicks, keys
// and scrolling to its host.
#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "model/ui/uKelFrame.h"
#include "model/ui/uKelImgView.h"

Q_DECLARE_METATYPE(TKelFrameHandle)

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QImage Solid(int w, int h, QRgb pixel) {
  QImage image(w, h, kFormat);
  image.fill(pixel);
  return image;
}

// What the canvas shows, in canvas coordinates.
QImage RenderScene(TKelImgView& view, const QSize& size) {
  QImage out(size, kFormat);
  out.fill(0xFFFFFFFF);
  QPainter p(&out);
  view.scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
  return out;
}

// Sends a mouse event to the viewport at a canvas point (the view is not scrolled).
void Mouse(TKelImgView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)), button, buttons,
                    modifiers);
  QApplication::sendEvent(view.viewport(), &event);
}

void Press(TKelImgView& view, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
  Mouse(view, QEvent::MouseButtonPress, at, button, button, modifiers);
}
void Move(TKelImgView& view, QPoint at) {
  Mouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
void Release(TKelImgView& view, QPoint at) {
  Mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

struct TFixture {
  TKelImgView view;
  TFixture() {
    view.resize(300, 200);
    view.SetContentSize(QSizeF(300, 200));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }
  std::unique_ptr<TKelBitmap> AddLayer(const QRectF& at, QRgb colour, int z = 0) {
    auto layer = std::make_unique<TKelBitmap>(view.Layers());
    layer->SetBitmap(Solid(2, 2, colour));
    layer->SetLocation(at);
    layer->SetZOrder(z);
    return layer;
  }
};

}  // namespace

class TestImgView : public QObject {
  Q_OBJECT
 private slots:
  void mirrorsLayers();
  void drawingOrderFollowsZOrder();
  void ownLayersOrExternal();
  void pressGoesToLayerHandler();
  void pressOnEmptyCanvasAndClick();
  void frameResizesFromHandle();
  void frameOnlyMovesWhenSeveralSelected();
  void pressThatSelectsAlsoDrags();
  void panelFrameTakesNoMouse();
  void handlerMayHideFrameOrDestroyLayer();
  void dragRule_data();
  void dragRule();
  void hitTest_data();
  void hitTest();
  void scrolling();
  void keysGoToHost();
  void wheel();
};

void TestImgView::mirrorsLayers() {
  TFixture f;
  auto red = f.AddLayer(QRectF(10, 20, 40, 30), 0xFFFF0000);
  QCOMPARE(f.view.ItemCount(), 1);
  QImage shown = RenderScene(f.view, QSize(300, 200));
  // The 2 x 2 picture is stretched into its 40 x 30 location.
  QCOMPARE(shown.pixel(10, 20), QRgb(0xFFFF0000));
  QCOMPARE(shown.pixel(49, 49), QRgb(0xFFFF0000));
  QCOMPARE(shown.pixel(50, 50), QRgb(0xFFFFFFFF));

  red->SetLocation(QRectF(100, 100, 10, 10));
  red->SetBitmap(Solid(1, 1, 0xFF00FF00));
  shown = RenderScene(f.view, QSize(300, 200));
  QCOMPARE(shown.pixel(15, 25), QRgb(0xFFFFFFFF));
  QCOMPARE(shown.pixel(105, 105), QRgb(0xFF00FF00));

  red->SetVisible(false);
  QCOMPARE(RenderScene(f.view, QSize(300, 200)).pixel(105, 105), QRgb(0xFFFFFFFF));

  // A half-transparent picture is blended over what lies below.
  red->SetVisible(true);
  red->SetBitmap(Solid(1, 1, qPremultiply(qRgba(0, 0, 0, 128))));
  const QRgb blended = RenderScene(f.view, QSize(300, 200)).pixel(105, 105);
  QVERIFY(qRed(blended) > 100 && qRed(blended) < 150);

  red.reset();
  QCOMPARE(f.view.ItemCount(), 0);
  QCOMPARE(RenderScene(f.view, QSize(300, 200)).pixel(105, 105), QRgb(0xFFFFFFFF));
}

void TestImgView::drawingOrderFollowsZOrder() {
  TFixture f;
  auto low = f.AddLayer(QRectF(0, 0, 20, 20), 0xFFFF0000, 0);
  auto high = f.AddLayer(QRectF(10, 10, 20, 20), 0xFF0000FF, 2);
  QCOMPARE(RenderScene(f.view, QSize(40, 40)).pixel(15, 15), QRgb(0xFF0000FF));
  low->SetZOrder(4);
  QCOMPARE(RenderScene(f.view, QSize(40, 40)).pixel(15, 15), QRgb(0xFFFF0000));
  // A shown frame sits above its own layer but below a higher layer.
  high->SetZOrder(6);
  low->SetFrameShown(true);
  QVERIFY(f.view.FrameOf(low.get()));
  QCOMPARE(f.view.FrameOf(low.get())->zValue(), 4.5);
}

void TestImgView::ownLayersOrExternal() {
  TKelLayerCollection external;
  TKelBitmap kept(&external);
  kept.SetLocation(QRectF(0, 0, 5, 5));
  {
    TKelImgView view;
    auto own = std::make_unique<TKelBitmap>(view.Layers());
    QCOMPARE(view.ItemCount(), 1);
    view.SetLayers(&external);
    QCOMPARE(view.ItemCount(), 1);  // the kept layer, not the own one
    QCOMPARE(external.Observer(), &view);
    own.reset();  // leaving the collection the view no longer shows: fine
  }
  // The view is gone; its layers outlive it.
  QVERIFY(external.Observer() == nullptr);
  kept.SetLocation(QRectF(1, 1, 5, 5));
}

void TestImgView::pressGoesToLayerHandler() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(10, 10, 50, 50), 0xFFFF0000);
  QList<QPair<Qt::MouseButton, Qt::KeyboardModifiers>> presses;
  layer->OnMouseDown = [&](TKelBitmap* l, Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
    QCOMPARE(l, layer.get());
    QCOMPARE(p, QPointF(20, 30));
    presses.append({b, m});
  };
  QSignalSpy empty(&f.view, &TKelImgView::EmptyPressed);
  Press(f.view, QPoint(20, 30), Qt::ControlModifier);
  Release(f.view, QPoint(20, 30));
  Press(f.view, QPoint(20, 30), Qt::NoModifier, Qt::RightButton);
  QCOMPARE(presses.size(), 2);
  QCOMPARE(presses[0].first, Qt::LeftButton);
  QCOMPARE(presses[0].second, Qt::ControlModifier);
  QCOMPARE(presses[1].first, Qt::RightButton);
  QCOMPARE(empty.count(), 0);

  // A layer that takes no mouse lets presses through to the canvas.
  layer->SetHitTest(false);
  Press(f.view, QPoint(20, 30));
  QCOMPARE(presses.size(), 2);
  QCOMPARE(empty.count(), 1);
}

void TestImgView::pressOnEmptyCanvasAndClick() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(10, 10, 20, 20), 0xFFFF0000);
  bool handled = false;
  layer->OnMouseDown = [&](TKelBitmap*, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
    handled = true;
  };
  QSignalSpy empty(&f.view, &TKelImgView::EmptyPressed);
  QSignalSpy clicked(&f.view, &TKelImgView::Clicked);
  Press(f.view, QPoint(100, 100));
  Release(f.view, QPoint(100, 100));
  QCOMPARE(empty.count(), 1);
  QCOMPARE(empty[0][0].toPointF(), QPointF(100, 100));
  QCOMPARE(clicked.count(), 1);
  // A click on a layer runs the layer's handler first and is still a click.
  Press(f.view, QPoint(15, 15));
  QVERIFY(handled);
  Release(f.view, QPoint(15, 15));
  QCOMPARE(empty.count(), 1);
  QCOMPARE(clicked.count(), 2);
}

void TestImgView::frameResizesFromHandle() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(50, 50, 40, 20), 0xFFFF0000);
  layer->SetFrameShown(true);
  layer->SetFrameCanDragSize(true);
  QList<QRectF> stored;
  layer->OnLocationStore = [&](TKelBitmap* l) { stored.append(l->Location()); };
  // Right handle sits at (90, 60).
  Press(f.view, QPoint(90, 60));
  Move(f.view, QPoint(100, 62));
  Move(f.view, QPoint(30, 62));  // far past the left side: stops at 1 pixel wide
  Release(f.view, QPoint(30, 62));
  QVERIFY(stored.size() >= 2);
  QCOMPARE(stored.first(), QRectF(50, 50, 50, 20));
  QCOMPARE(stored.last(), QRectF(50, 50, 1, 20));
  QCOMPARE(layer->Location(), QRectF(50, 50, 1, 20));

  // Inside the frame away from the handles: a move that keeps the size.
  layer->SetLocation(QRectF(50, 50, 40, 20));
  stored.clear();
  Press(f.view, QPoint(60, 55));
  Move(f.view, QPoint(65, 45));
  Release(f.view, QPoint(65, 45));
  QCOMPARE(stored.last(), QRectF(55, 40, 40, 20));
}

void TestImgView::frameOnlyMovesWhenSeveralSelected() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(50, 50, 40, 20), 0xFFFF0000);
  layer->SetFrameShown(true);
  layer->SetFrameCanDragSize(true);
  f.view.Layers()->SetMultiSelected(true);
  QCOMPARE(layer->FrameHandleColor(), QRgb(0xFFB0B0B0));
  Press(f.view, QPoint(90, 60));  // on the right handle
  Move(f.view, QPoint(100, 60));
  Release(f.view, QPoint(100, 60));
  QCOMPARE(layer->Location(), QRectF(60, 50, 40, 20));
}

void TestImgView::pressThatSelectsAlsoDrags() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(50, 50, 40, 20), 0xFFFF0000);
  auto other = f.AddLayer(QRectF(150, 50, 40, 20), 0xFF00FF00);
  // The handler selects the layer (shows its frame), like a spirit does; the
  // sync callback moves the other selected layer by the same offset.
  layer->OnMouseDown = [&](TKelBitmap* l, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
    l->SetFrameShown(true);
  };
  QPointF last = layer->Location().topLeft();
  layer->OnLocationSync = [&](TKelBitmap* l) {
    const QPointF d = l->Location().topLeft() - last;
    last = l->Location().topLeft();
    TKelLocationCallbackHold hold(other.get());
    other->SetLocation(other->Location().translated(d));
  };
  Press(f.view, QPoint(60, 60));
  Move(f.view, QPoint(70, 80));
  Release(f.view, QPoint(70, 80));
  QCOMPARE(layer->Location(), QRectF(60, 70, 40, 20));
  QCOMPARE(other->Location(), QRectF(160, 70, 40, 20));
}

void TestImgView::panelFrameTakesNoMouse() {
  TFixture f;
  auto panel = f.AddLayer(QRectF(0, 0, 100, 40), 0xFFF0F0F0);
  panel->SetFrameShown(true);
  panel->SetFrameTakesMouse(false);
  int presses = 0;
  panel->OnMouseDown = [&](TKelBitmap*, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
    ++presses;
  };
  Press(f.view, QPoint(50, 20));
  Move(f.view, QPoint(80, 30));
  Release(f.view, QPoint(80, 30));
  QCOMPARE(presses, 1);  // still selectable
  QCOMPARE(panel->Location(), QRectF(0, 0, 100, 40));  // never dragged
}

void TestImgView::handlerMayHideFrameOrDestroyLayer() {
  TFixture f;
  auto layer = f.AddLayer(QRectF(10, 10, 40, 40), 0xFFFF0000);
  layer->SetFrameShown(true);
  // Ctrl-press that takes the layer out of the selection: its frame goes away
  // while the frame itself is handling the press.
  layer->OnMouseDown = [&](TKelBitmap* l, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
    l->SetFrameShown(false);
  };
  Press(f.view, QPoint(20, 20), Qt::ControlModifier);
  Move(f.view, QPoint(40, 40));
  Release(f.view, QPoint(40, 40));
  QCOMPARE(layer->Location(), QRectF(10, 10, 40, 40));
  QVERIFY(!f.view.FrameOf(layer.get()));

  // A handler that deletes the pressed layer.
  TKelBitmap* raw = layer.get();
  raw->SetFrameShown(true);
  raw->OnMouseDown = [&](TKelBitmap*, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
    layer.reset();
  };
  Press(f.view, QPoint(20, 20));
  Move(f.view, QPoint(40, 40));
  Release(f.view, QPoint(40, 40));
  QVERIFY(!layer);
  QCOMPARE(f.view.ItemCount(), 0);
  QTest::qWait(1);  // the removed items are freed after the event
}

void TestImgView::dragRule_data() {
  QTest::addColumn<TKelFrameHandle>("handle");
  QTest::addColumn<QPointF>("delta");
  QTest::addColumn<QRectF>("result");
  // Start rectangle (10, 10) - (30, 20).
  QTest::newRow("move") << TKelFrameHandle::Move << QPointF(-15, 5) << QRectF(-5, 15, 20, 10);
  QTest::newRow("left") << TKelFrameHandle::Left << QPointF(5, 99) << QRectF(15, 10, 15, 10);
  QTest::newRow("left past right") << TKelFrameHandle::Left << QPointF(50, 0)
                                   << QRectF(29, 10, 1, 10);
  QTest::newRow("top") << TKelFrameHandle::Top << QPointF(99, -4) << QRectF(10, 6, 20, 14);
  QTest::newRow("right") << TKelFrameHandle::Right << QPointF(7, 99) << QRectF(10, 10, 27, 10);
  QTest::newRow("bottom past top") << TKelFrameHandle::Bottom << QPointF(0, -30)
                                   << QRectF(10, 10, 20, 1);
  QTest::newRow("top left") << TKelFrameHandle::TopLeft << QPointF(-2, -3)
                            << QRectF(8, 7, 22, 13);
  QTest::newRow("bottom right") << TKelFrameHandle::BottomRight << QPointF(5, 5)
                                << QRectF(10, 10, 25, 15);
  QTest::newRow("top right") << TKelFrameHandle::TopRight << QPointF(3, 20)
                             << QRectF(10, 19, 23, 1);
  QTest::newRow("bottom left") << TKelFrameHandle::BottomLeft << QPointF(-1, 1)
                               << QRectF(9, 10, 21, 11);
  QTest::newRow("none") << TKelFrameHandle::None << QPointF(5, 5) << QRectF(10, 10, 20, 10);
}

void TestImgView::dragRule() {
  QFETCH(TKelFrameHandle, handle);
  QFETCH(QPointF, delta);
  QFETCH(QRectF, result);
  QCOMPARE(KelFrame::Drag(QRectF(10, 10, 20, 10), handle, delta), result);
}

void TestImgView::hitTest_data() {
  QTest::addColumn<QPointF>("point");
  QTest::addColumn<bool>("canResize");
  QTest::addColumn<TKelFrameHandle>("handle");
  // Frame around (10, 10) - (50, 30).
  QTest::newRow("inside") << QPointF(20, 20) << true << TKelFrameHandle::Move;
  QTest::newRow("top-left corner") << QPointF(9, 11) << true << TKelFrameHandle::TopLeft;
  QTest::newRow("bottom-right corner") << QPointF(51, 31) << true << TKelFrameHandle::BottomRight;
  QTest::newRow("right side") << QPointF(50, 20) << true << TKelFrameHandle::Right;
  QTest::newRow("top side") << QPointF(30, 9) << true << TKelFrameHandle::Top;
  QTest::newRow("bottom-left") << QPointF(10, 30) << true << TKelFrameHandle::BottomLeft;
  QTest::newRow("corner, cannot resize") << QPointF(9, 11) << false << TKelFrameHandle::Move;
  QTest::newRow("outside") << QPointF(70, 20) << true << TKelFrameHandle::None;
}

void TestImgView::hitTest() {
  QFETCH(QPointF, point);
  QFETCH(bool, canResize);
  QFETCH(TKelFrameHandle, handle);
  QCOMPARE(KelFrame::HitTest(QRectF(10, 10, 40, 20), point, canResize), handle);
}

void TestImgView::scrolling() {
  TFixture f;
  f.view.SetContentSize(QSizeF(1000, 2000));
  // The viewport size is right at once, before any event runs.
  QCOMPARE(f.view.ViewportHeight(), 200 - f.view.horizontalScrollBar()->height());
  QSignalSpy scrolled(&f.view, &TKelImgView::Scrolled);
  f.view.SetScrollPosition(QPoint(100, 300));
  QCOMPARE(f.view.ScrollPosition(), QPoint(100, 300));
  QVERIFY(scrolled.count() >= 1);
  f.view.ScrollBy(0, 50);
  QCOMPARE(f.view.ScrollPosition(), QPoint(100, 350));
  // Clamped to the range: the bottom of the content meets the bottom of the view.
  f.view.SetScrollPosition(QPoint(0, 99999));
  QCOMPARE(f.view.ScrollPosition().y(), 2000 - f.view.ViewportHeight());
  QCOMPARE(f.view.VerticalScrollMax(), 2000 - f.view.ViewportHeight());
  // A press at viewport point (20, 20) reaches the layer at canvas (20, 20 + scroll).
  auto layer = f.AddLayer(QRectF(0, f.view.ScrollPosition().y(), 50, 50), 0xFFFF0000);
  bool pressed = false;
  layer->OnMouseDown = [&](TKelBitmap*, Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) {
    pressed = p == QPointF(20, 20 + f.view.ScrollPosition().y());
  };
  Press(f.view, QPoint(20, 20));
  QVERIFY(pressed);

  // Small content sits at the top-left with nothing to scroll.
  f.view.SetContentSize(QSizeF(10, 10));
  QCOMPARE(f.view.ScrollPosition(), QPoint(0, 0));
  QCOMPARE(f.view.VerticalScrollMax(), 0);
}

void TestImgView::keysGoToHost() {
  TFixture f;
  f.view.SetContentSize(QSizeF(1000, 2000));
  QList<QPair<int, Qt::KeyboardModifiers>> keys;
  connect(&f.view, &TKelImgView::KeyDown, this,
          [&](QKeyEvent* e) { keys.append({e->key(), e->modifiers()}); });
  QTest::keyClick(&f.view, Qt::Key_Down);
  QTest::keyClick(&f.view, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(keys.contains(qMakePair(int(Qt::Key_Down), Qt::KeyboardModifiers())));
  QVERIFY(keys.contains(qMakePair(int(Qt::Key_A), Qt::KeyboardModifiers(Qt::ControlModifier))));
  QCOMPARE(f.view.ScrollPosition(), QPoint(0, 0));  // arrows do not scroll by themselves
  QCOMPARE(f.view.focusPolicy(), Qt::StrongFocus);
  QVERIFY(f.view.horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded);
}

void TestImgView::wheel() {
  TFixture f;
  f.view.SetContentSize(QSizeF(300, 2000));
  QSignalSpy turned(&f.view, &TKelImgView::WheelTurned);
  auto turn = [&](int delta) {
    QWheelEvent event(QPointF(50, 50), f.view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view.viewport(), &event);
  };
  // A host that scrolls by its own step hears the turn and nothing moves.
  f.view.SetWheelScrolls(false);
  turn(-120);
  QCOMPARE(turned.count(), 1);
  QCOMPARE(turned[0][0].toInt(), -120);
  QCOMPARE(f.view.ScrollPosition(), QPoint(0, 0));
  // Otherwise the view scrolls as well.
  f.view.SetWheelScrolls(true);
  turn(-120);
  QCOMPARE(turned.count(), 2);
  QVERIFY(f.view.ScrollPosition().y() > 0);
}

QTEST_MAIN(TestImgView)
#include "test_imgview_ui.moc"
