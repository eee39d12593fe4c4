/*
 * Captures and restores the stored fields of design objects through their VisitFields lists, and
 * keeps, per edit, each touched object's state before and after. The capture visitor records each
 * value with its field name in visit order. The restore visitor reads values back by position
 * only, so it relies on VisitFields visiting the same fields in the same order both times.
 * TKelEditRecord indexes its entries by object, drops unchanged ones after Finish or Merge, hands
 * states to the project to apply, and turns the differences into lists of scene changes.
 */
#include "model/uKelState.h"

#include <QSet>
#include <cstring>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneChange.h"

namespace {

// Appends each visited field as one value and one name at the same index, so Names[i] always
// labels Values[i].
class TCaptureVisitor : public TKelFieldVisitor {
 public:
  explicit TCaptureVisitor(TKelObjectState& state) : FState(state) {}
  void Field(const char* name, int& value) override { Add(name, value); }
  void Field(const char* name, bool& value) override { Add(name, value); }
  void Field(const char* name, QString& value) override { Add(name, value); }
  void Field(const char* name, QStringList& value) override { Add(name, value); }
  void Field(const char* name, QList<TKelControl*>& value) override { Add(name, value); }
  void Field(const char* name, TKelResLink& value) override { Add(name, value); }

 private:
  template <class T>
  void Add(const char* name, const T& value) {
    FState.Values.append(TKelFieldValue(value));
    FState.Names.append(name);
  }
  TKelObjectState& FState;
};

// Ignores the names and hands out values in stored order; std::get throws std::bad_variant_access
// when the value at a position has another type than the field visited there.
class TRestoreVisitor : public TKelFieldVisitor {
 public:
  explicit TRestoreVisitor(const TKelObjectState& state) : FState(state) {}
  void Field(const char*, int& value) override { Take(value); }
  void Field(const char*, bool& value) override { Take(value); }
  void Field(const char*, QString& value) override { Take(value); }
  void Field(const char*, QStringList& value) override { Take(value); }
  void Field(const char*, QList<TKelControl*>& value) override { Take(value); }
  void Field(const char*, TKelResLink& value) override { Take(value); }

 private:
  template <class T>
  void Take(T& value) {
    value = std::get<T>(FState.Values.at(FIndex++));
  }
  const TKelObjectState& FState;
  int FIndex = 0;
};

bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

const char* const kIdField = "ID";
const char* const kMembersField = "Spirits";

// Finds the member list of a layer or group state by its field name; a state without that field
// yields an empty list.
QList<TKelControl*> Members(const TKelObjectState& state) {
  for (int i = 0; i < state.Names.size(); ++i)
    if (SameName(state.Names[i], kMembersField)) return std::get<QList<TKelControl*>>(state.Values[i]);
  return {};
}

}  // namespace

// ---------------------------------------------------------------- states

QStringList TKelObjectState::DifferingNames(const TKelObjectState& other) const {
  QStringList names;
  // Compares by position up to the shorter list and takes the names from this state; the two lists
  // line up field by field only for two states of one object.
  const int n = std::min(Values.size(), other.Values.size());
  for (int i = 0; i < n; ++i)
    if (!(Values[i] == other.Values[i])) names.append(QString::fromLatin1(Names[i]));
  return names;
}

int TKelObjectState::IntField(const char* name) const {
  for (int i = 0; i < Names.size(); ++i)
    if (SameName(Names[i], name)) {
      // A field of that name that does not hold an int answers -1, the same as a missing one.
      if (const int* value = std::get_if<int>(&Values[i])) return *value;
      return -1;
    }
  return -1;
}

TKelObjectState CaptureState(TKelUI* object) {
  TKelObjectState state;
  TKelProject* project = object->Project();
  // An object without a project counts as out of the scene.
  state.Attached = project && project->IsAttached(object);
  TCaptureVisitor capture(state);
  object->VisitFields(capture);
  return state;
}

void RestoreFields(TKelUI* object, const TKelObjectState& state) {
  TRestoreVisitor restore(state);
  object->VisitFields(restore);
}

// ---------------------------------------------------------------- the record

TKelEditRecord::~TKelEditRecord() {
  // Objects that are out of the scene in the state the record stands in
  // belong to it (a deletion that is done, an addition that is undone).
  for (const TEntry& e : FEntries) {
    // FAfter tells which state the objects stand in now: the after-state after Finish or a redo,
    // the before-state after an undo.
    const TKelObjectState& now = FAfter ? e.After : e.Before;
    // The project itself and objects that still have a Qt parent are never freed here.
    if (!now.Attached && e.Object != &FProject && !e.Object->parent()) delete e.Object;
  }
}

void TKelEditRecord::Touch(TKelUI* object) {
  // Only the first touch counts, so Before holds the state from before any change of the edit;
  // touches after Finish are ignored.
  if (FFinished || FIndex.contains(object)) return;
  FIndex.insert(object, FEntries.size());
  FEntries.append({object, CaptureState(object), {}});
}

void TKelEditRecord::Finish() {
  // Every entry gets an after-state, including objects that were touched but not changed;
  // DropUnchanged removes those next.
  for (TEntry& e : FEntries) e.After = CaptureState(e.Object);
  FFinished = true;
  FAfter = true;
  DropUnchanged();
}

void TKelEditRecord::DropUnchanged() {
  QList<TEntry> kept;
  for (TEntry& e : FEntries) {
    if (!(e.Before == e.After)) {
      kept.append(std::move(e));
      continue;
    }
    // Made and dropped again within the edit: nobody else knows it.
    if (!e.Before.Attached && !e.Object->parent()) delete e.Object;
  }
  FEntries = std::move(kept);
  // Positions shift when entries are dropped, so the index is rebuilt from scratch.
  FIndex.clear();
  for (int i = 0; i < FEntries.size(); ++i) FIndex.insert(FEntries[i].Object, i);
}

QList<TKelUI*> TKelEditRecord::Objects() const {
  QList<TKelUI*> objects;
  for (const TEntry& e : FEntries) objects.append(e.Object);
  return objects;
}

void TKelEditRecord::Merge(TKelEditRecord& later) {
  for (TEntry& e : later.FEntries) {
    // An object this record already holds keeps its earlier before-state and takes the later
    // after-state; an object new to this record is taken whole, with both of its states.
    const auto it = FIndex.constFind(e.Object);
    if (it == FIndex.constEnd()) {
      FIndex.insert(e.Object, FEntries.size());
      FEntries.append(std::move(e));
    } else {
      FEntries[*it].After = std::move(e.After);
    }
  }
  // Emptying later means its destructor finds no entries and frees nothing this record now holds.
  later.FEntries.clear();
  later.FIndex.clear();
  // Example: an object added by the first step and removed by the second ends out of the scene, as
  // it began; if it has no parent, it is freed here.
  DropUnchanged();
}

QList<TSceneChange> TKelEditRecord::Apply(bool after) {
  QList<QPair<TKelUI*, const TKelObjectState*>> states;
  states.reserve(FEntries.size());
  // The pointers point into FEntries, which must stay unchanged while RestoreStates runs.
  for (const TEntry& e : FEntries) states.append({e.Object, after ? &e.After : &e.Before});
  FProject.RestoreStates(states);
  FAfter = after;
  return Changes(after);
}

QList<TSceneChange> TKelEditRecord::Changes(bool toAfter) const {
  TSceneChange added{TSceneChange::Added}, removed{TSceneChange::Removed},
      moved{TSceneChange::Moved}, reordered{TSceneChange::Reordered},
      ids{TSceneChange::IdChanged}, props{TSceneChange::Property};
  QSet<TKelUI*> movedSet;
  QSet<QString> names;
  for (const TEntry& e : FEntries) {
    // From and to swap with the direction: an undo reads each entry from After to Before.
    const TKelObjectState& from = toAfter ? e.Before : e.After;
    const TKelObjectState& to = toAfter ? e.After : e.Before;
    // A change of attachment is reported only as added or removed, with no property detail.
    if (from.Attached != to.Attached) {
      (to.Attached ? added : removed).Objects.append(e.Object);
      continue;
    }
    // An object that is out of the scene in the target state reports nothing else.
    if (!to.Attached) continue;
    bool propertyChanged = false;
    for (const QString& name : to.DifferingNames(from)) {
      if (name == QLatin1String(kIdField)) {
        ids.Objects.append(e.Object);
        ids.OldIDs.append(from.IntField(kIdField));
      } else if (name == QLatin1String(kMembersField)) {
        reordered.Objects.append(e.Object);
        // Members that joined or left a list changed layer or group.
        const QList<TKelControl*> before = Members(from), now = Members(to);
        const QSet<TKelControl*> a(before.begin(), before.end()), b(now.begin(), now.end());
        // The symmetric difference holds the controls that joined or left this list. Example: s2
        // moving from layer A's list to layer B's shows up in both layers' differences, and
        // movedSet reports it once.
        for (TKelControl* c : (a - b) + (b - a))
          if (!movedSet.contains(c)) {
            movedSet.insert(c);
            moved.Objects.append(c);
          }
      } else {
        names.insert(name);
        propertyChanged = true;
      }
    }
    // Each object is listed at most once under Property, however many of its fields changed; the
    // changed field names are pooled over all objects.
    if (propertyChanged) props.Objects.append(e.Object);
  }
  // A spirit that came or went is reported as that, not as moved.
  for (TKelUI* o : added.Objects + removed.Objects) moved.Objects.removeAll(o);
  // Sorted so that the reported names do not depend on hash order.
  props.Names = QStringList(names.begin(), names.end());
  props.Names.sort();
  QList<TSceneChange> changes;
  // Changes come out in this fixed order, and empty kinds are left out.
  for (TSceneChange* c : {&removed, &added, &ids, &reordered, &moved, &props})
    if (!c->Objects.isEmpty()) changes.append(std::move(*c));
  return changes;
}
