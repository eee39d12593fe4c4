// Scene files and scene JSON at scale: a project of 100 layers with 5,000 and
// then 9,999 spirits of all seven kinds (position and size relations, groups,
// texts, options and events) is saved, opened again and built into the four
// JSON files; each step should take well under a second. Peak memory is the
// process's maximum resident size. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_scene [FOLDER]
// With FOLDER, the projects Bench5000 and Bench9999 stay there (for timing
// "quolvex-cli build" on them); otherwise a temporary folder is used.
#include <sys/resource.h>
#include <time.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench_classes.h"
#include "bench_scene_fill.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSceneFile.h"
#include "model/uKelSceneJson.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

long PeakResidentKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Wall time of a step; its processor time goes to *cpu (the machine may be busy).
double Seconds(const std::function<bool()>& step, bool* ok, double* cpu = nullptr) {
  QElapsedTimer timer;
  const double cpuStart = CpuSeconds();
  timer.start();
  *ok = step();
  if (cpu) *cpu = CpuSeconds() - cpuStart;
  return timer.nsecsElapsed() / 1e9;
}

// Counts errors and answers nothing, so the figures are the scene's own.
class TQuietMessages : public TMessageSink {
 public:
  void ShowMsg(const QStringList&) override {}
  void ShowError(const QStringList& lines) override {
    if (errors++ < 3) std::fprintf(stderr, "error: %s\n", qPrintable(lines.join(" / ")));
  }
  bool AskYesNo(const QStringList&) override { return false; }
  int AskYesNoCancel(const QStringList&) override { return mrCancel; }
  int AskChangeID(const QStringList&) override { return mrCancelID; }
  void ShowWaiting(const QString&) override {}
  void SetWaitingText(const QString&) override {}
  void ShowProgress(const QString&, int) override {}
  void StepProgress(const QString&, int) override {}
  void CloseWait() override {}
  int errors = 0;
};

// The shared scene with every layer closed.
void FillScene(TKelProject& p, int spirits) {
  for (TKelLayer* layer : FillBenchScene(p, spirits)) layer->SetLayerOpen(false);
}

bool RunOnce(int spirits, const QString& root) {
  const QString dir = root + QStringLiteral("/Bench%1/").arg(spirits);
  QDir().mkpath(dir + "save");
  SetProjectDir(dir);
  TKelProject original;
  bool ok = false;
  const double fill = Seconds([&] { FillScene(original, spirits); return true; }, &ok);
  TKelSceneFile writer(original);
  double saveCpu = 0, openCpu = 0, buildCpu = 0;
  const double save = Seconds([&] { return writer.SaveProject(dir); }, &ok, &saveCpu);
  if (!ok) return false;
  TKelProject loaded;
  TKelSceneFile reader(loaded);
  const double open = Seconds([&] { return reader.OpenProject(dir); }, &ok, &openCpu);
  if (!ok || loaded.RealSpiritCount() != spirits) return false;
  const double build =
      Seconds([&] { return TKelSceneJson::BuildAll(loaded, dir + "output/"); }, &ok, &buildCpu);
  if (!ok) return false;
  std::printf("%5d spirits (wall / cpu): make %.3f s, save all %.3f / %.3f s, open %.3f / %.3f s, "
              "build JSON %.3f / %.3f s, peak RSS %ld kB\n",
              spirits, fill, save, saveCpu, open, openCpu, build, buildCpu, PeakResidentKB());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // text spirits measure with fonts
  TBenchClasses classes;
  if (!classes.Loaded()) return 1;
  TQuietMessages messages;
  SetMessages(&messages);
  QTemporaryDir tmp;
  const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
  bool ok = RunOnce(5000, root) && RunOnce(9999, root);
  SetMessages(nullptr);
  App().Spirit = nullptr;
  if (messages.errors) std::printf("%d messages were shown\n", messages.errors);
  return ok ? 0 : 1;
}
