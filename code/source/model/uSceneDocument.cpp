/*
 * Keeps the project, its selection and a QUndoStack together and turns every change into signals
 * for views. Commands go through Push, or between BeginEdit and EndEdit into one open step that
 * EndEdit executes and pushes; only commands that changed something reach the stack. Announce
 * marks objects edited inside BeginCommand/EndCommand, so ObjectMarked does not count those marks
 * as outside edits, then prunes the selection and emits Changed. The edited state combines the
 * stack's clean flag with FOutsideEdits, and CheckEdited reports only flips of it.
 */
#include "model/uSceneDocument.h"

#include <QSet>

#include "model/commands/uSceneCommand.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"

QStringList TSceneOutcome::Message() const {
  // A refusal wins over an invalid value when both are set.
  if (!Refusal.isEmpty()) return Refusal;
  if (InvalidValue) return {KelMsgText(QStringLiteral("Invalid_PropValue"))};
  return {};
}

TSceneDocument::TSceneDocument(QObject* parent)
    : QObject(parent), FProject(std::make_unique<TKelProject>()) {
  qRegisterMetaType<TSceneChange>();
  connect(FProject.get(), &TKelProject::MarkedEdited, this, &TSceneDocument::ObjectMarked);
  connect(&FStack, &QUndoStack::cleanChanged, this, [this] { CheckEdited(); });
}

TSceneDocument::~TSceneDocument() {
  // The open step is owned here until EndEdit hands it on, so an edit left open is deleted here.
  delete FOpenStep;
  FOpenStep = nullptr;
  FSelection.Clear();
  // The commands hold the objects that are out of the scene: they go before
  // the project frees the objects in it.
  FStack.clear();
}

// ---------------------------------------------------------------- edits

TSceneOutcome TSceneDocument::Push(TSceneCommand* command) {
  // Inside an edit the step takes the command and decides the outcome; nothing is executed here.
  if (FOpenStep) return FOpenStep->Absorb(command);
  const TSceneOutcome outcome = command->Execute();
  if (outcome.Changed)
    FStack.push(command);  // already done: the stack's redo() does nothing
  else
    delete command;
  return outcome;
}

void TSceneDocument::BeginEdit(const QString& text) {
  // Only the outermost call creates the step, so its text names the undo step; nested calls only
  // count depth.
  if (FEditDepth++ == 0) FOpenStep = new TSceneStepCmd(*this, text);
}

TSceneOutcome TSceneDocument::EndEdit() {
  // An unmatched EndEdit returns an empty outcome, and so do the inner ones. For Begin, Begin,
  // End, End, the first End only drops the depth to 1; the second runs the step.
  if (FEditDepth == 0 || --FEditDepth > 0) return {};
  TSceneStepCmd* step = FOpenStep;
  // Cleared before executing, so InEdit is already false while the step runs.
  FOpenStep = nullptr;
  const TSceneOutcome outcome = step->Execute();
  if (outcome.Changed)
    FStack.push(step);
  else
    delete step;
  return outcome;
}

// ---------------------------------------------------------------- saved state

bool TSceneDocument::IsEdited() const { return !FStack.isClean() || FOutsideEdits; }

void TSceneDocument::CheckEdited() {
  const bool edited = IsEdited();
  // Only a transition emits, so repeated checks with an unchanged state stay quiet.
  if (edited == FLastEdited) return;
  FLastEdited = edited;
  emit EditedChanged(edited);
}

void TSceneDocument::ObjectMarked() {
  // Marks from commands, from a reset, or after outside edits are already recorded are ignored.
  if (FInCommand > 0 || FResetting || FOutsideEdits) return;
  FOutsideEdits = true;
  CheckEdited();
}

void TSceneDocument::MarkSaved() {
  FStack.setClean();
  // The explicit CheckEdited also covers a stack that was already clean while FOutsideEdits was
  // true, where cleanChanged would not fire.
  FOutsideEdits = false;
  CheckEdited();
  TSceneChange change{TSceneChange::Property};
  change.Names = {QStringLiteral("IsEdited")};
  change.Objects.append(FProject.get());
  // Null table slots are skipped; the change lists the project and every layer, group and spirit
  // present.
  for (TKelLayer* layer : FProject->LayerTable())
    if (layer) change.Objects.append(layer);
  for (TKelGroup* group : FProject->GroupTable())
    if (group) change.Objects.append(group);
  for (TKelSpirit* spirit : FProject->SpiritTable())
    if (spirit) change.Objects.append(spirit);
  emit Changed(change);
}

void TSceneDocument::BeginReset() {
  // Sent while the objects still exist, so views can let go of them.
  emit ResetStarting();
  FResetting = true;
  delete FOpenStep;
  FOpenStep = nullptr;
  FEditDepth = 0;
  FSelection.Clear();
  FStack.clear();
}

void TSceneDocument::EndReset() {
  FResetting = false;
  // The replaced content counts as saved unless the project itself reports edits.
  FStack.setClean();
  FOutsideEdits = FProject->IsEdited();
  CheckEdited();
  emit Changed(TSceneChange{TSceneChange::Reset});
  emit ViewChanged();
  emit SelectionChanged();
}

// ---------------------------------------------------------------- selection

void TSceneDocument::Select(const QList<TKelUI*>& objects) {
  // Only the same objects in the same order return early; a reordered list reselects.
  if (FSelection.List() == objects) return;
  FSelection.Clear();
  for (TKelUI* object : objects)
    if (object && FSelection.IndexOf(object) < 0) FSelection.Add(object);
  SelectionEdited(true);
}

void TSceneDocument::SelectOnly(TKelUI* object) { Select(object ? QList<TKelUI*>{object} : QList<TKelUI*>{}); }

void TSceneDocument::AddToSelection(TKelUI* object) {
  if (!object || FSelection.IndexOf(object) >= 0) return;
  FSelection.Add(object);
  SelectionEdited(true);
}

void TSceneDocument::RemoveFromSelection(TKelUI* object) {
  if (FSelection.IndexOf(object) < 0) return;
  FSelection.Remove(object);
  SelectionEdited(true);
}

void TSceneDocument::SelectionEdited(bool changed) {
  if (!changed) return;
  // Handles are grey while more than one object is selected.
  FProject->CanvasLayers().SetMultiSelected(FSelection.Count() > 1);
  UpdateCurrentLayer();
  emit SelectionChanged();
}

// The first selected layer, or the layer of the first selected spirit, is
// the current one while it is open.
void TSceneDocument::UpdateCurrentLayer() {
  if (FSelection.Count() == 0) {
    SetCurrentLayer(nullptr);
    return;
  }
  TKelUI* first = FSelection[0];
  TKelLayer* layer = qobject_cast<TKelLayer*>(first);
  if (auto* control = qobject_cast<TKelControl*>(first)) layer = control->Layer();
  // A closed layer, or nothing found, leaves the current layer as it was.
  if (layer && layer->IsOpen()) SetCurrentLayer(layer);
}

// ---------------------------------------------------------------- view of the scene

TKelLayer* TSceneDocument::CurrentLayer() const { return FProject->CurrentLayer(); }

void TSceneDocument::SetCurrentLayer(TKelLayer* layer) {
  if (layer == FProject->CurrentLayer()) return;
  FProject->SetCurrentLayer(layer);
  emit ViewChanged();
}

void TSceneDocument::SetLayerOpen(TKelLayer* layer, bool value) {
  if (!layer || value == layer->IsOpen()) return;
  if (value) {
    FProject->SetLayerOpen(layer, true);
    emit ViewChanged();
    return;
  }
  const QList<TKelLayer*> open = FProject->OpenLayers();
  const int index = open.indexOf(layer);
  // The neighbour is chosen before closing. With open A, B, C, closing C makes B current, and
  // closing A also makes B current.
  TKelLayer* next = index + 1 < open.size() ? open[index + 1] : index > 0 ? open[index - 1] : nullptr;
  const bool wasCurrent = FProject->CurrentLayer() == layer;
  // Its spirits leave the canvas, and with it the selection.
  QList<TKelUI*> kept;
  for (TKelUI* object : FSelection.List()) {
    auto* control = qobject_cast<TKelControl*>(object);
    // Layers, groups and the project stay selected; only controls on the closing layer leave.
    if (!control || control->Layer() != layer) kept.append(object);
  }
  FProject->SetLayerOpen(layer, false);
  if (wasCurrent) {
    FProject->SetCurrentLayer(next);
    if (next)
      kept = {next};
    else
      kept = {FProject.get()};
  }
  Select(kept);
  emit ViewChanged();
}

void TSceneDocument::MoveOpenLayer(TKelLayer* layer, int index) {
  const int from = FProject->OpenLayers().indexOf(layer);
  FProject->MoveOpenLayer(layer, index);
  // Moving a layer to the place it already has emits nothing.
  if (FProject->OpenLayers().indexOf(layer) != from) emit ViewChanged();
}

void TSceneDocument::RestoreOpenLayers(const QList<TKelLayer*>& layers) {
  QList<TKelLayer*> order;
  for (TKelLayer* layer : layers)
    if (layer && !order.contains(layer)) order.append(layer);
  for (TKelLayer* layer : order) FProject->SetLayerOpen(layer, true);
  // Opening sorts by ID: the listed order is the drawing order wanted.
  for (int i = 0; i < order.size(); ++i) FProject->MoveOpenLayer(order[i], i);
  emit ViewChanged();
}

void TSceneDocument::SetLayerShown(TKelLayer* layer, bool value) {
  if (!layer || layer->Shown() == value) return;
  layer->SetShown(value);
  emit ViewChanged();
}

void TSceneDocument::SetLayerLocked(TKelLayer* layer, bool value) {
  if (!layer || layer->Locked() == value) return;
  layer->SetLocked(value);
  emit ViewChanged();
}

// ---------------------------------------------------------------- announcing

void TSceneDocument::Announce(const QList<TSceneChange>& changes) {
  // Nothing is announced during a reset; EndReset's Reset change covers it.
  if (changes.isEmpty() || FResetting) return;
  // Marks first, so that every view sees the " *" of the rows it re-reads.
  TSceneChange marked{TSceneChange::Property};
  marked.Names = {QStringLiteral("IsEdited")};
  QSet<TKelUI*> seen;
  // Walks up through EditedParents, visiting each object once across all calls, and lists only
  // objects not yet edited. SetIsEdited is called on the starting object alone.
  auto mark = [&](TKelUI* object) {
    QList<TKelUI*> pending{object};
    while (!pending.isEmpty()) {
      TKelUI* o = pending.takeLast();
      if (seen.contains(o)) continue;
      seen.insert(o);
      if (!o->IsEdited()) marked.Objects.append(o);
      pending += o->EditedParents();
    }
    object->SetIsEdited(true);
  };
  bool leftScene = false, layersCameOrWent = false;
  // Brackets the marks so ObjectMarked does not take them for outside edits.
  BeginCommand();
  for (const TSceneChange& change : changes) {
    // Removed objects are not marked; they only set the flags used below.
    if (change.Kind == TSceneChange::Removed) {
      leftScene = true;
      for (TKelUI* object : change.Objects)
        if (qobject_cast<TKelLayer*>(object)) layersCameOrWent = true;
      continue;
    }
    if (change.Kind == TSceneChange::Added)
      for (TKelUI* object : change.Objects)
        if (qobject_cast<TKelLayer*>(object)) layersCameOrWent = true;
    for (TKelUI* object : change.Objects) mark(object);
  }
  mark(FProject.get());  // groups, layer files and IDs live in Project.xml or follow from it
  EndCommand();

  bool selectionChanged = false;
  if (leftScene)
    for (int i = FSelection.Count() - 1; i >= 0; --i)
      if (!FProject->IsAttached(FSelection[i])) {
        FSelection.Delete(i);
        selectionChanged = true;
      }
  // Order: the given changes, then the mark change, then the selection and view signals.
  for (const TSceneChange& change : changes) emit Changed(change);
  if (!marked.Objects.isEmpty()) emit Changed(marked);
  if (selectionChanged) SelectionEdited(true);
  if (layersCameOrWent) emit ViewChanged();
}
