// Scene files: Project.xml and the layer files in "save/": writing only what
// changed, removing files of layers that are gone, reading back every
// property, option, event and relation, and refusing malformed files.
#include <QDateTime>
#include <QDomDocument>
#include <QtTest>

#include "common/scene_fixture.h"
#include "model/uKelSceneFile.h"
#include "shell/uSettingLocal.h"

namespace {

// Every saved property, option and event of an object, as the file holds it.
QStringList SavedValues(const TKelUI& object) {
  QStringList values;
  const TSettSpir_Class* desc = object.ClassDesc();
  if (!desc) return values;
  for (const auto& p : desc->Save.PropList)
    values << p.Name + "=" + GetPublishedPropertyText(&object, p.Name);
  for (const QString& o : desc->Save.OptiList) values << "opt:" + o + "=" + object.OptionValue(o);
  for (const QString& e : desc->Save.EventList) values << "evt:" + e + "=" + object.EventValue(e);
  return values;
}

void SetOld(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
}

bool IsOld(const QString& path) { return QFileInfo(path).lastModified().date().year() == 2020; }

QString PropertyValueInFile(const QString& path, const QString& name) {
  QDomDocument doc;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f)) return "<unreadable>";
  const QDomElement list = doc.documentElement().firstChildElement("PropertyList");
  for (QDomElement e = list.firstChildElement("Property"); !e.isNull(); e = e.nextSiblingElement("Property"))
    if (e.attribute("Name") == name) return e.attribute("Value");
  return "<missing>";
}

}  // namespace

class TestSceneFile : public QObject {
  Q_OBJECT

 private:
  // Two layers, seven kinds, a group, options and events, and relations
  // that point into a file read later (layer 1 depends on layer 2), with a
  // chain: A (layer 1) is placed relative to B (layer 2), B relative to C
  // (layer 2, after B), and T is sized relative to B.
  void BuildScene(TKelProject& p) {
    p.SetName("Game");
    p.SetScreenWidth(640);
    p.SetScreenHeight(480);
    p.SetSceneWidth(1000);
    p.SetSceneHeight(800);
    p.SetWebTitle(QString::fromUtf8("Títle 世界"));
    TKelLayer* l1 = p.NewLayer();
    TKelLayer* l2 = p.NewLayer();
    l2->SetName("Back");
    auto* c = AddSpirit(p, l2, stImage, 30, 40, 60, 50);
    auto* b = qobject_cast<TKelControl*>(AddSpirit(p, l2, stImage, 50, 60, 200, 100));
    auto* a = qobject_cast<TKelControl*>(AddSpirit(p, l1, stImage, 300, 70, 100, 30));
    auto* t = qobject_cast<TKelSpiritText*>(AddSpirit(p, l1, stText, 5, 6));
    AddSpirit(p, l1, stMultiFrame, 1, 2, 30, 30);
    AddSpirit(p, l1, stNumber, 3, 4, 30, 30);
    AddSpirit(p, l1, st9Grid, 5, 6, 30, 30);
    AddSpirit(p, l2, stImageText, 7, 8);
    AddSpirit(p, l2, stPanel);
    // B is relative to C, which comes after it in its own file.
    b->SetCoordParentID(c->ID());
    b->SetCoordParentPos(rpCenter);
    a->SetCoordParentID(b->ID());
    a->SetCoordParentPos(rpRightCenter);
    a->SetCoordSelfPos(rpRightTop);
    a->SetBelongGroupID(3);
    a->SetOptionValue("tag", "5");
    a->SetEventValue("MouseDown", QString::number(a->ID()));
    t->SetText(QString::fromUtf8("Hello <&> \"世界\""));
    t->SetAutoSize(0);
    t->SetFontColor(0x0080FF);
    t->SetSizeCalcMode(1);
    t->SetSizeParentID(b->ID());
    t->SetSizeRelaWidth(2500);
    p.GroupByID(3)->SetName("Heroes");
  }

 private slots:
  void roundTripKeepsEveryValueAndRelation() {
    TSceneFixture fx;
    TKelProject original;
    BuildScene(original);
    TKelSceneFile writer(original);
    QVERIFY(writer.SaveProject(fx.project));
    QVERIFY(fx.messages.Errors().isEmpty());
    QVERIFY(!original.IsEdited());

    TKelProject loaded;
    TKelSceneFile reader(loaded);
    QVERIFY(reader.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList());
    QCOMPARE(SavedValues(loaded), SavedValues(original));
    QCOMPARE(loaded.RealLayerCount(), 2);
    QCOMPARE(loaded.RealSpiritCount(), original.RealSpiritCount());
    for (TKelLayer* layer : original.LayerTable()) {
      TKelLayer* other = loaded.LayerByID(layer->ID());
      QVERIFY(other);
      QCOMPARE(SavedValues(*other), SavedValues(*layer));
      QCOMPARE(other->SpiritCount(), layer->SpiritCount());
      QVERIFY(!other->IsOpen());  // loaded layers start closed
    }
    for (TKelSpirit* spirit : original.SpiritTable()) {
      TKelSpirit* other = loaded.SpiritByID(spirit->ID());
      QVERIFY(other);
      QCOMPARE(SavedValues(*other), SavedValues(*spirit));
      QVERIFY(!other->IsEdited());
    }
    QCOMPARE(loaded.GroupByID(3)->Name(), QString("Heroes"));
    QVERIFY(!loaded.IsEdited());
    // The relations to spirits read later are live again: moving C moves B and A.
    auto* c = qobject_cast<TKelControl*>(loaded.SpiritByID(1));
    auto* a = qobject_cast<TKelControl*>(loaded.SpiritByID(3));
    const int ax = a->X();
    c->SetX(c->X() + 10);
    QCOMPARE(a->X(), ax + 10);
  }

  void onlyEditedLayersAreRewritten() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSceneFile scene(p);
    QVERIFY(scene.SaveProject(fx.project));
    for (const QString& name : {"Project.xml", "Layer00001.xml", "Layer00002.xml"}) SetOld(fx.SaveFile(name));

    p.LayerByID(2)->Spirits().first()->SetTimerInterval(100);
    p.LayerByID(2)->Spirits().first()->SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    QVERIFY(IsOld(fx.SaveFile("Layer00001.xml")));
    QVERIFY(!IsOld(fx.SaveFile("Layer00002.xml")));
    QVERIFY(!IsOld(fx.SaveFile("Project.xml")));  // the edit climbed to the project
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00002.xml"), "Name"), QString("Back"));
  }

  void staleLayerFilesAreRemoved_data() {
    QTest::addColumn<QString>("stray");
    QTest::addColumn<bool>("deleteLayer2");
    QTest::newRow("deleted layer") << QString() << true;
    QTest::newRow("not a number") << "LayerX.xml" << false;
    QTest::newRow("no such layer") << "Layer00009.xml" << false;
    QTest::newRow("zero") << "Layer00000.xml" << false;
    QTest::newRow("other name of layer 1") << "Layer1.xml" << false;
  }
  void staleLayerFilesAreRemoved() {
    QFETCH(QString, stray);
    QFETCH(bool, deleteLayer2);
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSceneFile scene(p);
    QVERIFY(scene.SaveProject(fx.project));
    if (!stray.isEmpty()) fx.Write(fx.SaveFile(stray), LayerXml(1, "stale", {}));
    if (deleteLayer2) p.DeleteLayer(p.LayerByID(2));
    p.SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    if (!stray.isEmpty()) QVERIFY(!QFile::exists(fx.SaveFile(stray)));
    QCOMPARE(QFile::exists(fx.SaveFile("Layer00002.xml")), !deleteLayer2);
    QVERIFY(QFile::exists(fx.SaveFile("Layer00001.xml")));
    QVERIFY(QFile::exists(fx.SaveFile("Project.xml")));
  }

  void layerIdComesFromTheFileNotItsName() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(4, "Four", {ImageSpiritXml(1, 4, 10, 20)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QVERIFY(!p.LayerByID(1));
    QVERIFY(p.LayerByID(4));
    QCOMPARE(qobject_cast<TKelControl*>(p.SpiritByID(1))->BelongLayerID(), 4);
    QVERIFY(p.IsEdited());  // the file has to move to its layer's name
    QVERIFY(scene.SaveProject(fx.project));
    QVERIFY(QFile::exists(fx.SaveFile("Layer00004.xml")));
    QVERIFY(!QFile::exists(fx.SaveFile("Layer00001.xml")));
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00004.xml"), "Name"), QString("Four"));
  }

  void projectTakesItsFolderName() {
    TSceneFixture fx("NewName");
    fx.Write(fx.SaveFile("Project.xml"),
             "<?xml version=\"1.0\"?><Project SoftVersion=\"2\">" +
                 XmlBlock({{"Name", "OldName"}, {"ScreenWidth", "640"}}) + "<GroupList/></Project>");
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.Name(), QString("NewName"));
    QCOMPARE(p.ScreenWidth(), 640);
    QCOMPARE(p.ID(), 0);
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Project.xml"), "Name"), QString("NewName"));
  }

  void groupsWithoutSpiritsAreDropped() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Project.xml"),
             "<?xml version=\"1.0\"?><Project>" + XmlBlock({{"Name", "Game"}}) + "<GroupList><Group>" +
                 XmlBlock({{"ID", "3"}, {"Name", "Heroes"}}) + "</Group><Group>" +
                 XmlBlock({{"ID", "7"}, {"Name", "Nobody"}}) + "</Group></GroupList></Project>");
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1, 0, 0, 3)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.RealGroupCount(), 1);
    QCOMPARE(p.GroupByID(3)->Name(), QString("Heroes"));
    QVERIFY(!p.GroupByID(3)->IsEdited());
    p.SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    const QByteArray saved = TSceneFixture::Read(fx.SaveFile("Project.xml"));
    QVERIFY(saved.contains("Heroes"));
    QVERIFY(!saved.contains("Nobody"));
  }

  void spiritWithoutTypeIsSkippedSilently() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"),
             LayerXml(1, "L", {ImageSpiritXml(1, 1), XmlBlock({{"ID", "2"}, {"BelongLayerID", "1"}})}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.RealSpiritCount(), 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
    QVERIFY(!p.IsEdited());
  }

  void malformedFilesEndTheOpen_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("broken project xml") << "Project.xml" << QByteArray("<Project><PropertyList>");
    QTest::newRow("broken layer xml") << "Layer00001.xml" << QByteArray("<Layer>&oops;</Layer>");
    QTest::newRow("unknown spirit type")
        << "Layer00001.xml" << LayerXml(1, "L", {XmlBlock({{"SpiritType", "9"}, {"ID", "1"}})});
    QTest::newRow("spirit type not a number")
        << "Layer00001.xml" << LayerXml(1, "L", {XmlBlock({{"SpiritType", "image"}, {"ID", "1"}})});
    QTest::newRow("value of the wrong type")
        << "Layer00001.xml"
        << LayerXml(1, "L", {XmlBlock({{"SpiritType", "0"}, {"ID", "1"}, {"BelongLayerID", "1"}, {"X", "12px"}})});
    QTest::newRow("empty file") << "Layer00001.xml" << QByteArray();
    QTest::newRow("nested without end") << "Layer00001.xml" << QByteArray("<a>").repeated(100000);
  }
  void malformedFilesEndTheOpen() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    TSceneFixture fx;
    fx.Write(fx.SaveFile(file), content);
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(!scene.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList{"OpenPrjFail_UI"});
    QVERIFY(!fx.messages.WaitOpen());
  }

  void duplicateSpiritIdKeepsBothSpirits() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "A", {ImageSpiritXml(5, 1, 1, 1)}));
    fx.Write(fx.SaveFile("Layer00002.xml"), LayerXml(2, "B", {ImageSpiritXml(5, 2, 2, 2)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList{"InvSpirit_IDExist"});
    QCOMPARE(p.RealSpiritCount(), 2);
    QCOMPARE(p.LayerByID(2)->SpiritCount(), 1);
    QVERIFY(p.LayerByID(2)->Spirits().first()->ID() > 0);
    QCOMPARE(p.LayerByID(2)->Spirits().first()->X(), 2);
    QVERIFY(scene.LoadChanged());
    QVERIFY(p.IsEdited());  // the new number has to be saved
  }

  void duplicateLayerIdKeepsBothLayers() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "First", {ImageSpiritXml(1, 1)}));
    fx.Write(fx.SaveFile("Layer00002.xml"), LayerXml(1, "Second", {ImageSpiritXml(2, 1)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList{"InvLayer_IDExist"});
    QCOMPARE(p.RealLayerCount(), 2);
    QCOMPARE(p.LayerByID(1)->Name(), QString("First"));
    QCOMPARE(p.LayerByID(1)->SpiritCount(), 1);
    TKelLayer* second = p.LayerByID(2);
    QVERIFY(second);
    QCOMPARE(second->Name(), QString("Second"));
    QCOMPARE(second->SpiritCount(), 1);
    QCOMPARE(second->Spirits().first()->ID(), 2);
    QVERIFY(scene.SaveProject(fx.project));
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00002.xml"), "Name"), QString("Second"));
  }

  void failedSaveReportsAndStaysEdited() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    QDir().mkpath(fx.SaveFile("Layer00001.xml"));  // a folder where the layer file must go
    TKelSceneFile scene(p);
    QVERIFY(!scene.SaveProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList{"SavePrjFail_UI"});
    QVERIFY(p.LayerByID(1)->IsEdited());
    QVERIFY(!fx.messages.WaitOpen());
    // Project.xml was written before the failure and is no longer marked.
    QVERIFY(QFile::exists(fx.SaveFile("Project.xml")));
    QVERIFY(!p.IsEdited());
  }

  void controlCharactersNeverMakeAFileUnreadable() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    TKelSpirit* s = AddSpirit(p, layer, stImage);
    s->SetData(QString::fromUtf8("line1\nline2\x01\tend"));
    QVERIFY(TKelSceneFile(p).SaveProject(fx.project));
    TKelProject loaded;
    QVERIFY(TKelSceneFile(loaded).OpenProject(fx.project));
    QCOMPARE(loaded.SpiritByID(s->ID())->Data(), QString("line1\nline2\tend"));
  }

  void missingProjectFileIsNotAnError() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.Name(), QString("Game"));
    QCOMPARE(p.RealSpiritCount(), 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  void newProjectTakesFirstFreeNameAndDefaultSizes() {
    TSceneFixture fx("Project1");
    QDir().mkpath(fx.projects + "Project2");
    fx.Write(fx.projects + "Project3", "a file takes the name too");
    fx.Write(fx.program + "Local.ini",
             "[Project]\r\nDefaultSceneWidth=1000\r\nDefaultSceneHeight=700\r\n"
             "DefaultScreenWidth=640\r\nDefaultScreenHeight=480\r\n");
    TSettingLocal local(fx.program + "Local.ini");
    App().Local = &local;
    TKelProject p;
    TKelSceneFile scene(p);
    const bool ok = scene.NewProject(fx.projects);
    App().Local = nullptr;
    QVERIFY(ok);
    QCOMPARE(p.Name(), QString("Project4"));
    QCOMPARE(p.ID(), 0);
    QCOMPARE(p.SceneWidth(), 1000);
    QCOMPARE(p.ScreenHeight(), 480);
    QCOMPARE(p.ScreenLeft(), 180);
  }
};

QTEST_MAIN(TestSceneFile)
#include "test_scenefile.moc"
