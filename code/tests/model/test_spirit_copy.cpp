// Copy and paste of spirits: the cascade, paste eight times as one step,
// sources deleted before the paste, a full ID range, relations among the
// copied spirits, the clipboard block into another project, damaged blocks
// and duplicate.
#include <QtTest>

#include "common/kelmodel_fixture.h"
#include "model/commands/uPasteSpiritsCmd.h"
#include "model/commands/uSceneCommands.h"
#include "model/uCopyCmm.h"
#include "model/uKelBitmap.h"
#include "model/uSpiritBlock.h"
#include "model/uSpiritCopy.h"

namespace {

QList<TKelUI*> Objects(const QList<TKelSpirit*>& spirits) {
  QList<TKelUI*> list;
  for (TKelSpirit* s : spirits) list << s;
  return list;
}

struct TCopyFixture : TKelModelFixture {
  TCopyCmm buffer;
  TSpiritCopy copier{*doc, buffer};
  QString dir = QStringLiteral("/projects/One/");

  TKelControl* At(int x, int y, int w = 20, int h = 10) { return Place(Text(), x, y, w, h); }
  QList<TKelSpirit*> Paste(int times, const QByteArray& clip = {}) { return copier.Paste(times, clip, dir); }
  int Spirits() const { return project->RealSpiritCount(); }
};

}  // namespace

class TestSpiritCopy : public QObject {
  Q_OBJECT
 private slots:
  void cascadeIsOneStepAndSelected_data() {
    QTest::addColumn<int>("times");
    QTest::newRow("paste") << 1;
    QTest::newRow("three") << 3;
    QTest::newRow("paste eight") << 8;
  }
  void cascadeIsOneStepAndSelected() {
    QFETCH(int, times);
    TCopyFixture f;
    TKelControl* source = f.At(10, 10);
    source->SetDescription(QStringLiteral("hero"));
    f.copier.Copy({source}, f.dir);
    const QList<TKelSpirit*> pasted = f.Paste(times);
    QCOMPARE(pasted.size(), times);
    for (int i = 0; i < times; ++i) {
      QCOMPARE(pasted[i]->X(), 10 + 16 * (i + 1));
      QCOMPARE(pasted[i]->Y(), 10 + 16 * (i + 1));
      QCOMPARE(pasted[i]->Description(), QStringLiteral("hero"));
      QVERIFY(pasted[i]->ID() != source->ID());
      QCOMPARE(qobject_cast<TKelControl*>(pasted[i])->Layer(), f.doc->CurrentLayer());
      // On the canvas where the spirit is, drawn at its size.
      QVERIFY(pasted[i]->HasCanvasItems());
      QCOMPARE(pasted[i]->BitmapItem()->Location(), QRectF(pasted[i]->CanvasRect()));
      QCOMPARE(pasted[i]->BitmapItem()->Bitmap().size(), source->BitmapItem()->Bitmap().size());
    }
    QCOMPARE(f.doc->SelectedObjects(), Objects(pasted));
    QCOMPARE(f.buffer.CopyIDs, QList<int>{pasted.last()->ID()});
    QCOMPARE(f.doc->UndoStack()->count(), 1);
    f.doc->UndoStack()->undo();
    QCOMPARE(f.Spirits(), 1);
    f.doc->UndoStack()->redo();
    QCOMPARE(f.Spirits(), 1 + times);
  }

  // A copied spirit deleted before the paste is skipped and counted; when
  // all are gone nothing is pasted, the copy stays, and the user is told.
  void deletedSourcesAreSkippedAndCounted() {
    TCopyFixture f;
    TKelControl* a = f.At(0, 0);
    TKelControl* b = f.At(50, 0);
    TKelControl* c = f.At(100, 0);
    f.copier.Copy({a, b, c}, f.dir);
    f.doc->Push(new TDeleteObjectsCmd(*f.doc, {b}));
    const QList<TKelSpirit*> pasted = f.Paste(1);
    QCOMPARE(pasted.size(), 2);
    QCOMPARE(pasted[0]->X(), 16);
    QCOMPARE(pasted[1]->X(), 116);
    QCOMPARE(f.messages.Messages(), QStringList{"Msg_PasteSkipped"});

    f.messages.Clear();
    f.copier.Copy({a}, f.dir);
    const QList<int> ids = f.buffer.CopyIDs;
    f.doc->Push(new TDeleteObjectsCmd(*f.doc, {a}));
    const int before = f.Spirits();
    const int steps = f.doc->UndoStack()->count();
    QVERIFY(f.Paste(8).isEmpty());
    QCOMPARE(f.Spirits(), before);
    QCOMPARE(f.doc->UndoStack()->count(), steps);
    QCOMPARE(f.buffer.CopyIDs, ids);
    QCOMPARE(f.messages.Errors(), QStringList{"Cant_PasteSourcesGone"});
  }

  // Without enough free IDs nothing at all is pasted (never a part of the
  // selection or of the eight generations), and the user is told.
  void fullIdRangePastesNothing_data() {
    QTest::addColumn<int>("freeIds");
    QTest::addColumn<int>("copied");
    QTest::addColumn<int>("times");
    QTest::newRow("none free") << 0 << 1 << 1;
    QTest::newRow("one of two") << 1 << 2 << 1;
    QTest::newRow("seven of eight") << 7 << 1 << 8;
  }
  void fullIdRangePastesNothing() {
    QFETCH(int, freeIds);
    QFETCH(int, copied);
    QFETCH(int, times);
    TCopyFixture f;
    QList<TKelUI*> sources;
    for (int i = 0; i < copied; ++i) sources << f.At(10 * i, 0);
    // Everything from the start ID up is taken but `freeIds`.
    f.project->SetSpiritStartID(KelMaxID - copied - freeIds + 1);
    for (int i = 0; i < copied; ++i) f.project->NewSpirit(stText);
    QCOMPARE(FreeSpiritIDCount(*f.project), freeIds);
    f.copier.Copy(sources, f.dir);
    const int before = f.Spirits();
    QVERIFY(f.Paste(times).isEmpty());
    QCOMPARE(f.Spirits(), before);
    QCOMPARE(f.doc->UndoStack()->count(), 0);
    QCOMPARE(f.messages.Errors(), QStringList{"Cant_PasteNoFreeID"});
  }

  // Relations among the copied spirits point at the copies; a relation to a
  // spirit not copied is kept in the same project.
  void relationsAmongCopiesAreRepointed() {
    TCopyFixture f;
    TKelControl* outside = f.At(300, 300);
    TKelControl* child = f.At(40, 40);  // made before its parent: pasted in the same order
    TKelControl* parent = f.At(20, 20, 100, 50);
    TKelControl* other = f.At(200, 10);
    child->SetCoordParentID(parent->ID());
    child->SetSizeParentID(parent->ID());
    other->SetCoordParentID(outside->ID());
    f.copier.Copy({child, parent, other}, f.dir);
    const QList<TKelSpirit*> pasted = f.Paste(2);
    QCOMPARE(pasted.size(), 6);
    for (int g = 0; g < 2; ++g) {
      auto* c = qobject_cast<TKelControl*>(pasted[3 * g]);
      auto* p = qobject_cast<TKelControl*>(pasted[3 * g + 1]);
      auto* o = qobject_cast<TKelControl*>(pasted[3 * g + 2]);
      QCOMPARE(c->CoordParentID(), p->ID());
      QCOMPARE(c->SizeParentID(), p->ID());
      QCOMPARE(o->CoordParentID(), outside->ID());
      const int offset = 16 * (g + 1);
      QCOMPARE(QPoint(c->X(), c->Y()), QPoint(40 + offset, 40 + offset));
      QCOMPARE(QPoint(p->X(), p->Y()), QPoint(20 + offset, 20 + offset));
      QCOMPARE(QPoint(o->X(), o->Y()), QPoint(200 + offset, 10 + offset));
    }
    // The sources kept their own relations and places.
    QCOMPARE(child->CoordParentID(), parent->ID());
    QCOMPARE(QPoint(child->X(), child->Y()), QPoint(40, 40));
  }

  // The clipboard block pasted into another project: values come along,
  // relations to spirits not copied become 0, missing resources are listed
  // once, and the next paste there cascades from the pasted spirits.
  void clipboardBlockIntoAnotherProject() {
    TCopyFixture f;
    TFakeImgRes shown(1, 30, 20), lost(2, 30, 20);
    f.lookup.images = {{1, &shown}, {2, &lost}};
    TKelControl* outside = f.At(300, 300);
    TKelControl* parent = f.At(20, 20, 100, 50);
    TKelControl* child = f.At(40, 40);
    child->SetCoordParentID(parent->ID());
    parent->SetCoordParentID(outside->ID());
    parent->SetDescription(QStringLiteral("a & <b>"));
    auto* picture = qobject_cast<TKelSpiritImage*>(f.project->NewSpirit(stImage));
    picture->SetImgResID(2);
    picture->SetX(5);
    const QByteArray block = f.copier.Copy({parent, child, picture}, f.dir);
    QVERIFY(block.contains("SpiritClip"));

    f.lookup.images.remove(2);  // the other project has no image 2
    TSceneDocument other;
    TCopyCmm otherBuffer;
    TSpiritCopy otherCopier(other, otherBuffer);
    other.Project()->NewLayer();
    other.Project()->SetCurrentLayer(other.Project()->Layers().first());
    const QList<TKelSpirit*> pasted = otherCopier.Paste(1, block, QStringLiteral("/projects/Two/"));
    QCOMPARE(pasted.size(), 3);
    auto* p = qobject_cast<TKelControl*>(pasted[0]);
    auto* c = qobject_cast<TKelControl*>(pasted[1]);
    QCOMPARE(p->Description(), QStringLiteral("a & <b>"));
    QCOMPARE(p->CoordParentID(), 0);
    QCOMPARE(c->CoordParentID(), p->ID());
    QCOMPARE(QPoint(p->X(), p->Y()), QPoint(36, 36));
    QCOMPARE(QPoint(c->X(), c->Y()), QPoint(56, 56));
    QCOMPARE(pasted[2]->X(), 21);
    QCOMPARE(f.messages.Entries().size(), 1);
    QCOMPARE(f.messages.Entries().first().lines.first(), QStringLiteral("Msg_PasteResMissing"));
    QCOMPARE(other.UndoStack()->count(), 1);
    // Pasting the same block again cascades from the copies, by ID.
    const QList<TKelSpirit*> again = otherCopier.Paste(1, block, QStringLiteral("/projects/Two/"));
    QCOMPARE(again.size(), 3);
    QCOMPARE(again[0]->X(), 52);
    other.UndoStack()->undo();
    other.UndoStack()->undo();
    QCOMPARE(other.Project()->RealSpiritCount(), 0);
  }

  // A block that does not parse is refused with a message; the scene and
  // the undo stack stay as they were, and nothing of it is pasted.
  void damagedBlockIsRefused_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("cut off") << QByteArray("<SpiritClip><SpiritList><Spirit><PropertyList><Property Name=\"SpiritType\" Value=\"1");
    QTest::newRow("other root") << QByteArray("<Layer><SpiritList/></Layer>");
    QTest::newRow("unknown kind") << QByteArray(
        "<SpiritClip><SpiritList><Spirit><PropertyList><Property Name=\"SpiritType\" Value=\"1\"/>"
        "<Property Name=\"ID\" Value=\"3\"/></PropertyList></Spirit><Spirit><PropertyList>"
        "<Property Name=\"SpiritType\" Value=\"42\"/><Property Name=\"ID\" Value=\"4\"/></PropertyList>"
        "</Spirit></SpiritList></SpiritClip>");
    QTest::newRow("no spirits") << QByteArray("<SpiritClip><SpiritList/></SpiritClip>");
  }
  void damagedBlockIsRefused() {
    QFETCH(QByteArray, block);
    TCopyFixture f;
    f.At(0, 0);
    const QList<TKelUI*> selected = f.doc->SelectedObjects();
    QVERIFY(f.Paste(1, block).isEmpty());
    QCOMPARE(f.Spirits(), 1);
    QCOMPARE(f.doc->UndoStack()->count(), 0);
    QCOMPARE(f.doc->SelectedObjects(), selected);
    QCOMPARE(f.messages.Entries().size(), 1);
    QCOMPARE(f.messages.Entries().first().lines.first(), QStringLiteral("Err_PasteClipBlock"));
  }

  // This program's own block pastes by ID: the sources' state at paste time.
  void ownBlockPastesLatestState() {
    TCopyFixture f;
    TKelControl* a = f.At(10, 10);
    const QByteArray block = f.copier.Copy({a}, f.dir);
    a->SetX(100);
    const QList<TKelSpirit*> pasted = f.Paste(1, block);
    QCOMPARE(pasted.size(), 1);
    QCOMPARE(pasted[0]->X(), 116);
  }

  void duplicateKeepsTheCopyBuffer() {
    TCopyFixture f;
    TKelControl* a = f.At(10, 10);
    TKelControl* b = f.At(30, 10);
    f.copier.Copy({a}, f.dir);
    const QList<int> ids = f.buffer.CopyIDs;
    const QList<TKelSpirit*> made = f.copier.Duplicate({a, b});
    QCOMPARE(made.size(), 2);
    QCOMPARE(made[1]->X(), 46);
    QCOMPARE(f.buffer.CopyIDs, ids);
    QCOMPARE(f.doc->SelectedObjects(), Objects(made));
  }

  // The block holds what the scene file holds of the spirit, name and ID
  // included, and reads back whole.
  void blockIsTheSceneFileBlock() {
    TCopyFixture f;
    TKelControl* a = f.At(10, 10);
    a->SetDescription(QStringLiteral("x\ny"));
    TSpiritClip clip;
    QString error;
    QVERIFY(ReadSpiritClip(f.copier.Copy({a}, f.dir), clip, error));
    QCOMPARE(clip.Spirits.size(), 1);
    QCOMPARE(clip.Spirits[0].SourceID, a->ID());
    QCOMPARE(clip.Spirits[0].Value(QStringLiteral("Description")), QStringLiteral("x\ny"));
    QCOMPARE(clip.Spirits[0].Value(QStringLiteral("Name")), a->Name());
    QCOMPARE(clip.ProjectDir, f.dir);
  }
};

QTEST_MAIN(TestSpiritCopy)
#include "test_spirit_copy.moc"
