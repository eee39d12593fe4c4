#pragma once
// The base of the scene's edit commands.
//
// A TSceneCommand runs its edit once (Execute) and can then be undone and
// redone any number of times through the undo stack. The scene's own
// commands are TRecordedCmd: their edit goes through the model's setters
// and operations exactly as a direct call would (same rules, same side
// effects), while the project hands every object about to change to the
// command's record (uKelState.h). Undo puts the recorded objects back into
// their states before the edit, redo into their states after it, without
// running the setters again: an edit and its undo are exact, whatever the
// setters moved along (dependants, panels of the layer, groups that came or
// went).
//
// Push commands through TSceneDocument::Push: it runs the command, keeps it
// only when it changed something, and tells the views.
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "model/uSceneDocument.h"

class TKelEditRecord;
class TKelProject;

class TSceneCommand : public QUndoCommand {
 public:
  TSceneCommand(TSceneDocument& doc, const QString& text);

  TSceneDocument& Document() const { return FDoc; }
  // Runs the edit the first time and announces what it changed.
  virtual TSceneOutcome Execute() = 0;

 protected:
  TSceneDocument& FDoc;
};

class TRecordedCmd : public TSceneCommand {
 public:
  TRecordedCmd(TSceneDocument& doc, const QString& text);
  ~TRecordedCmd() override;

  TSceneOutcome Execute() override;
  void redo() override;
  void undo() override;
  const TSceneOutcome& Outcome() const { return FOutcome; }
  // The objects the edit changed, in the order they were first touched.
  QList<TKelUI*> ChangedObjects() const;

 protected:
  friend class TSceneStepCmd;
  // The edit itself, through the model. It may stop by raising TKelRefusal
  // or InvalidValueError: what it changed before stays recorded and the
  // outcome carries the failure. Runs once.
  virtual void Perform(TKelProject& project) = 0;
  // Notes a refusal the edit goes on after (the first one is kept).
  void NoteRefusal(const QStringList& lines);
  // Merges a later command's record into this one's (for mergeWith).
  void MergeRecord(TRecordedCmd& later);

  // Runs Perform of `command` into `record`, filling `outcome`.
  static void RunInto(TRecordedCmd& command, TKelEditRecord& record, TSceneOutcome& outcome);

  // Finishes the record of the first run and announces it.
  void Finish();

  enum TState { stNotRun, stDone, stUndone };
  std::unique_ptr<TKelEditRecord> FRecord;
  TSceneOutcome FOutcome;
  TState FState = stNotRun;
};

// The open step of TSceneDocument::BeginEdit: the commands pushed meanwhile
// run into its one record; the step keeps them (for what they report) but
// never runs them again.
class TSceneStepCmd : public TRecordedCmd {
 public:
  TSceneStepCmd(TSceneDocument& doc, const QString& text);
  // Runs a command into this step and takes it over.
  TSceneOutcome Absorb(TSceneCommand* command);
  TSceneOutcome Execute() override;

 protected:
  void Perform(TKelProject&) override {}

 private:
  TSceneOutcome FJoined;
  std::vector<std::unique_ptr<TSceneCommand>> FAbsorbed;
};

// The text of a command, from the language files ("Undo_..." keys).
QString SceneCommandText(const QString& key, const QString& argument = QString());
// A command keeps the text of the language it was made in; this gives a
// text made by SceneCommandText in the current language, and any other
// text as it is.
QString SceneCommandTextNow(const QString& text);
