#include "shell/uSettingDemo.h"

#include "shell/uAppContext.h"

// The demo menu: a TSettingMenuList read from Demos/Demo.ini below the program folder.
TSettingDemo::TSettingDemo() : TSettingMenuList(ProgramDir() + "Demos/Demo.ini") {}
