#include "shell/main/uMainController.h"

#include <QAction>
#include <QToolButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "design/ui/uUIDesign.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "run/uHttpServer.h"
#include "shell/main/uMain.h"
#include "shell/uProjectSetting.h"
#include "shell/ui/uBaseFloat.h"
#include "shell/ui/uDlgOpenPrj.h"

// Stands in for a work window that this build does not have, so that the
// project commands always drive four parts.
class TNullWorkPart : public TWorkPart {
 public:
  // Each method reports success, so the commands carry on over a part this build does not have.
  bool NewProject() override { return true; }
  bool OpenProject(const QString&) override { return true; }
  bool SaveProject() override { return true; }
  bool CloseProject() override { return true; }
  bool BuildOutput() override { return true; }
  bool IsEdited() const override { return false; }
};

TMainController::TMainController(TfrmMain& main, std::function<QString()> newProjectName)
    : main_(main) {
  TWorkPart* parts[4];
  const TfrmMain::TWorkTab tabs[4] = {TfrmMain::wtScene, TfrmMain::wtImage, TfrmMain::wtText,
                                      TfrmMain::wtVoice};
  for (int i = 0; i < 4; ++i) {
    parts[i] = main.WorkWindow(tabs[i]);
    if (!parts[i]) {
      missing_[i] = std::make_unique<TNullWorkPart>();
      parts[i] = missing_[i].get();
    }
  }
  commands_ = std::make_unique<TProjectCommands>(*parts[0], *parts[1], *parts[2], *parts[3],
                                                 std::move(newProjectName));
  // The hooks are set before ConnectActions, so no action can reach the commands without them.
  commands_->SetHooks(this);
  ConnectActions();
  StartHttpServer();
}

TMainController::~TMainController() { StopHttpServer(); }

void TMainController::ConnectActions() {
  auto on = [this](const char* name, auto fn) {
    // An action that the main form does not have is skipped without notice.
    if (QAction* action = main_.Action(QLatin1String(name)))
      connect(action, &QAction::triggered, this, fn);
  };
  on("actFile_New", [this] { commands_->DoNewProject(); });
  on("actFile_Open", [this] { OpenWithDialog(); });
  on("actFile_Save", [this] { commands_->DoSaveProject(); });
  on("actFile_Close", [this] { commands_->DoCloseProject(); });
  on("actRun_Refresh", [this] { commands_->BuildAll(); });
  on("actRun_Run", [this] { Run(); });
  // Copies the address without building the project first.
  on("actRun_Http", [] {
    QGuiApplication::clipboard()->setText(HttpAddress(
        App().ProjectSetting ? App().ProjectSetting->GameStartFile() : QString("index.html")));
  });
  connect(&main_, &TfrmMain::FirstShown, this, [this] { commands_->DoNewProject(); });
  connect(&main_, &TfrmMain::OpenProjectRequested, this,
          [this](const QString& folder) { commands_->DoOpenProject(folder); });
  // The window closes only when the project closes with 0; cancelling returns -1 and keeps the
  // window open.
  connect(&main_, &TfrmMain::CloseRequested, this,
          [this](bool* allow) { *allow = commands_->DoCloseProject() == 0; });
}

void TMainController::OpenWithDialog() {
  const QString folder = TdlgOpenPrj::Execute(main_.OpenButton());
  if (!folder.isEmpty()) commands_->DoOpenProject(folder);
}

void TMainController::Run() {
  // The browser opens only when building, which includes saving, succeeds.
  if (!commands_->BuildAll()) return;
  const QString page =
      App().ProjectSetting ? App().ProjectSetting->GameStartFile() : QString("index.html");
  // The page is opened with the desktop's default URL handler.
  QDesktopServices::openUrl(QUrl(HttpAddress(page)));
}

void TMainController::ProjectDirChanged(const QString& dir) { main_.SetProjectDir(dir); }
void TMainController::ProjectStateChanged(TProjectState state) { main_.SetProjectState(state); }
void TMainController::HistoryChanged() { main_.RebuildHistoryMenu(); }
void TMainController::RefreshFloatingWindows() { main_.RefreshFloatWindows(); }

TKelProject* TMainController::SceneProject() const {
  // When the scene window is not a TfrmUIDesign, the result is null and the layout methods do
  // nothing.
  auto* design = qobject_cast<TfrmUIDesign*>(main_.WorkWindow(TfrmMain::wtScene));
  return design ? design->Project() : nullptr;
}

// The layers listed as open in the project settings are opened on the canvas.
// A project without that list (new settings, a project built elsewhere)
// opens every layer, so that its scene is not hidden behind an empty canvas.
void TMainController::LoadProjectLayout() {
  TKelProject* project = SceneProject();
  TProjectSetting* setting = App().ProjectSetting;
  if (!project || !setting) return;
  project->SetLayerStartID(setting->StartID(TProjectSetting::kLayerStartID));
  project->SetSpiritStartID(setting->StartID(TProjectSetting::kSpiritStartID));
  const QList<TKelLayer*>& table = project->LayerTable();
  QList<TKelLayer*> open;
  // IDs count from 1, and value() gives null out of range, so with 2 layers a stored ID 3 reads
  // index 2 and is skipped.
  for (int id : setting->OpenLayerIDs(table.size()))
    if (TKelLayer* layer = table.value(id - 1)) open << layer;
  // Every layer opens only when the stored list is empty too; a list whose IDs all match no layer
  // opens none.
  if (open.isEmpty() && setting->GetStr(TProjectSetting::kOpenLayerList).isEmpty())
    for (TKelLayer* layer : table)
      if (layer) open << layer;
  for (TKelLayer* layer : open) layer->SetLayerOpen(true);
}

void TMainController::StoreProjectLayout() {
  TKelProject* project = SceneProject();
  TProjectSetting* setting = App().ProjectSetting;
  // Without a project folder nothing is stored.
  if (!project || !setting || ProjectDir().isEmpty()) return;
  setting->SetStartID(TProjectSetting::kLayerStartID, project->LayerStartID());
  setting->SetStartID(TProjectSetting::kSpiritStartID, project->SpiritStartID());
  QList<int> ids;
  for (const TKelLayer* layer : project->OpenLayers()) ids << layer->ID();
  setting->SetOpenLayerIDs(ids);
}
