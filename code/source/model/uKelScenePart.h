#pragma once
// The scene as one of the four work parts of a project, without a window:
// it holds the one TKelProject and carries New, Open, Save and Close through
// the scene files and Build through the scene JSON. The command-line build
// drives it directly; the design window adds its canvas and companion
// windows around the same calls.
#include <QString>
#include <memory>

#include "model/uKelSceneFile.h"
#include "shell/uWorkPart.h"

class TKelProject;

class TKelScenePart : public TWorkPart {
 public:
  // Owns a project of its own.
  TKelScenePart();
  // Works on a project someone else owns (the design window's).
  explicit TKelScenePart(TKelProject& project);
  ~TKelScenePart() override;
  TKelScenePart(const TKelScenePart&) = delete;
  TKelScenePart& operator=(const TKelScenePart&) = delete;

  TKelProject& Project() const { return *FProject; }
  TKelSceneFile& SceneFile() { return FScene; }

  // The folder name a new project gets below the projects folder: the name
  // NewProject gave the project (the first "<prefix>N" not yet taken there).
  QString NewProjectName() const;

  // New and Open give a reset project; Save renames the project folder when
  // the project took another name, and writes only when something in
  // the scene is edited (Open leaves the scene edited when it had to repair
  // the files, so the next save writes the repair back). A save that fails
  // part-way leaves the part edited, although the objects written before the
  // failure are no longer marked: what was not written must still be saved.
  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  bool SaveProject() override;
  bool CloseProject() override;
  // The four JSON files into ProjectDir() + "output/".
  bool BuildOutput() override;
  bool IsEdited() const override;

 private:
  void SetSaveFailed(bool value) { FSaveFailed = value; }
  // Renames the project folder to the project's name (ProjectDir() follows);
  // false after its message when that fails.
  bool RenameFolderToName();

  std::unique_ptr<TKelProject> FOwned;
  TKelProject* FProject;
  TKelSceneFile FScene;
  bool FSaveFailed = false;
};
