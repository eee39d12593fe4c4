#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "common/copy_tree.h"
#include <nlohmann/json.hpp>

#include "app/uCliBuild.h"
#include "app/uCliRender.h"
#include "app/uGlobals.h"
#include "model/uKelDraw.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingConfig.h"

// What the build adds for the browser runtime (the render file and the build
// stamp) and the reference render of the command-line tool, on the project
// with every spirit kind that the browser tests also use.
namespace {

using TJson = nlohmann::json;

const QString kFixture = QStringLiteral(QX_TEST_SOURCE_DIR "/data/runtime_scene/");

TJson ReadJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return TJson();
  return TJson::parse(f.readAll().toStdString(), nullptr, false);
}

// The record of spirit `id` in the render file.
TJson SpiritRecord(const TJson& render, int id) {
  for (const TJson& r : render["Spirits"])
    if (r["ID"] == id) return r;
  return TJson();
}

}  // namespace

class TestSceneRender : public QObject {
  Q_OBJECT
  QTemporaryDir FTmp;
  int FCopies = 0;

  QString Project() {
    const QString dir = QString("%1/work/%2/RuntimeScene/").arg(FTmp.path()).arg(++FCopies);
    CopyTree(kFixture, dir);
    return dir;
  }

  QString Built() {
    const QString dir = Project();
    TScopedScriptedMessages msgs;
    [&] { QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess)); }();
    return dir;
  }

 private slots:
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    const QString program = FTmp.path() + "/program/";
    QVERIFY(CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/", program));
    SetProgramDir(program);
    CreateGlobals();
    SetProjectState(psNone);
  }
  void cleanupTestCase() { FreeGlobals(); }

  // The render file carries what the scene files leave out, per spirit.
  void renderFileCarriesWhatTheSceneFilesLack_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("kind of a nine-grid") << 5 << "Kind" << 5;
    QTest::newRow("kind of a multi-frame") << 3 << "Kind" << 3;
    // The scene files write CenterBottom and CenterTop both as LeftTop.
    QTest::newRow("parent's reference point") << 13 << "CoordParentPos" << 5;
    QTest::newRow("own reference point") << 13 << "CoordSelfPos" << 3;
    QTest::newRow("offset") << 13 << "CoordRelaY" << 2;
    QTest::newRow("centred text") << 10 << "AlignHorz" << 1;
    QTest::newRow("middle text") << 10 << "AlignVert" << 1;
    QTest::newRow("wrapped text") << 11 << "WordWrap" << 1;
    QTest::newRow("right-aligned text") << 11 << "AlignHorz" << 2;
    QTest::newRow("self-sizing image text") << 12 << "AutoSize" << 1;
    QTest::newRow("text alpha") << 10 << "FontColorA" << 255;
    QTest::newRow("transparent panel") << 9 << "Transparent" << 1;
    QTest::newRow("opaque panel") << 8 << "Transparent" << 0;
  }
  void renderFileCarriesWhatTheSceneFilesLack() {
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(int, value);
    static TJson render;
    if (render.is_null()) render = ReadJson(Built() + "output/quolvex_Render.json");
    const TJson record = SpiritRecord(render, id);
    QVERIFY2(record.contains(key.toStdString()), qPrintable(QString::fromStdString(record.dump())));
    QCOMPARE(record[key.toStdString()].get<int>(), value);
    QCOMPARE(QString::fromStdString(render["FontName"].get<std::string>()), QString("DejaVu Sans"));
    QVERIFY(SpiritRecord(render, 10)["LineHeight"].get<int>() > SpiritRecord(render, 10)["Ascent"].get<int>());
    QVERIFY(!SpiritRecord(render, 8).contains("CoordParentID"));  // panels are placed by their layer
  }

  // Every build writes a new stamp, so that an open page reloads; the
  // setting switches the reloading off.
  void everyBuildWritesANewStamp() {
    const QString dir = Built();
    const TJson first = ReadJson(dir + "output/quolvex_Stamp.json");
    QCOMPARE(first["Reload"].get<int>(), 1);
    TScopedScriptedMessages msgs;
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    const TJson second = ReadJson(dir + "output/quolvex_Stamp.json");
    QVERIFY(std::stoll(second["Stamp"].get<std::string>()) > std::stoll(first["Stamp"].get<std::string>()));

    QTemporaryDir ini;
    QFile config(ini.filePath("Config.ini"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[System]\r\nReloadOnRefresh=0\r\n");
    config.close();
    TSettingConfig off(config.fileName());
    TSettingConfig* shipped = App().Config;
    App().Config = &off;
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    App().Config = shipped;
    QCOMPARE(ReadJson(dir + "output/quolvex_Stamp.json")["Reload"].get<int>(), 0);
  }

  // The reference render: what the game shows, drawn by the designer's code.
  void renderDrawsTheScene_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("screen size") << QSize() << 1 << QPoint(0, 0);
    QTest::newRow("twice") << QSize(640, 480) << 2 << QPoint(0, 0);
    QTest::newRow("wider window") << QSize(760, 480) << 2 << QPoint(60, 0);
  }
  void renderDrawsTheScene() {
    QFETCH(QSize, size);
    QFETCH(int, scale);
    QFETCH(QPoint, origin);
    TScopedScriptedMessages msgs;
    const QImage image = RenderProjectFolder(Project(), size);
    QCOMPARE(image.size(), size.isEmpty() ? QSize(320, 240) : size);
    auto at = [&](int x, int y) { return image.pixel(origin + QPoint(x, y) * scale); };
    QCOMPARE(at(8, 8), qRgb(0, 0, 0));                   // the sheet's first frame, marked top-left
    QCOMPARE(at(23, 23), qRgb(255, 255, 255));           // ... and bottom-right, stretched twice
    QCOMPARE(at(171, 9), KelDraw::kPlaceholder);          // an image without a picture
    QCOMPARE(at(15, 110), qRgb(255, 255, 255));          // the hidden spirit is not drawn
    QCOMPARE(at(300, 18), qRgb(0, 255, 0));              // an empty text shows its background only
    QCOMPARE(at(0, 0), qRgb(0, 0, 0));                   // the transparent panel's dashed border
    QCOMPARE(at(2, 0), qRgb(255, 255, 255));
    QCOMPARE(at(12, 5), qRgb(255, 255, 255));            // ... and nothing of its body
    QCOMPARE(at(160, 225), KelDraw::ButtonFaceColor());  // the opaque panel's body
    QCOMPARE(at(65, 35), at(13, 13));                    // the upper layer's spirit covers the lower's
    if (origin.x() > 0) QCOMPARE(image.pixel(5, 100), qRgb(0, 0, 0));  // beyond the scene: black
  }

  void renderRefusesAFolderWithoutProject() {
    TScopedScriptedMessages msgs;
    QVERIFY(RenderProjectFolder(FTmp.filePath("nothing-here")).isNull());
    QCOMPARE(msgs.Errors().size(), 1);
  }

  // The command: what it was asked is checked before anything is drawn, and
  // nothing is written when the drawing failed.
  void renderCommandExitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("written");
    QTest::newRow("drawn") << QStringList{"@project", "@out"} << 0 << true;
    QTest::newRow("drawn at a size") << QStringList{"@project", "@out", "--size", "100x50"} << 0 << true;
    QTest::newRow("no output file") << QStringList{"@project"} << 2 << false;
    QTest::newRow("bad size") << QStringList{"@project", "@out", "--size", "100"} << 2 << false;
    QTest::newRow("unknown option") << QStringList{"@project", "@out", "--scale"} << 2 << false;
    QTest::newRow("no project") << QStringList{"@missing", "@out"} << 1 << false;
  }
  void renderCommandExitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(bool, written);
    const QString out = FTmp.filePath(QString("out-%1.png").arg(++FCopies));
    for (QString& a : args)
      a = a == "@project" ? Project() : a == "@out" ? out : a == "@missing" ? FTmp.filePath("missing") : a;
    TScopedScriptedMessages msgs;
    QCOMPARE(RunRenderCommand(args), code);
    QCOMPARE(QFileInfo::exists(out), written);
    if (args.contains("--size") && written) QCOMPARE(QImage(out).size(), QSize(100, 50));
  }
};

QTEST_MAIN(TestSceneRender)
#include "test_scene_render.moc"
