/*
 * Tests TTextSearch and the TFindInFiles helpers without a window: match options, direction,
 * replacement syntax, hits split into lines, folder listing, and search over several files. A
 * TTextSearch must be prepared with a pattern and options before it finds or replaces. The option
 * braces give match case, whole word and regular expression in that order.
 */
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/uFindInFiles.h"
#include "editor/uTextSearch.h"

namespace {
void WriteBytes(const QString& path, const QByteArray& bytes) {
  // Creates the parent folders first, so nested names such as "sub/deeper/e.js" can be written.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// "start:length" of every match.
QStringList Spans(const QList<TTextMatch>& matches) {
  QStringList spans;
  for (const TTextMatch& m : matches) spans << QStringLiteral("%1:%2").arg(m.Start).arg(m.Length);
  return spans;
}
}  // namespace

class TestTextSearch : public QObject {
  Q_OBJECT
 private slots:
  void findAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QStringList>("spans");
    QTest::newRow("plain, any case") << "Foo foo FOO" << "foo" << false << false << false << QStringList{"0:3", "4:3", "8:3"};
    QTest::newRow("plain, match case") << "Foo foo FOO" << "foo" << true << false << false << QStringList{"4:3"};
    // In "count counter recount count" only the standalone words match: "counter" has a letter
    // after the match and "recount" a letter before it, leaving 0 and 22.
    QTest::newRow("whole word") << "count counter recount count" << "count" << false << true << false
                                << QStringList{"0:5", "22:5"};
    // CJK characters count as word characters: the second group has one after the match and the
    // third has "x" before it, so only the match at 0 remains.
    QTest::newRow("whole word counts CJK letters") << "名字 名字们 x名字" << "名字" << false << true << false
                                                   << QStringList{"0:2"};
    QTest::newRow("whole word next to punctuation") << "a.b(a)" << "a" << false << true << false
                                                    << QStringList{"0:1", "4:1"};
    // After a match the search resumes at its end, so "aaaa" gives 0:2 and 2:2 rather than three
    // overlapping matches.
    QTest::newRow("no overlaps") << "aaaa" << "aa" << false << false << false << QStringList{"0:2", "2:2"};
    // "x1" has only one digit, so the matches are "y22" at 3 (length 3) and "z333" at 7 (length
    // 4).
    QTest::newRow("regexp") << "x1 y22 z333" << "[a-z]\\d{2,}" << false << false << true << QStringList{"3:3", "7:4"};
    // Without match case "^v" matches the capital V, and ^ anchors to the start of the text, so
    // the "v" at 4 is not matched.
    QTest::newRow("regexp ignores case") << "Var var" << "^v" << false << false << true << QStringList{"0:1"};
    QTest::newRow("regexp is not plain text") << "a.b axb" << "a.b" << false << false << false << QStringList{"0:3"};
    // "x*" matches an empty string at every position; none of those matches is reported.
    QTest::newRow("empty matches are skipped") << "abc" << "x*" << false << false << true << QStringList{};
  }
  void findAll() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regExp);
    QFETCH(QStringList, spans);
    TTextSearch engine;
    QVERIFY(engine.Prepare(pattern, {matchCase, wholeWord, regExp}));
    QCOMPARE(Spans(engine.FindAll(text)), spans);
  }

  // "ab ab ab" has matches at 0, 3 and 6. Forward from 7 finds nothing, because the last match
  // starts at 6. Backward, a match must end at or before the given position: from 4 the match at 3
  // ends at 5, so the result is 0; from 1 even the match at 0 ends too late, at 2.
  void forwardAndBackward() {
    TTextSearch engine;
    QVERIFY(engine.Prepare("ab", {}));
    const QString text = "ab ab ab";
    QCOMPARE(engine.FindForward(text, 1).Start, 3);
    QVERIFY(!engine.FindForward(text, 7).IsValid());
    QCOMPARE(engine.FindBackward(text, 5).Start, 3);  // ends at or before 5
    QCOMPARE(engine.FindBackward(text, 4).Start, 0);
    QVERIFY(!engine.FindBackward(text, 1).IsValid());
    TTextSearch re;
    QVERIFY(re.Prepare("a.", {false, false, true}));
    QCOMPARE(re.FindBackward(text, text.size()).Start, 6);
  }

  // A refused pattern fills the error text and leaves the engine unprepared. Finding then returns
  // nothing, and ReplaceAll returns its input unchanged.
  void invalidRegExpIsRefused() {
    TTextSearch engine;
    QString error;
    QVERIFY(!engine.Prepare("(unclosed", {false, false, true}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!engine.IsReady());
    QVERIFY(engine.FindAll(u"(unclosed").isEmpty());
    QCOMPARE(engine.ReplaceAll(u"(unclosed", "x"), QString("(unclosed"));
    QVERIFY(engine.Prepare("(unclosed", {}));  // as plain text it is fine
  }

  void replacements_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    // Every row replaces in "old(x); old; bold" with match case on. Without whole word the "old"
    // inside "bold" is replaced too.
    QTest::newRow("plain") << "old" << false << "new" << "new(x); new; bnew" << 3;
    QTest::newRow("plain keeps $1 as written") << "old" << false << "$1" << "$1(x); $1; b$1" << 3;
    // Only "old(x)" has a single word character inside parentheses, so the count is 1 and \2.\1()
    // gives "x.old()".
    QTest::newRow("groups") << "(\\w+)\\((\\w)\\)" << true << "\\2.\\1()" << "x.old(); old; bold" << 1;
    // $1 is the group "l", \t becomes a tab and $$ a single dollar sign.
    QTest::newRow("dollar groups and escapes") << "o(l)d" << true << "$1\\t$$" << "l\t$(x); l\t$; bl\t$" << 3;
  }
  void replacements() {
    QFETCH(QString, pattern);
    QFETCH(bool, regExp);
    QFETCH(QString, replace);
    QFETCH(QString, result);
    QFETCH(int, count);
    TTextSearch engine;
    QVERIFY(engine.Prepare(pattern, {true, false, regExp}));
    int n = 0;
    QCOMPARE(engine.ReplaceAll(QStringLiteral("old(x); old; bold"), replace, &n), result);
    QCOMPARE(n, count);
  }

  void hitsByLine() {
    TTextSearch engine;
    QVERIFY(engine.Prepare("go", {}));
    QList<trSearchFound> hits;
    // CRLF, a lone LF and a lone CR each end one line, which gives lines "go(); go();", "",
    // "nothing", "go" and "last go". Columns count from 1: the second "go" at index 6 is column 7,
    // and "last go" has its hit at index 5, which is column 6.
    TFindInFiles::SearchText("f.js", QStringLiteral("go(); go();\r\n\r\nnothing\ngo\rlast go"), engine, &hits);
    QCOMPARE(hits.size(), 4);
    // Two hits on one line: same line, different columns.
    QCOMPARE(hits[0].Line, 1);
    QCOMPARE(hits[0].Col, 1);
    QCOMPARE(hits[1].Line, 1);
    QCOMPARE(hits[1].Col, 7);
    QCOMPARE(hits[1].LineText, QString("go(); go();"));
    QCOMPARE(hits[2].Line, 4);  // after a lone LF
    QCOMPARE(hits[3].Line, 5);  // after a lone CR
    QCOMPARE(hits[3].LineText, QString("last go"));
    QCOMPARE(hits[3].Col, 6);
  }

  void filesInFolder() {
    QTemporaryDir dir;
    // The expected lists show that the extension matches without case (a.JS) and must end the name
    // (z.js.bak is left out). Results are absolute, sorted, and include subfolders only when the
    // recursive flag is set.
    for (const char* name : {"b.js", "a.JS", "c.txt", "sub/d.js", "sub/deeper/e.js", "z.js.bak"})
      WriteBytes(dir.filePath(name), "x");
    const QString root = QDir(dir.path()).absolutePath() + "/";
    QCOMPARE(TFindInFiles::FilesInFolder(dir.path(), ".js", false), QStringList({root + "a.JS", root + "b.js"}));
    QCOMPARE(TFindInFiles::FilesInFolder(dir.path(), ".js", true),
             QStringList({root + "a.JS", root + "b.js", root + "sub/d.js", root + "sub/deeper/e.js"}));
    // A folder that does not exist, or an empty path, gives an empty list.
    QVERIFY(TFindInFiles::FilesInFolder(root + "missing", ".js", true).isEmpty());
    QVERIFY(TFindInFiles::FilesInFolder("", ".js", true).isEmpty());
  }

  // Open files are searched in their unsaved text; others are read in
  // their own encoding.
  void searchFiles() {
    QTemporaryDir dir;
    const QString gbk = dir.filePath("gbk.js");
    const QString open = dir.filePath("open.js");
    WriteBytes(gbk, QStringEncoder("GBK").encode(QStringLiteral("// 玩家\r\nvar 玩家 = 1;\r\n")));
    WriteBytes(open, "nothing on disk");
    TTextSearch engine;
    QVERIFY(engine.Prepare(QStringLiteral("玩家"), {false, true, false}));
    // Stands in for the editor: it returns true with unsaved text only for open.js, whose bytes on
    // disk do not contain the word.
    const auto openText = [&](const QString& path, QString* text) {
      if (path != open) return false;
      *text = QStringLiteral("玩家();");
      return true;
    };
    // gone.js does not exist and adds no hit. The three hits are gbk.js's two lines, read as GBK,
    // and one from open.js's unsaved text.
    const QList<trSearchFound> hits = TFindInFiles::Search({gbk, open, dir.filePath("gone.js")}, engine, openText, 4);
    QCOMPARE(hits.size(), 3);
    QCOMPARE(hits[0].FileName, gbk);
    QCOMPARE(hits[1].LineText, QStringLiteral("var 玩家 = 1;"));
    // "var " has four characters, so the whole-word match starts at column 5.
    QCOMPARE(hits[1].Col, 5);
    QCOMPARE(hits[2].FileName, open);
  }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
