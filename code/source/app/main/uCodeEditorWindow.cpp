#include "app/main/uCodeEditorWindow.h"

#include <QAction>
#include <QTimer>

#include "app/main/uMain.h"
#include "editor/ui/uFrmMainEdit.h"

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
  return editor;
}
