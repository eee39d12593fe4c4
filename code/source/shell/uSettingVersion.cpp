/*
 * Reads the version text and reads or writes the start-up flag, both in section "Version" of the
 * given file or the default one below the program folder.
 */
#include "shell/uSettingVersion.h"

#include "shell/uAppContext.h"

TSettingVersion::TSettingVersion() : TSettingVersion(ProgramDir() + "Version/Version.ini") {}
TSettingVersion::TSettingVersion(const QString& fileName) : TBaseIniSetting(fileName) {}

QString TSettingVersion::GetVersion() const { return GetStr(kSection, "Version"); }
bool TSettingVersion::GetAutoShow() const { return GetBool(kSection, "AutoShow"); }
bool TSettingVersion::SetAutoShow(bool flag) { return SetBool(kSection, "AutoShow", flag); }
