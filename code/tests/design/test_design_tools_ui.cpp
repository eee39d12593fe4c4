// The design tools in the design window: copy and paste by the canvas keys
// through the system clipboard, a damaged clipboard block, duplicate, the
// spirit tool's buttons as one undo step each, snapping a drag, the find
// window and the free-ID dialog's lists.
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "common/design_window_fixture.h"
#include "design/ui/uDesignTools.h"
#include "design/ui/uDlgLookNullID.h"
#include "design/ui/uFind.h"
#include "design/ui/uSpiritTool.h"
#include "design/ui/uUIDesign.h"
#include "model/uCopyCmm.h"
#include "model/uSceneDocument.h"
#include "model/uSpiritBlock.h"

namespace {

// Drives the design tools through a real design window with the spirit tool docked: canvas copy,
// paste and duplicate through the system clipboard, damaged and foreign clipboard blocks, the
// tool's buttons, drag snapping, the find window and the free-ID dialog. TToolsFixture points the
// application's copy buffer at its own TCopyCmm, starts a new project and clears the clipboard, so
// each test begins without leftover clipboard content. Spirits are made directly on the project
// rather than through the undo stack, so Steps() counts only the actions under test. The
// destructor unhooks the copy buffer before the fixture's own buffer is destroyed.
struct TToolsFixture : TDesignWindowFixture {
  TToolsFixture() : TDesignWindowFixture(QSize(1200, 800)) {
    App().CopyCmm = &buffer;
    tool = Dock(new TfrmUISpiritTool(*window->Document(), *window->Tools(), window), window->PanelSpiritTool());
    tabs.show();
    window->NewProject();
    SetProjectState(psNew);
    // Without this, a block left on the shared system clipboard by an earlier test could be
    // pasted.
    QGuiApplication::clipboard()->clear();
  }
  ~TToolsFixture() { App().CopyCmm = nullptr; }

  // Control is the default modifier, so Key(Qt::Key_C) sends Ctrl+C.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) { TDesignWindowFixture::Key(key, mods); }
  TKelSpirit* Spirit(int x, int y, int w = 30, int h = 20) {
    TKelSpirit* s = P().NewSpirit(stText);
    s->SetWidth(w);
    s->SetHeight(h);
    s->SetX(x);
    s->SetY(y);
    return s;
  }
  void Click(const char* button) {
    auto* b = tool->findChild<QToolButton*>(QString::fromLatin1(button));
    // On failure, QVERIFY returns from Click only, but the test is still marked as failed.
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  TCopyCmm buffer;
  TfrmUISpiritTool* tool;
};

}  // namespace

class TestDesignToolsUI : public QObject {
  Q_OBJECT
 private slots:
  void canvasKeysCopyPasteAndDuplicate() {
    TToolsFixture fx;
    TKelSpirit* a = fx.Spirit(10, 10);
    TKelSpirit* b = fx.Spirit(60, 10);
    fx.D().Select({a, b});
    fx.Key(Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The copy is stored under the spirit clip MIME type and also as plain XML text.
    QVERIFY(data->hasFormat(SpiritClipMimeType()));
    QVERIFY(data->text().contains("<SpiritClip"));  // readable in a text editor

    fx.Key(Qt::Key_V);
    // The paste adds the two copies and selects them in place of the originals.
    QCOMPARE(fx.P().RealSpiritCount(), 4);
    QCOMPARE(fx.D().Selection().Count(), 2);
    // Ctrl+B adds 16 spirits (4 to 20) and selects them, as one step.
    fx.Key(Qt::Key_B);
    QCOMPARE(fx.P().RealSpiritCount(), 20);
    QCOMPARE(fx.D().Selection().Count(), 16);
    QCOMPARE(fx.Steps(), 2);
    // Ctrl+D duplicates the 16 selected spirits: 20 to 36, a third step.
    fx.Key(Qt::Key_D);
    QCOMPARE(fx.P().RealSpiritCount(), 36);
    QCOMPARE(fx.Steps(), 3);
    // Each key action is a single undo step, so three undos bring back the two starting spirits.
    for (int i = 0; i < 3; ++i) fx.D().UndoStack()->undo();
    QCOMPARE(fx.P().RealSpiritCount(), 2);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  // A block copied in another project or window pastes from the clipboard;
  // a damaged one is refused and the scene stays.
  void clipboardBlocks() {
    TToolsFixture fx;
    fx.Spirit(0, 0);
    auto* damaged = new QMimeData;
    // Plain text that opens the clip tags but never closes them.
    damaged->setText("<SpiritClip><SpiritList><Spirit><PropertyList>");
    QGuiApplication::clipboard()->setMimeData(damaged);
    fx.Key(Qt::Key_V);
    QCOMPARE(fx.P().RealSpiritCount(), 1);
    // A refused paste makes no undo step and reports exactly one error.
    QCOMPARE(fx.Steps(), 0);
    QCOMPARE(fx.messages.Errors().size(), 1);

    // A block from another project, with one spirit that has ID 77 and a coordinate parent of 1.
    const QByteArray block =
        "<SpiritClip Token=\"elsewhere\" Project=\"/other/\"><SpiritList><Spirit><PropertyList>"
        "<Property Name=\"ID\" Value=\"77\"/><Property Name=\"SpiritType\" Value=\"1\"/>"
        "<Property Name=\"X\" Value=\"100\"/><Property Name=\"Y\" Value=\"5\"/>"
        "<Property Name=\"CoordParentID\" Value=\"1\"/></PropertyList></Spirit></SpiritList></SpiritClip>";
    auto* good = new QMimeData;
    // Set under the spirit MIME type as raw bytes rather than as text.
    good->setData(SpiritClipMimeType(), block);
    QGuiApplication::clipboard()->setMimeData(good);
    fx.Key(Qt::Key_V);
    QCOMPARE(fx.P().RealSpiritCount(), 2);
    auto* pasted = qobject_cast<TKelControl*>(fx.D().Selection()[0]);
    QVERIFY(pasted);
    // The block's X 100 and Y 5 arrive on this canvas as 116 and 21.
    QCOMPARE(QPoint(pasted->X(), pasted->Y()), QPoint(116, 21));
    QCOMPARE(pasted->CoordParentID(), 0);  // spirit 1 of another project is not this one's
  }

  void spiritToolButtonsAreOneStepEach() {
    TToolsFixture fx;
    TKelSpirit* a = fx.Spirit(10, 10, 30, 20);
    TKelSpirit* b = fx.Spirit(100, 50, 10, 10);
    TKelSpirit* c = fx.Spirit(200, 90, 20, 40);
    fx.D().Select({a, b});
    fx.tool->UpdateActions();
    // With two spirits selected, aligning is possible but equal spacing is not.
    QVERIFY(fx.tool->actAlignLeft->isEnabled());
    QVERIFY(!fx.tool->actAlignHorzSameSpace->isEnabled());
    // Having the project itself in the selection disables aligning.
    fx.D().Select({&fx.P(), a, b});
    fx.tool->UpdateActions();
    QVERIFY(!fx.tool->actAlignLeft->isEnabled());

    fx.D().Select({a, b, c});
    // All spirits take the first one's left edge, 10, in one step.
    fx.Click("btnLeft");
    QCOMPARE(QList<int>({a->X(), b->X(), c->X()}), QList<int>({10, 10, 10}));
    QCOMPARE(fx.Steps(), 1);
    fx.Click("btnVertSameSpace");
    // Same size gives every spirit the first one's 30 x 20, so c shrinks from 20 x 40.
    fx.Click("btnSameSize");
    QCOMPARE(QSize(c->Width(), c->Height()), QSize(30, 20));
    QCOMPARE(fx.Steps(), 3);
    fx.tool->spedtHorzSpace->setValue(4);
    fx.Click("btnRight");  // all share the first one's right edge already: no step
    // With spacing 4 and all widths now 30, X runs 10, 10 + 30 + 4 = 44, then 44 + 34 = 78.
    fx.Click("btnHorzSameSpace2");
    QCOMPARE(QList<int>({a->X(), b->X(), c->X()}), QList<int>({10, 44, 78}));
    QCOMPARE(fx.Steps(), 4);
    for (int i = 0; i < 4; ++i) fx.D().UndoStack()->undo();
    // The four undos bring b back to its starting place and width.
    QCOMPARE(QList<int>({b->X(), b->Y(), b->Width()}), QList<int>({100, 50, 10}));
  }

  // A drag snaps to the work layer's other spirits and to the grid.
  // Floating the spirit tool makes it 8 wider and 34 higher than its docked
  // place and drops the page's close button; docking brings the button back.
  void floatingTheSpiritTool() {
    TToolsFixture fx;
    // Lets the dock layout settle before the docked size is read.
    QCoreApplication::processEvents();
    QVERIFY(fx.tool->IsDocked());
    QVERIFY(fx.tool->pageSpiritTool->tabsClosable());
    // The size is taken from the container the tool is docked in, not from the tool itself.
    const QSize docked = fx.tool->HomeContainer()->size();
    fx.tool->ActFloat()->trigger();
    QVERIFY(fx.tool->IsFloating());
    QCOMPARE(fx.tool->size(), docked + QSize(8, 34));
    QVERIFY(!fx.tool->pageSpiritTool->tabsClosable());
    fx.tool->Float();  // already floating: no further growth
    QCOMPARE(fx.tool->size(), docked + QSize(8, 34));
    fx.tool->ActDock()->trigger();
    QVERIFY(fx.tool->IsDocked());
    QVERIFY(fx.tool->pageSpiritTool->tabsClosable());
  }

  void dragSnaps() {
    TToolsFixture fx;
    TKelSpirit* still = fx.Spirit(100, 100, 50, 20);
    TKelSpirit* moved = fx.Spirit(0, 300, 30, 10);
    Q_UNUSED(still);
    fx.D().SelectOnly(moved);
    const QPointF screen(fx.P().ScreenLeft(), fx.P().ScreenTop());
    fx.window->SpiritDragged(moved, QRectF(screen + QPointF(153, 203), QSizeF(30, 10)));
    // X 153 snaps to the still spirit's right edge at 150; Y 203 has no edge in reach and stays.
    QCOMPARE(QPoint(moved->X(), moved->Y()), QPoint(150, 203));
    TSnapSettings settings = fx.window->Tools()->Snap();
    settings.ToSpirits = false;
    settings.GridOn = true;
    settings.GridSize = 25;
    fx.window->Tools()->SetSnap(settings);
    // Changing the snap settings in code also updates the tool's grid check box.
    QVERIFY(fx.tool->findChild<QCheckBox*>("chkSnapGrid")->isChecked());
    fx.window->SpiritDragged(moved, QRectF(screen + QPointF(61, 262), QSizeF(30, 10)));
    // With a grid of 25, 61 goes to 50 (11 away, not 14) and 262 goes to 250 (12 away, not 13).
    QCOMPARE(QPoint(moved->X(), moved->Y()), QPoint(50, 250));
  }

  void findWindowAndFreeIds() {
    TToolsFixture fx;
    TKelSpirit* a = fx.Spirit(0, 0);
    fx.Spirit(0, 0);
    TKelSpirit* c = fx.Spirit(0, 0);
    a->SetName("MyBtn1");
    c->SetName("Btn2");
    TfrmFind find(fx.D());
    find.radbtnSpiritName->setChecked(true);
    QTest::keyClicks(find.edtFindText, "Btn");
    QTest::mouseClick(find.btnFind, Qt::LeftButton);
    // Searching by name with no focused spirit finds the first match, a.
    QCOMPARE(fx.D().SelectedObjects(), QList<TKelUI*>{a});
    // Return in the text box searches again after a; the unnamed spirit between them is skipped,
    // so c is found.
    QTest::keyClick(find.edtFindText, Qt::Key_Return);
    QCOMPARE(fx.D().SelectedObjects(), QList<TKelUI*>{c});

    fx.P().SetSpiritStartID(5);
    fx.P().NewSpirit(stText);  // 5: IDs 4 and 6 on are free
    TdlgLookNullID dialog(fx.P());
    QStringList rows;
    // Collects the first column of each top-level row, one row per free run.
    for (int i = 0; i < dialog.treeSpirit->topLevelItemCount(); ++i) rows << dialog.treeSpirit->topLevelItem(i)->text(0);
    QCOMPARE(rows, QStringList{"4"});
    // No free layer IDs are listed for this project.
    QCOMPARE(dialog.treeLayer->topLevelItemCount(), 0);
  }
};

QTEST_MAIN(TestDesignToolsUI)
#include "test_design_tools_ui.moc"
