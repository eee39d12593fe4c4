#pragma once
// The help menu, "Help/Help.ini" below the program folder.
#include "shell/uSettingMenuList.h"

class TSettingHelp : public TSettingMenuList {
 public:
  TSettingHelp();  // ProgramDir() + "Help/Help.ini"
  explicit TSettingHelp(const QString& fileName) : TSettingMenuList(fileName) {}
};
