// The resource files ("save/Res*.xml") and output files ("output/quolvex_*.json")
// of the three kinds, read from hand-made projects and written back.
#include <QDomDocument>
#include <QtTest>

#include <nlohmann/json.hpp>

#include "common/resources_fixture.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"
#include "resources/uKelVoiRes.h"

namespace {

// Loads the whole file into a DOM. The open and parse results are not checked, so an unreadable
// file arrives as a null document and shows up only in the comparisons that follow.
QDomDocument ReadXml(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  QDomDocument doc;
  doc.setContent(&f);
  return doc;
}

// Goes through std::string so that nlohmann parses the raw UTF-8 bytes of the file as they were
// written.
nlohmann::json ReadJson(const QString& path) {
  return nlohmann::json::parse(TResFixture::Bytes(path).toStdString());
}

// Takes every child element of the root in file order, whatever its tag, so an index into the list
// is the element's position in the file.
QList<QDomElement> Children(const QDomDocument& doc) {
  QList<QDomElement> list;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
       e = e.nextSiblingElement())
    list << e;
  return list;
}

// Builds a hand-made resource file: the XML declaration, then a root element carrying SoftVersion
// around body. %1 is used twice so the closing tag matches, e.g. Xml("VoiceResList", "<VoiceRes
// ID=\"1\"/>") gives <VoiceResList SoftVersion="2.0"><VoiceRes ID="1"/></VoiceResList> after the
// declaration.
QByteArray Xml(const QString& root, const QString& body) {
  return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1 SoftVersion=\"2.0\">%2</%1>")
      .arg(root, body)
      .toUtf8();
}

}  // namespace

// Each slot makes its own TResFixture before any resource object, then reads back what TKelResPart
// wrote to the save and output folders.
class TestResFiles : public QObject {
  Q_OBJECT

 private slots:
  void imageSaveWritesEmptyItemsAndJson() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    const QString dir = ImageAssetsDir();
    // With start ID 1 and no reuse, the picture is appended as ID 1 and copied in as 00001.png.
    // Its name becomes the source's base name.
    res.AddFromFile(fx.Png("Hero.png", 40, 20), dir, 1, false);
    // The blank takes ID 2, so Coin below becomes ID 3 with file 00003.png.
    res.AppendBlank();
    auto* third = static_cast<TKelImgResItem*>(res.AddFromFile(fx.Png("Coin.png", 60, 10), dir, 1, false));
    // Six frames across a 60-pixel width divide evenly, 10 pixels each. The total follows to 6, as
    // checked below.
    third->SetHorzFrameCount(6);
    third->SetImageContent("0123");
    // SaveProject writes only for an edited part (see unchangedSaveWritesNothing), and a
    // successful save clears the flag again.
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    QVERIFY(!part.IsEdited());

    const QDomDocument doc = ReadXml(SaveDir() + "ResImage.xml");
    QCOMPARE(doc.documentElement().tagName(), QString("ImageResList"));
    QVERIFY(doc.documentElement().hasAttribute("SoftVersion"));
    // SaveTime must parse with exactly this date-time format.
    QVERIFY(QDateTime::fromString(doc.documentElement().attribute("SaveTime"), "yyyy-MM-dd hh:mm:ss").isValid());
    const QList<QDomElement> items = Children(doc);
    // The blank item is still written, as an element holding only its ID.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[1].attributes().count(), 1);
    QCOMPARE(items[1].attribute("ID"), QString("2"));
    // "ID" comes first, then the saved properties in their listed order.
    const QString text = QString::fromUtf8(TResFixture::Bytes(SaveDir() + "ResImage.xml"));
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(text.contains(QRegularExpression(
        "<ImageRes ID=\"1\" ImageFile=\"00001.png\" Name=\"Hero\" ImageWidth=\"40\" ImageHeight=\"20\""
        " HorzFrameCount=\"1\" VertFrameCount=\"1\" TotalFrameCount=\"1\" ImageContent=\"\" Description=\"\"/>")));
    QCOMPARE(items[0].attribute("ImageFile"), QString("00001.png"));
    QCOMPARE(items[2].attribute("HorzFrameCount"), QString("6"));
    QCOMPARE(items[2].attribute("TotalFrameCount"), QString("6"));
    QCOMPARE(items[2].attribute("Name"), QString("Coin"));

    QVERIFY(part.BuildOutput());
    const nlohmann::json json = ReadJson(OutputDir() + "quolvex_Image.json");
    const auto& list = json.at("ImageFileList");
    // The JSON list is indexed by item ID. Three items give four entries: entry 0 is an empty
    // placeholder and entry 2 is the blank item.
    QCOMPARE(int(list.size()), 4);
    QVERIFY(list[0].empty());
    QVERIFY(list[2].empty());
    QCOMPARE(list[3].at("bmp").get<std::string>(), std::string("00003.png"));
    // For 6 frames across a 60-pixel sheet, w holds 6 and w_all the whole width of 60.
    QCOMPARE(list[3].at("w").get<int>(), 6);
    QCOMPARE(list[3].at("w_all").get<int>(), 60);
    QCOMPARE(list[3].at("content").get<std::string>(), std::string("0123"));
  }

  // With no items, BuildOutput still succeeds and GameTxtList is an empty array, without the
  // index-0 placeholder that a filled list carries.
  void emptyCollectionBuildsEmptyArray() {
    TResFixture fx;
    TKelTxtRes res;
    TKelResPart part(res);
    QVERIFY(part.BuildOutput());
    const nlohmann::json json = ReadJson(OutputDir() + "quolvex_GameTxt.json");
    QVERIFY(json.at("GameTxtList").is_array());
    QCOMPARE(int(json.at("GameTxtList").size()), 0);
  }

  // SetEdited is not called here, so SaveProject reports success yet writes no list, even though
  // an item exists.
  void unchangedSaveWritesNothing() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    res.AppendBlank();
    QVERIFY(part.SaveProject());
    QVERIFY(!QFileInfo::exists(SaveDir() + "ResImage.xml"));
  }

  // Hand-made files: the item's ID is its position among the item
  // elements, missing files give empty items, the older file name is taken
  // over, missing sizes are repaired and written back.
  void openHandMadeImageList() {
    TResFixture fx;
    // This picture is 64 x 32 while its XML element gives no sizes, so opening has to read the
    // sizes from the file and repair the element.
    QImage(64, 32, QImage::Format_ARGB32).save(ImageAssetsDir() + "00001.png");
    QImage(30, 10, QImage::Format_ARGB32).save(ImageAssetsDir() + "00002.png");
    // The older file name ImageRes.xml is used. Opening moves it to ResImage.xml, as the checks
    // below show.
    fx.ProjectFile("save/ImageRes.xml",
                   Xml("ImageResList",
                       "<ImageRes ID=\"1\" ImageFile=\"00001.png\" Name=\"Wide\"/>"
                       "<Other ID=\"9\"/>"
                       "<ImageRes ID=\"7\" ImageFile=\"00002.png\" Name=\"Strip\" ImageWidth=\"30\""
                       " ImageHeight=\"10\" HorzFrameCount=\"3\" VertFrameCount=\"1\" TotalFrameCount=\"2\""
                       " ImageContent=\" ab \" Description=\"d\"/>"
                       "<ImageRes ID=\"3\"/>"
                       "<ImageRes ID=\"4\" ImageFile=\"gone.png\" Name=\"Lost\"/>"));
    TKelImgRes res;
    TKelResPart part(res);
    QVERIFY(part.OpenProject(fx.project));
    QVERIFY(QFileInfo::exists(SaveDir() + "ResImage.xml"));
    QVERIFY(!QFileInfo::exists(SaveDir() + "ImageRes.xml"));
    // Four items: the Other element is not counted, and the elements with ID 3 and ID 4 become
    // empty items.
    QCOMPARE(res.Count(), 4);
    auto* wide = res.ImgItem(0);
    QCOMPARE(wide->Name(), QString("Wide"));
    QCOMPARE(QSize(wide->ImageWidth(), wide->ImageHeight()), QSize(64, 32));
    auto* strip = res.ImgItem(1);
    // The stored ID 7 is ignored, and the second ImageRes element gets ID 2.
    QCOMPARE(strip->ID(), 2);
    QCOMPARE(strip->Name(), QString("Strip"));
    // A total of 2, below 3 across times 1 down, is kept as stored.
    QCOMPARE(strip->TotalFrameCount(), 2);
    // Surrounding spaces of ImageContent are trimmed: " ab " becomes "ab".
    QCOMPARE(strip->ImageContent(), QString("ab"));
    QVERIFY(res.ImgItem(2)->Empty());
    QVERIFY(res.ImgItem(3)->Empty());
    // An item whose file is missing loses its stored name too.
    QCOMPARE(res.ImgItem(3)->Name(), QString());
    // The repair was written back.
    const QList<QDomElement> items = Children(ReadXml(SaveDir() + "ResImage.xml"));
    QCOMPARE(items[0].attribute("ImageWidth"), QString("64"));
    QCOMPARE(items[0].attribute("ImageHeight"), QString("32"));
    // None of these repairs reports an error.
    QVERIFY(fx.messages.Errors().isEmpty());
  }

  // Each row makes opening fail: a cut-off file, 4 frames across a 30-pixel width (30 is not a
  // multiple of 4), and a frame count that is not a number.
  void openFailures_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not XML") << QByteArray("<ImageResList><ImageRes ID=");
    QTest::newRow("frames not dividing the size")
        << Xml("ImageResList",
               "<ImageRes ID=\"1\" ImageFile=\"00001.png\" ImageWidth=\"30\" ImageHeight=\"10\""
               " HorzFrameCount=\"4\"/>");
    QTest::newRow("count not a number")
        << Xml("ImageResList",
               "<ImageRes ID=\"1\" ImageFile=\"00001.png\" ImageWidth=\"30\" ImageHeight=\"10\""
               " HorzFrameCount=\"x\"/>");
  }
  void openFailures() {
    QFETCH(QByteArray, content);
    TResFixture fx;
    QImage(30, 10, QImage::Format_ARGB32).save(ImageAssetsDir() + "00001.png");
    fx.ProjectFile("save/ResImage.xml", content);
    TKelImgRes res;
    TKelResPart part(res);
    QVERIFY(!part.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors().size(), 1);
    // Exactly one error is reported, and its text starts with the OpenPrjFail_ResImage key.
    QVERIFY(fx.messages.Errors().first().startsWith("OpenPrjFail_ResImage"));
    QVERIFY(!fx.messages.WaitOpen());
    // The file itself is left as it was.
    QCOMPARE(TResFixture::Bytes(SaveDir() + "ResImage.xml"), content);
  }

  // With App().ResItem cleared, both SaveProject and BuildOutput return false and each adds one
  // error. The build's error names the item by ID.
  void noDescriptionFailsSaveAndBuild() {
    TResFixture fx;
    App().ResItem = nullptr;
    TKelImgRes res;
    TKelResPart part(res);
    res.AddFromFile(fx.Png("a.png", 4, 4), ImageAssetsDir(), 1, false);
    part.SetEdited(true);
    QVERIFY(!part.SaveProject());
    QVERIFY(!part.BuildOutput());
    QCOMPARE(fx.messages.Errors().size(), 2);
    QVERIFY(fx.messages.Errors()[1].startsWith("Err_BuildJS_ResImage ID:"));
  }

  // A resource file names a file by its name only: a path leading out of
  // the project's folder is cut to its name, so deleting the item can never
  // remove a file elsewhere.
  void fileAttributeStaysInsideTheProject() {
    TResFixture fx;
    const QString outside = fx.Png("secret.png", 4, 4);
    // The stored path climbs out of the project. Only its name, secret.png, is looked up in the
    // image folder, where no such file exists, so the item is empty.
    fx.ProjectFile("save/ResImage.xml",
                   Xml("ImageResList", "<ImageRes ID=\"1\" ImageFile=\"../../src/secret.png\"/>"));
    TKelImgRes res;
    TKelResPart part(res);
    QVERIFY(part.OpenProject(fx.project));
    QVERIFY(res.ImgItem(0)->Empty());
    // Clearing the item and then closing while edited, without a save, runs the roll-back. The
    // outside file must still be there afterwards.
    res.Item(0)->Clear();
    part.SetEdited(true);
    QVERIFY(part.CloseProject());
    QVERIFY(QFileInfo::exists(outside));
  }

  void voiceRoundTrip() {
    TResFixture fx;
    // The extension is upper-case. VoiceExt reports it in lower case, while the saved and built
    // file names keep the original case.
    fx.ProjectFile("assets/wav/00002.WAV", "riff");
    // The element without VoiceFile becomes an empty item at ID 1.
    fx.ProjectFile("save/ResVoice.xml",
                   Xml("VoiceResList",
                       "<VoiceRes ID=\"1\"/>"
                       "<VoiceRes ID=\"2\" VoiceFile=\"00002.WAV\" Name=\"song\" Description=\"x\"/>"));
    TKelVoiRes res;
    TKelResPart part(res);
    QVERIFY(part.OpenProject(fx.project));
    QCOMPARE(res.Count(), 2);
    QVERIFY(res.Item(0)->Empty());
    auto* song = res.VoiItem(1);
    QCOMPARE(song->Name(), QString("song"));
    QCOMPARE(song->VoiceExt(), QString("wav"));
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    const QList<QDomElement> items = Children(ReadXml(SaveDir() + "ResVoice.xml"));
    QCOMPARE(items[1].attribute("VoiceFile"), QString("00002.WAV"));
    QCOMPARE(items[1].attribute("Description"), QString("x"));
    QVERIFY(part.BuildOutput());
    const nlohmann::json json = ReadJson(OutputDir() + "quolvex_Voice.json");
    // As for images, the voice list is indexed by ID, so entry 2 is the item with ID 2.
    QCOMPARE(json.at("VoiceFileList")[2].at("file").get<std::string>(), std::string("00002.WAV"));
  }

  // Without the voice picture the sounds still count as filled and are
  // saved with their files.
  void voicesSurviveMissingPicture() {
    TResFixture fx;
    // Removes the voice picture from the program folder before any item is added.
    QFile::remove(fx.program + "System/Voice.bmp");
    TKelVoiRes res;
    TKelResPart part(res);
    // The source is copied in as 00001.WAV, keeping the extension's case, and the item is named
    // after the source's base name.
    auto* item = static_cast<TKelVoiResItem*>(
        res.AddFromFile(fx.File("song.WAV", "riff"), VoiceAssetsDir(), 1, false));
    QVERIFY(!item->Empty());
    QCOMPARE(item->Name(), QString("song"));
    QCOMPARE(item->CurFile, VoiceAssetsDir() + "00001.WAV");
    // The viewport is large enough for the first cell, so Resize makes that cell visible and loads
    // its picture.
    res.SetViewport(400, 300);
    res.Resize();  // the cell comes into view and loads its (missing) picture
    // A bitmap is present even without the picture file, and the item still counts as filled.
    QVERIFY(item->HasBitmap());
    QVERIFY(!item->Empty());
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    QCOMPARE(Children(ReadXml(SaveDir() + "ResVoice.xml"))[0].attribute("VoiceFile"),
             QString("00001.WAV"));
  }

  void textRoundTrip() {
    TResFixture fx;
    // &#10; is a newline inside the attribute, and surrounding spaces are trimmed on reading.
    // FontColor 255 (0x0000FF) reads as "#FF0000" and BackColor 65280 (0x00FF00) as "#00FF00", so
    // red sits in the low byte. An empty Text makes an empty item: its FontSize 99 and Name are
    // dropped, and the size falls back to 20.
    fx.ProjectFile("save/ResText.xml",
                   Xml("TextResList",
                       "<TextRes ID=\"1\" Text=\"  Hi&#10;there  \" FontSize=\"30\" FontBold=\"1\""
                       " FontColor=\"255\" FontColorA=\"128\" BackColor=\"65280\" BackColorA=\"10\" Name=\"t\"/>"
                       "<TextRes ID=\"2\" Text=\"\" FontSize=\"99\" Name=\"ignored\"/>"
                       "<TextRes ID=\"3\" Text=\"z\" Description=\"d\"/>"));
    TKelTxtRes res;
    TKelResPart part(res);
    QVERIFY(part.OpenProject(fx.project));
    QCOMPARE(res.Count(), 3);
    auto* first = res.TxtItem(0);
    QCOMPARE(first->Text(), QString("Hi\nthere"));
    QCOMPARE(first->FontSize(), 30);
    QCOMPARE(first->FontColorStr(), QString("#FF0000"));
    QCOMPARE(first->BackColorStr(), QString("#00FF00"));
    QVERIFY(first->Redraw());
    auto* second = res.TxtItem(1);
    QVERIFY(second->Empty());
    QCOMPARE(second->FontSize(), 20);
    QCOMPARE(second->Name(), QString());

    // Save, close and reopen, so the checks below read the values back from the written file.
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    QVERIFY(part.CloseProject());
    QVERIFY(part.OpenProject(fx.project));
    QCOMPARE(res.TxtItem(0)->Text(), QString("Hi\nthere"));
    QCOMPARE(res.TxtItem(0)->FontBold(), 1);
    QCOMPARE(res.TxtItem(0)->BackColorA(), 10);
    QCOMPARE(res.TxtItem(2)->Description, QString("d"));

    QVERIFY(part.BuildOutput());
    const nlohmann::json json = ReadJson(OutputDir() + "quolvex_GameTxt.json");
    // GameTxtList is indexed by ID. Entry 1 splits the colours into channels: ColorR 255 comes
    // from FontColor and BackColorG 255 from BackColor.
    const auto& t = json.at("GameTxtList")[1];
    QCOMPARE(t.at("Text").get<std::string>(), std::string("Hi\nthere"));
    QCOMPARE(t.at("ColorR").get<int>(), 255);
    QCOMPARE(t.at("BackColorG").get<int>(), 255);
    QCOMPARE(t.at("Bold").get<int>(), 1);
    // The empty item with ID 2 is written as an empty entry.
    QVERIFY(json.at("GameTxtList")[2].empty());
  }

  void nonAsciiIsEscapedInJson() {
    TResFixture fx;
    TKelTxtRes res;
    TKelResPart part(res);
    // A non-ASCII text is given as UTF-8 bytes.
    res.AddNew(false, 1)->SetText(QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd"));
    QVERIFY(part.BuildOutput());
    const QByteArray bytes = TResFixture::Bytes(OutputDir() + "quolvex_GameTxt.json");
    QVERIFY(bytes.contains("\\u4f60\\u597d"));
    for (char c : bytes) QVERIFY(uchar(c) < 128);
  }
};

QTEST_MAIN(TestResFiles)
#include "test_res_files.moc"
