#include "shell/uAppContext.h"

// Placeholder until the stores exist; replaced by the real creation order.
void CreateGlobals() {}
void FreeGlobals() {}
