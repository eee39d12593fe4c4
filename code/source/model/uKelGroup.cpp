/*
 * Group behaviour for spirits shown and hidden together. The destructor detaches members and
 * leaves the project's table, except during a project reset. SetID validates the new ID, then
 * re-registers through the project and flags members as edited. SetVisible stores the flag and has
 * every member reapply its canvas flags. SpiritsInTreeOrder sorts a copy of the members by layer
 * ID and position in the layer.
 */
#include "model/uKelGroup.h"

#include <algorithm>

#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelState.h"

TKelGroup::~TKelGroup() {
  TKelProject* project = Project();
  if (project && project->Resetting()) return;  // its spirits are already gone
  // Only members whose group is still this one are cleared. A member already moved elsewhere keeps
  // its new group.
  for (TKelControl* spirit : FSpirits)
    if (spirit->FGroup == this) spirit->FGroup = nullptr;
  if (project) project->Forget(this);
}

void TKelGroup::ResetData() {
  TKelLogic::ResetData();
  FVisible = true;
}

void TKelGroup::VisitFields(TKelFieldVisitor& v) {
  TKelLogic::VisitFields(v);
  v.Field("Visible", FVisible);
  v.Field("Spirits", FSpirits);
}

void TKelGroup::SetID(int value) {
  if (value == FID) return;
  TKelProject* project = Project();
  CheckNewID(value, project && project->GroupByID(value) != nullptr,
             QStringLiteral("InvGroup_IdOversize"), QStringLiteral("InvGroup_IDExist"));
  // A group with no project has no table to update, so the ID is just stored.
  if (!project) {
    StoreID(value);
    return;
  }
  project->RegisterGroup(this, FID, value);
  for (TKelControl* spirit : FSpirits) spirit->SetIsEdited(true);
}

QList<TKelControl*> TKelGroup::SpiritsInTreeOrder() const {
  QList<TKelControl*> list = FSpirits;
  auto key = [](const TKelControl* c) {
    // A spirit without a layer gets position -1, so it sorts first among spirits with the same
    // layer ID. stable_sort keeps join order for equal keys.
    return std::make_pair(c->BelongLayerID(), c->Layer() ? c->Layer()->IndexOfSpirit(c) : -1);
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const TKelControl* a, const TKelControl* b) { return key(a) < key(b); });
  return list;
}

void TKelGroup::SetVisible(bool value) {
  Touch();
  FVisible = value;
  // The flag is stored before the members reapply their canvas flags.
  for (TKelControl* spirit : FSpirits) spirit->ApplyCanvasFlags();
}

TKelUI* TKelGroup::GroupParent() const { return Project(); }
