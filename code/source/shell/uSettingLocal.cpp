/*
 * Reads and writes the user preferences through the base ini store. Each accessor names its own
 * section and key: "System" holds the language, the browser and the text font, and "Project" holds
 * the default sizes of a new project.
 */
#include "shell/uSettingLocal.h"

#include "shell/uAppContext.h"

// The default constructor delegates to the file-name constructor, so both build the store the same
// way; the default file is the program folder plus "Local.ini".
TSettingLocal::TSettingLocal() : TSettingLocal(ProgramDir() + "Local.ini") {}
TSettingLocal::TSettingLocal(const QString& fileName) : TBaseIniSetting(fileName) {}

QString TSettingLocal::GetLanguage() const { return GetStr(kSystem, "Language"); }
bool TSettingLocal::SetLanguage(const QString& name) { return SetStr(kSystem, "Language", name); }
QString TSettingLocal::GetExplorer() const { return GetStr(kSystem, "Explorer"); }
bool TSettingLocal::SetExplorer(const QString& path) { return SetStr(kSystem, "Explorer", path); }
QString TSettingLocal::TxtFontFile() const { return GetStr(kSystem, "TxtFontFile"); }
QString TSettingLocal::TxtFontName() const { return GetStr(kSystem, "TxtFontName"); }

// The four size keys are read as integers from "Project". What a missing or non-numeric key gives
// is decided by GetInt.
int TSettingLocal::DefaultSceneWidth() const { return GetInt(kProject, "DefaultSceneWidth"); }
int TSettingLocal::DefaultSceneHeight() const { return GetInt(kProject, "DefaultSceneHeight"); }
int TSettingLocal::DefaultScreenWidth() const { return GetInt(kProject, "DefaultScreenWidth"); }
int TSettingLocal::DefaultScreenHeight() const { return GetInt(kProject, "DefaultScreenHeight"); }
