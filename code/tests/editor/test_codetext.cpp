/*
 * Checks the text helpers used by editor commands: deciding how a line is commented or
 * uncommented, finding the dotted word before or at an index, reindenting lines from (first, last)
 * region pairs, and recording and walking caret moves in TNavHistory. The navigation tests pass
 * Navigate a callback that opens an entry and reports the caret moves that follow. Navigation that
 * happens this way is not recorded again, and entries the callback refuses are dropped.
 */
#include <QtTest>

#include "editor/uCodeText.h"
#include "editor/uNavHistory.h"

class TestCodeText : public QObject {
  Q_OBJECT
 private slots:
  void lineComment_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");
    // Blanks alone, or an empty line, need no change.
    QTest::newRow("blank line is left alone") << "   \t" << int(TCommentEdit::ckNone) << 0;
    QTest::newRow("empty line") << "" << int(TCommentEdit::ckNone) << 0;
    // When the first non-blank text is "//", the comment is removed at that index, which is 3
    // here.
    QTest::newRow("comment after blanks is removed") << "   //word" << int(TCommentEdit::ckRemove) << 3;
    // A comment later in the line does not count: a new one is inserted before the first non-blank
    // character.
    QTest::newRow("code then comment gets one") << "  word //word" << int(TCommentEdit::ckInsert) << 2;
    QTest::newRow("plain code") << "\tf();" << int(TCommentEdit::ckInsert) << 1;
    // The DEL character is treated as a blank, so the comment starting at index 1 is still found.
    QTest::newRow("DEL counts as blank") << QString(QChar(127)) + "//x" << int(TCommentEdit::ckRemove) << 1;
  }
  void lineComment() {
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, position);
    const TCommentEdit edit = LineCommentEdit(line);
    QCOMPARE(int(edit.Kind), kind);
    if (kind != TCommentEdit::ckNone) QCOMPARE(edit.Position, position);
  }

  void words_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("at");
    QTest::newRow("dotted name") << "x = game.player.sp" << 18 << "game.player.sp" << "game.player.sp";
    // Index 7 falls inside barBaz: the word before the index stops at "bar", while the word at the
    // index runs to the closing parenthesis.
    QTest::newRow("middle of a word") << "foo(barBaz)" << 7 << "bar" << "barBaz";
    QTest::newRow("after a dot") << "obj." << 4 << "obj." << "obj.";
    QTest::newRow("Chinese letters") << "var 玩家.分数" << 9 << "玩家.分数" << "玩家.分数";
    QTest::newRow("beyond the line end") << "abc" << 5 << "" << "";
    // At index 0 nothing comes before, but the word at the index is the whole "abc".
    QTest::newRow("start of line") << "abc" << 0 << "" << "abc";
  }
  void words() {
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, before);
    QFETCH(QString, at);
    QCOMPARE(WordBeforeIndex(line, index), before);
    QCOMPARE(WordAtIndex(line, index), at);
  }

  void indentByRegions() {
    const QStringList lines = {"function f() {", "  if (a) {", "b();", "    }", "", "   c();", "}", "  d();"};
    // Regions are 0-based (first, last) line pairs. The lines strictly between them get one tab
    // per enclosing region, and their old leading blanks are replaced.
    const QList<QPair<int, int>> regions = {{0, 6}, {1, 3}};
    QCOMPARE(IndentByRegions(lines, regions),
             QStringList({"function f() {", "\tif (a) {", "\t\tb();", "\t}", "", "\tc();", "}", "d();"}));
    // A region on one or two lines encloses nothing.
    QCOMPARE(IndentByRegions({"{", "}"}, {{0, 1}}), QStringList({"{", "}"}));
  }

  // Moves are recorded on line changes; Back and Forward walk them.
  void navigation() {
    TNavHistory h;
    h.CaretMoved("a.js", 1, false);
    h.CaretMoved("a.js", 1, false);   // same line: nothing
    h.CaretMoved("a.js", 10, false);
    h.CaretMoved("a.js", 11, true);   // selecting: nothing
    h.CaretMoved("b.js", 5, false);
    QCOMPARE(h.BackList(), (QList<trBackOrFor>{{"a.js", 1, 1}, {"a.js", 1, 10}}));
    QString at;
    int line = 0;
    auto open = [&](const trBackOrFor& e) {
      if (e.FileName == "gone.js") return false;
      at = e.FileName;
      line = e.Line;
      // These moves happen while the callback is navigating, so they do not add back-list entries.
      h.CaretMoved(e.FileName, 3, false);  // where the file opened
      h.CaretMoved(e.FileName, e.Line, false);
      return true;
    };
    QVERIFY(h.Navigate(TNavHistory::ndBack, open));
    QCOMPARE(at, QString("a.js"));
    QCOMPARE(line, 10);
    // The place left goes onto the forward list once.
    QCOMPARE(h.ForwardList(), (QList<trBackOrFor>{{"b.js", 1, 5}}));
    QCOMPARE(h.BackList(), (QList<trBackOrFor>{{"a.js", 1, 1}}));
    QVERIFY(h.Navigate(TNavHistory::ndForward, open));
    QCOMPARE(at, QString("b.js"));
    QCOMPARE(h.BackList(), (QList<trBackOrFor>{{"a.js", 1, 1}, {"a.js", 1, 10}}));
    QVERIFY(h.ForwardList().isEmpty());
    // With nothing left to go forward to, Navigate returns false.
    QVERIFY(!h.Navigate(TNavHistory::ndForward, open));
  }

  void navigationSkipsWhatCannotOpen() {
    TNavHistory h;
    h.CaretMoved("ok.js", 2, false);
    h.CaretMoved("gone.js", 7, false);
    h.CaretMoved("c.js", 1, false);
    int opened = 0;
    // The callback refuses gone.js, so Navigate moves on to the next older entry, ok.js, and the
    // refused entry is dropped as well.
    QVERIFY(h.Navigate(TNavHistory::ndBack, [&](const trBackOrFor& e) {
      if (e.FileName == "gone.js") return false;
      ++opened;
      h.CaretMoved(e.FileName, e.Line, false);
      return true;
    }));
    QCOMPARE(opened, 1);
    QCOMPARE(h.LastPos().FileName, QString("ok.js"));
    QVERIFY(h.BackList().isEmpty());
  }

  void navigationKeepsTwenty() {
    TNavHistory h;
    for (int i = 1; i <= 30; ++i) h.CaretMoved("a.js", i, false);
    QCOMPARE(h.BackList().size(), 20);
    QCOMPARE(h.BackList().first().Line, 10);
    h.CaretMoved("a.js", 12, false);  // an entry of the same line moves to the end
    QCOMPARE(h.BackList().size(), 20);
    QCOMPARE(h.BackList().last().Line, 30);
    h.CaretMoved("a.js", 1, false);
    QCOMPARE(h.BackList().last().Line, 12);
    QCOMPARE(std::count_if(h.BackList().cbegin(), h.BackList().cend(), [](const trBackOrFor& e) { return e.Line == 12; }), 1);
  }
};

QTEST_GUILESS_MAIN(TestCodeText)
#include "test_codetext.moc"
