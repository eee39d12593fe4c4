#pragma once
// The steps of process start that come before any window.
#include <QString>

class QApplication;
class QWidget;

// The program runs only when its first argument is exactly "run".
bool IsRunArgument(int argc, const char* const* argv);

// Without the marker file "System/notdel.txt", the folder "System/Bitmap/"
// below `programDir` is removed at start, so that the windows keep the
// pictures they were designed with. Failures are ignored.
void CleanBitmapFolder(const QString& programDir);

// Hints stay visible for `milliseconds` (unless the pointer leaves first).
void SetHintDuration(QApplication& app, int milliseconds);

// Shows `window` maximised. Its normal size is first set to the screen's free
// area, so that it also fills the screen where nothing maximises windows and
// does not shrink to a strip when the user restores it.
void ShowMaximizedOnScreen(QWidget& window);
