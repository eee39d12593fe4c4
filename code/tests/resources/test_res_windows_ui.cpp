// The resource windows driven as the user would: adding, replacing and
// importing pictures, deleting, the enabling of the moves, the property
// window's edits and refusals, the frame test and the voice commands.
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "common/resources_fixture.h"
#include "model/uKelSpiritKinds.h"
#include "resources/ui/uDlgMoveOffset.h"
#include "resources/ui/uDlgResFolders.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uFrmResImage.h"
#include "resources/ui/uFrmResText.h"
#include "resources/ui/uFrmResVoice.h"
#include "resources/ui/uResCanvas.h"

namespace {

// Keeps list order, so a comparison checks both which items are present and their sequence.
QList<int> IDs(const QList<TKelResItem*>& items) {
  QList<int> ids;
  for (TKelResItem* item : items) ids << item->ID();
  return ids;
}

// Sets project state psNew before the window is built, then sizes the window to 900 x 600, starts
// a new project and shows it. The caller owns the returned window.
template <class Window>
std::unique_ptr<Window> Open(TResFixture& fx) {
  SetProjectState(psNew);
  auto window = std::make_unique<Window>();
  window->resize(900, 600);
  window->NewProject();
  window->show();
  // The tests need the window shown; whether it was painted in time does not matter to them.
  (void)QTest::qWaitForWindowExposed(window.get());
  (void)fx;
  return window;
}

// Each call writes 10 x 10 pictures named from f0.png upward, so the names repeat between calls.
QStringList Pngs(TResFixture& fx, int count) {
  QStringList files;
  for (int i = 0; i < count; ++i) files << fx.Png(QString("f%1.png").arg(i), 10, 10);
  return files;
}

}  // namespace

class TestResWindows : public QObject {
  Q_OBJECT

 private slots:
  // After batches of 5 and 3, only the last batch (IDs 6 to 8) is selected, and the anchor is the
  // last item added. No message is left open.
  void addAppendsAndSelectsTheNewItems() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles(Pngs(fx, 5));
    window->AddFiles(Pngs(fx, 3));
    TKelRes& res = window->Res();
    QCOMPARE(res.Count(), 8);
    QCOMPARE(IDs(res.Selection()), QList<int>({6, 7, 8}));
    QCOMPARE(res.AnchorItem->ID(), 8);
    QVERIFY(window->IsEdited());
    QVERIFY(!fx.messages.WaitOpen());
  }

  // The original strip is 400 x 100 split into 4 horizontal frames; each row's counts are
  // horizontal, vertical and total. At 200 x 50, 200 / 4 = 50 divides, so 4 frames are kept with
  // one message. At 202 x 50 the division fails, so frames reset to 1 and a message is shown. At
  // 400 x 50 frames also reset to 1, but with no message.
  void replaceKeepsFramesThatStillDivide_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("messages");
    QTest::newRow("200 x 50: both differ, 4 divides 200") << QSize(200, 50) << QList<int>{4, 1, 4} << 1;
    QTest::newRow("400 x 50: only the height differs") << QSize(400, 50) << QList<int>{1, 1, 1} << 0;
    QTest::newRow("202 x 50: 4 does not divide") << QSize(202, 50) << QList<int>{1, 1, 1} << 1;
  }
  void replaceKeepsFramesThatStillDivide() {
    QFETCH(QSize, size);
    QFETCH(QList<int>, counts);
    QFETCH(int, messages);
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles({fx.Png("strip.png", 400, 100)});
    auto* item = window->ImgRes().ImgItem(0);
    item->SetHorzFrameCount(4);
    window->ReplaceFiles({fx.Png("new.png", size.width(), size.height())});
    QCOMPARE(QList<int>({item->HorzFrameCount(), item->VertFrameCount(), item->TotalFrameCount()}),
             counts);
    QCOMPARE(fx.messages.Count(TScriptedMessages::kMsg), messages);
    // A shown message must carry ten lines.
    if (messages) QCOMPARE(fx.messages.Entries().last().lines.size(), 10);
  }

  // A non-recursive ".png" import takes only A.PNG, matching the extension in any case and naming
  // the item by the file's base name. The recursive import with both extensions adds A.PNG again
  // plus b.bmp and sub/c.png: 1 + 3 = 4.
  void importHonoursSubFoldersAndExtensionCase() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    const QString folder = fx.sources + "import/";
    QDir().mkpath(folder + "sub");
    QImage picture(5, 5, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.save(folder + "A.PNG", "PNG");
    picture.save(folder + "b.bmp", "BMP");
    picture.save(folder + "sub/c.png", "PNG");
    window->ImportFolder(folder, false, {".png"});
    QCOMPARE(window->Res().Count(), 1);
    QCOMPARE(window->Res().Item(0)->Name(), QString("A"));
    window->ImportFolder(folder, true, {".png", ".bmp"});
    QCOMPARE(window->Res().Count(), 4);
  }

  // AddFiles left both items selected; Delete empties them without removing them, so the count
  // stays 2.
  void deleteAsksOnlyWithTheOption() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles(Pngs(fx, 2));
    window->Delete();  // no settings: no question
    QCOMPARE(fx.messages.Count(TScriptedMessages::kYesNo), 0);
    QVERIFY(window->Res().Item(1)->Empty());
    QCOMPARE(window->Res().Count(), 2);
  }

  // A deleted picture shows only its ID: its name and sizes are gone.
  void deletedItemClearsThePropertyWindow() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles({fx.Png("star.png", 40, 30)});
    QTreeWidget* grid = window->PropWindow()->Grid();
    // Looks up a row by property name in column 2 and returns its value in column 1. A missing row
    // gives "<no row>", which differs from an empty value.
    auto value = [grid](const char* prop) {
      const QList<QTreeWidgetItem*> rows = grid->findItems(prop, Qt::MatchExactly | Qt::MatchRecursive, 2);
      return rows.isEmpty() ? QString("<no row>") : rows.first()->text(1);
    };
    QCOMPARE(value("Name"), QString("star"));
    QCOMPARE(value("ImageWidth"), QString("40"));
    window->Delete();
    QCOMPARE(value("ID"), QString("1"));
    QCOMPARE(value("Name"), QString());
    QCOMPARE(value("ImageWidth"), QString());
  }

  // The folder dialogs start at the desktop (or home), afterwards at the
  // folder chosen last in each of them; OK needs a folder that can be used.
  void folderDialogsStartAtTheLastChoice() {
    TResFixture fx;
    const QString chosen = fx.sources;
    {
      TdlgExportResImg dlg;
      QCOMPARE(dlg.SelectedFolder(), QDir::cleanPath(DesktopOrHome()));
      // A folder that does not exist is refused.
      QVERIFY(!dlg.Accepts(fx.sources + "missing"));
      dlg.SelectFolder(chosen);
      QVERIFY(dlg.OkButton()->isEnabled());
      dlg.OkButton()->click();
      QCOMPARE(dlg.Result(), int(TfrmBaseSelectDir::mrOK));
    }
    // A new export dialog starts at the folder chosen in the one before.
    QCOMPARE(TdlgExportResImg().SelectedFolder(), QDir::cleanPath(chosen));
    QCOMPARE(TdlgImportResImg().SelectedFolder(), QDir::cleanPath(DesktopOrHome()));  // its own memory
    TdlgExportResVoi voices;
    QCOMPARE(voices.SelectedFolder(), QDir::cleanPath(DesktopOrHome()));
  }

  // AddFiles selects all three, so Delete empties all of them and Destroy removes every emptied
  // item, leaving 0.
  void destroyRemovesEmptiedTail() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles(Pngs(fx, 3));
    window->Delete();
    window->Destroy();
    QCOMPARE(window->Res().Count(), 0);
    QVERIFY(fx.messages.Errors().isEmpty());
  }

  // The emptied item at position 1 is still listed as used by a spirit, so Destroy reports
  // Cant_DestroyRes and removes nothing. The list is cleared at the end because it holds the
  // address of a local spirit.
  void destroyRefusedWhileASpiritUsesTheItem() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles(Pngs(fx, 2));
    window->Delete();
    TKelSpiritImage spirit;
    auto* item = window->ImgRes().ImgItem(1);
    item->SpiritImageList().append(&spirit);
    window->Destroy();
    QCOMPARE(fx.messages.Errors(), QStringList{"Cant_DestroyRes"});
    QCOMPARE(window->Res().Count(), 2);
    item->SpiritImageList().clear();
  }

  // With eight blank items, ID 6 enables Forward5 while ID 5 does not; Backward100 is enabled from
  // both. Project state psNone then turns Add off.
  void forwardEnabledAboveTheDistance_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("ID 5") << 5 << false;
    QTest::newRow("ID 6") << 6 << true;
  }
  void forwardEnabledAboveTheDistance() {
    QFETCH(int, first);
    QFETCH(bool, enabled);
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    for (int i = 0; i < 8; ++i) window->Res().AppendBlank();
    window->SelectByID(first);
    window->UpdateActions();
    QCOMPARE(window->Action("Forward5")->isEnabled(), enabled);
    QVERIFY(window->Action("Backward100")->isEnabled());
    SetProjectState(psNone);
    window->UpdateActions();
    QVERIFY(!window->Action("Add")->isEnabled());
  }

  // Execute runs the dialog modally, so the zero timer fires inside its event loop. The timer
  // finds the dialog among the top-level widgets, sets 0 and ends it with 1. Execute must return
  // true and write 0 over the 7.
  void moveOffsetDialogAcceptsZero() {
    TResFixture fx;
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<TdlgMoveOffset*>(w)) {
          dlg->Offset()->setValue(0);
          dlg->Done(1);
        }
    });
    int value = 7;
    QVERIFY(TdlgMoveOffset::Execute(value));
    QCOMPARE(value, 0);
  }

  // Both items are selected. 8 frames divide 400 (50 each) but not 300, so the first item takes
  // the value and the second refuses. ApplyValue returns false as a whole, and the message names
  // ID 2.
  void imagePropertyRefusalsName() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles({fx.Png("a.png", 400, 100), fx.Png("b.png", 300, 100)});
    window->Res().SelectAll();
    window->PropWindow()->Rebuild();
    QVERIFY(!window->PropWindow()->ApplyValue("HorzFrameCount", "8"));
    // The first item took 8, the second (300 wide) refused: three lines naming it.
    QCOMPARE(window->ImgRes().ImgItem(0)->HorzFrameCount(), 8);
    QCOMPARE(fx.messages.Entries().last().lines,
             QStringList({"Invalid_PropValue ID:2", "InvRes_HorzFrame1", "InvRes_HorzFrame2"}));
  }

  // The 400 x 100 strip in 4 frames has 100 x 100 frames. Look switches to page 1, frame 4 is the
  // last one, and stepping up wraps to 1. ShowList sets the frame back to 0 and hides the test
  // panel.
  void frameTestWrapsPastTheLastFrame() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles({fx.Png("strip.png", 400, 100)});
    window->ImgRes().ImgItem(0)->SetHorzFrameCount(4);
    window->Look();
    QCOMPARE(window->Pages()->currentIndex(), 1);
    QSpinBox* frame = window->ImgProp()->FrameIndex();
    QVERIFY(frame->isEnabled());
    frame->setValue(4);
    QCOMPARE(window->Preview()->Bitmap().size(), QSize(100, 100));
    frame->stepUp();
    QCOMPARE(frame->value(), 1);
    window->ShowList();
    QCOMPARE(frame->value(), 0);
    QVERIFY(!window->ImgProp()->TestPanel()->isVisible());
  }

  // Two empty texts, both selected, are filled by one Text edit. "big" for FontSize is refused
  // with one error naming ID 1. Emitting itemDoubleClicked stands in for the user's double-click.
  void textEditsFillEmptyItems() {
    TResFixture fx;
    auto window = Open<TfrmResText>(fx);
    window->Add();
    window->Add();
    window->Res().SelectAll();
    QVERIFY(window->PropWindow()->ApplyValue("Text", "Hello"));
    QVERIFY(!window->Res().Item(1)->Empty());
    QVERIFY(!window->PropWindow()->ApplyValue("FontSize", "big"));
    QCOMPARE(fx.messages.Errors(), QStringList{"Invalid_PropValue ID:1"});
    window->Look();
    QVERIFY(window->Preview()->Bitmap().width() > 0);

    // A double-click on the yes/no row steps it for every selected text.
    QTreeWidget* grid = window->PropWindow()->Grid();
    const QList<QTreeWidgetItem*> rows = grid->findItems("FontBold", Qt::MatchExactly | Qt::MatchRecursive, 2);
    QCOMPARE(rows.size(), 1);
    emit grid->itemDoubleClicked(rows.first(), 1);
    QCOMPARE(window->TxtRes().TxtItem(0)->FontBold(), 1);
    QCOMPARE(window->TxtRes().TxtItem(1)->FontBold(), 1);
  }

  // CanPlay needs exactly one selected item as anchor, and that item must not be empty. AddFiles
  // leaves both selected, so it is false at first.
  void voicePlayNeedsOneFilledItem() {
    TResFixture fx;
    auto window = Open<TfrmResVoice>(fx);
    window->AddFiles({fx.File("a.mp3", "x"), fx.File("b.wav", "y")});
    QVERIFY(!window->CanPlay());  // two selected
    window->Res().ClearSelection();
    window->Res().SelectItem(window->Res().Item(0));
    window->Res().AnchorItem = window->Res().Item(0);
    QVERIFY(window->CanPlay());
    window->Res().Item(0)->Clear();
    QVERIFY(!window->CanPlay());
    QVERIFY(window->CloseProject());
  }

  // A snapshot of the asset folder is taken after the save. Closing after a replace must leave the
  // folder byte for byte as saved and the window not edited.
  void closeWithoutSavingRestoresFiles() {
    TResFixture fx;
    auto window = Open<TfrmResImage>(fx);
    window->AddFiles(Pngs(fx, 2));
    QVERIFY(window->SaveProject());
    const auto saved = TResFixture::Snapshot(ImageAssetsDir());
    window->ReplaceFiles({fx.Png("z.png", 3, 3)});
    QVERIFY(window->IsEdited());
    QVERIFY(window->CloseProject());
    QVERIFY(!window->IsEdited());
    QCOMPARE(TResFixture::Snapshot(ImageAssetsDir()), saved);
  }
};

QTEST_MAIN(TestResWindows)
#include "test_res_windows_ui.moc"
