// Times "quolvex-cli build" on a large generated project: 9,999 spirits of
// the image, text and image-text kinds spread over ten layers (a tenth of
// them placed relative to a spirit read later), 5,000 small PNG images and
// 500 text resources. Reports the wall time of each build and the peak
// memory of the build process.
//
// usage: bench_clibuild [QUOLVEX_CLI [WORK_FOLDER]]
//   QUOLVEX_CLI defaults to ../program/quolvex-cli next to this program;
//   WORK_FOLDER (default: a temporary folder, removed afterwards) receives
//   the project "BenchGame".
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kSpirits = 9999;
constexpr int kImages = 5000;
constexpr int kTexts = 500;
constexpr int kLayers = 10;

bool WriteText(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text.toUtf8());
  return true;
}

QString Pair(const char* tag, const QString& name, const QString& value) {
  return QStringLiteral("        <%1 Name=\"%2\" Value=\"%3\"/>\n").arg(tag, name, value);
}

QString Props(const QList<QPair<QString, QString>>& props) {
  QString out = "      <PropertyList>\n";
  for (const auto& p : props) out += Pair("Property", p.first, p.second);
  return out + "      </PropertyList>\n      <OptionList/>\n      <EventList/>\n";
}

// Spirit n: kind by n mod 10 (image mostly, some text and image-text);
// every tenth one takes the next spirit (read later) as its position parent.
QString SpiritXml(int id, int layer) {
  const int kind = id % 10 == 3 ? 1 : id % 10 == 7 ? 2 : 0;
  QList<QPair<QString, QString>> p = {
      {"SpiritType", QString::number(kind)},
      {"ID", QString::number(id)},
      {"Name", QStringLiteral("Spirit%1").arg(id)},
      {"BelongLayerID", QString::number(layer)},
      {"BelongGroupID", QString::number(id % 50 == 0 ? id / 50 : 0)},
      {"X", QString::number(id % 700)},
      {"Y", QString::number(id % 500)},
      {"Width", "8"},
      {"Height", "8"},
      {"IsVisible", "1"},
      {"CanClick", QString::number(id % 2)},
      {"Data", QStringLiteral("d%1").arg(id)},
  };
  if (kind == 0) p.insert(5, {"ImgResID", QString::number((id - 1) % kImages + 1)});
  if (kind == 1) p += {{"FontSize", "12"}, {"FontColor", "33023"}, {"AutoSize", "0"}, {"Text", "Hello"}};
  if (kind == 2) p += {{"AutoSize", "0"}, {"TxtResID", QString::number((id - 1) % kTexts + 1)}};
  if (id % 10 == 1 && id < kSpirits)
    p += {{"CoordParentID", QString::number(id + 1)}, {"CoordParentPos", "4"},
          {"CoordSelfPos", "0"}, {"CoordRelaX", "3"}, {"CoordRelaY", "2"}};
  return "    <Spirit>\n" + Props(p) + "    </Spirit>\n";
}

bool Generate(const QString& dir) {
  const QString save = dir + "save/";
  QString project = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project SoftVersion=\"2.0\">\n";
  project += Props({{"Name", "BenchGame"}, {"SceneWidth", "1280"}, {"SceneHeight", "960"},
                    {"ScreenWidth", "800"}, {"ScreenHeight", "600"}});
  project += "  <GroupList/>\n</Project>\n";
  if (!WriteText(save + "Project.xml", project)) return false;

  const int perLayer = (kSpirits + kLayers - 1) / kLayers;
  for (int layer = 1; layer <= kLayers; ++layer) {
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layer Version=\"2.0\">\n";
    xml += Props({{"ID", QString::number(layer)}, {"Name", QStringLiteral("Layer%1").arg(layer)}});
    xml += "  <SpiritList>\n";
    for (int id = (layer - 1) * perLayer + 1; id <= std::min(kSpirits, layer * perLayer); ++id)
      xml += SpiritXml(id, layer);
    xml += "  </SpiritList>\n</Layer>\n";
    if (!WriteText(save + QStringLiteral("Layer%1.xml").arg(layer, 5, 10, QLatin1Char('0')), xml))
      return false;
  }

  const QString bmp = dir + "assets/bmp/";
  QDir().mkpath(bmp);
  QDir().mkpath(dir + "assets/wav/");
  QString images = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ImageResList SoftVersion=\"2.0\">\n";
  QImage picture(8, 8, QImage::Format_ARGB32);
  for (int id = 1; id <= kImages; ++id) {
    picture.fill(QColor::fromHsv(id % 360, 200, 200));
    const QString file = QStringLiteral("%1.png").arg(id, 5, 10, QLatin1Char('0'));
    if (!picture.save(bmp + file, "PNG")) return false;
    images += QStringLiteral(
                  "  <ImageRes ID=\"%1\" ImageFile=\"%2\" Name=\"img%1\" ImageWidth=\"8\" "
                  "ImageHeight=\"8\" HorzFrameCount=\"1\" VertFrameCount=\"1\" TotalFrameCount=\"1\" "
                  "ImageContent=\"\" Description=\"\"/>\n")
                  .arg(id)
                  .arg(file);
  }
  images += "</ImageResList>\n";
  if (!WriteText(save + "ResImage.xml", images)) return false;

  QString texts = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextResList SoftVersion=\"2.0\">\n";
  for (int id = 1; id <= kTexts; ++id)
    texts += QStringLiteral(
                 "  <TextRes ID=\"%1\" Text=\"Text %1\" FontSize=\"14\" FontBold=\"0\" FontColor=\"0\" "
                 "FontColorA=\"255\" BackColor=\"16777215\" BackColorA=\"0\" Name=\"\" Description=\"\"/>\n")
                 .arg(id);
  texts += "</TextResList>\n";
  return WriteText(save + "ResText.xml", texts);
}

// Runs one build as a child process; wait4 gives that child's own resource
// use, so each round's peak memory is its own.
struct TRun {
  int exitCode = -1;
  double seconds = 0;     // wall time
  double cpuSeconds = 0;  // user + system time of the build process
  long peakKb = 0;
};

TRun RunBuild(const QString& cli, const QString& dir) {
  TRun run;
  const QByteArray exe = cli.toLocal8Bit(), folder = dir.toLocal8Bit();
  QElapsedTimer timer;
  std::fflush(stdout);  // or the child would write our buffered lines again
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execl(exe.constData(), exe.constData(), "build", folder.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = timer.elapsed() / 1000.0;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKb = usage.ru_maxrss;
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString cli = args.size() > 1
                          ? args[1]
                          : QCoreApplication::applicationDirPath() + "/../program/quolvex-cli";
  if (!QFileInfo(cli).isExecutable()) {
    std::fprintf(stderr, "bench_clibuild: %s is not an executable\n", qPrintable(cli));
    return 2;
  }
  QTemporaryDir tmp;
  const QString work = args.size() > 2 ? args[2] : tmp.path();
  const QString dir = QDir(work).absoluteFilePath("BenchGame") + "/";
  QDir(dir).removeRecursively();

  QElapsedTimer timer;
  timer.start();
  if (!Generate(dir)) {
    std::fprintf(stderr, "bench_clibuild: cannot write the project into %s\n", qPrintable(dir));
    return 1;
  }
  std::printf("generated %d spirits, %d images, %d texts in %.2f s (%s)\n", kSpirits, kImages,
              kTexts, timer.elapsed() / 1000.0, qPrintable(dir));

  // The first build saves nothing (the files need no repair); the second
  // shows the same work again with warm file caches.
  for (int round = 1; round <= 2; ++round) {
    const TRun run = RunBuild(cli, dir);
    std::printf("build %d: exit %d, %.2f s wall, %.2f s CPU, peak memory %.1f MB\n", round,
                run.exitCode, run.seconds, run.cpuSeconds, run.peakKb / 1024.0);
  }
  const QFileInfo data(dir + "output/quolvex_data.js");
  std::printf("quolvex_data.js: %.1f MB\n", data.size() / 1048576.0);
  return 0;
}
