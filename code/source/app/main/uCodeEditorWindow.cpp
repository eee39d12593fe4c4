#include "app/main/uCodeEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "app/main/uMain.h"
#include "design/uEventCode.h"
#include "design/ui/uUIDesign.h"
#include "editor/ui/uFrmMainEdit.h"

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
  // The editor keeps a language setting of its own; choosing the program's
  // language sets the editor's too, when it has one of that name.
  QObject::connect(&main, &TfrmMain::LanguageSwitched, editor, [editor](const QString& name) { editor->UseLanguage(name); });
  // Checked at every change of the active window, as the options dialog may
  // have changed the editor's keys meanwhile.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, editor, [&main, editor] { ShareKeys(main, *editor); });
  if (auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene))) {
    // Event functions follow the IDs of the scene's spirits, in step with its undo.
    editor->FollowScene(design->Document());
  }
  // The property list's events and a double-click on a spirit open their handlers here.
  SetEventCodeOpener([editor](const QString& faceName, int objectID, const QString& eventName,
                              const QString& paramText, const QString& bodyText) {
    editor->OpenEventCode(faceName, objectID, eventName, paramText, bodyText);
  });
  QObject::connect(editor, &QObject::destroyed, [] { SetEventCodeOpener(nullptr); });
  return editor;
}
