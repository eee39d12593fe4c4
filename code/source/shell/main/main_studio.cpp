#include <QApplication>
#include <QCoreApplication>

#include "shell/main/uMain.h"
#include "shell/main/uMainController.h"
#include "shell/main/uWorkWindows.h"
#include "shell/main/uStartup.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/ui/uDlgMessage.h"

int main(int argc, char** argv) {
  // Started by anything but the exact word "run": end silently.
  if (!IsRunArgument(argc, argv)) return 0;
  QApplication app(argc, argv);
  SetHintDuration(app, 6000);
  SetProgramDir(QCoreApplication::applicationDirPath());
  CleanBitmapFolder(ProgramDir());  // before any store reads the bitmap table
  CreateGlobals();

  TDialogMessages dialogs;
  SetMessages(&dialogs);
  int rc = 0;
  {
    TfrmMain main;
    CreateWorkWindows(main);
    TMainController controller(main, NewProjectNameOf(main));
    ShowMaximizedOnScreen(main);
    rc = app.exec();
  }
  CloseWait();
  SetMessages(nullptr);
  FreeGlobals();
  return rc;
}
