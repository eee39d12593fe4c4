#pragma once
// Version text and the flag that shows the version notes at start,
// "Version/Version.ini" below the program folder, section "Version".
#include "shell/uSettingBase.h"

class TSettingVersion : public TBaseIniSetting {
 public:
  TSettingVersion();  // ProgramDir() + "Version/Version.ini"
  explicit TSettingVersion(const QString& fileName);

  static constexpr const char* kSection = "Version";

  QString GetVersion() const;
  bool GetAutoShow() const;
  bool SetAutoShow(bool flag);  // written to the file at once
};
