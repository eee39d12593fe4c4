#pragma once
// Sets published properties by name: one value on one or many objects (the
// property list on a selection), or any list of writes (a drag moves
// several spirits; an alignment tool gives each spirit its own X). Values go
// through SetPublishedProperty's path, the same the scene files and copy
// use: text is converted to the property's type, and the setter's rules and
// side effects apply (dependants follow, panels re-dock, AutoSize reacts).
//
// Writes run in order; the first refusal or invalid value stops them (the
// outcome carries it, what was written before stays and is one undo step).
// Objects that do not publish the property are skipped, so a mixed
// selection takes a value where it can.
//
// Questions belong to the view that starts the edit, before it pushes: for
// "SizeCalcMode" = 2 ask ("Ask_ChangeSizeCalcM1", "Ask_ChangeSizeCalcM2")
// for every spirit whose TKelControl::SizeModeChangesSize(2) is true.
//
// Membership and identity have commands of their own (the IDs of others,
// groups, layer files and drawing order follow them): "ID" (TChangeIDCmd),
// "BelongLayerID" (TMoveToLayerCmd), "BelongGroupID" (TMoveToGroupCmd) and
// "IndexOfLayer" (TReorderCmd). Written here they still work and undo
// exactly; the dedicated commands only name the step better.
#include <QVariant>

#include "model/commands/uSceneCommand.h"

// One write: an object, a published property name and the value.
struct TPropertyEdit {
  TKelUI* Object = nullptr;
  QString Name;
  QVariant Value;
};

class TSetPropertyCmd : public TRecordedCmd {
 public:
  // The same value into one property of several objects.
  TSetPropertyCmd(TSceneDocument& doc, const QList<TKelUI*>& objects, const QString& name,
                  const QVariant& value);
  // Any list of writes, in order; `text` names the step (default: the
  // property name of the first write).
  TSetPropertyCmd(TSceneDocument& doc, const QList<TPropertyEdit>& edits,
                  const QString& text = QString());

  // Consecutive commands with the same non-empty key on the same objects
  // merge into one undo step: keyboard nudges use one key, each mouse drag
  // a key of its own (see DragMergeKey). A save in between ends the merging.
  void SetMergeKey(const QString& key) { FMergeKey = key; }
  static QString NudgeMergeKey() { return QStringLiteral("nudge"); }
  static QString DragMergeKey(int dragSerial) { return QStringLiteral("drag:%1").arg(dragSerial); }

  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 protected:
  void Perform(TKelProject& project) override;

 private:
  QList<TKelUI*> EditedObjects() const;

  QList<TPropertyEdit> FEdits;
  QString FMergeKey;
};
