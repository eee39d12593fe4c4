// Position and size relations of spirits, their propagation to dependants,
// layer and group membership, drawing order and selection by mouse.
#include <QtTest>

#include "common/kelmodel_fixture.h"

// Tests here set relations through the control setters or SetPublishedProperty. Refusals are read
// through the fixture and are not shown by the setters.
class TestSpiritGeometry : public QObject {
  Q_OBJECT

  static TKelControl* C(TKelSpirit* s) { return qobject_cast<TKelControl*>(s); }

 private slots:
  // KelRoundDiv divides and rounds halves away from zero. 3210000 / 640 = 5015.625 gives 5016, 2.5
  // gives 3, -2.5 gives -3, 1.49 gives 1 and an exact 2 stays 2.
  void RoundingHalvesAwayFromZero_data() {
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("5015.625") << qint64(321 * 10000) << qint64(640) << 5016;
    QTest::newRow("half up") << qint64(5) << qint64(2) << 3;
    QTest::newRow("half away below zero") << qint64(-5) << qint64(2) << -3;
    QTest::newRow("just below half") << qint64(149) << qint64(100) << 1;
    QTest::newRow("exact") << qint64(10) << qint64(5) << 2;
  }
  void RoundingHalvesAwayFromZero() {
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(int, expected);
    QCOMPARE(KelRoundDiv(a, b), expected);
  }

  // a spans x 50 to 250 and y 10 to 50, so its right-centre point is (250, 30). b's right-top
  // point is (400, 20), so the offsets are 400 - 250 = 150 and 20 - 30 = -10.
  void ChildFollowsCoordParent() {
    TKelModelFixture f;
    TKelControl* a = f.Place(C(f.Image()), 50, 10, 200, 40);
    TKelControl* b = f.Place(C(f.Image()), 300, 20, 100, 30);
    b->SetCoordParentID(a->ID());
    b->SetCoordParentPos(rpRightCenter);
    b->SetCoordSelfPos(rpRightTop);
    QCOMPARE(b->CoordRelaX(), 300 + 100 - (50 + 200));
    QCOMPARE(b->CoordRelaY(), 20 - (10 + 20));
    QCOMPARE(b->X(), 300);  // choosing a parent never moves the spirit
    QCOMPARE(a->CoordChildren(), TKelControlList{b});

    // a's right edge moves to 260, so b's right edge follows to 410 and b->X() becomes 310.
    a->SetX(60);
    QCOMPARE(b->X(), 310);
    QVERIFY(b->IsEdited());
    a->SetHeight(60);  // the parent's centre row moved down by 10
    QCOMPARE(b->Y(), 30);
    QCOMPARE(b->CoordRelaY(), -10);

    // Moving the child itself recomputes its offset.
    b->SetX(320);
    // b's right edge is now 420, and 420 - 260 = 160.
    QCOMPARE(b->CoordRelaX(), 160);
  }

  // Moving a by 5 moves b, and b's move in turn moves c, so the change travels down the whole
  // chain.
  void ChainOfDependantsMoves() {
    TKelModelFixture f;
    TKelControl* a = f.Place(C(f.Image()), 0, 0, 10, 10);
    TKelControl* b = f.Place(C(f.Image()), 20, 0, 10, 10);
    TKelControl* c = f.Place(C(f.Image()), 40, 0, 10, 10);
    b->SetCoordParentID(a->ID());
    c->SetCoordParentID(b->ID());
    a->SetX(5);
    QCOMPARE(b->X(), 25);
    QCOMPARE(c->X(), 45);
  }

  // In size mode 1 the relative width is in 1/10000 of the screen. 5000 gives 320, half of a
  // 640-wide screen. Setting 321 pixels back gives 321 * 10000 / 640 = 5015.625, which rounds to
  // 5016.
  void RelativeWidthOfScreen() {
    TKelModelFixture f;
    TKelControl* s = f.Place(C(f.Image()), 0, 0, 100, 100);
    s->SetSizeCalcMode(1);
    QCOMPARE(s->WidthCalcMode(), 1);
    s->SetSizeRelaWidth(5000);
    QCOMPARE(s->Width(), 320);
    s->SetWidth(321);
    QCOMPARE(s->SizeRelaWidth(), 5016);
  }

  // Relative to a 200 × 100 parent, b's 50 × 50 gives 2500 and 5000. When a widens to 400, b
  // becomes 400 * 2500 / 10000 = 100.
  void RelativeSizeFollowsSizeParent() {
    TKelModelFixture f;
    TKelControl* a = f.Place(C(f.Image()), 0, 0, 200, 100);
    TKelControl* b = f.Place(C(f.Image()), 0, 200, 50, 50);
    b->SetSizeCalcMode(1);
    b->SetSizeParentID(a->ID());
    QCOMPARE(b->SizeRelaWidth(), 2500);
    QCOMPARE(b->SizeRelaHeight(), 5000);
    a->SetWidth(400);
    QCOMPARE(b->Width(), 100);
    QCOMPARE(a->SizeChildren(), TKelControlList{b});
    // Back to absolute: the parent is dropped and the relative values are pixels.
    b->SetSizeCalcMode(0);
    QCOMPARE(b->SizeParentID(), 0);
    QCOMPARE(b->SizeRelaWidth(), 100);
    QVERIFY(a->SizeChildren().isEmpty());
  }

  // Spirits 1, 2 and 3 are made, then the start ID jumps to 5. That leaves 4 as an empty table
  // entry and 50 beyond the table. Spirit 3 hangs off 2, so 3 is refused as 2's parent. Negative
  // values are invalid with no message, and 0 (the screen) is accepted.
  void ParentChecks_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("result");  // message key, "invalid" or "ok"
    QTest::newRow("self") << 2 << "InvSpirit_ParentIsSelf";
    QTest::newRow("negative") << -1 << "invalid";
    QTest::newRow("beyond table") << 50 << "InvSpirit_ParentNotExistID";
    QTest::newRow("empty entry") << 4 << "InvSpirit_ParentNotExistID";
    QTest::newRow("own child") << 3 << "InvSpirit_ParentIsChild";
    QTest::newRow("screen") << 0 << "ok";
    QTest::newRow("unrelated") << 1 << "ok";
  }
  // Each property gets a fresh fixture. b is put in relative size mode, and both parent IDs are
  // checked against the same rules.
  void ParentChecks() {
    QFETCH(int, value);
    QFETCH(QString, result);
    for (const char* prop : {"CoordParentID", "SizeParentID"}) {
      TKelModelFixture f;
      f.Image();
      TKelControl* b = C(f.Image());  // 2
      TKelControl* c = C(f.Image());  // 3, positioned relative to 2
      f.project->SetSpiritStartID(5);
      f.Image();  // 5: entry 4 stays empty
      b->SetSizeCalcMode(1);
      c->SetCoordParentID(2);
      SetPublishedProperty(b, prop, 7);  // a start value to compare with (refused: no spirit 7)
      const int before = GetPublishedPropertyText(b, prop).toInt();
      QStringList refusal;
      const TSetPropResult r = SetPublishedProperty(b, prop, value, &refusal);
      const int after = GetPublishedPropertyText(b, prop).toInt();
      if (result == "ok") {
        QCOMPARE(after, value);
        QCOMPARE(r, TSetPropResult::Ok);
      } else {
        QCOMPARE(after, before);
        QCOMPARE(r, result == "invalid" ? TSetPropResult::InvalidValue : TSetPropResult::Refused);
        QCOMPARE(refusal, result == "invalid" ? QStringList() : QStringList{result});
      }
      QCOMPARE(f.Keys(), QStringList());  // setters show nothing themselves
    }
  }

  // a is sized relative to b, so b taking a as its position parent would close a cycle. The
  // refusal leaves b on the screen (0).
  void CycleThroughSizeParentRefused() {
    TKelModelFixture f;
    TKelControl* a = C(f.Image());
    TKelControl* b = C(f.Image());
    a->SetSizeCalcMode(1);
    a->SetSizeParentID(b->ID());
    QCOMPARE(f.RefusalOf([&] { b->SetCoordParentID(a->ID()); }), QString("InvSpirit_ParentIsChild"));
    QCOMPARE(b->CoordParentID(), 0);
  }

  void CycleBehindAPositionParentRefused() {
    // d is placed relative to c but sized relative to e, and e is placed
    // relative to a: a must not take d as its parent.
    TKelModelFixture f;
    TKelControl* a = C(f.Image());
    TKelControl* c = C(f.Image());
    TKelControl* d = C(f.Image());
    TKelControl* e = C(f.Image());
    d->SetCoordParentID(c->ID());
    d->SetSizeCalcMode(1);
    d->SetSizeParentID(e->ID());
    e->SetCoordParentID(a->ID());
    QCOMPARE(f.RefusalOf([&] { a->SetCoordParentID(d->ID()); }), QString("InvSpirit_ParentIsChild"));
    // d depends on a through e, because d is sized relative to e and e is placed relative to a.
    QVERIFY(TKelControl::DependsOn(d, a));
  }

  void SelectedDependantKeepsDraggedPlace() {
    TKelModelFixture f;
    TKelControl* a = f.Place(C(f.Image()), 0, 0, 10, 10);
    TKelControl* b = f.Place(C(f.Image()), 100, 0, 10, 10);
    b->SetCoordParentID(a->ID());
    f.doc->Select({a, b});
    // A drag moves both; the parent's move must not push the child twice.
    a->SetX(30);
    b->SetX(130);
    QCOMPARE(a->X(), 30);
    QCOMPARE(b->X(), 130);
    // The kept offset is the dragged gap, 130 - 30 = 100.
    QCOMPARE(b->CoordRelaX(), 100);
  }

  // IndexOfLayer counts from 1. Moving s[2] to 1 shifts s[0] and s[1] down and marks them edited,
  // while s[3] and s[4] keep their rows and stay unedited. Z values here step by two per spirit,
  // so index 4 has 8. Valid indexes run from 1 to the spirit count, which is why 0 and 6 are
  // invalid.
  void IndexOfLayerMovesRow() {
    TKelModelFixture f;
    QList<TKelControl*> s;
    for (int i = 0; i < 5; ++i) s << C(f.Image());
    for (TKelControl* c : s) c->SetIsEdited(false);
    s[2]->SetIndexOfLayer(1);
    TKelLayer* layer = s[2]->Layer();
    QCOMPARE(layer->Spirits(), (QList<TKelControl*>{s[2], s[0], s[1], s[3], s[4]}));
    QVERIFY(s[0]->IsEdited() && s[1]->IsEdited());
    QVERIFY(!s[3]->IsEdited() && !s[4]->IsEdited());
    QCOMPARE(f.project->DrawIndexOf(s[2]), 0);
    QCOMPARE(s[2]->BitmapItem()->ZOrder(), 0);
    QCOMPARE(s[4]->BitmapItem()->ZOrder(), 8);
    QCOMPARE(SetPublishedProperty(s[0], "IndexOfLayer", 6), TSetPropResult::InvalidValue);
    QCOMPARE(SetPublishedProperty(s[0], "IndexOfLayer", 0), TSetPropResult::InvalidValue);
  }

  void DrawingOrderFollowsToolbar() {
    TKelModelFixture f;
    TKelLayer* l1 = f.project->NewLayer();
    TKelLayer* l2 = f.project->NewLayer();
    f.project->SetCurrentLayer(l1);
    TKelControl* a = C(f.Image());
    TKelControl* b = C(f.Image());
    f.project->SetCurrentLayer(l2);
    TKelControl* c = C(f.Image());
    QCOMPARE(f.project->DrawIndexOf(c), 4);
    // Draw indexes count across the project's open layers. Moving l2 to the front puts c ahead of
    // both spirits of l1.
    f.project->MoveOpenLayer(l2, 0);
    QCOMPARE(f.project->DrawIndexOf(c), 0);
    QCOMPARE(f.project->DrawIndexOf(a), 2);
    QVERIFY(c->BitmapItem()->ZOrder() < a->BitmapItem()->ZOrder());
    QVERIFY(a->BitmapItem()->ZOrder() < b->BitmapItem()->ZOrder());
  }

  void MovingToAnotherLayer() {
    TKelModelFixture f;
    TKelLayer* l1 = f.project->NewLayer();
    TKelLayer* l2 = f.project->NewLayer();
    f.project->SetCurrentLayer(l1);
    TKelControl* a = C(f.Image());
    TKelControl* b = C(f.Image());
    // Edited flags are cleared first, so the checks below show only what the move marks.
    for (TKelUI* o : QList<TKelUI*>{a, b, l1, l2}) o->SetIsEdited(false);
    l2->SetLayerOpen(false);
    a->SetBelongLayerID(l2->ID());
    QCOMPARE(a->Layer(), l2);
    QCOMPARE(l1->Spirits(), QList<TKelControl*>{b});
    QVERIFY(l1->IsEdited() && b->IsEdited());
    // A spirit on a closed layer loses its canvas items. An unknown layer ID is refused, 0 is
    // invalid, and the spirit stays on l2 after both.
    QVERIFY(!a->HasCanvasItems());  // its new layer is closed
    QCOMPARE(f.RefusalOf([&] { a->SetBelongLayerID(9); }), QString("InvSpirit_LayerIDNotExist"));
    QCOMPARE(SetPublishedProperty(a, "BelongLayerID", 0), TSetPropResult::InvalidValue);
    QCOMPARE(a->Layer(), l2);
  }

  // Joining group 6 creates it with the name Group6 and grows the table to 6 entries. When its
  // last member leaves, the group is freed. 10000 is refused as too large, and -1 is invalid.
  void GroupsCreatedOnDemandAndFreedWhenEmpty() {
    TKelModelFixture f;
    TKelControl* a = C(f.Image());
    a->SetBelongGroupID(6);
    TKelGroup* g = f.project->GroupByID(6);
    QVERIFY(g);
    QCOMPARE(g->Name(), QString("Group6"));
    QCOMPARE(f.project->GroupTable().size(), 6);
    a->SetBelongGroupID(0);
    QCOMPARE(f.project->GroupByID(6), nullptr);
    QCOMPARE(f.project->RealGroupCount(), 0);
    QCOMPARE(f.RefusalOf([&] { a->SetBelongGroupID(10000); }), QString("InvGroup_IdOversize"));
    QCOMPARE(SetPublishedProperty(a, "BelongGroupID", -1), TSetPropResult::InvalidValue);
  }

  // The drawn item is visible only when both the group and the spirit itself are visible.
  // Re-showing the group does not override the spirit's own IsVisible of 0.
  void HiddenGroupHidesItsSpirits() {
    TKelModelFixture f;
    TKelControl* a = C(f.Image());
    a->SetBelongGroupID(1);
    QVERIFY(a->BitmapItem()->Visible());
    f.project->GroupByID(1)->SetVisible(false);
    QVERIFY(!a->BitmapItem()->Visible());
    f.project->GroupByID(1)->SetVisible(true);
    a->SetIsVisible(0);
    QVERIFY(!a->BitmapItem()->Visible());
  }

};

QTEST_GUILESS_MAIN(TestSpiritGeometry)
#include "test_spirit_geometry.moc"
