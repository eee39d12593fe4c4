#include "app/main/uStartup.h"

#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <cstring>

#include "shell/uFileHelpers.h"

bool IsRunArgument(int argc, const char* const* argv) {
  return argc >= 2 && argv[1] && std::strcmp(argv[1], "run") == 0;
}

void CleanBitmapFolder(const QString& programDir) {
  const QString bitmaps = programDir + QStringLiteral("System/Bitmap/");
  const QString marker = programDir + QStringLiteral("System/notdel.txt");
  if (QFileInfo(bitmaps).isDir() && !QFileInfo::exists(marker)) DeleteFolderTree(bitmaps);
}

namespace {

// Shows every widget's hint with the program's own display time.
class THintDuration : public QObject {
 public:
  THintDuration(QObject* parent, int ms) : QObject(parent), FMs(ms) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), FMs);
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
  if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
}
