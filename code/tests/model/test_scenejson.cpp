// Scene JSON output: the four engine files, their placeholders, the fixed
// keys of each spirit kind, value encodings, escaping, and builds that fail.
#include <QDir>
#include <QtTest>

#include "common/scene_fixture.h"
#include "model/uKelSceneJson.h"

using TJson = TKelSceneJson::TJson;

namespace {

// Every spirit made here gets the same four numbers from AddSpirit, so the tests below differ only
// in layer and kind.
TKelSpirit* Spirit(TKelProject& p, TKelLayer* layer, int type) { return AddSpirit(p, layer, type, 10, 20, 30, 40); }

// Keys come back in the object's own iteration order. fixedKeysFollowTheKind compares the first
// seven against a fixed sequence, so that test passes only if TJson keeps keys in the order they
// were written.
QStringList Keys(const TJson& object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys << QString::fromStdString(it.key());
  return keys;
}

}  // namespace

class TestSceneJson : public QObject {
  Q_OBJECT

 private slots:
  // Three layers are made and the second is deleted, leaving a hole. The list then has four
  // entries: index 0 and the deleted layer's index are empty objects, and every other entry sits
  // at its layer's ID.
  void layerListIndexIsTheLayerId() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* l1 = p.NewLayer();
    TKelLayer* l2 = p.NewLayer();
    TKelLayer* l3 = p.NewLayer();
    l3->SetName("Top");
    TKelSpirit* a = Spirit(p, l3, stImage);
    TKelSpirit* b = Spirit(p, l3, stText);
    // This spirit sits on the layer about to be deleted, so list[2] checks that the deleted layer
    // leaves an empty slot rather than a stale entry.
    Spirit(p, l2, stImage);
    p.DeleteLayer(l2);
    const TJson list = TKelSceneJson::LayerJson(p)["LayerList"];
    QCOMPARE(int(list.size()), 4);
    QVERIFY(list[0].empty());
    QVERIFY(list[2].empty());
    QCOMPARE(list[1]["Property"]["LayerID"].get<int>(), l1->ID());
    QCOMPARE(list[1]["ObjectList"], TJson::array());
    QCOMPARE(list[3]["Property"]["LayerName"].get<std::string>(), std::string("Top"));
    // ObjectList holds spirit IDs in the order they were added to the layer, here a then b.
    QCOMPARE(list[3]["ObjectList"], (TJson{a->ID(), b->ID()}));
  }

  void emptyTablesGiveEmptyLists() {
    TSceneFixture fx;
    TKelProject p;
    // The whole dump text is compared, so key spelling and the empty-array form must match
    // exactly.
    QCOMPARE(TKelSceneJson::ObjectJson(p).dump(), std::string(R"({"ObjectList":[]})"));
    QCOMPARE(TKelSceneJson::LayerJson(p).dump(), std::string(R"({"LayerList":[]})"));
    QCOMPARE(TKelSceneJson::GroupJson(p).dump(), std::string(R"({"GroupList":[]})"));
    p.NewLayer();  // a layer but still no spirit
    QCOMPARE(TKelSceneJson::ObjectJson(p).dump(), std::string(R"({"ObjectList":[]})"));
  }

  // Group IDs 2 and 5 are used with nothing in between. Unlike LayerList, GroupList has only real
  // groups, in ascending ID order, so there are two entries and not six.
  void groupsAreListedWithoutPlaceholders() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    auto* a = qobject_cast<TKelControl*>(Spirit(p, layer, stImage));
    auto* b = qobject_cast<TKelControl*>(Spirit(p, layer, stImage));
    auto* c = qobject_cast<TKelControl*>(Spirit(p, layer, stImage));
    // c joins before a, so the expected order c, a differs from creation order. That separates
    // join order from ID order.
    c->SetBelongGroupID(5);
    a->SetBelongGroupID(5);
    b->SetBelongGroupID(2);
    // Group 5 exists here only because spirits joined it, so membership alone creates the group.
    p.GroupByID(5)->SetName("Five");
    const TJson list = TKelSceneJson::GroupJson(p)["GroupList"];
    QCOMPARE(int(list.size()), 2);
    QCOMPARE(list[0]["GroupID"].get<int>(), 2);
    QCOMPARE(list[1]["GroupID"].get<int>(), 5);
    QCOMPARE(list[1]["GroupName"].get<std::string>(), std::string("Five"));
    QCOMPARE(list[1]["ObjectList"], (TJson{c->ID(), a->ID()}));  // the order they joined
    // Group entries carry their fields at top level, with no Property object as layers have.
    QVERIFY(!list[1].contains("Property"));
  }

  // Event and option names are written in lower case. An empty event value becomes the spirit's
  // own ID, and an empty option value becomes 0; non-empty values are written as integers.
  void emptyEventsAndOptionsTakeTheirDefaults() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    Spirit(p, layer, stImage);
    TKelSpirit* s = Spirit(p, layer, stImage);
    s->SetEventValue("MouseDown", "");
    s->SetEventValue("MouseUp", "7");
    s->SetOptionValue("tag", "");
    s->SetOptionValue("tag1", "5");
    qobject_cast<TKelControl*>(s)->SetCanClick(0);
    const TJson json = TKelSceneJson::SpiritJson(*s);
    QCOMPARE(json["Event"]["mousedown"].get<int>(), s->ID());
    QCOMPARE(json["Event"]["mouseup"].get<int>(), 7);
    QCOMPARE(json["Option"]["tag"].get<int>(), 0);
    QCOMPARE(json["Option"]["tag1"].get<int>(), 5);
    QCOMPARE(json["Option"]["canclick"].get<int>(), 0);
    QCOMPARE(json["Option"]["visbale"].get<int>(), 1);
  }

  // Design codes 0 to 8 name the nine anchor points. The four corners and the centre map to engine
  // codes 1 to 5. The four edge midpoints have no engine code of their own and all fall back to 1,
  // the same as LeftTop.
  void referencePointsMapToEngineCodes_data() {
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("engine");
    QTest::newRow("LeftTop") << 0 << 1;
    QTest::newRow("RightTop") << 6 << 2;
    QTest::newRow("RightBottom") << 8 << 3;
    QTest::newRow("LeftBottom") << 2 << 4;
    QTest::newRow("Center") << 4 << 5;
    QTest::newRow("LeftCenter") << 1 << 1;
    QTest::newRow("CenterTop") << 3 << 1;
    QTest::newRow("CenterBottom") << 5 << 1;
    QTest::newRow("RightCenter") << 7 << 1;
  }
  // One design code is used for both the parent point and the self point, so a single row checks
  // OriginPos and SelfPos together. offX must equal the offset the control keeps itself.
  void referencePointsMapToEngineCodes() {
    QFETCH(int, design);
    QFETCH(int, engine);
    TSceneFixture fx;
    TKelProject p;
    p.SetScreenWidth(640);
    p.SetScreenHeight(480);
    TKelLayer* layer = p.NewLayer();
    TKelSpirit* parent = Spirit(p, layer, stImage);
    auto* child = qobject_cast<TKelControl*>(Spirit(p, layer, stImage));
    child->SetCoordParentID(parent->ID());
    child->SetCoordParentPos(design);
    child->SetCoordSelfPos(design);
    const TJson json = TKelSceneJson::SpiritJson(*child)["Property"];
    QCOMPARE(json["OriginID"].get<int>(), parent->ID());
    QCOMPARE(json["OriginPos"].get<int>(), engine);
    QCOMPARE(json["SelfPos"].get<int>(), engine);
    QCOMPARE(json["offX"].get<int>(), child->CoordRelaX());
  }

  // Which fixed keys each kind writes.
  void fixedKeysFollowTheKind_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // These are the image-side keys. The data rows below use image.mid(0, 6), the first six, as
    // what image-text lacks, while image-text still keeps OriginID.
    const QStringList image{"ImageFileID", "FrameStyle", "FrameIndex", "TextFrames", "L9", "VoiceFileID", "OriginID", "Parent"};
    const QStringList text{"Text", "FontSize", "FontColorR", "FontColor", "BackColorA", "BackColor", "LineSpace"};
    // ObjectType codes from these rows: 2 for all four image kinds, 3 for image-text, 4 for text
    // and 6 for panel.
    QTest::newRow("image") << int(stImage) << 2 << image << (text + QStringList{"GameTxtID", "Align"});
    QTest::newRow("multi-frame") << int(stMultiFrame) << 2 << image << text;
    QTest::newRow("number") << int(stNumber) << 2 << image << text;
    QTest::newRow("nine-grid") << int(st9Grid) << 2 << image << text;
    QTest::newRow("image-text") << int(stImageText) << 3 << QStringList{"GameTxtID", "GameTxtStyle", "OriginID"}
                                << (image.mid(0, 6) + text);
    // Text writes BackColorA but not FontColorA, so only the background carries an alpha key.
    QTest::newRow("text") << int(stText) << 4 << (text + QStringList{"GameTxtStyle", "OriginID"})
                          << QStringList{"ImageFileID", "GameTxtID", "FontColorA"};
    QTest::newRow("panel") << int(stPanel) << 6 << QStringList{"Align", "SizeStyle", "Size", "GroupID"}
                           << QStringList{"Parent", "OriginID", "OriginPos", "offX", "ImageFileID", "Text"};
  }
  void fixedKeysFollowTheKind() {
    QFETCH(int, type);
    QFETCH(int, objectType);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    TKelSpirit* s = Spirit(p, layer, type);
    const TJson json = TKelSceneJson::SpiritJson(*s);
    const QStringList keys = Keys(json["Property"]);
    // Every kind starts Property with the same seven keys in this order, whatever follows.
    QCOMPARE(keys.mid(0, 7), (QStringList{"ObjectID", "ObjectType", "ObjectName", "Left", "Top", "Width", "Height"}));
    QCOMPARE(json["Property"]["ObjectType"].get<int>(), objectType);
    // The only spirit on its layer has IndexOfLayer 1, so the index starts at 1.
    QCOMPARE(json["Property"]["IndexOfLayer"].get<int>(), 1);
    for (const QString& key : present) QVERIFY2(keys.contains(key), qPrintable(key));
    for (const QString& key : absent) QVERIFY2(!keys.contains(key), qPrintable(key));
    // Every kind in the table except panel writes an Option object that contains canclick.
    QCOMPARE(json.contains("Option") && json["Option"].contains("canclick"), type != stPanel);
  }

  void kindValues() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    auto* number = qobject_cast<TKelSpiritNumber*>(Spirit(p, layer, stNumber));
    number->SetFrameText("42");
    auto* multi = qobject_cast<TKelSpiritMultiFrame*>(Spirit(p, layer, stMultiFrame));
    multi->SetFrame(3);
    auto* grid = qobject_cast<TKelSpirit9Grid*>(Spirit(p, layer, st9Grid));
    grid->SetLeftEdge(4);
    grid->SetBottomEdge(9);
    auto* panel = qobject_cast<TKelSpiritPanel*>(Spirit(p, layer, stPanel));
    // The existing comment says 2 is right-aligned in the designer, and the output expects 3.
    panel->SetAlign(2);  // right
    panel->SetSizeMode(1);
    auto* text = qobject_cast<TKelSpiritText*>(Spirit(p, layer, stText));
    // 255 | (128 << 8) = 0x0080FF. The low byte gives red 255, the next byte gives green 128 and
    // the third gives blue 0. The hex string is then written red first, so it reads #FF8000.
    text->SetFontColor(255 | (128 << 8));
    text->SetBackColorA(77);

    TJson j = TKelSceneJson::SpiritJson(*number)["Property"];
    // A number spirit is written with FrameStyle 1 and FrameIndex 1, and its text goes into
    // TextFrames. A multi-frame spirit has FrameStyle 0, its chosen frame and an empty TextFrames.
    QCOMPARE(j["FrameStyle"].get<int>(), 1);
    QCOMPARE(j["FrameIndex"].get<int>(), 1);
    QCOMPARE(j["TextFrames"].get<std::string>(), std::string("42"));
    j = TKelSceneJson::SpiritJson(*multi)["Property"];
    QCOMPARE(j["FrameIndex"].get<int>(), 3);
    QCOMPARE(j["FrameStyle"].get<int>(), 0);
    QCOMPARE(j["TextFrames"].get<std::string>(), std::string());
    j = TKelSceneJson::SpiritJson(*grid)["Property"];
    QCOMPARE(j["L9"].get<int>(), 4);
    QCOMPARE(j["B9"].get<int>(), 9);
    j = TKelSceneJson::SpiritJson(*panel)["Property"];
    QCOMPARE(j["Align"].get<int>(), 3);
    QCOMPARE(j["SizeStyle"].get<int>(), 1);
    j = TKelSceneJson::SpiritJson(*text)["Property"];
    QCOMPARE(j["FontColorR"].get<int>(), 255);
    QCOMPARE(j["FontColorG"].get<int>(), 128);
    QCOMPARE(j["FontColorB"].get<int>(), 0);
    QCOMPARE(j["FontColor"].get<std::string>(), std::string("#FF8000"));
    QCOMPARE(j["BackColorA"].get<int>(), 77);
    // The background colour is never set here, so this white is the default.
    QCOMPARE(j["BackColor"].get<std::string>(), std::string("#FFFFFF"));
  }

  void buildWritesFourAsciiFiles() {
    TSceneFixture fx;
    TKelProject p;
    p.SetName(QString::fromUtf8("Game"));
    p.SetWebTitle(QString::fromUtf8("世界"));
    TKelLayer* layer = p.NewLayer();
    Spirit(p, layer, stImage)->SetName(QString::fromUtf8("Héros"));
    const QString out = fx.project + "output/";
    QVERIFY(TKelSceneJson::BuildAll(p, out));
    QCOMPARE(fx.messages.Errors(), QStringList());
    QVERIFY(!fx.messages.WaitOpen());
    for (const char* name : {TKelSceneJson::kProjectFile, TKelSceneJson::kLayerFile,
                             TKelSceneJson::kGroupFile, TKelSceneJson::kObjectFile}) {
      const QByteArray bytes = TSceneFixture::Read(out + name);
      QVERIFY2(!bytes.isEmpty(), name);
      for (char c : bytes) QVERIFY2(uchar(c) < 0x80, name);
      QVERIFY(TJson::parse(bytes.constData()).is_object());
    }
    // Escapes use lower-case hex, since the byte search is exact.
    QVERIFY(TSceneFixture::Read(out + TKelSceneJson::kProjectFile).contains("\\u4e16\\u754c"));
    QVERIFY(TSceneFixture::Read(out + TKelSceneJson::kObjectFile).contains("H\\u00e9ros"));
  }

  void failedBuildStopsAndKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("filesWritten");
    // The project file is built first, so a project error leaves nothing written. A spirit error
    // comes after the project, layer and group files, so 3 are written. The error names the
    // spirit's ID, here 2, the second spirit made.
    QTest::newRow("project integer") << "project" << "Err_BuildJS_Project" << 0;
    QTest::newRow("spirit event") << "event" << "Err_BuildJS_Spirit ID:2" << 3;
    QTest::newRow("spirit option") << "option" << "Err_BuildJS_Spirit ID:2" << 3;
  }
  // The shipped descriptions are copied with the page title's DataType switched from 0 to 1. A
  // non-integer web title then breaks the project build, and the "12" used by the other rows
  // passes.
  void failedBuildStopsAndKeepsThePreviousFile() {
    QFETCH(QString, broken);
    QFETCH(QString, error);
    QFETCH(int, filesWritten);
    TSceneFixture fx;
    // Descriptions in which the page title is an integer.
    const QString source = qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/System/KelClass/KelUI/";
    const QString copy = fx.tmp.path() + "/KelUI/";
    QDir().mkpath(copy);
    for (const QString& name : QDir(source).entryList({"TKel*.xml"}, QDir::Files)) {
      QByteArray xml = TSceneFixture::Read(source + name);
      xml.replace("ToName=\"title\" DataType=\"0\"", "ToName=\"title\" DataType=\"1\"");
      fx.Write(copy + name, xml);
    }
    TSettingSpirit descriptions(copy);
    // The global description set is swapped in for BuildAll only. It is put back before any check,
    // because a failing QVERIFY returns early and would otherwise leave the swap in place for
    // later tests.
    TSettingSpirit* shipped = App().Spirit;
    App().Spirit = &descriptions;

    TKelProject p;
    p.SetWebTitle(broken == "project" ? "My game" : "12");
    TKelLayer* layer = p.NewLayer();
    Spirit(p, layer, stImage);
    TKelSpirit* s = Spirit(p, layer, stImage);
    // "soon" and "1.5" are not integers, so the event row and the option row each make the second
    // spirit fail.
    if (broken == "event") s->SetEventValue("OnTimer", "soon");
    if (broken == "option") s->SetOptionValue("vx", "1.5");
    const QString out = fx.project + "output/";
    // The object file is written before the build so the test can show a failed build leaves the
    // earlier file untouched.
    fx.Write(out + TKelSceneJson::kObjectFile, "previous");
    const bool ok = TKelSceneJson::BuildAll(p, out);
    App().Spirit = shipped;

    QVERIFY(!ok);
    QCOMPARE(fx.messages.Errors(), QStringList{error});
    QVERIFY(!fx.messages.WaitOpen());
    const QStringList written = QDir(out).entryList({"*.json"}, QDir::Files);
    QCOMPARE(written.size(), filesWritten + 1);  // the previous object file stays
    QCOMPARE(TSceneFixture::Read(out + TKelSceneJson::kObjectFile), QByteArray("previous"));
  }
};

QTEST_MAIN(TestSceneJson)
#include "test_scenejson.moc"
