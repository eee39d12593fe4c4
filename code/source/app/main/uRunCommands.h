#pragma once
// Run, Copy address and Run parameters on the main window's actions: build
// the project and start the chosen browser on the start page's address.
#include <QObject>

class TfrmMain;
class TProjectCommands;
class TBrowserLauncher;

class TRunCommands : public QObject {
  Q_OBJECT
 public:
  TRunCommands(TfrmMain& main, TProjectCommands& commands);

  // Commits open edits. With a chosen browser that exists: builds (a failed
  // build has shown its message; the page then shows the last data built)
  // and starts the browser on the start page's address. Otherwise reports
  // "Msg_NoDefExplorer" and opens the run parameters, when they are enabled.
  void Run();
  // Puts the start page's address on the clipboard.
  void CopyAddress();
  // The run parameter dialog.
  void EditParameters();

  TBrowserLauncher& Launcher() { return *FLauncher; }

 private:
  TfrmMain& FMain;
  TProjectCommands& FCommands;
  TBrowserLauncher* FLauncher;
};
