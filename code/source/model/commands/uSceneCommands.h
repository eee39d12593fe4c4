#pragma once
// Every edit command of the scene, for the views that push them.
#include "model/commands/uAddObjectsCmd.h"
#include "model/commands/uChangeIDCmd.h"
#include "model/commands/uDeleteObjectsCmd.h"
#include "model/commands/uMoveSpiritsCmd.h"
#include "model/commands/uSetListValueCmd.h"
#include "model/commands/uSetPropertyCmd.h"
