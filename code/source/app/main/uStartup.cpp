/*
 * Helpers for program start. They read the "run" flag and the start folder from the command line,
 * clear the generated bitmap folder, give every widget's hint one display time, and open the main
 * window maximized. When an environment variable carries the launch time, a probe prints the
 * start-up time after the first paint and then closes the window.
 */
#include "app/main/uStartup.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "shell/uFileHelpers.h"

bool IsRunArgument(int argc, const char* const* argv) {
  // Only the first argument is checked, so "run" must come directly after the program name.
  return argc >= 2 && argv[1] && std::strcmp(argv[1], "run") == 0;
}

QString StartFolderArgument(int argc, const char* const* argv) {
  if (argc < 3 || !argv[2] || !*argv[2]) return QString();
  // A relative folder is made absolute against the current directory.
  return QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
}

void CleanBitmapFolder(const QString& programDir) {
  // programDir is joined without a separator, so it must end with "/".
  const QString bitmaps = programDir + QStringLiteral("System/Bitmap/");
  const QString marker = programDir + QStringLiteral("System/notdel.txt");
  // The folder is removed on each call unless the marker file exists.
  if (QFileInfo(bitmaps).isDir() && !QFileInfo::exists(marker)) DeleteFolderTree(bitmaps);
}

namespace {

// Shows every widget's hint with the program's own display time.
class THintDuration : public QObject {
 public:
  THintDuration(QObject* parent, int ms) : QObject(parent), FMs(ms) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets Qt handle every other event normally.
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), FMs);
    // Consuming the event keeps Qt's default hint, with its own timeout, from showing as well.
    return true;
  }

 private:
  int FMs;
};

}  // namespace

void SetHintDuration(QApplication& app, int milliseconds) {
  app.installEventFilter(new THintDuration(&app, milliseconds));
}

void ShowMaximizedOnScreen(QWidget& window) {
  // The geometry is set before maximizing, so the restored size also fills the available area.
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
}

namespace {

qint64 NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// Waits for the main window's first paint and for the events queued behind
// it: then the window shows its project and answers the user.
class TStartupProbe : public QObject {
 public:
  // Parented to the main window, the probe is deleted with it.
  TStartupProbe(QWidget& main, qint64 launchNs) : QObject(&main), FMain(main), FLaunch(launchNs) {
    main.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first paint of the main window itself counts.
    if (watched != &FMain || event->type() != QEvent::Paint || FPainted) return false;
    FPainted = true;
    // The zero timer runs after the events already queued, so the time includes them.
    QTimer::singleShot(0, this, [this] {
      // Nanoseconds become milliseconds: a 1,234,500,000 ns gap prints "startup_ms=1234.5".
      std::printf("startup_ms=%.1f\n", double(NowNs() - FLaunch) / 1e6);
      std::fflush(stdout);
      FMain.close();
    });
    // Returning false lets the paint proceed.
    return false;
  }

 private:
  QWidget& FMain;
  qint64 FLaunch;
  bool FPainted = false;
};

}  // namespace

void ReportStartupTime(QWidget& main) {
  bool ok = false;
  // The variable holds the launch time in nanoseconds since the epoch; a missing, non-numeric or
  // non-positive value installs no probe.
  const qint64 launch = qEnvironmentVariable("QX_STARTUP_PROBE").toLongLong(&ok);
  if (ok && launch > 0) new TStartupProbe(main, launch);
}
