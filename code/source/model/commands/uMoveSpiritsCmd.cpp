/*
 * Commands that change a spirit's layer, its group or its drawing order. The layer move and the
 * reorder share PlaceInOrder, which packs the spirits into one continuous run of positions.
 */
#include "model/commands/uMoveSpiritsCmd.h"

#include "model/uKelLayer.h"
#include "model/uKelSpirit.h"

namespace {

// Places the spirits (members of one layer) so that they stand together
// from `index` on, in the given order.
void PlaceInOrder(const QList<TKelControl*>& spirits, int index) {
  if (spirits.isEmpty()) return;
  TKelLayer* layer = spirits.first()->Layer();
  if (!layer) return;
  const int count = layer->SpiritCount();
  // A negative or too large index puts the run at the end. For example, with 5 spirits in the
  // layer and 2 of them moving, index -1 becomes 3, and the two get layer indices 4 and 5.
  if (index < 0 || index > count - spirits.size()) index = count - spirits.size();
  for (int i = 0; i < spirits.size(); ++i)
    if (spirits[i]->Layer() == layer) spirits[i]->SetIndexOfLayer(index + i + 1);
}

}  // namespace

TMoveToLayerCmd::TMoveToLayerCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits,
                                 TKelLayer* layer, int index)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_MoveToLayer"))),
      FSpirits(spirits), FLayer(layer), FIndex(index) {}

void TMoveToLayerCmd::Perform(TKelProject&) {
  if (!FLayer) return;
  for (TKelControl* spirit : FSpirits)
    if (spirit->Layer() != FLayer) spirit->SetBelongLayerID(FLayer->ID());
  if (FIndex >= 0) PlaceInOrder(FSpirits, FIndex);
}

TMoveToGroupCmd::TMoveToGroupCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits, int groupId)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_MoveToGroup"))),
      FSpirits(spirits), FGroupID(groupId) {}

void TMoveToGroupCmd::Perform(TKelProject&) {
  for (TKelControl* spirit : FSpirits) spirit->SetBelongGroupID(FGroupID);
}

TReorderCmd::TReorderCmd(TSceneDocument& doc, const QList<TKelControl*>& spirits, int index)
    : TRecordedCmd(doc, SceneCommandText(QStringLiteral("Undo_Reorder"))), FSpirits(spirits), FIndex(index) {}

void TReorderCmd::Perform(TKelProject&) { PlaceInOrder(FSpirits, FIndex); }
