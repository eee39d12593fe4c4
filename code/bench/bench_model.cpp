// Design-model timings on a full identifier space: creating 9,999 spirits in
// one open layer, moving the root of a chain of dependants (every spirit
// positioned relative to the one before), reordering, closing and reopening
// the layer, deleting it, and resetting the project. The memory the spirits
// take (with their canvas items) is the growth of the resident size while
// they are made, per spirit; run with several counts to see it stay linear.
// Usage: bench_model [spirit count]
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uMessages.h"

namespace {

// Resident set size in kB.
long ResidentKB() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> parts = statm.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : -1;
}

template <class F>
void Time(const char* what, F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  std::printf("%-40s %8.1f ms\n", what, t.nsecsElapsed() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // text spirits measure with fonts
  const int count = argc > 1 ? std::clamp(atoi(argv[1]), 1, KelMaxID) : KelMaxID;
  TScriptedMessages messages;
  SetMessages(&messages);
  TKelProject project;
  project.SetScreenWidth(1280);
  project.SetScreenHeight(720);
  QList<TKelControl*> spirits;

  const long before = ResidentKB();
  Time("create spirits (one open layer)", [&] {
    for (int i = 0; i < count; ++i)
      // Every kind; docked panels are few in a real scene (one per thousand here).
      spirits << qobject_cast<TKelControl*>(project.NewSpirit(i % 1000 == 999 ? stPanel : i % 6));
  });
  std::printf("%-40s %8.1f KB\n", "memory per spirit", double(ResidentKB() - before) / count);
  Time("chain every spirit to the one before", [&] {
    for (int i = 1; i < spirits.size(); ++i)
      if (spirits[i]->SpiritType() != stPanel) spirits[i]->SetCoordParentID(spirits[i - 1]->ID());
  });
  Time("move the root (all dependants follow)", [&] { spirits[0]->SetX(spirits[0]->X() + 5); });
  Time("change the screen size (rebuild)", [&] { project.SetScreenWidth(1024); });
  Time("move the last spirit to the bottom", [&] { spirits.last()->SetIndexOfLayer(1); });
  TKelLayer* layer = project.CurrentLayer();
  Time("close the layer", [&] { layer->SetLayerOpen(false); });
  Time("open the layer", [&] { layer->SetLayerOpen(true); });
  Time("delete the layer", [&] { project.DeleteLayer(layer); });
  Time("create again and reset the project", [&] {
    for (int i = 0; i < count; ++i) project.NewSpirit(stImage);
    project.Reset();
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-40s %8ld KB\n", "peak memory", usage.ru_maxrss);
  SetMessages(nullptr);
  return 0;
}
