/*
 * Runs each scene edit once through the model while the project records every object it touches,
 * then replays that record for undo and redo. Execute opens the document's command bracket and
 * runs Perform inside a record scope; Finish then closes the record, fills in the outcome and
 * announces the changes. Later undo and redo only apply the record backwards or forwards.
 * TSceneStepCmd shares one record across several absorbed commands and finishes it once. Command
 * texts are remembered by key and argument so they can be rebuilt in another language.
 */
#include "model/commands/uSceneCommand.h"

#include <QHash>

#include "model/uKelProject.h"
#include "model/uKelState.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"

namespace {

struct TCommandTextSource {
  QString Key;
  QString Argument;
};

// Which key and argument each text came from; the keys and property names
// are few, so the table stays small.
QHash<QString, TCommandTextSource>& CommandTextSources() {
  // The table is keyed by the finished text, so when two keys give the same text, the one stored
  // last is kept.
  static QHash<QString, TCommandTextSource> sources;
  return sources;
}

// The caption the property list shows for a property or option name, in
// the current language; the name itself when no class describes it.
QString RowCaption(const QString& name) {
  if (!App().Spirit) return name;
  for (const TSettSpir_Class& cls : App().Spirit->Classes()) {
    QString caption;
    if (const auto* prop = cls.Show.PropList.Find(name)) caption = prop->Display();
    else if (const auto* option = cls.Show.OptiList.Find(name)) caption = option->Display();
    if (!caption.isEmpty()) return caption;
  }
  return name;
}

QString CommandText(const QString& key, const QString& argument) {
  QString text = KelMsgText(key);
  // Only the property command's argument is a property name, which is shown by its caption.
  const bool namesRow = key == QLatin1String("Undo_SetProperty");
  if (text.contains(QLatin1String("%1"))) text = text.arg(namesRow ? RowCaption(argument) : argument);
  return text;
}

}  // namespace

QString SceneCommandText(const QString& key, const QString& argument) {
  const QString text = CommandText(key, argument);
  // Every text made here is remembered, so SceneCommandTextNow can rebuild it after a language
  // change.
  CommandTextSources().insert(text, {key, argument});
  return text;
}

QString SceneCommandTextNow(const QString& text) {
  const auto it = CommandTextSources().constFind(text);
  return it == CommandTextSources().constEnd() ? text : CommandText(it->Key, it->Argument);
}

TSceneCommand::TSceneCommand(TSceneDocument& doc, const QString& text) : QUndoCommand(text), FDoc(doc) {}

// ---------------------------------------------------------------- recorded commands

TRecordedCmd::TRecordedCmd(TSceneDocument& doc, const QString& text) : TSceneCommand(doc, text) {}

TRecordedCmd::~TRecordedCmd() = default;

namespace {

// Keeps the project's record open for one run, also when the edit raises.
class TRecordScope {
 public:
  TRecordScope(TKelProject& project, TKelEditRecord& record) : FProject(project) {
    // The record is opened here and closed by the destructor, so an exception out of Perform still
    // ends it.
    project.BeginRecord(&record);
  }
  ~TRecordScope() { FProject.EndRecord(); }

 private:
  TKelProject& FProject;
};

}  // namespace

void TRecordedCmd::RunInto(TRecordedCmd& command, TKelEditRecord& record, TSceneOutcome& outcome) {
  TKelProject& project = *command.FDoc.Project();
  TRecordScope scope(project, record);
  try {
    command.Perform(project);
  } catch (const TKelRefusal& e) {
    // A refusal raised by Perform takes precedence; one noted through NoteRefusal is used only
    // when none was raised.
    if (outcome.Refusal.isEmpty()) outcome.Refusal = e.Lines();
  } catch (const InvalidValueError&) {
    outcome.InvalidValue = true;
  }
  if (outcome.Refusal.isEmpty()) outcome.Refusal = command.FOutcome.Refusal;
}

void TRecordedCmd::NoteRefusal(const QStringList& lines) {
  if (FOutcome.Refusal.isEmpty()) FOutcome.Refusal = lines;
}

TSceneOutcome TRecordedCmd::Execute() {
  // A second call runs nothing and returns the first run's outcome.
  if (FState != stNotRun) return FOutcome;
  FDoc.BeginCommand();
  FRecord = std::make_unique<TKelEditRecord>(*FDoc.Project());
  RunInto(*this, *FRecord, FOutcome);
  Finish();
  FDoc.EndCommand();
  return FOutcome;
}

void TRecordedCmd::Finish() {
  FRecord->Finish();
  FState = stDone;
  // An empty record means nothing changed, and the outcome says so without announcing anything.
  FOutcome.Changed = !FRecord->IsEmpty();
  if (!FOutcome.Changed) return;
  const QList<TSceneChange> changes = FRecord->Changes(true);
  for (const TSceneChange& change : changes)
    if (change.Kind == TSceneChange::Added) FOutcome.Added = change.Objects;
  FDoc.Announce(changes);
}

void TRecordedCmd::redo() {
  // The undo stack calls redo when a command is pushed, and that first call is the real run.
  if (FState == stNotRun) {
    Execute();
    return;
  }
  if (FState != stUndone) return;
  FDoc.BeginCommand();
  const QList<TSceneChange> changes = FRecord->Apply(true);
  FState = stDone;
  FDoc.Announce(changes);
  FDoc.EndCommand();
}

void TRecordedCmd::undo() {
  if (FState != stDone) return;
  FDoc.BeginCommand();
  const QList<TSceneChange> changes = FRecord->Apply(false);
  FState = stUndone;
  FDoc.Announce(changes);
  FDoc.EndCommand();
}

QList<TKelUI*> TRecordedCmd::ChangedObjects() const { return FRecord ? FRecord->Objects() : QList<TKelUI*>(); }

void TRecordedCmd::MergeRecord(TRecordedCmd& later) {
  if (!FRecord || !later.FRecord) return;
  FRecord->Merge(*later.FRecord);
  if (FRecord->IsEmpty()) setObsolete(true);  // the steps cancel out: the stack drops it
}

// ---------------------------------------------------------------- one step of several pushes

TSceneStepCmd::TSceneStepCmd(TSceneDocument& doc, const QString& text) : TRecordedCmd(doc, text) {
  // The record is made up front because Absorb runs commands into it before Execute is ever
  // called.
  FRecord = std::make_unique<TKelEditRecord>(*doc.Project());
}

TSceneOutcome TSceneStepCmd::Absorb(TSceneCommand* command) {
  // Ownership is taken even when the command is not a recorded one and does not run.
  FAbsorbed.emplace_back(command);
  auto* recorded = dynamic_cast<TRecordedCmd*>(command);
  Q_ASSERT_X(recorded, "TSceneStepCmd::Absorb", "only recorded commands join a step");
  TSceneOutcome outcome;
  if (!recorded) return outcome;
  FDoc.BeginCommand();
  RunInto(*recorded, *FRecord, outcome);
  FDoc.EndCommand();
  if (FJoined.Refusal.isEmpty()) FJoined.Refusal = outcome.Refusal;
  FJoined.InvalidValue = FJoined.InvalidValue || outcome.InvalidValue;
  return outcome;
}

TSceneOutcome TSceneStepCmd::Execute() {
  if (FState != stNotRun) return FOutcome;
  FDoc.BeginCommand();
  // The joined results are copied in first, and Finish then adds Changed and Added.
  FOutcome = FJoined;
  Finish();  // from here on it undoes and redoes like any recorded command
  FDoc.EndCommand();
  return FOutcome;
}
