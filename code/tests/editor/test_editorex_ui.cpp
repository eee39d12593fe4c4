/*
 * Drives the TEditorEx control with simulated keystrokes and checks the text and caret that
 * result. Before every test function and every data row, init builds a new fixture, and cleanup
 * destroys it afterwards, so no document or setting carries over from one row to the next.
 * NewEditor makes a document through the fixture, loads the text and gives the editor focus so
 * that the QTest key events reach it. Data-driven tests pair a _data slot, which declares columns
 * and rows, with a slot that fetches the columns under the same names. Line breaks are CRLF in
 * both the loaded texts and the expected ones.
 */
#include <QAccessible>
#include <QtTest>

#include "common/editor_fixture.h"
#include "editor/ui/uEditorEx.h"

// The editor control as the user types in it: automatic closing, line
// comments, Format, the smart Enter and the key map.
class TestEditorEx : public QObject {
  Q_OBJECT
  std::unique_ptr<TEditorFixture> F;

  // Creates a new document for each call, so a test can compare several editors without them
  // sharing text or undo history.
  TEditorEx* NewEditor(const QString& text = QString()) {
    TDocument* doc = F->Docs().NewDocument();
    doc->Editor()->LoadText(text);
    doc->Editor()->setFocus();
    return doc->Editor();
  }
  // SCI_GETCURRENTPOS gives the caret position in Scintilla's own units, and IndexOfPosition turns
  // it into the index that the caret column of the data rows counts in.
  static int CaretIndex(TEditorEx* e) {
    return static_cast<int>(e->IndexOfPosition(static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))));
  }
  // Types as a keyboard does: a shifted character comes after a press of
  // Shift on its own.
  static void Type(TEditorEx* e, const QString& keys) {
    for (QChar c : keys) {
      // Only these five characters get a Shift press. Others such as "[" and "'" are sent with no
      // modifier.
      const bool shifted = QStringLiteral("(){}\"").contains(c);
      if (shifted) QTest::keyPress(e, Qt::Key_Shift);
      // toLatin1 gives the key code, so typed strings must be Latin-1; every string these tests
      // type is ASCII.
      QTest::keyClick(e, c.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
      if (shifted) QTest::keyRelease(e, Qt::Key_Shift, Qt::ShiftModifier);
    }
  }

 private slots:
  void init() { F = std::make_unique<TEditorFixture>(); }
  void cleanup() { F.reset(); }

  // Columns: the keys typed, whether MatchSymbol is on, the expected text, and the caret index
  // counted from the start of the text.
  void automaticClosing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("match");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // Automatic closing types over the partner whatever was typed between;
    // moving the caret away ends that.
    QTest::newRow("opening bracket gets its partner") << "(" << true << "()" << 1;
    // Trace: "(" inserts "()" with the caret at 1, and ")" then steps over the pending partner
    // instead of inserting one, leaving "()" with the caret at 2.
    QTest::newRow("typing the partner types over it") << "()" << true << "()" << 2;
    QTest::newRow("typed over after other characters") << "(a)" << true << "(a)" << 3;
    // "[" is sent unshifted and "{" shifted, and both get partners, so the caret ends at 2,
    // between the inner pair.
    QTest::newRow("nested pairs") << "[{" << true << "[{}]" << 2;
    QTest::newRow("nested pairs closed") << "f({x})" << true << "f({x})" << 6;
    QTest::newRow("quote after a word stays single") << "a\"" << true << "a\"" << 2;
    QTest::newRow("double quotes pair") << "\"\"" << true << "\"\"" << 2;
    QTest::newRow("single quote gets nothing") << "'" << true << "'" << 1;
    QTest::newRow("closing bracket alone") << ")" << true << ")" << 1;
    QTest::newRow("off without MatchSymbol") << "(" << false << "(" << 1;
  }
  // MatchSymbol is set before any key is typed, because it decides whether an opening character
  // gets a partner at all.
  void automaticClosing() {
    QFETCH(QString, typed);
    QFETCH(bool, match);
    QFETCH(QString, text);
    QFETCH(int, caret);
    TEditorEx* e = NewEditor();
    e->SetMatchSymbol(match);
    Type(e, typed);
    QCOMPARE(e->Text(), text);
    QCOMPARE(CaretIndex(e), caret);
  }

  // GoToLine columns start at 1, so column 2 on "x" puts the caret after it. A backspace right
  // after an automatic pair removes both characters.
  void backspaceRemovesAnEmptyPair() {
    TEditorEx* e = NewEditor("x");
    e->GoToLine(1, 2);
    Type(e, "(");
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->Text(), QString("x"));
  }

  // Left and then Right bring the caret back to the same place, yet the pending partner is
  // forgotten, so ")" is inserted and the text becomes "())".
  void movingTheCaretDropsThePendingPartner() {
    TEditorEx* e = NewEditor();
    Type(e, "(");
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, Qt::Key_Right);
    Type(e, ")");
    QCOMPARE(e->Text(), QString("())"));
  }

  void lineComment_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("result");
    QTest::newRow("removes after blanks") << "   //word" << false << "   word";
    QTest::newRow("inserts before the first word") << "  word //word" << false << "  //word //word";
    QTest::newRow("blank line stays") << "   " << false << "   ";
    // With a selection, each line toggles on its own: "a" and "c" gain "//", the commented line
    // loses its "//" and keeps the blanks around it, and the empty line is left alone.
    QTest::newRow("every selected line") << "a\r\n  // b\r\n\r\nc" << true << "//a\r\n   b\r\n\r\n//c";
  }
  void lineComment() {
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, result);
    TEditorEx* e = NewEditor(text);
    if (selectAll) e->selectAll();
    e->ToggleLineComment();
    QCOMPARE(e->Text(), result);
    // A single undo has to restore the whole original, so the toggle must form one undo step even
    // when it spans several lines.
    e->undo();  // one step
    QCOMPARE(e->Text(), text);
  }

  void commentChangesNothingReadOnly() {
    TEditorEx* e = NewEditor("code");
    e->setReadOnly(true);
    e->ToggleLineComment();
    e->FormatCode();
    QCOMPARE(e->Text(), QString("code"));
  }

  // The indent comes from brace depth, one tab per level. A brace inside a string or after "//"
  // does not count, "} else {" drops back a level and opens another, an empty line stays empty,
  // and text after the final "}" loses its leading blanks.
  void formatIndentsByBlocks() {
    const QString source =
        "function f(a) {\r\n  if (a) {\r\nreturn \"{\";\r\n      } else {\r\n   g(); // }\r\n}\r\n\r\n}\r\n  var x = 1;\r\n";
    TEditorEx* e = NewEditor(source);
    e->FormatCode();
    QCOMPARE(e->Text(), QString("function f(a) {\r\n\tif (a) {\r\n\t\treturn \"{\";\r\n\t} else {\r\n\t\tg(); // }\r\n\t}\r\n"
                                "\r\n}\r\nvar x = 1;\r\n"));
    // Formatting counts as an edit and marks the document modified.
    QVERIFY(e->isModified());
  }

  // Column 15 is just after "{". Enter splits the braces onto separate lines and leaves the caret
  // after a tab on the new middle line, which is column 2.
  void smartEnterOpensTheBlock() {
    TEditorEx* e = NewEditor("function f() {}");
    e->GoToLine(1, 15);  // between the braces
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(e->Text(), QString("function f() {\r\n\t\r\n}"));
    QCOMPARE(e->CaretLine(), 2);
    QCOMPARE(e->CaretColumn(), 2);
  }

  // The "{" already has lines in its block, so Enter only adds an indented line and does not move
  // the closing brace.
  void smartEnterInsideALongerBlock() {
    TEditorEx* e = NewEditor("if (a) {\r\n\tb();\r\n}");
    e->GoToLine(1, 9);
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(e->Text(), QString("if (a) {\r\n\t\r\n\tb();\r\n}"));
  }

  // Trace for Ctrl+Backspace: the caret follows "two", so the word "two" is deleted and " tail"
  // remains. Shift+Delete instead removes " tail" up to the line end.
  void keyMap_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("result");
    // The caret stands after "two" on the middle line.
    QTest::newRow("Ctrl+Y deletes the line") << int(Qt::Key_Y) << int(Qt::ControlModifier) << "one\r\nthree";
    QTest::newRow("Shift+Backspace to line start") << int(Qt::Key_Backspace) << int(Qt::ShiftModifier) << "one\r\n tail\r\nthree";
    QTest::newRow("Shift+Delete to line end") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "one\r\ntwo\r\nthree";
    QTest::newRow("Ctrl+Backspace a word") << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << "one\r\n tail\r\nthree";
  }
  void keyMap() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, result);
    TEditorEx* e = NewEditor("one\r\ntwo tail\r\nthree");
    e->GoToLine(2, 4);
    QTest::keyClick(e, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(e->Text(), result);
  }

  // The editor starts in insert mode. After Insert it overwrites, so "x" typed at the start
  // replaces "a".
  void insertKeyTogglesOverwrite() {
    TEditorEx* e = NewEditor("abc");
    QVERIFY(e->IsInsertMode());
    QTest::keyClick(e, Qt::Key_Insert);
    QVERIFY(!e->IsInsertMode());
    Type(e, "x");
    QCOMPARE(e->Text(), QString("xbc"));
  }

  // Each Alt+Shift+Down grows a zero-width column selection from column 2 by one line. Typing then
  // inserts at that column on all three lines.
  void columnSelectionTypesOnEveryLine() {
    TEditorEx* e = NewEditor("ab\r\ncd\r\nef");
    e->GoToLine(1, 2);
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    Type(e, "-");
    QCOMPARE(e->Text(), QString("a-b\r\nc-d\r\ne-f"));
  }

  // Words include dots and non-ASCII letters. Column 13 lies before the "y" of "play":
  // WordBeforeCaret stops at the caret, while WordAtCaret spans the whole dotted name. Column 23
  // lies before "M".
  void wordsAroundTheCaret() {
    TEditorEx* e = NewEditor("x = game.play(); 玩家.分数Max");
    e->GoToLine(1, 13);
    QCOMPARE(e->WordBeforeCaret(), QString("game.pla"));
    QCOMPARE(e->WordAtCaret(), QString("game.play"));
    e->GoToLine(1, 23);
    QCOMPARE(e->WordAtCaret(), QString("玩家.分数Max"));
  }

  // Without an assistive client the control sends no notice per insertion
  // and makes no accessible of its own (both count characters from the
  // start of the file on every key); the editor's change signals still come
  // for typing, new lines, undo and redo.
  void changeSignalsWithoutPerInsertNotices() {
    TEditorEx* e = NewEditor("one\r\ntwo");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e);
    // The control must still report an editable-text role, but without a text interface.
    QVERIFY(accessible && accessible->role() == QAccessible::EditableText && !accessible->textInterface());
    QSignalSpy text(e, &QsciScintilla::textChanged);
    QSignalSpy lines(e, &QsciScintilla::linesChanged);
    e->GoToLine(2, 4);
    Type(e, "x");
    // The QTRY macros poll, because the signals can arrive after the key event has returned.
    QTRY_VERIFY(text.count() >= 1);
    // A character typed inside a line changes no line count, so linesChanged must stay silent.
    QCOMPARE(lines.count(), 0);
    QTest::keyClick(e, Qt::Key_Return);
    QTRY_COMPARE(lines.count(), 1);
    const int texts = int(text.count());
    e->undo();
    QTRY_COMPARE(lines.count(), 2);
    QVERIFY(text.count() > texts);
    e->redo();
    QTRY_COMPARE(lines.count(), 3);
    // Redo restores the line split by Enter, so there are three lines again.
    QCOMPARE(e->lines(), 3);
  }

  void nulCharactersStay() {
    // A NUL in the middle of the text must survive loading and come back out of Text.
    const QString text = QString("a") + QChar(0) + "b\r\n";
    TEditorEx* e = NewEditor(text);
    QCOMPARE(e->Text(), text);
  }
};

// QTEST_MAIN creates a full application object, which the widget tests need.
QTEST_MAIN(TestEditorEx)
#include "test_editorex_ui.moc"
