// Identifiers, default names, event values, the edited flag, the selection
// list and writing properties by name.
#include <QtTest>

#include "common/kelmodel_fixture.h"
#include "model/commands/uSceneCommands.h"

// Each slot builds its own TKelModelFixture, so no project state carries from one test to the
// next. Every _data slot fills the rows that the slot of the same name reads with QFETCH.
class TestKelBase : public QObject {
  Q_OBJECT

 private slots:
  // The rows cover the edges of the spirit ID range. 9999 is accepted. 10000 is refused with a
  // message key. Zero and negatives are rejected with no message. 2 is refused because the
  // fixture's second image already holds it.
  void SpiritIdLimits_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("result");  // "ok", "invalid" or the message key
    QTest::newRow("largest") << 9999 << "ok";
    QTest::newRow("oversize") << 10000 << "InvSpirit_IdOversize";
    QTest::newRow("zero") << 0 << "invalid";
    QTest::newRow("negative") << -5 << "invalid";
    QTest::newRow("taken") << 2 << "InvSpirit_IDExist";
  }
  void SpiritIdLimits() {
    QFETCH(int, value);
    QFETCH(QString, result);
    // The fixture's first image takes ID 1 and the second takes ID 2, as the failure branch
    // checks.
    TKelModelFixture f;
    TKelSpirit* a = f.Image();
    f.Image();  // holds ID 2
    QStringList refusal;
    // Writes the ID by property name. Any refusal message keys are gathered into refusal.
    const TSetPropResult r = SetPublishedProperty(a, "ID", value, &refusal);
    if (result == "ok") {
      QCOMPARE(r, TSetPropResult::Ok);
      QCOMPARE(a->ID(), value);
      QCOMPARE(f.project->SpiritByID(value), a);
      // The ID moves rather than copies: the table no longer maps 1 to the spirit, and the spirit
      // count stays at 2.
      QCOMPARE(f.project->SpiritByID(1), nullptr);  // the old entry is emptied
      QCOMPARE(f.project->RealSpiritCount(), 2);
    } else {
      // A value out of range gives InvalidValue with an empty refusal list. A value the project
      // refuses gives Refused with exactly one message key. Either way ID 1 still maps to the
      // spirit.
      QCOMPARE(r, result == "invalid" ? TSetPropResult::InvalidValue : TSetPropResult::Refused);
      QCOMPARE(a->ID(), 1);
      QCOMPARE(f.project->SpiritByID(1), a);
      QCOMPARE(refusal, result == "invalid" ? QStringList() : QStringList{result});
    }
  }

  // Layers and spirits number separately. A second layer may not take 1 because a layer holds it.
  // A spirit may take 2 even though layer two holds 2.
  void NumberSpacesAreSeparate() {
    TKelModelFixture f;
    TKelLayer* one = f.project->NewLayer();
    TKelLayer* two = f.project->NewLayer();
    TKelSpirit* spirit = f.Image();
    QCOMPARE(f.RefusalOf([&] { two->SetID(1); }), QString("InvLayer_IDExist"));
    QCOMPARE(two->ID(), 2);
    spirit->SetID(5);
    spirit->SetID(2);  // a spirit may take a number a layer holds
    QCOMPARE(spirit->ID(), 2);
    QCOMPARE(f.project->LayerByID(1), one);
  }

  // The default name is "Image" followed by the ID. It follows ID changes only while the name is
  // still the default, so start ID 7 gives Image7, then ID 9 gives Image9, while "Hero" stays.
  void DefaultNameFollowsId_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default name") << "" << "Image9";
    QTest::newRow("user name") << "Hero" << "Hero";
  }
  void DefaultNameFollowsId() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TKelModelFixture f;
    f.project->SetSpiritStartID(7);
    TKelSpirit* spirit = f.Image();
    QCOMPARE(spirit->Name(), QString("Image7"));
    if (!name.isEmpty()) spirit->SetName(name);
    spirit->SetID(9);
    QCOMPARE(spirit->Name(), expected);
  }

  // Renumbering a layer renames a default-named layer (Layer5), marks its members edited and
  // rewrites their BelongLayerID. The expected order {b, a} follows the new IDs rather than
  // creation order.
  void LayerAndGroupIdsKeepTreeOrder() {
    TKelModelFixture f;
    TKelLayer* a = f.project->NewLayer();
    TKelLayer* b = f.project->NewLayer();
    f.project->SetCurrentLayer(a);
    TKelSpirit* member = f.Image();
    member->SetIsEdited(false);
    a->SetID(5);
    QCOMPARE(a->Name(), QString("Layer5"));
    QVERIFY(member->IsEdited());  // its layer file changes name
    QCOMPARE(qobject_cast<TKelControl*>(member)->BelongLayerID(), 5);
    QCOMPARE(f.project->Layers(), (QList<TKelLayer*>{b, a}));
    QCOMPARE(f.project->LayerTable().size(), 5);
    auto* c = qobject_cast<TKelControl*>(member);
    // Naming a group ID that no group has yet makes GroupByID(3) return a group. Renumbering that
    // group to 8 updates the member and empties slot 3, and the group count stays at 1.
    c->SetBelongGroupID(3);
    TKelGroup* g = f.project->GroupByID(3);
    QVERIFY(g);
    g->SetID(8);
    QCOMPARE(c->BelongGroupID(), 8);
    QCOMPARE(f.project->GroupByID(3), nullptr);
    QCOMPARE(f.project->RealGroupCount(), 1);
  }

  // NextSpiritID returns the smallest unused ID at or above the start, and a start below 1 counts
  // as 1. For example, with 1 to 6 used and start 5, both 5 and 6 are taken, so the result is 7.
  // With {5, 7} used, the result is 6.
  void NextSpiritId_data() {
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::newRow("all below used") << QList<int>{1, 2, 3, 4, 5, 6} << 5 << 7;
    QTest::newRow("table shorter than start") << QList<int>{1, 2, 3} << 5 << 5;
    QTest::newRow("gap after start") << QList<int>{5, 7} << 5 << 6;
    QTest::newRow("start below one counts as one") << QList<int>{2} << 0 << 1;
    QTest::newRow("empty project") << QList<int>{} << 1 << 1;
  }
  void NextSpiritId() {
    QFETCH(QList<int>, used);
    QFETCH(int, start);
    QFETCH(int, expected);
    TKelModelFixture f;
    // Setting the start right before each image makes that image take exactly id, so this loop
    // fills the table with the listed IDs.
    for (int id : used) {
      f.project->SetSpiritStartID(id);
      QCOMPARE(f.Image()->ID(), id);
    }
    f.project->SetSpiritStartID(start);
    QCOMPARE(f.project->NextSpiritID(), expected);
  }

  // The ID change is pushed as an undoable command. Event entries that hold a value are rewritten
  // to the new ID, so "1" becomes "7", while empty entries stay empty.
  void EventValuesFollowSpiritId() {
    TKelModelFixture f;
    TKelSpirit* spirit = f.Image();
    QVERIFY2(spirit->EventValues().size() >= 2, "the image description lists events");
    // Entries are "Name=Value", and section keeps the text before the first '='.
    const QString first = spirit->EventValues()[0].section('=', 0, 0);
    const QString second = spirit->EventValues()[1].section('=', 0, 0);
    spirit->SetEventValue(first, "");
    spirit->SetEventValue(second, "1");
    // Clearing the recorder here means only the notices from the command are counted.
    f.rec.changes.clear();
    QVERIFY(f.doc->Push(new TChangeIDCmd(*f.doc, spirit, 7)).Changed);
    QCOMPARE(spirit->EventValue(first), QString());
    QCOMPARE(spirit->EventValue(second), QString("7"));
    // The views (and through them the script project) hear the old and new ID.
    const QList<TSceneChange> ids = f.rec.Of(TSceneChange::IdChanged);
    QCOMPARE(ids.size(), 1);
    QCOMPARE(ids[0].Objects, QList<TKelUI*>{spirit});
    QCOMPARE(ids[0].OldIDs, QList<int>{1});
    QVERIFY(f.rec.Of(TSceneChange::Property).first().Touches("EventValues"));
  }

  // Event lookup ignores letter case, and a write through another spelling updates the existing
  // entry with its spelling kept. Option lookup is exact, only the first '=' splits name from
  // value, and an unknown option name is appended at the end.
  void NameValueLists() {
    TKelModelFixture f;
    TKelSpirit* spirit = f.Image();
    spirit->SetEventValues({"MouseDown=", "OnTimer=3"});
    QCOMPARE(spirit->EventValue("ontimer"), QString("3"));  // events ignore letter case
    spirit->SetEventValue("mousedown", "1");
    QCOMPARE(spirit->EventValues(), (QStringList{"MouseDown=1", "OnTimer=3"}));
    spirit->SetOptionValues({"tag=a=b"});
    QCOMPARE(spirit->OptionValue("tag"), QString("a=b"));  // only the first '=' separates
    QCOMPARE(spirit->OptionValue("Tag"), QString());       // options match exactly
    spirit->SetOptionValue("new", "x");
    QCOMPARE(spirit->OptionValues(), (QStringList{"tag=a=b", "new=x"}));
  }

  // A fresh image lists its options and events in the same names and order as its class
  // description, and every option starts at the description's DefValue.
  void ResetFillsValuesFromDescription() {
    TKelModelFixture f;
    TKelSpirit* spirit = f.Image();
    const TSettSpir_Class* desc = spirit->ClassDesc();
    QVERIFY(desc);
    QStringList optionNames, eventNames;
    for (const QString& e : spirit->OptionValues()) optionNames << e.section('=', 0, 0);
    for (const QString& e : spirit->EventValues()) eventNames << e.section('=', 0, 0);
    QCOMPARE(optionNames, desc->Show.OptiList.Names());
    QCOMPARE(eventNames, desc->Show.EventList.Names());
    for (const TSettSpir_Show_Option& o : desc->Show.OptiList.Items)
      QCOMPARE(spirit->OptionValue(o.Name), o.DefValue);
  }

  // Marking a spirit edited also marks its layer, group and project. Each shows a " *" suffix, and
  // the recorder sees the scene as unsaved even right after MarkSaved.
  void EditedFlagClimbs() {
    TKelModelFixture f;
    auto* spirit = qobject_cast<TKelControl*>(f.Image());
    spirit->SetBelongGroupID(4);
    TKelLayer* layer = spirit->Layer();
    TKelGroup* group = spirit->Group();
    f.project->SetName("Game");
    // Everything is cleared and marked saved first, so the checks see only the effect of the
    // single mark below.
    for (TKelUI* o : QList<TKelUI*>{spirit, layer, group, f.project.get()}) o->SetIsEdited(false);
    f.doc->MarkSaved();
    QVERIFY(!f.rec.edited);

    // A mark outside the undo stack still leaves the scene unsaved.
    spirit->SetIsEdited(true);
    for (TKelUI* o : QList<TKelUI*>{spirit, layer, group, f.project.get()})
      QVERIFY2(o->GetShowText().endsWith(" *"), qPrintable(o->GetShowText()));
    QCOMPARE(f.project->GetShowText(), QString("Game *"));
    QVERIFY(f.rec.edited);

    // Marking false never climbs.
    spirit->SetIsEdited(false);
    QVERIFY(layer->IsEdited());
    // The suffix is gone from the spirit's text, which reads "ID - Name".
    QCOMPARE(spirit->GetShowText(), QString("1 - Image1"));
  }

  // Add sets Selected, and Remove clears it while the others keep their order. Removing an absent
  // item does nothing, and Clear deselects every item.
  void SelectionList() {
    TKelModelFixture f;
    TKelSpirit* a = f.Image();
    TKelSpirit* b = f.Image();
    TKelSpirit* c = f.Image();
    TKelUISelectionList list;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    QVERIFY(a->Selected() && b->Selected() && c->Selected());
    list.Remove(b);
    QVERIFY(!b->Selected());
    QCOMPARE(list.List(), (QList<TKelUI*>{a, c}));
    list.Remove(b);  // absent: ignored
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.IndexOf(c), 1);
    list.Clear();
    QVERIFY(!a->Selected() && !c->Selected());
    QCOMPARE(list.Count(), 0);
  }

  // Text is trimmed before conversion, so " 12 " becomes 12, while "12a" fails and X stays 0. An
  // unknown name reads back as empty text. A read-only property and a setter refusing -1 both
  // leave the old value, with Width keeping 64.
  void PropertiesByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("afterwards");  // value read back
    QTest::newRow("text to int") << "X" << QVariant(" 12 ") << int(TSetPropResult::Ok) << "12";
    QTest::newRow("not a number") << "X" << QVariant("12a") << int(TSetPropResult::BadValue) << "0";
    QTest::newRow("unknown") << "Nope" << QVariant(1) << int(TSetPropResult::UnknownProperty) << "";
    QTest::newRow("read only") << "SpiritType" << QVariant(3) << int(TSetPropResult::ReadOnly) << "0";
    QTest::newRow("refused by setter") << "Width" << QVariant(-1) << int(TSetPropResult::InvalidValue) << "64";
    QTest::newRow("string") << "Data" << QVariant("{\"a\":1}") << int(TSetPropResult::Ok) << "{\"a\":1}";
  }
  void PropertiesByName() {
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(int, result);
    QFETCH(QString, afterwards);
    TKelModelFixture f;
    TKelSpirit* spirit = f.Image();
    QCOMPARE(int(SetPublishedProperty(spirit, name, value)), result);
    QCOMPARE(GetPublishedPropertyText(spirit, name), afterwards);
  }
};

QTEST_GUILESS_MAIN(TestKelBase)
#include "test_kelbase.moc"
