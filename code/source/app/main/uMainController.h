#pragma once
// Wires the main window to the project: the project commands on its actions,
// the start-up project, closing, the build and the web server. The work
// windows must be registered with the main window before it is created.
#include <QObject>
#include <memory>

#include "app/uProjectCommands.h"

class TKelProject;
class TfrmMain;
class TfrmMain_edit;
class TNullWorkPart;

class TMainController : public QObject, public TProjectHooks {
  Q_OBJECT
 public:
  // `newProjectName` gives the folder name the scene chose for a new project.
  TMainController(TfrmMain& main, std::function<QString()> newProjectName);
  ~TMainController() override;

  TProjectCommands& Commands() { return *FCommands; }

  // Open-project dialog, then Open.
  void OpenWithDialog();
  // Refresh, then the start page in the desktop's browser.
  void Run();

  // The code editor whose documents follow the project commands.
  void SetCodeEditor(TfrmMain_edit* editor) { FEditor = editor; }

  // TProjectHooks
  void ProjectDirChanged(const QString& dir) override;
  void ProjectStateChanged(TProjectState state) override;
  void HistoryChanged() override;
  void RefreshFloatingWindows() override;
  void LoadProjectLayout() override;
  void StoreProjectLayout() override;
  void OpenProjectScripts(const QString& dir) override;
  void SaveProjectScripts() override;
  bool CloseProjectScripts() override;
  bool AnyDocumentModified() const override;

 private:
  void ConnectActions();
  TKelProject* SceneProject() const;

  TfrmMain& FMain;
  TfrmMain_edit* FEditor = nullptr;
  std::unique_ptr<TNullWorkPart> FMissing[4];
  std::unique_ptr<TProjectCommands> FCommands;
};
