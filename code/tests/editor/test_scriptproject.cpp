/*
 * Tests the script-project helpers on strings and on files in temporary folders. The text
 * functions are checked as pure transforms: header recognition, function splitting, ID and
 * script-block edits applied through ApplyTextEdits, and path comparisons. The file steps go
 * through a TProject built on a TScriptAnalysis and pointed at a folder with SetProjectDir. Only
 * then does the test call MoveEventFunctions, LoadFileOrder, SaveFileOrder, FollowRename or
 * SyncFileOrder; PrepareScripts is static and needs no project.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/analysis/uScriptAnalysis.h"
#include "editor/uScriptProject.h"
#include "editor/uTextEncoding.h"

// The script project on files and text: event-function headers, moving
// event functions out of "gamemain.js", renumbering them, the start page's
// script block, the loading order and path comparisons.
namespace {

// Returns "<missing>" for a file that cannot be opened, so a comparison shows that case instead of
// an empty array.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Truncate makes a rewrite of an existing file leave no old tail, and missing parent folders are
// created first.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
// Builds expected bytes with the same encoder used for the files, so byte comparisons hold for
// each encoding constant.
QByteArray Encoded(const QString& text, int encoding) {
  QByteArray bytes;
  TEncodedText::Encode(text, encoding, &bytes);
  return bytes;
}

// The face name used by most rows; rows under another face pass it explicitly.
const QString kFace = QStringLiteral("quolvex_face");

}  // namespace

class TestScriptProject : public QObject {
  Q_OBJECT

 private slots:
  // face_header is the looser test, true for an assignment of a function or arrow to a member of
  // the face. id is set only when the member name ends in _ followed by digits, as in mousedown_12
  // giving 12.
  void eventHeaders_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("face_header");
    QTest::addColumn<int>("id");  // -1: not an object event header
    QTest::newRow("object event") << "quolvex_face.mousedown_12 = function(x, y) {" << kFace << true << 12;
    QTest::newRow("blanks before =") << "  quolvex_face.ontimer_3   =function(s)" << kFace << true << 3;
    QTest::newRow("project event") << "quolvex_face.onstart = function() {" << kFace << true << -1;
    QTest::newRow("event name with _") << "quolvex_face.key_down_7 = function(k) {" << kFace << true << 7;
    QTest::newRow("arrow function") << "quolvex_face.mouseup_4 = (x, y) => {" << kFace << true << 4;
    QTest::newRow("no function") << "quolvex_face.mousedown_5 = other;" << kFace << false << -1;
    QTest::newRow("name only contains the face") << "my_quolvex_face.mousedown_5 = function() {" << kFace << false << -1;
    QTest::newRow("suffix not a number") << "quolvex_face.mousedown_x = function() {" << kFace << true << -1;
    // The face member comes after an earlier =, so the line is no header although it contains one.
    QTest::newRow("= before .") << "var a = quolvex_face.mousedown_5 = function() {" << kFace << false << -1;
    QTest::newRow("configured face") << "game.mousedown_9 = function() {" << "game" << true << 9;
    QTest::newRow("literal under another face") << "quolvex_face.mousedown_9 = function() {" << "game" << false << -1;
  }
  void eventHeaders() {
    QFETCH(QString, line);
    QFETCH(QString, face);
    QFETCH(bool, face_header);
    QFETCH(int, id);
    QCOMPARE(IsFaceHeader(line, face), face_header);
    int found = -1, start = 0, length = 0;
    const bool strict = IsEventHeader(line, face, &found, &start, &length);
    QCOMPARE(strict, id >= 0);
    // For a strict header, start and length must cover exactly the ID digits, "12" in the first
    // row, which are the characters renumbering replaces.
    if (strict) {
      QCOMPARE(found, id);
      QCOMPARE(line.mid(start, length), QString::number(id));
    }
  }

  // Whole functions move, nothing else; the rest of "gamemain.js" stays as
  // it was, byte for byte.
  void splitMovesWholeFunctions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("moved");
    const QString project = "quolvex_face.onstart = function() {\r\n  go();\r\n};\r\n";
    const QString event5 = "quolvex_face.mousedown_5 = function(x, y) {\r\n  hit(5);\r\n};\r\n";
    const QString event6 = "quolvex_face.mouseup_6 = function(x, y)\r\n {\r\n  if (x) { up(); }\r\n};\r\n";
    const QString last = "quolvex_face.keydown = function(k) {\r\n};\r\n";
    // The blank line between the two event functions stays in Kept, and the moved functions are
    // joined in their order in the source.
    QTest::newRow("events between project functions")
        << project + event5 + "\r\n" + event6 + last << project + "\r\n" + last << event5 + event6;
    // A face header inside an event function's body belongs to the function.
    const QString nested =
        "quolvex_face.ontimer_2 = function(s) {\r\n  quolvex_face.helper = function() { return 1; };\r\n  tick();\r\n};\r\n";
    QTest::newRow("face header inside the body") << nested + last << last << nested;
    // These lines are ordinary text to the splitter and stay where they were around the moved
    // function.
    QTest::newRow("a user's marker-like line stays")
        << "@@@###\r\n" + event5 + "@@@###\r\n" << "@@@###\r\n@@@###\r\n" << event5;
    const QString braces =
        "quolvex_face.mousedown_8 = function() {\r\n  var s = \"}\"; // }\r\n  /* { */ return s;\r\n};\r\n";
    QTest::newRow("braces in strings and comments") << braces + last << last << braces;
    // When the braces never balance, the function stays in Kept and nothing moves.
    QTest::newRow("body never closes") << "quolvex_face.mousedown_5 = function() {\r\n  open(\r\n"
                                       << "quolvex_face.mousedown_5 = function() {\r\n  open(\r\n" << "";
    const QString tail = "quolvex_face.mousedown_5 = function() {\r\n}; var keep = 1;\r\n";
    // Code after the closing }; on the same line keeps the function from moving.
    QTest::newRow("closing line goes on") << tail << tail << "";
    // An event header nested in another function's body is not split out.
    QTest::newRow("inside another function") << "function f() {\r\n" + event5 + "}\r\n"
                                             << "function f() {\r\n" + event5 + "}\r\n" << "";
    // A final line without a break gains CRLF when moved.
    QTest::newRow("last line without break") << "quolvex_face.mousedown_1 = function() {}"
                                             << "" << "quolvex_face.mousedown_1 = function() {}\r\n";
    // In an LF file the moved text keeps LF line ends.
    QTest::newRow("LF file") << "x();\nquolvex_face.mousedown_1 = function() {\n};\n" << "x();\n"
                             << "quolvex_face.mousedown_1 = function() {\n};\n";
  }
  void splitMovesWholeFunctions() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, moved);
    const TEventSplit split = SplitEventFunctions(text, kFace);
    QCOMPARE(split.Kept, kept);
    QCOMPARE(split.Moved, moved);
  }

  // Opening a project moves the functions to the end of the event script;
  // each file keeps its own encoding.
  void moveEventFunctionsKeepsEncodings() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Game";
    // gamemain.js is written as ANSI and the event script as UTF-8 with BOM, and after the move
    // each file must still have its own encoding, byte for byte.
    const QString main = "// 主程序\r\nquolvex_face.onstart = function() {};\r\n"
                         "quolvex_face.mousedown_5 = function() {\r\n  say(\"你好\");\r\n};\r\n";
    WriteBytes(dir + "/js/gamemain.js", Encoded(main, teAnsi));
    WriteBytes(dir + "/js/Game_Event.js", Encoded("// 事件", teUtf8Bom));
    TScriptAnalysis analysis;
    TProject project(analysis);
    project.SetProjectDir(dir);
    QVERIFY(project.MoveEventFunctions());
    QCOMPARE(ReadBytes(dir + "/js/gamemain.js"),
             Encoded("// 主程序\r\nquolvex_face.onstart = function() {};\r\n", teAnsi));
    QCOMPARE(ReadBytes(dir + "/js/Game_Event.js"),
             Encoded("// 事件\r\nquolvex_face.mousedown_5 = function() {\r\n  say(\"你好\");\r\n};\r\n", teUtf8Bom));
    // The moved function has three lines, and all three are reported.
    QCOMPARE(project.MovedLines().size(), 3);
  }

  // When the event script cannot take the functions, "gamemain.js" keeps them.
  void failedEventWriteLosesNothing() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Game";
    const QByteArray main = "quolvex_face.mousedown_5 = function() {\r\n};\r\n";
    WriteBytes(dir + "/js/gamemain.js", main);
    QVERIFY(QDir().mkpath(dir + "/js/Game_Event.js"));  // a folder where the file should be
    TScriptAnalysis analysis;
    TProject project(analysis);
    project.SetProjectDir(dir);
    QString failed;
    // The failing path comes back through the optional out parameter with a false result, while
    // gamemain.js stays byte for byte as written.
    QVERIFY(!project.MoveEventFunctions(&failed));
    QCOMPARE(failed, dir + "/js/Game_Event.js");
    QCOMPARE(ReadBytes(dir + "/js/gamemain.js"), main);
  }

  // Existing standard scripts are never rewritten (a GBK script stays GBK);
  // a missing one is made from its template in the default encoding.
  void prepareCreatesOnlyMissingScripts() {
    QTemporaryDir tmp;
    const QString edit = tmp.path() + "/Edit";
    WriteBytes(edit + "/Sprite.js", "// events\r\n");
    const QString dir = tmp.path() + "/Game";
    const QByteArray gbk = Encoded("var 名字 = 1;\r\n", teAnsi);
    WriteBytes(dir + "/js/gamemain.js", gbk);
    // The event script is named after the folder, here Game_Event.js, and made from Sprite.js in
    // the template folder; with teUtf8Bom the three BOM bytes come before the template text.
    QVERIFY(TProject::PrepareScripts(dir, edit, teUtf8Bom));
    QCOMPARE(ReadBytes(dir + "/js/gamemain.js"), gbk);
    QCOMPARE(ReadBytes(dir + "/js/Game_Event.js"), QByteArray("\xEF\xBB\xBF// events\r\n"));
    // Without templates both are created empty.
    const QString other = tmp.path() + "/Other";
    QDir().mkpath(other);
    // The template folder does not exist here, and with teUtf8 no BOM is written, so both files
    // are empty.
    QVERIFY(TProject::PrepareScripts(other, tmp.path() + "/none", teUtf8));
    QCOMPARE(ReadBytes(other + "/js/gamemain.js"), QByteArray());
    QCOMPARE(ReadBytes(other + "/js/Other_Event.js"), QByteArray());
  }

  // Only the ID digits change: swapped IDs are renumbered at once, blanks
  // stay, and the reverse map gives the text back exactly.
  void renumberEventFunctions() {
    // The commented header line, onstart_5x, whose suffix is not all digits, and other.mousedown_5
    // under another name keep their text; only the first two headers are renumbered.
    const QString text = "quolvex_face.mousedown_5   = function(x) {\r\n};\r\n"
                         "quolvex_face.mouseup_7 = function(x) {\r\n  // quolvex_face.mousedown_5 = function\r\n};\r\n"
                         "quolvex_face.onstart_5x = function() {};\r\n"
                         "other.mousedown_5 = function() {};\r\n";
    // The edits are all computed from the unchanged text before any is applied, so 5 and 7 swap
    // without one overwriting the other.
    const QHash<int, int> swap{{5, 7}, {7, 5}};
    const QString swapped = ApplyTextEdits(text, EventIdEdits(text, kFace, swap));
    QCOMPARE(swapped, QString("quolvex_face.mousedown_7   = function(x) {\r\n};\r\n"
                              "quolvex_face.mouseup_5 = function(x) {\r\n  // quolvex_face.mousedown_5 = function\r\n};\r\n"
                              "quolvex_face.onstart_5x = function() {};\r\n"
                              "other.mousedown_5 = function() {};\r\n"));
    QCOMPARE(ApplyTextEdits(swapped, EventIdEdits(swapped, kFace, swap)), text);
    // Growing an ID from one digit to four shifts the rest of the text, yet the reverse mapping
    // must still give back the original exactly.
    const QString longer = ApplyTextEdits(text, EventIdEdits(text, kFace, {{5, 1234}}));
    QVERIFY(longer.startsWith("quolvex_face.mousedown_1234   = function"));
    QCOMPARE(ApplyTextEdits(longer, EventIdEdits(longer, kFace, {{1234, 5}})), text);
  }

  // The block is the text between the engine line and the data line, and it is replaced with one
  // ScriptLine per script, each followed by the page's own line break. When the data line comes
  // first or the engine line is missing, no edit is made.
  void scriptBlock_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("result");
    const QString engine = "<script src=\"/quolvex/quolvex.min.js\"></script>";
    const QString data = "<script src=\"output/quolvex_data.min.js\"></script>";
    const QString block = ScriptLine("js/gamemain.js") + "\r\n" + ScriptLine("js/sub/a.js") + "\r\n";
    QTest::newRow("block replaced") << "<body>\r\n" + engine + "\r\n<script src=\"old.js\"></script>\r\n" + data + "\r\n"
                                    << true << "<body>\r\n" + engine + "\r\n" + block + data + "\r\n";
    QTest::newRow("LF page, empty block") << engine + "\n" + data + "\n" << true
                                          << engine + "\n" + ScriptLine("js/gamemain.js") + "\n" +
                                                 ScriptLine("js/sub/a.js") + "\n" + data + "\n";
    QTest::newRow("data line first") << data + "\r\n" + engine + "\r\n" << false << QString();
    QTest::newRow("no engine line") << "<body>\r\n" + data + "\r\n" << false << QString();
  }
  void scriptBlock() {
    QFETCH(QString, page);
    QFETCH(bool, found);
    QFETCH(QString, result);
    TTextEdit edit;
    // The edit is filled in only when the block is found, and only then applied.
    QCOMPARE(ScriptBlockEdit(page, {"js/gamemain.js", "js/sub/a.js"}, &edit), found);
    if (found) QCOMPARE(ApplyTextEdits(page, {edit}), result);
  }

  // Letter case is ignored, dir may end in a slash, and a match must end at a segment boundary, so
  // /p/Game2 is not within /p/Game; paths outside dir come back from RebasePath unchanged.
  void pathsCompareWholeSegments_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("within");
    QTest::addColumn<QString>("rebased");  // onto /p/New
    QTest::newRow("inside") << "/p/Game/js/a.js" << "/p/Game" << true << "/p/New/js/a.js";
    // The part below the folder keeps its own letter case: JS stays upper case.
    QTest::newRow("letter case") << "/p/game/JS/a.js" << "/p/Game/" << true << "/p/New/JS/a.js";
    QTest::newRow("longer name") << "/p/Game2/js/a.js" << "/p/Game" << false << "/p/Game2/js/a.js";
    QTest::newRow("the folder itself") << "/p/Game" << "/p/Game" << true << "/p/New";
    QTest::newRow("shorter") << "/p/Ga" << "/p/Game" << false << "/p/Ga";
  }
  void pathsCompareWholeSegments() {
    QFETCH(QString, path);
    QFETCH(QString, dir);
    QFETCH(bool, within);
    QFETCH(QString, rebased);
    QCOMPARE(PathIsWithin(path, dir), within);
    QCOMPARE(RebasePath(path, dir, "/p/New"), rebased);
  }

  // Without "FilesOrd.txt" the order starts with the two standard scripts;
  // a rename keeps the user's order and names the renamed event script.
  void fileOrderFollowsRename() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Game";
    for (const char* name : {"js/a.js", "js/gamemain.js", "js/Game_Event.js", "js/sub/b.js"})
      WriteBytes(dir + "/" + name, "");
    TScriptAnalysis analysis;
    TProject project(analysis);
    project.SetProjectDir(dir);
    // Without FilesOrd.txt, gamemain.js and the folder-named event script come first, followed by
    // the other scripts, here a.js and then sub/b.js.
    QVERIFY(project.LoadFileOrder());
    QCOMPARE(project.RelativeOrder(), (QStringList{"js/gamemain.js", "js/Game_Event.js", "js/a.js", "js/sub/b.js"}));
    // SetFileOrder takes absolute paths, while RelativeOrder reports them relative to the project
    // folder.
    project.SetFileOrder({dir + "/js/sub/b.js", dir + "/js/Game_Event.js", dir + "/js/gamemain.js", dir + "/js/a.js"});
    QVERIFY(project.SaveFileOrder());
    // The folder and the event script are renamed on disk before FollowRename, which maps each
    // entry to the new folder and renames the event script entry in its place.
    QVERIFY(QDir().rename(dir, tmp.path() + "/Racer"));
    QVERIFY(QFile::rename(tmp.path() + "/Racer/js/Game_Event.js", tmp.path() + "/Racer/js/Racer_Event.js"));
    project.FollowRename(dir, tmp.path() + "/Racer");
    QCOMPARE(project.RelativeOrder(), (QStringList{"js/sub/b.js", "js/Racer_Event.js", "js/gamemain.js", "js/a.js"}));
    // A script added meanwhile comes last; a removed one leaves the order.
    WriteBytes(tmp.path() + "/Racer/js/new.js", "");
    QFile::remove(tmp.path() + "/Racer/js/a.js");
    // The folder is rescanned first, so SyncFileOrder sees new.js and no longer sees a.js.
    project.ScanProjectFiles();
    project.SyncFileOrder();
    QCOMPARE(project.RelativeOrder(), (QStringList{"js/sub/b.js", "js/Racer_Event.js", "js/gamemain.js", "js/new.js"}));
  }
};

QTEST_GUILESS_MAIN(TestScriptProject)
#include "test_scriptproject.moc"
