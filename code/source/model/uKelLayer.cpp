#include "model/uKelLayer.h"

#include "model/uKelProject.h"
#include "model/uKelSpirit.h"

TKelLayer::~TKelLayer() {
  // Spirits still in the layer lose their layer rather than a dangling pointer.
  TKelProject* project = Project();
  if (project && project->Resetting()) return;  // its spirits are already gone
  for (TKelControl* spirit : FSpirits) spirit->FLayer = nullptr;
  if (project) project->Forget(this);
}

void TKelLayer::ResetData() {
  TKelLogic::ResetData();
  FShown = true;
}

void TKelLayer::SetID(int value) {
  if (value == FID) return;
  TKelProject* project = Project();
  const bool taken = project && project->LayerByID(value) != nullptr;
  if (!CheckNewID(value, taken, QStringLiteral("InvLayer_IdOversize"),
                  QStringLiteral("InvLayer_IDExist")))
    return;
  if (!project) {
    StoreID(value);
    return;
  }
  project->RegisterLayer(this, FID, value);
  if (TKelTreeObserver* tree = project->Observers().Tree) tree->LayersChanged();
  if (IsOpen() && project->Observers().Toolbar) project->Observers().Toolbar->LayerButtonChanged(this);
  // The spirits' rows show the layer ID: they are saved again.
  for (TKelControl* spirit : FSpirits) spirit->SetIsEdited(true);
}

void TKelLayer::SetName(const QString& value) {
  TKelLogic::SetName(value);
  TKelProject* project = Project();
  if (project && IsOpen() && project->Observers().Toolbar)
    project->Observers().Toolbar->LayerButtonChanged(this);
}

void TKelLayer::SetIsEdited(bool value) {
  const bool changed = value != FIsEdited;
  TKelLogic::SetIsEdited(value);
  TKelProject* project = Project();
  if (changed && project && IsOpen() && project->Observers().Toolbar)
    project->Observers().Toolbar->LayerButtonChanged(this);
}

int TKelLayer::IndexOfSpirit(const TKelControl* spirit) const {
  return FSpirits.indexOf(const_cast<TKelControl*>(spirit));
}

bool TKelLayer::IsOpen() const {
  TKelProject* project = Project();
  return project && project->OpenLayers().contains(const_cast<TKelLayer*>(this));
}

void TKelLayer::SetLayerOpen(bool value) {
  TKelProject* project = Project();
  if (!project || value == IsOpen()) return;
  if (value)
    project->OpenLayer(this);
  else
    project->CloseLayer(this);
}

void TKelLayer::SetShown(bool value) {
  if (value == FShown) return;
  FShown = value;
  for (TKelControl* spirit : FSpirits) spirit->SetIsVisible(spirit->IsVisible());
  RefreshRows();
}

QString TKelLayer::ButtonHint() const { return GetShowText().remove(QLatin1Char('*')); }

TKelUI* TKelLayer::LayerParent() const { return Project(); }
