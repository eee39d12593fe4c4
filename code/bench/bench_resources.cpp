// Resource collections at scale: 5,000 small pictures and 9,999 texts are
// opened, saved and built into JSON (each should take well under a second),
// then the canvas is scrolled from top to bottom while the time of each
// scroll step is taken (processor time, so a busy machine does not inflate
// it; median, mean and slowest; a step should stay well under a millisecond) and the process's resident memory is sampled: it
// should stay flat, since only the cells in view hold bitmaps.
// Run by hand:  QT_QPA_PLATFORM=offscreen bench_resources
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "model/uSettingSpirit.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

// Resident set size in kB.
long ResidentKB() {
  // Reads the second field of statm, the resident page count, and multiplies it by 4 to give kB
  // for 4 kB pages; returns -1 when the file cannot be opened or has fewer than two fields.
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> parts = statm.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : -1;
}

// Gives the wall time of one step in seconds and stores the step's result in *ok, so each call
// overwrites the caller's flag.
double Time(const std::function<bool()>& step, bool* ok) {
  QElapsedTimer timer;
  timer.start();
  *ok = step();
  return timer.nsecsElapsed() / 1e9;
}

// A sink that records nothing, so the measured figures are the collection's own.
class TQuietMessages : public TScriptedMessages {
 public:
  // Progress calls do nothing, so the timed opens and saves spend no time on reporting.
  void StepProgress(const QString&, int) override {}
  void ShowProgress(const QString&, int) override {}
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// Times open, save and JSON build in that order on the same part. The part is marked edited before
// the save, and each line prints FAILED when its step returns false.
void Report(const char* what, TKelResPart& part, const QString& project) {
  bool ok = false;
  const double open = Time([&] { return part.OpenProject(project); }, &ok);
  std::printf("%-8s open  %6.3f s  %s (%d items)\n", what, open, ok ? "ok" : "FAILED",
              part.Res().Count());
  part.SetEdited(true);
  const double save = Time([&] { return part.SaveProject(); }, &ok);
  std::printf("%-8s save  %6.3f s  %s\n", what, save, ok ? "ok" : "FAILED");
  const double build = Time([&] { return part.BuildOutput(); }, &ok);
  std::printf("%-8s json  %6.3f s  %s\n", what, build, ok ? "ok" : "FAILED");
}

// Processor time of the calling thread in ms, so a busy machine does not lengthen the measured
// scroll steps.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void ScrollMemory(const char* what, TKelRes& res) {
  res.SetViewport(800, 600);
  res.Resize();
  // Steps needed to scroll from top to bottom, rounded down, plus one. For example, a scroll
  // height of 12,000, a viewport of 600 and a step of 100 give 114 + 1 = 115.
  const int steps = (res.ScrollHeight() - res.ViewportHeight()) / res.ScrollStep + 1;
  long first = 0, low = 0, high = 0;
  int maxVisible = 0;
  std::vector<double> stepMs;
  // The loop below runs steps + 1 times (i goes up to steps), hence the extra slot.
  stepMs.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    const double start = ThreadCpuMs();
    res.ScrollBy(res.ScrollStep);
    stepMs.push_back(ThreadCpuMs() - start);
    maxVisible = std::max(maxVisible, int(res.VisibleItems().size()));
    // The memory baseline is taken a tenth of the way down, after warm-up; with fewer than ten
    // steps that is the first step. After that, memory is sampled every 50 steps to widen the
    // low..high range.
    if (i == steps / 10) first = low = high = ResidentKB();
    if (i > steps / 10 && i % 50 == 0) {
      const long kb = ResidentKB();
      low = std::min(low, kb);
      high = std::max(high, kb);
    }
  }
  int holding = 0;
  // Counts the items still holding a bitmap after the last scroll, to compare with the cells in
  // view.
  for (TKelResItem* item : res.Items()) holding += item->HasBitmap() ? 1 : 0;
  std::printf("%-8s scroll %d steps: RSS after warm-up %ld kB, range %ld..%ld kB (%+ld kB);"
              " at most %d cells in view, %d holding bitmaps at the end\n",
              what, steps, first, low, high, high - low, maxVisible, holding);
  // The mean is taken before sorting; after the sort, the median is the middle element (the upper
  // one for an even count).
  const double mean = std::accumulate(stepMs.begin(), stepMs.end(), 0.0) / stepMs.size();
  std::sort(stepMs.begin(), stepMs.end());
  std::printf("%-8s scroll step: median %.3f ms, mean %.3f ms, slowest %.3f ms\n", what,
              stepMs[stepMs.size() / 2], mean, stepMs.back());
}

}  // namespace

int main(int argc, char** argv) {
  // Uses the offscreen platform unless one is already set, so the benchmark runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TQuietMessages messages;
  SetMessages(&messages);

  QString programSource = qEnvironmentVariable("QX_PROGRAM_SOURCE");
  if (programSource.isEmpty()) programSource = QCoreApplication::applicationDirPath() + "/../program";
  // App().ResItem points at this local object and is cleared again before main returns and the
  // object is destroyed.
  TSettingResItem descriptions(programSource + "/System/KelClass/KelRes/");
  App().ResItem = &descriptions;

  QTemporaryDir tmp;
  const QString project = tmp.path() + "/proj/";
  QDir().mkpath(project + "assets/bmp");
  QDir().mkpath(project + "save");
  SetProgramDir(programSource);
  SetProjectDir(project);

  // 5,000 small pictures and their list.
  {
    QImage picture(24, 24, QImage::Format_ARGB32);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImageResList>\n";
    for (int id = 1; id <= 5000; ++id) {
      // Each picture gets a hue from its id, and its name is padded to five digits: id 42 becomes
      // 00042.png.
      picture.fill(QColor::fromHsv(id % 360, 200, 200));
      const QString name = QString("%1.png").arg(id, 5, 10, QChar('0'));
      picture.save(project + "assets/bmp/" + name);
      xml += QString("  <ImageRes ID=\"%1\" ImageFile=\"%2\" Name=\"pic%1\" ImageWidth=\"24\""
                     " ImageHeight=\"24\" HorzFrameCount=\"1\" VertFrameCount=\"1\""
                     " TotalFrameCount=\"1\" ImageContent=\"\" Description=\"\"/>\n")
                 .arg(id)
                 .arg(name)
                 .toUtf8();
    }
    xml += "</ImageResList>\n";
    WriteFile(project + "save/ResImage.xml", xml);
  }
  // 9,999 texts.
  {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextResList>\n";
    for (int id = 1; id <= 9999; ++id)
      xml += QString("  <TextRes ID=\"%1\" Text=\"Text number %1&#10;second line\" FontSize=\"20\""
                     " FontBold=\"0\" FontColor=\"0\" FontColorA=\"255\" BackColor=\"16777215\""
                     " BackColorA=\"0\" Name=\"t%1\" Description=\"\"/>\n")
                 .arg(id)
                 .toUtf8();
    xml += "</TextResList>\n";
    WriteFile(project + "save/ResText.xml", xml);
  }

  TKelImgRes images;
  TKelResPart imagePart(images);
  Report("images", imagePart, project);
  // Scrolls the collection that the open above just filled.
  ScrollMemory("images", images);

  TKelTxtRes texts;
  TKelResPart textPart(texts);
  Report("texts", textPart, project);
  ScrollMemory("texts", texts);

  App().ResItem = nullptr;
  SetMessages(nullptr);
  return 0;
}
