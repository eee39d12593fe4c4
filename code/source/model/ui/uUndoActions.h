#pragma once
// The Undo and Redo actions of a scene document: Ctrl+Z, and Ctrl+Shift+Z
// or Ctrl+Y; enabled only while there is something to undo or redo; their
// text says what ("Undo Move"). One pair serves the main window's Edit
// menu and tool bar and the canvas popup menu.
#include <QObject>

class QAction;
class QUndoStack;

class TUndoActions : public QObject {
  Q_OBJECT
 public:
  TUndoActions(QUndoStack* stack, QObject* parent);

  QAction* Undo() const { return FUndo; }
  QAction* Redo() const { return FRedo; }
  // Re-reads the texts (after a language switch).
  void Retranslate();

 private:
  QUndoStack* FStack;
  QAction* FUndo;
  QAction* FRedo;
};
