// The collection shared by the three resource kinds: grid geometry, cells in
// view, selection, ID changes, moves and the removal of empty items at the end.
#include <QtTest>

#include "model/uKelBase.h"

#include "common/resources_fixture.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelTxtRes.h"
#include "resources/uKelVoiRes.h"

namespace {

// IDs of the items in a list.
QList<int> IDs(const QList<TKelResItem*>& items) {
  QList<int> ids;
  for (TKelResItem* item : items) ids << item->ID();
  return ids;
}

}  // namespace

class TestResCollection : public QObject {
  Q_OBJECT

  // An image collection of `count` items; the IDs in `empty` stay empty.
  static void Fill(TResFixture& fx, TKelImgRes& res, int count, const QList<int>& empty = {}) {
    // Every filled item comes from the same 8×8 PNG and listed IDs get blank slots, so IDs run 1
    // to count; selection and anchor are cleared afterwards so each test starts with nothing
    // selected.
    const QString png = fx.Png("p.png", 8, 8);
    for (int id = 1; id <= count; ++id) {
      if (empty.contains(id))
        res.AppendBlank();
      else
        res.AddFromFile(png, ImageAssetsDir(), 1, false);
    }
    res.ClearSelection();
    res.AnchorItem = nullptr;
  }

  // Replaces the selection with the given IDs, selecting each through ItemByID.
  static void Select(TKelRes& res, const QList<int>& ids) {
    res.ClearSelection();
    for (int id : ids) res.SelectItem(res.ItemByID(id));
  }

 private slots:
  void colCount_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cols");
    // Four image columns first fit at 635 pixels, while 634 still gives three; voice cells fit
    // four at 600 and text cells two at 800.
    QTest::newRow("images 600") << "image" << 600 << 3;
    QTest::newRow("images 150") << "image" << 150 << 1;
    QTest::newRow("images 634: four need more") << "image" << 634 << 3;
    QTest::newRow("images 635") << "image" << 635 << 4;
    QTest::newRow("voices 600") << "voice" << 600 << 4;
    QTest::newRow("texts 800") << "text" << 800 << 2;
  }
  void colCount() {
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, cols);
    TResFixture fx;
    std::unique_ptr<TKelRes> res;
    if (kind == "image") res = std::make_unique<TKelImgRes>();
    if (kind == "voice") res = std::make_unique<TKelVoiRes>();
    if (kind == "text") res = std::make_unique<TKelTxtRes>();
    res->SetViewport(width, 300);
    res->Resize();
    QCOMPARE(res->ColCount(), cols);
  }

  void gridPlacesAndMeasures() {
    TResFixture fx;
    TKelImgRes res;
    res.SetViewport(600, 100);
    res.Resize();
    // Margins are 10, a cell 156 high and the row gap 6: an empty collection still measures one
    // row, 20 + 156 = 176, and seven items in three columns make 20 + 468 + 12 = 500.
    QCOMPARE(res.ScrollHeight(), 2 * 10 + 156);  // empty collection
    for (int i = 0; i < 7; ++i) res.AppendBlank();
    // Item index 6 is the first cell of the third row: top 10 + 2 × (156 + 6) = 334.
    QCOMPARE(res.Item(6)->CellLocation, QRectF(10, 334, 140, 156));
    res.UpdateScrollHeight();
    QCOMPARE(res.ScrollHeight(), 2 * 10 + 3 * 156 + 2 * 6);
  }

  void textCellsStretchToTheRow() {
    TResFixture fx;
    TKelTxtRes res;
    for (int i = 0; i < 3; ++i) res.AppendBlank();
    res.SetViewport(800, 300);
    res.Resize();
    // Text cells are 80 high and share the row width: at 800 each is 385 wide, the second starting
    // at 10 + 385 + 10, and 20 more pixels add 10 to each of the two cells.
    QCOMPARE(res.Item(1)->CellLocation, QRectF(10 + 385 + 10, 10, 385, 80));
    res.SetViewport(820, 300);
    res.Resize();  // same column count, wider cells
    QCOMPARE(res.Item(0)->CellLocation.width(), 395.0);
  }

  // Only the cells in view hold a bitmap and a picture; scrolling frees the others.
  void onlyCellsInViewHoldBitmaps() {
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 60);
    res.SetViewport(600, 400);
    res.Resize();
    auto holding = [&] {
      QList<int> ids;
      for (TKelResItem* item : res.Items())
        if (item->HasBitmap() || item->HasSourceImage()) ids << item->ID();
      return ids;
    };
    // Rows 1 to 3 reach into a 400-pixel viewport (row 3 starts at 334).
    QCOMPARE(holding(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(IDs(res.VisibleItems()), holding());
    // Each visible cell has one entry in the layer list; after scrolling to the bottom only cells
    // near the end hold bitmaps, each placed at its cell top minus the scroll position.
    QCOMPARE(res.Layers()->Count(), 9);
    res.ScrollBy(res.ScrollHeight());
    const QList<int> bottom = holding();
    QVERIFY(!bottom.isEmpty());
    QCOMPARE(bottom.last(), 60);
    QVERIFY(bottom.first() > 45);
    QCOMPARE(res.Item(59)->Location().top(), res.Item(59)->CellLocation.top() - res.ScrollPos());
  }

  void mouseSelection_data() {
    QTest::addColumn<QList<int>>("clicks");  // negative: Ctrl, +100: Shift
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("anchor");
    // Ctrl-clicking the anchor removes it and the anchor falls back to the remaining item; Shift
    // selects the range between anchor and clicked ID and keeps the anchor, and with no anchor
    // selects only the clicked item, which becomes the anchor.
    QTest::newRow("plain") << QList<int>{3, 5} << QList<int>{5} << 5;
    QTest::newRow("ctrl adds, sorted") << QList<int>{5, -2} << QList<int>{2, 5} << 2;
    QTest::newRow("ctrl removes the anchor") << QList<int>{5, -2, -2} << QList<int>{5} << 5;
    QTest::newRow("ctrl removes the last") << QList<int>{5, -5} << QList<int>{} << 0;
    QTest::newRow("shift range from anchor") << QList<int>{6, 103} << QList<int>{3, 4, 5, 6} << 6;
    QTest::newRow("shift without anchor") << QList<int>{104} << QList<int>{4} << 4;
  }
  void mouseSelection() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, selected);
    QFETCH(int, anchor);
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 8; ++i) res.AppendBlank();
    for (int c : clicks) {
      const Qt::KeyboardModifiers mods = c < 0 ? Qt::ControlModifier
                                         : c > 100 ? Qt::ShiftModifier
                                                   : Qt::NoModifier;
      // Each click is a mouse down followed by ViewClick; that ViewClick keeps the selection the
      // mouse down made, whereas a ViewClick alone clears it, as the next test shows.
      res.ItemMouseDown(res.ItemByID(c < 0 ? -c : c % 100), Qt::LeftButton, mods);
      res.ViewClick();
    }
    QCOMPARE(IDs(res.Selection()), selected);
    QCOMPARE(res.AnchorItem ? res.AnchorItem->ID() : 0, anchor);
    // Each item's Selected flag must agree with the collection's selection list.
    for (TKelResItem* item : res.Items()) QCOMPARE(item->Selected(), selected.contains(item->ID()));
  }

  void clickOnEmptyCanvasClearsSelection() {
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 3; ++i) res.AppendBlank();
    int changes = 0;
    res.OnSelChange = [&](TKelRes*) { ++changes; };
    res.ItemMouseDown(res.Item(1), Qt::LeftButton, Qt::NoModifier);
    res.ViewClick();
    QCOMPARE(res.Selection().size(), 1);
    res.ViewClick();
    QVERIFY(res.Selection().isEmpty());
    QVERIFY(!res.AnchorItem);
    // OnSelChange fires once for the selection and once for the clear.
    QCOMPARE(changes, 2);
  }

  void arrowKeysNavigate_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("target");  // 0: stays
    // At 600 pixels there are three columns, so Up and Down move by three; Left from ID 1 and Down
    // from 8, which would be 11 of 9 items, keep the selection where it is.
    QTest::newRow("left") << 5 << int(Qt::Key_Left) << 4;
    QTest::newRow("right") << 5 << int(Qt::Key_Right) << 6;
    QTest::newRow("up a row") << 5 << int(Qt::Key_Up) << 2;
    QTest::newRow("down a row") << 5 << int(Qt::Key_Down) << 8;
    QTest::newRow("left of the first") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("down past the end") << 8 << int(Qt::Key_Down) << 8;
  }
  void arrowKeysNavigate() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, target);
    TResFixture fx;
    TKelImgRes res;
    res.SetViewport(600, 400);
    res.Resize();
    for (int i = 0; i < 9; ++i) res.AppendBlank();
    res.ItemMouseDown(res.ItemByID(start), Qt::LeftButton, Qt::NoModifier);
    res.ViewClick();
    res.KeyDown(key, Qt::NoModifier);
    QCOMPARE(IDs(res.Selection()), QList<int>{target});
    QCOMPARE(res.AnchorItem->ID(), target);
  }

  void setIDLimits() {
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 5);
    TKelResItem* item = res.Item(1);
    // ID 0 throws InvalidValueError while 10000 is refused with a message key; either way the ID
    // and the count stay the same.
    QVERIFY_THROWS_EXCEPTION(InvalidValueError, item->SetID(0));
    QString refusal;
    try {
      item->SetID(10000);
    } catch (const TKelRefusal& e) {
      refusal = e.Key;
    }
    QCOMPARE(refusal, QString("InvRes_IdOversize"));
    QCOMPARE(item->ID(), 2);
    QCOMPARE(res.Count(), 5);

    // 9999 is accepted: the list grows to 9999 items, the old slot 2 is left empty, every ID still
    // equals its index plus one, and no change-ID message is shown.
    item->SetID(9999);
    QCOMPARE(res.Count(), 9999);
    QCOMPARE(item->ID(), 9999);
    QCOMPARE(res.ItemByID(9999), item);
    QVERIFY(res.ItemByID(2)->Empty());
    QCOMPARE(fx.messages.Count(TScriptedMessages::kChangeID), 0);
    for (int i = 0; i < res.Count(); ++i) QCOMPARE(res.Item(i)->ID(), i + 1);
  }

  // The model never asks: the view asks whether to overwrite or exchange
  // when the target has content, then changes the ID with the answer.
  void changeIDExchangesOrOverwrites_data() {
    QTest::addColumn<bool>("targetEmpty");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("otherEmptied");
    QTest::newRow("empty target") << true << int(TKelResItem::icExchange) << true;
    QTest::newRow("filled, exchange") << false << int(TKelResItem::icExchange) << false;
    QTest::newRow("filled, overwrite") << false << int(TKelResItem::icOverwrite) << true;
  }
  void changeIDExchangesOrOverwrites() {
    QFETCH(bool, targetEmpty);
    QFETCH(int, how);
    QFETCH(bool, otherEmptied);
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 5, targetEmpty ? QList<int>{5} : QList<int>{});
    TKelResItem* item = res.ItemByID(2);
    TKelResItem* other = res.ItemByID(5);
    // Item 2 moves to 5 and the former item 5 takes ID 2: exchange keeps its content, overwrite
    // empties it, and an empty target stays empty either way; the model shows no message.
    QCOMPARE(item->TargetHasContent(5), !targetEmpty);
    item->ChangeID(5, TKelResItem::TIDChange(how));
    QCOMPARE(fx.messages.Entries().size(), 0);
    QCOMPARE(item->ID(), 5);
    QCOMPARE(res.ItemByID(5), item);
    QCOMPARE(other->ID(), 2);
    QCOMPARE(other->Empty(), otherEmptied);
    QVERIFY(!item->Empty());
  }

  void moveForwardBounds_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("moves");
    // Moving by 3 from ID 3 would reach 0 and is refused without an OnItemsMoved event; from 4 it
    // reaches 1.
    QTest::newRow("ID 3 by 3 refused") << 3 << false;
    QTest::newRow("ID 4 by 3 allowed") << 4 << true;
  }
  void moveForwardBounds() {
    QFETCH(int, first);
    QFETCH(bool, moves);
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 6; ++i) res.AppendBlank();
    TKelResItem* item = res.ItemByID(first);
    Select(res, {first});
    int events = 0;
    res.OnItemsMoved = [&](TKelRes*) { ++events; };
    res.MoveForward(3, "wait");
    QCOMPARE(item->ID(), moves ? first - 3 : first);
    QCOMPARE(events, moves ? 1 : 0);
  }

  void moveSelectionForward() {
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 4; ++i) res.AppendBlank();
    TKelResItem* former1 = res.ItemByID(1);
    Select(res, {2, 3});
    res.MoveForward(1, "wait");
    // Items 2 and 3 move to 1 and 2 and stay selected, the former item 1 goes to 3, and the wait
    // message is not left open.
    QCOMPARE(IDs(res.Selection()), QList<int>({1, 2}));
    QCOMPARE(former1->ID(), 3);
    QCOMPARE(fx.messages.WaitOpen(), false);
  }

  void moveLastBackwardGrowsTheList() {
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 3);
    TKelResItem* last = res.ItemByID(3);
    Select(res, {3});
    res.MoveBackward(1, "wait");
    // Moving the last item back one appends a slot: the count becomes 4 and ID 3 is left empty.
    QCOMPARE(res.Count(), 4);
    QCOMPARE(last->ID(), 4);
    QVERIFY(res.ItemByID(3)->Empty());
  }

  void moveAllNeighboursSelectedDoesNothing() {
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 3; ++i) res.AppendBlank();
    Select(res, {1, 2});
    int events = 0;
    res.OnItemsMoved = [&](TKelRes*) { ++events; };
    // Moving by 0 raises no OnItemsMoved event.
    res.MoveForward(0, "wait");
    QCOMPARE(events, 0);
  }

  void destroyTail_data() {
    QTest::addColumn<bool>("lastFilled");
    QTest::addColumn<int>("count");
    // Only empty items at the end are removed: with 8 to 10 empty the count drops to 7 and the
    // selection and anchor, all in the removed range, are cleared; with 10 filled nothing is
    // removed and no event fires.
    QTest::newRow("three empty at the end") << false << 7;
    QTest::newRow("last one filled") << true << 10;
  }
  void destroyTail() {
    QFETCH(bool, lastFilled);
    QFETCH(int, count);
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 10, lastFilled ? QList<int>{8, 9} : QList<int>{8, 9, 10});
    Select(res, {8, 9, 10});
    res.AnchorItem = res.ItemByID(9);
    int events = 0;
    res.OnTailDestroyed = [&](TKelRes*) { ++events; };
    res.DestroyTail();
    QCOMPARE(res.Count(), count);
    QCOMPARE(events, lastFilled ? 0 : 1);
    QCOMPARE(res.Selection().size(), lastFilled ? 3 : 0);
    QCOMPARE(res.AnchorItem != nullptr, lastFilled);
  }

  void deleteEmptiesSelectionAndKeepsIDs() {
    TResFixture fx;
    TKelImgRes res;
    Fill(fx, res, 4, {3});
    int events = 0;
    res.OnItemsCleared = [&](TKelRes*) { ++events; };
    Select(res, {3});
    // Clearing an already empty item raises no OnItemsCleared event; Delete on 2 and 3 raises one,
    // empties them and keeps the count at 4 with every ID in place.
    res.ClearSelected();
    QCOMPARE(events, 0);  // already empty
    Select(res, {2, 3});
    res.KeyDown(Qt::Key_Delete, Qt::NoModifier);
    QCOMPARE(events, 1);
    QCOMPARE(res.Count(), 4);
    QVERIFY(res.ItemByID(2)->Empty());
    QVERIFY(!res.ItemByID(4)->Empty());
  }

  void selectAllSetsAnAnchor() {
    TResFixture fx;
    TKelImgRes res;
    for (int i = 0; i < 3; ++i) res.AppendBlank();
    // Ctrl+A selects all three and anchors the first; with MultiSelect off, SelectAll selects
    // nothing.
    res.KeyDown(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(IDs(res.Selection()), QList<int>({1, 2, 3}));
    QCOMPARE(res.AnchorItem, res.Item(0));
    res.MultiSelect = false;
    res.ClearSelection();
    res.SelectAll();
    QVERIFY(res.Selection().isEmpty());
  }
};

QTEST_MAIN(TestResCollection)
#include "test_res_collection.moc"
