/*
 * Builds a small script project in a temporary folder once, then checks the command-line analysis
 * functions against it: ProjectScriptFiles for the file order, and CompleteAt, HintAt,
 * DefinitionAt and OutlineOf for the text they print and their exit codes. initTestCase must run
 * first, because every test reads the files it writes, and FProject, FEdit and FMain hold the
 * paths they share. BadArguments instead runs the built program as a separate process, and it is
 * skipped when that program cannot be found.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/analysis/uCliAnalysis.h"
#include "editor/analysis/uScriptAnalysis.h"

// The command-line analysis on a project folder: "js" scripts in the order
// of "FilesOrd.txt", the engine list of an "Edit" folder, and the answers as
// the commands print them.
namespace {

// Creates the parent folders first, because QFile::open does not create missing directories. A
// failed QVERIFY returns only from this helper, so the test is marked failed but its caller goes
// on.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

class TestAnalysisCli : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  // FProject is the project root, FEdit the engine-list folder with a trailing slash so that file
  // names can be appended to it directly, and FMain the main script that the queries below point
  // into.
  QString FProject, FEdit, FMain;

 private slots:
  void initTestCase() {
    FProject = FDir.filePath("Game");
    FEdit = FDir.filePath("Edit/");
    FMain = FProject + "/js/gamemain.js";
    Write(FEdit + "quolvex_func.js", "var quolvex = {\n  wait: function(ms) {}\n};\n");
    Write(FMain,
          "// The game.\n"
          "var score = 0;\n"
          "function Player(name) {\n"
          "  this.name = name;\n"
          "}\n"
          "Player.prototype.jump = function(height) {\n"
          "  this.\n"
          "};\n"
          "var p = new Player('a');\n"
          "p.jump(1, \n"
          "helperB();\n");
    Write(FProject + "/js/b.js", "function helperB(x) {}\n");
    Write(FProject + "/js/sub/a.js", "var fromA = { go: function() {} };\n");
    // An order written on another machine: matched below "js".
    Write(FProject + "/FilesOrd.txt", "C:\\Old\\Game\\js\\gamemain.js\r\nC:\\Old\\Game\\js\\sub\\a.js\r\n");
  }

  // b.js is not named in FilesOrd.txt, so it follows the two listed files.
  void ProjectOrder() {
    const QStringList files = ProjectScriptFiles(FProject);
    QStringList names;
    for (const QString& file : files) names << QDir(FProject + "/js").relativeFilePath(file);
    QCOMPARE(names, QStringList({"gamemain.js", "sub/a.js", "b.js"}));
  }

  void Complete() {
    // Top level of the document: keywords (none here), own names, engine, then the other files in order.
    TCliAnswer answer = CompleteAt(FMain, 11, 1, FProject, FEdit);
    QCOMPARE(answer.ExitCode, 0);
    QCOMPARE(answer.Out, QString("score\tvariable\n"
                                 "Player\tfunction\t(name)\n"
                                 "p\tvariable\n"
                                 "quolvex\tobject\n"
                                 "fromA\tobject\n"
                                 "helperB\tfunction\t(x)\n"));
    // "this." inside the prototype method.
    answer = CompleteAt(FMain, 7, 8, FProject, FEdit);
    QCOMPARE(answer.Out, QString("name\tvariable\njump\tfunction\t(height)\n"));
    // Without the project only the file itself.
    answer = CompleteAt(FMain, 11, 1, QString(), FEdit);
    QCOMPARE(answer.Out, QString("score\tvariable\nPlayer\tfunction\t(name)\np\tvariable\n"));
  }

  void Hint() {
    // Column 11 comes after "p.jump(1, ". The single comma before the caret makes the printed
    // argument index 1, followed by the matching signature.
    const TCliAnswer answer = HintAt(FMain, 10, 11, FProject, FEdit);
    QCOMPARE(answer.ExitCode, 0);
    QCOMPARE(answer.Out, QString("1\njump(height)\n"));
  }

  void Definition() {
    // Column 4 of "p.jump" falls on the "u" of jump. The answer 6:18 is the "j" of
    // "Player.prototype.jump", because "Player.prototype." takes 17 characters.
    TCliAnswer answer = DefinitionAt(FMain, 10, 4, FProject, FEdit);  // p.jump
    QCOMPARE(answer.Out, FMain + ":6:18\n");
    answer = DefinitionAt(FMain, 11, 3, FProject, FEdit);  // helperB in b.js
    // cleanPath makes the expected text match the printed path character for character. Column 10
    // is where "helperB" starts after "function ".
    QCOMPARE(answer.Out, QDir::cleanPath(FProject + "/js/b.js") + ":1:10\n");
    answer = DefinitionAt(FMain, 1, 1, FProject, FEdit);  // a comment: no name there
    QCOMPARE(answer.ExitCode, 1);
    QVERIFY(!answer.Error.isEmpty());
  }

  void Outline() {
    const TCliAnswer answer = OutlineOf(FMain);
    // Each nesting level adds two spaces, and the last field is the line of the name. jump is
    // listed under prototype, which is listed under Player.
    QCOMPARE(answer.Out, QString("score\tvariable\t2\n"
                                 "Player(name)\tfunction\t3\n"
                                 "  name\tvariable\t4\n"
                                 "  prototype\tunknown\t6\n"
                                 "    jump(height)\tfunction\t6\n"
                                 "p\tvariable\t9\n"));
  }

  // Missing files or folders exit with 1, and malformed arguments exit with 2. In each case the
  // message column only has to appear somewhere in standard error.
  void BadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList{"complete", "/no/such.js", "1", "1"} << 1 << "file not found";
    QTest::newRow("missing file, outline") << QStringList{"outline", "/no/such.js"} << 1 << "file not found";
    QTest::newRow("missing project") << QStringList{"definition", "@main", "1", "1", "--project", "/no/dir"} << 1
                                     << "project folder not found";
    QTest::newRow("line past the end") << QStringList{"complete", "@main", "99", "1"} << 2 << "has no line 99";
    QTest::newRow("not a number") << QStringList{"hint", "@main", "x", "1"} << 2 << "numbers from 1";
    QTest::newRow("too few words") << QStringList{"complete", "@main"} << 2 << "expected FILE LINE COLUMN";
  }

  // Through the real program: message on standard error, non-zero exit code.
  void BadArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // When QX_STAGED_PROGRAM is unset, the path becomes "/quolvex-cli" at the root, and unless a
    // program exists there the test is skipped rather than failed.
    const QString cli = qEnvironmentVariable("QX_STAGED_PROGRAM") + "/quolvex-cli";
    if (!QFileInfo(cli).isExecutable()) QSKIP("quolvex-cli is not built");
    // "@main" in the data rows stands for the real main script, which is substituted here.
    args.replaceInStrings("@main", FMain);
    QProcess process;
    process.start(cli, args);
    // The 60-second limit makes a program that hangs fail this test instead of blocking the run.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), code);
    QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(message), qPrintable(message));
  }
};

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
