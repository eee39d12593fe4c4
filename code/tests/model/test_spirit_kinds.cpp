// The seven spirit kinds: defaults, setters, size following the resource,
// drawing into the canvas item, and the agreement between the shipped class
// descriptions and the published properties.
#include <QtTest>

#include "common/kelmodel_fixture.h"
#include "model/uKelDraw.h"
#include "shell/uSettingConfig.h"

namespace {

// A sheet whose cells are filled with distinct opaque colours, row by row.
void PaintCells(TFakeImgRes& res, const QList<QRgb>& colours) {
  // Cells are visited row by row with k counting them, so colours go in reading order and repeat
  // when the list is shorter than the cell count; on a 2×2 sheet the third colour lands at row 1,
  // column 0.
  QImage& sheet = res.MutablePicture();
  int k = 0;
  for (int row = 0; row < res.VertFrameCount(); ++row)
    for (int col = 0; col < res.HorzFrameCount(); ++col, ++k)
      for (int y = 0; y < res.SingleFrameHeight(); ++y)
        for (int x = 0; x < res.SingleFrameWidth(); ++x)
          sheet.setPixel(col * res.SingleFrameWidth() + x, row * res.SingleFrameHeight() + y,
                         colours[k % colours.size()]);
}

QRgb PixelAt(TKelSpirit* s, int x, int y) { return s->BitmapItem()->Bitmap().pixel(x, y); }

}  // namespace

class TestSpiritKinds : public QObject {
  Q_OBJECT

 private slots:
  void NewImageHasDefaultSizeAndPlaceholder() {
    TKelModelFixture f;
    TKelSpiritImage* s = f.Image();
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(64, 48));
    QCOMPARE(s->SizeRelaWidth(), 64);
    QCOMPARE(s->ImgResID(), 0);
    QCOMPARE(PixelAt(s, 0, 0), KelDraw::kPlaceholder);
  }

  void DefaultSizesComeFromConfiguration() {
    TKelModelFixture f;
    QTemporaryDir tmp;
    QFile ini(tmp.path() + "/Config.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[System]\r\nDefNullSpiritSize_ImageWidth=80\r\nDefNullSpiritSize_ImageHeight=0\r\n"
              "DefNullSpiritSize_ImgTxtWidth=150\r\nDefNullSpiritSize_ImgTxtHeight=40\r\n");
    ini.close();
    TSettingConfig config(tmp.path() + "/Config.ini");
    // App().Config is global: it points at this file only while the two spirits are created and is
    // reset before any check, so the sizes are taken at creation.
    App().Config = &config;
    TKelSpiritImage* image = f.Image();
    auto* imageText = f.New<TKelSpiritImageText>(stImageText);
    App().Config = nullptr;
    QCOMPARE(QSize(image->Width(), image->Height()), QSize(80, 48));  // 0 keeps the built-in value
    QCOMPARE(QSize(imageText->Width(), imageText->Height()), QSize(150, 40));
  }

  void ImageResourceId() {
    TFakeImgRes one(1, 30, 20), two(2, 10, 10);
    TKelModelFixture f;
    f.lookup.images = {{1, &one}, {2, &two}};
    TKelSpiritImage* s = f.Image();
    // A zero ID is rejected as an invalid value, an unknown ID such as 7 is refused with a message
    // key, and the ID stays 0.
    QCOMPARE(SetPublishedProperty(s, "ImgResID", 0), TSetPropResult::InvalidValue);
    QCOMPARE(f.RefusalOf([&] { s->SetImgResID(7); }), QString("InvSpirit_ResIDNotExist"));
    QCOMPARE(s->ImgResID(), 0);

    s->SetImgResID(1);
    QCOMPARE(s->ImgResID(), 1);
    // Setting ID 1 registers the spirit in that resource's users list; switching to 2 moves it
    // across, and deleting the spirit removes it, so no resource is left pointing at it.
    QCOMPARE(one.users, QList<TKelSpirit*>{s});
    QCOMPARE(PixelAt(s, 0, 0), 0xFF0000FFu);  // the picture replaced the placeholder
    s->SetImgResID(2);
    QVERIFY(one.users.isEmpty());
    QCOMPARE(two.users, QList<TKelSpirit*>{s});
    f.project->DeleteSpirit(s);
    QVERIFY(two.users.isEmpty());
  }

  void BlankItemShowsPlaceholder() {
    TFakeImgRes res(1, 30, 20);
    TKelModelFixture f;
    // The blank resource still exists, so the ID is accepted, but the placeholder is drawn and the
    // reported resource width is the 64 default rather than 30.
    res.blank = true;
    f.lookup.images = {{1, &res}};
    TKelSpiritImage* s = f.Image();
    s->SetImgResID(1);
    QCOMPARE(s->ImgResID(), 1);  // the spirit keeps its resource
    QCOMPARE(PixelAt(s, 0, 0), KelDraw::kPlaceholder);
    QCOMPARE(s->GetResourceWidth(), 64);
  }

  // The model never asks: the view asks before it pushes the change, when
  // SizeModeChangesSize says the spirit would be resized.
  void ResourceModeFollowsResource() {
    TFakeImgRes res(3, 30, 20);
    TKelModelFixture f;
    f.lookup.images = {{3, &res}};
    TKelSpiritImage* s = f.Image();
    s->SetImgResID(3);
    // SizeModeChangesSize(2) is true because the resource's 30×20 differs from the 64×48 default;
    // mode 1 is not expected to change the size.
    QVERIFY(s->SizeModeChangesSize(2));
    QVERIFY(!s->SizeModeChangesSize(1));
    // Entering Resource mode takes the resource's size, stores its ID as SizeParentID, sets
    // SizeRelaWidth to 10000 and WidthCalcMode to 1, after which asking again reports no change.
    s->SetSizeCalcMode(2);
    QCOMPARE(f.messages.Entries().size(), 0);
    QCOMPARE(s->SizeCalcMode(), 2);
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(30, 20));
    QCOMPARE(s->SizeParentID(), 3);
    QCOMPARE(s->SizeRelaWidth(), 10000);
    QCOMPARE(s->WidthCalcMode(), 1);
    QVERIFY(!s->SizeModeChangesSize(2));

    // Another size (a drag, a typed width) ends the Resource mode.
    s->SetWidth(45);
    // The typed width replaces 10000 as SizeRelaWidth, and SizeParentID returns to 0.
    QCOMPARE(s->Width(), 45);
    QCOMPARE(s->SizeCalcMode(), 0);
    QCOMPARE(s->SizeParentID(), 0);
    QCOMPARE(s->SizeRelaWidth(), 45);
  }

  void ResourceModeWithMatchingSizeKeepsSize() {
    TFakeImgRes res(1, 64, 48);
    TKelModelFixture f;
    f.lookup.images = {{1, &res}};
    TKelSpiritImage* s = f.Image();
    s->SetImgResID(1);
    // The resource is 64×48, the default size, so Resource mode is reported as no change and the
    // size stays; a text spirit rejects mode 2 outright.
    QVERIFY(!s->SizeModeChangesSize(2));
    s->SetSizeCalcMode(2);
    QCOMPARE(s->SizeCalcMode(), 2);
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(64, 48));
    QCOMPARE(SetPublishedProperty(f.Text(), "SizeCalcMode", 2), TSetPropResult::InvalidValue);
  }

  void MultiFrameShowsChosenFrame() {
    // Four 10×10 cells in a 2×2 sheet; frames count from 1 in reading order, so frame 1 is the red
    // cell and frame 3 the first cell of the second row.
    TFakeImgRes res(1, 10, 10, 2, 2);
    TKelModelFixture f;
    PaintCells(res, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    f.lookup.images = {{1, &res}};
    auto* s = f.New<TKelSpiritMultiFrame>(stMultiFrame);
    s->SetImgResID(1);
    QCOMPARE(s->Frame(), 1);
    QCOMPARE(PixelAt(s, 5, 5), 0xFFFF0000u);
    s->SetFrame(3);
    QCOMPARE(PixelAt(s, 5, 5), 0xFF0000FFu);
    s->SetFrame(6);  // frames wrap round the sheet
    QCOMPARE(PixelAt(s, 5, 5), 0xFF00FF00u);
    // Frame 6 lands on cell (6 − 1) mod 4 + 1 = 2, the green one; Frame 0 is rejected and the
    // stored value stays 6, so the wrap is not applied to what is stored.
    QCOMPARE(SetPublishedProperty(s, "Frame", 0), TSetPropResult::InvalidValue);
    QCOMPARE(s->Frame(), 6);
  }

  void NumberKeepsWidthPerCharacter_data() {
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<int>("oldWidth");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newWidth");
    // Width per character is old width over old length: 90 / 3 = 30 gives 60 for two digits; empty
    // text counts as the sheet's 10 frames, so 100 / 10 = 10 gives 20, and 60 / 2 = 30 gives 10 ×
    // 30 = 300.
    QTest::newRow("three to two") << "123" << 90 << "45" << 60;
    QTest::newRow("empty to two uses the frame count") << "" << 100 << "45" << 20;
    QTest::newRow("two to empty") << "45" << 60 << "" << 300;
  }
  void NumberKeepsWidthPerCharacter() {
    QFETCH(QString, oldText);
    QFETCH(int, oldWidth);
    QFETCH(QString, newText);
    QFETCH(int, newWidth);
    TFakeImgRes digits(1, 30, 40, 10, 1, "0123456789");
    TKelModelFixture f;
    f.lookup.images = {{1, &digits}};
    auto* s = f.New<TKelSpiritNumber>(stNumber);
    s->SetImgResID(1);
    s->SetFrameText(oldText);
    s->SetWidth(oldWidth);
    s->SetFrameText(newText);
    QCOMPARE(s->Width(), newWidth);
    QCOMPARE(s->SizeRelaWidth(), newWidth);
  }

  void NumberWithoutMappedFramesShowsSheet() {
    TFakeImgRes digits(1, 30, 40, 10, 1, "0123456789");
    TKelModelFixture f;
    f.lookup.images = {{1, &digits}};
    auto* s = f.New<TKelSpiritNumber>(stNumber);
    s->SetImgResID(1);
    s->SetFrameText("x-");
    f.messages.QueueAnswer(mrYes);
    s->SetSizeCalcMode(2);
    // Neither 'x' nor '-' is a mapped character, so the whole sheet gives the size: ten 30-pixel
    // frames make 300×40.
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(300, 40));
    QCOMPARE(s->BitmapItem()->Bitmap().size(), QSize(300, 40));
    s->SetFrameText("907");
    // Three mapped digits give 3 × 30 = 90, and a text change, unlike SetWidth, leaves Resource
    // mode on.
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(90, 40));
    QCOMPARE(s->SizeCalcMode(), 2);
  }

  void NineGridKeepsCorners() {
    TFakeImgRes res(1, 30, 30);
    TKelModelFixture f;
    QImage& sheet = res.MutablePicture();
    sheet.fill(0xFF00FF00);  // centre and sides green
    const QRgb corners[] = {0xFFFF0000, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
    // A 30×30 sheet with 10×10 corners in four colours and green elsewhere, matching the 10-pixel
    // edges set below.
    const QPoint origins[] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    for (int i = 0; i < 4; ++i)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) sheet.setPixel(origins[i].x() + x, origins[i].y() + y, corners[i]);
    f.lookup.images = {{1, &res}};
    auto* s = f.New<TKelSpirit9Grid>(st9Grid);
    QCOMPARE(s->CanDragSize(), 1);
    s->SetImgResID(1);
    s->SetWidth(200);
    s->SetHeight(100);
    for (const char* edge : {"LeftEdge", "TopEdge", "RightEdge", "BottomEdge"})
      QCOMPARE(SetPublishedProperty(s, edge, 10), TSetPropResult::Ok);
    QCOMPARE(SetPublishedProperty(s, "LeftEdge", -1), TSetPropResult::InvalidValue);
    // Corners keep their 10×10 size in the 200×100 output: (9,9) is the last top-left corner
    // pixel, (190,0) the first top-right one since 200 − 10 = 190; just past a corner and in the
    // middle only green appears.
    const QImage& out = s->BitmapItem()->Bitmap();
    QCOMPARE(out.size(), QSize(200, 100));
    QCOMPARE(out.pixel(9, 9), corners[0]);
    QCOMPARE(out.pixel(190, 0), corners[1]);
    QCOMPARE(out.pixel(0, 90), corners[2]);
    QCOMPARE(out.pixel(199, 99), corners[3]);
    QCOMPARE(out.pixel(10, 10), 0xFF00FF00u);
    QCOMPARE(out.pixel(100, 50), 0xFF00FF00u);
    QCOMPARE(out.pixel(189, 89), 0xFF00FF00u);
  }

  void AutoSizeEndsRelativeModeAndWrapping() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    // AutoSize is turned off first so that Relative mode and wrapping can be set; turning it back
    // on clears both and sizes the text to its measured size.
    t->SetAutoSize(0);
    t->SetSizeCalcMode(1);
    t->SetWordWrap(1);
    t->SetAutoSize(1);
    QCOMPARE(t->SizeCalcMode(), 0);
    QCOMPARE(t->WordWrap(), 0);
    QCOMPARE(QSize(t->Width(), t->Height()), t->MeasuredSize());
    // Switching the mode to Relative or wrapping on ends auto-sizing again.
    t->SetSizeCalcMode(1);
    QCOMPARE(t->AutoSize(), 0);
    t->SetSizeCalcMode(0);
    t->SetAutoSize(1);
    t->SetWordWrap(1);
    QCOMPARE(t->AutoSize(), 0);
  }

  void ManualResizeEndsAutoSize() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    QVERIFY(t->Width() > 0);
    QCOMPARE(t->AutoSize(), 1);
    t->SetFontSize(30);  // auto-size follows the font
    QCOMPARE(QSize(t->Width(), t->Height()), t->MeasuredSize());
    // A manual width ends AutoSize, and the item's bitmap is redrawn at the new width rather than
    // the measured one.
    t->SetWidth(t->Width() + 40);
    QCOMPARE(t->AutoSize(), 0);
    QCOMPARE(t->BitmapItem()->Bitmap().width(), t->Width());
  }

  void TextDrawsIntoItsItem() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    t->SetFontColor(0x0000FF);  // red
    t->SetBackColor(0xFF0000);  // blue
    t->SetBackColorA(255);
    // Colours are stored as 0xBBGGRR, so 0x0000FF is drawn as QRgb 0xFFFF0000; with BackColorA 255
    // the background is opaque and is expected to cover more pixels than the glyphs.
    const QImage& out = t->BitmapItem()->Bitmap();
    QCOMPARE(out.size(), QSize(t->Width(), t->Height()));
    int red = 0, blue = 0;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        const QRgb p = out.pixel(x, y);
        if (p == 0xFFFF0000u) ++red;
        if (p == 0xFF0000FFu) ++blue;
      }
    QVERIFY(red > 0);
    QVERIFY(blue > red);
    t->SetText(QString());
    QCOMPARE(t->BitmapItem()->Bitmap().pixel(0, 0), KelDraw::kPlaceholder);
  }

  void TextFollowsNameUntilEdited() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    QCOMPARE(t->Text(), t->Name());
    t->SetName("Title");
    QCOMPARE(t->Text(), QString("Title"));
    t->SetText("Hello");
    t->SetName("Other");
    QCOMPARE(t->Text(), QString("Hello"));
    auto* it = f.New<TKelSpiritImageText>(stImageText);
    QCOMPARE(it->Text(), QString());  // image-text takes its text from a resource only
    it->SetName("Caption");
    QCOMPARE(it->Text(), QString());
  }

  void PasswordStyleMeasuresAsterisks() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    TKelSpiritText* stars = f.Text();
    t->SetText("WMW");
    // TextStyle 2 measures its text as asterisks, so 'WMW' measures the same as '***'; 5 is
    // outside the accepted styles.
    t->SetTextStyle(2);
    stars->SetText("***");
    QCOMPARE(t->MeasuredSize(), stars->MeasuredSize());
    QCOMPARE(SetPublishedProperty(t, "TextStyle", 5), TSetPropResult::InvalidValue);
  }

  void Colours_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    // Colours are stored as 0xBBGGRR: 0x0080FF holds B 0x00, G 0x80, R 0xFF, so the string is
    // #FF8000 and the channels 255, 128, 0.
    QTest::newRow("orange") << 0x0080FF << "#FF8000" << 255 << 128 << 0;
    QTest::newRow("black") << 0 << "#000000" << 0 << 0 << 0;
    QTest::newRow("white") << 0xFFFFFF << "#FFFFFF" << 255 << 255 << 255;
  }
  void Colours() {
    QFETCH(int, colour);
    QFETCH(QString, text);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    t->SetFontColor(colour);
    t->SetBackColor(colour);
    QCOMPARE(t->FontColorStr(), text);
    QCOMPARE(t->BackColorStr(), text);
    QCOMPARE(QList<int>({t->FontColorR(), t->FontColorG(), t->FontColorB()}), QList<int>({r, g, b}));
    QCOMPARE(QList<int>({t->BackColorR(), t->BackColorG(), t->BackColorB()}), QList<int>({r, g, b}));
  }

  void TextDefaults() {
    TKelModelFixture f;
    TKelSpiritText* t = f.Text();
    // Text defaults: size 20, black opaque font, white background with alpha 0, alignments 0,
    // AutoSize on, TextStyle 0, no wrapping and line space 0.
    QCOMPARE(QList<int>({t->FontSize(), t->FontBold(), t->FontColor(), t->FontColorA(), t->BackColor(),
                         t->BackColorA(), t->AlignHorz(), t->AlignVert(), t->AutoSize(), t->TextStyle(),
                         t->WordWrap(), t->LineSpace()}),
             QList<int>({20, 0, 0, 255, 0xFFFFFF, 0, 0, 0, 1, 0, 0, 0}));
    // FontName is read from the shared SpiritDefaults when asked, so a change made after creation
    // shows on this existing spirit.
    SpiritDefaults().TxtFontName = "Sans";
    QCOMPARE(t->FontName(), QString("Sans"));
  }

  void ImageTextTakesResource() {
    TFakeTxtRes res(2);
    TKelModelFixture f;
    f.lookup.texts = {{2, &res}};
    auto* s = f.New<TKelSpiritImageText>(stImageText);
    QCOMPARE(QSize(s->Width(), s->Height()), QSize(120, 24));
    QCOMPARE(f.RefusalOf([&] { s->SetTxtResID(5); }), QString("InvSpirit_ResIDNotExist"));
    s->SetTxtResID(2);
    QCOMPARE(s->TxtResID(), 2);
    QCOMPARE(s->Text(), QString("Hello"));
    // Setting resource 2 copies its text, font and colours into the spirit, registers it as a user
    // and sizes it to the measured text.
    QCOMPARE(QList<int>({s->FontSize(), s->FontBold(), s->FontColor(), s->FontColorA(), s->BackColor(),
                         s->BackColorA()}),
             QList<int>({12, 1, 0x0080FF, 200, 0x102030, 100}));
    QCOMPARE(res.users, QList<TKelSpirit*>{s});
    QCOMPARE(QSize(s->Width(), s->Height()), s->MeasuredSize());
    f.project->DeleteSpirit(s);
    QVERIFY(res.users.isEmpty());
  }

  void PanelDefaultsAndDrawing() {
    TKelModelFixture f;
    TKelSpiritPanel* p = f.Panel();
    // Panel defaults: Align 1, SizeMode 0, Size 100, opaque, with a 640×100 bitmap whose frame
    // takes no mouse input; Align 4 is out of range.
    QCOMPARE(QList<int>({p->Align(), p->SizeMode(), p->Size(), p->Transparent()}),
             QList<int>({1, 0, 100, 0}));
    QCOMPARE(p->BitmapItem()->Bitmap().size(), QSize(640, 100));
    QVERIFY(!p->BitmapItem()->FrameTakesMouse());
    p->SetTransparent(1);
    QCOMPARE(qAlpha(p->BitmapItem()->Bitmap().pixel(320, 50)), 0);
    QCOMPARE(SetPublishedProperty(p, "Align", 4), TSetPropResult::InvalidValue);
  }

  // Every property a shipped description saves or outputs must be one the
  // class publishes, or loading and building would silently drop values.
  void DescriptionsNamePublishedProperties() {
    TKelModelFixture f;
    // At least ten descriptions must load, so an unread description set cannot pass the loop with
    // nothing checked.
    QVERIFY(f.descriptions->Count() >= 10);
    for (const TSettSpir_Class& desc : f.descriptions->Classes()) {
      // TKelProject is checked against the fixture's own project; every other class is built by
      // name with the project as parent, and a null result means the name is unknown.
      QObject* object = desc.ClassName == "TKelProject"
                            ? static_cast<QObject*>(f.project.get())
                            : CreateKelObject(desc.ClassName, f.project.get());
      QVERIFY2(object, qPrintable("no class " + desc.ClassName));
      QStringList missing;
      for (const TSettSpir_Save_Property& p : desc.Save.PropList)
        if (!HasPublishedProperty(object, p.Name)) missing << "save " + p.Name;
      for (const TSettSpir_Output_Property& p : desc.Output.PropList)
        if (!HasPublishedProperty(object, p.Name)) missing << "output " + p.Name;
      // Show entries are checked only when IsProperty is set, and a spirit must also report the
      // SpiritType its description declares.
      for (const TSettSpir_Show_Property& p : desc.Show.PropList.Items)
        if (p.IsProperty && !HasPublishedProperty(object, p.Name)) missing << "show " + p.Name;
      QVERIFY2(missing.isEmpty(), qPrintable(desc.ClassName + ": " + missing.join(", ")));
      if (auto* spirit = qobject_cast<TKelSpirit*>(object)) QCOMPARE(spirit->SpiritType(), desc.SpiritType);
    }
  }
};

QTEST_MAIN(TestSpiritKinds)
#include "test_spirit_kinds.moc"
