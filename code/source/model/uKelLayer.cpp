/*
 * Wires a layer into its project and its spirits. Destruction clears the spirits' layer pointers
 * and removes the layer from the project. SetID checks the new ID and moves the layer's slot in
 * the project's layer table. Open state is kept in the project's open-layer list. Changing Shown
 * or Locked makes each spirit apply its canvas flags again.
 */
#include "model/uKelLayer.h"

#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelState.h"

TKelLayer::~TKelLayer() {
  // Spirits still in the layer lose their layer rather than a dangling pointer.
  TKelProject* project = Project();
  // While the project resets, its own sweep deletes the spirits before the layers, so FSpirits may
  // point at freed objects here.
  if (project && project->Resetting()) return;  // its spirits are already gone
  for (TKelControl* spirit : FSpirits)
    if (spirit->FLayer == this) spirit->FLayer = nullptr;
  // Forget clears the layer's table slot and drops it from the open list and from the current
  // layer.
  if (project) project->Forget(this);
}

void TKelLayer::ResetData() {
  TKelLogic::ResetData();
  FShown = true;
  FLocked = false;
}

void TKelLayer::VisitFields(TKelFieldVisitor& v) {
  TKelLogic::VisitFields(v);
  v.Field("Spirits", FSpirits);
}

void TKelLayer::SetID(int value) {
  // Setting the same ID returns early, so nothing is checked, registered or marked edited.
  if (value == FID) return;
  TKelProject* project = Project();
  // The second argument is true when another layer of the project already holds the requested ID.
  CheckNewID(value, project && project->LayerByID(value) != nullptr,
             QStringLiteral("InvLayer_IdOversize"), QStringLiteral("InvLayer_IDExist"));
  // A layer without a project has no table, so only its own ID changes.
  if (!project) {
    StoreID(value);
    return;
  }
  // RegisterLayer stores the new ID and moves the table entry from slot FID to slot value.
  project->RegisterLayer(this, FID, value);
  // The spirits' rows show the layer ID: they are saved again.
  for (TKelControl* spirit : FSpirits) spirit->SetIsEdited(true);
}

int TKelLayer::IndexOfSpirit(const TKelControl* spirit) const {
  return FSpirits.indexOf(const_cast<TKelControl*>(spirit));
}

bool TKelLayer::IsOpen() const {
  TKelProject* project = Project();
  return project && project->OpenLayers().contains(const_cast<TKelLayer*>(this));
}

void TKelLayer::SetLayerOpen(bool value) {
  if (TKelProject* project = Project()) project->SetLayerOpen(this, value);
}

void TKelLayer::SetShown(bool value) {
  if (value == FShown) return;
  FShown = value;
  // Each spirit reads the layer's flags again. Setting the same value returns early and touches no
  // spirit.
  for (TKelControl* spirit : FSpirits) spirit->ApplyCanvasFlags();
}

void TKelLayer::SetLocked(bool value) {
  if (value == FLocked) return;
  FLocked = value;
  for (TKelControl* spirit : FSpirits) spirit->ApplyCanvasFlags();
}

QString TKelLayer::ButtonHint() const { return GetShowText().remove(QLatin1Char('*')); }

TKelUI* TKelLayer::LayerParent() const { return Project(); }
