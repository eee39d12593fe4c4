// The project: scene and screen sizes, the scene image, panels, creation and
// deletion of layers, groups and spirits, open layers, and renaming the
// project folder.
#include <QDomDocument>
#include <QtTest>

#include "common/kelmodel_fixture.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelScenePart.h"
#include "shell/uProjectFolders.h"

// Each test builds its own TKelModelFixture, so no project state carries from one test to the
// next.
class TestProject : public QObject {
  Q_OBJECT

 private slots:
  // The scene keeps the size the user set: never below the screen, and
  // never depending on the size of the designer's window.
  void SceneNeverNarrowerThanScreen_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("expected");
    QTest::newRow("screen wins") << 640 << 100 << 640;
    QTest::newRow("value wins") << 640 << 1000 << 1000;
  }
  // The screen width is set before the scene width, so the stored scene width is the larger of the
  // two: 640 against 100 gives 640. The height check assumes a screen height of 480, which is not
  // changed here.
  void SceneNeverNarrowerThanScreen() {
    QFETCH(int, screen);
    QFETCH(int, scene);
    QFETCH(int, expected);
    TKelModelFixture f;
    f.project->SetScreenWidth(screen);
    f.project->SetSceneWidth(scene);
    QCOMPARE(f.project->SceneWidth(), expected);
    f.project->SetSceneHeight(scene);
    QCOMPARE(f.project->SceneHeight(), std::max(scene, 480));
  }

  // Widening the screen raises a narrower scene, so 1000 becomes 1200. Narrowing the screen again
  // does not shrink the scene back.
  void ScreenWidensScene() {
    TKelModelFixture f;
    f.project->SetSceneWidth(1000);
    f.project->SetScreenWidth(1200);
    QCOMPARE(f.project->SceneWidth(), 1200);
    f.project->SetScreenWidth(640);
    QCOMPARE(f.project->SceneWidth(), 1200);
  }

  // Each row is a property name, so all four sizes go through the published-property path.
  void NegativeSizesRaise_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"SceneWidth", "SceneHeight", "ScreenWidth", "ScreenHeight"}) QTest::newRow(n) << n;
  }
  void NegativeSizesRaise() {
    QFETCH(QString, name);
    TKelModelFixture f;
    // The text is captured first to show that a refused value leaves the property as it was.
    const QString before = GetPublishedPropertyText(f.project.get(), name);
    QCOMPARE(SetPublishedProperty(f.project.get(), name, -1), TSetPropResult::InvalidValue);
    QCOMPARE(GetPublishedPropertyText(f.project.get(), name), before);
  }

  // With the 640 x 480 screen the fixture starts with, the screen sits centred in the scene: (1001
  // - 640) / 2 = 180.5 rounds down to 180, and (700 - 480) / 2 = 110.
  void ScreenCentredInScene() {
    TKelModelFixture f;
    f.project->SetSceneWidth(1001);
    f.project->SetSceneHeight(700);
    QCOMPARE(f.project->ScreenLeft(), 180);
    QCOMPARE(f.project->ScreenTop(), 110);
    const QImage& scene = f.project->SceneImage();
    QCOMPARE(scene.size(), QSize(1001, 700));
    QCOMPARE(QColor(scene.pixel(500, 350)), QColor(Qt::white));  // inside the screen
    QVERIFY(QColor(scene.pixel(10, 10)) != QColor(Qt::white));  // background
  }

  // With these settings the relative width of 5000 gives half the screen width: 320 of 640, then
  // 400 of 800. The right-top anchoring keeps the right edge at the screen's right edge plus
  // CoordRelaX.
  void RebuildMovesScreenRelativeSpirits() {
    TKelModelFixture f;
    auto* c = qobject_cast<TKelControl*>(f.Image());
    f.Place(c, 0, 0, 100, 50);
    c->SetSizeCalcMode(1);
    c->SetSizeRelaWidth(5000);
    c->SetCoordParentPos(rpRightTop);
    c->SetCoordSelfPos(rpRightTop);
    QCOMPARE(c->Width(), 320);
    QCOMPARE(c->X(), 0);
    f.project->SetScreenWidth(800);
    QCOMPARE(c->Width(), 400);
    QCOMPARE(c->X() + c->Width(), 800 + c->CoordRelaX());
  }

  // The left panel takes 100 pixels over the full 480 height. The top panel in smBlank mode with
  // size 5000 gets half the free height (240) and the width left over: 640 - 100 = 540, starting
  // at x = 100.
  void PanelsDock() {
    TKelModelFixture f;
    TKelSpiritPanel* left = f.Panel();
    TKelSpiritPanel* top = f.Panel();
    left->SetAlign(TKelSpiritPanel::alLeft);
    left->SetSize(100);
    top->SetSizeMode(TKelSpiritPanel::smBlank);
    top->SetSize(5000);
    QCOMPARE(QRect(left->X(), left->Y(), left->Width(), left->Height()), QRect(0, 0, 100, 480));
    QCOMPARE(QRect(top->X(), top->Y(), top->Width(), top->Height()), QRect(100, 0, 540, 240));
    // Deleting the left panel gives its room to the others.
    f.project->DeleteSpirit(left);
    QCOMPARE(QRect(top->X(), top->Y(), top->Width(), top->Height()), QRect(0, 0, 640, 240));
  }

  // The bottom and top panels take 400 + 400 of the 480-pixel height. That leaves -320 free, so
  // the blank-mode panel gets height 0 instead of a negative height.
  void PanelsBeyondTheScreenOverlap() {
    TKelModelFixture f;
    TKelSpiritPanel* a = f.Panel();
    TKelSpiritPanel* b = f.Panel();
    TKelSpiritPanel* c = f.Panel();
    a->SetAlign(TKelSpiritPanel::alBottom);
    a->SetSize(400);
    b->SetSize(400);  // top: overlaps a
    c->SetSizeMode(TKelSpiritPanel::smBlank);
    c->SetSize(5000);  // free height is negative: no size
    QCOMPARE(b->Y(), 0);
    QCOMPARE(b->Height(), 400);
    QCOMPARE(c->Height(), 0);
  }

  // A group exists only while at least one spirit belongs to it. It is freed together with its
  // last member.
  void DeletingLastSpiritFreesGroup() {
    TKelModelFixture f;
    auto* a = qobject_cast<TKelControl*>(f.Image());
    auto* b = qobject_cast<TKelControl*>(f.Image());
    a->SetBelongGroupID(4);
    b->SetBelongGroupID(4);
    QCOMPARE(f.project->RealGroupCount(), 1);
    f.project->DeleteSpirit(a);
    QCOMPARE(f.project->GroupByID(4)->SpiritCount(), 1);
    f.project->DeleteSpirit(b);
    QCOMPARE(f.project->GroupByID(4), nullptr);
    QCOMPARE(f.project->RealGroupCount(), 0);
  }

  // The deleted layer was the second one created, hence id 2. Only its three spirits go; the
  // spirit on the kept layer keeps its canvas items.
  void DeletingLayerDeletesItsSpirits() {
    TKelModelFixture f;
    TKelLayer* keep = f.project->NewLayer();
    TKelLayer* gone = f.project->NewLayer();
    f.project->SetCurrentLayer(gone);
    for (int i = 0; i < 3; ++i) f.Image();
    f.project->SetCurrentLayer(keep);
    TKelSpirit* other = f.Image();
    QCOMPARE(f.project->RealSpiritCount(), 4);
    f.project->DeleteLayer(gone);
    QCOMPARE(f.project->RealSpiritCount(), 1);
    QCOMPARE(f.project->RealLayerCount(), 1);
    QCOMPARE(f.project->LayerByID(2), nullptr);
    QCOMPARE(f.project->SpiritTable().size(), 4);  // tables only grow
    // The deleted layer also leaves the open-layer list and the canvas layers.
    QCOMPARE(f.project->OpenLayers(), QList<TKelLayer*>{keep});
    QCOMPARE(f.project->CanvasLayers().Count(), 1);
    QVERIFY(other->HasCanvasItems());
  }

  // The fixture has no layer yet, so creating a spirit makes one and makes it current. The new
  // spirit and the project are both marked edited.
  void NewSpiritWithoutLayerAddsOne() {
    TKelModelFixture f;
    f.project->SetDefaultGroupID(-3);
    auto* c = qobject_cast<TKelControl*>(f.Image());
    QVERIFY(c->Layer());
    QCOMPARE(f.project->CurrentLayer(), c->Layer());
    QCOMPARE(c->BelongGroupID(), 0);  // a negative default group means none
    QVERIFY(c->IsEdited());
    QVERIFY(f.project->IsEdited());
    QVERIFY(c->HasCanvasItems());
  }

  // Closing and reopening l2 must put it back in id order, not at the end of the list.
  void OpenLayersKeepIdOrderAndCloseMovesCurrent() {
    TKelModelFixture f;
    TKelLayer* l1 = f.project->NewLayer();
    TKelLayer* l2 = f.project->NewLayer();
    TKelLayer* l3 = f.project->NewLayer();
    f.doc->SetLayerOpen(l2, false);
    f.doc->SetLayerOpen(l2, true);
    QCOMPARE(f.project->OpenLayers(), (QList<TKelLayer*>{l1, l2, l3}));

    f.doc->SetCurrentLayer(l2);
    f.doc->SetLayerOpen(l2, false);  // the right neighbour becomes current
    QCOMPARE(f.doc->CurrentLayer(), l3);
    f.doc->SetLayerOpen(l3, false);  // no right neighbour: the left one
    QCOMPARE(f.doc->CurrentLayer(), l1);
    f.doc->SetLayerOpen(l1, false);  // the last one: the project is selected
    QCOMPARE(f.doc->CurrentLayer(), nullptr);
    QCOMPARE(f.doc->SelectedObjects(), QList<TKelUI*>{f.project.get()});
  }

  // Closing a layer removes its spirits' canvas items. Reopening rebuilds them, with the bitmap
  // item placed at the spirit's CanvasRect.
  void ClosedLayerHasNoCanvasItems() {
    TKelModelFixture f;
    TKelSpirit* s = f.Image();
    TKelLayer* layer = qobject_cast<TKelControl*>(s)->Layer();
    layer->SetLayerOpen(false);
    QVERIFY(!s->HasCanvasItems());
    QCOMPARE(f.project->CanvasLayers().Count(), 0);
    layer->SetLayerOpen(true);
    QVERIFY(s->HasCanvasItems());
    QCOMPARE(s->BitmapItem()->Location(), QRectF(s->CanvasRect()));
  }

  // Objects freed outside DeleteLayer/DeleteSpirit (a loader giving up on
  // one) must not leave dangling entries behind.
  void FreedObjectsLeaveTablesAndLists() {
    // The group, then the spirit, then the layer are freed one by one, and each deletion is
    // checked before the next. The spirit is the first one made in this fixture, hence id 1.
    TKelModelFixture f;
    TKelLayer* layer = f.project->NewLayer();
    f.project->SetCurrentLayer(layer);
    auto* spirit = qobject_cast<TKelControl*>(f.Image());
    spirit->SetBelongGroupID(2);
    delete f.project->GroupByID(2);
    QCOMPARE(f.project->GroupByID(2), nullptr);
    QCOMPARE(spirit->BelongGroupID(), 0);
    delete spirit;
    QCOMPARE(f.project->SpiritByID(1), nullptr);
    QCOMPARE(layer->SpiritCount(), 0);
    delete layer;
    QCOMPARE(f.project->LayerByID(1), nullptr);
    QVERIFY(f.project->OpenLayers().isEmpty());
    QCOMPARE(f.project->CurrentLayer(), nullptr);
    QVERIFY(f.project->NewSpirit(stImage));  // the project goes on working
  }

  // Reset empties the spirit, layer and group tables, sets the screen width to 0 and clears
  // WebTitle, while TcpIP keeps its value.
  void ResetKeepsRunParameters() {
    TKelModelFixture f;
    f.project->SetTcpIP("10.0.0.1");
    f.project->SetWebTitle("T");
    f.Image();
    qobject_cast<TKelControl*>(f.Image())->SetBelongGroupID(2);
    f.project->Reset();
    QCOMPARE(f.project->RealSpiritCount(), 0);
    QCOMPARE(f.project->RealLayerCount(), 0);
    QCOMPARE(f.project->RealGroupCount(), 0);
    QCOMPARE(f.project->SpiritTable().size(), 0);
    QCOMPARE(f.project->CanvasLayers().Count(), 0);
    QCOMPARE(f.project->ScreenWidth(), 0);
    QCOMPARE(f.project->WebTitle(), QString());
    QCOMPARE(f.project->TcpIP(), QString("10.0.0.1"));
  }

  // A name no folder may have is refused at once; the folder itself is
  // renamed when the project is saved, and what fails there is reported then.
  void RenameRefused_data() {
    // When atSave is false, the name is refused at once with the given message key. When it is
    // true, the name is accepted and the failure is reported by SaveProject instead.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("atSave");
    QTest::newRow("colon") << "a:b" << "RenamePrj_InvSign" << false;
    QTest::newRow("full stop") << "v1.2" << "RenamePrj_InvSign" << false;
    QTest::newRow("slash") << "a/b" << "RenamePrj_InvSign" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("游戏") << "RenamePrj_EnglishName" << false;
    QTest::newRow("folder exists") << "Taken" << "RenamePrj_RenDirFail" << true;
    QTest::newRow("blank") << "  " << "RenamePrj_RenDirFail" << true;
  }
  void RenameRefused() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(bool, atSave);
    TKelModelFixture f;
    // Game is the project folder, and its sibling Taken is the folder that the "folder exists" row
    // collides with.
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/Game/save");
    QDir().mkpath(tmp.path() + "/Taken");
    // The project folder is a shared setting, so it is cleared again at the end for later tests.
    SetProjectDir(tmp.path() + "/Game/");
    f.project->SetName("Game");
    QStringList refusal;
    const TSetPropResult result = SetPublishedProperty(f.project.get(), "Name", name, &refusal);
    if (!atSave) {
      QCOMPARE(result, TSetPropResult::Refused);
      QCOMPARE(refusal, QStringList{key});
      QCOMPARE(f.project->Name(), QString("Game"));
    } else {
      QCOMPARE(result, TSetPropResult::Ok);
      // The project is marked edited so that SaveProject actually tries to write and rename.
      f.project->SetIsEdited(true);
      TKelScenePart part(*f.project);
      QVERIFY(!part.SaveProject());
      QCOMPARE(f.Keys(), QStringList{key});
      QVERIFY(part.IsEdited());  // nothing was written: it must still be saved
    }
    // Whichever way the name fails, the folder on disk and the stored project folder stay where
    // they were.
    QVERIFY(QDir(tmp.path() + "/Game/save").exists());
    QCOMPARE(ProjectDir(), tmp.path() + "/Game/");
    SetProjectDir(QString());
  }

  void RenameMovesFolderAtSave() {
    TKelModelFixture f;
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/Game/save");
    QFile(tmp.path() + "/Game/save/keep.txt").open(QIODevice::WriteOnly);
    SetProjectDir(tmp.path() + "/Game/");
    f.project->SetName("Game");
    f.project->SetWebTitle("Game");
    // The rename goes through the undo command, and Changed reports that the value was accepted.
    QVERIFY(f.doc->Push(new TSetPropertyCmd(*f.doc, {f.project.get()}, "Name", "Hero_2")).Changed);
    QCOMPARE(ProjectDir(), tmp.path() + "/Game/");  // nothing on disk changes before the save
    TKelScenePart part(*f.project);
    QVERIFY(part.SaveProject());
    QCOMPARE(f.messages.Errors(), QStringList());
    QCOMPARE(ProjectDir(), tmp.path() + "/Hero_2/");
    QVERIFY(!QDir(tmp.path() + "/Game").exists());
    // The files already in the folder move with it to the new name.
    QVERIFY(QFile::exists(tmp.path() + "/Hero_2/save/keep.txt"));
    QFile saved(tmp.path() + "/Hero_2/save/Project.xml");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&saved));
    QMap<QString, QString> values;
    // Each Property element under PropertyList in the saved Project.xml is read into a map from
    // its Name to its Value.
    for (QDomElement p = doc.documentElement().firstChildElement("PropertyList").firstChildElement("Property");
         !p.isNull(); p = p.nextSiblingElement("Property"))
      values[p.attribute("Name")] = p.attribute("Value");
    QCOMPARE(values.value("Name"), QString("Hero_2"));
    // Renaming the project does not touch WebTitle, which keeps the old name "Game".
    QCOMPARE(values.value("WebTitle"), QString("Game"));
    SetProjectDir(QString());
  }
};

QTEST_GUILESS_MAIN(TestProject)
#include "test_project.moc"
