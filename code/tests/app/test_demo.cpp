#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/uCliBuild.h"
#include "app/uDemoProject.h"
#include "app/uGlobals.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelScenePart.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"
#include "resources/uKelVoiRes.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingBase.h"
#include "shell/uSettingDemo.h"
#include "common/copy_tree.h"

// The demo projects shipped in the program folder: every entry of the demo
// menu is a project of the current format that builds without a message,
// and the built files shipped with it are exactly what a build produces, so
// a user can serve a demo at once without building it first.
namespace {

// What a build writes: the seven JSON files and the data scripts, which are
// also copied beside the pictures.
const QStringList kBuiltFiles = {
    "output/quolvex_Project.json", "output/quolvex_Layer.json",  "output/quolvex_GroupList.json",
    "output/quolvex_Object.json",  "output/quolvex_Image.json",  "output/quolvex_GameTxt.json",
    "output/quolvex_Voice.json",   "output/quolvex_data.js",     "output/quolvex_data.min.js",
    "assets/bmp/quolvex_data.js",  "assets/bmp/quolvex_data.min.js", "output/quolvex_Render.json"};
// The build stamp changes with every build (an open page reloads when it
// does): it is written but not shipped.
const QString kStampFile = QStringLiteral("output/quolvex_Stamp.json");

QString ProgramSource() { return qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/"; }

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies a folder tree, leaving out the files a build writes.
void CopyWithoutBuiltFiles(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString rel = QDir(from).relativeFilePath(src);
    if (kBuiltFiles.contains(rel)) continue;
    QDir().mkpath(QFileInfo(to + rel).path());
    QFile::copy(src, to + rel);
  }
}

// Relative path -> bytes of every file below `folder`.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = Bytes(path);
  }
  return files;
}

// Every demo folder the menu lists, in both languages, with the languages
// that list it.
QMap<QString, QStringList> DemoFolders() {
  QMap<QString, QStringList> folders;
  const TSettingDemo demo(ProgramSource() + "Demos/Demo.ini");
  for (const QString& language : demo.SectionNames())
    for (const QString& line : demo.ListFor(language))
      folders[TSettingMenuList::ResolveTarget(TSettingMenuList::TargetOf(line), ProgramSource())]
          << language;
  return folders;
}

}  // namespace

class TestDemo : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FTmp;
  int FCopies = 0;

  // A copy of a shipped demo without its built files, in a fresh parent
  // folder under the demo's own name (the project is named after its folder).
  QString CopyDemo(const QString& shipped) {
    const QString name = QDir(shipped).dirName();
    const QString dir = QString("%1/work/%2/%3/").arg(FTmp.path()).arg(++FCopies).arg(name);
    CopyWithoutBuiltFiles(shipped, dir);
    return dir;
  }

 private slots:
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    const QString program = FTmp.path() + "/program/";
    QVERIFY(CopyTree(ProgramSource(), program));
    SetProgramDir(program);
    CreateGlobals();
    SetProjectState(psNone);
  }
  void cleanupTestCase() { FreeGlobals(); }

  void bothLanguagesListEveryDemo() {
    const QMap<QString, QStringList> folders = DemoFolders();
    QVERIFY(!folders.isEmpty());
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
      QStringList languages = it.value();
      languages.sort();
      QCOMPARE(languages, QStringList({"Chinese", "English"}));
      QVERIFY2(QFileInfo::exists(it.key() + "save/Project.xml"), qPrintable(it.key()));
    }
  }

  void demoBuildsToItsShippedOutput_data() {
    QTest::addColumn<QString>("shipped");
    for (const QString& folder : DemoFolders().keys())
      QTest::newRow(qPrintable(QDir(folder).dirName())) << folder;
  }
  void demoBuildsToItsShippedOutput() {
    QFETCH(QString, shipped);
    const QString dir = CopyDemo(shipped);
    const auto before = Snapshot(dir);

    TScopedScriptedMessages msgs;
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    QVERIFY2(msgs.Errors().isEmpty(), qPrintable(msgs.Errors().join('\n')));
    QVERIFY2(msgs.Messages().isEmpty(), qPrintable(msgs.Messages().join('\n')));
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNo), 0);
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 0);
    QCOMPARE(msgs.Count(TScriptedMessages::kChangeID), 0);

    // Byte for byte: nothing a build writes depends on the day or the folder.
    for (const QString& file : kBuiltFiles) {
      const QByteArray built = Bytes(dir + file);
      QVERIFY2(!built.isEmpty(), qPrintable(file + " was not built"));
      QVERIFY2(built == Bytes(shipped + file), qPrintable(file + " differs from the shipped one"));
    }
    // The shipped files need no repair: the build rewrote none of them.
    auto after = Snapshot(dir);
    for (const QString& file : kBuiltFiles) after.remove(file);
    QVERIFY2(after.remove(kStampFile) == 1, "the build wrote no stamp");
    QVERIFY(!QFileInfo::exists(shipped + kStampFile));
    QCOMPARE(after.keys(), before.keys());
    for (const QString& file : before.keys())
      QVERIFY2(after.value(file) == before.value(file), qPrintable(file + " was rewritten"));
  }

  // Read and written again in full, a demo's scene and resource files keep
  // their bytes: only the time of the save changes.
  void demoFilesKeepTheirBytesWhenSavedAgain_data() { demoBuildsToItsShippedOutput_data(); }
  void demoFilesKeepTheirBytesWhenSavedAgain() {
    QFETCH(QString, shipped);
    const QString dir = CopyDemo(shipped);
    const auto withoutSaveTime = [](const QByteArray& bytes) {
      static const QRegularExpression saveTime(QStringLiteral("SaveTime=\"[^\"]*\""));
      return QString::fromUtf8(bytes).replace(saveTime, QStringLiteral("SaveTime=\"\""));
    };
    TScopedScriptedMessages msgs;
    SetProjectDir(dir);
    TKelImgRes images;
    TKelTxtRes texts;
    TKelVoiRes voices;
    TKelResPart parts[] = {TKelResPart(images), TKelResPart(texts), TKelResPart(voices)};
    TKelResCollectionsLookup lookup(&images, &texts);
    lookup.Register();
    TKelScenePart scene;
    for (TKelResPart& part : parts) QVERIFY(part.OpenProject(dir));
    QVERIFY(scene.OpenProject(dir));
    scene.Project().SetIsEdited(true);
    for (TKelLayer* layer : scene.Project().Layers()) layer->SetIsEdited(true);
    QVERIFY(scene.SaveProject());
    for (TKelResPart& part : parts) {
      part.SetEdited(true);
      QVERIFY(part.SaveProject());
    }
    QCOMPARE(msgs.Errors(), QStringList());
    const QStringList files = QDir(shipped + "save").entryList(QDir::Files);
    QVERIFY(files.contains("Project.xml") && files.contains("Layer00001.xml") && files.contains("ResImage.xml"));
    for (const QString& file : files)
      QCOMPARE(withoutSaveTime(Bytes(dir + "save/" + file)), withoutSaveTime(Bytes(shipped + "save/" + file)));
    for (TKelResPart& part : parts) QVERIFY(part.CloseProject());
    QVERIFY(scene.CloseProject());
    SetProjectDir(QString());
  }

  // Both start pages load the engine, then every script of the demo's "js"
  // folder, then the data script.
  void startPagesLoadEveryScript_data() {
    QTest::addColumn<QString>("page");
    for (const QString& folder : DemoFolders().keys())
      for (const char* page : {"index.html", "server.html"})
        QTest::newRow(qPrintable(QDir(folder).dirName() + "/" + page)) << folder + page;
  }
  void startPagesLoadEveryScript() {
    QFETCH(QString, page);
    const QString folder = QFileInfo(page).path() + "/";
    static const QRegularExpression script(
        QStringLiteral("<script type=\"text/javascript\" src=\"([^\"]+)\"></script>"));
    QStringList sources;
    for (auto m = script.globalMatch(QString::fromUtf8(Bytes(page))); m.hasNext();)
      sources << m.next().captured(1);
    QVERIFY(sources.size() >= 3);
    QCOMPARE(sources.first(), QString("/quolvex/quolvex.min.js"));
    QCOMPARE(sources.last(), QString("output/quolvex_data.min.js"));
    QStringList scripts = sources.mid(1, sources.size() - 2);
    QCOMPARE(scripts.first(), QString("js/gamemain.js"));
    for (const QString& src : scripts) QVERIFY2(QFileInfo::exists(folder + src), qPrintable(src));
    QStringList onDisk;
    for (const QString& name : QDir(folder + "js").entryList({"*.js"}, QDir::Files)) onDisk << "js/" + name;
    scripts.sort();
    onDisk.sort();
    QCOMPARE(scripts, onDisk);
  }

  // Choosing a demo twice makes two copies under free names. Each copy's
  // event script and script lines follow its name, its settings name the
  // demo, it builds without a message, and the shipped demo never changes.
  void copiesTakeFreeNamesAndLeaveTheDemo() {
    const QString shipped = ProgramDir() + "Demos/StarCatch/";
    const auto before = Snapshot(shipped);
    const QString projects = FTmp.path() + "/projects/";
    TScopedScriptedMessages msgs;
    QCOMPARE(CopyDemoProject(shipped, projects), projects + "StarCatch/");
    const QString second = CopyDemoProject(shipped, projects);
    QCOMPARE(second, projects + "StarCatch2/");
    QVERIFY(QFileInfo::exists(projects + "StarCatch/js/StarCatch_Event.js"));
    QVERIFY(QFileInfo::exists(second + "js/StarCatch2_Event.js"));
    QVERIFY(!QFileInfo::exists(second + "js/StarCatch_Event.js"));
    for (const char* page : {"index.html", "server.html"}) {
      const QByteArray text = Bytes(second + page);
      QVERIFY2(text.contains("src=\"js/StarCatch2_Event.js\""), page);
      QVERIFY2(!text.contains("StarCatch_Event.js"), page);
    }
    QCOMPARE(DemoOriginOf(TBaseTxtSetting(second + "Project.txt")), shipped);
    QCOMPARE(DemoOriginOf(TBaseTxtSetting(shipped + "Project.txt")), QString());
    QCOMPARE(BuildProjectFolder(second), int(cbrSuccess));
    QVERIFY2(msgs.Errors().isEmpty(), qPrintable(msgs.Errors().join('\n')));
    QCOMPARE(Snapshot(shipped), before);
  }

  void failedCopyIsReportedAndRemoved() {
    const QString shipped = ProgramDir() + "Demos/StarCatch/";
    const QString notAFolder = FTmp.path() + "/plain-file";
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TScopedScriptedMessages msgs;
    QCOMPARE(CopyDemoProject(shipped, notAFolder), QString());
    QCOMPARE(msgs.Count(TScriptedMessages::kError), 1);
    QVERIFY(msgs.Entries().first().lines.contains(notAFolder + "/StarCatch/"));
    QVERIFY(QFileInfo(notAFolder).isFile());
  }
};

QTEST_MAIN(TestDemo)
#include "test_demo.moc"
