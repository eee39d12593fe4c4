#pragma once
// The demo menu, "Demos/Demo.ini" below the program folder.
#include "shell/uSettingMenuList.h"

class TSettingDemo : public TSettingMenuList {
 public:
  TSettingDemo();  // ProgramDir() + "Demos/Demo.ini"
  explicit TSettingDemo(const QString& fileName) : TSettingMenuList(fileName) {}
};
