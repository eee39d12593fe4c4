#include "app/main/uCodeEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "app/main/uMain.h"
#include "design/ui/uUIDesign.h"
#include "editor/ui/uFrmMainEdit.h"
#include "model/uKelBase.h"
#include "model/uSettingSpirit.h"

namespace {

bool SharesAKey(const QAction* action, const QList<QAction*>& others) {
  for (const QKeySequence& key : action->shortcuts())
    for (const QAction* other : others)
      if (other->shortcuts().contains(key)) return true;
  return false;
}

// The main window's keys work in every window of the program. Where the code
// editor binds the same key (Ctrl+S saves the script, F3 finds the next
// occurrence), both would claim it and neither would run: while the editor
// is the active window, those keys of the main window keep to the main window.
void ShareKeys(TfrmMain& main, TfrmMain_edit& editor) {
  const bool editorActive = QApplication::activeWindow() == &editor;
  const QList<QAction*> editorActions = editor.actions();
  for (QAction* action : main.actions()) {
    if (action->shortcuts().isEmpty()) continue;
    const bool yield = editorActive && SharesAKey(action, editorActions);
    action->setShortcutContext(yield ? Qt::WindowShortcut : Qt::ApplicationShortcut);
  }
}

// A double-click on a spirit opens its event's function with the event's
// code template. The function is the one the engine calls: named after the
// object that the event row names (the spirit itself unless it names another).
void OpenEventOf(TfrmMain_edit& editor, TKelUI* object, const QString& eventName) {
  const TSettSpir_Class* desc = object ? object->ClassDesc() : nullptr;
  const TSettSpir_Show_Event* event = desc ? desc->Show.EventList.FindEvent(eventName) : nullptr;
  bool numeric = false;
  const int named = object ? object->EventValue(event ? event->Name : eventName).toInt(&numeric) : 0;
  const int id = numeric && named > 0 ? named : object ? object->ID() : 0;
  editor.OpenEventCode(editor.FaceName(), id, event ? event->Name : eventName, event ? event->HeaderText : QString(),
                       event ? event->BodyText : QString());
}

}  // namespace

TfrmMain_edit* CreateCodeEditor(TfrmMain& main) {
  auto* editor = new TfrmMain_edit(&main);
  main.AddLockedWindow(editor);
  main.AddEditedSource([editor] { return editor->AnyDocumentModified(); });
  if (QAction* show = main.Action(QStringLiteral("actView_CodeEdit")))
    // A moment later, so that the command's own key or click handling ends first.
    QObject::connect(show, &QAction::triggered, editor, [editor] { QTimer::singleShot(1, editor, &TfrmMain_edit::ShowEditor); });
  QObject::connect(&main, &TfrmMain::FirstShown, editor, [&main, editor] {
    QTimer::singleShot(1, editor, [&main, editor] {
      // Over the main window's work area, below its tool bars.
      const int bars = main.ToolBarPanel() ? main.ToolBarPanel()->height() : 0;
      editor->setGeometry(main.x() + 4, main.y() + bars + 55, qMax(400, main.width() - 8),
                          qMax(300, main.height() - bars - 59));
    });
  });
  // Checked at every change of the active window, as the options dialog may
  // have changed the editor's keys meanwhile.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, editor, [&main, editor] { ShareKeys(main, *editor); });
  if (auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene))) {
    // Event functions follow the IDs of the scene's spirits, in step with its undo.
    editor->FollowScene(design->Document());
    QObject::connect(design, &TfrmUIDesign::OpenEventCodeRequested, editor,
                     [editor](TKelUI* object, const QString& eventName) { OpenEventOf(*editor, object, eventName); });
    QObject::connect(design, &TfrmUIDesign::ShowCodeEditorRequested, editor, &TfrmMain_edit::ShowEditor);
  }
  return editor;
}
