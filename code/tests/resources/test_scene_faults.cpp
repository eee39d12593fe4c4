// Data faults found by trying the program as a new user would, each checked
// through the files on disk.
#include <QtTest>

#include "common/sample_scene.h"
#include "model/commands/uSceneCommands.h"
#include "resources/commands/uResIDChangeCmd.h"

namespace {

QString FirstDifference(const QMap<QString, QByteArray>& expected, const QMap<QString, QByteArray>& actual) {
  if (expected.keys() != actual.keys()) return "files: " + expected.keys().join(' ') + " / " + actual.keys().join(' ');
  for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    if (actual[it.key()] != it.value()) return it.key();
  return QString();
}

}  // namespace

class TestSceneFaults : public QObject {
  Q_OBJECT

 private slots:
  // Spirits follow a resource that changes its ID; the layer files must say
  // so, or the reopened scene shows another picture.
  void spiritsFollowResourceIDsIntoTheFiles_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("image exchange") << "image exchange";
    QTest::newRow("image overwrite") << "image overwrite";
    QTest::newRow("image move forward") << "image forward";
    QTest::newRow("text exchange") << "text exchange";
  }
  void spiritsFollowResourceIDsIntoTheFiles() {
    QFETCH(QString, change);
    TSampleScene s;
    s.Build();
    s.Reopen();
    const bool image = change.startsWith("image");
    // hero shows image 2; caption shows text 2.
    TKelSpirit* user = nullptr;
    for (TKelSpirit* spirit : s.P().SpiritTable())
      if (spirit && (image ? spirit->ID() == 2 : qobject_cast<TKelSpiritImageText*>(spirit) != nullptr))
        user = spirit;
    QVERIFY(user);
    const int userId = user->ID();
    const QString property = image ? "ImgResID" : "TxtResID";
    QCOMPARE(GetPublishedPropertyText(user, property), QString("2"));
    TKelRes& res = image ? static_cast<TKelRes&>(s.images) : static_cast<TKelRes&>(s.texts);
    TKelResPart& part = image ? s.imagePart : s.textPart;
    const QString shown = image ? QFileInfo(s.images.ImgItem(1)->CurFile).fileName() : s.texts.TxtItem(1)->Text();
    const QByteArray picture = image ? TResFixture::Bytes(s.images.ImgItem(1)->CurFile) : QByteArray();
    int newId = 1;
    if (change.endsWith("forward")) {
      res.ClearSelection();
      res.SelectItem(res.ItemByID(2));
      res.MoveForward(1, "wait");
    } else {
      const auto how = change.endsWith("overwrite") ? TKelResItem::icOverwrite : TKelResItem::icExchange;
      QVERIFY(s.doc->Push(new TResIDChangeCmd(*s.doc, part, res.ItemByID(2), 1, how)).Changed);
    }
    QCOMPARE(GetPublishedPropertyText(user, property), QString::number(newId));
    QVERIFY(s.doc->IsEdited());
    s.Save(false);  // a plain save: only what is marked edited is written
    s.Reopen();
    TKelSpirit* again = s.P().SpiritByID(userId);
    QVERIFY(again);
    QCOMPARE(GetPublishedPropertyText(again, property), QString::number(newId));
    if (image) {
      auto* item = static_cast<TKelImgResItem*>(qobject_cast<TKelSpiritImage*>(again)->ImageItem());
      QCOMPARE(TResFixture::Bytes(item->CurFile), picture);  // the same picture as before
    } else {
      QCOMPARE(qobject_cast<TKelSpiritImageText*>(again)->TextItem()->Text(), shown);
    }
    QCOMPARE(s.messages.Errors(), QStringList());
  }

  // Spirits placed or sized relative to a deleted spirit keep their place
  // and size against the screen; undo brings the relations back.
  void deletingAParentKeepsItsDependantsInPlace() {
    TSampleScene s;
    s.Build();
    s.Reopen();
    const auto original = s.Files();
    // The sample's spirits 2 and 5: the label (6) is placed relative to 2, the
    // bar (8) sized relative to 5.
    auto find = [&](int id) { return qobject_cast<TKelControl*>(s.P().SpiritByID(id)); };
    TKelControl* hero = find(2);
    TKelControl* grid = find(5);
    TKelControl* label = find(6);
    TKelControl* bar = find(8);
    QVERIFY(hero && grid && label && bar);
    QCOMPARE(label->CoordParentID(), hero->ID());
    QCOMPARE(bar->SizeParentID(), grid->ID());
    const QRect labelRect(label->X(), label->Y(), label->Width(), label->Height());
    const QRect barRect(bar->X(), bar->Y(), bar->Width(), bar->Height());
    const int labelId = label->ID(), barId = bar->ID();

    QVERIFY(s.doc->Push(new TDeleteObjectsCmd(*s.doc, {hero, grid})).Changed);
    QCOMPARE(label->CoordParentID(), 0);
    QCOMPARE(bar->SizeParentID(), 0);
    QCOMPARE(bar->SizeCalcMode(), 1);
    QCOMPARE(QRect(label->X(), label->Y(), label->Width(), label->Height()), labelRect);
    QCOMPARE(QRect(bar->X(), bar->Y(), bar->Width(), bar->Height()), barRect);
    s.Save(false);
    s.Reopen();
    TKelControl* labelAgain = qobject_cast<TKelControl*>(s.P().SpiritByID(labelId));
    TKelControl* barAgain = qobject_cast<TKelControl*>(s.P().SpiritByID(barId));
    QCOMPARE(labelAgain->CoordParentID(), 0);
    QCOMPARE(QRect(labelAgain->X(), labelAgain->Y(), labelAgain->Width(), labelAgain->Height()), labelRect);
    QCOMPARE(barAgain->SizeParentID(), 0);
    QCOMPARE(QRect(barAgain->X(), barAgain->Y(), barAgain->Width(), barAgain->Height()), barRect);

    // In memory, before the save, undo gives both relations back.
    TSampleScene t;
    t.Build();
    t.Reopen();
    auto* tHero = qobject_cast<TKelControl*>(t.P().SpiritByID(2));
    auto* tGrid = qobject_cast<TKelControl*>(t.P().SpiritByID(5));
    QVERIFY(t.doc->Push(new TDeleteObjectsCmd(*t.doc, {tHero, tGrid})).Changed);
    t.doc->UndoStack()->undo();
    TKelControl* tLabel = qobject_cast<TKelControl*>(t.P().SpiritByID(labelId));
    TKelControl* tBar = qobject_cast<TKelControl*>(t.P().SpiritByID(barId));
    QCOMPARE(tLabel->CoordParentID(), tHero->ID());
    QCOMPARE(tBar->SizeParentID(), tGrid->ID());
    t.Save(true);
    QCOMPARE(FirstDifference(original, t.Files()), QString());
    QVERIFY(tHero->CoordChildren().contains(tLabel));  // the relation is live again
    tHero->SetX(tHero->X() + 10);
    QCOMPARE(tLabel->X(), labelRect.x() + 10);
  }

  // A stored size that no longer matches the resource of a Resource-mode
  // spirit is not asked about while loading: the spirit takes the resource's
  // size, the scene stays edited, and one message lists the spirits.
  void loadingResizesResourceModeSpiritsAndSaysSo() {
    TSampleScene s;
    s.Build();
    const QString file = s.project + "save/Layer00001.xml";
    QByteArray layer = TResFixture::Bytes(file);
    // Spirit 1 shows image 1 (30 x 20) in Resource mode.
    QVERIFY(layer.contains("<Property Name=\"Width\" Value=\"30\"/>"));
    layer.replace("<Property Name=\"Width\" Value=\"30\"/>", "<Property Name=\"Width\" Value=\"77\"/>");
    s.ProjectFile("save/Layer00001.xml", layer);
    s.Reopen();
    TKelControl* spirit = qobject_cast<TKelControl*>(s.P().SpiritByID(1));
    QCOMPARE(spirit->SizeCalcMode(), 2);
    QCOMPARE(spirit->Width(), 30);
    QVERIFY(spirit->IsEdited());
    QVERIFY(s.doc->IsEdited());
    QCOMPARE(s.messages.Count(TScriptedMessages::kYesNo), 0);
    QCOMPARE(s.messages.Messages(), QStringList{"Msg_LoadSizeAdjusted\nID: 1"});
    s.Save(false);
    QVERIFY(TResFixture::Bytes(file).contains("<Property Name=\"Width\" Value=\"30\"/>"));
  }
};

QTEST_MAIN(TestSceneFaults)
#include "test_scene_faults.moc"
