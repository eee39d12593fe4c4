// Scene files: Project.xml and the layer files in "save/": writing only what
// changed, removing files of layers that are gone, reading back every
// property, option, event and relation, and refusing malformed files.
#include <QDateTime>
#include <QDomDocument>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <QtTest>

#include "common/scene_fixture.h"
#include "model/uKelSceneFile.h"
#include "model/uKelSceneJson.h"
#include "shell/uSettingLocal.h"

namespace {

// Every saved property, option and event of an object, as the file holds it.
QStringList SavedValues(const TKelUI& object) {
  QStringList values;
  const TSettSpir_Class* desc = object.ClassDesc();
  // With no class description nothing is saved, so the list is empty, and two objects without
  // descriptions compare as equal.
  if (!desc) return values;
  // Each entry carries its kind and name, so a value that moves to another name, or from an option
  // to an event, shows up as a difference. Properties have no prefix, options start with opt: and
  // events with evt:.
  for (const auto& p : desc->Save.PropList)
    values << p.Name + "=" + GetPublishedPropertyText(&object, p.Name);
  for (const QString& o : desc->Save.OptiList) values << "opt:" + o + "=" + object.OptionValue(o);
  for (const QString& e : desc->Save.EventList) values << "evt:" + e + "=" + object.EventValue(e);
  return values;
}

// Sets the file's modification time back, so a later save that rewrites the file can be told apart
// from one that leaves it alone. setFileTime works only on an open file. A failing QVERIFY here
// returns from this helper only, though QtTest still records the failure.
void SetOld(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
}

// True only while the file still has the year that SetOld gave it. Any rewrite by a save gives the
// file the current time.
bool IsOld(const QString& path) { return QFileInfo(path).lastModified().date().year() == 2020; }

// Looks only in the root's PropertyList, the block with the object's own properties, and returns
// the first Property whose Name matches.
QString PropertyValueInFile(const QString& path, const QString& name) {
  QDomDocument doc;
  QFile f(path);
  // Separate markers for a file that cannot be parsed and a name that is not there show, in a
  // failing comparison, which of the two happened.
  if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f)) return "<unreadable>";
  const QDomElement list = doc.documentElement().firstChildElement("PropertyList");
  for (QDomElement e = list.firstChildElement("Property"); !e.isNull(); e = e.nextSiblingElement("Property"))
    if (e.attribute("Name") == name) return e.attribute("Value");
  return "<missing>";
}

// A scene file in the form it has always had, written by Qt's stream
// writer from the Save lists: the scene files must keep these bytes.
void ReferenceBlock(QXmlStreamWriter& w, const TKelUI& object) {
  const TSettSpir_Class* desc = object.ClassDesc();
  // All three lists are written in this order even when empty. The writer then closes an empty
  // list as a self-closing element.
  w.writeStartElement("PropertyList");
  for (const auto& p : desc->Save.PropList) {
    // Each entry is a self-closing element with Name and Value attributes. The writer escapes the
    // value, so markup characters in the text stay inside the attribute.
    w.writeEmptyElement("Property");
    w.writeAttribute("Name", p.Name);
    w.writeAttribute("Value", GetPublishedPropertyText(&object, p.Name));
  }
  w.writeEndElement();
  w.writeStartElement("OptionList");
  for (const QString& o : desc->Save.OptiList) {
    w.writeEmptyElement("Option");
    w.writeAttribute("Name", o);
    w.writeAttribute("Value", object.OptionValue(o));
  }
  w.writeEndElement();
  w.writeStartElement("EventList");
  for (const QString& e : desc->Save.EventList) {
    w.writeEmptyElement("Event");
    w.writeAttribute("Name", e);
    w.writeAttribute("Value", object.EventValue(e));
  }
  w.writeEndElement();
}

// Builds the expected bytes of a whole file: the object's own block, then one item element for
// each child, holding that child's block.
QByteArray ReferenceFile(const char* root, const char* versionAttr, const TKelUI& object,
                         const char* list, const char* item, const QList<const TKelUI*>& children) {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  // Auto-formatting with a two-space indent sets the line breaks and indentation that the scene
  // files are compared against.
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument("1.0");
  w.writeStartElement(root);
  w.writeAttribute(versionAttr, QString());
  // The placeholder T is the same text that WithoutSaveTime puts into the file being compared, so
  // the save time never makes the two differ.
  w.writeAttribute("SaveTime", "T");
  ReferenceBlock(w, object);
  w.writeStartElement(list);
  for (const TKelUI* child : children) {
    w.writeStartElement(item);
    ReferenceBlock(w, *child);
    w.writeEndElement();
  }
  // writeEndDocument closes every element still open, here the list and the root, so neither needs
  // its own end call.
  w.writeEndDocument();
  return bytes;
}

QByteArray WithoutSaveTime(QByteArray bytes) {
  // Replaces every SaveTime value with T. For example SaveTime="abc" becomes SaveTime="T", and all
  // other bytes are left as they are.
  return QString::fromUtf8(bytes).replace(QRegularExpression("SaveTime=\"[^\"]*\""), "SaveTime=\"T\"").toUtf8();
}

}  // namespace

// Each test makes its own fixture folder and a fresh TKelProject. It then drives TKelSceneFile
// through SaveProject, OpenProject or NewProject and checks both the objects and the files under
// save/.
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
    // The tests below use LayerByID(1) and LayerByID(2) for these layers, and the file names
    // Layer00001.xml and Layer00002.xml.
    TKelLayer* l1 = p.NewLayer();
    TKelLayer* l2 = p.NewLayer();
    l2->SetName("Back");
    // C is added first. The tests read it as SpiritByID(1) and as the first spirit of layer 2,
    // with B and A following as 2 and 3.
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
    // B hangs on C's centre. A attaches its own right-top corner to B's right-centre point, so
    // moving C carries B and then A along.
    b->SetCoordParentPos(rpCenter);
    a->SetCoordParentID(b->ID());
    a->SetCoordParentPos(rpRightCenter);
    a->SetCoordSelfPos(rpRightTop);
    // A makes group 3 a group with a member, so it is not dropped on load the way
    // groupsWithoutSpiritsAreDropped drops empty groups.
    a->SetBelongGroupID(3);
    a->SetOptionValue("tag", "5");
    // The event value is A's own ID, a number that must come back unchanged.
    a->SetEventValue("MouseDown", QString::number(a->ID()));
    // Markup characters, quotes and non-ASCII text test escaping when writing and unescaping when
    // reading.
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
    // SaveProject writes into the fixture's project folder, and its result says whether the whole
    // save succeeded.
    QVERIFY(writer.SaveProject(fx.project));
    QVERIFY(fx.messages.Errors().isEmpty());
    // A successful save clears the edited mark on the project.
    QVERIFY(!original.IsEdited());

    TKelProject loaded;
    TKelSceneFile reader(loaded);
    QVERIFY(reader.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList());
    // Comparing the project's SavedValues covers its name, its sizes and the non-ASCII web title.
    QCOMPARE(SavedValues(loaded), SavedValues(original));
    QCOMPARE(loaded.RealLayerCount(), 2);
    QCOMPARE(loaded.RealSpiritCount(), original.RealSpiritCount());
    // Layers and spirits are matched by ID, so this also checks that IDs were kept and not
    // renumbered.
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
      // Freshly read spirits carry no edited mark.
      QVERIFY(!other->IsEdited());
    }
    QCOMPARE(loaded.GroupByID(3)->Name(), QString("Heroes"));
    QVERIFY(!loaded.IsEdited());
    // The relations to spirits read later are live again: moving C moves B and A.
    auto* c = qobject_cast<TKelControl*>(loaded.SpiritByID(1));
    auto* a = qobject_cast<TKelControl*>(loaded.SpiritByID(3));
    const int ax = a->X();
    // Shifting C by 10 has to carry through B to A. That only works if the relations were linked
    // again after both layers were read, because B's parent C comes later in its own file.
    c->SetX(c->X() + 10);
    QCOMPARE(a->X(), ax + 10);
  }

  // The files keep the bytes they have always had, whatever the values hold.
  void filesKeepTheirFormByteForByte() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSpirit* s = AddSpirit(p, p.LayerByID(1), stImage);
    // Tabs, line breaks, a carriage return, both kinds of quote, markup, non-ASCII text and a
    // CDATA terminator must all come out exactly as Qt's stream writer writes them.
    s->SetData(QString::fromUtf8("tab\tline\nreturn\r quote\" apos' <&> é 世界 \xF0\x9F\x98\x80 ]]>"));
    // Blanks at the start and end of a name must not be trimmed.
    s->SetName(QString::fromUtf8("  blanks  "));
    p.GroupByID(3)->SetDescription("x&y");
    TKelSceneFile scene(p);
    QList<const TKelUI*> groups;
    // Empty slots in the group table are skipped, so only real groups go into the expected
    // GroupList.
    for (const TKelGroup* g : p.GroupTable())
      if (g) groups << g;
    // ProjectXml and LayerXml build the files in memory, so this check runs before anything is
    // written to disk.
    QCOMPARE(WithoutSaveTime(scene.ProjectXml()),
             ReferenceFile("Project", "SoftVersion", p, "GroupList", "Group", groups));
    for (const TKelLayer* layer : p.Layers()) {
      const QList<const TKelUI*> spirits(layer->Spirits().begin(), layer->Spirits().end());
      QCOMPARE(WithoutSaveTime(scene.LayerXml(*layer)),
               ReferenceFile("Layer", "Version", *layer, "SpiritList", "Spirit", spirits));
    }
    // Read back and written again, every file is the same.
    QVERIFY(scene.SaveProject(fx.project));
    // The files as SaveProject wrote them, keyed by file name with SaveTime replaced by T.
    QMap<QString, QByteArray> saved;
    for (const QString& name : QDir(fx.project + "save").entryList(QDir::Files))
      saved[name] = WithoutSaveTime(TSceneFixture::Read(fx.SaveFile(name)));
    TKelProject loaded;
    TKelSceneFile reader(loaded);
    QVERIFY(reader.OpenProject(fx.project));
    // After opening, the reader builds each file again, and it must equal what was saved. So a
    // read followed by a write changes no byte except SaveTime.
    QCOMPARE(WithoutSaveTime(reader.ProjectXml()), saved["Project.xml"]);
    for (const TKelLayer* layer : loaded.Layers())
      QCOMPARE(WithoutSaveTime(reader.LayerXml(*layer)), saved[LayerXmlName(layer->ID())]);
  }

  void onlyEditedLayersAreRewritten() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSceneFile scene(p);
    QVERIFY(scene.SaveProject(fx.project));
    // All three files get the old time, so each later rewrite shows as a newer timestamp.
    for (const QString& name : {"Project.xml", "Layer00001.xml", "Layer00002.xml"}) SetOld(fx.SaveFile(name));

    // The only change is C's timer, which is in layer 2. The spirit is also marked edited by hand.
    p.LayerByID(2)->Spirits().first()->SetTimerInterval(100);
    p.LayerByID(2)->Spirits().first()->SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    // Layer 1 had no edit and keeps its old file.
    QVERIFY(IsOld(fx.SaveFile("Layer00001.xml")));
    QVERIFY(!IsOld(fx.SaveFile("Layer00002.xml")));
    QVERIFY(!IsOld(fx.SaveFile("Project.xml")));  // the edit climbed to the project
    // The rewritten file still holds the values that did not change, not just the edit.
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00002.xml"), "Name"), QString("Back"));
  }

  // A save removes the file of a layer it read and that is gone; any other
  // layer file in its way is moved aside, never deleted.
  void staleLayerFilesGoOrAreMovedAside_data() {
    QTest::addColumn<QString>("stray");
    QTest::addColumn<bool>("deleteLayer2");
    // An empty stray means no extra file is written. This row deletes layer 2 after the first save
    // instead.
    QTest::newRow("deleted layer") << QString() << true;
    // Each stray name is one that the save would not write for any layer: not a number, a layer
    // that does not exist, ID zero, or layer 1 without the zero padding.
    QTest::newRow("not a number") << "LayerX.xml" << false;
    QTest::newRow("no such layer") << "Layer00009.xml" << false;
    QTest::newRow("zero") << "Layer00000.xml" << false;
    QTest::newRow("other name of layer 1") << "Layer1.xml" << false;
  }
  void staleLayerFilesGoOrAreMovedAside() {
    QFETCH(QString, stray);
    QFETCH(bool, deleteLayer2);
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSceneFile scene(p);
    QVERIFY(scene.SaveProject(fx.project));
    // Every stray holds a well-formed layer-1 file, so only its name keeps it from belonging to
    // the scene.
    const QByteArray strayBytes = LayerXml(1, "stale", {});
    if (!stray.isEmpty()) fx.Write(fx.SaveFile(stray), strayBytes);
    if (deleteLayer2) p.DeleteLayer(p.LayerByID(2));
    // The project is marked edited so that the second save has something to write in every row.
    p.SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    if (!stray.isEmpty()) {
      QVERIFY(!QFile::exists(fx.SaveFile(stray)));
      // The stray keeps its bytes exactly under save/Unloaded/, and the message names that path.
      QCOMPARE(TSceneFixture::Read(fx.SaveFile("Unloaded/" + stray)), strayBytes);
      QVERIFY(fx.messages.Messages().join('\n').contains("save/Unloaded/" + stray));
    }
    // Layer 2's file exists exactly when the layer was kept.
    QCOMPARE(QFile::exists(fx.SaveFile("Layer00002.xml")), !deleteLayer2);
    QVERIFY(QFile::exists(fx.SaveFile("Layer00001.xml")));
    QVERIFY(QFile::exists(fx.SaveFile("Project.xml")));
    // After a successful save the staging folder .saving is gone.
    QVERIFY(!QFileInfo::exists(fx.SaveFile(".saving")));
  }

  void layerIdComesFromTheFileNotItsName() {
    TSceneFixture fx;
    // The file named for layer 1 holds layer 4, with spirit 1 inside it.
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(4, "Four", {ImageSpiritXml(1, 4, 10, 20)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QVERIFY(!p.LayerByID(1));
    QVERIFY(p.LayerByID(4));
    // The spirit's layer follows the ID in the file, not the number in the file's name.
    QCOMPARE(qobject_cast<TKelControl*>(p.SpiritByID(1))->BelongLayerID(), 4);
    QVERIFY(p.IsEdited());  // the file has to move to its layer's name
    QVERIFY(scene.SaveProject(fx.project));
    QVERIFY(QFile::exists(fx.SaveFile("Layer00004.xml")));
    // After the save, only the file whose name matches the ID remains.
    QVERIFY(!QFile::exists(fx.SaveFile("Layer00001.xml")));
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00004.xml"), "Name"), QString("Four"));
  }

  void projectTakesItsFolderName() {
    // The fixture's folder is called NewName, while the Name stored in the file is OldName.
    TSceneFixture fx("NewName");
    fx.Write(fx.SaveFile("Project.xml"),
             "<?xml version=\"1.0\"?><Project SoftVersion=\"2\">" +
                 XmlBlock({{"Name", "OldName"}, {"ScreenWidth", "640"}}) + "<GroupList/></Project>");
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    // The folder name wins over the stored Name, but other properties such as ScreenWidth are
    // still read.
    QCOMPARE(p.Name(), QString("NewName"));
    QCOMPARE(p.ScreenWidth(), 640);
    QCOMPARE(p.ID(), 0);
    // The file already holds the new name after OpenProject, even though no save was called.
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Project.xml"), "Name"), QString("NewName"));
  }

  void groupsWithoutSpiritsAreDropped() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Project.xml"),
             "<?xml version=\"1.0\"?><Project>" + XmlBlock({{"Name", "Game"}}) + "<GroupList><Group>" +
                 XmlBlock({{"ID", "3"}, {"Name", "Heroes"}}) + "</Group><Group>" +
                 XmlBlock({{"ID", "7"}, {"Name", "Nobody"}}) + "</Group></GroupList></Project>");
    // Group 3 has this one spirit. Group 7 has no spirit in any layer, so only group 3 must
    // survive.
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1, 0, 0, 3)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.RealGroupCount(), 1);
    QCOMPARE(p.GroupByID(3)->Name(), QString("Heroes"));
    // Dropping group 7 does not mark the group that is kept as edited.
    QVERIFY(!p.GroupByID(3)->IsEdited());
    p.SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    const QByteArray saved = TSceneFixture::Read(fx.SaveFile("Project.xml"));
    QVERIFY(saved.contains("Heroes"));
    // Once saved, the dropped group's name is gone from Project.xml.
    QVERIFY(!saved.contains("Nobody"));
  }

  // Nothing the files hold is made up, renumbered or lost: what cannot be
  // loaded is reported by file and ID and stays in its file.
  void unloadableObjectsAreReportedAndKept_data() {
    // Each row is a second spirit in layer 1. Spirit 1 in the same file and spirit 3 in layer 2
    // load normally around it.
    QTest::addColumn<QByteArray>("spirit");
    QTest::addColumn<QString>("message");
    QTest::newRow("no spirit type") << XmlBlock({{"ID", "2"}, {"BelongLayerID", "1"}}) << "Msg_SpiritNoType ID:2";
    QTest::newRow("no ID") << XmlBlock({{"SpiritType", "0"}, {"BelongLayerID", "1"}}) << "Msg_SpiritNoID";
    // ID 10000 is refused as too large.
    QTest::newRow("ID too large") << ImageSpiritXml(10000, 1) << "InvSpirit_IdOversize ID:10000";
    // The fifth value clashes with nothing; the clash is ID 1, already taken by the first spirit
    // in the same file.
    QTest::newRow("ID of another spirit") << ImageSpiritXml(1, 1, 7, 7) << "InvSpirit_IDExist ID:1";
    // CoordSelfPos 12 is refused as a value, and the message quotes the name and value it refused.
    QTest::newRow("value refused") << XmlBlock({{"SpiritType", "0"}, {"ID", "2"}, {"BelongLayerID", "1"}, {"CoordSelfPos", "12"}})
                                   << "Invalid_PropValue (CoordSelfPos = 12) ID:2";
    // CoordParentID 77 names a spirit that is in neither file.
    QTest::newRow("parent that does not exist")
        << XmlBlock({{"SpiritType", "0"}, {"ID", "2"}, {"BelongLayerID", "1"}, {"CoordParentID", "77"}})
        << "InvSpirit_ParentNotExistID ID:2";
  }
  void unloadableObjectsAreReportedAndKept() {
    QFETCH(QByteArray, spirit);
    QFETCH(QString, message);
    TSceneFixture fx;
    const QByteArray layer1 = LayerXml(1, "L", {ImageSpiritXml(1, 1), spirit});
    fx.Write(fx.SaveFile("Layer00001.xml"), layer1);
    fx.Write(fx.SaveFile("Layer00002.xml"), LayerXml(2, "M", {ImageSpiritXml(3, 2)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    // Errors stays empty: a spirit that cannot be loaded becomes a report line, not a failed open.
    QCOMPARE(fx.messages.Errors(), QStringList());
    QCOMPARE(scene.LoadReport().Lines(), QStringList{"save/Layer00001.xml: " + message});
    // The same line reaches the user once, under the Msg_LoadReport heading.
    QCOMPARE(fx.messages.Messages(), QStringList{"Msg_LoadReport\nsave/Layer00001.xml: " + message});
    // The rest of both layers loads, and leaving a spirit out marks nothing as edited.
    QVERIFY(p.SpiritByID(1) && p.SpiritByID(3));
    QVERIFY(!p.IsEdited());
    // Saving what was not changed leaves the file as it is; rewriting the
    // layer first moves the file that still holds the spirit aside.
    QVERIFY(scene.SaveProject(fx.project));
    // Layer 1 was not edited, so its file keeps its original bytes, including the spirit that was
    // not loaded.
    QCOMPARE(TSceneFixture::Read(fx.SaveFile("Layer00001.xml")), layer1);
    p.LayerByID(1)->SetName("Renamed");
    p.LayerByID(1)->SetIsEdited(true);
    p.LayerByID(2)->SetName("Other");
    p.LayerByID(2)->SetIsEdited(true);
    QVERIFY(scene.SaveProject(fx.project));
    QCOMPARE(PropertyValueInFile(fx.SaveFile("Layer00001.xml"), "Name"), QString("Renamed"));
    // Before rewriting, the old layer-1 file, which still holds the spirit that was not loaded, is
    // kept byte for byte under Unloaded/.
    QCOMPARE(TSceneFixture::Read(fx.SaveFile("Unloaded/Layer00001.xml")), layer1);
    QVERIFY(!QFileInfo::exists(fx.SaveFile("Unloaded/Layer00002.xml")));  // read completely: just rewritten
  }

  void malformedFilesEndTheOpen_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    // Each row breaks one file badly enough that the whole open fails, unlike the rows above,
    // which only add a report line.
    QTest::newRow("undefined entity in a value")
        << "Layer00001.xml" << LayerXml(1, "&oops;", {});
    QTest::newRow("second root element") << "Layer00001.xml" << LayerXml(1, "L", {}) + "<Layer/>";
    // replace turns every quoted 1 in the text, the layer ID among them, into "one".
    QTest::newRow("layer ID not a number") << "Layer00001.xml" << LayerXml(1, "L", {}).replace("\"1\"", "\"one\"");
    QTest::newRow("broken project xml") << "Project.xml" << QByteArray("<Project><PropertyList>");
    QTest::newRow("broken layer xml") << "Layer00001.xml" << QByteArray("<Layer>&oops;</Layer>");
    // Unlike a missing type or ID above, a type that is present but unknown, or not a number, ends
    // the open.
    QTest::newRow("unknown spirit type")
        << "Layer00001.xml" << LayerXml(1, "L", {XmlBlock({{"SpiritType", "9"}, {"ID", "1"}})});
    QTest::newRow("spirit type not a number")
        << "Layer00001.xml" << LayerXml(1, "L", {XmlBlock({{"SpiritType", "image"}, {"ID", "1"}})});
    QTest::newRow("value of the wrong type")
        << "Layer00001.xml"
        << LayerXml(1, "L", {XmlBlock({{"SpiritType", "0"}, {"ID", "1"}, {"BelongLayerID", "1"}, {"X", "12px"}})});
    QTest::newRow("empty file") << "Layer00001.xml" << QByteArray();
    // 100000 nested start tags with no end must still end in the single error below.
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
    // The message says which file could not be read.
    QCOMPARE(fx.messages.Errors().size(), 1);
    const QStringList lines = fx.messages.Errors().first().split('\n');
    QCOMPARE(lines.value(0), QString("OpenPrjFail_UI"));
    QVERIFY2(lines.value(1).startsWith("save/" + file), qPrintable(lines.value(1)));
    QVERIFY(!fx.messages.WaitOpen());
  }

  // A second file of a layer (a copy with the ID changed, a backup, the old
  // name left by a save cut off) is moved aside; nothing is renumbered,
  // duplicated or deleted, and the next open is clean.
  void secondFileOfALayerIsMovedAside_data() {
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("copyId");
    QTest::addColumn<QString>("reason");
    // In the first five rows the copy's ID is one already read from another file.
    const QString taken = "InvLayer_IDExist Msg_LayerInFile";
    QTest::newRow("copy with the ID changed") << "Layer00005.xml" << 1 << taken;
    QTest::newRow("backup named (copy)") << "Layer00002 (copy).xml" << 2 << taken;
    QTest::newRow("backup named - Copy") << "Layer00002 - Copy.xml" << 2 << taken;
    QTest::newRow("backup named _old") << "Layer00002_old.xml" << 2 << taken;
    QTest::newRow("old name of a renamed file") << "Layer00007.xml" << 2 << taken;
    // Here ID 4 is free, but the copy's spirits 2 and 3 are those of layer 2, which gives a
    // different reason.
    QTest::newRow("old file of a renumbered layer") << "Layer00004.xml" << 4 << "Msg_LayerCopyOf";
  }
  void secondFileOfALayerIsMovedAside() {
    QFETCH(QString, copy);
    QFETCH(int, copyId);
    QFETCH(QString, reason);
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "First", {ImageSpiritXml(1, 1)}));
    fx.Write(fx.SaveFile("Layer00002.xml"), LayerXml(2, "Second", {ImageSpiritXml(2, 2), ImageSpiritXml(3, 2)}));
    const QByteArray copyBytes = LayerXml(copyId, "Copy", {ImageSpiritXml(2, copyId), ImageSpiritXml(3, copyId)});
    fx.Write(fx.SaveFile(copy), copyBytes);
    // The second round reopens the folder after the first save. The copy is already aside, so the
    // report is empty and the counts stay the same.
    for (int round = 0; round < 2; ++round) {
      TKelProject p;
      TKelSceneFile scene(p);
      QVERIFY(scene.OpenProject(fx.project));
      QCOMPARE(fx.messages.Errors(), QStringList());
      QCOMPARE(p.RealLayerCount(), 2);
      // Spirits 2 and 3 load once, from Layer00002.xml, and not again from the copy.
      QCOMPARE(p.RealSpiritCount(), 3);
      QCOMPARE(p.LayerByID(1)->Name(), QString("First"));
      QCOMPARE(p.LayerByID(2)->Name(), QString("Second"));
      QCOMPARE(p.LayerByID(2)->SpiritCount(), 2);
      QVERIFY(!p.IsEdited());
      // Reported once, where it went; the copy is kept as it was.
      QCOMPARE(scene.LoadReport().Lines().size(), round == 0 ? 1 : 0);
      if (round == 0)
        QCOMPARE(scene.LoadReport().Lines().first(),
                 QString("save/%1: %2 Msg_MovedAside ID:%3").arg(copy, reason).arg(copyId));
      QVERIFY(!QFileInfo::exists(fx.SaveFile(copy)));
      QCOMPARE(TSceneFixture::Read(fx.SaveFile("Unloaded/" + copy)), copyBytes);
      p.SetIsEdited(true);
      QVERIFY(scene.SaveProject(fx.project));
      // The save writes only the two real layer files and leaves the Unloaded copy alone.
      QCOMPARE(QDir(fx.project + "save").entryList({"Layer*.xml"}), QStringList({"Layer00001.xml", "Layer00002.xml"}));
    }
  }

  // A stray layer file without an ID is no layer: it joins neither the scene
  // nor the built "LayerList", the next save moves it aside, and the project
  // saved then opens and builds without it.
  void layerFileWithoutIdIsNoLayer_data() {
    QTest::addColumn<QByteArray>("stray");
    QTest::newRow("empty root") << QByteArray("<?xml version=\"1.0\"?><Layer/>");
    QTest::newRow("block without ID")
        << QByteArray("<?xml version=\"1.0\"?><Layer>" + XmlBlock({{"Name", "Ghost"}}) + "<SpiritList/></Layer>");
  }
  void layerFileWithoutIdIsNoLayer() {
    QFETCH(QByteArray, stray);
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1)}));
    // LayerX.xml is not a numbered layer name, like the stray in staleLayerFiles.
    fx.Write(fx.SaveFile("LayerX.xml"), stray);
    const QString output = fx.project + "output/";
    for (int round = 0; round < 2; ++round) {
      TKelProject p;
      TKelSceneFile scene(p);
      QVERIFY(scene.OpenProject(fx.project));
      QCOMPARE(p.RealLayerCount(), 1);
      // Neither the real layer count nor the layer table grows because of the stray.
      QCOMPARE(p.LayerTable().size(), 1);
      QCOMPARE(scene.LoadReport().Lines(), round == 0 ? QStringList{"save/LayerX.xml: Msg_LayerNoID"} : QStringList());
      QVERIFY(!p.IsEdited());
      QVERIFY(TKelSceneJson::BuildLayers(p, output));
      const auto built = nlohmann::json::parse(TSceneFixture::Read(output + TKelSceneJson::kLayerFile).toStdString());
      // The built LayerList has two entries for the one loaded layer, with the real layer at index
      // 1, so the stray adds none.
      QCOMPARE(int(built["LayerList"].size()), 2);
      QCOMPARE(built["LayerList"][1]["Property"]["LayerName"].get<std::string>(), std::string("L"));
      p.SetIsEdited(true);
      QVERIFY(scene.SaveProject(fx.project));
      QCOMPARE(QDir(fx.project + "save").entryList({"Layer*.xml"}), QStringList{"Layer00001.xml"});
      // The next save moves the stray aside unchanged, and the second round opens without it.
      QCOMPARE(TSceneFixture::Read(fx.SaveFile("Unloaded/LayerX.xml")), stray);
    }
  }

  void layerIdTooLargeLeavesTheFileOut() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1)}));
    // Layer ID 10000 is refused as too large.
    fx.Write(fx.SaveFile("Layer10000.xml"), LayerXml(10000, "Big", {ImageSpiritXml(2, 10000)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(p.RealLayerCount(), 1);
    // Its spirit 2 goes with it, so only spirit 1 loads.
    QCOMPARE(p.RealSpiritCount(), 1);
    QCOMPARE(scene.LoadReport().Lines(), QStringList{"save/Layer10000.xml: InvLayer_IdOversize ID:10000"});
    // Leaving the file out marks nothing as edited.
    QVERIFY(!p.IsEdited());
  }

  // A save that stopped half-way: with its list of steps complete, the next
  // open finishes it; without, "save/" still holds the last complete save
  // and the unfinished files are moved aside.
  void openAfterASaveThatStopped_data() {
    QTest::addColumn<bool>("listWritten");
    QTest::newRow("list complete") << true;
    QTest::newRow("list missing") << false;
  }
  void openAfterASaveThatStopped() {
    QFETCH(bool, listWritten);
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "One", {ImageSpiritXml(1, 1)}));
    fx.Write(fx.SaveFile("Layer00002.xml"), LayerXml(2, "Two", {ImageSpiritXml(2, 2)}));
    // Layer 2 renumbered to 3: its new file was written, the old one not yet removed.
    const QByteArray renamed = LayerXml(3, "Two", {ImageSpiritXml(2, 3)});
    fx.Write(fx.SaveFile(".saving/Layer00003.xml"), renamed);
    // With the list present, the open carries out its steps: it moves the staged file into save/
    // and removes Layer00002.xml.
    if (listWritten) fx.Write(fx.SaveFile(".saving/SaveList.txt"), "write Layer00003.xml\nremove Layer00002.xml\n");
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    QCOMPARE(fx.messages.Errors(), QStringList());
    // Either way the staging folder is gone once the open returns.
    QVERIFY(!QFileInfo::exists(fx.SaveFile(".saving")));
    QCOMPARE(p.RealLayerCount(), 2);
    QCOMPARE(p.RealSpiritCount(), 2);
    if (listWritten) {
      // The finished save leaves layer 3 in place of layer 2, with nothing left to report.
      QVERIFY(p.LayerByID(3) && !p.LayerByID(2));
      QCOMPARE(TSceneFixture::Read(fx.SaveFile("Layer00003.xml")), renamed);
      QVERIFY(!QFile::exists(fx.SaveFile("Layer00002.xml")));
      QVERIFY(scene.LoadReport().IsEmpty());
    } else {
      // Without the list, save/ is read as it stood, and the whole staging folder goes under
      // Unloaded/, keeping its name.
      QVERIFY(p.LayerByID(2) && !p.LayerByID(3));
      QVERIFY(!QFile::exists(fx.SaveFile("Layer00003.xml")));
      QCOMPARE(TSceneFixture::Read(fx.SaveFile("Unloaded/.saving/Layer00003.xml")), renamed);
      QCOMPARE(scene.LoadReport().Lines(), QStringList{"save/.saving: Msg_SaveUnfinished"});
    }
  }

  // A save that renames a layer's file writes the new set before anything
  // of the old one goes: the staging folder is gone and one file per layer remains.
  void renamingSaveLeavesOneFilePerLayer() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    TKelSceneFile scene(p);
    QVERIFY(scene.SaveProject(fx.project));
    TKelLayer* layer = p.LayerByID(2);
    // Changing the layer's ID is enough for the next save to write Layer00007.xml and remove
    // Layer00002.xml.
    layer->SetID(7);
    QVERIFY(scene.SaveProject(fx.project));
    // Hidden entries and folders are listed too, so a leftover .saving or Unloaded folder would
    // show up here.
    QCOMPARE(QDir(fx.project + "save").entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"Layer00001.xml", "Layer00007.xml", "Project.xml"}));
    TKelProject loaded;
    // Reopening proves the renamed file is complete and carries the new ID.
    QVERIFY(TKelSceneFile(loaded).OpenProject(fx.project));
    QCOMPARE(loaded.RealSpiritCount(), p.RealSpiritCount());
    QVERIFY(loaded.LayerByID(7));
  }

  void failedSaveReportsAndStaysEdited() {
    TSceneFixture fx;
    TKelProject p;
    BuildScene(p);
    QDir().mkpath(fx.SaveFile("Layer00001.xml"));  // a folder where the layer file must go
    TKelSceneFile scene(p);
    QVERIFY(!scene.SaveProject(fx.project));
    // The error names the file that blocked the save and says why.
    QCOMPARE(fx.messages.Errors(), QStringList{"SavePrjFail_UI\nsave/Layer00001.xml: a folder stands in the way"});
    QVERIFY(!fx.messages.WaitOpen());
    // A save is whole or nothing: no file was written, everything stays edited.
    QVERIFY(!QFile::exists(fx.SaveFile("Project.xml")));
    QVERIFY(!QFile::exists(fx.SaveFile("Layer00002.xml")));
    QVERIFY(!QFileInfo::exists(fx.SaveFile(".saving")));
    // The project and layer 1 both keep their edited marks.
    QVERIFY(p.IsEdited());
    QVERIFY(p.LayerByID(1)->IsEdited());
  }

  void controlCharactersNeverMakeAFileUnreadable() {
    TSceneFixture fx;
    TKelProject p;
    TKelLayer* layer = p.NewLayer();
    TKelSpirit* s = AddSpirit(p, layer, stImage);
    // \x01 is a control character that XML 1.0 cannot hold. Newline and tab are allowed.
    s->SetData(QString::fromUtf8("line1\nline2\x01\tend"));
    QVERIFY(TKelSceneFile(p).SaveProject(fx.project));
    TKelProject loaded;
    QVERIFY(TKelSceneFile(loaded).OpenProject(fx.project));
    // The text goes in as line1\nline2\x01\tend and comes back as line1\nline2\tend. Only the
    // control character is lost, and the file stays readable.
    QCOMPARE(loaded.SpiritByID(s->ID())->Data(), QString("line1\nline2\tend"));
  }

  void missingProjectFileIsNotAnError() {
    TSceneFixture fx;
    fx.Write(fx.SaveFile("Layer00001.xml"), LayerXml(1, "L", {ImageSpiritXml(1, 1)}));
    TKelProject p;
    TKelSceneFile scene(p);
    QVERIFY(scene.OpenProject(fx.project));
    // The name is Game even with no Project.xml to read it from.
    QCOMPARE(p.Name(), QString("Game"));
    QCOMPARE(p.RealSpiritCount(), 1);
    QCOMPARE(fx.messages.Errors(), QStringList());
  }

  void newProjectTakesFirstFreeNameAndDefaultSizes() {
    // Project1 is the fixture's own folder, Project2 is a folder and Project3 a plain file. Each
    // one takes its name, so the first free name is Project4.
    TSceneFixture fx("Project1");
    QDir().mkpath(fx.projects + "Project2");
    fx.Write(fx.projects + "Project3", "a file takes the name too");
    // The local settings give the default scene and screen sizes for a new project.
    fx.Write(fx.program + "Local.ini",
             "[Project]\r\nDefaultSceneWidth=1000\r\nDefaultSceneHeight=700\r\n"
             "DefaultScreenWidth=640\r\nDefaultScreenHeight=480\r\n");
    TSettingLocal local(fx.program + "Local.ini");
    // App().Local points at the local settings only for the NewProject call. It is reset before
    // any QVERIFY can return, so it never points at local after local is destroyed.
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
    // 180 equals (1000 - 640) / 2, the default screen centred across the default scene width.
    QCOMPARE(p.ScreenLeft(), 180);
  }
};

// QTEST_MAIN supplies main(): it creates the application object and runs each private slot as a
// test. The .moc include is needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestSceneFile)
#include "test_scenefile.moc"
