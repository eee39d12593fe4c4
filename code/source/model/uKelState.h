#pragma once
// Snapshots of design objects, the base of undo and redo.
//
// Every class lists the fields it stores once, in VisitFields; the same list
// captures a state and puts it back, so a field can never be saved in one
// order and restored in another. Derived data (relation child lists, users
// of resource items, canvas items, screen position) is not part of a state:
// it is rebuilt from the stored fields after a restore.
//
// While an edit runs, the project hands every object that is about to change
// to the open TKelEditRecord (TKelUI::Touch): the record captures the state
// of each object at its first touch and, when the edit ends, again; objects
// whose two states are equal are dropped. Objects that leave the scene during
// an edit are detached, not freed: the record holds them while they are out,
// so undo can put the very same objects back.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

#include "model/uKelResRef.h"

class TKelUI;
class TKelControl;
class TKelLayer;
class TKelGroup;
class TKelProject;
struct TSceneChange;

// Reads or writes the stored fields of an object, one call per field.
class TKelFieldVisitor {
 public:
  virtual ~TKelFieldVisitor() = default;
  virtual void Field(const char* name, int& value) = 0;
  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, QString& value) = 0;
  virtual void Field(const char* name, QStringList& value) = 0;
  // The members of a layer or group, in their order.
  virtual void Field(const char* name, QList<TKelControl*>& value) = 0;
  virtual void Field(const char* name, TKelResLink& value) = 0;
};

using TKelFieldValue = std::variant<int, bool, QString, QStringList, QList<TKelControl*>, TKelResLink>;

// The stored fields of one object and whether it was in the scene.
struct TKelObjectState {
  bool Attached = false;
  QList<TKelFieldValue> Values;
  QList<const char*> Names;  // static strings, one per value

  bool operator==(const TKelObjectState& other) const {
    return Attached == other.Attached && Values == other.Values;
  }
  // Names of the fields whose values differ (both states of one object).
  QStringList DifferingNames(const TKelObjectState& other) const;
  int IntField(const char* name) const;  // -1 when absent
};

TKelObjectState CaptureState(TKelUI* object);
// Writes the stored fields back (nothing derived: see TKelProject::RestoreStates).
void RestoreFields(TKelUI* object, const TKelObjectState& state);

// The before and after states of the objects one edit touched.
class TKelEditRecord {
 public:
  explicit TKelEditRecord(TKelProject& project) : FProject(project) {}
  ~TKelEditRecord();  // frees the objects this record holds out of the scene
  TKelEditRecord(const TKelEditRecord&) = delete;
  TKelEditRecord& operator=(const TKelEditRecord&) = delete;

  // Captures the before-state at the first touch of an object.
  void Touch(TKelUI* object);
  // Captures the after-states and drops the objects that did not change.
  void Finish();
  bool IsEmpty() const { return FEntries.isEmpty(); }
  int Count() const { return FEntries.size(); }
  // Whether the objects are in their after-state (done) or before-state.
  bool IsAfter() const { return FAfter; }

  // What the edit changed, as seen going from one state to the other.
  QList<TSceneChange> Changes(bool toAfter) const;
  // Puts every recorded object into its after-state (redo) or before-state
  // (undo) and returns what changed.
  QList<TSceneChange> Apply(bool after);

  // Appends a later record of the same objects (merging two steps into one):
  // the earlier before-states and the later after-states stay. `later` is
  // left empty. Objects that end where they began are dropped.
  void Merge(TKelEditRecord& later);

  // The objects whose state changed, in the order they were first touched.
  QList<TKelUI*> Objects() const;

 private:
  struct TEntry {
    TKelUI* Object = nullptr;
    TKelObjectState Before, After;
  };
  void DropUnchanged();

  TKelProject& FProject;
  QList<TEntry> FEntries;
  QHash<TKelUI*, int> FIndex;
  bool FAfter = true;
  bool FFinished = false;
};
