/*
 * Turns the main window's actions and signals into project commands and supplies the hooks those
 * commands call back. The constructor collects the four work windows as parts, fills any gap with
 * a part that does nothing, builds TProjectCommands with itself as hooks, wires the actions and
 * then creates the run commands. The hooks forward folder, state and history changes to the main
 * window, and script events to the code editor when one is set. The remaining hooks save and
 * restore the scene's open, hidden and locked layers through the project settings.
 */
#include "app/main/uMainController.h"

#include <QAction>
#include <QToolButton>
#include <QDir>

#include "app/uDemoProject.h"
#include "design/ui/uUIDesign.h"
#include "editor/ui/uFrmMainEdit.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uSceneDocument.h"
#include "run/uHttpServer.h"
#include "app/main/uMain.h"
#include "app/main/uRunCommands.h"
#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"
#include "shell/uProjectSetting.h"
#include "shell/ui/uBaseFloat.h"
#include "shell/ui/uDlgOpenPrj.h"

// Stands in for a work window that this build does not have, so that the
// project commands always drive four parts.
class TNullWorkPart : public TWorkPart {
 public:
  // Each command reports success, so a missing window never stops New, Open, Save, Close or Build.
  bool NewProject() override { return true; }
  bool OpenProject(const QString&) override { return true; }
  bool SaveProject() override { return true; }
  bool CloseProject() override { return true; }
  bool BuildOutput() override { return true; }
  // Never edited, so a missing window never asks to save.
  bool IsEdited() const override { return false; }
};

TMainController::TMainController(TfrmMain& main, std::function<QString()> newProjectName)
    : FMain(main) {
  TWorkPart* parts[4];
  // The parts go to the commands in the order scene, image, text, voice, which is not the enum
  // order: parts[2] is wtText (3) and parts[3] is wtVoice (2).
  const TfrmMain::TWorkTab tabs[4] = {TfrmMain::wtScene, TfrmMain::wtImage, TfrmMain::wtText,
                                      TfrmMain::wtVoice};
  for (int i = 0; i < 4; ++i) {
    parts[i] = main.WorkWindow(tabs[i]);
    if (!parts[i]) {
      FMissing[i] = std::make_unique<TNullWorkPart>();
      parts[i] = FMissing[i].get();
    }
  }
  // The parts are references into the main window or into FMissing, so FMissing must outlive
  // FCommands.
  FCommands = std::make_unique<TProjectCommands>(*parts[0], *parts[1], *parts[2], *parts[3],
                                                 std::move(newProjectName));
  FCommands->SetHooks(this);
  ConnectActions();
  // Created after ConnectActions, on the same commands object.
  FRun = std::make_unique<TRunCommands>(main, *FCommands);
  StartHttpServer();
}

TMainController::~TMainController() { StopHttpServer(); }

void TMainController::ConnectActions() {
  // Actions not found by name are skipped silently.
  auto on = [this](const char* name, auto fn) {
    if (QAction* action = FMain.Action(QLatin1String(name)))
      connect(action, &QAction::triggered, this, fn);
  };
  on("actFile_New", [this] { FCommands->DoNewProject(); });
  on("actFile_Open", [this] { OpenWithDialog(); });
  on("actFile_Save", [this] { FCommands->DoSaveProject(); });
  on("actFile_Close", [this] { FCommands->DoCloseProject(); });
  on("actRun_Refresh", [this] { FCommands->BuildAll(); });
  connect(&FMain, &TfrmMain::FirstShown, this, [this] { StartProject(); });
  connect(&FMain, &TfrmMain::OpenDemoRequested, this, &TMainController::OpenDemo);
  connect(&FMain, &TfrmMain::OpenProjectRequested, this,
          [this](const QString& folder) { FCommands->DoOpenProject(folder); });
  // The window closes only when closing the project returns 0; any other result keeps it open.
  connect(&FMain, &TfrmMain::CloseRequested, this,
          [this](bool* allow) { *allow = FCommands->DoCloseProject() == 0; });
}

void TMainController::StartProject() {
  // A folder from the command line is opened instead of a new project; when
  // it cannot be opened (after its message) the user still gets a project.
  if (!FStartFolder.isEmpty()) FCommands->DoOpenProject(FStartFolder);
  if (ProjectState() == psNone) FCommands->DoNewProject();
}

void TMainController::OpenDemo(const QString& demoFolder) {
  // An empty result means there is no copy, and nothing is opened.
  const QString copy = CopyDemoProject(demoFolder, ProjectsDir());
  if (copy.isEmpty()) return;
  FCommands->DoOpenProject(copy);
  // Kept only when it opened: the user may have cancelled closing the
  // project that was open.
  if (QDir::cleanPath(ProjectDir()) != QDir::cleanPath(copy)) DeleteFolderTree(copy);
}

void TMainController::OpenWithDialog() {
  const QString folder = TdlgOpenPrj::Execute(FMain.OpenButton());
  if (!folder.isEmpty()) FCommands->DoOpenProject(folder);
}

void TMainController::ProjectDirChanged(const QString& dir) { FMain.SetProjectDir(dir); }
void TMainController::ProjectStateChanged(TProjectState state) { FMain.SetProjectState(state); }
void TMainController::HistoryChanged() { FMain.RebuildHistoryMenu(); }
void TMainController::RefreshFloatingWindows() { FMain.RefreshFloatWindows(); }

void TMainController::OpenProjectScripts(const QString& dir) {
  if (FEditor) FEditor->OpenProjectScripts(dir);
}
void TMainController::SaveProjectScripts() {
  if (FEditor) FEditor->SaveProjectScripts();
}
void TMainController::ProjectFolderRenamed(const QString& oldDir, const QString& newDir) {
  if (FEditor) FEditor->ProjectFolderRenamed(oldDir, newDir);
}
// With no editor there is nothing to close, so closing is allowed.
bool TMainController::CloseProjectScripts() { return !FEditor || FEditor->CloseProjectScripts(); }
// With no editor, no document counts as modified.
bool TMainController::AnyDocumentModified() const { return FEditor && FEditor->AnyDocumentModified(); }

TKelProject* TMainController::SceneProject() const {
  // Null when the scene window is missing or is not a TfrmUIDesign.
  auto* design = qobject_cast<TfrmUIDesign*>(FMain.WorkWindow(TfrmMain::wtScene));
  return design ? design->Project() : nullptr;
}

// The layers listed as open in the project settings are opened on the canvas,
// in the order the user left them. A project without that list (new
// settings, a project built elsewhere) opens every layer, so that its scene
// is not hidden behind an empty canvas. The eyes and locks of the layers
// come back too.
void TMainController::LoadProjectLayout() {
  TKelProject* project = SceneProject();
  TProjectSetting* setting = App().ProjectSetting;
  if (!project || !setting) return;
  auto* design = qobject_cast<TfrmUIDesign*>(FMain.WorkWindow(TfrmMain::wtScene));
  TSceneDocument* doc = design ? design->Document() : nullptr;
  // The start IDs are restored before any layer is opened.
  project->SetLayerStartID(setting->StartID(TProjectSetting::kLayerStartID));
  project->SetSpiritStartID(setting->StartID(TProjectSetting::kSpiritStartID));
  const QList<TKelLayer*>& table = project->LayerTable();
  QList<TKelLayer*> open;
  // Stored IDs are 1-based: id 1 maps to table[0]. Out-of-range IDs give null and are dropped, and
  // an ID listed twice opens its layer once.
  for (int id : setting->OpenLayerIDs(table.size()))
    if (TKelLayer* layer = table.value(id - 1); layer && !open.contains(layer)) open << layer;
  // The fallback needs the stored list to be empty; a stored list whose IDs all fail to resolve
  // leaves nothing open.
  if (open.isEmpty() && setting->GetStr(TProjectSetting::kOpenLayerList).isEmpty())
    for (TKelLayer* layer : table)
      if (layer) open << layer;
  // Runs `apply` on each layer that a stored ID list resolves to, with the same 1-based mapping.
  auto each = [&](const char* key, auto apply) {
    for (int id : setting->LayerIDs(QLatin1String(key), table.size()))
      if (TKelLayer* layer = table.value(id - 1)) apply(layer);
  };
  // Without a scene document the layers are only marked open; hidden and locked states are not
  // applied.
  if (!doc) {
    for (TKelLayer* layer : open) layer->SetLayerOpen(true);
    return;
  }
  // The layers are opened first, so the visibility and locks below act on layers the document
  // already shows.
  doc->RestoreOpenLayers(open);
  each(TProjectSetting::kHiddenLayerList, [doc](TKelLayer* layer) { doc->SetLayerShown(layer, false); });
  each(TProjectSetting::kLockedLayerList, [doc](TKelLayer* layer) { doc->SetLayerLocked(layer, true); });
}

void TMainController::StoreProjectLayout() {
  TKelProject* project = SceneProject();
  TProjectSetting* setting = App().ProjectSetting;
  // Nothing is written when no project folder is set.
  if (!project || !setting || ProjectDir().isEmpty()) return;
  setting->SetStartID(TProjectSetting::kLayerStartID, project->LayerStartID());
  setting->SetStartID(TProjectSetting::kSpiritStartID, project->SpiritStartID());
  QList<int> ids, hidden, locked;
  // Hidden layers are collected only from the open layers, which are also the only ones
  // LoadProjectLayout hides.
  for (const TKelLayer* layer : project->OpenLayers()) {
    ids << layer->ID();
    if (!layer->Shown()) hidden << layer->ID();
  }
  // Locks are stored for all layers, open or not.
  for (const TKelLayer* layer : project->Layers())
    if (layer->Locked()) locked << layer->ID();
  setting->SetOpenLayerIDs(ids);
  setting->SetLayerIDs(TProjectSetting::kHiddenLayerList, hidden);
  setting->SetLayerIDs(TProjectSetting::kLockedLayerList, locked);
}
