/*
 * Builds an old-format project in a temporary folder, runs ConvertV1Project on it, then reads the
 * XML it writes under save/ to check names, values and attribute order. The Write, Root,
 * AttributeOrder, Props and PropOrder helpers hide file and DOM handling, so each test is setup,
 * one conversion call, then comparisons. Every test holds a TScopedScriptedMessages for its whole
 * body, and later queries it for the errors and entries the conversion recorded. The failure cases
 * take a listing of the project folder before converting and require the identical listing
 * afterwards.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "app/uConvertV1.h"
#include "shell/uMessages.h"

// Projects of the first format: old JSON outputs in, current XML files out.
namespace {

// Parent folders are made first because the old layout nests files several levels deep. A failed
// QVERIFY here only returns from this helper, but the test is still marked failed.
void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// A missing or unparsable file gives a null element, so later attribute lookups return empty
// strings and the comparisons fail instead of crashing.
QDomElement Root(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QDomDocument doc;
  doc.setContent(&f);
  return doc.documentElement();
}

// Attribute names of the first element of that name, in file order.
QStringList AttributeOrder(const QString& path, const QString& element) {
  // A stream reader is used because it reports attributes in file order, which the DOM attribute
  // map does not promise.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  while (!xml.atEnd()) {
    // Anything other than the opening tag of the requested element is skipped, so only its first
    // occurrence is inspected.
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != element) continue;
    QStringList names;
    for (const QXmlStreamAttribute& a : xml.attributes()) names << a.name().toString();
    return names;
  }
  // No such element yields an empty list, which fails any order comparison.
  return {};
}

// Name=Value pairs of the Property children of a PropertyList.
QMap<QString, QString> Props(const QDomElement& owner, const QString& list = "PropertyList",
                             const QString& item = "Property") {
  // A missing list or item gives an empty map. A repeated Name keeps the last value.
  QMap<QString, QString> out;
  for (QDomElement e = owner.firstChildElement(list).firstChildElement(item); !e.isNull();
       e = e.nextSiblingElement(item))
    out[e.attribute("Name")] = e.attribute("Value");
  return out;
}

// Unlike Props, which sorts by key, this keeps document order and duplicates, so property order
// can be checked.
QStringList PropOrder(const QDomElement& owner) {
  QStringList out;
  for (QDomElement e = owner.firstChildElement("PropertyList").firstChildElement("Property");
       !e.isNull(); e = e.nextSiblingElement("Property"))
    out << e.attribute("Name");
  return out;
}

// A complete old project: two images, a voice, two texts, one layer with
// an image, a nine-grid, a number, a multi-frame, a text, an image-text, a
// panel and an unconvertible object of type 5.
void MakeOldProject(const QString& dir) {
  // The wav folder is made empty on purpose, since the "no sound folder" failure case shows its
  // absence makes conversion fail.
  Write(dir + "/assets/bmp/7.txt", "frame_all=3\r\n");
  Write(dir + "/assets/bmp/1.png", "x");
  QDir().mkpath(dir + "/assets/wav");
  // Index 0 of each old list is a placeholder. Entries are numbered from 1 by position, so the
  // trailing {} becomes item 2 with nothing but its ID.
  Write(dir + "/output/quolvex_Image.json", R"({"ImageFileList":[0,
    {"bmp":"hero.png","w_all":64,"h_all":32,"w":2,"h":1,"frame_all":2},
    {}]})");
  Write(dir + "/output/quolvex_Voice.json", R"({"VoiceFileList":[0,{"file":"boom.wav"}]})");
  // ColorB 258 is out of byte range. The expected FontColor treats it as 2, i.e. R + 256*G +
  // 65536*(258 mod 256).
  Write(dir + "/output/quolvex_GameTxt.json", R"({"GameTxtList":[0,
    {"Text":"Hi","Size":12,"Bold":1,"ColorR":255,"ColorG":1,"ColorB":258},
    {"Text":""}]})");
  Write(dir + "/output/quolvex_Project.json", R"({"Property":{"ProjectName":"Old",
    "GameSceneWidth":1200,"GameSceneHeight":900,"ScreenWidth":800,"ScreenHeight":600,
    "title":"Old game","TcpIP":"","TcpPort":0,"Http":""},
    "Option":{"fps":30,"tag":1,"showmodel":2}})");
  // The second, empty layer element must produce no Layer00002.xml.
  Write(dir + "/output/quolvex_Layer.json", R"({"LayerList":[0,
    {"Property":{"LayerName":"Main"},"ObjectList":[1,2,3,4,5,6,7,8]}, {}]})");
  // Objects are numbered 1 to 8 by position. Number 5 has an unconvertible type, so layer
  // positions close the gap while IDs keep the old numbers.
  Write(dir + "/output/quolvex_Object.json", R"({"ObjectList":[0,
    {"Property":{"ObjectType":2,"ObjectName":"img","ImageFileID":1,"Left":10,"Top":20,
      "Width":30,"Height":40,"GroupID":0,"OriginID":3,"OriginPos":2,"SelfPos":5,"offX":-5},
     "Option":{"visbale":1,"canclick":1,"tag":9,"vh":4},"Event":{"mousedown":12}},
    {"Property":{"ObjectType":2,"ObjectName":"nine","L9":4,"FrameStyle":1,"ImageFileID":1}},
    {"Property":{"ObjectType":2,"ObjectName":"num","FrameStyle":1,"TextFrames":"0123"}},
    {"Property":{"ObjectType":2,"ObjectName":"multi","ImageFileID":7,"FrameIndex":2}},
    {"Property":{"ObjectType":5,"ObjectName":"dropped"}},
    {"Property":{"ObjectType":4,"ObjectName":"txt","Text":"Hello","FontColorR":1,
      "FontColorG":2,"FontColorB":3,"BackColorA":128,"GameTxtStyle":1}},
    {"Property":{"ObjectType":3,"ObjectName":"itxt","GameTxtID":1}},
    {"Property":{"ObjectType":6,"ObjectName":"panel","Align":3,"SizeStyle":1,"Size":50}}
  ]})");
}

}  // namespace

class TestConvert : public QObject {
  Q_OBJECT
 private slots:
  void convertsEveryKindOfFile() {
    TScopedScriptedMessages msgs;
    QTemporaryDir tmp;
    MakeOldProject(tmp.path());
    QVERIFY(ConvertV1Project(tmp.path()));
    QVERIFY(msgs.Errors().isEmpty());
    const QString save = tmp.path() + "/save/";

    const QDomElement images = Root(save + "ResImage.xml");
    QCOMPARE(images.tagName(), QString("ImageResList"));
    QVERIFY(images.hasAttribute("SoftVersion"));
    // OpenTime is the moment of conversion, so only its shape can be checked.
    QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")
                .match(images.attribute("OpenTime")).hasMatch());
    const QDomElement img1 = images.firstChildElement("ImageRes");
    // The order must match exactly, not just the set of names.
    QCOMPARE(AttributeOrder(save + "ResImage.xml", "ImageRes"),
             (QStringList{"ID", "ImageFile", "Name", "ImageWidth", "ImageHeight", "HorzFrameCount",
                          "VertFrameCount", "TotalFrameCount", "ImageContent", "Description"}));
    QCOMPARE(img1.attribute("Name"), QString("hero"));
    // TotalFrameCount comes from frame_all (2) and HorzFrameCount from w (2), not from the pixel
    // sizes.
    QCOMPARE(img1.attribute("TotalFrameCount"), QString("2"));
    QCOMPARE(img1.attribute("HorzFrameCount"), QString("2"));
    const QDomElement img2 = img1.nextSiblingElement("ImageRes");
    QCOMPARE(img2.attributes().count(), 1);  // an empty item keeps only its ID
    QCOMPARE(img2.attribute("ID"), QString("2"));

    const QDomElement texts = Root(save + "ResText.xml");
    const QDomElement t1 = texts.firstChildElement("TextRes");
    QCOMPARE(t1.attribute("FontColor"), QString::number(255 + 256 * 1 + 65536 * 2));
    // With no background given, every channel is 255 in the same packing: 255 + 256*255 +
    // 65536*255 = 16777215.
    QCOMPARE(t1.attribute("BackColor"), QString("16777215"));
    QCOMPARE(t1.nextSiblingElement("TextRes").attributes().count(), 1);

    QCOMPARE(Root(save + "ResVoice.xml").firstChildElement("VoiceRes").attribute("Name"),
             QString("boom"));

    const QDomElement project = Root(save + "Project.xml");
    // Old keys are renamed, e.g. GameSceneWidth to SceneWidth and title to WebTitle.
    QCOMPARE(Props(project)["SceneWidth"], QString("1200"));
    QCOMPARE(Props(project)["WebTitle"], QString("Old game"));
    QCOMPARE(Props(project, "OptionList", "Option")["showmodel"], QString("2"));
    // An option absent from the old file, such as tag2, is still written, with value 0.
    QCOMPARE(Props(project, "OptionList", "Option")["tag2"], QString("0"));

    QVERIFY(!QFile::exists(save + "Layer00002.xml"));  // empty layer element
    const QDomElement layer = Root(save + "Layer00001.xml");
    QCOMPARE(Props(layer)["Name"], QString("Main"));
    QList<QDomElement> spirits;
    for (QDomElement s = layer.firstChildElement("SpiritList").firstChildElement("Spirit");
         !s.isNull(); s = s.nextSiblingElement("Spirit"))
      spirits << s;
    QCOMPARE(spirits.size(), 7);  // the type-5 object is dropped

    struct Expect { int id; int type; int index; };
    // Each triple is old object number, new spirit type, position in the layer. For example object
    // 6 (old type 4) becomes type 1 at position 5 because object 5 was dropped.
    const Expect expected[] = {{1, 0, 1}, {2, 5, 2}, {3, 4, 3}, {4, 3, 4},
                               {6, 1, 5}, {7, 2, 6}, {8, 6, 7}};
    for (int i = 0; i < 7; ++i) {
      const auto p = Props(spirits[i]);
      QCOMPARE(p["ID"].toInt(), expected[i].id);
      QCOMPARE(p["SpiritType"].toInt(), expected[i].type);
      QCOMPARE(p["IndexOfLayer"].toInt(), expected[i].index);
      QCOMPARE(p["BelongLayerID"], QString("1"));
    }
    const auto first = Props(spirits[0]);
    QCOMPARE(PropOrder(spirits[0]).mid(0, 4), (QStringList{"SpiritType", "ID", "Name", "ImgResID"}));
    // Anchor positions are remapped, not copied: OriginPos 2 gives 6 and SelfPos 5 gives 4.
    QCOMPARE(first["CoordParentID"], QString("3"));
    QCOMPARE(first["CoordParentPos"], QString("6"));
    QCOMPARE(first["CoordSelfPos"], QString("4"));
    QCOMPARE(first["CoordRelaX"], QString("-5"));
    // CoordRelaX takes offX (-5). With no offY, CoordRelaY falls back to Top (20).
    QCOMPARE(first["CoordRelaY"], QString("20"));  // no offY: the old Top
    // The old option key is spelled "visbale", and it still maps to IsVisible.
    QCOMPARE(first["IsVisible"], QString("1"));
    QCOMPARE(Props(spirits[0], "OptionList", "Option")["tag"], QString("9"));
    // Event names are recased, mousedown to MouseDown.
    QCOMPARE(Props(spirits[0], "EventList", "Event")["MouseDown"], QString("12"));
    const auto text = Props(spirits[4]);
    QCOMPARE(text["FontColor"], QString::number(1 + 256 * 2 + 65536 * 3));
    QCOMPARE(text["BackColorA"], QString("128"));
    QCOMPARE(text["Text"], QString("Hello"));
    const auto panel = Props(spirits[6]);
    // Panels get their own mapping: Align 3 becomes 2, they lose coordinate-parent properties, and
    // their option list is empty.
    QCOMPARE(panel["Align"], QString("2"));
    QCOMPARE(panel["IsVisible"], QString("1"));
    QVERIFY(!panel.contains("CoordParentID"));
    QVERIFY(spirits[6].firstChildElement("OptionList").firstChildElement().isNull());
    // Nothing of the conversion's own stays behind.
    QCOMPARE(QDir(tmp.path()).entryList({".save-converting*"}, QDir::AllEntries | QDir::Hidden), QStringList());
  }

  // Only the index-0 placeholder in the image list means no image resource file at all, while the
  // rest of the project still converts.
  void onlyThePlaceholderWritesNoResourceFile() {
    TScopedScriptedMessages msgs;
    QTemporaryDir tmp;
    MakeOldProject(tmp.path());
    Write(tmp.path() + "/output/quolvex_Image.json", R"({"ImageFileList":[0]})");
    QVERIFY(ConvertV1Project(tmp.path()));
    QVERIFY(!QFile::exists(tmp.path() + "/save/ResImage.xml"));
    QVERIFY(QFile::exists(tmp.path() + "/save/Project.xml"));
  }

  // A failed conversion changes nothing of the old project, so the next
  // open tries again instead of opening half a project.
  void failureLeavesTheOldProjectUntouched_data() {
    // Each row either removes one path or overwrites the object file with truncated JSON.
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QByteArray>("replaceObjects");
    QTest::newRow("no sound folder") << "assets/wav" << QByteArray();
    QTest::newRow("no layer file") << "output/quolvex_Layer.json" << QByteArray();
    QTest::newRow("malformed objects") << QString() << QByteArray("{\"ObjectList\": [0, {");
  }
  void failureLeavesTheOldProjectUntouched() {
    QFETCH(QString, remove);
    QFETCH(QByteArray, replaceObjects);
    TScopedScriptedMessages msgs;
    QTemporaryDir tmp;
    MakeOldProject(tmp.path());
    if (!remove.isEmpty()) {
      const QString path = tmp.path() + "/" + remove;
      // Folders and files need different removal calls.
      QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    }
    if (!replaceObjects.isEmpty()) Write(tmp.path() + "/output/quolvex_Object.json", replaceObjects);
    // Hidden entries are included so any staging leftovers at the top level would change the
    // listing.
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(!ConvertV1Project(tmp.path()));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // Exactly one error is recorded per failed conversion.
    QCOMPARE(msgs.Count(TScriptedMessages::kError), 1);
    QVERIFY(!msgs.WaitOpen());
  }

  // An entry of the staging folder's old name (a link, or the leftovers of
  // an earlier attempt) is neither followed nor emptied, whether the
  // conversion succeeds or fails.
  void stagingNameInTheProjectIsNeverTouched_data() {
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("converted") << true;
    QTest::newRow("failed") << false;
  }
  void stagingNameInTheProjectIsNeverTouched() {
    QFETCH(bool, succeeds);
    TScopedScriptedMessages msgs;
    QTemporaryDir tmp;
    const QString project = tmp.path() + "/Old";
    MakeOldProject(project);
    if (!succeeds) QVERIFY(QDir(project + "/assets/wav").removeRecursively());
    Write(tmp.path() + "/Elsewhere/keep.txt", "mine");
    // A link named like the staging folder points outside the project, so following or emptying it
    // would delete keep.txt.
    QVERIFY(QFile::link(tmp.path() + "/Elsewhere", project + "/.save-converting"));
    QCOMPARE(ConvertV1Project(project), succeeds);
    QVERIFY(QFileInfo(project + "/.save-converting").isSymLink());
    QCOMPARE(QDir(tmp.path() + "/Elsewhere").entryList(QDir::Files), QStringList{"keep.txt"});
    // save/ exists only when conversion succeeded, even though the staging name was occupied.
    QCOMPARE(QFileInfo(project + "/save").isDir(), succeeds);
  }

  // A folder that already has save/ is treated as current: conversion reports success and records
  // no message of any kind.
  void currentProjectIsLeftAlone() {
    TScopedScriptedMessages msgs;
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/save");
    QVERIFY(ConvertV1Project(tmp.path()));
    QVERIFY(msgs.Entries().isEmpty());
  }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"
