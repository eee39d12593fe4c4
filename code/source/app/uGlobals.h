#pragma once
// Creating and freeing the thirteen global objects of TAppGlobals. Only the
// top layer knows every store, so only it builds them.
#include "shell/uAppContext.h"

void CreateGlobals();  // from the files below ProgramDir()
void FreeGlobals();
