#pragma once
// The IDE as start-up builds it: the main window with its work windows, the
// code editor and the controller that runs the project commands. The
// program and the help picture tool build it the same way.
#include <QString>

#include "app/main/uMain.h"
#include "app/main/uMainController.h"

class TfrmMain_edit;

class TStudioWindows {
 public:
  // startFolder: a project to open once the window is up (may be empty).
  explicit TStudioWindows(const QString& startFolder);

  TfrmMain& Main() { return FMain; }
  TfrmMain_edit* CodeEditor() const { return FEditor; }
  TMainController& Controller() { return FController; }

 private:
  static TfrmMain_edit* CreateWindows(TfrmMain& main);

  TfrmMain FMain;
  TfrmMain_edit* FEditor;  // owned by the main window
  TMainController FController;
};
