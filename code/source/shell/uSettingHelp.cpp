#include "shell/uSettingHelp.h"

#include "shell/uAppContext.h"

TSettingHelp::TSettingHelp() : TSettingMenuList(ProgramDir() + "Help/Help.ini") {}
