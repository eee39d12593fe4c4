/*
 * Runs the project life cycle over the four work parts. Each command walks the parts in its order
 * and stops at the first one that refuses, returning that part's index plus one. New and Open
 * first close the current project, then set the folder and state, load the project settings and
 * open the scripts through the hooks. Save and Close first commit values still open in editors, so
 * IsProjectEdited sees them.
 */
#include "app/uProjectCommands.h"

#include <QDir>
#include <QFileInfo>

#include "model/uCopyCmm.h"
#include "run/uBuildStamp.h"
#include "run/uDataScript.h"
#include "app/uConvertV1.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uWorkPart.h"

TProjectCommands::TProjectCommands(TWorkPart& scene, TWorkPart& image, TWorkPart& text,
                                   TWorkPart& voice, std::function<QString()> newProjectName)
    : FScene(scene), FImage(image), FText(text), FVoice(voice),
      FNewProjectName(std::move(newProjectName)) {}

// index must be 0 to 3; the array has exactly four entries.
TWorkPart* TProjectCommands::Part(int index) const {
  TWorkPart* parts[] = {&FScene, &FImage, &FText, &FVoice};
  return parts[index];
}

void TProjectCommands::SetProjectDir(const QString& dir) {
  const QString path = IncludeTrailingSlash(dir);
  // An empty folder is passed on as is, which clears the stored folder; only a non-empty one is
  // created on disk.
  if (!path.isEmpty()) QDir().mkpath(path);
  ::SetProjectDir(path);
  FHooks->ProjectDirChanged(path);
}

void TProjectCommands::SetProjectState(TProjectState state) {
  ::SetProjectState(state);
  FHooks->ProjectStateChanged(state);
}

bool TProjectCommands::IsProjectEdited() const {
  return FScene.IsEdited() || FHooks->AnyDocumentModified() || FImage.IsEdited() ||
         FText.IsEdited() || FVoice.IsEdited();
}

void TProjectCommands::CommitAllEdits() {
  if (ProjectState() == psNone) return;
  for (int i = 0; i < 4; ++i) Part(i)->CommitEdits();
}

static void AddToHistory(TProjectHooks* hooks) {
  if (App().History) App().History->Add(ProjectDir());
  hooks->HistoryChanged();
}

static void LoadProjectSetting() {
  if (App().ProjectSetting) App().ProjectSetting->Load(ProjectSettingFile());
}

int TProjectCommands::DoNewProject() {
  // A cancelled or failed close keeps the old project, and its code is returned unchanged.
  if (const int rc = DoCloseProject(); rc != 0) return rc;
  for (int i = 0; i < 4; ++i)
    if (!Part(i)->NewProject()) return i + 1;
  FHooks->RefreshFloatingWindows();
  SetProjectDir(ProjectsDir() + FNewProjectName());
  SetProjectState(psNew);
  LoadProjectSetting();
  CopyStartPages();
  FHooks->OpenProjectScripts(ProjectDir());
  return 0;
}

int TProjectCommands::DoOpenProject(const QString& folderIn) {
  const QString folder = IncludeTrailingSlash(folderIn);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    ShowError({GetMsg("OpenPrjFail_NotExists"), folderIn});
    return -1;
  }
  // A cancelled close returns 0 here, as does a failed conversion; only a missing folder gives -1.
  if (DoCloseProject() != 0) return 0;
  if (!ConvertV1Project(folder)) return 0;
  // The resources first, so that the scene finds the items its spirits show.
  static const int kOpenOrder[] = {1, 2, 3, 0};
  for (int i : kOpenOrder)
    if (!Part(i)->OpenProject(folder)) return i + 1;
  FHooks->RefreshFloatingWindows();
  SetProjectDir(folder);
  SetProjectState(psOpened);
  LoadProjectSetting();
  FHooks->LoadProjectLayout();
  AddToHistory(FHooks);
  FHooks->OpenProjectScripts(ProjectDir());
  return 0;
}

int TProjectCommands::DoSaveProject() {
  if (ProjectState() == psNone) return 0;
  // A value still open in an editor field is part of what the user saves.
  CommitAllEdits();
  if (!IsProjectEdited()) return 0;
  QString dir = ProjectDir();
  for (int i = 0; i < 4; ++i) {
    const bool ok = Part(i)->SaveProject();
    // The scene renames the project folder when the project was renamed.
    if (ProjectDir() != dir) {
      const QString oldDir = dir;
      dir = ProjectDir();
      SetProjectDir(dir);
      FHooks->ProjectFolderRenamed(oldDir, dir);
    }
    // The rename is handled before the failure check, so hooks hear of it even when that part's
    // save then fails.
    if (!ok) return i + 1;
  }
  SetProjectState(psOpened);
  AddToHistory(FHooks);
  FHooks->SaveProjectScripts();
  return 0;
}

int TProjectCommands::DoCloseProject() {
  CommitAllEdits();
  if (IsProjectEdited()) {
    const QString key = ProjectState() == psNew ? "AskSavePrj_NewPrj" : "AskSavePrj_OpenPrj";
    switch (AskYesNoCancel({GetMsg(key)})) {
      case mrYes:
        // A failed save after Yes keeps the project open; No drops the edits and goes on closing.
        if (DoSaveProject() != 0) return -2;
        break;
      case mrNo:
        break;
      default:
        return -1;
    }
  }
  // Every script with unsaved edits is asked about, also after No for the
  // project, before anything closes: Cancel keeps the whole project open.
  if (!FHooks->CloseProjectScripts()) return -1;
  FHooks->StoreProjectLayout();
  // Layout and project settings are stored while the project folder is still set.
  if (App().ProjectSetting) App().ProjectSetting->Save();
  for (int i = 0; i < 4; ++i)
    if (!Part(i)->CloseProject()) return i + 1;
  // A new project that was never saved leaves nothing on disk.
  if (ProjectState() == psNew && !ProjectDir().isEmpty()) DeleteFolderTree(ProjectDir());
  SetProjectDir(QString());
  SetProjectState(psNone);
  if (App().CopyCmm) App().CopyCmm->Clear();
  if (App().ProjectSetting) App().ProjectSetting->Clear();
  return 0;
}

bool TProjectCommands::BuildAll() {
  CommitAllEdits();
  // ::BuildAll gets DoSaveProject as its save step, plus the four parts; the build stamp is
  // written only when it reports success.
  const bool built = ::BuildAll([this] { return DoSaveProject(); }, {&FScene, &FImage, &FText, &FVoice});
  if (built) TBuildStamp::Write();
  return built;
}
