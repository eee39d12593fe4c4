/*
 * Drives the four work parts (scene, image, text, voice) through new, open, save, close and build.
 * The project folder and state are stored globally and reported to the hooks. Commands return 0 on
 * success, i + 1 when the part with index i fails, and a negative value when the user cancels or
 * the save made on close fails. hooks_ is used without a check, so SetHooks must run before any
 * command.
 */
#include "shell/app/uProjectCommands.h"

#include <QDir>
#include <QFileInfo>

#include "model/uCopyCmm.h"
#include "run/uDataScript.h"
#include "shell/uConvertV1.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uWorkPart.h"

TProjectCommands::TProjectCommands(TWorkPart& scene, TWorkPart& image, TWorkPart& text,
                                   TWorkPart& voice, std::function<QString()> newProjectName)
    : scene_(scene), image_(image), text_(text), voice_(voice),
      newProjectName_(std::move(newProjectName)) {}

// index must lie between 0 and 3.
TWorkPart* TProjectCommands::Part(int index) const {
  TWorkPart* parts[] = {&scene_, &image_, &text_, &voice_};
  return parts[index];
}

void TProjectCommands::SetProjectDir(const QString& dir) {
  const QString path = IncludeTrailingSlash(dir);
  // The project folder is created when it is missing, except for an empty path.
  if (!path.isEmpty()) QDir().mkpath(path);
  ::SetProjectDir(path);
  hooks_->ProjectDirChanged(path);
}

void TProjectCommands::SetProjectState(TProjectState state) {
  ::SetProjectState(state);
  hooks_->ProjectStateChanged(state);
}

bool TProjectCommands::IsProjectEdited() const {
  // Checked in this order, and it stops at the first part that reports an edit.
  return scene_.IsEdited() || hooks_->AnyDocumentModified() || image_.IsEdited() ||
         text_.IsEdited() || voice_.IsEdited();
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
  // Any nonzero code from closing is passed back unchanged, for example -1 when the user cancels.
  if (const int rc = DoCloseProject(); rc != 0) return rc;
  for (int i = 0; i < 4; ++i)
    if (!Part(i)->NewProject()) return i + 1;
  hooks_->RefreshFloatingWindows();
  // The new project gets a folder under ProjectsDir named by the callback, and SetProjectDir
  // creates it.
  SetProjectDir(ProjectsDir() + newProjectName_());
  SetProjectState(psNew);
  LoadProjectSetting();
  // Runs only once the folder and the settings are in place.
  CopyStartPages();
  hooks_->OpenProjectScripts(ProjectDir());
  return 0;
}

int TProjectCommands::DoOpenProject(const QString& folderIn) {
  const QString folder = IncludeTrailingSlash(folderIn);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    ShowError({GetMsg("OpenPrjFail_NotExists"), folderIn});
    return -1;
  }
  // A refused close or a failed conversion returns 0 without opening the folder.
  if (DoCloseProject() != 0) return 0;
  if (!ConvertV1Project(folder)) return 0;
  // The resources first, so that the scene finds the items its spirits show.
  static const int kOpenOrder[] = {1, 2, 3, 0};
  // The failure code follows the part's index, not its place in the order, so a failing scene
  // returns 1 even though it opens last.
  for (int i : kOpenOrder)
    if (!Part(i)->OpenProject(folder)) return i + 1;
  hooks_->RefreshFloatingWindows();
  SetProjectDir(folder);
  SetProjectState(psOpened);
  LoadProjectSetting();
  hooks_->LoadProjectLayout();
  AddToHistory(hooks_);
  hooks_->OpenProjectScripts(ProjectDir());
  return 0;
}

int TProjectCommands::DoSaveProject() {
  if (ProjectState() == psNone || !IsProjectEdited()) return 0;
  for (int i = 0; i < 4; ++i)
    if (!Part(i)->SaveProject()) return i + 1;
  // A saved new project becomes psOpened, so a later close no longer deletes its folder.
  SetProjectState(psOpened);
  AddToHistory(hooks_);
  hooks_->SaveProjectScripts();
  return 0;
}

int TProjectCommands::DoCloseProject() {
  CommitAllEdits();
  bool declined = false;
  if (IsProjectEdited()) {
    const QString key = ProjectState() == psNew ? "AskSavePrj_NewPrj" : "AskSavePrj_OpenPrj";
    switch (AskYesNoCancel({GetMsg(key)})) {
      case mrYes:
        // If the save fails, -2 is returned and the project stays open.
        if (DoSaveProject() != 0) return -2;
        break;
      case mrNo:
        declined = true;
        break;
      // Cancel, or any other answer, returns -1 and leaves the project open.
      default:
        return -1;
    }
  }
  hooks_->StoreProjectLayout();
  if (App().ProjectSetting) App().ProjectSetting->Save();
  for (int i = 0; i < 4; ++i)
    if (!Part(i)->CloseProject()) return i + 1;
  // The scripts are told whether the user declined to save their changes.
  hooks_->CloseProjectScripts(!declined);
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
  // The build is given DoSaveProject so that it can save the project first.
  return ::BuildAll([this] { return DoSaveProject(); }, {&scene_, &image_, &text_, &voice_});
}
