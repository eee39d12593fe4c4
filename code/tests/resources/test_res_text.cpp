// Text resources: defaults, rendering of multi-line text, emptying, and the
// identifier lookup the spirits use.
#include <QFontMetrics>
#include <QtTest>

#include "common/resources_fixture.h"
#include "model/uKelDraw.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelTxtRes.h"

// Each private slot is one test that QtTest runs; a slot with a matching _data slot runs once for
// each row that slot adds.
class TestResText : public QObject {
  Q_OBJECT

 private slots:
  // With the first argument true, AddNew leaves the new item as the only selected one. A fresh
  // text is empty, size 20, not bold, with an opaque font colour and a fully transparent back.
  void newTextDefaults() {
    TResFixture fx;
    TKelTxtRes res;
    TKelTxtResItem* item = res.AddNew(true, 1);
    QVERIFY(item->Empty());
    QCOMPARE(item->Text(), QString());
    QCOMPARE(item->FontSize(), 20);
    QCOMPARE(item->FontBold(), 0);
    QCOMPARE(item->FontColorA(), 255);
    QCOMPARE(item->BackColorA(), 0);
    QCOMPARE(item->PropText("FontColorStr"), QString("#000000"));
    QCOMPARE(item->PropText("BackColorStr"), QString("#FFFFFF"));
    QCOMPARE(res.Selection().size(), 1);
  }

  // Two AddNew(false, 1) calls give IDs 1 and 2, so an empty item already holding ID 1 is not
  // handed out again. Asking for 6 yields ID 6, and the item at position 4 in the gap below it
  // exists and is empty.
  void addNewNeverReusesEmptyTexts() {
    TResFixture fx;
    TKelTxtRes res;
    res.AddNew(false, 1);
    QCOMPARE(res.AddNew(false, 1)->ID(), 2);
    QCOMPARE(res.AddNew(false, 6)->ID(), 6);
    QVERIFY(res.TxtItem(4)->Empty());
  }

  // The measuring font is what KelTextFont gives for an empty name, size 20, not bold, which are
  // the item's defaults. "there" is the wider line, so it sets the width, and two lines give twice
  // the line height.
  void twoLinesRenderAsWideAsTheWiderLine() {
    TResFixture fx;
    TKelTxtResItem item;
    item.SetText("Hi\nthere");
    const QImage image = item.RenderText();
    const QFontMetrics fm(KelDraw::KelTextFont(QString(), 20, false));
    QCOMPARE(image.width(), fm.horizontalAdvance("there"));
    QCOMPARE(image.height(), 2 * fm.height());
  }

  // Each row writes one property as text and reads another back. 16711680 is 0xFF0000 and reads
  // back as blue 255, so red sits in the low byte. Likewise 1193046 (0x123456) shows as "#563412".
  // Alpha is a separate property and keeps its own 128.
  void colourBytes_data() {
    QTest::addColumn<QString>("prop");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("expected");
    QTest::newRow("red byte") << "FontColor" << "255" << "FontColorR" << "255";
    QTest::newRow("blue byte") << "FontColor" << "16711680" << "FontColorB" << "255";
    QTest::newRow("text form") << "BackColor" << "1193046" << "BackColorStr" << "#563412";
    QTest::newRow("alpha kept") << "FontColorA" << "128" << "FontColorA" << "128";
  }
  void colourBytes() {
    QFETCH(QString, prop);
    QFETCH(QString, value);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    TResFixture fx;
    TKelTxtResItem item;
    item.SetProp(prop, value);
    QCOMPARE(item.PropText(read), expected);
  }

  // Emptying the text keeps the style (size 33); only Clear resets it to the default 20.
  void emptyingTextKeepsStyleUntilDelete() {
    TResFixture fx;
    TKelTxtRes res;
    res.SetViewport(800, 300);
    res.Resize();
    TKelTxtResItem* item = res.AddNew(false, 1);
    item->SetText("abc");
    item->SetFontSize(33);
    res.PaintVisible();
    QVERIFY(item->HasBitmap());
    QCOMPARE(item->Bitmap().width(), 385);
    item->SetText(QString());
    QVERIFY(item->Empty());
    QCOMPARE(item->FontSize(), 33);
    // The picture area shows the magenta empty mark.
    const QRect area = item->PictureArea();
    QCOMPARE(item->Bitmap().pixel(area.center()), KelDraw::kPlaceholder);
    item->SetText("x");
    // Clear on a filled item returns true and restores the default font size; a second Clear finds
    // nothing to undo and returns false.
    QVERIFY(item->Clear());
    QCOMPARE(item->FontSize(), 20);
    QVERIFY(!item->Clear());
  }

  // A cell in view is rendered once: a repaint (a scroll step) leaves its
  // picture untouched, while every change of its text or style shows at once.
  void cellInViewIsRenderedOnceAndFollowsChanges() {
    TKelTxtRes res;
    res.SetViewport(800, 600);
    res.Resize();
    TKelTxtResItem* item = res.AddNew(false, 1);
    TKelTxtResItem* twin = res.AddNew(false, 2);
    res.PaintVisible();
    QVERIFY(item->HasBitmap());
    item->SetText("Hello");
    // QImage::cacheKey changes whenever the image data is replaced or modified, so an equal key
    // after another PaintVisible shows the cell was not drawn again.
    const qint64 drawn = item->Bitmap().cacheKey();
    res.PaintVisible();
    QCOMPARE(item->Bitmap().cacheKey(), drawn);
    const QImage small = item->SourceImage();
    // A style change must redraw the cell at once, with no PaintVisible in between, and the larger
    // font gives a source image of another size.
    item->SetFontSize(40);
    QVERIFY(item->Bitmap().cacheKey() != drawn);
    QVERIFY(item->SourceImage().size() != small.size());
    // The same text and style in another cell render alike.
    twin->SetText("Hello");
    twin->SetFontSize(40);
    res.PaintVisible();
    // QImage equality compares pixels, so both cells must render the same picture for the same
    // text and size.
    QCOMPARE(twin->SourceImage(), item->SourceImage());
  }

  // Text that cannot be converted raises InvalidValueError. FontColorStr is refused even for
  // well-formed colour text, though PropText reads it. The failed sets leave FontSize at its
  // default 20.
  void propertyTextConversionRefusesGarbage() {
    TResFixture fx;
    TKelTxtResItem item;
    QVERIFY_THROWS_EXCEPTION(InvalidValueError, item.SetProp("FontSize", "big"));
    QVERIFY_THROWS_EXCEPTION(InvalidValueError, item.SetProp("FontColorStr", "#FFFFFF"));
    QCOMPARE(item.FontSize(), 20);
  }

  // The two blank images get IDs 1 and 2 and the text gets ID 3; IDs 0 and 3 find no image. After
  // ExchangeItems swaps the images, the same reference object reports ID 1 and is found by 1. So
  // lookup goes by the current ID, not the one at registration.
  void lookupFindsItemsByCurrentID() {
    TResFixture fx;
    TKelImgRes images;
    TKelTxtRes texts;
    images.AppendBlank();
    images.AppendBlank();
    texts.AddNew(false, 3);
    {
      TKelResCollectionsLookup lookup(&images, &texts);
      lookup.Register();
      QCOMPARE(ResLookup(), &lookup);
      TKelImgResRef* second = ResLookup()->ImageItemByID(2);
      QCOMPARE(second->ResID(), 2);
      QVERIFY(!ResLookup()->ImageItemByID(3));
      QVERIFY(!ResLookup()->ImageItemByID(0));
      QCOMPARE(ResLookup()->TextItemByID(3)->ResID(), 3);
      images.ExchangeItems(images.Item(0), images.Item(1));
      QCOMPARE(second->ResID(), 1);
      QCOMPARE(ResLookup()->ImageItemByID(1), second);
    }
    // Leaving the block destroys the registered lookup, and ResLookup() returns null again.
    QVERIFY(!ResLookup());
  }
};

QTEST_MAIN(TestResText)
#include "test_res_text.moc"
