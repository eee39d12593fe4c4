/*
 * Tests the data-script build. JoinDataScripts turns each JSON input into a var assignment,
 * producing a full script with CRLF lines and a minified one. BuildDataScript reads the inputs
 * from the project's output folder and writes both scripts there and into assets/bmp. BuildAll
 * runs a save callback, then each work part's BuildOutput in order, then the script build, between
 * the window lock hooks. Before each test, init points the program and project folders at a fresh
 * tree; cleanup clears the project and the hooks again.
 */
#include <QtTest>

#include "run/uDataScript.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uWorkPart.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // "<missing>" lets a comparison tell a missing file from an empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  // Parent folders are created first, so callers can write deep paths such as output/ or
  // assets/bmp/ straight away.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A work part that records its BuildOutput calls and answers as told.
class TFakePart : public TWorkPart {
 public:
  // Each fake appends its name to the shared log when BuildOutput runs and returns the result it
  // was given. Its other project actions always succeed.
  TFakePart(QStringList* log, QString name, bool ok) : FLog(log), FName(std::move(name)), FOk(ok) {}
  bool NewProject() override { return true; }
  bool OpenProject(const QString&) override { return true; }
  bool SaveProject() override { return true; }
  bool CloseProject() override { return true; }
  bool BuildOutput() override {
    FLog->append(FName);
    return FOk;
  }
  bool IsEdited() const override { return false; }

 private:
  // The log belongs to the test and outlives every part.
  QStringList* FLog;
  QString FName;
  bool FOk;
};

}  // namespace

class TestDataScript : public QObject {
  Q_OBJECT

  QTemporaryDir FTmp;
  // Both folders end with a slash, so sub-paths are formed by plain concatenation.
  QString FProgram, FProject;

  // The seven inputs, each a one-line object naming its file.
  void WriteInputs() {
    // The inputs go under output/, which is where BuildDataScript reads them; each file's text
    // names the file so its place in the script can be checked.
    for (const QString& name : DataScriptInputs())
      WriteAll(FProject + "output/" + name, "{\"f\": \"" + name.toUtf8() + "\"}");
  }

 private slots:
  void init() {
    QVERIFY(FTmp.isValid());
    FProgram = FTmp.path() + "/prog/";
    FProject = FProgram + "Projects/Game/";
    // Wipes the whole temporary folder, including the previous test's files; mkpath then recreates
    // it.
    QDir(FTmp.path()).removeRecursively();
    QDir().mkpath(FProject);
    SetProgramDir(FProgram);
    SetProjectDir(FProject);
  }
  void cleanup() {
    SetProjectDir(QString());
    // The counting lambdas capture locals of a finished test by reference, so the hooks must not
    // outlive it.
    SetWindowsLockHooks(nullptr, nullptr);
  }

  // How the lines of one JSON file land in the two scripts.
  void joinsLines_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QByteArray>("min");
    // The full script is the header "var quolvex_Project = " and CRLF, each input line followed by
    // CRLF, then ";" and CRLF. The minified one joins the lines without breaks and keeps their
    // indentation.
    QTest::newRow("one line") << QByteArray("{\"a\": 1}")
                              << QByteArray("var quolvex_Project = \r\n{\"a\": 1}\r\n;\r\n")
                              << QByteArray("var quolvex_Project = {\"a\": 1};");
    QTest::newRow("empty file") << QByteArray() << QByteArray("var quolvex_Project = \r\n;\r\n")
                                << QByteArray("var quolvex_Project = ;");
    // "{\r\n  \"a\": 1\r\n}\r\n" splits into three lines. The final break adds no empty line, and
    // the minified text keeps the two spaces: {  "a": 1}.
    QTest::newRow("indented, CR LF, final break")
        << QByteArray("{\r\n  \"a\": 1\r\n}\r\n")
        << QByteArray("var quolvex_Project = \r\n{\r\n  \"a\": 1\r\n}\r\n;\r\n")
        << QByteArray("var quolvex_Project = {  \"a\": 1};");
    // LF and a lone CR count as line breaks just like CRLF.
    QTest::newRow("LF and lone CR") << QByteArray("[\n1,\r2\n]")
                                    << QByteArray("var quolvex_Project = \r\n[\r\n1,\r\n2\r\n]\r\n;\r\n")
                                    << QByteArray("var quolvex_Project = [1,2];");
    // The blank line survives as its own CRLF in the full script but vanishes from the minified
    // one.
    QTest::newRow("blank line kept in full script")
        << QByteArray("{\n\n}\n") << QByteArray("var quolvex_Project = \r\n{\r\n\r\n}\r\n;\r\n")
        << QByteArray("var quolvex_Project = {};");
    QTest::newRow("non-ASCII bytes unchanged")
        << QByteArray("\"\xe6\xb8\xb8\xff\"") << QByteArray("var quolvex_Project = \r\n\"\xe6\xb8\xb8\xff\"\r\n;\r\n")
        << QByteArray("var quolvex_Project = \"\xe6\xb8\xb8\xff\";");
  }
  void joinsLines() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, full);
    QFETCH(QByteArray, min);
    // A single input takes the first variable name, quolvex_Project.
    const TDataScripts scripts = JoinDataScripts({json});
    QCOMPARE(scripts.Full, full);
    // Each minified script ends with one CRLF.
    QCOMPARE(scripts.Min, min + "\r\n");
  }

  void joinsSevenFilesInOrderOnOneMinifiedLine() {
    QList<QByteArray> files;
    QByteArray longJson = "[\n";
    // With "[", "  0" and "]", each file has 503 lines.
    for (int i = 0; i < 500; ++i) longJson += "  " + QByteArray::number(i) + ",\n";
    longJson += "  0\n]\n";
    for (int i = 0; i < 7; ++i) files.append(longJson);
    const TDataScripts scripts = JoinDataScripts(files);

    // The only line break is the final one, so all seven assignments sit on a single line.
    QCOMPARE(scripts.Min.count('\n'), 1);
    QVERIFY(scripts.Min.endsWith("];\r\n"));
    const QStringList vars = {"quolvex_Project", "quolvex_Layer", "quolvex_GroupList", "quolvex_Object",
                              "quolvex_Image", "quolvex_GameTxt", "quolvex_Voice"};
    qsizetype last = -1;
    for (const QString& v : vars) {
      // Positions rising in the full script prove the variables appear in the listed order.
      const qsizetype at = scripts.Full.indexOf("var " + v.toUtf8() + " = \r\n");
      QVERIFY2(at > last, qPrintable(v));
      last = at;
      QVERIFY(scripts.Min.contains("var " + v.toUtf8() + " = [  0,  1,"));
    }
    // Each file gives 1 header line, 503 content lines and 1 ";" line, each ending in CRLF: 505 ×
    // 7 = 3535.
    QCOMPARE(scripts.Full.count("\r\n"), 7 * (1 + 503 + 1));
  }

  void buildWritesBothScriptsAndTheirCopies() {
    TScopedScriptedMessages msgs;
    WriteInputs();
    // A stale copy in assets/bmp must be overwritten with the new full script.
    WriteAll(FProject + "assets/bmp/quolvex_data.js", "old");
    QVERIFY(BuildDataScript());

    const QByteArray full = ReadAll(FProject + "output/quolvex_data.js");
    const QByteArray min = ReadAll(FProject + "output/quolvex_data.min.js");
    QVERIFY(full.startsWith("var quolvex_Project = \r\n{\"f\": \"quolvex_Project.json\"}\r\n;\r\n"));
    QVERIFY(min.endsWith("var quolvex_Voice = {\"f\": \"quolvex_Voice.json\"};\r\n"));
    QCOMPARE(ReadAll(FProject + "assets/bmp/quolvex_data.js"), full);
    QCOMPARE(ReadAll(FProject + "assets/bmp/quolvex_data.min.js"), min);
    // A waiting message is shown exactly once and closed again by the end.
    QCOMPARE(msgs.Count(TScriptedMessages::kWaiting), 1);
    QVERIFY(!msgs.WaitOpen());
    QVERIFY(msgs.Errors().isEmpty());
  }

  // An input that can't be read is reported and leaves the old scripts alone.
  void unreadableInputKeepsOldScripts() {
    TScopedScriptedMessages msgs;
    WriteInputs();
    QFile::remove(FProject + "output/quolvex_GameTxt.json");
    WriteAll(FProject + "output/quolvex_data.js", "old full");
    WriteAll(FProject + "output/quolvex_data.min.js", "old min");

    // With GameTxt missing, the build fails with one error naming that file and rewrites neither
    // script.
    QVERIFY(!BuildDataScript());
    QCOMPARE(msgs.Errors().size(), 1);
    QVERIFY(msgs.Errors().first().contains("quolvex_GameTxt.json"));
    QVERIFY(!msgs.WaitOpen());
    QCOMPARE(ReadAll(FProject + "output/quolvex_data.js"), QByteArray("old full"));
    QCOMPARE(ReadAll(FProject + "output/quolvex_data.min.js"), QByteArray("old min"));
  }

  void buildWithoutProjectDoesNothing() {
    TScopedScriptedMessages msgs;
    SetProjectDir(QString());
    // Without a project the build fails without any message.
    QVERIFY(!BuildDataScript());
    QVERIFY(msgs.Entries().isEmpty());
  }

  // Save first, then the parts in order, then the script; the first failure
  // stops the road and the windows are enabled again whatever happened.
  void buildAllStopsAtFirstFailure_data() {
    QTest::addColumn<int>("saveResult");
    // Index into names of the part whose BuildOutput returns false; -1 means none fails.
    QTest::addColumn<int>("failingPart");  // -1: none
    QTest::addColumn<QStringList>("built");
    QTest::addColumn<bool>("result");
    const QStringList all = {"scene", "image", "text", "voice"};
    QTest::newRow("all succeed") << 0 << -1 << all << true;
    // A nonzero save result counts as failure. No part is built and the windows are never
    // disabled.
    QTest::newRow("save fails") << 1 << -1 << QStringList() << false;
    QTest::newRow("image fails") << 0 << 1 << QStringList{"scene", "image"} << false;
    // Voice is the last part, so all four run, yet the result is false and no script is written.
    QTest::newRow("voice fails") << 0 << 3 << all << false;
  }
  void buildAllStopsAtFirstFailure() {
    QFETCH(int, saveResult);
    QFETCH(int, failingPart);
    QFETCH(QStringList, built);
    QFETCH(bool, result);
    TScopedScriptedMessages msgs;
    WriteInputs();
    int disabled = 0, enabled = 0;
    // The hooks count how often the windows are disabled and enabled.
    SetWindowsLockHooks([&] { ++disabled; }, [&] { ++enabled; });

    QStringList log;
    // The unique_ptr vector owns the parts, and road holds the same parts as raw pointers in build
    // order.
    std::vector<std::unique_ptr<TFakePart>> parts;
    QList<TWorkPart*> road;
    const QStringList names = {"scene", "image", "text", "voice"};
    for (int i = 0; i < names.size(); ++i) {
      parts.push_back(std::make_unique<TFakePart>(&log, names[i], i != failingPart));
      road.append(parts.back().get());
    }
    int saves = 0;
    // The save callback returns an int where 0 means success; it must run exactly once in every
    // case.
    QCOMPARE(BuildAll([&] { ++saves; return saveResult; }, road), result);
    QCOMPARE(saves, 1);
    QCOMPARE(log, built);
    QCOMPARE(QFile::exists(FProject + "output/quolvex_data.js"), result);
    // The windows are disabled once only when saving succeeds, and always enabled as often as
    // disabled.
    QCOMPARE(disabled, saveResult == 0 ? 1 : 0);
    QCOMPARE(enabled, disabled);
  }

  void copiesStartPagesOverExistingOnes() {
    WriteAll(FProgram + "Web/index.html", "<html>start</html>");
    WriteAll(FProgram + "Web/server.html", "<html>server</html>");
    WriteAll(FProject + "index.html", "edited by the user");
    // index.html and server.html are copied from the program's Web folder into the project,
    // replacing the user's edited index.html.
    CopyStartPages();
    QCOMPARE(ReadAll(FProject + "index.html"), QByteArray("<html>start</html>"));
    QCOMPARE(ReadAll(FProject + "server.html"), QByteArray("<html>server</html>"));
  }

  void missingStartPageIsSkipped() {
    WriteAll(FProgram + "Web/server.html", "<html>server</html>");
    // A start page missing from Web is skipped, and the other is still copied.
    CopyStartPages();
    QVERIFY(!QFile::exists(FProject + "index.html"));
    QCOMPARE(ReadAll(FProject + "server.html"), QByteArray("<html>server</html>"));
  }

  // The project sub-folders exist once asked for, and are empty paths while
  // no project is open.
  void folderHelpers_data() {
    QTest::addColumn<QString>("sub");
    // Each row carries a helper's address as void*. folderHelpers casts it back to a function
    // returning QString and calls it.
    QTest::addColumn<void*>("helper");
    QTest::newRow("images") << "assets/bmp/" << reinterpret_cast<void*>(&ImageAssetsDir);
    QTest::newRow("voices") << "assets/wav/" << reinterpret_cast<void*>(&VoiceAssetsDir);
    QTest::newRow("save") << "save/" << reinterpret_cast<void*>(&SaveDir);
    QTest::newRow("output") << "output/" << reinterpret_cast<void*>(&OutputDir);
  }
  void folderHelpers() {
    QFETCH(QString, sub);
    QFETCH(void*, helper);
    const QString path = reinterpret_cast<QString (*)()>(helper)();
    QCOMPARE(path, FProject + sub);
    // Calling a helper leaves its sub-folder existing on disk.
    QVERIFY(QFileInfo(path).isDir());
  }
  void folderHelpersWithoutProject() {
    SetProjectDir(QString());
    // With no project, every helper, ProjectSettingFile included, returns an empty path.
    for (const QString& dir : {ImageAssetsDir(), VoiceAssetsDir(), SaveDir(), OutputDir(), ProjectSettingFile()})
      QVERIFY(dir.isEmpty());
    // ProjectSubDir returns a null string for an empty base. With false as its last argument, it
    // returns the path without creating the folder.
    QCOMPARE(ProjectSubDir(QString(), "save", true), QString());
    QCOMPARE(ProjectSubDir(FProject, "convert/", false), FProject + "convert/");
    QVERIFY(!QFileInfo::exists(FProject + "convert"));
    // ProjectsDir depends only on the program folder, so it still answers without a project.
    QCOMPARE(ProjectsDir(), FProgram + "Projects/");
  }
};

QTEST_GUILESS_MAIN(TestDataScript)
#include "test_datascript.moc"
