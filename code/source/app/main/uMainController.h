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
class TRunCommands;

class TMainController : public QObject, public TProjectHooks {
  Q_OBJECT
 public:
  // `newProjectName` gives the folder name the scene chose for a new project.
  TMainController(TfrmMain& main, std::function<QString()> newProjectName);
  ~TMainController() override;

  TProjectCommands& Commands() { return *FCommands; }

  // Open-project dialog, then Open.
  void OpenWithDialog();
  // Run, Copy address and Run parameters.
  TRunCommands& RunCommands() { return *FRun; }
  // Opens a copy of the demo in the projects folder (the demo stays as shipped).
  void OpenDemo(const QString& demoFolder);
  // The project folder opened at start instead of a new project.
  void SetStartFolder(const QString& folder) { FStartFolder = folder; }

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
  void ProjectFolderRenamed(const QString& oldDir, const QString& newDir) override;
  bool CloseProjectScripts() override;
  bool AnyDocumentModified() const override;

 private:
  void ConnectActions();
  void StartProject();
  TKelProject* SceneProject() const;

  TfrmMain& FMain;
  TfrmMain_edit* FEditor = nullptr;
  std::unique_ptr<TNullWorkPart> FMissing[4];
  std::unique_ptr<TProjectCommands> FCommands;
  std::unique_ptr<TRunCommands> FRun;
  QString FStartFolder;
};
