// The scene design window: project commands with the tab marker, actions
// by key, mouse selection on the canvas, dragging the resize frame, keys
// that move and size the selection, and the canvas following its size.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "common/design_window_fixture.h"
#include "design/ui/uUIDesign.h"
#include "model/uKelBitmap.h"
#include "model/uSceneDocument.h"
#include "model/uKelResRef.h"
#include "model/ui/uKelFrame.h"
#include "model/ui/uKelImgView.h"

namespace {

// Image resources of 40 x 30 pixels, numbered 1 to 9.
class TFakeImage : public TKelImgResRef {
 public:
  // A single-frame 40 x 30 image with no file or picture. SpiritImageList returns a reference to
  // its own member list, so callers can add and remove users through it.
  explicit TFakeImage(int id) : FId(id) {}
  int ResID() const override { return FId; }
  QString PictureFile() const override { return QString(); }
  int ImageWidth() const override { return 40; }
  int ImageHeight() const override { return 30; }
  int HorzFrameCount() const override { return 1; }
  int VertFrameCount() const override { return 1; }
  int TotalFrameCount() const override { return 1; }
  int SingleFrameWidth() const override { return 40; }
  int SingleFrameHeight() const override { return 30; }
  QString ImageContent() const override { return QString(); }
  bool IsBlank() const override { return false; }
  bool IsShownInProperty() const override { return false; }
  QImage Picture() const override { return QImage(); }
  QList<TKelSpirit*>& SpiritImageList() override { return FUsers; }

 private:
  int FId;
  QList<TKelSpirit*> FUsers;
};

// Owns nine fake images, with ID n stored at index n - 1. Any other ID, and every text lookup,
// yields nullptr. The unique_ptrs keep each image's address fixed while the vector is filled.
class TFakeLookup : public TKelResLookup {
 public:
  TFakeLookup() {
    for (int i = 1; i <= 9; ++i) FItems.push_back(std::make_unique<TFakeImage>(i));
  }
  TKelImgResRef* ImageItemByID(int id) const override {
    return id >= 1 && id <= 9 ? FItems[id - 1].get() : nullptr;
  }
  TKelTxtResRef* TextItemByID(int) const override { return nullptr; }

 private:
  std::vector<std::unique_ptr<TFakeImage>> FItems;
};

// The design window docked in a tab, as the main window holds it.
struct TWindowFixture : TDesignWindowFixture {
  // Installs the fake lookup as the window's resource source.
  TWindowFixture() {
    tabs.show();
    SetResLookup(&lookup);
  }
  // Clears the global lookup in the destructor body, which runs before the member lookup is
  // destroyed, so the global pointer never outlives it.
  ~TWindowFixture() { SetResLookup(nullptr); }

  // A new project with a 640 x 480 screen and one layer made by its key.
  bool NewWithLayer() {
    if (!New()) return false;
    P().SetScreenWidth(640);
    P().SetScreenHeight(480);
    Key(Qt::Key_L, Qt::AltModifier);
    return true;
  }
  // Maps canvas (scene) coordinates to viewport pixels, the coordinates QTest mouse events expect.
  QPoint ViewPoint(const QPointF& canvasPoint) const {
    return window->Canvas()->mapFromScene(canvasPoint);
  }

  TFakeLookup lookup;
};

// Drags the side handle halfway down the spirit's right edge by dx canvas
// pixels, as the mouse does.
void DragRightEdge(TWindowFixture& fx, TKelControl* spirit, int dx) {
  // Frame dragging needs CanDragSize set to 1. processEvents lets the canvas create the frame for
  // the selected spirit before FrameOf looks it up.
  spirit->SetCanDragSize(1);
  fx.D().SelectOnly(spirit);
  QCoreApplication::processEvents();
  TKelFrame* frame = fx.window->Canvas()->FrameOf(spirit->BitmapItem());
  // A failing QVERIFY here returns only from this helper, so each caller checks
  // QTest::currentTestFailed() afterwards.
  QVERIFY(frame);
  const QRectF rect = spirit->CanvasRect();
  // The press is one pixel right of the rectangle's right edge at mid-height. The drag then moves
  // x only, by dx.
  QVERIFY(frame->BeginDrag(QPointF(rect.right() + 1, rect.center().y())));
  frame->DragTo(QPointF(rect.right() + 1 + dx, rect.center().y()));
  frame->EndDrag();
}

}  // namespace

class TestUIDesign : public QObject {
  Q_OBJECT

 private slots:
  void projectCommandsMarkTheTab() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    QVERIFY(fx.window->isVisible());
    QCOMPARE(fx.D().Selection().Count(), 1);
    QCOMPARE(fx.D().Selection()[0], &fx.P());
    QVERIFY(!fx.window->IsEdited());

    // Alt+L adds a layer and Alt+T a text spirit. While the project is edited, the tab text
    // carries " *", and saving removes it.
    fx.Key(Qt::Key_L, Qt::AltModifier);
    fx.Key(Qt::Key_T, Qt::AltModifier);
    QCOMPARE(fx.P().RealLayerCount(), 1);
    QCOMPARE(fx.P().RealSpiritCount(), 1);
    QVERIFY(fx.window->IsEdited());
    QCOMPARE(fx.tabs.tabText(0), QString("Scene *"));

    QVERIFY(fx.window->SaveProject());
    QCOMPARE(fx.tabs.tabText(0), QString("Scene"));
    // Saving writes the layer file next to the project, and BuildOutput writes the object JSON
    // under output/.
    QVERIFY(QFile::exists(fx.SaveFile("Layer00001.xml")));
    QVERIFY(fx.window->BuildOutput());
    QVERIFY(QFile::exists(fx.project + "output/quolvex_Object.json"));

    QVERIFY(fx.window->CloseProject());
    // The test sets the global project state itself after closing and again after opening.
    SetProjectState(psNone);
    QVERIFY(!fx.window->isVisible());
    QCOMPARE(fx.P().RealLayerCount(), 0);

    QVERIFY(fx.window->OpenProject(fx.project));
    SetProjectState(psOpened);
    QVERIFY(fx.window->isVisible());
    QCOMPARE(fx.P().RealSpiritCount(), 1);
    // A freshly opened project has one spirit, is not marked edited, and reports no errors.
    QVERIFY(!fx.window->IsEdited());
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  void failedSaveKeepsTheTabMarked() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.Key(Qt::Key_L, Qt::AltModifier);
    // A folder at the layer file's path makes the write fail. Exactly one error starts with
    // SavePrjFail_UI and a newline, and the project and tab stay marked.
    QDir().mkpath(fx.SaveFile("Layer00001.xml"));  // a folder where the layer file must go
    QVERIFY(!fx.window->SaveProject());
    QCOMPARE(fx.messages.Errors().size(), 1);
    QVERIFY(fx.messages.Errors().first().startsWith("SavePrjFail_UI\n"));
    QVERIFY(fx.window->IsEdited());
    QCOMPARE(fx.tabs.tabText(0), QString("Scene *"));
  }

  void failedOpenReportsAndStaysHidden() {
    TWindowFixture fx;
    fx.window->hide();
    // The project file holds an unclosed root element, so opening fails with one OpenPrjFail_UI
    // message and the window stays hidden.
    fx.Write(fx.SaveFile("Project.xml"), "<Project>");
    QVERIFY(!fx.window->OpenProject(fx.project));
    QVERIFY(!fx.window->isVisible());
    QCOMPARE(fx.messages.Errors().size(), 1);
    QVERIFY(fx.messages.Errors().first().startsWith("OpenPrjFail_UI\n"));
  }

  void clickSelectsSpiritThenEmptyCanvasSelectsProject() {
    TWindowFixture fx;
    QVERIFY(fx.NewWithLayer());
    TKelSpirit* spirit = AddSpirit(fx.P(), fx.P().CurrentLayer(), stPanel);
    fx.D().SelectOnly(&fx.P());
    QCoreApplication::processEvents();
    QWidget* viewport = fx.window->Canvas()->viewport();
    // A click at the spirit's centre, in viewport coordinates, selects that spirit alone.
    const QPoint inside = fx.ViewPoint(spirit->CanvasRect().center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, inside);
    QCOMPARE(fx.D().Selection().Count(), 1);
    QCOMPARE(fx.D().Selection()[0], spirit);

    // A point 50 pixels past the right edge, near the top, hits empty canvas, and the project is
    // selected.
    const QPoint outside = fx.ViewPoint(QPointF(spirit->CanvasRect().right() + 50, 5));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, outside);
    QCOMPARE(fx.D().Selection()[0], &fx.P());
  }

  void draggingTheFrameResizesTheSpirit() {
    TWindowFixture fx;
    QVERIFY(fx.NewWithLayer());
    auto* spirit = qobject_cast<TKelControl*>(AddSpirit(fx.P(), fx.P().CurrentLayer(), stImage, 100, 100, 80, 60));
    // An 80-wide spirit at X 100 dragged 20 pixels right becomes 100 wide. X stays at 100, and the
    // spirit is marked edited.
    DragRightEdge(fx, spirit, 20);
    // Returns early if DragRightEdge failed, since its QVERIFY cannot stop this test.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(spirit->Width(), 100);
    QCOMPARE(spirit->X(), 100);
    QVERIFY(spirit->IsEdited());
  }

  // A spirit sized relative to the screen keeps the relation when its frame
  // is dragged: the ratio follows the new width, the child sized relative to
  // it follows, and one undo brings all of it back.
  void draggingARelativeSizeKeepsTheRelation() {
    TWindowFixture fx;
    QVERIFY(fx.NewWithLayer());
    TKelLayer* layer = fx.P().CurrentLayer();
    auto* spirit = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 100, 100, 80, 60));
    auto* child = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 0, 0, 40, 30));
    // With the 640 screen, a ratio of 5000 gives 640 * 5000 / 10000 = 320. The child, sized
    // against the spirit, gets 320 * 5000 / 10000 = 160.
    spirit->SetSizeCalcMode(1);
    spirit->SetSizeRelaWidth(5000);
    QCOMPARE(spirit->Width(), 320);
    child->SetSizeCalcMode(1);
    child->SetSizeParentID(spirit->ID());
    child->SetSizeRelaWidth(5000);
    QCOMPARE(child->Width(), 160);
    // Dragging one pixel gives width 321. The ratio becomes 321 * 10000 / 640 = 5015.625, stored
    // as 5016. The child follows with 321 * 5000 / 10000 = 160.5, giving 161, and keeps its own
    // ratio of 5000.
    DragRightEdge(fx, spirit, 1);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(spirit->Width(), 321);
    QCOMPARE(spirit->SizeCalcMode(), 1);
    QCOMPARE(spirit->SizeRelaWidth(), 5016);  // 5015.625 rounded
    QCOMPARE(child->Width(), 161);            // 160.5 rounded away from zero
    QCOMPARE(child->SizeRelaWidth(), 5000);
    // One undo restores the spirit's width and ratio and the child's width.
    fx.D().UndoStack()->undo();
    QCOMPARE(spirit->Width(), 320);
    QCOMPARE(spirit->SizeRelaWidth(), 5000);
    QCOMPARE(child->Width(), 160);
  }

  void keysMoveAndSizeTheSelection_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    // Ctrl moves by 1 and Ctrl+Shift by 4 (X 10 to 6, Y 20 to 24). Shift moves the right or bottom
    // edge. Alt moves the left or top edge and keeps the opposite edge, so alt+left gives X 9 with
    // width 51. A plain arrow changes nothing.
    QTest::addColumn<QRect>("expected");  // from X 10, Y 20, 50 x 40
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    QTest::newRow("ctrl+right") << int(Qt::Key_Right) << ctrl << QRect(11, 20, 50, 40);
    QTest::newRow("ctrl+up") << int(Qt::Key_Up) << ctrl << QRect(10, 19, 50, 40);
    QTest::newRow("ctrl+shift+left") << int(Qt::Key_Left) << (ctrl | shift) << QRect(6, 20, 50, 40);
    QTest::newRow("ctrl+shift+down") << int(Qt::Key_Down) << (ctrl | shift) << QRect(10, 24, 50, 40);
    QTest::newRow("shift+right") << int(Qt::Key_Right) << shift << QRect(10, 20, 51, 40);
    QTest::newRow("shift+up") << int(Qt::Key_Up) << shift << QRect(10, 20, 50, 39);
    QTest::newRow("alt+left") << int(Qt::Key_Left) << alt << QRect(9, 20, 51, 40);
    QTest::newRow("alt+right") << int(Qt::Key_Right) << alt << QRect(11, 20, 49, 40);
    QTest::newRow("alt+up") << int(Qt::Key_Up) << alt << QRect(10, 19, 50, 41);
    QTest::newRow("alt+down") << int(Qt::Key_Down) << alt << QRect(10, 21, 50, 39);
    QTest::newRow("plain arrow") << int(Qt::Key_Right) << 0 << QRect(10, 20, 50, 40);
  }
  void keysMoveAndSizeTheSelection() {
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QRect, expected);
    TWindowFixture fx;
    QVERIFY(fx.NewWithLayer());
    TKelLayer* layer = fx.P().CurrentLayer();
    TKelSpirit* image = AddSpirit(fx.P(), layer, stImage, 10, 20, 50, 40);
    TKelSpirit* panel = AddSpirit(fx.P(), layer, stPanel);
    const QRect panelBefore(panel->X(), panel->Y(), panel->Width(), panel->Height());
    // The panel is selected along with the image, but its rectangle must stay as it was for every
    // key.
    fx.D().Select({panel, image});
    fx.Key(key, Qt::KeyboardModifiers(mods));
    QCOMPARE(QRect(image->X(), image->Y(), image->Width(), image->Height()), expected);
    QCOMPARE(QRect(panel->X(), panel->Y(), panel->Width(), panel->Height()), panelBefore);
  }

  void chosenImagesAreCascadedAndSelected() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.P().SetScreenWidth(640);
    fx.P().SetScreenHeight(480);
    // The chooser returns IDs 2, 5 and 7 without showing anything.
    fx.window->SetImageChooser([] { return QList<int>{2, 5, 7}; });
    fx.Key(Qt::Key_I, Qt::AltModifier);  // no layer yet: one is made first
    QCOMPARE(fx.P().RealLayerCount(), 1);
    QCOMPARE(fx.D().Selection().Count(), 3);
    auto* first = qobject_cast<TKelSpiritImage*>(fx.D().Selection()[0]);
    for (int i = 0; i < 3; ++i) {
      auto* s = qobject_cast<TKelSpiritImage*>(fx.D().Selection()[i]);
      QVERIFY(s);
      // Each spirit sits 20 pixels right of and below the one before. Each takes SizeCalcMode 2
      // and the fake image's width of 40.
      QCOMPARE(s->X(), first->X() + 20 * i);
      QCOMPARE(s->Y(), first->Y() + 20 * i);
      QCOMPARE(s->SizeCalcMode(), 2);
      QCOMPARE(s->Width(), 40);
      QCOMPARE(s->ImgResID(), QList<int>({2, 5, 7})[i]);
    }
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  // Images dragged from the image window land where they are dropped, as one step.
  void droppedResourcesBecomeSpiritsAtThePoint() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    const int steps = fx.D().UndoStack()->count();
    // The drop point is in canvas coordinates: screen left and top plus 50 and 70. The new
    // spirit's X and Y come out as 50, 70. Two IDs give two spirits in a single undo step.
    const QPointF at(fx.P().ScreenLeft() + 50, fx.P().ScreenTop() + 70);
    fx.window->DropResources("image", {3, 4}, at);
    QCOMPARE(fx.D().Selection().Count(), 2);
    auto* s = qobject_cast<TKelSpiritImage*>(fx.D().Selection()[0]);
    QVERIFY(s);
    QCOMPARE(QPoint(s->X(), s->Y()), QPoint(50, 70));
    QCOMPARE(s->ImgResID(), 3);
    QCOMPARE(fx.D().UndoStack()->count(), steps + 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  // Without a way to choose resources the commands that need them are off,
  // not silently dead; the others still work.
  void resourceSpiritsNeedAChooser() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.Key(Qt::Key_I, Qt::AltModifier);
    fx.Key(Qt::Key_R, Qt::AltModifier);
    QCOMPARE(fx.P().RealLayerCount(), 0);
    // UpdateActions recomputes the enabled state. The five resource-backed actions are off, while
    // AddText stays on.
    fx.window->UpdateActions();
    for (const char* name : {"actSpirit_AddImage", "actSpirit_AddFrameImage", "actSpirit_AddNumber",
                             "actSpirit_Add9Grid", "actSpirit_AddImageText"})
      QVERIFY2(!fx.window->findChild<QAction*>(name)->isEnabled(), name);
    QVERIFY(fx.window->findChild<QAction*>("actSpirit_AddText")->isEnabled());

    fx.window->SetImageChooser([] { return QList<int>{1}; });
    fx.window->UpdateActions();
    QVERIFY(fx.window->findChild<QAction*>("actSpirit_AddImage")->isEnabled());
    QVERIFY(!fx.window->findChild<QAction*>("actSpirit_AddImageText")->isEnabled());
    fx.Key(Qt::Key_I, Qt::AltModifier);
    QCOMPARE(fx.D().Selection().Count(), 1);
  }

  void doubleClickOpensEventOrEditor() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    // The spies connect before any double click, so both signals are counted from the start.
    QSignalSpy event(fx.window, &TfrmUIDesign::OpenEventCodeRequested);
    QSignalSpy editor(fx.window, &TfrmUIDesign::ShowCodeEditorRequested);
    fx.Key(Qt::Key_L, Qt::AltModifier);
    TKelSpirit* image = AddSpirit(fx.P(), fx.P().CurrentLayer(), stImage);
    TKelSpirit* panel = AddSpirit(fx.P(), fx.P().CurrentLayer(), stPanel);
    fx.D().SelectOnly(image);
    // A double click on an image emits OpenEventCodeRequested with MouseDown as its second
    // argument. On a panel it emits ShowCodeEditorRequested instead.
    fx.window->CanvasDoubleClicked();
    QCOMPARE(event.count(), 1);
    QCOMPARE(event[0][1].toString(), QString("MouseDown"));
    fx.D().SelectOnly(panel);
    fx.window->CanvasDoubleClicked();
    QCOMPARE(editor.count(), 1);
  }

  // The canvas fills a view larger than the scene, with the scene in its
  // middle; the scene keeps the size the user set.
  void canvasFillsTheViewSceneKeepsItsSize() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.P().SetScreenWidth(640);
    fx.P().SetSceneWidth(800);
    fx.P().SetSceneHeight(560);
    fx.tabs.resize(1600, 900);
    QCoreApplication::processEvents();
    // After the tab grows to 1600 x 900, CanvasResized fits the canvas to the new viewport.
    fx.window->CanvasResized();
    TKelImgView* view = fx.window->Canvas();
    QVERIFY(view->ViewportWidth() > 800);
    QCOMPARE(fx.P().SceneWidth(), 800);
    QCOMPARE(fx.P().SceneHeight(), 560);
    const QRectF shown = view->sceneRect();
    QCOMPARE(shown.width(), double(view->ViewportWidth()));
    // The shown rectangle is as wide as the viewport and centred on x 400, half the 800 scene
    // width. SceneWidth and SceneHeight stay as set.
    QCOMPARE(shown.center().x(), 400.0);  // the scene sits in the middle
  }

  void hintShowsScreenCoordinatesAndWheelScrolls() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.P().SetScreenWidth(640);
    fx.P().SetScreenHeight(480);
    fx.P().SetSceneWidth(3000);
    fx.P().SetSceneHeight(3000);
    fx.window->CanvasResized();
    QCoreApplication::processEvents();
    const int left = fx.P().ScreenLeft(), top = fx.P().ScreenTop();
    // The hint subtracts screen left and top and drops the fraction: 20.7, 10.2 shows as X:20
    // Y:10, and a point left of the screen shows a negative X.
    QCOMPARE(fx.window->PointerHint(QPointF(left + 20.7, top + 10.2)), QString("X:20 Y:10"));
    QCOMPARE(fx.window->PointerHint(QPointF(left - 5, top)), QString("X:-5 Y:0"));
    fx.window->Canvas()->SetScrollPosition(QPoint(0, 100));
    // A delta of -120 scrolls down 10 pixels, from 100 to 110. Then +240, two notches, scrolls up
    // 20, to 90.
    fx.window->CanvasWheel(-120);  // one notch towards the user
    QCOMPARE(fx.window->Canvas()->ScrollPosition().y(), 110);
    fx.window->CanvasWheel(240);
    QCOMPARE(fx.window->Canvas()->ScrollPosition().y(), 90);
  }

  // New spirits go to the top-left corner of what the canvas shows; zoomed,
  // the scroll bars count zoomed pixels, the corner is in scene pixels.
  void newSpiritsGoToTheShownCornerWhenZoomed_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("image");
    QTest::newRow("text at 200%") << 200 << false;
    QTest::newRow("image at 200%") << 200 << true;
    QTest::newRow("text at 50%") << 50 << false;
  }
  void newSpiritsGoToTheShownCornerWhenZoomed() {
    QFETCH(int, zoom);
    QFETCH(bool, image);
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.P().SetScreenWidth(640);
    fx.P().SetScreenHeight(480);
    fx.P().SetSceneWidth(4000);
    fx.P().SetSceneHeight(4000);
    fx.window->CanvasResized();
    fx.Key(Qt::Key_L, Qt::AltModifier);
    fx.window->SetZoomPercent(zoom);
    QCoreApplication::processEvents();
    TKelImgView* view = fx.window->Canvas();
    // The scene rectangle starts at 0, 0, so scroll positions divided by the zoom give scene
    // pixels directly.
    QCOMPARE(view->sceneRect().topLeft(), QPointF(0, 0));
    view->horizontalScrollBar()->setValue(600);
    view->verticalScrollBar()->setValue(400);
    // At 200 percent, scroll values 600 and 400 give 600 * 100 / 200 = 300 and 200 scene pixels;
    // at 50 percent they give 1200 and 800. Each is then made relative to the screen corner.
    const QPoint expected(600 * 100 / zoom - fx.P().ScreenLeft(), 400 * 100 / zoom - fx.P().ScreenTop());
    // Images are added directly with resource ID 1; text spirits use Alt+T.
    if (image)
      fx.window->AddResourceSpirits(stImage, {1});
    else
      fx.Key(Qt::Key_T, Qt::AltModifier);
    QCOMPARE(fx.D().SelectedObjects().size(), 1);
    auto* spirit = qobject_cast<TKelControl*>(fx.D().SelectedObjects().first());
    QVERIFY(spirit);
    QCOMPARE(QPoint(spirit->X(), spirit->Y()), expected);
  }

  // Opening a project in a window larger than its scene changes nothing: not
  // the scene size, not the files, not the game's data.
  void openingInALargeWindowChangesNothing() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.P().SetScreenWidth(640);
    fx.P().SetScreenHeight(480);
    fx.P().SetSceneWidth(800);
    fx.P().SetSceneHeight(560);
    fx.Key(Qt::Key_L, Qt::AltModifier);
    QVERIFY(fx.window->SaveProject());
    const QByteArray saved = fx.Read(fx.SaveFile("Project.xml"));
    // The saved project file must record the scene width of 800 before the window is enlarged.
    QVERIFY(saved.contains("\"SceneWidth\" Value=\"800\""));
    QVERIFY(fx.window->CloseProject());
    SetProjectState(psNone);

    fx.tabs.resize(1600, 1000);
    QCoreApplication::processEvents();
    QVERIFY(fx.window->OpenProject(fx.project));
    SetProjectState(psOpened);
    // The project reopens in a 1600 x 1000 tab. The window is shown and the canvas refitted before
    // checking that the viewport is wider than the scene.
    fx.window->show();
    QCoreApplication::processEvents();
    fx.window->CanvasResized();
    QVERIFY(fx.window->Canvas()->ViewportWidth() > 800);
    QVERIFY(!fx.window->IsEdited());
    QCOMPARE(fx.P().SceneWidth(), 800);
    // The second save must leave Project.xml byte for byte as it was.
    QVERIFY(fx.window->SaveProject());  // nothing to save
    QCOMPARE(fx.Read(fx.SaveFile("Project.xml")), saved);
    QVERIFY(fx.window->BuildOutput());
    const QByteArray json = fx.Read(fx.project + "output/quolvex_Project.json");
    // The built project JSON must hold the 800 x 560 scene. QVERIFY2 prints the JSON if it does
    // not.
    QVERIFY2(json.contains("\"GameSceneWidth\": 800"), json.constData());
    QVERIFY2(json.contains("\"GameSceneHeight\": 560"), json.constData());
  }

  void pressOnSpiritSelects_data() {
    QTest::addColumn<QString>("before");  // selected spirits by letter
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("keys");    // "", "ctrl" or "alt"
    QTest::addColumn<QString>("after");
    // A plain press on an unselected spirit selects only it, and a plain press on a selected one
    // keeps the group. Ctrl toggles the pressed spirit but never empties the selection. Alt
    // selects only the pressed spirit.
    QTest::newRow("plain on unselected") << "ab" << "c" << "" << "c";
    QTest::newRow("plain on selected keeps group") << "ab" << "b" << "" << "ab";
    QTest::newRow("ctrl adds") << "a" << "b" << "ctrl" << "ab";
    QTest::newRow("ctrl removes") << "ab" << "a" << "ctrl" << "b";
    QTest::newRow("ctrl on only selected keeps it") << "a" << "a" << "ctrl" << "a";
    QTest::newRow("alt selects only") << "ab" << "a" << "alt" << "a";
  }
  void pressOnSpiritSelects() {
    QFETCH(QString, before);
    QFETCH(QString, clicked);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.Key(Qt::Key_L, Qt::AltModifier);
    QMap<QChar, TKelSpirit*> s;
    for (QChar ch : QString("abc")) s[ch] = AddSpirit(fx.P(), fx.P().CurrentLayer(), stImage);
    QList<TKelUI*> selected;
    for (QChar ch : before) selected << s[ch];
    fx.D().Select(selected);
    const Qt::KeyboardModifiers mods = keys == "ctrl"  ? Qt::ControlModifier
                                       : keys == "alt" ? Qt::AltModifier
                                                       : Qt::NoModifier;
    // The press goes straight to the spirit's bitmap item at its own origin. The canvas click that
    // follows must not undo what the press chose.
    s[clicked[0]]->BitmapItem()->MouseDown(Qt::LeftButton, mods, QPointF());
    fx.window->CanvasClicked();  // the click that follows the press keeps the selection
    QString now;
    for (QChar ch : QString("abc"))
      if (s[ch]->Selected()) now += ch;
    QCOMPARE(now, after);
    // The pressed spirit's resize frame is shown exactly when that spirit is selected.
    QCOMPARE(s[clicked[0]]->BitmapItem()->FrameShown(), s[clicked[0]]->Selected());
    s['a']->BitmapItem()->MouseDown(Qt::RightButton, Qt::NoModifier, QPointF());
    QCOMPARE(now, after);  // any other button does nothing
  }

  // A drag moves every selected spirit except panels, and is one undo step.
  void dragMovesTheSelectionAsOneStep() {
    TWindowFixture fx;
    QVERIFY(fx.NewWithLayer());
    TKelLayer* layer = fx.P().CurrentLayer();
    TKelSpirit* a = AddSpirit(fx.P(), layer, stImage, 0, 0);
    TKelSpirit* b = AddSpirit(fx.P(), layer, stImage, 200, 0);
    TKelSpirit* panel = AddSpirit(fx.P(), layer, stPanel);
    const int panelX = panel->X();
    fx.D().Select({a, b, panel});
    const int steps = fx.D().UndoStack()->count();
    // Pressing on a starts the drag for the whole selection.
    a->BitmapItem()->MouseDown(Qt::LeftButton, Qt::NoModifier, QPointF());
    // Ten moves, each 1 pixel right, with y alternating +1 and -1. Each move translates from a's
    // current canvas rectangle, so the net change is 10 in x and 0 in y.
    for (int d = 1; d <= 10; ++d)
      a->BitmapItem()->UserMoved(QRectF(a->CanvasRect()).translated(1, d % 2 ? 1 : -1));
    QCOMPARE(QPoint(a->X(), a->Y()), QPoint(10, 0));
    // b moves with a, from 200 to 210, while the panel keeps its X.
    QCOMPARE(QPoint(b->X(), b->Y()), QPoint(210, 0));
    QCOMPARE(panel->X(), panelX);  // panels are placed by the layout only
    QCOMPARE(fx.D().UndoStack()->count(), steps + 1);
    // The window's Undo action returns both spirits to 0 and 200. a's bitmap item location again
    // matches its canvas rectangle. Redo then re-applies the 10-pixel move.
    fx.window->actEdit_Undo->trigger();
    QCOMPARE(QPoint(a->X(), b->X()), QPoint(0, 200));
    QCOMPARE(a->BitmapItem()->Location(), QRectF(a->CanvasRect()));  // the canvas follows
    fx.window->actEdit_Redo->trigger();
    QCOMPARE(QPoint(a->X(), b->X()), QPoint(10, 210));
  }

  void selectionOrders() {
    TWindowFixture fx;
    QVERIFY(fx.New());
    fx.Key(Qt::Key_L, Qt::AltModifier);
    TKelLayer* layer = fx.P().CurrentLayer();
    // The spirits are a at X 30, Y 5, b at 10, 7 and c at 20, 6. a's coordinate parent is c.
    auto* a = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 30, 5));
    auto* b = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 10, 7));
    auto* c = qobject_cast<TKelControl*>(AddSpirit(fx.P(), layer, stImage, 20, 6));
    a->SetCoordParentID(c->ID());
    fx.D().Select({a, layer, c, b});
    // By X the order is b, c, a, and by Y it is a, c, b. The layer comes last in both.
    QCOMPARE(fx.window->SelectedByX(), (QList<TKelUI*>{b, c, a, layer}));
    QCOMPARE(fx.window->SelectedByY(), (QList<TKelUI*>{a, c, b, layer}));
    // Layer order puts the layer first, then the spirits in the order they were added.
    QCOMPARE(fx.window->SelectedByLayerOrder(), (QList<TKelUI*>{layer, a, b, c}));
    // c, a's parent, comes before a. The layer and b follow in the order they were given to
    // Select.
    QCOMPARE(fx.window->SelectedParentsFirst(), (QList<TKelUI*>{c, a, layer, b}));
  }
};

// QTEST_MAIN supplies main(). The moc include follows because the Q_OBJECT test class is declared
// in this .cpp file.
QTEST_MAIN(TestUIDesign)
#include "test_uidesign_ui.moc"
