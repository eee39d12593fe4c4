#include <QApplication>
#include <QCoreApplication>

#include "app/main/uStartup.h"
#include "app/main/uStudioWindows.h"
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
    TStudioWindows studio(StartFolderArgument(argc, argv));
    ReportStartupTime(studio.Main());
    ShowMaximizedOnScreen(studio.Main());
    rc = app.exec();
  }
  CloseWait();
  SetMessages(nullptr);
  FreeGlobals();
  return rc;
}
