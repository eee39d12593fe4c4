// The bitmap layer: frame-sheet drawing into its own picture, the layer
// collection's notifications, user moves with their callbacks, the frame
// handle rule and the selection list.
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "model/uKelBitmap.h"
#include "model/uKelDraw.h"

namespace {

// The format that source pictures are converted into when the layer takes them.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A distinct opaque colour for each cell, so one pixel tells which cell was copied. For example, k
// = 3 gives (70, 170, 15).
QRgb CellColor(int k) { return qRgba(10 + 20 * k, 200 - 10 * k, 5 * k, 255); }

// 4 frames of 3 x 2 pixels, two per row.
QImage Sheet() {
  // Cell k lies at column k % 2 and row k / 2 of the sheet. For example, k = 3 fills x 3 to 5 and
  // y 2 to 3.
  QImage sheet(6, 4, kFormat);
  for (int k = 0; k < 4; ++k)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) sheet.setPixel((k % 2) * 3 + x, (k / 2) * 2 + y, CellColor(k));
  return sheet;
}

// Records what a view would hear.
class TRecorder : public TKelLayerObserver {
 public:
  QStringList log;
  void LayerAdded(TKelBitmap* l) override { log << "added " + l->objectName(); }
  void LayerRemoved(TKelBitmap* l) override { log << "removed " + l->objectName(); }
  void LayerPixelsChanged(TKelBitmap* l) override { log << "pixels " + l->objectName(); }
  void LayerGeometryChanged(TKelBitmap* l) override { log << "geometry " + l->objectName(); }
  void LayerFrameChanged(TKelBitmap* l) override { log << "frame " + l->objectName(); }
  void LayersReset() override { log << "reset"; }
};

// Records the order of SetSelected calls.
class TLoggedBitmap : public TKelBitmap {
 public:
  TLoggedBitmap(QString name, QStringList* log) : FLog(log) { setObjectName(name); }
  void SetSelected(bool value) override {
    TKelBitmap::SetSelected(value);
    *FLog << QStringLiteral("%1=%2").arg(objectName()).arg(value);
  }

 private:
  QStringList* FLog;
};

}  // namespace

class TestKelBitmap : public QObject {
  Q_OBJECT
 private slots:
  void drawFrameUsesSourceImage();
  void drawTextFrames_data();
  void drawTextFrames();
  void placeholderAndBorder();
  void collectionNotifies();
  void collectionDiesBeforeLayers();
  void userMoveCallsSyncThenStore();
  void holdEmptiesCallbacksAndRestores();
  void handleColour_data();
  void handleColour();
  void selectionList();
};

// Frame numbers count from 1: frame 4 copies cell index 3, and frame 0 copies the whole sheet.
void TestKelBitmap::drawFrameUsesSourceImage() {
  TKelBitmap layer;
  layer.DrawFrame(1, 2, 2, 3, 4);  // no source picture: nothing
  QVERIFY(!layer.HasBitmap());
  layer.SetSourceImage(Sheet());
  layer.DrawFrame(4, 2, 2, 3, 4);
  QCOMPARE(layer.Bitmap().size(), QSize(3, 2));
  QCOMPARE(layer.Bitmap().pixel(1, 1), CellColor(3));
  layer.DrawFrame(0, 2, 2, 3, 4);
  QCOMPARE(layer.Bitmap(), Sheet());
  // A source in another format is taken in the canvas format.
  layer.SetSourceImage(QImage(2, 2, QImage::Format_RGB888));
  QCOMPARE(layer.SourceImage().format(), kFormat);
}

// With no content, digits pick cells by their value. With content, each character picks the cell
// at its position in the content, so in "ba?" 'b' maps to 1 and 'a' to 0. The '?' is dropped from
// the returned text.
void TestKelBitmap::drawTextFrames_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("content");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QList<int>>("cells");  // cells shown left to right; empty: whole sheet
  QTest::newRow("digits") << "13" << "" << "13" << QList<int>{1, 3};
  QTest::newRow("content") << "ba?" << "ab" << "ba" << QList<int>{1, 0};
  QTest::newRow("nothing maps") << "--" << "" << "" << QList<int>{};
}

void TestKelBitmap::drawTextFrames() {
  QFETCH(QString, text);
  QFETCH(QString, content);
  QFETCH(QString, result);
  QFETCH(QList<int>, cells);
  TKelBitmap layer;
  layer.SetSourceImage(Sheet());

  // Without the draw flag only the mapping is asked for.
  QCOMPARE(layer.DrawTextFrames(text, content, false, 2, 3, 4, 2, 2), result);
  QVERIFY(!layer.HasBitmap());

  QCOMPARE(layer.DrawTextFrames(text, content, true, 2, 3, 4, 2, 2), result);
  if (cells.isEmpty()) {
    QCOMPARE(layer.Bitmap(), Sheet());
    return;
  }
  // The drawn cells sit side by side, each 3 by 2, so pixel (3i + 1, 1) lies inside cell i.
  QCOMPARE(layer.Bitmap().size(), QSize(3 * cells.size(), 2));
  for (int i = 0; i < cells.size(); ++i)
    QCOMPARE(layer.Bitmap().pixel(3 * i + 1, 1), CellColor(cells[i]));
}

// The placeholder fill is magenta. The dashed border alternates black and white along the edge,
// and the interior keeps its fill.
void TestKelBitmap::placeholderAndBorder() {
  TKelBitmap layer;
  layer.DrawDashedBorder();  // empty layer: nothing
  QVERIFY(!layer.HasBitmap());
  layer.ResizeBitmap(6, 4);
  layer.FillPlaceholder();
  QCOMPARE(layer.Bitmap().pixel(3, 2), QRgb(0xFFFF00FF));
  layer.DrawDashedBorder();
  QCOMPARE(layer.Bitmap().pixel(0, 0), QRgb(0xFF000000));
  QCOMPARE(layer.Bitmap().pixel(2, 0), QRgb(0xFFFFFFFF));
  QCOMPARE(layer.Bitmap().pixel(3, 2), QRgb(0xFFFF00FF));
}

void TestKelBitmap::collectionNotifies() {
  TKelLayerCollection layers;
  TRecorder rec;
  layers.SetObserver(&rec);
  auto a = std::make_unique<TKelBitmap>(&layers);
  // The layer joins inside the constructor, so its "added" notice is logged unnamed before the log
  // is cleared.
  a->setObjectName("a");  // named after joining: the join itself is logged unnamed
  TKelBitmap b;
  b.setObjectName("b");
  layers.Add(&b);
  // Adding the same layer twice leaves the count at 2.
  layers.Add(&b);  // already in: nothing
  QCOMPARE(layers.Count(), 2);
  rec.log.clear();

  a->SetLocation(QRectF(1, 2, 3, 4));
  a->SetLocation(QRectF(1, 2, 3, 4));  // unchanged: no notice
  a->SetZOrder(5);
  a->SetVisible(false);
  a->ResizeBitmap(2, 2);
  a->SetFrameShown(true);
  a->SetFrameCanDragSize(true);
  layers.SetMultiSelected(true);
  layers.SetMultiSelected(true);
  // Location, z order and visibility each give a geometry notice, but the repeated identical
  // location gives none. A resize gives a pixels notice, and both frame flags give frame notices.
  // Multi-select gives one reset, and repeating the same value gives nothing.
  QCOMPARE(rec.log, (QStringList{"geometry a", "geometry a", "geometry a", "pixels a", "frame a",
                                 "frame a", "reset"}));
  rec.log.clear();

  // Destroying a layer removes it with a notice. Removing b twice logs it only once and clears its
  // Collection.
  a.reset();  // a dying layer leaves its collection
  layers.Remove(&b);
  layers.Remove(&b);
  QCOMPARE(rec.log, (QStringList{"removed a", "removed b"}));
  QCOMPARE(layers.Count(), 0);
  QVERIFY(b.Collection() == nullptr);
}

// A collection destroyed first detaches its layers, so they may still change later.
void TestKelBitmap::collectionDiesBeforeLayers() {
  TKelBitmap layer;
  {
    TKelLayerCollection layers;
    layers.Add(&layer);
    QCOMPARE(layer.Collection(), &layers);
  }
  QVERIFY(layer.Collection() == nullptr);
  layer.SetLocation(QRectF(0, 0, 5, 5));  // no collection to tell: fine
}

void TestKelBitmap::userMoveCallsSyncThenStore() {
  TKelBitmap layer;
  QStringList log;
  layer.OnLocationSync = [&](TKelBitmap* l) {
    log << QStringLiteral("sync %1").arg(l->Location().left());
  };
  layer.OnLocationStore = [&](TKelBitmap* l) {
    log << QStringLiteral("store %1").arg(l->Location().left());
  };
  // UserMoved sets the location, then calls sync, then store, and both callbacks see the new
  // location.
  layer.UserMoved(QRectF(7, 0, 10, 10));
  QCOMPARE(log, (QStringList{"sync 7", "store 7"}));

  // A callback may clear the callbacks while it runs.
  log.clear();
  // A sync callback that clears itself still lets store run on that same move. Later moves run
  // store alone.
  layer.OnLocationSync = [&](TKelBitmap* l) {
    log << "sync";
    l->OnLocationSync = nullptr;
  };
  layer.UserMoved(QRectF(8, 0, 10, 10));
  layer.UserMoved(QRectF(9, 0, 10, 10));
  QCOMPARE(log, (QStringList{"sync", "store 8", "store 9"}));
}

// The hold empties both callbacks for its lifetime and restores them when it is destroyed,
// including during exception unwinding.
void TestKelBitmap::holdEmptiesCallbacksAndRestores() {
  TKelBitmap layer;
  int calls = 0;
  layer.OnLocationSync = [&](TKelBitmap*) { ++calls; };
  layer.OnLocationStore = [&](TKelBitmap*) { ++calls; };
  {
    TKelLocationCallbackHold hold(&layer);
    layer.UserMoved(QRectF(1, 1, 1, 1));
    QCOMPARE(calls, 0);
  }
  layer.UserMoved(QRectF(2, 2, 1, 1));
  QCOMPARE(calls, 2);
  // Restored also when the code in between fails.
  try {
    TKelLocationCallbackHold hold(&layer);
    throw std::runtime_error("setter failed");
  } catch (const std::runtime_error&) {
  }
  layer.UserMoved(QRectF(3, 3, 1, 1));
  QCOMPARE(calls, 4);
}

// A frame can resize only when dragging size is allowed and the collection is not multi-selected.
// Its handle is white when it can resize and grey otherwise.
void TestKelBitmap::handleColour_data() {
  QTest::addColumn<bool>("canDragSize");
  QTest::addColumn<bool>("multi");
  QTest::addColumn<bool>("canResize");
  QTest::newRow("resizable alone") << true << false << true;
  QTest::newRow("resizable among several") << true << true << false;
  QTest::newRow("fixed size") << false << false << false;
}

void TestKelBitmap::handleColour() {
  QFETCH(bool, canDragSize);
  QFETCH(bool, multi);
  QFETCH(bool, canResize);
  TKelLayerCollection layers;
  TKelBitmap layer(&layers);
  layer.SetFrameCanDragSize(canDragSize);
  layers.SetMultiSelected(multi);
  QCOMPARE(layer.FrameCanResize(), canResize);
  QCOMPARE(layer.FrameHandleColor(), canResize ? QRgb(0xFFFFFFFF) : QRgb(0xFFB0B0B0));
}

// Remove and out-of-range Delete are ignored, and Sort reorders without changing selection. Clear
// deselects from the last item to the first.
void TestKelBitmap::selectionList() {
  QStringList log;
  TLoggedBitmap a("a", &log), b("b", &log), c("c", &log);
  TKelBitmapSelectionList sel;
  sel.Add(&a);
  sel.Add(&b);
  sel.Add(&c);
  QVERIFY(a.Selected() && b.Selected() && c.Selected());
  QCOMPARE(sel.IndexOf(&b), 1);

  sel.Remove(&b);
  QVERIFY(!b.Selected());
  QCOMPARE(sel.Items(), (QList<TKelBitmap*>{&a, &c}));
  sel.Remove(&b);   // absent: ignored
  sel.Delete(7);    // out of range: ignored
  QCOMPARE(sel.Count(), 2);
  QCOMPARE(sel.IndexOf(&b), -1);

  sel.Add(&b);
  sel.Sort([](TKelBitmap* x, TKelBitmap* y) { return x->objectName() < y->objectName(); });
  QCOMPARE(sel.Items(), (QList<TKelBitmap*>{&a, &b, &c}));
  QVERIFY(b.Selected());

  log.clear();
  sel.Clear();  // from the last to the first
  QCOMPARE(log, (QStringList{"c=0", "b=0", "a=0"}));
  QVERIFY(sel.IsEmpty());
}

QTEST_GUILESS_MAIN(TestKelBitmap)
#include "test_kelbitmap.moc"
