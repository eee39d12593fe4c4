/*
 * Builds the shared Undo and Redo actions for one QUndoStack and keeps them in step with it.
 * Triggering an action calls the stack, the stack's canUndo and canRedo signals set each action's
 * enabled state, and its text signals rerun Retranslate, so the labels name the next step.
 */
#include "model/ui/uUndoActions.h"

#include <QAction>
#include <QUndoStack>

#include "model/commands/uSceneCommand.h"
#include "model/uKelBase.h"

namespace {

// Returns the verb looked up by key on its own when there is no step name; otherwise it joins verb
// and name with one space, so "Undo" and "Move" give "Undo Move".
QString ActionText(const QString& key, const QString& what) {
  const QString verb = KelMsgText(key);
  return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
}

}  // namespace

TUndoActions::TUndoActions(QUndoStack* stack, QObject* parent)
    : QObject(parent), FStack(stack), FUndo(new QAction(this)), FRedo(new QAction(this)) {
  FUndo->setObjectName(QStringLiteral("actEdit_Undo"));
  FRedo->setObjectName(QStringLiteral("actEdit_Redo"));
  FUndo->setShortcut(QKeySequence::Undo);
  FRedo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  // With window context, the shortcuts fire anywhere in the window that holds the actions, not
  // only in the focused widget.
  for (QAction* action : {FUndo, FRedo}) action->setShortcutContext(Qt::WindowShortcut);
  connect(FUndo, &QAction::triggered, stack, &QUndoStack::undo);
  connect(FRedo, &QAction::triggered, stack, &QUndoStack::redo);
  connect(stack, &QUndoStack::canUndoChanged, FUndo, &QAction::setEnabled);
  connect(stack, &QUndoStack::canRedoChanged, FRedo, &QAction::setEnabled);
  connect(stack, &QUndoStack::undoTextChanged, this, &TUndoActions::Retranslate);
  connect(stack, &QUndoStack::redoTextChanged, this, &TUndoActions::Retranslate);
  // The starting states are set by hand because the change signals fire only on later changes.
  FUndo->setEnabled(stack->canUndo());
  FRedo->setEnabled(stack->canRedo());
  Retranslate();
}

void TUndoActions::Retranslate() {
  FUndo->setText(ActionText(QStringLiteral("Edit_Undo"), SceneCommandTextNow(FStack->undoText())));
  FRedo->setText(ActionText(QStringLiteral("Edit_Redo"), SceneCommandTextNow(FStack->redoText())));
  // The tooltips copy the text, so they also name the step.
  FUndo->setToolTip(FUndo->text());
  FRedo->setToolTip(FRedo->text());
}
