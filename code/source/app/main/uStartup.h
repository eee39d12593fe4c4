#pragma once
// The steps of process start that come before any window.
#include <QString>

class QApplication;
class QWidget;

// The program runs only when its first argument is exactly "run".
bool IsRunArgument(int argc, const char* const* argv);
// "run FOLDER": the project folder to open at start (absolute; relative to
// the current folder when given relative); empty without one.
QString StartFolderArgument(int argc, const char* const* argv);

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

// For the start-up benchmark (code/bench/startup.sh): when the environment
// variable QX_STARTUP_PROBE holds the launch time (nanoseconds since the
// epoch), prints the milliseconds from launch until `main` is shown, has its
// project and has painted, and then closes it. Does nothing otherwise.
void ReportStartupTime(QWidget& main);
