/*
 * Reads the product settings from the "System" section of an ini file through the getters of
 * TBaseIniSetting, one key per method. The default constructor points it at System/Config.ini
 * below the program folder.
 */
#include "shell/uSettingConfig.h"

#include "shell/uAppContext.h"

TSettingConfig::TSettingConfig() : TSettingConfig(ProgramDir() + "System/Config.ini") {}
TSettingConfig::TSettingConfig(const QString& fileName) : TBaseIniSetting(fileName) {}

QString TSettingConfig::AppTitle() const { return GetStr(kSection, "AppTitle"); }
int TSettingConfig::DefHttpPort() const { return GetInt(kSection, "DefHttpPort"); }
QString TSettingConfig::HttpHost() const { return GetStr(kSection, "HttpHost"); }
int TSettingConfig::HttpMaxBodyMB() const { return GetInt(kSection, "HttpMaxBodyMB"); }
int TSettingConfig::DefNullSpiritSize_ImageWidth() const {
  return GetInt(kSection, "DefNullSpiritSize_ImageWidth");
}
int TSettingConfig::DefNullSpiritSize_ImageHeight() const {
  return GetInt(kSection, "DefNullSpiritSize_ImageHeight");
}
int TSettingConfig::DefNullSpiritSize_ImgTxtWidth() const {
  return GetInt(kSection, "DefNullSpiritSize_ImgTxtWidth");
}
int TSettingConfig::DefNullSpiritSize_ImgTxtHeight() const {
  return GetInt(kSection, "DefNullSpiritSize_ImgTxtHeight");
}
QString TSettingConfig::quolvexClassName() const { return GetStr(kSection, "quolvexClassName"); }
bool TSettingConfig::ReloadOnRefresh() const {
  // Only the text "0", after trimming blanks, turns reloading off; "1", "00" or "off" all keep it
  // on.
  return GetStr(kSection, "ReloadOnRefresh").trimmed() != QLatin1String("0");
}
