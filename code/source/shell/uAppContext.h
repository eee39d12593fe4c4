#pragma once
// The application context: the two working folders, the project state and
// the thirteen global objects that live for the whole process.
#include <QString>

// Folder of the executable, always ending with "/". Set once at start-up
// (tests set it to a fixture folder).
QString ProgramDir();
void SetProgramDir(const QString& dir);  // adds the trailing "/" when missing

// Folder of the open project, ending with "/", empty when none is open.
// Safe to read from the web server's connection threads.
QString ProjectDir();
void SetProjectDir(const QString& dir);

enum TProjectState { psNew = 0, psOpened = 1, psNone = 2 };
TProjectState ProjectState();
void SetProjectState(TProjectState state);

class TSettingConfig;
class TSettingVersion;
class TSettingLocal;
class TSettingDemo;
class TSettingHelp;
class TSettingHistory;
class TSettingBitmap;
class TSettingLanguage;
class TSettingSpirit;
class TSettingResItem;
class TProjectSetting;
class TSettingExplorer;
class TCopyCmm;

// One of each, created in this order by CreateGlobals (app/uGlobals.h) and
// freed in the same order by FreeGlobals. A later one may use an earlier one
// while it loads.
struct TAppGlobals {
  TSettingConfig* Config = nullptr;
  TSettingVersion* Version = nullptr;
  TSettingLocal* Local = nullptr;
  TSettingDemo* Demo = nullptr;
  TSettingHelp* Help = nullptr;
  TSettingHistory* History = nullptr;
  TSettingBitmap* Bitmap = nullptr;
  TSettingLanguage* Language = nullptr;
  TSettingSpirit* Spirit = nullptr;
  TSettingResItem* ResItem = nullptr;
  TProjectSetting* ProjectSetting = nullptr;
  TSettingExplorer* Explorer = nullptr;
  TCopyCmm* CopyCmm = nullptr;
};

TAppGlobals& App();
