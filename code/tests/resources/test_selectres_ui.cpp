// The resource selection dialog borrows the live image window: OK only with
// an anchor item, picking one ID starts on the current one, choosing several
// gives them in selection order, and the window goes back into its tab as
// it was (multi-selection on, its own double-click back).
#include <QtTest>

#include <QPushButton>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTimer>

#include "common/resources_fixture.h"
#include "model/uKelSpiritKinds.h"
#include "resources/ui/uDlgSelectRes.h"
#include "resources/ui/uFrmResImage.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uResCanvas.h"

namespace {

// Builds a tab widget with the Scene tab in front and the image window embedded in the Images
// page, then adds five 10 x 10 pictures. It clears the selection and anchor, so each dialog starts
// with no anchor. Finally it registers the image window, with no text window, for the select
// dialog. Project state psNew is set before the window is made.
struct TSelectFixture {
  explicit TSelectFixture(TResFixture& fx) {
    SetProjectState(psNew);
    tabs.resize(900, 600);
    page = new QWidget;
    tabs.addTab(new QWidget, "Scene");
    tabs.addTab(page, "Images");
    window = new TfrmResImage;
    window->EmbedInto(page);
    tabs.setCurrentIndex(0);
    tabs.show();
    window->NewProject();
    QStringList files;
    for (int i = 0; i < 5; ++i) files << fx.Png(QString("p%1.png").arg(i), 10, 10);
    window->AddFiles(files);
    window->Res().ClearSelection();
    window->Res().AnchorItem = nullptr;
    TdlgSelectRes::SetResourceWindows(window, nullptr);
  }
  // Unregisters both windows, so a later test does not see a window that no longer exists.
  ~TSelectFixture() { TdlgSelectRes::SetResourceWindows(nullptr, nullptr); }

  // Runs `step` on the open dialog once it is shown.
  static void WhenShown(std::function<void(TdlgSelectRes&)> step) {
    // A zero timer fires once the modal dialog's event loop runs. It applies `step` to the first
    // visible select dialog and fails the test if none is shown.
    QTimer::singleShot(0, [step] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TdlgSelectRes*>(w); dialog && dialog->isVisible()) {
          step(*dialog);
          return;
        }
      QFAIL("the dialog did not show");
    });
  }

  QTabWidget tabs;
  QWidget* page;
  TfrmResImage* window;
};

}  // namespace

class TestSelectRes : public QObject {
  Q_OBJECT

 private slots:
  // While shown, the window sits in the dialog's panel and OK stays disabled. TryAccept with no
  // anchor keeps the dialog open, and QTRY_VERIFY waits for OK to enable after ID 4 is selected.
  // Afterwards the window is back in its page with multi-selection on and no double-click
  // override.
  void okWaitsForAnAnchorAndTheWindowComesBack() {
    TResFixture fx;
    TSelectFixture s(fx);
    bool okWasDisabled = false, borrowed = false;
    TSelectFixture::WhenShown([&](TdlgSelectRes& dialog) {
      borrowed = s.window->parentWidget() == dialog.ParentPanel() && s.window->isVisible();
      okWasDisabled = !dialog.OKButton()->isEnabled();
      dialog.TryAccept();  // no anchor: the dialog stays
      QVERIFY(dialog.isVisible());
      s.window->SelectByID(4);
      QTRY_VERIFY(dialog.OKButton()->isEnabled());
      dialog.OKButton()->click();
    });
    int id = 0;
    QVERIFY(TdlgSelectRes::PickID("image", id));
    QCOMPARE(id, 4);
    QVERIFY(borrowed);
    QVERIFY(okWasDisabled);
    QCOMPARE(s.window->parentWidget(), s.page);
    QCOMPARE(s.tabs.currentIndex(), 0);  // the scene tab stays in front
    QVERIFY(s.window->Res().MultiSelect);
    QVERIFY(!s.window->Canvas()->DoubleClickOverride);
  }

  // Picking one ID turns the used-by page's goto buttons off (leaving for the
  // scene would strand the dialog); they come back with the window.
  void gotoButtonsAreOffWhilePickingOnly_data() {
    QTest::addColumn<bool>("pickOne");
    QTest::newRow("pick an ID") << true;
    QTest::newRow("choose several") << false;
  }
  // A local spirit is listed as using item 2, so the used-by page gets one row whose goto button
  // sits in column 2. The button is enabled inside the dialog only when several IDs are chosen;
  // after Cancel, PickID is false and ChooseIDs is empty. The list is cleared at the end because
  // it holds a local's address.
  void gotoButtonsAreOffWhilePickingOnly() {
    QFETCH(bool, pickOne);
    TResFixture fx;
    TSelectFixture s(fx);
    TfrmResProp* prop = s.window->PropWindow();
    QVERIFY(prop);
    TKelSpiritImage user;
    auto* item = static_cast<TKelImgResItem*>(s.window->Res().ItemByID(2));
    QVERIFY(item);
    item->SpiritImageList().append(&user);
    prop->Pages()->setCurrentWidget(prop->SpiritList());
    const auto goButtons = [list = prop->SpiritList()] {
      QList<QWidget*> buttons;
      for (int i = 0; i < list->topLevelItemCount(); ++i) buttons << list->itemWidget(list->topLevelItem(i), 2);
      return buttons;
    };
    s.window->SelectByID(2);
    bool onInDialog = true;
    QList<bool> buttonsInDialog;
    TSelectFixture::WhenShown([&](TdlgSelectRes& dialog) {
      onInDialog = prop->GotoEnabled();
      for (QWidget* go : goButtons()) buttonsInDialog << go->isEnabled();
      dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    int id = 2;
    if (pickOne) QVERIFY(!TdlgSelectRes::PickID("image", id));
    else QVERIFY(TdlgSelectRes::ChooseIDs("image").isEmpty());
    QCOMPARE(onInDialog, !pickOne);
    QCOMPARE(buttonsInDialog, QList<bool>{!pickOne});
    QVERIFY(prop->GotoEnabled());
    QCOMPARE(goButtons().size(), 1);
    QVERIFY(goButtons().first()->isEnabled());
    item->SpiritImageList().clear();
  }

  // All five items were selected before, but PickID starting at 3 narrows the selection to ID 3
  // alone and turns multi-selection off while the dialog is shown.
  void pickingStartsOnTheCurrentIdAlone() {
    TResFixture fx;
    TSelectFixture s(fx);
    s.window->Res().SelectAll();
    QList<int> selectedInDialog;
    bool multi = true;
    TSelectFixture::WhenShown([&](TdlgSelectRes& dialog) {
      for (TKelResItem* item : s.window->Res().Selection()) selectedInDialog << item->ID();
      multi = s.window->Res().MultiSelect;
      dialog.OKButton()->click();
    });
    int id = 3;
    QVERIFY(TdlgSelectRes::PickID("image", id));
    QCOMPARE(selectedInDialog, QList<int>{3});
    QVERIFY(!multi);
    QCOMPARE(id, 3);
  }

  // Selecting 5 and then 2 returns {5, 2}, in selection order rather than ID order. Cancel makes
  // PickID false and leaves id at 1. No step is queued for the "text" call, because no text window
  // is registered.
  void choosingSeveralKeepsSelectionOrderAndCancelChangesNothing() {
    TResFixture fx;
    TSelectFixture s(fx);
    TSelectFixture::WhenShown([&](TdlgSelectRes& dialog) {
      TKelRes& res = s.window->Res();
      res.SelectItem(res.ItemByID(5));
      res.SelectItem(res.ItemByID(2));
      res.AnchorItem = res.ItemByID(2);
      dialog.TryAccept();
    });
    QCOMPARE(TdlgSelectRes::ChooseIDs("image"), (QList<int>{5, 2}));

    TSelectFixture::WhenShown([](TdlgSelectRes& dialog) { dialog.findChild<QPushButton*>("btnCancel")->click(); });
    int id = 1;
    QVERIFY(!TdlgSelectRes::PickID("image", id));
    QCOMPARE(id, 1);
    int none = 0;
    QVERIFY(!TdlgSelectRes::PickID("text", none));  // no text window: nothing to pick from
  }
};

QTEST_MAIN(TestSelectRes)
#include "test_selectres_ui.moc"
