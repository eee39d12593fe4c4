// Times the creation of the thirteen global objects from a program folder:
//   bench_globals [program folder] [rounds]
// The folder defaults to the staged program folder next to the executables.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/uGlobals.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1])
                         : QCoreApplication::applicationDirPath() + "/../program";
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  if (!QFileInfo(dir + "/System/Config.ini").isFile()) {
    std::fprintf(stderr, "No program folder at %s\n", qPrintable(dir));
    return 1;
  }
  SetProgramDir(QDir(dir).absolutePath());
  TScopedScriptedMessages messages;

  // Wall time depends on the machine's load; the processor time beside it
  // shows what the creation itself costs.
  std::vector<double> ms;
  double cpuMs = 0;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    CreateGlobals();
    ms.push_back(timer.nsecsElapsed() / 1e6);
    cpuMs += 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    FreeGlobals();
  }
  const double first = ms.front();  // cold: files not yet in the cache of this process
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf("CreateGlobals from %s (%d rounds)\n", qPrintable(QDir(dir).absolutePath()), rounds);
  std::printf("  wall: first %.2f ms, median %.2f ms, mean %.2f ms, max %.2f ms\n", first,
              ms[ms.size() / 2], sum / ms.size(), ms.back());
  std::printf("  processor: mean %.2f ms\n", cpuMs / rounds);
  return 0;
}
