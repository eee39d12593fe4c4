/*
 * Each slot gets a fresh TEditorFixture, writes small files under its work folder, opens them, and
 * fills in the window's search dialog through Set. It then runs one of the dialog's commands and
 * checks the selection, caret, text, status message or the find-results panel. Error boxes and
 * yes/no questions go through the fixture's scripted messages, so tests count them and queue
 * answers before a command that asks.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTreeWidget>
#include <QtTest>

#include "common/editor_fixture.h"
#include "editor/ui/uFindBar.h"
#include "editor/ui/uFrmFindOut.h"
#include "editor/ui/uSearchDialog.h"

// Find, Replace, Find and Replace in Files and the find bar, driven through
// the search dialog as the user fills it in.
class TestSearch : public QObject {
  Q_OBJECT
  std::unique_ptr<TEditorFixture> F;

  TSearchDialog* Dialog() const { return F->window->SearchDialog(); }
  // Sets the pattern, regular expression and wrap-around, and always clears match case and whole
  // word and chooses downward search, so no option carries over from an earlier step. Tests that
  // need another option change it after calling Set. Check and Radio look controls up by object
  // name.
  void Set(const QString& find, bool regExp = false, bool wrap = true) {
    Dialog()->FindCombo()->setCurrentText(find);
    Dialog()->Check("chkRegExp")->setChecked(regExp);
    Dialog()->Check("chkLoop")->setChecked(wrap);
    Dialog()->Check("chkCase")->setChecked(false);
    Dialog()->Check("chkWhole")->setChecked(false);
    Dialog()->Radio("rbDown")->setChecked(true);
  }
  // Always the current document's editor, so after a jump it belongs to the file that was jumped
  // to.
  TEditorEx* Editor() const { return F->Current()->Editor(); }

 private slots:
  void init() { F = std::make_unique<TEditorFixture>(); }
  void cleanup() { F.reset(); }

  void findWrapsAround() {
    F->Open(F->Write("w.js", "target();\r\nother();\r\n"));
    Editor()->GoToLine(2, 3);
    Set("target", false, false);
    QVERIFY(!Dialog()->FindNext());
    QVERIFY(F->window->StatusMessage().contains("target"));
    Set("target", false, true);
    QVERIFY(Dialog()->FindNext());
    QCOMPARE(Editor()->SelectedText(), QString("target"));
    QCOMPARE(Editor()->CaretLine(), 1);
  }

  void findUpwards() {
    F->Open(F->Write("u.js", "a1 a2 a3"));
    // Column 7 is just before "a3", because "a1 a2 " has six characters. Searching upward
    // therefore meets a2 first and then a1, with wrap off.
    Editor()->GoToLine(1, 7);
    Set("a\\d", true, false);
    Dialog()->Radio("rbUp")->setChecked(true);
    QVERIFY(Dialog()->FindNext());
    QCOMPARE(Editor()->SelectedText(), QString("a2"));
    QVERIFY(Dialog()->FindNext());
    QCOMPARE(Editor()->SelectedText(), QString("a1"));
  }

  // Without wrap-around the search stops after the last "old". The first ReplaceNext only selects
  // a match, and each further call replaces the selection and selects the next match.
  void replaceOneThenAll() {
    F->Open(F->Write("r.js", "var old = old + 1; // old\r\n"));
    Set("old");
    Dialog()->ReplaceCombo()->setCurrentText("fresh");
    QVERIFY(Dialog()->ReplaceNext(false));  // selects the first
    QVERIFY(Dialog()->ReplaceNext(false));  // replaces it, selects the next
    QCOMPARE(Editor()->Text(), QString("var fresh = old + 1; // old\r\n"));
    QVERIFY(Dialog()->ReplaceNext(true));
    QCOMPARE(Editor()->Text(), QString("var fresh = fresh + 1; // fresh\r\n"));
    Editor()->undo();  // Replace All is one step
    QCOMPARE(Editor()->Text(), QString("var fresh = old + 1; // old\r\n"));
  }

  // \1 and \2 refer to the two captured letters, so every call swaps its arguments.
  void replaceWithGroups() {
    F->Open(F->Write("g.js", "f(a, b); f(c, d);"));
    Set("f\\((\\w), (\\w)\\)", true);
    Dialog()->ReplaceCombo()->setCurrentText("f(\\2, \\1)");
    QVERIFY(Dialog()->ReplaceNext(true));
    QCOMPARE(Editor()->Text(), QString("f(b, a); f(d, c);"));
  }

  // A Replace All that finds nothing returns false, reports the pattern in the status bar and
  // leaves the dialog open.
  void replaceAllWithoutOccurrenceKeepsTheDialogOpen() {
    F->Open(F->Write("n.js", "nothing here"));
    Dialog()->ShowPage(TSearchDialog::spReplace);
    Set("absent");
    QVERIFY(!Dialog()->ReplaceNext(true));
    QVERIFY(Dialog()->isVisible());
    QVERIFY(F->window->StatusMessage().contains("absent"));
    QCOMPARE(Editor()->Text(), QString("nothing here"));
  }

  // An invalid regular expression is told and changes nothing.
  void invalidRegExp_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("find") << "find";
    QTest::newRow("replace") << "replace";
    QTest::newRow("replace all") << "all";
  }
  // "a(b" has an unclosed group. Each command must show exactly one error naming the pattern, and
  // leave both the text and the modified flag as they were.
  void invalidRegExp() {
    QFETCH(QString, command);
    F->Open(F->Write("x.js", "a(b) a(b)"));
    Set("a(b", true);
    Dialog()->ReplaceCombo()->setCurrentText("z");
    if (command == "find") QVERIFY(!Dialog()->FindNext());
    if (command == "replace") QVERIFY(!Dialog()->ReplaceNext(false));
    if (command == "all") QVERIFY(!Dialog()->ReplaceNext(true));
    QCOMPARE(F->messages.Count(TScriptedMessages::kError), 1);
    QVERIFY(F->messages.Errors().first().contains("a(b"));
    QCOMPARE(Editor()->Text(), QString("a(b) a(b)"));
    QVERIFY(!Editor()->isModified());
  }

  void replaceRefusedInReadOnlyDocument() {
    F->Open(F->Write("ro.js", "abc"));
    // A document locked as damaged is refused by Replace All, and the status message names the
    // file.
    F->Current()->SetLock(TDocument::lkDamaged);
    Set("b");
    Dialog()->ReplaceCombo()->setCurrentText("x");
    QVERIFY(!Dialog()->ReplaceNext(true));
    QVERIFY(F->window->StatusMessage().contains("ro.js"));
    QCOMPARE(Editor()->Text(), QString("abc"));
  }

  // Only the unsaved first line holds the pattern, so both hits prove the search reads the
  // editor's text rather than the file.
  void findInFilesSearchesUnsavedText() {
    TDocument* doc = F->Open(F->Write("m.js", "old text\r\n"));
    doc->Editor()->insertAt("needle needle\r\n", 0, 0);
    Dialog()->ShowPage(TSearchDialog::spFindInFiles);
    Set("needle");
    Dialog()->Radio("rbFileActive")->setChecked(true);
    Dialog()->FindInFiles();
    const QList<trSearchFound> hits = F->window->FindResults()->Hits();
    QCOMPARE(hits.size(), 2);
    // "needle " has seven characters, so the second hit starts at column 8 with columns counting
    // from 1.
    QCOMPARE(hits[1].Col, 8);
    QTreeWidget* tree = F->window->FindResults()->Tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root item names the pattern and the hit count, its child names the file, and each
    // grandchild is a hit shown as "[line]: text".
    QVERIFY(root->text(0).contains("needle") && root->text(0).contains("2"));
    QCOMPARE(root->child(0)->text(0), doc->FileName());
    QCOMPARE(root->child(0)->child(1)->text(0), QString("[1]: needle needle"));
    QVERIFY(!Dialog()->isVisible());
  }

  void findInFolderAndJumpToAHit() {
    // The GBK file can only be matched if it is read in its own encoding.
    F->Write("dir/a.js", QStringEncoder("GBK").encode(QStringLiteral("// 分数\r\nvar score = 0;\r\n")));
    F->Write("dir/sub/b.js", "x\r\ny\r\nscore++;\r\n");
    // Holds the word but is not a .js file, so it stays out of the two hits.
    F->Write("dir/c.txt", "score");
    Dialog()->ShowPage(TSearchDialog::spFindInFiles);
    Set("score");
    Dialog()->Check("chkWhole")->setChecked(true);
    Dialog()->Radio("rbFilesInDir")->setChecked(true);
    Dialog()->DirCombo()->setCurrentText(F->work + "dir");
    Dialog()->Check("chkSubDir")->setChecked(true);
    Dialog()->FindInFiles();
    TfrmFindOut* out = F->window->FindResults();
    QCOMPARE(out->Hits().size(), 2);
    QTreeWidgetItem* hit = out->Tree()->topLevelItem(0)->child(1)->child(0);
    QVERIFY(out->IsNavigable(hit));
    emit out->Tree()->itemActivated(hit, 0);
    QCOMPARE(F->Current()->FileName(), F->work + "dir/sub/b.js");
    QCOMPARE(Editor()->CaretLine(), 3);
    QCOMPARE(Editor()->SelectedText(), QString("score"));
  }

  void emptyFolderScopeFindsNothing() {
    Dialog()->ShowPage(TSearchDialog::spFindInFiles);
    Set("x");
    Dialog()->Radio("rbFilesInDir")->setChecked(true);
    Dialog()->DirCombo()->setCurrentText("");
    Dialog()->FindInFiles();
    QTreeWidgetItem* root = F->window->FindResults()->Tree()->topLevelItem(0);
    QVERIFY(root && root->text(0).contains("0"));
    QCOMPARE(root->childCount(), 0);
  }

  // Replace in Files changes text only through the editors, where each file
  // can be undone, and writes nothing until the user saves.
  void replaceInFiles() {
    // File a is stored in GBK, while b is open in the editor with an unsaved edit.
    const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("var 分数 = 1; // 分数\r\n"));
    const QString a = F->Write("p/a.js", gbk);
    const QString b = F->Write("p/b.js", "分数();\r\n");
    // Not valid in any encoding: it shows, but replacing must leave it alone.
    const QString bad = F->Write("p/bad.js", "\xEF\xBB\xBF分数 \x81 \r\n");
    TDocument* openB = F->Open(b);
    openB->Editor()->insertAt("/* mine */ ", 0, 0);
    Dialog()->ShowPage(TSearchDialog::spFindInFiles);
    Set(QStringLiteral("分数"));
    Dialog()->Radio("rbFilesInDir")->setChecked(true);
    Dialog()->DirCombo()->setCurrentText(F->work + "p");
    Dialog()->ReplaceCombo()->setCurrentText("score");
    // Answers the single yes/no question asked before replacing; the count below checks that it
    // was asked only once.
    F->messages.QueueAnswer(mrYes);
    Dialog()->ReplaceInFiles();
    QCOMPARE(F->messages.Count(TScriptedMessages::kYesNo), 1);
    TDocument* docA = F->Docs().FindDocument(a);
    QVERIFY(docA);
    QCOMPARE(docA->Text(), QString("var score = 1; // score\r\n"));
    QVERIFY(docA->IsModified());
    QCOMPARE(docA->Encoding(), 0);
    QCOMPARE(openB->Text(), QString("/* mine */ score();\r\n"));
    // bad.js is reported in the status bar, but no document is opened for it, so it is not
    // changed.
    QVERIFY(!F->Docs().FindDocument(bad));
    QVERIFY(F->window->StatusMessage().contains("bad.js"));
    // Nothing on disk yet; undo works per file.
    QCOMPARE(F->Read(a), gbk);
    QCOMPARE(F->Read(b), QByteArray("分数();\r\n"));
    docA->Editor()->undo();
    QCOMPARE(docA->Text(), QStringLiteral("var 分数 = 1; // 分数\r\n"));
    // Saving writes b with both the user's edit and the replacement. a, whose replacement was
    // undone, goes back to disk as its original GBK bytes.
    QVERIFY(F->Docs().SaveAll());
    QCOMPARE(F->Read(a), gbk);
    QCOMPARE(F->Read(b), QByteArray("/* mine */ score();\r\n"));
  }

  // The second FindNext moves past the match at 0 to the one at 8, the length of "one two ". The
  // unbalanced "(" then fails as a regular expression and is named in the status bar.
  void findBar() {
    F->Open(F->Write("fb.js", "one two one"));
    TFindBar* bar = F->window->FindBar();
    bar->Open();
    bar->Edit()->setText("one");
    QVERIFY(bar->FindNext(false));
    QVERIFY(bar->FindNext(false));
    QCOMPARE(Editor()->CaretLine(), 1);
    QCOMPARE(Editor()->SelectedText(), QString("one"));
    QCOMPARE(static_cast<int>(Editor()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)), 8);
    bar->findChild<QCheckBox*>("chkBarRegExp")->setChecked(true);
    bar->Edit()->setText("(");
    QVERIFY(!bar->FindNext(false));
    QVERIFY(F->window->StatusMessage().contains("("));
  }
};

QTEST_MAIN(TestSearch)
#include "test_search_ui.moc"
