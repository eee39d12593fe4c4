#pragma once
// The scene document: the one project of the scene designer, its selection
// and its undo stack.
//
// Every edit of the scene is a command (model/commands/) pushed here:
//
//     doc->Push(new TSetPropertyCmd(*doc, doc->SelectedObjects(), "X", 120));
//
// and every view listens to the document instead of being called by the
// objects: Changed says what an edit (or its undo or redo) changed,
// SelectionChanged that the selection did, ViewChanged that the designer's
// view of the scene did (open layers, their order and visibility, the
// current layer), EditedChanged that the scene went from saved to unsaved
// or back.
#include <QObject>
#include <QUndoStack>
#include <memory>

#include "model/uKelBase.h"
#include "model/uSceneChange.h"

class TKelLayer;
class TKelProject;
class TSceneCommand;
class TSceneStepCmd;

// What pushing a command did.
struct TSceneOutcome {
  bool Changed = false;       // something changed: the edit is on the undo stack
  QStringList Refusal;        // the lines of the first refusal (a taken ID, a missing parent)
  bool InvalidValue = false;  // a value was outside its domain: show "Invalid_PropValue"
  // The objects that came into the scene, in the order they were made (new
  // spirits and layers; groups they joined that had to be made).
  QList<TKelUI*> Added;

  bool Failed() const { return InvalidValue || !Refusal.isEmpty(); }
  // The message a view shows for a failure, empty when there was none.
  QStringList Message() const;
};

class TSceneDocument : public QObject {
  Q_OBJECT
 public:
  explicit TSceneDocument(QObject* parent = nullptr);
  ~TSceneDocument() override;

  TKelProject* Project() const { return FProject.get(); }
  QUndoStack* UndoStack() { return &FStack; }

  // ---- edits
  // Runs the command. When it changed something it goes on the undo stack
  // (merged into the step before when both allow it); otherwise it is
  // deleted, so the stack never holds empty steps. Inside BeginEdit/EndEdit
  // the command becomes part of the open step instead. The document owns
  // the command either way.
  TSceneOutcome Push(TSceneCommand* command);
  // Several pushes the user sees as one edit (align 20 spirits; a new layer
  // with a spirit in it): one undo step named `text`, pushed by EndEdit when
  // anything changed. Calls nest; the outermost text names the step. The
  // outcome of EndEdit joins the outcomes of the pushes inside.
  void BeginEdit(const QString& text);
  TSceneOutcome EndEdit();
  bool InEdit() const { return FOpenStep != nullptr; }

  // ---- saved state
  // Unsaved changes: the undo stack is away from the saved step, or the
  // scene changed outside the stack (a load that had to repair its files, a
  // resource window re-sizing the spirits that show a resource).
  bool IsEdited() const;
  // After a successful save: the current step is the saved one, and every
  // object lost its edited mark.
  void MarkSaved();
  // New, open and close replace the project's content: BeginReset clears
  // the undo stack and the selection before, EndReset tells the views to
  // re-read everything (a Reset change) and takes the project's edited mark
  // as the saved state. Nothing is announced in between.
  void BeginReset();
  void EndReset();

  // ---- selection (in selection order)
  const TKelUISelectionList& Selection() const { return FSelection; }
  QList<TKelUI*> SelectedObjects() const { return FSelection.List(); }
  void Select(const QList<TKelUI*>& objects);
  void SelectOnly(TKelUI* object);  // null clears the selection
  void AddToSelection(TKelUI* object);
  void RemoveFromSelection(TKelUI* object);
  void ClearSelection() { Select({}); }

  // ---- the designer's view of the scene (not undoable, not saved with the scene)
  TKelLayer* CurrentLayer() const;
  void SetCurrentLayer(TKelLayer* layer);
  // Opens or closes a layer on the canvas. Closing the current layer makes
  // the open layer right of it current, else the one left of it; closing
  // the last one selects the project. Its spirits leave the selection.
  void SetLayerOpen(TKelLayer* layer, bool value);
  void MoveOpenLayer(TKelLayer* layer, int index);
  // Opens the layers with their buttons in this order (the order the user
  // left them, from the project settings), not in ID order.
  void RestoreOpenLayers(const QList<TKelLayer*>& layers);
  // The eye of a layer's toolbar button: its spirits are drawn or not.
  void SetLayerShown(TKelLayer* layer, bool value);
  // The lock of a layer: the canvas mouse leaves its spirits alone.
  void SetLayerLocked(TKelLayer* layer, bool value);

  // ---- for commands
  // Tells the views what an edit, undo or redo changed: the changed objects
  // (and the layers, groups and project above them) are marked edited,
  // objects that left the scene leave the selection, then Changed is sent
  // for each change.
  void Announce(const QList<TSceneChange>& changes);
  // A command is running, undoing or redoing: edited marks it makes are the
  // stack's, not changes outside it.
  void BeginCommand() { ++FInCommand; }
  void EndCommand() { --FInCommand; }

 signals:
  void Changed(const TSceneChange& change);
  void SelectionChanged();
  void ViewChanged();
  void EditedChanged(bool edited);
  // BeginReset: the objects are about to go; views let go of them until
  // the Reset change.
  void ResetStarting();

 private:
  void SelectionEdited(bool changed);
  void UpdateCurrentLayer();
  void CheckEdited();
  void ObjectMarked();

  std::unique_ptr<TKelProject> FProject;
  QUndoStack FStack;
  TKelUISelectionList FSelection;
  TSceneStepCmd* FOpenStep = nullptr;
  int FEditDepth = 0;
  int FInCommand = 0;
  bool FResetting = false;
  bool FOutsideEdits = false;
  bool FLastEdited = false;
};
