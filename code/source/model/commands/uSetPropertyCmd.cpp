/*
 * Holds a list of published-property writes and replays them in order through
 * WritePublishedProperty when the recorded command performs. Commands that share a non-empty merge
 * key and edit the same objects fold into one undo step through QUndoStack's id/mergeWith
 * protocol.
 */
#include "model/commands/uSetPropertyCmd.h"

namespace {
// One id shared by every mergeable TSetPropertyCmd, since QUndoStack only calls mergeWith between
// commands whose ids are equal and not -1.
constexpr int kMergeId = 0x5E7;
}

TSetPropertyCmd::TSetPropertyCmd(TSceneDocument& doc, const QList<TKelUI*>& objects,
                                 const QString& name, const QVariant& value)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_SetProperty"), name)) {
  for (TKelUI* object : objects) FEdits.append({object, name, value});
}

TSetPropertyCmd::TSetPropertyCmd(TSceneDocument& doc, const QList<TPropertyEdit>& edits,
                                 const QString& text)
    : TRecordedCmd(doc, text.isEmpty() ? SceneCommandText(QStringLiteral("Undo_SetProperty"),
                                                          edits.isEmpty() ? QString() : edits.first().Name)
                                       : text),
      FEdits(edits) {}

void TSetPropertyCmd::Perform(TKelProject&) {
  for (const TPropertyEdit& edit : FEdits) {
    if (!edit.Object) continue;
    // UnknownProperty and ReadOnly results pass silently; only BadValue throws here, and
    // exceptions raised by the setter itself propagate unchanged.
    if (WritePublishedProperty(edit.Object, edit.Name, edit.Value) == TSetPropResult::BadValue)
      throw InvalidValueError(edit.Name);
  }
}

int TSetPropertyCmd::id() const { return FMergeKey.isEmpty() ? -1 : kMergeId; }

QList<TKelUI*> TSetPropertyCmd::EditedObjects() const {
  QList<TKelUI*> objects;
  for (const TPropertyEdit& edit : FEdits)
    if (!objects.contains(edit.Object)) objects.append(edit.Object);
  return objects;
}

bool TSetPropertyCmd::mergeWith(const QUndoCommand* other) {
  auto* later = dynamic_cast<const TSetPropertyCmd*>(other);
  if (!later || FMergeKey.isEmpty() || later->FMergeKey != FMergeKey) return false;
  // Distinct objects are compared in first-seen order, so the same objects listed in another order
  // do not merge.
  if (EditedObjects() != later->EditedObjects()) return false;
  MergeRecord(*const_cast<TSetPropertyCmd*>(later));
  return true;
}
