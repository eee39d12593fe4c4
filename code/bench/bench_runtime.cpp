// Times the browser runtime in headless Chromium on a generated scene of
// 1,000 spirits (images showing frames of a sheet, multi-frame images,
// number strips, nine-grids and texts over three layers):
//   - start to first frame: from the runtime's start on the page's load
//     event until the first frame is drawn (the runtime notes it on the page),
//     over five page loads, each in a fresh browser;
//   - moving: every spirit moves every frame for three seconds; reports the
//     frames per second and the longest gap between two frames.
// The page reports through the data command into the project's "WebFile/".
//
// usage: bench_runtime [PROGRAM_FOLDER]
//   PROGRAM_FOLDER: the staged program folder with quolvex-cli and the
//   runtime (default: ../program next to this program).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSpirits = 1000;
constexpr int kScreenW = 960, kScreenH = 640;
constexpr int kRuns = 5;

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The data script of the scene, as a build would write it.
QByteArray DataScript() {
  QJsonArray objects{QJsonObject()};
  QJsonArray layers{QJsonObject()};
  QJsonArray members[3];
  for (int id = 1; id <= kSpirits; ++id) {
    const int kind = id % 10;  // 0-5 image, 6 multi-frame, 7 number, 8 nine-grid, 9 text
    const int layer = 1 + id % 3;
    QJsonObject p{{"ObjectID", id}, {"ObjectName", QString("S%1").arg(id)},
                  {"Left", (id * 37) % (kScreenW - 40)}, {"Top", (id * 53) % (kScreenH - 40)},
                  {"Width", 32}, {"Height", 32}, {"BelongLayerID", layer}, {"GroupID", 0},
                  {"TimerInterval", 0}, {"Data", ""}};
    if (kind == 9) {
      p["ObjectType"] = 4;
      p["Text"] = QString("T%1").arg(id);
      p["FontSize"] = 10;
      p["FontColorR"] = 255;
      p["BackColorA"] = 0;
      p["Width"] = 40;
      p["Height"] = 16;
    } else {
      p["ObjectType"] = 2;
      p["ImageFileID"] = 1;
      p["FrameStyle"] = kind == 7 ? 1 : 0;
      p["FrameIndex"] = kind == 6 ? 1 + id % 8 : kind == 7 ? 1 : 0;
      p["TextFrames"] = kind == 7 ? QString::number(id % 100) : QString();
      const int edge = kind == 8 ? 3 : 0;
      p["L9"] = edge;
      p["T9"] = edge;
      p["R9"] = edge;
      p["B9"] = edge;
    }
    objects.append(QJsonObject{{"Property", p}, {"Option", QJsonObject{{"canclick", 1}, {"visbale", 1}}}});
    members[layer - 1].append(id);
  }
  for (int l = 0; l < 3; ++l)
    layers.append(QJsonObject{{"Property", QJsonObject{{"LayerID", l + 1}}}, {"ObjectList", members[l]}});
  const QJsonObject project{{"Property", QJsonObject{{"ScreenWidth", kScreenW}, {"ScreenHeight", kScreenH},
                                                     {"GameSceneWidth", kScreenW}, {"GameSceneHeight", kScreenH},
                                                     {"ScreenFitMode", 1}}}};
  const QJsonObject image{{"bmp", "00001.png"}, {"w_all", 64}, {"h_all", 32}, {"w", 8}, {"h", 4},
                          {"frame_all", 32}, {"content", "0123456789"}};
  auto var = [](const char* name, const QJsonValue& v) {
    return QByteArray("var ") + name + " = " +
           (v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray())).toJson(QJsonDocument::Compact) + ";";
  };
  return var("quolvex_Project", project) + var("quolvex_Layer", QJsonObject{{"LayerList", layers}}) +
         var("quolvex_GroupList", QJsonObject{{"GroupList", QJsonArray()}}) +
         var("quolvex_Object", QJsonObject{{"ObjectList", objects}}) +
         var("quolvex_Image", QJsonObject{{"ImageFileList", QJsonArray{QJsonObject(), image}}}) +
         var("quolvex_GameTxt", QJsonObject{{"GameTxtList", QJsonArray()}}) +
         var("quolvex_Voice", QJsonObject{{"VoiceFileList", QJsonArray()}}) + "\r\n";
}

const char* kPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#000;overflow:hidden}</style></head>
<body>
<script src="/quolvex/quolvex.min.js"></script>
<script src="js/bench.js"></script>
<script src="output/quolvex_data.min.js"></script>
</body></html>
)";

// Every spirit bounces around the screen; after a second to settle, three
// seconds are counted.
const char* kBenchScript = R"(
quolvex_face.onstart = function () {
  var all = quolvex.spirits(), w = quolvex.screenWidth(), h = quolvex.screenHeight();
  var v = all.map(function (s, i) { return [1 + i % 3, 1 + i % 2]; });
  var frames = 0, start = 0, last = 0, worst = 0, done = false;
  // The work of one frame (the game's handlers and the drawing): from a
  // frame callback that runs just before the runtime's until the first task
  // after the frame.
  var work = [], t0 = 0, channel = new MessageChannel();
  channel.port1.onmessage = function () { if (start && !done) work.push(performance.now() - t0); };
  function probe() {
    requestAnimationFrame(function () { t0 = performance.now(); channel.port2.postMessage(0); probe(); });
  }
  var probing = false;
  quolvex.everyFrame(function (dt) {
    if (!probing) { probing = true; probe(); }
    all.forEach(function (s, i) {
      var x = s.x() + v[i][0], y = s.y() + v[i][1];
      if (x < 0 || x + s.width() > w) v[i][0] = -v[i][0];
      if (y < 0 || y + s.height() > h) v[i][1] = -v[i][1];
      s.setPos(x, y);
    });
    var now = performance.now();
    if (done || quolvex.time() < 1000) { last = now; return; }
    if (!start) start = now;
    else {
      frames++;
      worst = Math.max(worst, now - last);
    }
    last = now;
    if (now - start >= 3000) {
      done = true;
      quolvex.writeFile("bench/result.json", JSON.stringify({
        firstFrameMs: Number(document.documentElement.dataset.quolvexFirstFrame),
        phases: document.documentElement.dataset.quolvexStartPhases,
        fps: Math.round(10 * 1000 * frames / (now - start)) / 10,
        workMs: Math.round(10 * work.sort(function (a, b) { return a - b; })[work.length >> 1]) / 10,
        worstGapMs: Math.round(worst * 10) / 10 }));
    }
  });
};
)";

int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Opens the page in a fresh browser and returns what it reported, or an
// empty object when it reported nothing within a minute.
QJsonObject RunOnce(const QString& cli, const QString& chromium, const QString& dir) {
  const int port = FreePort();
  QProcess server;
  server.start(cli, {"serve", "--host", "127.0.0.1", "--port", QString::number(port), "--project", dir});
  server.waitForStarted();
  QByteArray said;
  while (!said.contains("Ctrl+C") && server.waitForReadyRead(10000)) said += server.readAllStandardOutput();

  // Real time (no virtual time budget): the browser keeps running until the
  // page has reported.
  QTemporaryDir profile;
  QProcess browser;
  browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                           "--disable-background-networking", "--disable-component-update", "--disable-sync",
                           "--user-data-dir=" + profile.path(), "--remote-debugging-port=0",
                           QString("--window-size=%1,%2").arg(kScreenW).arg(kScreenH),
                           QString("http://127.0.0.1:%1/Projects/%2/index.html").arg(port).arg(QDir(dir).dirName())});
  browser.waitForStarted();
  const QString result = dir + "WebFile/bench/result.json";
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo::exists(result) && timer.elapsed() < 60000) QThread::msleep(100);
  browser.kill();
  browser.waitForFinished();
  server.terminate();
  server.waitForFinished();

  QFile f(result);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QJsonObject r = QJsonDocument::fromJson(f.readAll()).object();
  f.close();
  f.remove();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString program = QDir(argc > 1 ? QString(argv[1]) : app.applicationDirPath() + "/../program").absolutePath() + "/";
  const QString cli = program + "quolvex-cli";
  const QString chromium = QStandardPaths::findExecutable("chromium");
  if (!QFileInfo(cli).isExecutable() || chromium.isEmpty()) {
    std::fprintf(stderr, "bench_runtime: needs %s and chromium\n", qPrintable(cli));
    return 2;
  }
  QDir().mkpath(program + "Projects");
  QTemporaryDir project(program + "Projects/bench-runtime-XXXXXX");
  const QString dir = project.path() + "/";
  Write(dir + "index.html", kPage);
  Write(dir + "js/bench.js", kBenchScript);
  Write(dir + "output/quolvex_data.min.js", DataScript());
  QImage sheet(64, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) sheet.setPixel(x, y, qRgb(x * 4, y * 8, (x / 8 + y / 8) % 2 ? 255 : 60));
  QDir().mkpath(dir + "assets/bmp");
  sheet.save(dir + "assets/bmp/00001.png");

  // Each run starts a fresh browser; the first frame varies from run to
  // run, so the median and the slowest are reported.
  QList<double> firstFrames;
  QJsonObject r;
  for (int run = 0; run < kRuns; ++run) {
    r = RunOnce(cli, chromium, dir);
    if (r.isEmpty()) {
      std::fprintf(stderr, "bench_runtime: the page reported nothing within a minute\n");
      return 1;
    }
    firstFrames << r["firstFrameMs"].toDouble();
    std::printf("  run %d: start to first frame %.1f ms, after each step: %s\n", run + 1, firstFrames.last(),
                qPrintable(r["phases"].toString()));
  }
  std::sort(firstFrames.begin(), firstFrames.end());
  std::printf("%d spirits in headless Chromium (moving: the last run)\n", kSpirits);
  std::printf("  start to first frame over %d runs: median %.1f ms, slowest %.1f ms (target 100 ms)\n", kRuns,
              firstFrames[kRuns / 2], firstFrames.last());
  std::printf("  all moving every frame: %.1f frames per second (target 60), longest gap %.1f ms,\n"
              "    work per frame (median): %.1f ms of the 16.7 ms a frame has at 60 per second\n",
              r["fps"].toDouble(), r["worstGapMs"].toDouble(), r["workMs"].toDouble());
  return 0;
}
