/*
 * Builds the fixture projects exactly as the build command does, and checks what the builds write.
 * initTestCase copies the program folder from QX_PROGRAM_SOURCE and creates the globals once for
 * the whole run. Each test copies a fixture into its own numbered folder under FWork, so no two
 * builds share files. The clean current and older projects are built lazily once; their outputs
 * serve both the data-driven JSON pointer checks and the comparison with faulty projects. Content
 * snapshots of save/ check that builds move or rewrite only what they should. Other tests drive
 * the scene and resource parts directly, check the usage codes of RunBuildCommand, and run the
 * staged executable with no display.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <nlohmann/json.hpp>

#include "model/uKelScenePart.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResPart.h"
#include "app/uCliBuild.h"
#include "app/uGlobals.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"
#include "common/copy_tree.h"

// The command-line build end to end: hand-made projects of both formats
// (fixtures in data/clibuild/) are copied into a temporary folder and built
// through the same function the command runs; the outputs are then read back
// key by key, and the data scripts byte for byte.
namespace {

using TJson = nlohmann::json;

// QX_TEST_SOURCE_DIR is a compile-time string, joined here to the literal that follows it.
const QString kFixtures = QStringLiteral(QX_TEST_SOURCE_DIR "/data/clibuild/");

// The seven JSON outputs in the order in which the data scripts join them.
const QStringList kJsonFiles = {"quolvex_Project.json", "quolvex_Layer.json",
                                "quolvex_GroupList.json", "quolvex_Object.json",
                                "quolvex_Image.json", "quolvex_GameTxt.json",
                                "quolvex_Voice.json"};

// A missing or unreadable file reads as an empty array, so it compares equal to an empty file.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first. A failing QVERIFY here returns only from this helper.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Relative path -> content hash of every file below `folder`.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  // Files, hidden ones included, are hashed with SHA-1 and keyed by their path relative to folder,
  // such as "Unloaded/Layer00005.xml". Two snapshots are equal only when they hold the same files
  // with the same contents.
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] =
        QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha1);
  }
  return files;
}

// A solid green w by h picture, so the build can read its size; the image rows expect 16 by 8 for
// 00001.png.
void Png(const QString& path, int w, int h) {
  QDir().mkpath(QFileInfo(path).path());
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::green);
  QVERIFY(image.save(path, "PNG"));
}

TJson ReadJson(const QString& path) {
  // With exceptions off, malformed or empty input gives a discarded value instead of throwing, and
  // CheckJson tests for that value.
  return TJson::parse(Bytes(path).toStdString(), nullptr, false);
}

// The lines of a file as a text reader sees them (LF or CR LF, no empty
// line after a final line break).
QList<QByteArray> Lines(QByteArray bytes) {
  // For example, "a\r\nb\r\n" loses its final \n, is split into "a\r" and "b\r", and ends as ["a",
  // "b"].
  if (bytes.isEmpty()) return {};
  if (bytes.endsWith('\n')) bytes.chop(1);
  QList<QByteArray> lines = bytes.split('\n');
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  return lines;
}

// Rows of (output file, JSON pointer, expected JSON text or "absent").
void AddJsonColumns() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("pointer");
  // The expected text is parsed as JSON, so string values carry their own quotes, as in
  // R"("Quest")".
  QTest::addColumn<QString>("expected");  // JSON text; "absent" for a missing key
}

void CurrentProjectRows() {
  AddJsonColumns();
  auto row = [](const char* name, const char* file, const char* pointer, const char* expected) {
    QTest::newRow(name) << file << pointer << expected;
  };
  // The project: its folder's name, texts as strings, sizes as numbers.
  row("project name", "quolvex_Project.json", "/Property/ProjectName", R"("Quest")");
  row("scene width", "quolvex_Project.json", "/Property/GameSceneWidth", "1280");
  row("screen fit", "quolvex_Project.json", "/Property/ScreenFitMode", "1");
  row("non-ASCII title", "quolvex_Project.json", "/Property/title", R"("游戏 Ünï")");
  // The output has no Event key at all, rather than an empty object.
  row("no empty event object", "quolvex_Project.json", "/Event", "absent");
  // Layers 1, 3 and 4: the array index is the layer ID.
  row("layer list", "quolvex_Layer.json", "/LayerList/0", "{}");
  row("layer hole", "quolvex_Layer.json", "/LayerList/2", "{}");
  row("layer 1 objects", "quolvex_Layer.json", "/LayerList/1/ObjectList", "[2,3,4]");
  row("layer 3 objects", "quolvex_Layer.json", "/LayerList/3/ObjectList", "[5,6]");
  row("layer 3 name", "quolvex_Layer.json", "/LayerList/3/Property/LayerName", R"("Front")");
  // A layer without spirits still has its list, as an empty array rather than a missing key.
  row("empty layer has an empty list", "quolvex_Layer.json", "/LayerList/4/ObjectList", "[]");
  row("no layer 5", "quolvex_Layer.json", "/LayerList/5", "absent");
  // Group 7 is used by no spirit: dropped.
  row("one group", "quolvex_GroupList.json", "/GroupList/1", "absent");
  row("group keys", "quolvex_GroupList.json", "/GroupList/0",
      R"({"GroupID":1,"GroupName":"Team ü","ObjectList":[2,5]})");
  // Spirit 2 is placed relative to spirit 5, which is read later.
  row("no spirit 1", "quolvex_Object.json", "/ObjectList/1", "{}");
  row("relation kept", "quolvex_Object.json", "/ObjectList/2/Property/OriginID", "5");
  row("centre maps to 5", "quolvex_Object.json", "/ObjectList/2/Property/OriginPos", "5");
  row("left top maps to 1", "quolvex_Object.json", "/ObjectList/2/Property/SelfPos", "1");
  row("offset x", "quolvex_Object.json", "/ObjectList/2/Property/offX", "10");
  row("offset y", "quolvex_Object.json", "/ObjectList/2/Property/offY", "-5");
  row("placed left", "quolvex_Object.json", "/ObjectList/2/Property/Left", "130");
  row("placed top", "quolvex_Object.json", "/ObjectList/2/Property/Top", "60");
  row("image type", "quolvex_Object.json", "/ObjectList/2/Property/ObjectType", "2");
  row("image file", "quolvex_Object.json", "/ObjectList/2/Property/ImageFileID", "1");
  row("text frames", "quolvex_Object.json", "/ObjectList/2/Property/TextFrames", R"("")");
  row("group", "quolvex_Object.json", "/ObjectList/2/Property/GroupID", "1");
  row("data", "quolvex_Object.json", "/ObjectList/2/Property/Data", R"("d✓")");
  // An empty mousedown event is written as the spirit's own ID, 2.
  row("empty event is own ID", "quolvex_Object.json", "/ObjectList/2/Event/mousedown", "2");
  row("fixed option canclick", "quolvex_Object.json", "/ObjectList/2/Option/canclick", "0");
  row("fixed option visbale", "quolvex_Object.json", "/ObjectList/2/Option/visbale", "1");
  row("empty option is 0", "quolvex_Object.json", "/ObjectList/2/Option/tag", "0");
  row("index in layer", "quolvex_Object.json", "/ObjectList/6/Property/IndexOfLayer", "2");
  // Text spirit: orange font, colour bytes and text forms.
  row("text type", "quolvex_Object.json", "/ObjectList/3/Property/ObjectType", "4");
  row("non-ASCII name", "quolvex_Object.json", "/ObjectList/3/Property/ObjectName", R"("标题")");
  row("text", "quolvex_Object.json", "/ObjectList/3/Property/Text", R"("Hi é ✓")");
  row("font red", "quolvex_Object.json", "/ObjectList/3/Property/FontColorR", "255");
  row("font green", "quolvex_Object.json", "/ObjectList/3/Property/FontColorG", "128");
  row("font blue", "quolvex_Object.json", "/ObjectList/3/Property/FontColorB", "0");
  // The three font bytes, 255, 128 and 0, are also written as the hex text FF, 80 and 00.
  row("font colour text", "quolvex_Object.json", "/ObjectList/3/Property/FontColor", R"("#FF8000")");
  row("back colour text", "quolvex_Object.json", "/ObjectList/3/Property/BackColor", R"("#102030")");
  row("back alpha", "quolvex_Object.json", "/ObjectList/3/Property/BackColorA", "128");
  // The background has an alpha value but the font has none.
  row("no font alpha", "quolvex_Object.json", "/ObjectList/3/Property/FontColorA", "absent");
  // Panel docked right.
  row("panel align", "quolvex_Object.json", "/ObjectList/4/Property/Align", "3");
  row("panel has no origin", "quolvex_Object.json", "/ObjectList/4/Property/OriginID", "absent");
  row("image text", "quolvex_Object.json", "/ObjectList/6/Property/GameTxtID", "1");
  row("image text style", "quolvex_Object.json", "/ObjectList/6/Property/GameTxtStyle", "1");
  row("hidden", "quolvex_Object.json", "/ObjectList/5/Option/visbale", "0");
  // Resources: item 2 is empty; no voice list at all.
  row("image 1", "quolvex_Image.json", "/ImageFileList/1",
      R"({"bmp":"00001.png","w_all":16,"h_all":8,"w":1,"h":1,"frame_all":1,"content":""})");
  // Image ID 2 has no item, so its slot is an empty object.
  row("empty image", "quolvex_Image.json", "/ImageFileList/2", "{}");
  row("image 3 content", "quolvex_Image.json", "/ImageFileList/3/content", R"("c")");
  row("text resource", "quolvex_GameTxt.json", "/GameTxtList/1/Text", R"("你好")");
  row("text resource colour", "quolvex_GameTxt.json", "/GameTxtList/1/ColorG", "128");
  // The voice list exists but is empty.
  row("no voices", "quolvex_Voice.json", "/VoiceFileList", "[]");
}

void OlderProjectRows() {
  AddJsonColumns();
  auto row = [](const char* name, const char* file, const char* pointer, const char* expected) {
    QTest::newRow(name) << file << pointer << expected;
  };
  // The name comes from the folder name, which OlderProject gives as "OldGame".
  row("project name from folder", "quolvex_Project.json", "/Property/ProjectName", R"("OldGame")");
  row("scene width", "quolvex_Project.json", "/Property/GameSceneWidth", "1000");
  row("title", "quolvex_Project.json", "/Property/title", R"("Old game")");
  row("layer", "quolvex_Layer.json", "/LayerList/1/Property/LayerName", R"("Main")");
  // Object 2 (old type 5) is dropped; the others keep their IDs.
  row("converted objects", "quolvex_Layer.json", "/LayerList/1/ObjectList", "[1,3]");
  row("dropped object", "quolvex_Object.json", "/ObjectList/2", "{}");
  row("nine-grid wins over frame style", "quolvex_Object.json", "/ObjectList/1/Property/L9", "4");
  row("nine-grid is not a number spirit", "quolvex_Object.json", "/ObjectList/1/Property/FrameStyle", "0");
  row("text after a dropped one", "quolvex_Object.json", "/ObjectList/3/Property/IndexOfLayer", "2");
  row("text type", "quolvex_Object.json", "/ObjectList/3/Property/ObjectType", "4");
  row("text colour", "quolvex_Object.json", "/ObjectList/3/Property/FontColor", R"("#FF8000")");
  row("text", "quolvex_Object.json", "/ObjectList/3/Property/Text", R"("Olá")");
  row("image", "quolvex_Image.json", "/ImageFileList/1/bmp", R"("hero.png")");
  row("voice", "quolvex_Voice.json", "/VoiceFileList/1/file", R"("beep.wav")");
  row("text resource", "quolvex_GameTxt.json", "/GameTxtList/1/ColorR", "255");
  // The group list is present but empty.
  row("no groups", "quolvex_GroupList.json", "/GroupList", "[]");
}
}  // namespace

class TestCliBuild : public QObject {
  Q_OBJECT
 private:
  // A single temporary directory for the whole run, holding the program copy and the work folder.
  QTemporaryDir FTmp;
  QString FWork;
  // Counts the copies made so far, so each fixture copy gets its own parent folder.
  int FCopies = 0;

  // A copy of a fixture project in a fresh parent folder, under `name`.
  QString CopyFixture(const QString& fixture, const QString& name) {
    // For example, the second copy named Quest goes to FWork/2/Quest/. The numbered parent lets
    // the same project name be copied again, since the folder's name becomes the project's name.
    const QString dir = QString("%1/%2/%3/").arg(FWork).arg(++FCopies).arg(name);
    CopyTree(kFixtures + fixture, dir);
    return dir;
  }
  // The current-format fixture with its two pictures.
  QString CurrentProject(const QString& name = "Quest") {
    const QString dir = CopyFixture("current", name);
    // The pictures are generated here at the sizes the image rows expect: 16 by 8 and 40 by 30.
    Png(dir + "assets/bmp/00001.png", 16, 8);
    Png(dir + "assets/bmp/00003.png", 40, 30);
    // Creates the empty sound folder, as the fixture has no sounds.
    QDir().mkpath(dir + "assets/wav");
    return dir;
  }
  // The older-format fixture with its picture and sound.
  QString OlderProject(const QString& name = "OldGame") {
    const QString dir = CopyFixture("older", name);
    Png(dir + "assets/bmp/hero.png", 16, 8);
    // Placeholder bytes stand in for the sound file the older project refers to.
    WriteBytes(dir + "assets/wav/beep.wav", "RIFF....WAVE");
    return dir;
  }

  // The clean current project, built once for the key-by-key rows.
  QString FBuiltCurrent;
  // Builds on the first call only. A failed build leaves the field empty and logs the captured
  // errors, so each later call tries again, and the tests that need the build fail their own
  // isEmpty checks.
  const QString& BuiltCurrent() {
    if (FBuiltCurrent.isEmpty()) {
      TScopedScriptedMessages msgs;
      const QString dir = CurrentProject();
      if (BuildProjectFolder(dir) == cbrSuccess) FBuiltCurrent = dir;
      else qWarning() << msgs.Errors();
    }
    return FBuiltCurrent;
  }
  QString FBuiltOlder;
  const QString& BuiltOlder() {
    if (FBuiltOlder.isEmpty()) {
      TScopedScriptedMessages msgs;
      const QString dir = OlderProject();
      if (BuildProjectFolder(dir) == cbrSuccess) FBuiltOlder = dir;
      else qWarning() << msgs.Errors();
    }
    return FBuiltOlder;
  }

  // Reads the current data row. An empty dir means the reference build failed. The expected text
  // is parsed and compared as a JSON value, so spacing and key order in the rows do not matter.
  static void CheckJson(const QString& dir) {
    QFETCH(QString, file);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    QVERIFY2(!dir.isEmpty(), "the build failed");
    const TJson doc = ReadJson(dir + "output/" + file);
    QVERIFY2(!doc.is_discarded(), qPrintable(file + " is not JSON"));
    const TJson::json_pointer ptr(pointer.toStdString());
    if (expected == "absent") {
      // For "absent" rows the pointer must not exist in the output.
      QVERIFY2(!doc.contains(ptr), qPrintable(pointer));
      return;
    }
    QVERIFY2(doc.contains(ptr), qPrintable(pointer + " missing"));
    const TJson want = TJson::parse(expected.toStdString());
    QVERIFY2(doc.at(ptr) == want, qPrintable(QString("%1: %2, expected %3")
                                                  .arg(pointer, QString::fromStdString(doc.at(ptr).dump()), expected)));
  }

 private slots:
  // The program folder is copied from QX_PROGRAM_SOURCE, so builds never write into the source
  // folder.
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    const QString program = FTmp.path() + "/program/";
    QVERIFY(CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE"), program));
    FWork = FTmp.path() + "/work";
    SetProgramDir(program);
    CreateGlobals();
    SetProjectState(psNone);
  }
  void cleanupTestCase() { FreeGlobals(); }

  // ---------------------------------------------------------- current format

  void currentProjectOutputs_data() { CurrentProjectRows(); }
  // Every row of the data table checks the same single build.
  void currentProjectOutputs() { CheckJson(BuiltCurrent()); }

  void outputsAreAsciiWithEscapes() {
    const QString dir = BuiltCurrent();
    QVERIFY(!dir.isEmpty());
    for (const QString& file : kJsonFiles) {
      const QByteArray bytes = Bytes(dir + "output/" + file);
      QVERIFY2(!bytes.isEmpty(), qPrintable(file));
      for (char c : bytes) QVERIFY2(uchar(c) < 0x80, qPrintable(file));
    }
    // The text spirit's non-ASCII name from the rows must appear in this escaped form.
    QVERIFY(Bytes(dir + "output/quolvex_Object.json").contains("\\u6807\\u9898"));  // the text spirit's name
  }

  void dataScriptsJoinTheSevenFiles() {
    const QString dir = BuiltCurrent();
    QVERIFY(!dir.isEmpty());
    QByteArray full, min;
    for (const QString& file : kJsonFiles) {
      // chopped(5) drops ".json", giving for example "var quolvex_Project = ".
      const QByteArray var = "var " + file.chopped(5).toLatin1() + " = ";
      // For example, a file with the lines "{" and "}" adds "var quolvex_Project =
      // \r\n{\r\n}\r\n;\r\n" to the full script and "var quolvex_Project = {};" to the minified
      // one.
      full += var + "\r\n";
      min += var;
      for (const QByteArray& line : Lines(Bytes(dir + "output/" + file))) {
        full += line + "\r\n";
        min += line;
      }
      full += ";\r\n";
      min += ";";
    }
    // The minified script ends with a single line break after the last file.
    min += "\r\n";
    QCOMPARE(Bytes(dir + "output/quolvex_data.js"), full);
    QCOMPARE(Bytes(dir + "output/quolvex_data.min.js"), min);
    // Both scripts are also written into assets/bmp/ with identical bytes.
    QCOMPARE(Bytes(dir + "assets/bmp/quolvex_data.js"), full);
    QCOMPARE(Bytes(dir + "assets/bmp/quolvex_data.min.js"), min);
  }

  // Nothing needed repairing: the build must not touch the project's files.
  void cleanProjectKeepsItsFiles() {
    TScopedScriptedMessages msgs;
    const QString dir = CurrentProject();
    const auto before = Snapshot(dir + "save");
    // Taken before the build, to show that the recent-projects file is not rewritten.
    const QByteArray history = Bytes(ProgramDir() + "History.txt");
    // The store pointer must be the same object after the build, so the build neither replaces nor
    // frees it.
    TSettingHistory* historyStore = App().History;
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    QCOMPARE(Snapshot(dir + "save"), before);
    // Neither the recent-projects list nor the project's settings file is written.
    QCOMPARE(Bytes(ProgramDir() + "History.txt"), history);
    QCOMPARE(App().History, historyStore);
    QVERIFY(!QFileInfo::exists(dir + "Project.txt"));
    QVERIFY(msgs.Errors().isEmpty());
    // No yes/no/cancel question is asked during the build.
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 0);
    // The build leaves the global project state and folder as they were before it.
    QCOMPARE(ProjectState(), psNone);
    QVERIFY(ProjectDir().isEmpty());
  }

  // A misnamed layer file and a stray one load under their layers' IDs; the
  // build saves the repair and gives exactly the outputs of the clean files.
  void repairedLayerFilesAreSavedAndBuildTheSame() {
    const QString clean = BuiltCurrent();
    QVERIFY(!clean.isEmpty());
    TScopedScriptedMessages msgs;
    const QString dir = CurrentProject();
    // Layer 3 saved under layer 9's name, and layer 4 under a name with no ID.
    QVERIFY(QFile::rename(dir + "save/Layer00003.xml", dir + "save/Layer00009.xml"));
    QVERIFY(QFile::rename(dir + "save/Layer00004.xml", dir + "save/LayerX.xml"));
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    const QStringList layers = QDir(dir + "save").entryList({"Layer*.xml"}, QDir::Files, QDir::Name);
    // After the build each layer file is back under its own ID, and the renamed files are gone.
    QCOMPARE(layers, QStringList({"Layer00001.xml", "Layer00003.xml", "Layer00004.xml"}));
    // The project was rewritten with it, without the group no spirit uses.
    const QByteArray project = Bytes(dir + "save/Project.xml");
    QVERIFY(project.contains("Team"));
    // The group that no spirit uses is left out of the rewritten Project.xml.
    QVERIFY(!project.contains("Nobody"));
    for (const QString& file : kJsonFiles)
      QVERIFY2(ReadJson(dir + "output/" + file) == ReadJson(clean + "output/" + file), qPrintable(file));
  }

  // Files that hold what cannot be loaded: the build never duplicates,
  // renumbers or deletes anything, reports the file, and builds the rest;
  // --strict turns the report into a failure. Builds again find the same.
  void unloadableFilesAreReportedAndKept_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("file");      // named in the report
    QTest::addColumn<QString>("movedTo");   // in save/Unloaded/, when moved aside
    QTest::addColumn<bool>("sameOutputs");  // as the clean project's
    // Each row holds a fault kind, the save/ file the report must name, the name it gets in
    // Unloaded/ when it is moved aside (empty when it stays), and whether the outputs still match
    // the clean build.
    QTest::newRow("copy claiming another layer's ID") << "idCopy" << "Layer00005.xml" << "Layer00005.xml" << true;
    QTest::newRow("backup (copy)") << "Layer00003 (copy).xml" << "Layer00003 (copy).xml" << "Layer00003 (copy).xml" << true;
    QTest::newRow("backup - Copy") << "Layer00003 - Copy.xml" << "Layer00003 - Copy.xml" << "Layer00003 - Copy.xml" << true;
    QTest::newRow("backup _old") << "Layer00003_old.xml" << "Layer00003_old.xml" << "Layer00003_old.xml" << true;
    // Raising the ID to 10000 keeps the file in place but drops layer 4 from the outputs.
    QTest::newRow("layer ID too large") << "bigLayer" << "Layer00004.xml" << QString() << false;
    QTest::newRow("spirit ID too large") << "bigSpirit" << "Layer00003.xml" << QString() << false;
    QTest::newRow("stray layer without ID") << "stray" << "LayerX.xml" << QString() << true;
    // Removing a picture is reported against the image list file, not against the picture.
    QTest::newRow("missing picture") << "noPicture" << "ResImage.xml" << QString() << false;
  }
  void unloadableFilesAreReportedAndKept() {
    QFETCH(QString, fault);
    QFETCH(QString, file);
    QFETCH(QString, movedTo);
    QFETCH(bool, sameOutputs);
    const QString clean = BuiltCurrent();
    QVERIFY(!clean.isEmpty());
    const QString dir = CurrentProject();
    const QString save = dir + "save/";
    const QByteArray layer3 = Bytes(save + "Layer00003.xml");
    QByteArray faulty;
    // layer3 is const, so a copy is made and edited. The copy claims layer 1's ID and is saved as
    // Layer00005.xml.
    if (fault == "idCopy") faulty = QByteArray(layer3).replace(R"(Name="ID" Value="3")", R"(Name="ID" Value="1")");
    // The backup rows store an exact copy of layer 3 under a backup-style name, which is both the
    // fault and the file.
    if (fault.startsWith("Layer00003")) faulty = layer3;
    if (fault == "stray") faulty = "<?xml version=\"1.0\"?>\n<Layer/>\n";
    // The two ID rows below edit the existing file in place instead.
    if (!faulty.isEmpty()) WriteBytes(save + file, faulty);
    if (fault == "bigLayer")
      WriteBytes(save + file, Bytes(save + file).replace(R"(Name="ID" Value="4")", R"(Name="ID" Value="10000")"));
    if (fault == "bigSpirit")
      WriteBytes(save + file, Bytes(save + file).replace(R"(Name="ID" Value="6")", R"(Name="ID" Value="10000")"));
    if (fault == "noPicture") QVERIFY(QFile::remove(dir + "assets/bmp/00003.png"));
    // Taken after the fault is set up, so every round is compared with the faulty folder.
    const auto before = Snapshot(save);

    // The first build strict: the same build, failed for the report. Then
    // plain builds: a file moved aside is reported once, the others each time.
    for (int round = 0; round < 3; ++round) {
      TScopedScriptedMessages msgs;
      // Round 0 passes true as the second argument and must fail; rounds 1 and 2 are plain builds
      // and must succeed.
      QCOMPARE(BuildProjectFolder(dir, round == 0), int(round == 0 ? cbrFailure : cbrSuccess));
      // The faults show up as report messages, never as errors.
      QCOMPARE(msgs.Errors(), QStringList());
      const QString report = msgs.Messages().join("\n");
      // Round 0 always names the file. Later rounds name it only when it stayed in place; for
      // example, the idCopy file is moved aside in round 0, so rounds 1 and 2 do not load or
      // report it.
      QVERIFY2(report.contains("save/" + file) == (round == 0 || movedTo.isEmpty()), qPrintable(report));
      // Nothing was renumbered, duplicated or deleted.
      auto after = Snapshot(save);
      if (!movedTo.isEmpty()) {
        // The moved file must have the original's content; it is then put back under its old key,
        // so the whole snapshot can be compared with the one taken before.
        QCOMPARE(after.take("Unloaded/" + movedTo), before.value(file));
        QVERIFY(!after.contains(file));
        after[file] = before.value(file);
      }
      QCOMPARE(after, before);
      if (sameOutputs)
        for (const QString& json : kJsonFiles)
          QVERIFY2(ReadJson(dir + "output/" + json) == ReadJson(clean + "output/" + json), qPrintable(json));
    }
    // The clean list has entries 0 to 4; with layer 4 unloaded it ends at layer 3, which makes
    // four entries.
    if (fault == "bigLayer") QCOMPARE(ReadJson(dir + "output/quolvex_Layer.json")["LayerList"].size(), size_t(4));
  }

  // An image whose file is missing stays an empty item that keeps its
  // reference: a save writes it back, and the picture is there again once
  // the file is.
  void missingPictureKeepsItsReference() {
    TScopedScriptedMessages msgs;
    const QString dir = CurrentProject();
    const QString picture = dir + "assets/bmp/00003.png";
    const QByteArray pictureBytes = Bytes(picture);
    QVERIFY(QFile::remove(picture));
    // The exact element for image 3, which a save must write back unchanged while the picture is
    // missing.
    const QByteArray element =
        R"(<ImageRes ID="3" ImageFile="00003.png" Name="base" ImageWidth="40" ImageHeight="30" )"
        R"(HorzFrameCount="1" VertFrameCount="1" TotalFrameCount="1" ImageContent="c" Description=""/>)";
    QVERIFY(Bytes(dir + "save/ResImage.xml").contains(element));
    // The project folder is set before the resource part opens the project.
    SetProjectDir(dir);
    {
      TKelImgRes images;
      TKelResPart part(images);
      QVERIFY(part.OpenProject(dir));
      QVERIFY(images.ImgItem(2)->Empty());
      // The missing picture gives exactly one report line.
      QCOMPARE(part.LoadReport().Lines().size(), 1);
      // Renaming another image and marking the part edited makes the save rewrite ResImage.xml
      // completely.
      images.ImgItem(0)->SetName("renamed");  // an edit elsewhere rewrites the file
      part.SetEdited(true);
      QVERIFY(part.SaveProject());
      QVERIFY(Bytes(dir + "save/ResImage.xml").contains(element));
      QVERIFY(part.CloseProject());
    }
    // Restoring the picture makes the same reference load as a full item again.
    WriteBytes(picture, pictureBytes);
    {
      TKelImgRes images;
      TKelResPart part(images);
      QVERIFY(part.OpenProject(dir));
      QVERIFY(!images.ImgItem(2)->Empty());
      QCOMPARE(images.ImgItem(2)->ImageContent(), QString("c"));
      // With the picture back, the open reports nothing.
      QVERIFY(part.LoadReport().IsEmpty());
      QVERIFY(part.CloseProject());
    }
    SetProjectDir(QString());
  }

  // The folder's name is the project's name, also in Project.xml.
  void renamedFolderNamesTheProject() {
    TScopedScriptedMessages msgs;
    const QString dir = CurrentProject("Renamed");
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    QCOMPARE(ReadJson(dir + "output/quolvex_Project.json")["Property"]["ProjectName"], TJson("Renamed"));
    // The new name is also saved into Project.xml, not only written to the output.
    QVERIFY(Bytes(dir + "save/Project.xml").contains(R"(Value="Renamed")"));
  }

  // A save that fails part-way (Project.xml written, a layer file not) must
  // leave the scene edited, so that the rest is still saved, and asked about.
  void failedSaveLeavesTheSceneEdited() {
    TScopedScriptedMessages msgs;
    const QString dir = CurrentProject();
    // The misnamed file makes the open repair the layer, so the scene starts out edited.
    QVERIFY(QFile::rename(dir + "save/Layer00003.xml", dir + "save/Layer00009.xml"));
    // A folder standing at the layer file's path makes that one write fail, after Project.xml has
    // been written.
    QVERIFY(QDir().mkpath(dir + "save/Layer00003.xml"));
    TKelScenePart scene;
    SetProjectDir(dir);
    QVERIFY(scene.OpenProject(dir));
    QVERIFY(scene.IsEdited());
    QVERIFY(!scene.SaveProject());
    QVERIFY(scene.IsEdited());
    QVERIFY(QDir(dir + "save/Layer00003.xml").removeRecursively());
    QVERIFY(scene.SaveProject());
    QVERIFY(!scene.IsEdited());
    QVERIFY(QFileInfo(dir + "save/Layer00003.xml").isFile());
    // The successful save writes the layer under its proper name and removes the misnamed file.
    QVERIFY(!QFileInfo::exists(dir + "save/Layer00009.xml"));
    QVERIFY(scene.CloseProject());
    SetProjectDir(QString());
  }

  // A new project takes the first "<prefix>N" that no file or folder of the
  // projects folder has.
  void newProjectTakesTheFirstFreeName_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    // For example, a file named Project1 together with a folder named Project2 gives Project3, and
    // a gap at Project1 is used first.
    QTest::newRow("empty") << QStringList() << QStringList() << "Project1";
    QTest::newRow("a file takes the name") << QStringList() << QStringList({"Project1"}) << "Project2";
    QTest::newRow("folder and file") << QStringList({"Project1"}) << QStringList({"Project2"}) << "Project3";
    QTest::newRow("a gap is used") << QStringList({"Project2"}) << QStringList() << "Project1";
  }
  void newProjectTakesTheFirstFreeName() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    TScopedScriptedMessages msgs;
    const QString projects = ProgramDir() + "Projects/";
    // Leftovers from other tests are cleared, so only this row's names are taken.
    QDir(projects).removeRecursively();
    for (const QString& f : folders) QVERIFY(QDir().mkpath(projects + f));
    for (const QString& f : files) WriteBytes(projects + f, "x");
    TKelScenePart scene;
    QVERIFY(scene.NewProject());
    QCOMPARE(scene.NewProjectName(), name);
    // A freshly created project does not count as edited.
    QVERIFY(!scene.IsEdited());
    QVERIFY(scene.CloseProject());
    QDir(projects).removeRecursively();
  }

  // ---------------------------------------------------------- older format

  void olderProjectOutputs_data() { OlderProjectRows(); }
  void olderProjectOutputs() { CheckJson(BuiltOlder()); }

  void olderProjectIsConvertedOnce() {
    const QString dir = BuiltOlder();
    QVERIFY(!dir.isEmpty());
    // After conversion save/ holds only the current-format files.
    const QStringList saved = QDir(dir + "save").entryList(QDir::Files, QDir::Name);
    QCOMPARE(saved, QStringList({"Layer00001.xml", "Project.xml", "ResImage.xml", "ResText.xml",
                                 "ResVoice.xml"}));
    // The converted Project.xml records the folder's name.
    QVERIFY(Bytes(dir + "save/Project.xml").contains(R"(Value="OldGame")"));
    // A second build finds a current project and changes nothing in "save/".
    TScopedScriptedMessages msgs;
    const auto before = Snapshot(dir + "save");
    QCOMPARE(BuildProjectFolder(dir), int(cbrSuccess));
    // The second build leaves save/ unchanged to the byte.
    QCOMPARE(Snapshot(dir + "save"), before);
  }

  // ---------------------------------------------------------- failures

  void failuresExitNonZeroWithTheMessage_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("messageKey");
    // Each row pairs a scenario with the message key whose text, looked up through GetMsg, must
    // appear in the errors, so the check follows the language file.
    QTest::newRow("missing folder") << "missing" << "OpenPrjFail_NotExists";
    QTest::newRow("malformed layer file") << "badLayer" << "OpenPrjFail_UI";
    QTest::newRow("unknown spirit type") << "badType" << "OpenPrjFail_UI";
    QTest::newRow("malformed image list") << "badImages" << "OpenPrjFail_ResImage";
    QTest::newRow("older project without sound folder") << "noWav" << "OpenPrjFail_Version1";
    QTest::newRow("repair cannot be saved") << "saveBlocked" << "SavePrjFail_UI";
    QTest::newRow("output file cannot be written") << "blocked" << "Err_BuildJS_Spirit";
  }
  void failuresExitNonZeroWithTheMessage() {
    QFETCH(QString, scenario);
    QFETCH(QString, messageKey);
    TScopedScriptedMessages msgs;
    QString dir;
    if (scenario == "missing") {
      // A path that is never created.
      dir = FWork + "/no/such/project/";
    } else if (scenario == "noWav") {
      dir = OlderProject();
      QVERIFY(QDir(dir + "assets/wav").removeRecursively());
    } else {
      dir = CurrentProject();
      // Truncated XML that cannot be parsed.
      if (scenario == "badLayer") WriteBytes(dir + "save/Layer00003.xml", "<Layer><PropertyList>");
      // A layer whose only spirit has a type of 42, which the build does not know.
      if (scenario == "badType")
        WriteBytes(dir + "save/Layer00004.xml",
                   R"(<Layer><PropertyList><Property Name="ID" Value="4"/></PropertyList>)"
                   R"(<SpiritList><Spirit><PropertyList><Property Name="SpiritType" Value="42"/>)"
                   R"(</PropertyList></Spirit></SpiritList></Layer>)");
      if (scenario == "badImages") WriteBytes(dir + "save/ResImage.xml", "<ImageResList><ImageRes");
      if (scenario == "saveBlocked") {
        // The misnamed file must be saved under its layer's name, where a folder stands.
        QVERIFY(QFile::rename(dir + "save/Layer00003.xml", dir + "save/Layer00009.xml"));
        QVERIFY(QDir().mkpath(dir + "save/Layer00003.xml"));
      }
      // A folder with content stands at the path of one output file.
      if (scenario == "blocked") QVERIFY(QDir().mkpath(dir + "output/quolvex_Object.json/x"));
    }
    // A missing project has no snapshot; an empty map is used instead.
    const auto before = QFileInfo::exists(dir) ? Snapshot(dir) : QMap<QString, QByteArray>();
    QCOMPARE(BuildProjectFolder(dir), int(cbrFailure));
    const QString errors = msgs.Errors().join("\n");
    QVERIFY2(errors.contains(GetMsg(messageKey)), qPrintable(errors));
    // No data script is written when the build fails.
    QVERIFY(!QFileInfo::exists(dir + "output/quolvex_data.js"));
    if (scenario == "noWav") QCOMPARE(Snapshot(dir), before);  // the old project stays as it was
    // The misnamed layer file is still there when its repair could not be saved.
    if (scenario == "saveBlocked") QVERIFY(QFileInfo::exists(dir + "save/Layer00009.xml"));
    // Even after a failure the project state goes back to none.
    QCOMPARE(ProjectState(), psNone);
  }

  void usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // Wrong arguments give the usage code, while --help succeeds.
    QTest::newRow("no folder") << QStringList() << int(cbrUsage);
    QTest::newRow("two folders") << QStringList({"a", "b"}) << int(cbrUsage);
    QTest::newRow("unknown option") << QStringList({"--fast"}) << int(cbrUsage);
    QTest::newRow("strict without folder") << QStringList({"--strict"}) << int(cbrUsage);
    QTest::newRow("help") << QStringList({"--help"}) << int(cbrSuccess);
  }
  void usage() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    TScopedScriptedMessages msgs;
    QCOMPARE(RunBuildCommand(args), code);
    // These runs report nothing through the message system.
    QVERIFY(msgs.Entries().isEmpty());
  }

  // The real program, with no display and no platform chosen.
  void commandLineProgram() {
    // QX_STAGED_PROGRAM names the folder of the built program; the test is skipped when the
    // executable is not there.
    const QString exe = qEnvironmentVariable("QX_STAGED_PROGRAM") + "/quolvex-cli";
    if (!QFileInfo(exe).isExecutable()) QSKIP("quolvex-cli is not built");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a platform or a display variable the command must still run.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    auto run = [&](const QStringList& args, QByteArray* err) {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(exe, args);
      // A two-minute timeout returns -100 and a crash returns -200, so neither can be mistaken for
      // the exit codes checked below.
      if (!p.waitForFinished(120000)) return -100;
      *err = p.readAllStandardError();
      return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -200;
    };
    const QString dir = CurrentProject();
    QByteArray err;
    // Exit code 0 for a successful build, which also writes the minified data script.
    QCOMPARE(run({"build", dir}, &err), 0);
    QVERIFY2(QFileInfo::exists(dir + "output/quolvex_data.min.js"), err.constData());
    // A missing folder exits with code 1 and prints a message to standard error.
    QCOMPARE(run({"build", FWork + "/nowhere"}, &err), 1);
    QVERIFY2(!err.trimmed().isEmpty(), err.constData());
    // "build" with no folder exits with code 2.
    QCOMPARE(run({"build"}, &err), 2);
  }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestCliBuild)
#include "test_clibuild.moc"
