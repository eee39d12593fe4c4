/*
 * Puts Run, Copy address and Run parameters on the main window's actions. Run and Copy address use
 * the same start-page address, built from the project's start file.
 */
#include "app/main/uRunCommands.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/main/uMain.h"
#include "app/uProjectCommands.h"
#include "run/uBrowserLaunch.h"
#include "run/uHttpServer.h"
#include "run/ui/uDlgRunParam.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"

namespace {

QString StartPageAddress() {
  // Falls back to "index.html" when no project settings are loaded.
  return HttpAddress(App().ProjectSetting ? App().ProjectSetting->GameStartFile()
                                          : QStringLiteral("index.html"));
}

}  // namespace

TRunCommands::TRunCommands(TfrmMain& main, TProjectCommands& commands)
    : FMain(main), FCommands(commands), FLauncher(new TBrowserLauncher(this)) {
  auto on = [this](const char* name, auto fn) {
    if (QAction* action = FMain.Action(QLatin1String(name)))
      connect(action, &QAction::triggered, this, fn);
  };
  on("actRun_Run", [this] { Run(); });
  on("actRun_Http", [this] { CopyAddress(); });
  on("actRun_Param", [this] { EditParameters(); });
}

void TRunCommands::Run() {
  // Edits are committed first, so the build sees them.
  FCommands.CommitAllEdits();
  const QString browser = App().Local ? App().Local->GetExplorer() : QString();
  // The browser must be an existing file, not just a non-empty setting.
  if (!browser.isEmpty() && QFileInfo(browser).isFile()) {
    FCommands.BuildAll();
    FLauncher->Start(browser, StartPageAddress());
    return;
  }
  ShowError({GetMsg(QStringLiteral("Msg_NoDefExplorer"))});
  // Refreshed first, so the parameters action's enabled state is current when it is checked below.
  FMain.UpdateActions();
  if (QAction* param = FMain.Action(QStringLiteral("actRun_Param")); param && param->isEnabled())
    param->trigger();
}

void TRunCommands::CopyAddress() { QGuiApplication::clipboard()->setText(StartPageAddress()); }

void TRunCommands::EditParameters() { TdlgRunParam::Execute(); }
