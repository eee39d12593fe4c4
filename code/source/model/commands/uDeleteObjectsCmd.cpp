/*
 * Deletion command that passes its object list unchanged to the project's DeleteObjects in one
 * call.
 */
#include "model/commands/uDeleteObjectsCmd.h"

#include "model/uKelProject.h"

TDeleteObjectsCmd::TDeleteObjectsCmd(TSceneDocument& doc, const QList<TKelUI*>& objects)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_Delete"))), FObjects(objects) {}

void TDeleteObjectsCmd::Perform(TKelProject& project) { project.DeleteObjects(FObjects); }
