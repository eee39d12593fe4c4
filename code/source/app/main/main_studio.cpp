#include <QApplication>
#include <QCoreApplication>

#include "app/main/uCodeEditorWindow.h"
#include "app/main/uMain.h"
#include "app/main/uMainController.h"
#include "app/main/uWorkWindows.h"
#include "app/main/uStartup.h"
#include "app/uGlobals.h"
#include "app/uRuntimeFolder.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/ui/uDlgMessage.h"
#include "shell/ui/uInterfaceFont.h"

int main(int argc, char** argv) {
  // Started by anything but the exact word "run": end silently.
  if (!IsRunArgument(argc, argv)) return 0;
  EnsureRuntimeFolder();
  QApplication app(argc, argv);
  SetHintDuration(app, 6000);
  SetProgramDir(QCoreApplication::applicationDirPath());
  CleanBitmapFolder(ProgramDir());  // before any store reads the bitmap table
  CreateGlobals();
  ApplyInterfaceFont();  // before the windows measure their texts

  TDialogMessages dialogs;
  SetMessages(&dialogs);
  int rc = 0;
  {
    TfrmMain main;
    CreateWorkWindows(main);
    TfrmMain_edit* editor = CreateCodeEditor(main);
    TMainController controller(main, NewProjectNameOf(main));
    controller.SetCodeEditor(editor);
    controller.SetStartFolder(StartFolderArgument(argc, argv));
    ReportStartupTime(main);
    ShowMaximizedOnScreen(main);
    rc = app.exec();
  }
  CloseWait();
  SetMessages(nullptr);
  FreeGlobals();
  return rc;
}
