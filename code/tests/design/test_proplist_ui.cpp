// The property and event list: rows from the class descriptions for one
// object or many, every commit one undo step, and the faults it once had
// (each with its test); plus the canvas commands of the design window
// (delete, Ctrl+A, Esc, zoom, marquee).
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "common/design_window_fixture.h"
#include "design/uEventCode.h"
#include "design/uPropRows.h"
#include "design/ui/uUIDesign.h"
#include "design/ui/uPropList.h"
#include "model/uSceneDocument.h"
#include "model/ui/uKelImgView.h"

namespace {

// Fixture for the property list tests. It builds a property list, docks it into the window's
// property-list panel and hands it to the window through SetPropList, so selection changes reach
// it. It also shows the fixture's tab widget, so the list counts as visible;
// hidingTheListHidesItsColumn starts from that.
struct TListFixture : TDesignWindowFixture {
  TListFixture() {
    list = Dock(new TfrmPropList(window), window->PanelPropList());
    window->SetPropList(list);
    tabs.show();
  }
  // Adds a layer with the Alt+L key, as a user would, and returns the project's current layer as
  // that new layer. Every test calls it only after New() has succeeded.
  TKelLayer* Layer() {
    Key(Qt::Key_L, Qt::AltModifier);
    return P().CurrentLayer();
  }
  // The text in the value column of the named row. An empty string is also what a row shows when
  // the selected objects disagree.
  QString Cell(const QString& name) const { return list->ValueOf(name); }

  TfrmPropList* list;
};

}  // namespace

class TestPropList : public QObject {
  Q_OBJECT

 private slots:
  // An image spirit at X 10 and a text spirit at X 20 are selected first alone, then together.
  // Selecting both keeps only the rows both classes share, and the differing X values leave the
  // cell empty.
  void rowsComeFromTheClassDescriptions() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* image = AddSpirit(fx.P(), layer, stImage, 10, 5, 40, 30);
    TKelSpirit* text = AddSpirit(fx.P(), layer, stText, 20, 5);
    fx.D().SelectOnly(image);
    QVERIFY(fx.list->PropItem("X"));
    QVERIFY(fx.list->PropItem("ImgResID"));
    QVERIFY(fx.list->EventItem("MouseDown"));
    QCOMPARE(fx.Cell("X"), QString("10"));
    // Two classes: only the rows both describe, no events; a mixed value shows empty.
    fx.D().Select({image, text});
    QVERIFY(fx.list->PropItem("X"));
    QVERIFY(!fx.list->PropItem("ImgResID"));
    QVERIFY(!fx.list->EventItem("MouseDown"));
    QCOMPARE(fx.list->TreeEvent()->topLevelItemCount(), 0);
    QCOMPARE(fx.Cell("X"), QString());
    // Typing 30 moves both: one undo step.
    const int steps = fx.Steps();
    QVERIFY(fx.list->SetValue("X", "30"));
    QCOMPARE(image->X(), 30);
    QCOMPARE(text->X(), 30);
    QCOMPARE(fx.Cell("X"), QString("30"));
    QCOMPARE(fx.Steps(), steps + 1);
    // One undo gives each object back its own X (10 and 20), not a shared value, so the cell goes
    // back to empty.
    fx.D().UndoStack()->undo();
    QCOMPARE(image->X(), 10);
    QCOMPARE(text->X(), 20);
    QCOMPARE(fx.Cell("X"), QString());
  }

  // Fault: a selection mixing the project with layers or spirits applied the
  // project's name to everything (and a renamed project renames its folder).
  void mixedSelectionWithTheProjectNeverRenamesIt() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    const QString name = fx.P().Name();
    // With the project in the selection, the Name and ID rows leave the list.
    fx.D().Select({&fx.P(), layer});
    QVERIFY(!fx.list->PropItem("Name"));
    QVERIFY(!fx.list->PropItem("ID"));
    // Even when asked directly, the project keeps its name.
    TPropRow row;
    row.Name = "Name";
    row.DataType = 0;
    const TPropApplyResult result = ApplyRowText(fx.D(), {&fx.P(), layer}, row, QString(), "Other");
    QCOMPARE(fx.P().Name(), name);
    QCOMPARE(layer->Name(), QString("Other"));
    QVERIFY(result.Error.isEmpty());
    // Alone, the project shows its name row.
    fx.D().SelectOnly(&fx.P());
    // Selected alone, the project shows its Name row again.
    QVERIFY(fx.list->PropItem("Name"));
  }

  // Fault: a value the model normalises counted as a refusal: the object was
  // not marked edited and the loop stopped for the rest of the selection.
  void normalisedValueCountsAsAppliedAndTheLoopGoesOn() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 1, 1, 10, 10);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 2, 2, 10, 10);
    // Both flags are cleared first, so the IsEdited checks below can only pass if the commit set
    // them on each object.
    a->SetIsEdited(false);
    b->SetIsEdited(false);
    fx.D().Select({a, b});
    const int steps = fx.Steps();
    // The leading space and zeros are normalised away. Both a and b must still be updated and
    // marked edited, which shows the commit went on to b after a.
    QVERIFY(fx.list->SetValue("X", " 007"));  // stored as 7
    QCOMPARE(a->X(), 7);
    QCOMPARE(b->X(), 7);
    QVERIFY(a->IsEdited());
    QVERIFY(b->IsEdited());
    // The cell shows the stored 7, not the typed " 007". The message list stays empty.
    QCOMPARE(fx.Cell("X"), QString("7"));
    QCOMPARE(fx.Steps(), steps + 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  // Fault: keyboard resizing set X before the width, so a spirit anchored
  // right or centre jumped.
  void keyboardResizingKeepsTheAnchor_data() {
    // Each selfPos value is run once, under the names of the rows.
    QTest::addColumn<int>("selfPos");
    QTest::newRow("left top") << 0;
    QTest::newRow("centre") << 4;
    QTest::newRow("right bottom") << 8;
  }
  // The spirit starts at X 10, Y 20, 50 x 40. Alt+Left moves the left edge out by one (X 9, width
  // 51). Alt+Down moves the top edge down by one (Y 21, height 39). The expected rectangles are
  // the same for every selfPos row.
  void keyboardResizingKeepsTheAnchor() {
    QFETCH(int, selfPos);
    TListFixture fx;
    QVERIFY(fx.New());
    auto* spirit = qobject_cast<TKelControl*>(AddSpirit(fx.P(), fx.Layer(), stImage, 10, 20, 50, 40));
    spirit->SetCoordSelfPos(selfPos);
    // X is set again after the anchor changes, so every row starts from X 10.
    spirit->SetX(10);
    fx.D().SelectOnly(spirit);
    fx.Key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(QRect(spirit->X(), spirit->Y(), spirit->Width(), spirit->Height()), QRect(9, 20, 51, 40));
    fx.Key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(QRect(spirit->X(), spirit->Y(), spirit->Width(), spirit->Height()), QRect(9, 21, 51, 39));
  }

  // Fault: committing a row whose text did not change (an empty mixed cell)
  // stored 0 and wiped a relation.
  void unchangedTextCommitsNothing() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    auto* parent = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10));
    auto* a = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 5, 5, 10, 10));
    auto* b = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 6, 6, 10, 10));
    // Only a gets a coordinate parent, so a and b disagree and the row shows empty.
    a->SetCoordParentID(parent->ID());
    fx.D().Select({a, b});
    QCOMPARE(fx.Cell("CoordParentID"), QString());  // mixed
    const int steps = fx.Steps();
    // Committing the same empty text the cell shows returns false. No undo step is added, and a
    // keeps its parent ID.
    QVERIFY(!fx.list->CommitValue(fx.list->PropItem("CoordParentID"), QString()));
    QCOMPARE(a->CoordParentID(), parent->ID());
    QCOMPARE(fx.Steps(), steps);
    // The same text as shown commits nothing either.
    fx.D().SelectOnly(a);
    // With a alone selected, typing the parent ID that is already shown also returns false, with
    // no step.
    QVERIFY(!fx.list->SetValue("CoordParentID", QString::number(parent->ID())));
    QCOMPARE(fx.Steps(), steps);
  }

  // Fault: negative event IDs and sizes were stored.
  void negativeEventIdsAndSizesAreRefused() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelSpirit* spirit = AddSpirit(fx.P(), fx.Layer(), stImage, 0, 0, 30, 20);
    fx.D().SelectOnly(spirit);
    const int steps = fx.Steps();
    // A negative Width is refused. Both the value and the cell stay at 30.
    QVERIFY(!fx.list->SetValue("Width", "-5"));
    QCOMPARE(spirit->Width(), 30);
    QCOMPARE(fx.Cell("Width"), QString("30"));
    // Negative and non-numeric event values are refused. The errors are collected in order: one
    // Invalid_PropValue, then two Invalid_EventValue. None of the three adds an undo step.
    QVERIFY(!fx.list->SetValue("MouseDown", "-3"));
    QCOMPARE(spirit->EventValue("MouseDown"), QString());
    QVERIFY(!fx.list->SetValue("MouseDown", "abc"));
    QCOMPARE(fx.messages.Errors(),
             QStringList({"Invalid_PropValue", "Invalid_EventValue", "Invalid_EventValue"}));
    QCOMPARE(fx.Steps(), steps);
    // A positive number is accepted and stored as the event's text value.
    QVERIFY(fx.list->SetValue("MouseDown", "12"));
    QCOMPARE(spirit->EventValue("MouseDown"), QString("12"));
    // The event row shows the event name and the stored ID joined by an underscore, while the
    // stored value stays "12".
    QCOMPARE(fx.list->DisplayText(fx.list->EventItem("MouseDown")), QString("MouseDown_12"));
  }

  // Fault: the colour value "none" turned the colour black instead of
  // setting its alpha to 0.
  void colourNoneSetsAlphaZeroAndKeepsTheRgb() {
    TListFixture fx;
    QVERIFY(fx.New());
    auto* text = qobject_cast<TKelSpiritText*>(AddSpirit(fx.P(), fx.Layer(), stText, 0, 0));
    QVERIFY(text);
    fx.D().SelectOnly(text);
    // "Red" gives R 255 and B 0. The packed colour is then saved for the comparison after "none".
    QVERIFY(fx.list->SetValue("FontColor", "Red"));
    QCOMPARE(text->FontColorR(), 255);
    QCOMPARE(text->FontColorB(), 0);
    const int color = text->FontColor();
    // After "none", FontColor() still equals the value saved after "Red", FontColorA() reads 0,
    // and the row shows the word none.
    QVERIFY(fx.list->SetValue("FontColor", "none"));
    QCOMPARE(text->FontColor(), color);
    QCOMPARE(text->FontColorA(), 0);
    QCOMPARE(fx.list->DisplayText(fx.list->PropItem("FontColor")), QString("none"));
    // One undo brings the alpha back to 255.
    fx.D().UndoStack()->undo();
    QCOMPARE(text->FontColorA(), 255);
  }

  void eventButtonNamesTheHandlerAndOpensTheCode() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelSpirit* spirit = AddSpirit(fx.P(), fx.Layer(), stImage, 0, 0, 30, 20);
    fx.D().SelectOnly(spirit);
    QList<QPair<int, QString>> requests;
    // The opener is a global callback, and this lambda holds a reference to the local requests
    // list. Each call records the spirit ID and the event name it was given.
    SetEventCodeOpener([&requests](const QString&, int id, const QString& event, const QString&, const QString&) {
      requests.append({id, event});
    });
    fx.list->EditorButton(fx.list->EventItem("MouseDown"));
    // Reset right after the first press. The MouseUp press below then runs with no opener
    // installed, and nothing can call into the lambda later.
    SetEventCodeOpener({});
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].first, spirit->ID());
    // The event name reaches the opener in lower case, while the row is named MouseDown.
    QCOMPARE(requests[0].second, QString("mousedown"));
    // The press also names the handler: the event value becomes the spirit's own ID, and the cell
    // shows it.
    QCOMPARE(spirit->EventValue("MouseDown"), QString::number(spirit->ID()));
    QCOMPARE(fx.Cell("MouseDown"), QString::number(spirit->ID()));
    // Without the editor nothing opens, and nothing breaks.
    fx.list->EditorButton(fx.list->EventItem("MouseUp"));
  }

  void doubleClickStepsAPictureListForTheWholeSelection() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    auto* a = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10));
    auto* b = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10));
    fx.D().Select({a, b});
    // IsVisible is read as 0 or 1, so 1 - before is the flipped value: 1 becomes 0, 0 becomes 1.
    const int before = a->IsVisible();
    fx.list->ValueDoubleClicked(fx.list->PropItem("IsVisible"));
    QCOMPARE(a->IsVisible(), 1 - before);
    QCOMPARE(b->IsVisible(), 1 - before);
    bool value = false;
    // GetBoolRow reports the row's state as a bool, which must match the flipped IsVisible.
    QVERIFY(fx.list->GetBoolRow("IsVisible", &value));
    QCOMPARE(value, a->IsVisible() == 1);
  }

  // The canvas popup's check items edit the property list's row: the row's
  // value decides the new one, the whole selection takes it in one step.
  void popupCheckItemsEditThroughTheList_data() {
    QTest::addColumn<QString>("row");
    QTest::newRow("visible") << QString("IsVisible");
    QTest::newRow("drag size") << QString("CanDragSize");
  }
  void popupCheckItemsEditThroughTheList() {
    QFETCH(QString, row);
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 20, 0, 10, 10);
    fx.D().Select({a, b});
    // Lets the list rebuild its rows for the new selection before GetBoolRow looks the row up.
    // With nullptr only its return value is used.
    QCoreApplication::processEvents();
    QVERIFY(fx.list->GetBoolRow(row, nullptr));
    // Each data row is tied to one window menu action.
    QAction* item = row == "IsVisible" ? fx.window->menuVisible : fx.window->menuCanDragSize;
    const QString before = fx.Cell(row);
    // The target is the opposite of the cell: "1" becomes "0", and anything else, including an
    // empty mixed cell, becomes "1".
    const QString after = before == "1" ? "0" : "1";
    const int steps = fx.Steps();
    // Triggering twice goes there and back, one undo step each. A single undo afterwards therefore
    // leaves both spirits at after.
    for (const QString& expected : {after, before}) {
      item->trigger();
      QCoreApplication::processEvents();  // the list re-reads once per change
      QCOMPARE(GetPublishedPropertyText(a, row), expected);
      QCOMPARE(GetPublishedPropertyText(b, row), expected);
      QCOMPARE(fx.Cell(row), expected);
    }
    QCOMPARE(fx.Steps(), steps + 2);
    fx.D().UndoStack()->undo();
    QCOMPARE(GetPublishedPropertyText(a, row), after);
    QCOMPARE(GetPublishedPropertyText(b, row), after);
  }

  void integerRowsTakeNumbersOnly() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelSpirit* spirit = AddSpirit(fx.P(), fx.Layer(), stImage, 3, 0, 10, 10);
    fx.D().SelectOnly(spirit);
    // "12a" is refused for the integer X row, and X stays 3.
    QVERIFY(!fx.list->SetValue("X", "12a"));
    QCOMPARE(spirit->X(), 3);
    // The option row "tag" also takes integers only. "x" gives the second Invalid_PropValue, and
    // "5" is then stored as the option text "5".
    QVERIFY(!fx.list->SetValue("tag", "x"));
    QCOMPARE(fx.messages.Errors(), QStringList({"Invalid_PropValue", "Invalid_PropValue"}));
    QVERIFY(fx.list->SetValue("tag", "5"));
    QCOMPARE(spirit->OptionValue("tag"), QString("5"));
  }

  void aRefusedValueIsShownOnceAndTheRowReturns() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10);
    fx.D().SelectOnly(a);
    const int id = a->ID();
    // ID 10000 is refused with a single message containing InvSpirit_IdOversize. Both the ID and
    // its cell stay unchanged.
    QVERIFY(!fx.list->SetValue("ID", "10000"));
    QCOMPARE(fx.messages.Errors().size(), 1);
    QVERIFY(fx.messages.Errors()[0].contains("InvSpirit_IdOversize"));
    QCOMPARE(a->ID(), id);
    QCOMPARE(fx.Cell("ID"), QString::number(id));
    // Several objects: the refused one is named, what came before it stays (one step).
    fx.D().Select({a, b});
    const int steps = fx.Steps();
    // The return value is not checked. The test asserts only both names and a single added undo
    // step.
    fx.list->SetValue("Name", "Same");
    QCOMPARE(a->Name(), QString("Same"));
    QCOMPARE(b->Name(), QString("Same"));
    QCOMPARE(fx.Steps(), steps + 1);
  }

  void canvasDeleteSelectAllEscapeAndZoom() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 50, 50, 10, 10);
    AddSpirit(fx.P(), layer, stImage, 100, 100, 10, 10);
    fx.D().SelectOnly(a);
    // Ctrl+A selects all three spirits on the layer, not just a.
    fx.Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fx.D().Selection().Count(), 3);
    // Esc leaves the project as the only selected object.
    fx.Key(Qt::Key_Escape, Qt::NoModifier);
    QCOMPARE(fx.D().Selection().Count(), 1);
    QCOMPARE(fx.D().Selection()[0], &fx.P());
    fx.D().Select({a, b});
    // Delete removes a and b, leaving one spirit, and the selection falls back to the project. One
    // undo brings both back, for three spirits.
    fx.Key(Qt::Key_Delete, Qt::NoModifier);
    QCOMPARE(fx.P().RealSpiritCount(), 1);
    QCOMPARE(fx.D().Selection()[0], &fx.P());
    fx.D().UndoStack()->undo();
    QCOMPARE(fx.P().RealSpiritCount(), 3);
    // Ctrl+wheel zooms between 25 and 800 percent.
    for (int i = 0; i < 30; ++i) fx.window->CanvasWheel(120, Qt::ControlModifier, QPoint(10, 10));
    QCOMPARE(fx.window->ZoomPercent(), 800);
    for (int i = 0; i < 30; ++i) fx.window->CanvasWheel(-120, Qt::ControlModifier, QPoint(10, 10));
    QCOMPARE(fx.window->ZoomPercent(), 25);
    // The canvas point under the pointer stays there.
    fx.Key(Qt::Key_0, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const QPoint pointer(200, 150);
    const QPointF under = fx.window->Canvas()->mapToScene(pointer);
    fx.window->CanvasWheel(120, Qt::ControlModifier, pointer);
    QVERIFY(fx.window->ZoomPercent() > 100);
    // After zooming in, the recorded scene point maps back to within 2 pixels of the pointer,
    // measured as Manhattan length.
    QVERIFY((fx.window->Canvas()->mapFromScene(under) - pointer).manhattanLength() <= 2);
    fx.Key(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(fx.window->ZoomPercent(), 100);
    QCOMPARE(fx.window->ZoomLabel()->text(), QString("100%"));
  }

  void marqueeSelectsTheSpiritsItMeets() {
    TListFixture fx;
    QVERIFY(fx.New());
    TKelLayer* layer = fx.Layer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 0, 0, 10, 10);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 30, 0, 10, 10);
    TKelSpirit* c = AddSpirit(fx.P(), layer, stImage, 300, 300, 10, 10);
    QCoreApplication::processEvents();
    // The union of a's and b's canvas rectangles, grown by 2 on each side. It meets a and b but
    // not c at 300, 300.
    const QRectF around = a->BitmapItem()->Location().united(b->BitmapItem()->Location()).adjusted(-2, -2, 2, 2);
    // Without a modifier the marquee replaces the selection with a and b, in that order.
    fx.window->SelectInRect(around, Qt::NoModifier);
    QCOMPARE(fx.D().SelectedObjects(), (QList<TKelUI*>{a, b}));
    // Shift adds c to the existing two, for a count of three.
    fx.window->SelectInRect(c->BitmapItem()->Location(), Qt::ShiftModifier);
    QCOMPARE(fx.D().Selection().Count(), 3);
  }

  void hidingTheListHidesItsColumn() {
    TListFixture fx;
    QVERIFY(fx.New());
    QVERIFY(fx.list->isVisible());
    // ToggleVisible hides both the list and its panel. processEvents lets the hide take effect
    // before the checks.
    fx.list->ToggleVisible();
    QCoreApplication::processEvents();
    QVERIFY(!fx.list->isVisible());
    QVERIFY(fx.window->PanelPropList()->isHidden());
    fx.list->ToggleVisible();
    QCoreApplication::processEvents();
    QVERIFY(fx.list->isVisible());
  }
};

// QTEST_MAIN supplies main(). The moc include follows because the Q_OBJECT test class is declared
// in this .cpp file.
QTEST_MAIN(TestPropList)
#include "test_proplist_ui.moc"
