/*
 * Counts nested DisableWindows/EnableWindows calls so that only the outermost pair runs the
 * installed hooks.
 */
#include "shell/uBusyHooks.h"

namespace {
std::function<void()> g_disable;
std::function<void()> g_enable;
int g_depth = 0;  // long operations nest; only the outermost pair acts
}  // namespace

void DisableWindows() {
  if (g_depth++ == 0 && g_disable) g_disable();
}
void EnableWindows() {
  // An unmatched EnableWindows is ignored, so the depth never goes negative.
  if (g_depth == 0) return;
  if (--g_depth == 0 && g_enable) g_enable();
}
void SetWindowsLockHooks(std::function<void()> disable, std::function<void()> enable) {
  g_disable = std::move(disable);
  g_enable = std::move(enable);
}
