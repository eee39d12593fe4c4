#include "app/uGlobals.h"

#include "model/uCopyCmm.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingBitmap.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingDemo.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingHelp.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

namespace {
template <typename T>
void FreeOne(T*& object) {
  delete object;
  object = nullptr;
}
}  // namespace

// Each store reads its files below ProgramDir(); a missing or broken file
// gives an empty store, so start-up always gets all thirteen objects. The
// demo and help stores are created even without their files, so that the
// menus can always ask them (they are then empty).
void CreateGlobals() {
  FreeGlobals();
  TAppGlobals& g = App();
  g.Config = new TSettingConfig();
  g.Version = new TSettingVersion();
  g.Local = new TSettingLocal();
  g.Demo = new TSettingDemo();
  g.Help = new TSettingHelp();
  g.History = new TSettingHistory();
  g.Bitmap = new TSettingBitmap(TSettingBitmap::DefaultFile());
  g.Language = new TSettingLanguage(ProgramDir() + QStringLiteral("System/Language/"));
  g.Spirit = new TSettingSpirit();
  g.ResItem = new TSettingResItem();
  g.ProjectSetting = new TProjectSetting();
  g.Explorer = new TSettingExplorer();
  g.CopyCmm = new TCopyCmm();
}

// Freed in the order of creation.
void FreeGlobals() {
  TAppGlobals& g = App();
  FreeOne(g.Config);
  FreeOne(g.Version);
  FreeOne(g.Local);
  FreeOne(g.Demo);
  FreeOne(g.Help);
  FreeOne(g.History);
  FreeOne(g.Bitmap);
  FreeOne(g.Language);
  FreeOne(g.Spirit);
  FreeOne(g.ResItem);
  FreeOne(g.ProjectSetting);
  FreeOne(g.Explorer);
  FreeOne(g.CopyCmm);
}
