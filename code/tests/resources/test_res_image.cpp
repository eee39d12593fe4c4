// Image resources: the frame-count and content setters, frame display,
// adding pictures (appending or reusing empty items) and the refresh of a
// picture edited outside.
#include <QtTest>

#include "common/resources_fixture.h"
#include "resources/uKelImgRes.h"
#include "shell/uSettingLanguage.h"

// Each slot builds its own fixture and resource list, so the item made by Strip is ID 1 in a fresh
// list.
class TestResImage : public QObject {
  Q_OBJECT

  // A 400 x 100 strip of four frames.
  static TKelImgResItem* Strip(TResFixture& fx, TKelImgRes& res) {
    // In a fresh list this appends ID 1, which the size message later shows as "#1".
    auto* item = static_cast<TKelImgResItem*>(
        res.AddFromFile(fx.Png("strip.png", 400, 100), ImageAssetsDir(), 1, false));
    // 400 / 4 gives 100-pixel frames, and the total follows to all 4 frames.
    item->SetHorzFrameCount(4);
    return item;
  }

 private slots:
  // Across must be above 0 and divide the width: 400/8 is 50, but 400/3 is not whole. Down must
  // divide the height of 100, and the total then becomes across times down (4 x 2 = 8). The total
  // must lie between 0 and that product, with 0 standing for all frames. A refused value raises
  // InvalidValueError and leaves 4, 1, 4.
  void frameCountSetters_data() {
    QTest::addColumn<QString>("prop");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QList<int>>("counts");  // across, down, total afterwards
    QTest::newRow("across 3 does not divide 400") << "HorzFrameCount" << 3 << true << QList<int>{4, 1, 4};
    QTest::newRow("across 8 keeps all frames used") << "HorzFrameCount" << 8 << false << QList<int>{8, 1, 8};
    QTest::newRow("across 0") << "HorzFrameCount" << 0 << true << QList<int>{4, 1, 4};
    QTest::newRow("down 3 does not divide 100") << "VertFrameCount" << 3 << true << QList<int>{4, 1, 4};
    QTest::newRow("down 2") << "VertFrameCount" << 2 << false << QList<int>{4, 2, 8};
    QTest::newRow("total 9 too many") << "TotalFrameCount" << 9 << true << QList<int>{4, 1, 4};
    QTest::newRow("total 3") << "TotalFrameCount" << 3 << false << QList<int>{4, 1, 3};
    QTest::newRow("total 0 means all") << "TotalFrameCount" << 0 << false << QList<int>{4, 1, 4};
    QTest::newRow("total -1") << "TotalFrameCount" << -1 << true << QList<int>{4, 1, 4};
  }
  void frameCountSetters() {
    QFETCH(QString, prop);
    QFETCH(int, value);
    QFETCH(bool, refused);
    QFETCH(QList<int>, counts);
    TResFixture fx;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    bool raised = false;
    try {
      // Values go in as strings through SetProp, selected by property name.
      item->SetProp(prop, QString::number(value));
    } catch (const InvalidValueError&) {
      raised = true;
    }
    QCOMPARE(raised, refused);
    QCOMPARE(QList<int>({item->HorzFrameCount(), item->VertFrameCount(), item->TotalFrameCount()}),
             counts);
  }

  // A total set below the full count stays at 3 when across changes, whereas a full total follows
  // the new count (see the "across 8" row). The frame width becomes 400 / 8 = 50.
  void partialTotalSurvivesAcrossChange() {
    TResFixture fx;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    item->SetTotalFrameCount(3);
    item->SetHorzFrameCount(8);
    QCOMPARE(item->TotalFrameCount(), 3);
    QCOMPARE(item->SingleFrameWidth(), 50);
  }

  // A blank item takes these setters without raising, and every value stays 0 or empty.
  void emptyItemTakesZero() {
    TResFixture fx;
    TKelImgRes res;
    res.AppendBlank();
    auto* item = res.ImgItem(0);
    item->SetHorzFrameCount(4);
    item->SetTotalFrameCount(7);
    item->SetImageContent("abc");
    QCOMPARE(item->HorzFrameCount(), 0);
    QCOMPARE(item->TotalFrameCount(), 0);
    QCOMPARE(item->ImageContent(), QString());
    QCOMPARE(item->SingleFrameWidth(), 0);
    QCOMPARE(item->ImageFile(), QString());
  }

  // "raises" means InvalidValueError is thrown, and "error" is a message reported instead of
  // throwing. A repeated character raises and non-ASCII is reported as InvRes_EnglishContent;
  // neither case stores anything. Signs and the empty string are accepted.
  void imageContent_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("raises");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ten digits") << "0123456789" << false << "" << "0123456789";
    QTest::newRow("repeated character") << "0012" << true << "" << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("12\xe4\xb8\xad") << false << "InvRes_EnglishContent" << "";
    QTest::newRow("digits with signs") << "0123456789+-" << false << "" << "0123456789+-";
    QTest::newRow("empty") << "" << false << "" << "";
  }
  void imageContent() {
    QFETCH(QString, value);
    QFETCH(bool, raises);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    TResFixture fx;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    bool raised = false;
    try {
      item->SetImageContent(value);
    } catch (const InvalidValueError&) {
      raised = true;
    }
    QCOMPARE(raised, raises);
    QCOMPARE(fx.messages.Errors(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(item->ImageContent(), stored);
  }

  // Frame 0 shows the whole 400 x 100 sheet and reports 1. Any other frame shows one 100 x 100
  // cell, and 5, being past the four frames, comes back as 1.
  void showFrame_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QSize>("size");
    QTest::newRow("0: whole sheet") << 0 << 1 << QSize(400, 100);
    QTest::newRow("2") << 2 << 2 << QSize(100, 100);
    QTest::newRow("5 wraps to 1") << 5 << 1 << QSize(100, 100);
  }
  void showFrame() {
    QFETCH(int, frame);
    QFETCH(int, shown);
    QFETCH(QSize, size);
    TResFixture fx;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    TKelImgResItem preview;
    // The item keeps no picture while out of view, so its content is loaded before the preview
    // copies from it.
    item->LoadContent();
    preview.CopyPreviewFrom(*item);
    QCOMPARE(preview.ShowFrame(frame), shown);
    QCOMPARE(preview.Bitmap().size(), size);
  }

  // After three items, start ID 1 appends ID 4. Start ID 10 places the item at 10 and fills IDs 4
  // to 9 with empty items, so Count equals the ID in both rows.
  void addAppends_data() {
    QTest::addColumn<int>("startID");
    QTest::addColumn<int>("id");
    QTest::newRow("start 1 after three") << 1 << 4;
    QTest::newRow("start 10 leaves a gap") << 10 << 10;
  }
  void addAppends() {
    QFETCH(int, startID);
    QFETCH(int, id);
    TResFixture fx;
    TKelImgRes res;
    const QString dir = ImageAssetsDir();
    for (int i = 0; i < 3; ++i) res.AddFromFile(fx.Png("x.png", 4, 4), dir, 1, false);
    // Clears the selection so that it ends up holding only the new item.
    res.ClearSelection();
    auto* item = static_cast<TKelImgResItem*>(
        res.AddFromFile(fx.Png("Hero.PNG", 64, 32), dir, startID, false));
    QCOMPARE(item->ID(), id);
    QCOMPARE(res.Count(), id);
    QCOMPARE(item->Name(), QString("Hero"));
    // The file name is the ID padded to five digits, keeping the source extension's case, e.g. ID
    // 10 gives 00010.PNG. ImageExt reports the extension in lower case.
    QCOMPARE(item->CurFile, dir + QString("%1.PNG").arg(id, 5, 10, QChar('0')));
    QCOMPARE(item->ImageExt(), QString("png"));
    QVERIFY(QFileInfo::exists(item->CurFile));
    QCOMPARE(QSize(item->ImageWidth(), item->ImageHeight()), QSize(64, 32));
    QCOMPARE(QList<int>({item->HorzFrameCount(), item->VertFrameCount(), item->TotalFrameCount()}),
             QList<int>({1, 1, 1}));
    // Indices 3 to id-2 are IDs 4 to id-1. For ID 4 the loop checks nothing.
    for (int i = 3; i < id - 1; ++i) QVERIFY(res.Item(i)->Empty());
    QCOMPARE(res.Selection(), QList<TKelResItem*>{item});
    // Out of view the cell keeps no pictures.
    QVERIFY(!item->HasSourceImage());
  }

  void addReusesEmptyItemsFromStartID() {
    TResFixture fx;
    TKelImgRes res;
    const QString dir = ImageAssetsDir();
    // Builds IDs 1 to 6, with blanks at 2 and 5.
    for (int id = 1; id <= 6; ++id) {
      if (id == 2 || id == 5)
        res.AppendBlank();
      else
        res.AddFromFile(fx.Png("x.png", 4, 4), dir, 1, false);
    }
    res.ClearSelection();
    // With reuse on and start 3, the first empty item at or after ID 3 is 5. Once it is filled
    // none is left, so the next add appends 7, and blank 2, below the start, stays empty.
    QCOMPARE(res.AddFromFile(fx.Png("a.png", 4, 4), dir, 3, true)->ID(), 5);
    QCOMPARE(res.AddFromFile(fx.Png("b.png", 4, 4), dir, 3, true)->ID(), 7);
    QVERIFY(res.ItemByID(2)->Empty());
  }

  // Content that is not a picture is still copied in as 00001.png, but the item is empty, with
  // zero size and frame counts.
  void unreadablePictureIsCopiedButEmpty() {
    TResFixture fx;
    TKelImgRes res;
    auto* item = static_cast<TKelImgResItem*>(
        res.AddFromFile(fx.File("broken.png", "not a picture"), ImageAssetsDir(), 1, false));
    QVERIFY(item->Empty());
    QVERIFY(QFileInfo::exists(ImageAssetsDir() + "00001.png"));
    QCOMPARE(item->ImageWidth(), 0);
    QCOMPARE(item->HorzFrameCount(), 0);
  }

  // Any size change brings the message and makes ReloadAndCheck return false. At 350 wide, 4
  // across no longer divides the width, so the counts go back to 1, 1, 1. 800 divides by 4, so the
  // counts are kept.
  void refreshAfterOutsideEdit_data() {
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<bool>("message");
    QTest::newRow("350 wide: counts reset") << QSize(350, 100) << QList<int>{1, 1, 1} << true;
    QTest::newRow("800 wide: counts kept") << QSize(800, 100) << QList<int>{4, 1, 4} << true;
    QTest::newRow("same size: silent") << QSize(400, 100) << QList<int>{4, 1, 4} << false;
  }
  void refreshAfterOutsideEdit() {
    QFETCH(QSize, newSize);
    QFETCH(QList<int>, counts);
    QFETCH(bool, message);
    TResFixture fx;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    QImage edited(newSize, QImage::Format_ARGB32);
    edited.fill(Qt::blue);
    // Overwrites the item's own file, as an edit made outside the program would.
    QVERIFY(edited.save(item->CurFile));
    QCOMPARE(item->ReloadAndCheck(), !message);
    QCOMPARE(fx.messages.Count(TScriptedMessages::kMsg), message ? 1 : 0);
    QCOMPARE(QSize(item->ImageWidth(), item->ImageHeight()), newSize);
    QCOMPARE(QList<int>({item->HorzFrameCount(), item->VertFrameCount(), item->TotalFrameCount()}),
             counts);
    if (message) {
      const QStringList lines = fx.messages.Entries().last().lines;
      // With no language table, the ten lines come back as their keys, Msg_DiffResImgSize1 to
      // Msg_DiffResImgSize10.
      QCOMPARE(lines.size(), 10);
      QCOMPARE(lines.first(), QString("Msg_DiffResImgSize1"));
      QCOMPARE(lines.last(), QString("Msg_DiffResImgSize10"));
    }
    // After the check, the source picture is not kept.
    QVERIFY(!item->HasSourceImage());
  }

  // Every placeholder of the size message is filled, each line with its
  // own meaning of "{oh}" (old height on line 1, old frames across on line 10).
  void sizeMessagePlaceholders() {
    TResFixture fx;
    TSettLang_Language lang;
    // The table holds four of the ten lines. The name source returns "Chinese", so this table
    // becomes the current one.
    lang.Name = "Chinese";
    lang.Msg.Add("Msg_DiffResImgSize1", "#{id}: {nw}x{nh} was {ow}x{oh}");
    lang.Msg.Add("Msg_DiffResImgSize8", "item {id} {id}");
    lang.Msg.Add("Msg_DiffResImgSize9", "{nw}x{nh}/{ow}x{oh}");
    lang.Msg.Add("Msg_DiffResImgSize10", "{nh},{nv},{nt} was {oh},{ov},{ot}");
    TSettingLanguage tables;
    tables.AddLanguage(lang);
    tables.SetCurrentNameSource([] { return QString("Chinese"); });
    App().Language = &tables;
    TKelImgRes res;
    TKelImgResItem* item = Strip(fx, res);
    QImage edited(350, 100, QImage::Format_ARGB32);
    edited.fill(Qt::blue);
    edited.save(item->CurFile);
    item->ReloadAndCheck();
    // App().Language is reset so that later slots in the same process get the raw keys again.
    App().Language = nullptr;
    const QStringList lines = fx.messages.Entries().last().lines;
    QCOMPARE(lines[0], QString("#1: 350x100 was 400x100"));
    // Both {id} placeholders on one line are filled.
    QCOMPARE(lines[7], QString("item 1 1"));
    QCOMPARE(lines[8], QString("350x100/400x100"));
    QCOMPARE(lines[9], QString("1,1,1 was 4,1,4"));
  }
};

QTEST_MAIN(TestResImage)
#include "test_res_image.moc"
