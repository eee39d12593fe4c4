#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "common/copy_tree.h"

// The browser runtime in a real browser: a project with every spirit kind
// (data/runtime_scene/) is built and served by quolvex-cli from the staged
// program folder, and headless Chromium shows it. Its screenshots must match
// what "quolvex-cli render" draws with the designer's code: every pixel
// outside text exactly; inside each text spirit's rectangle the glyphs come
// from another font engine, so there the text's ink (pixels that differ from
// the background) must start and end within kTextInkSlack pixels of the
// designer's on every side and cover between kInkRatioMin and kInkRatioMax
// of the designer's ink. An event page drives input, timers, files, sounds
// and the API through the page and reports "N passed, N failed".
namespace {

const QString kFixture = QStringLiteral(QX_TEST_SOURCE_DIR "/data/runtime_scene/");
// The helpers of the test pages, copied into each project's "js/".
const QString kPageCheck = QStringLiteral(QX_TEST_SOURCE_DIR "/data/page_check.js");
constexpr int kTextInkSlack = 2;
constexpr double kInkRatioMin = 0.75, kInkRatioMax = 1.4;

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

struct TTextRect {
  QRect Rect;
  QRgb Background;
};

}  // namespace

class TestRuntimeBrowser : public QObject {
  Q_OBJECT

  QString FCli, FChromium, FProgram;
  QTemporaryDir FWork;
  std::unique_ptr<QTemporaryDir> FProject;  // below the served program folder
  QString FDir, FUrl;
  QProcess FServer;
  QList<QRect> FTextRects;

  // Runs quolvex-cli; returns its exit code, with its output in *out.
  int Cli(const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(FCli, args);
    if (!p.waitForFinished(60000)) return -1;
    if (out) *out = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitCode();
  }

  // Headless Chromium on a page of the served project, with a profile of its own.
  QByteArray Chromium(const QString& page, QSize window, const QStringList& what) {
    QTemporaryDir profile;
    QStringList args = {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                        "--user-data-dir=" + profile.path(), "--hide-scrollbars", "--force-device-scale-factor=1",
                        "--force-color-profile=srgb", "--autoplay-policy=no-user-gesture-required",
                        "--virtual-time-budget=10000",
                        QString("--window-size=%1,%2").arg(window.width()).arg(window.height())};
    args << what << FUrl + page;
    QProcess p;
    p.start(FChromium, args);
    if (!p.waitForFinished(120000)) {
      p.kill();
      return QByteArray();
    }
    return p.readAllStandardOutput();
  }

  // Opens a test page in real time (its frames and timers run as in a
  // player's browser) and waits for the report it writes through the data
  // command into "WebFile/report/<page>.txt" of the served project (the
  // data command writes there for every page); checks its "N passed,
  // N failed" line and returns the report.
  QString RunPage(const QString& page, QSize window, int atLeast) {
    const QString report = FDir + "WebFile/report/" + QFileInfo(page).fileName() + ".txt";
    QFile::remove(report);
    QTemporaryDir profile;
    QProcess browser;
    browser.start(FChromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update", "--disable-sync",
                              "--user-data-dir=" + profile.path(), "--remote-debugging-port=0",
                              "--autoplay-policy=no-user-gesture-required",
                              QString("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                              FUrl + page});
    QDeadlineTimer deadline(90000);
    while (!QFileInfo::exists(report) && !deadline.hasExpired() && browser.state() != QProcess::NotRunning)
      QTest::qWait(100);
    QTest::qWait(100);  // the report is written in one go, but let the rename land
    browser.kill();
    browser.waitForFinished();
    const QString text = QString::fromUtf8(Bytes(report));
    static const QRegularExpression line("^(\\d+) passed, (\\d+) failed");
    const auto m = line.match(text);
    [&] {
      QVERIFY2(m.hasMatch(), qPrintable(page + ": no report"));
      QVERIFY2(m.captured(2) == "0" && m.captured(1).toInt() >= atLeast, qPrintable(page + ": " + text));
    }();
    return text;
  }

  QImage Screenshot(QSize window) {
    const QString file = FWork.filePath(QString("shot-%1x%2.png").arg(window.width()).arg(window.height()));
    Chromium("index.html", window, {"--screenshot=" + file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  void initTestCase() {
    FChromium = QStandardPaths::findExecutable("chromium");
    if (FChromium.isEmpty()) QSKIP("chromium is not installed (scripts/setup installs it): no browser to test the runtime in");
    FProgram = qEnvironmentVariable("QX_STAGED_PROGRAM") + "/";
    FCli = FProgram + "quolvex-cli";
    QVERIFY2(QFileInfo(FCli).isExecutable(), "quolvex-cli is not built");
    QVERIFY2(QFileInfo::exists(FProgram + "quolvex/quolvex.min.js"), "the runtime is not built");
    QVERIFY(FWork.isValid());

    // The server serves the program folder: the project must lie below it.
    QDir().mkpath(FProgram + "Projects");
    FProject = std::make_unique<QTemporaryDir>(FProgram + "Projects/runtime-test-XXXXXX");
    QVERIFY(FProject->isValid());
    FDir = FProject->path() + "/";
    CopyTree(kFixture, FDir);
    QVERIFY(QFile::copy(kPageCheck, FDir + "js/page_check.js"));
    QByteArray out;
    QCOMPARE(Cli({"build", FDir}, &out), 0);
    for (const char* file : {"output/quolvex_data.min.js", "output/quolvex_Render.json", "output/quolvex_Stamp.json"})
      QVERIFY2(QFileInfo::exists(FDir + file), file);

    const int port = FreePort();
    FServer.start(FCli, {"serve", "--host", "127.0.0.1", "--port", QString::number(port), "--project", FDir});
    QVERIFY(FServer.waitForStarted());
    QByteArray said;
    while (!said.contains("Ctrl+C") && FServer.waitForReadyRead(10000)) said += FServer.readAllStandardOutput();
    QVERIFY2(said.contains(QString(":%1/").arg(port).toUtf8()), said.constData());
    FUrl = QString("http://127.0.0.1:%1/Projects/%2/").arg(port).arg(QDir(FDir).dirName());

    // Where the texts are: every text and image-text spirit of the build.
    const auto objects = QJsonDocument::fromJson(Bytes(FDir + "output/quolvex_Object.json")).object();
    for (const auto& value : objects["ObjectList"].toArray()) {
      const QJsonObject p = value.toObject()["Property"].toObject();
      const int type = p["ObjectType"].toInt();
      if (type == 3 || type == 4)
        FTextRects << QRect(p["Left"].toInt(), p["Top"].toInt(), p["Width"].toInt(), p["Height"].toInt());
    }
    QVERIFY(FTextRects.size() >= 4);
  }

  void cleanupTestCase() {
    if (FServer.state() != QProcess::NotRunning) {
      FServer.terminate();
      FServer.waitForFinished(10000);
    }
  }

  // The window sizes: the screen's own, twice as large, and wider than the
  // screen's proportions (the scene then fills the sides).
  void screenshotMatchesRender_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("screen size") << QSize(320, 240);
    QTest::newRow("twice") << QSize(640, 480);
    QTest::newRow("wider") << QSize(760, 480);
  }
  void screenshotMatchesRender() {
    QFETCH(QSize, window);
    const QString refFile = FWork.filePath(QString("ref-%1x%2.png").arg(window.width()).arg(window.height()));
    QCOMPARE(Cli({"render", FDir, refFile, "--size", QString("%1x%2").arg(window.width()).arg(window.height())}), 0);
    const QImage ref = QImage(refFile).convertToFormat(QImage::Format_RGB32);
    const QImage shot = Screenshot(window);
    QCOMPARE(ref.size(), window);
    QCOMPARE(shot.size(), window);

    // Text rectangles in window pixels (the fit is a whole-number scale here).
    const double s = std::min(window.width() / 320.0, window.height() / 240.0);
    const int ox = int((window.width() - 320 * s) / 2), oy = int((window.height() - 240 * s) / 2);
    QList<QRect> texts;
    for (const QRect& r : FTextRects)
      texts << QRect(ox + int(r.x() * s), oy + int(r.y() * s), int(r.width() * s), int(r.height() * s));

    QStringList faults;
    int differing = 0;
    for (int y = 0; y < ref.height(); ++y)
      for (int x = 0; x < ref.width(); ++x) {
        if (ref.pixel(x, y) == shot.pixel(x, y)) continue;
        bool inText = false;
        for (const QRect& t : texts) inText = inText || t.contains(x, y);
        if (inText) continue;
        if (++differing <= 10)
          faults << QString("(%1,%2) render %3 browser %4").arg(x).arg(y)
                        .arg(ref.pixel(x, y), 8, 16).arg(shot.pixel(x, y), 8, 16);
      }
    QVERIFY2(differing == 0, qPrintable(QString("%1 pixels outside text differ:\n").arg(differing) + faults.join('\n')));

    for (const QRect& t : texts) {
      // The background: the text's top-left pixel, which no glyph reaches.
      const QRgb back = ref.pixel(t.topLeft());
      auto ink = [&](const QImage& img, int& count) {
        QRect box;
        count = 0;
        for (int y = t.top(); y <= t.bottom(); ++y)
          for (int x = t.left(); x <= t.right(); ++x)
            if (img.pixel(x, y) != back) {
              box |= QRect(x, y, 1, 1);
              ++count;
            }
        return box;
      };
      int refCount = 0, shotCount = 0;
      const QRect refInk = ink(ref, refCount), shotInk = ink(shot, shotCount);
      const QString where = QString("text at %1,%2 %3x%4: render ink %5,%6 %7x%8 (%9 px), browser %10,%11 %12x%13 (%14 px)")
                                .arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())
                                .arg(refInk.x()).arg(refInk.y()).arg(refInk.width()).arg(refInk.height()).arg(refCount)
                                .arg(shotInk.x()).arg(shotInk.y()).arg(shotInk.width()).arg(shotInk.height()).arg(shotCount);
      if (refCount == 0) {
        QVERIFY2(shotCount == 0, qPrintable(where));
        continue;
      }
      const int slack = int(kTextInkSlack * s);
      QVERIFY2(std::abs(refInk.left() - shotInk.left()) <= slack && std::abs(refInk.right() - shotInk.right()) <= slack &&
                   std::abs(refInk.top() - shotInk.top()) <= slack &&
                   std::abs(refInk.bottom() - shotInk.bottom()) <= slack,
               qPrintable(where));
      const double ratio = double(shotCount) / refCount;
      QVERIFY2(ratio >= kInkRatioMin && ratio <= kInkRatioMax, qPrintable(where));
    }
  }

  // The demo, played by a test page put beside its own start page.
  void demoPlays() {
    QTemporaryDir demo(FProgram + "Projects/demo-test-XXXXXX");
    const QString dir = demo.path() + "/";
    CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/Demos/StarCatch/", dir);
    CopyTree(QStringLiteral(QX_TEST_SOURCE_DIR "/data/runtime_demo/"), dir);
    QVERIFY(QFile::copy(kPageCheck, dir + "js/page_check.js"));
    RunPage("../" + QDir(dir).dirName() + "/demo_test.html", QSize(640, 400), 10);
  }

  // The event page reports its own checks; the API it lists is compared
  // with the editor's engine function list.
  void eventPagePasses() {
    RunPage("events.html", QSize(640, 480), 40);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(QFileInfo::exists(FDir + "WebFile/test/a.txt"), "the page's write did not reach the project");
    const QJsonObject listed = QJsonDocument::fromJson(Bytes(FDir + "WebFile/report/api.json")).object();
    QVERIFY(!listed.isEmpty());

    // The function list: "  name: function (a, b) {" for quolvex's own
    // functions, four blanks in for the spirit methods under "  Spirit: {".
    QJsonObject own, spirit;
    static const QRegularExpression entry("^(  |    )(\\w+): function \\(([^)]*)\\)");
    for (const QString& line : QString::fromUtf8(Bytes(FProgram + "Edit/quolvex_func.js")).split('\n')) {
      const auto e = entry.match(line);
      if (!e.hasMatch()) continue;
      const int params = e.captured(3).trimmed().isEmpty() ? 0 : int(e.captured(3).split(',').size());
      (e.captured(1).size() == 2 ? own : spirit)[e.captured(2)] = params;
    }
    QCOMPARE(QJsonDocument(own).toJson(), QJsonDocument(listed["quolvex"].toObject()).toJson());
    QCOMPARE(QJsonDocument(spirit).toJson(), QJsonDocument(listed["Spirit"].toObject()).toJson());
  }
};

QTEST_GUILESS_MAIN(TestRuntimeBrowser)
#include "test_runtime_browser.moc"
