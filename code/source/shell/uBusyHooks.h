#pragma once
// Long operations bracket themselves with DisableWindows / EnableWindows.
// The main window installs the real pair (hourglass cursor, disabled
// windows); without a window both do nothing.
#include <functional>

void DisableWindows();
void EnableWindows();
void SetWindowsLockHooks(std::function<void()> disable, std::function<void()> enable);

// Disables the windows for the lifetime of the object, also when the
// operation fails or throws.
class TWindowsDisabled {
 public:
  TWindowsDisabled() { DisableWindows(); }
  ~TWindowsDisabled() { EnableWindows(); }
  TWindowsDisabled(const TWindowsDisabled&) = delete;
  TWindowsDisabled& operator=(const TWindowsDisabled&) = delete;
};
