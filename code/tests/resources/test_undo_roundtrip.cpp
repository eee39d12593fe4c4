// Undo and redo as a whole: a few hundred random edits of every kind on a
// sample project, then everything undone and the project saved again gives
// the original files (save times aside) and the original objects; everything
// redone gives the files and objects of after the edits.
#include <QRandomGenerator>
#include <QtTest>
#include <functional>

#include "common/sample_scene.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelState.h"
#include "resources/commands/uResIDChangeCmd.h"

namespace {

using TStates = QMap<TKelUI*, TKelObjectState>;

// Keys are object pointers, so an undone delete must bring back the same object, or the comparison
// reports it as missing. Null slots in the tables are skipped.
TStates CaptureAll(TKelProject& p) {
  TStates states;
  states.insert(&p, CaptureState(&p));
  for (TKelLayer* o : p.LayerTable())
    if (o) states.insert(o, CaptureState(o));
  for (TKelGroup* o : p.GroupTable())
    if (o) states.insert(o, CaptureState(o));
  for (TKelSpirit* o : p.SpiritTable())
    if (o) states.insert(o, CaptureState(o));
  return states;
}

// The first difference between two sets of object states, empty when equal.
QString FirstDifference(const TStates& expected, const TStates& actual) {
  // Reports a missing object first, then the names of differing properties, then any object
  // present only in the actual states.
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (!actual.contains(it.key())) return "missing: " + it.key()->GetShowText();
    const TKelObjectState& other = actual[it.key()];
    if (!(other == it.value()))
      return it.key()->GetShowText() + ": " + other.DifferingNames(it.value()).join(", ");
  }
  for (auto it = actual.cbegin(); it != actual.cend(); ++it)
    if (!expected.contains(it.key())) return "extra: " + it.key()->GetShowText();
  return QString();
}

QString FirstDifference(const QMap<QString, QByteArray>& expected, const QMap<QString, QByteArray>& actual) {
  if (expected.keys() != actual.keys())
    return "files: " + expected.keys().join(' ') + " / " + actual.keys().join(' ');
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (actual[it.key()] == it.value()) continue;
    const QList<QByteArray> a = it.value().split('\n'), b = actual[it.key()].split('\n');
    int line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
    return QString("%1 line %2: expected %3, got %4")
        .arg(it.key())
        .arg(line + 1)
        .arg(QString::fromUtf8(a.value(line)), QString::fromUtf8(b.value(line)));
  }
  return QString();
}

// Random edits through the commands, as the views push them.
class TRandomEdits {
 public:
  // The seed fixes the generator's sequence, so each seed replays the same edits.
  TRandomEdits(TSampleScene& scene, quint32 seed) : S(scene), Doc(*scene.doc), R(seed) {}

  // Inclusive at both ends: bounded(n) gives 0 to n-1, so Int(1, 100) calls bounded(100) and adds
  // 1. Chance(30) is true for the draws 1 to 30.
  int Int(int low, int high) { return low + int(R.bounded(quint32(high - low + 1))); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  // Keeps only spirits that are TKelControl and skips empty table slots.
  QList<TKelControl*> Spirits() const {
    QList<TKelControl*> list;
    for (TKelSpirit* s : S.P().SpiritTable())
      if (auto* c = qobject_cast<TKelControl*>(s)) list << c;
    return list;
  }
  QList<TKelLayer*> Layers() const { return S.P().Layers(); }
  TKelControl* Spirit() {
    const auto list = Spirits();
    return list.isEmpty() ? nullptr : list[Int(0, list.size() - 1)];
  }
  // Draws between 1 and `most` spirits; duplicates and nulls are dropped, so the list can be
  // shorter or empty.
  QList<TKelUI*> SomeSpirits(int most) {
    QList<TKelUI*> list;
    for (int i = Int(1, most); i > 0; --i)
      if (TKelControl* c = Spirit(); c && !list.contains(c)) list << c;
    return list;
  }
  // Every entry came from Spirits(), so each cast back to TKelControl succeeds.
  QList<TKelControl*> SomeControls(int most) {
    QList<TKelControl*> list;
    for (TKelUI* o : SomeSpirits(most)) list << qobject_cast<TKelControl*>(o);
    return list;
  }
  TKelLayer* Layer() {
    const auto list = Layers();
    return list.isEmpty() ? nullptr : list[Int(0, list.size() - 1)];
  }
  // 20% of draws give 0; the rest range from 0 to one past the table size, so IDs with no spirit
  // are drawn too.
  int SpiritID() { return Chance(20) ? 0 : Int(0, S.P().SpiritTable().size() + 1); }

  // A published property of the object and a value for it, or an empty name.
  QPair<QString, QVariant> PropertyFor(TKelUI* o) {
    // The value lambdas capture `this` and draw only when called. Only the chosen property's value
    // is drawn, after one name is picked among those the object publishes. If the object publishes
    // none, an empty pair is returned.
    QList<QPair<QString, std::function<QVariant()>>> all = {
        {"Name", [&] { return QVariant(QString("N%1").arg(Int(1, 99))); }},
        {"Description", [&] { return QVariant(QString("d%1").arg(Int(1, 9))); }},
        {"X", [&] { return QVariant(Int(-50, 700)); }},
        {"Y", [&] { return QVariant(Int(-50, 500)); }},
        {"Width", [&] { return QVariant(Int(0, 300)); }},
        {"Height", [&] { return QVariant(Int(0, 200)); }},
        {"TimerInterval", [&] { return QVariant(Int(0, 500)); }},
        {"Data", [&] { return QVariant(QString("data%1").arg(Int(1, 9))); }},
        {"IsVisible", [&] { return QVariant(Int(0, 1)); }},
        {"CanClick", [&] { return QVariant(Int(0, 1)); }},
        {"CanDragSize", [&] { return QVariant(Int(0, 1)); }},
        {"CoordParentID", [&] { return QVariant(SpiritID()); }},
        {"CoordParentPos", [&] { return QVariant(Int(0, 8)); }},
        {"CoordSelfPos", [&] { return QVariant(Int(0, 8)); }},
        {"CoordRelaX", [&] { return QVariant(Int(-100, 100)); }},
        {"CoordRelaY", [&] { return QVariant(Int(-100, 100)); }},
        {"SizeCalcMode", [&] { return QVariant(Int(0, 2)); }},
        {"SizeParentID", [&] { return QVariant(SpiritID()); }},
        {"WidthCalcMode", [&] { return QVariant(Int(0, 1)); }},
        {"HeightCalcMode", [&] { return QVariant(Int(0, 1)); }},
        {"SizeRelaWidth", [&] { return QVariant(Int(0, 20000)); }},
        {"SizeRelaHeight", [&] { return QVariant(Int(0, 20000)); }},
        {"BelongGroupID", [&] { return QVariant(Int(0, 6)); }},
        {"IndexOfLayer", [&] { return QVariant(Int(1, 6)); }},
        {"ImgResID", [&] { return QVariant(Int(1, 5)); }},
        {"Frame", [&] { return QVariant(Int(1, 3)); }},
        {"FrameText", [&] { return QVariant(QStringList{"", "a", "ab", "bba"}[Int(0, 3)]); }},
        {"LeftEdge", [&] { return QVariant(Int(0, 8)); }},
        {"BottomEdge", [&] { return QVariant(Int(0, 8)); }},
        {"Text", [&] { return QVariant(QStringList{"", "Hi", "Two\nlines", "Longer text"}[Int(0, 3)]); }},
        {"FontSize", [&] { return QVariant(Int(8, 30)); }},
        {"FontBold", [&] { return QVariant(Int(0, 1)); }},
        {"FontColor", [&] { return QVariant(Int(0, 0xFFFFFF)); }},
        {"AlignHorz", [&] { return QVariant(Int(0, 2)); }},
        {"AutoSize", [&] { return QVariant(Int(0, 1)); }},
        {"WordWrap", [&] { return QVariant(Int(0, 1)); }},
        {"TextStyle", [&] { return QVariant(Int(0, 4)); }},
        {"LineSpace", [&] { return QVariant(Int(0, 6)); }},
        {"TxtResID", [&] { return QVariant(Int(1, 4)); }},
        {"Align", [&] { return QVariant(Int(0, 3)); }},
        {"SizeMode", [&] { return QVariant(Int(0, 2)); }},
        {"Size", [&] { return QVariant(Int(0, 5000)); }},
        {"Transparent", [&] { return QVariant(Int(0, 1)); }},
        {"Visible", [&] { return QVariant(Chance(50)); }},
        {"ScreenWidth", [&] { return QVariant(Int(320, 900)); }},
        {"ScreenHeight", [&] { return QVariant(Int(240, 700)); }},
        {"SceneWidth", [&] { return QVariant(Int(300, 1200)); }},
        {"SceneHeight", [&] { return QVariant(Int(300, 900)); }},
        {"WebTitle", [&] { return QVariant(QString("T%1").arg(Int(1, 9))); }},
        {"ScreenFitMode", [&] { return QVariant(Int(0, 2)); }},
    };
    QList<int> usable;
    for (int i = 0; i < all.size(); ++i) {
      const QString& name = all[i].first;
      // The project's name is its folder's: a rename would move the folder.
      if (name == "Name" && o == &S.P()) continue;
      if (HasPublishedProperty(o, name)) usable << i;
    }
    if (usable.isEmpty()) return {};
    const auto& [name, make] = all[usable[Int(0, usable.size() - 1)]];
    return {name, make()};
  }

  // Draws 1 to 8 give the project, 9 to 15 a layer, and 16 to 20 a group if any exists. Everything
  // else, including 16 to 20 with no groups, gives a spirit. The result can be null.
  TKelUI* AnyObject() {
    const int pick = Int(1, 100);
    if (pick <= 8) return &S.P();
    if (pick <= 15) return Layer();
    if (pick <= 20) {
      QList<TKelGroup*> groups;
      for (TKelGroup* g : S.P().GroupTable())
        if (g) groups << g;
      if (!groups.isEmpty()) return groups[Int(0, groups.size() - 1)];
    }
    return Spirit();
  }

  // Counts an edit only when the push reports a change.
  bool Pushed(TSceneCommand* command) { return Doc.Push(command).Changed; }

  bool SetProperty() {
    TKelUI* o = AnyObject();
    if (!o) return false;
    const auto [name, value] = PropertyFor(o);
    return !name.isEmpty() && Pushed(new TSetPropertyCmd(Doc, {o}, name, value));
  }
  // One value is set on all picked spirits: 0 or 1 for IsVisible, otherwise 0 to 300.
  bool SetOnMany() {
    const QList<TKelUI*> objects = SomeSpirits(4);
    const QString name = QStringList{"X", "Y", "IsVisible", "Width"}[Int(0, 3)];
    return Pushed(new TSetPropertyCmd(Doc, objects, name, name == "IsVisible" ? Int(0, 1) : Int(0, 300)));
  }
  // Each of 1 to 4 pushes moves X from its current value by -4 to 4 under the nudge merge key.
  // Pushed comes first in the `||` so every push runs even after one has already changed
  // something.
  bool Nudges() {
    const QList<TKelUI*> objects = SomeSpirits(3);
    bool any = false;
    for (int n = Int(1, 4); n > 0; --n) {
      QList<TPropertyEdit> edits;
      for (TKelUI* o : objects) edits.append({o, "X", GetPublishedPropertyText(o, "X").toInt() + Int(-4, 4)});
      auto* command = new TSetPropertyCmd(Doc, edits);
      command->SetMergeKey(TSetPropertyCmd::NudgeMergeKey());
      any = Pushed(command) || any;
    }
    return any;
  }
  // Each new spirit lands on a random layer 80% of the time, else with a null layer. An image-text
  // spirit gets a text ID, text and panel spirits get no resource, and every other type gets an
  // image ID.
  bool AddSpirits() {
    QList<TNewSpirit> newSpirits;
    for (int n = Int(1, 3); n > 0; --n) {
      TNewSpirit wanted;
      wanted.SpiritType = Int(0, 6);
      wanted.Layer = Chance(80) ? Layer() : nullptr;
      wanted.Values = {{"X", Int(0, 600)}, {"Y", Int(0, 400)}};
      if (wanted.SpiritType == stImageText)
        wanted.Values.append({"TxtResID", Int(1, 4)});
      else if (wanted.SpiritType != stText && wanted.SpiritType != stPanel)
        wanted.Values.append({"ImgResID", Int(1, 4)});
      newSpirits << wanted;
    }
    return Pushed(new TAddSpiritsCmd(Doc, newSpirits));
  }
  // In 15% of draws a layer replaces the spirits, but only when more than one layer exists.
  bool Delete() {
    QList<TKelUI*> objects = SomeSpirits(3);
    if (Chance(15))
      if (TKelLayer* layer = Layer(); layer && Layers().size() > 1) objects = {layer};
    return Pushed(new TDeleteObjectsCmd(Doc, objects));
  }
  // Draws 1 to 5 renumber one spirit, 6 to 8 swap the IDs of two distinct spirits in one command,
  // and 9 renumbers a layer. Draw 10, or a 9 with no layer, renumbers the first group found. A 1
  // to 5 draw with no spirit falls into the swap branch and returns false.
  bool ChangeID() {
    const int pick = Int(1, 10);
    if (pick <= 5)
      if (TKelControl* c = Spirit()) return Pushed(new TChangeIDCmd(Doc, c, Int(1, 40)));
    if (pick <= 8) {
      TKelControl* a = Spirit();
      TKelControl* b = Spirit();
      if (a && b && a != b) return Pushed(new TChangeIDCmd(Doc, {{a, b->ID()}, {b, a->ID()}}));
      return false;
    }
    if (pick == 9)
      if (TKelLayer* layer = Layer()) return Pushed(new TChangeIDCmd(Doc, layer, Int(1, 8)));
    for (TKelGroup* g : S.P().GroupTable())
      if (g) return Pushed(new TChangeIDCmd(Doc, g, Int(1, 9)));
    return false;
  }
  // Half the moves pass -1 as the position, the rest 0 to 3.
  bool MoveToLayer() {
    TKelLayer* layer = Layer();
    return layer && Pushed(new TMoveToLayerCmd(Doc, SomeControls(3), layer, Chance(50) ? -1 : Int(0, 3)));
  }
  bool MoveToGroup() { return Pushed(new TMoveToGroupCmd(Doc, SomeControls(3), Int(0, 5))); }
  // Each spirit of the layer joins with 40% chance. The target is ToFront in 30% of draws,
  // otherwise a position from 0 to the spirit count.
  bool Reorder() {
    TKelLayer* layer = Layer();
    if (!layer || layer->SpiritCount() < 2) return false;
    QList<TKelControl*> spirits;
    for (TKelControl* c : layer->Spirits())
      if (Chance(40)) spirits << c;
    return !spirits.isEmpty() &&
           Pushed(new TReorderCmd(Doc, spirits, Chance(30) ? TReorderCmd::ToFront : Int(0, layer->SpiritCount())));
  }
  bool AddLayer() { return Pushed(new TAddLayerCmd(Doc)); }
  // BeginEdit and EndEdit gather 2 to 4 property pushes into one step. The inner results are
  // ignored, and only EndEdit decides whether the step changed anything.
  bool Step() {
    Doc.BeginEdit("step");
    for (int n = Int(2, 4); n > 0; --n) {
      if (TKelUI* o = AnyObject()) {
        const auto [name, value] = PropertyFor(o);
        if (!name.isEmpty()) Doc.Push(new TSetPropertyCmd(Doc, {o}, name, value));
      }
    }
    return Doc.EndEdit().Changed;
  }
  // The item ID runs from 1 to Count and the target from 1 to Count + 1, so a target one past the
  // last item is drawn too. Overwrite is used in 30% of draws, exchange otherwise.
  bool ResourceID() {
    const bool image = Chance(60);
    TKelResPart& part = image ? S.imagePart : S.textPart;
    TKelRes& res = part.Res();
    TKelResItem* item = res.ItemByID(Int(1, res.Count()));
    const int target = Int(1, res.Count() + 1);
    const auto how = Chance(30) ? TKelResItem::icOverwrite : TKelResItem::icExchange;
    return item && Pushed(new TResIDChangeCmd(Doc, part, item, target, how));
  }

  // References to the scene and its document, so the scene must outlive this object.
  TSampleScene& S;
  TSceneDocument& Doc;
  QRandomGenerator R;
};

using TEdit = bool (TRandomEdits::*)();

}  // namespace

class TestUndoRoundTrip : public QObject {
  Q_OBJECT

 private slots:
  void undoAllAndRedoAllThroughTheFiles_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2") << 2u;
    QTest::newRow("seed 3") << 3u;
  }
  void undoAllAndRedoAllThroughTheFiles() {
    QFETCH(quint32, seed);
    TSampleScene s;
    s.Build();
    s.Reopen();
    const auto originalFiles = s.Files();
    const TStates originalStates = CaptureAll(s.P());
    QCOMPARE(s.messages.Errors(), QStringList());

    // Every kind of edit, drawn at random with these weights.
    const QList<QPair<TEdit, int>> kinds = {
        {&TRandomEdits::SetProperty, 30}, {&TRandomEdits::SetOnMany, 6},  {&TRandomEdits::Nudges, 6},
        {&TRandomEdits::AddSpirits, 8},   {&TRandomEdits::Delete, 7},     {&TRandomEdits::ChangeID, 8},
        {&TRandomEdits::MoveToLayer, 6},  {&TRandomEdits::MoveToGroup, 6}, {&TRandomEdits::Reorder, 6},
        {&TRandomEdits::AddLayer, 2},     {&TRandomEdits::Step, 5},       {&TRandomEdits::ResourceID, 6},
    };
    // The weights sum to 96.
    int total = 0;
    for (const auto& kind : kinds) total += kind.second;
    TRandomEdits edits(s, seed);
    QMap<int, int> done;  // steps per kind
    // Runs until 300 undo steps exist or 5000 attempts are used; edits that change nothing add no
    // step.
    for (int attempt = 0; attempt < 5000 && s.doc->UndoStack()->count() < 300; ++attempt) {
      // Walks the weights: for pick 33, SetProperty's 30 leaves 3, which is not above SetOnMany's
      // 6, so kind 1 is chosen.
      int pick = edits.Int(1, total), kind = 0;
      while (pick > kinds[kind].second) pick -= kinds[kind++].second;
      if ((edits.*kinds[kind].first)()) ++done[kind];
    }
    QCOMPARE(s.doc->UndoStack()->count(), 300);
    // Each kind must have changed the project at least once; a failure names the kind's index.
    for (int kind = 0; kind < kinds.size(); ++kind) QVERIFY2(done[kind] > 0, qPrintable(QString::number(kind)));

    s.Save(true);
    const auto editedFiles = s.Files();
    const TStates editedStates = CaptureAll(s.P());
    // The edits must show in the saved files, or the round trip proves nothing.
    QVERIFY(editedFiles != originalFiles);

    while (s.doc->UndoStack()->canUndo()) s.doc->UndoStack()->undo();
    // States are compared before saving, so a difference points at the undo itself rather than at
    // writing the files.
    QCOMPARE(FirstDifference(originalStates, CaptureAll(s.P())), QString());
    s.Save(true);
    QCOMPARE(FirstDifference(originalFiles, s.Files()), QString());

    while (s.doc->UndoStack()->canRedo()) s.doc->UndoStack()->redo();
    // Redoing every step must give back the objects and files captured after the edits.
    QCOMPARE(FirstDifference(editedStates, CaptureAll(s.P())), QString());
    s.Save(true);
    QCOMPARE(FirstDifference(editedFiles, s.Files()), QString());
    QCOMPARE(s.messages.Errors(), QStringList());
  }
};

QTEST_MAIN(TestUndoRoundTrip)
#include "test_undo_roundtrip.moc"
