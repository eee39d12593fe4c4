/*
 * Writes one option or event value into every listed object, skipping null objects and objects
 * that already hold the value, so only objects that really change call Touch and enter the undo
 * record.
 */
#include "model/commands/uSetListValueCmd.h"

TSetListValueCmd::TSetListValueCmd(TSceneDocument& doc, const QList<TKelUI*>& objects, TList list,
                                   const QString& name, const QString& value)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_SetProperty"), name)),
      FObjects(objects),
      FList(list),
      FName(name),
      FValue(value) {}

void TSetListValueCmd::Perform(TKelProject&) {
  for (TKelUI* object : FObjects) {
    if (!object) continue;
    // Any list other than lvOption is treated as the event list, where names match ignoring letter
    // case.
    if (FList == lvOption) {
      if (object->OptionValue(FName) != FValue) object->SetOptionValue(FName, FValue);
    } else if (object->EventValue(FName) != FValue) {
      object->SetEventValue(FName, FValue);
    }
  }
}
