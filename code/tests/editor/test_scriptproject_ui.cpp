/*
 * Tests of the editor window's script project and code assist, each slot running on a fresh
 * TEditorFixture that init creates and cleanup drops. Most slots first call MakeProject, which
 * writes a gamemain.js under the fixture's work folder, copies index.html from the folder named by
 * QX_PROGRAM_SOURCE and opens the project. The checks then read back that folder, its FilesOrd.txt
 * and the page. Project slots compare document text with the bytes on disk to tell unsaved edits
 * from written files. Assist slots place the caret with LoadWithCaret and query the window's
 * TCodeAssist.
 */
#include <QDockWidget>
#include <QTreeWidget>
#include <QtTest>

#include "common/editor_fixture.h"
#include "common/kelmodel_fixture.h"
#include "editor/analysis/uScriptAnalysis.h"
#include "editor/uScriptProject.h"
#include "editor/ui/uCodeAssist.h"
#include "editor/ui/uFrmTree.h"
#include "model/commands/uChangeIDCmd.h"

// The script project in the editor window: opening a project's scripts,
// the loading order with an open start page, event functions generated,
// renumbered with the scene's undo and renamed with the project; and the
// code help in a document: completion, parameter hints, definitions.
namespace {

const QByteArray kEvent5 = "quolvex_face.mousedown_5 = function(x, y, s) {\r\n  hit();\r\n};\r\n";

// The caret where "|" stands in the text, which is loaded without it.
void LoadWithCaret(TDocument* doc, QString text) {
  // The marker's index is the number of characters before it, so once the marker is removed it is
  // the character index where the caret belongs. PositionOfIndex converts it because SCI_GOTOPOS
  // takes an editor position, not a character index.
  const qsizetype caret = text.indexOf('|');
  text.remove(caret, 1);
  doc->Editor()->LoadText(text);
  doc->Editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, doc->Editor()->PositionOfIndex(caret));
}

// Keeps only the names, in result order, so that tests can compare ranks with indexOf.
QStringList Names(const TSynResults& results) {
  QStringList names;
  for (const trSynObject& r : results) names << r.Name;
  return names;
}

}  // namespace

// Each slot gets its own fixture, so documents, files and messages from one test never reach the
// next.
class TestScriptProjectUi : public QObject {
  Q_OBJECT
  std::unique_ptr<TEditorFixture> F;
  // The project folder without a trailing slash, set by MakeProject; tests append "/js/..." and
  // "/index.html" to it.
  QString dir;

  // A project "Game" with the shipped start page and a "gamemain.js".
  void MakeProject(const QByteArray& gamemain) {
    dir = F->work + "Game";
    F->Write("Game/js/gamemain.js", gamemain);
    // The page is copied from the program's sources, so the script tags the tests look for sit in
    // the real shipped page.
    QFile::copy(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/Web/index.html", dir + "/index.html");
    // The project is opened with a slash-terminated folder path.
    F->window->OpenProjectScripts(dir + "/");
  }
  // Returns null when no document is open for the path, so tests can check that a file was opened
  // without opening it themselves.
  TDocument* Doc(const QString& path) const { return F->Docs().FindDocument(path); }

 private slots:
  void init() { F = std::make_unique<TEditorFixture>(); }
  void cleanup() { F.reset(); }

  // The event function must move out of gamemain.js, leaving only "var game = {};\r\n".
  // FilesOrd.txt then lists the main script before the events script, each path ending in CRLF.
  void openingPreparesTheProject() {
    MakeProject("var game = {};\r\n" + kEvent5);
    QCOMPARE(F->Current()->FileName(), dir + "/js/gamemain.js");
    QCOMPARE(F->Current()->Text(), QString("var game = {};\r\n"));
    QVERIFY(F->Read(dir + "/js/Game_Event.js").endsWith(kEvent5));
    QCOMPARE(F->Read(dir + "/FilesOrd.txt"),
             QByteArray((dir + "/js/gamemain.js\r\n" + dir + "/js/Game_Event.js\r\n").toUtf8()));
    const QByteArray page = F->Read(dir + "/index.html");
    // The expected text ends in "<script", so the two new tags must come right after the engine's
    // tag and right before the page's next script tag.
    QVERIFY(page.contains("quolvex.min.js\"></script>\r\n<script type=\"text/javascript\" src=\"js/gamemain.js\"></script>\r\n"
                          "<script type=\"text/javascript\" src=\"js/Game_Event.js\"></script>\r\n<script"));
    QTreeWidget* tree = qobject_cast<TfrmTree*>(F->window->DockPanel(TfrmMain_edit::dpProject)->widget())->Tree();
    QVERIFY(!tree->findItems("Game_Event.js", Qt::MatchRecursive).isEmpty());
  }

  // The open start page keeps its unsaved edits: the new block is an edit of it.
  void writingTheOrderEditsTheOpenPage() {
    // Uses the order Game_Event.js then gamemain.js, the reverse of the order MakeProject
    // produced.
    MakeProject("");
    const QByteArray onDisk = F->Read(dir + "/index.html");
    TDocument* page = F->Open(dir + "/index.html");
    QVERIFY(page);
    page->Editor()->insertAt("<!-- mine -->", 0, 0);
    TProject& project = F->window->ScriptProject();
    project.SetFileOrder({dir + "/js/Game_Event.js", dir + "/js/gamemain.js"});
    QVERIFY(F->window->WriteScriptOrder());
    QVERIFY(page->IsModified());
    QVERIFY(page->Text().startsWith("<!-- mine -->"));
    QVERIFY(page->Text().contains("src=\"js/Game_Event.js\"></script>\r\n<script type=\"text/javascript\" src=\"js/gamemain.js\""));
    // The page on disk stays as it was, while FilesOrd.txt is written at once.
    QCOMPARE(F->Read(dir + "/index.html"), onDisk);
    QVERIFY(F->Read(dir + "/FilesOrd.txt").startsWith((dir + "/js/Game_Event.js").toUtf8()));
    // A single undo removes the whole reordering and keeps the user's comment, so the new block is
    // one undo step on top of the user's own edit.
    page->Editor()->undo();
    QVERIFY(page->Text().startsWith("<!-- mine -->"));
    QVERIFY(page->Text().contains("src=\"js/gamemain.js\"></script>\r\n<script type=\"text/javascript\" src=\"js/Game_Event.js\""));
  }

  void eventCodeIsAddedOnceThenFound() {
    MakeProject("");
    // In the template, "|" marks the caret and LF line breaks come out as CRLF in the document.
    // The caret lands after the four spaces, which is column 5 because columns count from 1.
    F->window->OpenEventCode("quolvex_face", 5, "MouseDown", "x, y", " {\n    |\n};");
    TDocument* events = F->Current();
    QCOMPARE(events->FileName(), dir + "/js/Game_Event.js");
    QVERIFY(events->Text().endsWith("quolvex_face.mousedown_5 = function(x, y) {\r\n    \r\n};"));
    // The caret sits in the body, so one line above it is the function's header line.
    const int stubLine = events->Editor()->CaretLine() - 1;
    QCOMPARE(events->Editor()->CaretColumn(), 5);
    events->Editor()->GoToLine(1, 1);
    F->window->OpenEventCode("quolvex_face", 5, "MouseDown", "x, y", " {\n    |\n};");
    QCOMPARE(events->Text().count("mousedown_5"), 1);
    QCOMPARE(events->Editor()->CaretLine(), stubLine);
    // The project's own events live in "gamemain.js".
    F->window->OpenEventCode("quolvex_face", 0, "KeyDown", "key", " {\n};");
    QCOMPARE(F->Current()->FileName(), dir + "/js/gamemain.js");
    QVERIFY(F->Current()->Text().contains("quolvex_face.keydown = function(key) {"));
  }

  // A spirit's new ID renames its event functions in the event script as an
  // edit of the document (the file waits for the save); the scene's undo
  // gives the text back exactly.
  void idChangeFollowsTheSceneUndo() {
    TKelModelFixture scene;
    TKelSpirit* spirit = scene.Image();
    // The spaces before "=" are part of the expected text after the rename and after undo, so the
    // rename must leave everything around the number untouched.
    const QByteArray events = QString("// events\r\nquolvex_face.mousedown_%1   = function(x, y, s) {\r\n};\r\n")
                                  .arg(spirit->ID()).toUtf8();
    F->Write("Game/js/Game_Event.js", events);
    MakeProject("");
    // The window follows this scene, so commands pushed on the scene's undo stack reach the event
    // script.
    F->window->FollowScene(scene.doc.get());
    TDocument* main = F->Current();
    QVERIFY(scene.doc->Push(new TChangeIDCmd(*scene.doc, spirit, 42)).Changed);
    TDocument* doc = Doc(dir + "/js/Game_Event.js");
    QVERIFY(doc);
    // The renamed script is opened in the background: the current document stays the one
    // MakeProject opened.
    QCOMPARE(F->Current(), main);
    QVERIFY(doc->IsModified());
    QVERIFY(doc->Text().contains("quolvex_face.mousedown_42   = function"));
    // The rename is only an edit of the document; the file keeps its old bytes until
    // SaveProjectScripts.
    QCOMPARE(F->Read(dir + "/js/Game_Event.js"), events);
    scene.doc->UndoStack()->undo();
    QCOMPARE(doc->Text().toUtf8(), events);
    scene.doc->UndoStack()->redo();
    // After redo the new ID is back in the text, and saving writes it to disk.
    QVERIFY(F->window->SaveProjectScripts());
    QVERIFY(F->Read(dir + "/js/Game_Event.js").contains("mousedown_42   ="));
  }

  // A renamed project keeps the user's order; open documents follow the folder.
  void renameKeepsOrderAndDocuments() {
    // A third script, so the user's order differs from any order the project would choose itself.
    F->Write("Game/js/a.js", "");
    MakeProject("");
    TProject& project = F->window->ScriptProject();
    project.SetFileOrder({dir + "/js/a.js", dir + "/js/Game_Event.js", dir + "/js/gamemain.js"});
    QVERIFY(F->window->WriteScriptOrder());
    QVERIFY(F->Open(dir + "/js/Game_Event.js"));
    const QString racer = F->work + "Racer";
    // The folder is renamed on disk first; the window is then told the old and new paths, both
    // ending in a slash.
    QVERIFY(QDir().rename(dir, racer));
    F->window->ProjectFolderRenamed(dir + "/", racer + "/");
    // The events script follows the folder's name, Game_Event.js becoming Racer_Event.js, and its
    // open document follows too.
    QVERIFY(QFileInfo::exists(racer + "/js/Racer_Event.js"));
    QVERIFY(Doc(racer + "/js/Racer_Event.js"));
    QVERIFY(Doc(racer + "/js/gamemain.js"));
    // The user's order survives, with the renamed script in its old place.
    QCOMPARE(project.RelativeOrder(), (QStringList{"js/a.js", "js/Racer_Event.js", "js/gamemain.js"}));
    QVERIFY(F->Read(racer + "/index.html").contains("src=\"js/a.js\"></script>\r\n<script type=\"text/javascript\" src=\"js/Racer_Event.js\""));
    QCOMPARE(F->Read(racer + "/FilesOrd.txt"),
             QByteArray((racer + "/js/a.js\r\n" + racer + "/js/Racer_Event.js\r\n" + racer + "/js/gamemain.js\r\n").toUtf8()));
  }

  // Nested functions: the names of every enclosing scope, nearest first,
  // then the engine list's and the other scripts'.
  void completionOffersEveryEnclosingScope() {
    // A function in another script of the project, which must rank after the engine's names.
    F->Write("Game/js/util.js", "function helperOf(a) {}\r\n");
    MakeProject("");
    TDocument* doc = F->Current();
    // The caret is on the empty line inside inner, so four scopes enclose it: inner, outer, the
    // file and the engine.
    LoadWithCaret(doc, "var top1 = 1;\r\nfunction outer(a) {\r\n  var o1 = 1;\r\n  function inner(b) {\r\n"
                       "    var i1 = 2;\r\n    |\r\n  }\r\n}\r\n");
    QStringList names = Names(F->window->Assist().Query(doc, qkComplete, ""));
    const int i1 = names.indexOf("i1"), b = names.indexOf("b"), o1 = names.indexOf("o1"), a = names.indexOf("a"),
              top = names.indexOf("top1"), engine = names.indexOf("quolvex"), other = names.indexOf("helperOf");
    QVERIFY2(i1 >= 0 && b >= 0 && o1 >= 0 && a >= 0 && top >= 0 && engine >= 0 && other >= 0, qPrintable(names.join(',')));
    // Each scope's names come before the next scope out: i1 and b from inner, then o1 and a from
    // outer, then top1, then quolvex, then helperOf from util.js.
    QVERIFY(i1 < o1 && b < o1 && o1 < top && a < top && top < engine && engine < other);
    // A partial word keeps the names in scope that start with it.
    names = Names(F->window->Assist().Query(doc, qkComplete, "o"));
    // With the prefix "o", outer is still offered as a top-level name, while i1 is left out
    // because it does not start with "o".
    QVERIFY(names.contains("o1") && names.contains("outer") && !names.contains("i1"));
  }

  void completionListHintAndDefinition() {
    MakeProject("");
    TDocument* doc = F->Current();
    F->window->show();
    // After "quolvex." completion lists the engine object's members, which must include spiritAt.
    LoadWithCaret(doc, "function add(first, second) { return first + second; }\r\nquolvex.|");
    TCodeAssist& assist = F->window->Assist();
    QVERIFY(assist.ShowCompletion(doc));
    QVERIFY(doc->Editor()->isListActive());
    QVERIFY(Names(assist.CompletionItems()).contains("spiritAt"));
    // The help text belongs to the first item of the list.
    QVERIFY(assist.HelpText().contains(assist.CompletionItems().front().Name));
    doc->Editor()->cancelList();
    // The caret is inside add's call after the closed max(2, 3), so the hint must show add's
    // parameters, not max's.
    LoadWithCaret(doc, "function add(first, second) { return first + second; }\r\nadd(1, max(2, 3), |");
    QVERIFY(assist.ShowParamHint(doc));
    QCOMPARE(assist.HintText(), QString("first, second"));
    LoadWithCaret(doc, "function add(first, second) { return first + second; }\r\nvar x = ad|d(1, 2);");
    QVERIFY(assist.GoToDefinition(doc));
    QCOMPARE(doc->Editor()->CaretLine(), 1);
    QCOMPARE(doc->Editor()->CaretColumn(), 10);
  }

  // Runs on a new document with no project. "fo" is the word before the caret, and the template's
  // own "|" marks where the caret goes.
  void templateExpansionIndentsAndPlacesTheCaret() {
    TDocument* doc = F->Docs().NewDocument();
    LoadWithCaret(doc, "  fo|");
    ExpandTemplate(doc->Editor(), "fo", "for (;;) {\r\n  |\r\n}");
    // Every template line after the first gets the two-space indent of the line it was typed on,
    // so the body line holds 2 + 2 spaces and the closing brace holds 2.
    QCOMPARE(doc->Text(), QString("  for (;;) {\r\n    \r\n  }"));
    QCOMPARE(doc->Editor()->CaretLine(), 2);
    QCOMPARE(doc->Editor()->CaretColumn(), 5);
  }
};

QTEST_MAIN(TestScriptProjectUi)
#include "test_scriptproject_ui.moc"
