#pragma once
// Product configuration, "System/Config.ini" below the program folder; only
// read by the program.
#include "shell/uSettingBase.h"

class TSettingConfig : public TBaseIniSetting {
 public:
  TSettingConfig();  // ProgramDir() + "System/Config.ini"
  explicit TSettingConfig(const QString& fileName);

  static constexpr const char* kSection = "System";

  QString AppTitle() const;
  // The web server's first port, address and request body limit; 0 or empty
  // when missing or not a number (run/uServerConfig.h supplies the defaults).
  int DefHttpPort() const;
  QString HttpHost() const;
  int HttpMaxBodyMB() const;
  int DefNullSpiritSize_ImageWidth() const;
  int DefNullSpiritSize_ImageHeight() const;
  int DefNullSpiritSize_ImgTxtWidth() const;
  int DefNullSpiritSize_ImgTxtHeight() const;
  // Name of the engine object that generated event handler code refers to.
  QString quolvexClassName() const;
  // Whether a page served by the studio reloads itself after each build.
  // On unless the key says 0.
  bool ReloadOnRefresh() const;
};
