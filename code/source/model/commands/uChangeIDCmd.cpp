/*
 * A single renumbering command. The one-object constructor wraps its pair in a one-item list, and
 * Perform hands the whole list to the project at once.
 */
#include "model/commands/uChangeIDCmd.h"

#include "model/uKelProject.h"

TChangeIDCmd::TChangeIDCmd(TSceneDocument& doc, TKelUI* object, int id)
    : TChangeIDCmd(doc, QList<QPair<TKelUI*, int>>{{object, id}}) {}

TChangeIDCmd::TChangeIDCmd(TSceneDocument& doc, const QList<QPair<TKelUI*, int>>& ids)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_ChangeID"))), FIds(ids) {}

void TChangeIDCmd::Perform(TKelProject& project) { project.Renumber(FIds); }
