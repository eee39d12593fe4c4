#pragma once
// The project commands New, Open, Save and Close: they drive the four work
// parts (scene, image, text, voice) in their fixed orders and keep the
// project folder and state. The main window runs them for its menus; the
// command-line tool runs the same code with window-free parts.
#include <QString>
#include <functional>

#include "shell/uAppContext.h"

class TWorkPart;

// What the windows around the commands add: captions, menus, the script
// project of the code editor. Every hook does nothing by default.
class TProjectHooks {
 public:
  virtual ~TProjectHooks() = default;
  virtual void ProjectDirChanged(const QString& /*dir*/) {}
  virtual void ProjectStateChanged(TProjectState /*state*/) {}
  virtual void HistoryChanged() {}
  virtual void RefreshFloatingWindows() {}
  // Start identifiers and open layers, kept in the project settings.
  virtual void LoadProjectLayout() {}
  virtual void StoreProjectLayout() {}
  // The code editor's script project.
  virtual void OpenProjectScripts(const QString& /*dir*/) {}
  virtual void SaveProjectScripts() {}
  // The project folder was renamed on disk (old and new folder).
  virtual void ProjectFolderRenamed(const QString& /*oldDir*/, const QString& /*newDir*/) {}
  // Closes the editor's documents, asking about each modified one; false
  // when the user cancelled, which keeps the project open.
  virtual bool CloseProjectScripts() { return true; }
  virtual bool AnyDocumentModified() const { return false; }
};

class TProjectCommands {
 public:
  // `newProjectName` gives the folder name the scene chose for a new project.
  TProjectCommands(TWorkPart& scene, TWorkPart& image, TWorkPart& text, TWorkPart& voice,
                   std::function<QString()> newProjectName);

  void SetHooks(TProjectHooks* hooks) { FHooks = hooks ? hooks : &FNoHooks; }

  // 0 on success; 1 to 4 name the work part that failed (scene, image,
  // text, voice); negative codes as each command says.
  int DoNewProject();
  int DoOpenProject(const QString& folder);  // -1: folder missing
  int DoSaveProject();
  int DoCloseProject();  // -1: cancelled, -2: the save asked for failed

  bool IsProjectEdited() const;
  void CommitAllEdits();
  // Refresh: save when edited, build every output and the data script.
  bool BuildAll();

  // Stores the folder (with a trailing "/", created when missing) or clears it.
  void SetProjectDir(const QString& dir);
  void SetProjectState(TProjectState state);

  TWorkPart& Scene() const { return FScene; }

 private:
  TWorkPart* Part(int index) const;  // 0 scene, 1 image, 2 text, 3 voice

  TWorkPart& FScene;
  TWorkPart& FImage;
  TWorkPart& FText;
  TWorkPart& FVoice;
  std::function<QString()> FNewProjectName;
  TProjectHooks FNoHooks;
  TProjectHooks* FHooks = &FNoHooks;
};
