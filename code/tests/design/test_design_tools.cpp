// The layout rules of the spirit tool, the free-ID rows, finding a spirit
// in layer-tree order, and snapping of canvas drags.
#include <QtTest>

#include "common/kelmodel_fixture.h"
#include "design/uSnapper.h"
#include "design/uSpiritAlign.h"
#include "design/uSpiritFind.h"
#include "model/commands/uSetPropertyCmd.h"

namespace {

using TGeometry = QList<QRect>;  // x, y, width, height of each spirit

// Checks the helpers behind the design tools without a window: the align, spacing and same-size
// rules, the free-ID rows, FindSpirit, and TSnapper's snapping of moved and resized rectangles.
// The rules return property edits. TToolFixture::Apply pushes those edits as one TSetPropertyCmd
// and reads back one coordinate per spirit, so each test can check both the new positions and how
// many undo steps were made. Most tests come in pairs: a *_data slot fills rows, and the slot of
// the same name fetches and checks each row.
struct TToolFixture : TKelModelFixture {
  QList<TKelSpirit*> Make(const TGeometry& rects) {
    QList<TKelSpirit*> spirits;
    for (const QRect& r : rects) spirits << Place(Text(), r.x(), r.y(), r.width(), r.height());
    return spirits;
  }
  // Pushes the writes as one step; the positions after it.
  QList<int> Apply(const QList<TPropertyEdit>& edits, const QList<TKelSpirit*>& spirits, bool vertical = false) {
    // An empty edit list pushes nothing and leaves the undo stack as it was; spacing() relies on
    // this when it checks for at most one step.
    if (!edits.isEmpty()) doc->Push(new TSetPropertyCmd(*doc, edits, QStringLiteral("layout")));
    QList<int> positions;
    // Reads Y for vertical rules and X otherwise, in the order of the given list rather than by
    // position.
    for (const TKelSpirit* s : spirits) positions << (vertical ? s->Y() : s->X());
    return positions;
  }
};

}  // namespace

// Registers TSnapSettings with Qt's meta-type system so that snap_data can use it as a column
// type.
Q_DECLARE_METATYPE(TSnapSettings)

class TestDesignTools : public QObject {
  Q_OBJECT
 private slots:
  void align_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<TGeometry>("rects");
    QTest::addColumn<QList<int>>("expected");
    // The first rectangle is the reference in every row; the other two are placed against its
    // edges or centre.
    const TGeometry three{{10, 5, 31, 21}, {100, 40, 10, 4}, {-20, 90, 60, 30}};
    QTest::newRow("left") << int(TAlignKind::Left) << three << QList<int>{10, 10, 10};
    // Right edge of the first is 10 + 31 = 41, so the second goes to 41 - 10 = 31 and the third to
    // 41 - 60 = -19.
    QTest::newRow("right") << int(TAlignKind::Right) << three << QList<int>{10, 31, -19};
    // 10 + 31 div 2 - 10 div 2 = 20
    QTest::newRow("centre") << int(TAlignKind::HorzCenter) << three << QList<int>{10, 20, -5};
    QTest::newRow("top") << int(TAlignKind::Top) << three << QList<int>{5, 5, 5};
    // Bottom of the first is 5 + 21 = 26, so the heights 4 and 30 give Y 22 and -4.
    QTest::newRow("bottom") << int(TAlignKind::Bottom) << three << QList<int>{5, 22, -4};
    // The first's middle is 5 + 21 div 2 = 15; half-heights 2 and 15 give 13 and 0.
    QTest::newRow("middle") << int(TAlignKind::VertCenter) << three << QList<int>{5, 13, 0};
  }
  void align() {
    QFETCH(int, kind);
    QFETCH(TGeometry, rects);
    QFETCH(QList<int>, expected);
    TToolFixture f;
    const QList<TKelSpirit*> spirits = f.Make(rects);
    // Any kind whose value is at least Top counts as vertical, so this assumes the horizontal
    // kinds come before Top in TAlignKind.
    const bool vertical = kind >= int(TAlignKind::Top);
    QCOMPARE(f.Apply(AlignEdits(spirits, TAlignKind(kind)), spirits, vertical), expected);
    // One undo step covers the whole selection, even though several spirits move.
    QCOMPARE(f.doc->UndoStack()->count(), 1);
    // Undo must restore both coordinates of a spirit that was moved.
    f.doc->UndoStack()->undo();
    QCOMPARE(spirits[1]->X(), rects[1].x());
    QCOMPARE(spirits[1]->Y(), rects[1].y());
  }

  void spacing_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<TGeometry>("rects");
    QTest::addColumn<QList<int>>("expected");  // X in ascending-X order
    // gap = (90 - 20) div 2 = 35: the middle goes to 45, the last stays.
    QTest::newRow("equal") << "equal" << TGeometry{{0, 0, 10, 5}, {50, 0, 20, 5}, {100, 0, 10, 5}}
                           << QList<int>{0, 45, 100};
    // gap = (95 - 10) div 3 = 28: the last moves by the remainder.
    QTest::newRow("equal remainder") << "equal" << TGeometry{{0, 0, 5, 5}, {7, 0, 5, 5}, {40, 0, 5, 5}, {100, 0, 5, 5}}
                                     << QList<int>{0, 33, 66, 99};
    // The same rectangles as "equal" in a different order; SpiritsByPosition sorts them by X
    // first, so the result matches.
    QTest::newRow("selection order is not X order") << "equal" << TGeometry{{100, 0, 10, 5}, {0, 0, 10, 5}, {50, 0, 20, 5}}
                                                    << QList<int>{0, 45, 100};
    // Each spirit starts 5 after the previous right edge: 0 + 10 + 5 = 15, then 15 + 10 + 5 = 30.
    QTest::newRow("distance 5") << "distance" << TGeometry{{0, 0, 10, 5}, {40, 0, 10, 5}, {90, 0, 10, 5}}
                                << QList<int>{0, 15, 30};
    // The end centres are 5 and 110, so the middle centre is (5 + 110) div 2 = 57, and X = 57 - 30
    // div 2 = 42.
    QTest::newRow("centres") << "centres" << TGeometry{{0, 0, 10, 5}, {12, 0, 30, 5}, {100, 0, 20, 5}}
                             << QList<int>{0, 42, 100};
  }
  void spacing() {
    QFETCH(QString, rule);
    QFETCH(TGeometry, rects);
    QFETCH(QList<int>, expected);
    TToolFixture f;
    // The spacing rules expect their input in ascending position order, and the expected lists
    // follow that order.
    const QList<TKelSpirit*> ordered = SpiritsByPosition(f.Make(rects), Qt::Horizontal);
    QList<TPropertyEdit> edits;
    if (rule == "equal") edits = EqualSpacingEdits(ordered, Qt::Horizontal);
    if (rule == "distance") edits = SpacingByDistanceEdits(ordered, Qt::Horizontal, 5);
    // The centre rule takes its own order, sorted by centre, on top of the position sort.
    if (rule == "centres") edits = DistributeCentresEdits(SpiritsByCentre(ordered, Qt::Horizontal), Qt::Horizontal);
    QCOMPARE(f.Apply(edits, ordered), expected);
    // Apply pushes nothing for an empty edit list, so a row may leave zero steps but never more
    // than one.
    QVERIFY(f.doc->UndoStack()->count() <= 1);
  }

  void sameSize() {
    TToolFixture f;
    // The first spirit, 40 x 30, is the size the others take; only the second one's width differs
    // from it.
    const QList<TKelSpirit*> s = f.Make({{0, 0, 40, 30}, {0, 0, 10, 10}, {0, 0, 40, 5}});
    // Only what differs is written.
    QCOMPARE(SameSizeEdits(s, TSizeKind::Width).size(), 1);
    // Width and height are both written as a single step.
    f.Apply(SameSizeEdits(s, TSizeKind::Both), s);
    for (const TKelSpirit* spirit : s) QCOMPARE(QSize(spirit->Width(), spirit->Height()), QSize(40, 30));
    QCOMPARE(f.doc->UndoStack()->count(), 1);
  }

  void freeIdRows_data() {
    QTest::addColumn<QList<bool>>("used");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("runs and an empty tail") << QList<bool>{false, false, true, false}
                                            << QStringList{"1 ~ 2", "4"};
    // Index i stands for ID i + 1. A free run that reaches the end of the list is written as its
    // first ID only: IDs 15 and 16 give "15".
    QTest::newRow("example") << QList<bool>{true, true, false, true, true, true, false, false, false, true, true, true, true, true, false, false}
                             << QStringList{"3", "7 ~ 9", "15"};
    // A list with no free entry, or an empty list, gives no rows.
    QTest::newRow("full") << QList<bool>{true, true} << QStringList{};
    QTest::newRow("empty") << QList<bool>{} << QStringList{};
  }
  void freeIdRows() {
    QFETCH(QList<bool>, used);
    QFETCH(QStringList, rows);
    QCOMPARE(FreeIDRowsOf(used), rows);
  }

  void find() {
    TToolFixture f;
    auto* a = f.Text();   // 1
    auto* b = f.Text();   // 2
    auto* c = f.Text();   // 3
    a->SetName(QStringLiteral("MyBtn1"));
    b->SetName(QStringLiteral("mybtn"));
    c->SetName(QStringLiteral("Btn2"));
    c->SetDescription(QStringLiteral("Start button"));
    // b takes a as its coordinate parent; the CoordParentID search below depends on this.
    b->SetCoordParentID(a->ID());
    // Exact decimal ID; the text 07 never finds 7.
    QCOMPARE(FindSpirit(*f.project, TFindBy::SpiritID, QStringLiteral("2"), nullptr), b);
    QCOMPARE(FindSpirit(*f.project, TFindBy::SpiritID, QStringLiteral("02"), nullptr), nullptr);
    // Letter case counts; the search goes on after the focused row and wraps.
    QCOMPARE(FindSpirit(*f.project, TFindBy::Name, QStringLiteral("Btn"), nullptr), a);
    // Starting after a, b is skipped because "mybtn" has no capital B, so c is found.
    QCOMPARE(FindSpirit(*f.project, TFindBy::Name, QStringLiteral("Btn"), a), c);
    // After c, the search wraps round to the start of the order and finds a.
    QCOMPARE(FindSpirit(*f.project, TFindBy::Name, QStringLiteral("Btn"), c), a);
    // The focused row itself is never found again.
    QCOMPARE(FindSpirit(*f.project, TFindBy::SpiritID, QStringLiteral("2"), b), nullptr);
    // Description is matched as a substring: "Start button" contains "button".
    QCOMPARE(FindSpirit(*f.project, TFindBy::Description, QStringLiteral("button"), nullptr), c);
    // The CoordParentID search compares against the decimal text of a's ID.
    QCOMPARE(FindSpirit(*f.project, TFindBy::CoordParentID, QString::number(a->ID()), nullptr), b);
    // An empty search text finds nothing, even though every spirit would contain it.
    QCOMPARE(FindSpirit(*f.project, TFindBy::Name, QString(), nullptr), nullptr);
  }

  // Moving snaps edges and centres to other spirits within the tolerance
  // (with a guide line), else the grid; resizing moves only the dragged edge.
  void snap_data() {
    QTest::addColumn<TSnapSettings>("settings");
    QTest::addColumn<QRectF>("before");
    QTest::addColumn<QRectF>("dragged");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<int>("guides");
    // The three settings differ only in whether the grid and snapping to spirits are on; the grid
    // size is 10 in all of them.
    const TSnapSettings spirits{false, 10, true, 6};
    const TSnapSettings grid{true, 10, false, 6};
    const TSnapSettings both{true, 10, true, 6};
    // The other spirit: (100, 100, 50, 20).
    QTest::newRow("left edge to its right") << spirits << QRectF(0, 0, 30, 10) << QRectF(153, 0, 30, 10)
                                            << QRectF(150, 0, 30, 10) << 1;
    // Dragged centre 123 is 2 from the other's centre 125, so the rectangle moves to 120. Y 300
    // has no edge within reach and stays.
    QTest::newRow("centre to centre") << spirits << QRectF(0, 0, 10, 10) << QRectF(118, 300, 10, 10)
                                      << QRectF(120, 300, 10, 10) << 1;
    // The nearest edge is 20 away (170 against 150), so nothing snaps and no guide is drawn.
    QTest::newRow("out of reach") << spirits << QRectF(0, 0, 30, 10) << QRectF(170, 50, 30, 10)
                                  << QRectF(170, 50, 30, 10) << 0;
    // With the grid only, 23 and 47 go to the nearest multiples of 10: 20 and 50.
    QTest::newRow("grid") << grid << QRectF(0, 0, 30, 10) << QRectF(23, 47, 30, 10) << QRectF(20, 50, 30, 10) << 0;
    // X 153 snaps to the spirit's right edge 150 with a guide; Y 47 has no spirit edge in reach
    // and goes to the grid at 50.
    QTest::newRow("spirit wins over grid") << both << QRectF(0, 0, 30, 10) << QRectF(153, 47, 30, 10)
                                           << QRectF(150, 50, 30, 10) << 1;
    // Right edge 60 + 37 = 97 snaps to the other's left edge 100, so the width becomes 40 and X
    // stays 60.
    QTest::newRow("resize right edge") << spirits << QRectF(60, 0, 30, 10) << QRectF(60, 0, 37, 10)
                                       << QRectF(60, 0, 40, 10) << 1;
    // Right edge 61 + 33 = 94 snaps to the grid at 90, giving width 29; the left edge keeps its
    // off-grid 61.
    QTest::newRow("resize keeps the left edge") << grid << QRectF(61, 0, 30, 10) << QRectF(61, 0, 33, 10)
                                                << QRectF(61, 0, 29, 10) << 0;
  }
  void snap() {
    QFETCH(TSnapSettings, settings);
    QFETCH(QRectF, before);
    QFETCH(QRectF, dragged);
    QFETCH(QRectF, expected);
    QFETCH(int, guides);
    // The snapper is given one other rectangle, the spirit named in snap_data's comment.
    const TSnapper snapper(settings, QPointF(0, 0), {QRectF(100, 100, 50, 20)});
    // Passing the rectangle from before the drag lets the snapper tell a move from a resize, as
    // the resize rows show.
    const TSnapResult result = snapper.Snap(dragged, before);
    QCOMPARE(result.Rect, expected);
    QCOMPARE(result.Guides.size(), guides);
    // A guide reaches the other spirit and the snapped rectangle.
    for (const QLineF& g : result.Guides) QVERIFY(g.length() > 0);
  }
};

QTEST_MAIN(TestDesignTools)
#include "test_design_tools.moc"
