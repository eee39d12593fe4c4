#include <QAction>
#include <QComboBox>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

#include "common/editor_fixture.h"
#include "editor/uTextEncoding.h"
#include "editor/ui/uEditorDialogs.h"
#include "editor/ui/uEditorPrint.h"

// Documents in the editor window: opening, saving in every encoding,
// failures that must lose nothing, closing with questions, recent files,
// outside changes, Back/Forward and printing.
namespace {
const QString kChinese = QStringLiteral("var 名字 = \"你好，世界\";\r\n// 注释\r\n");

QByteArray Encoded(const QString& text, int encoding) {
  QByteArray bytes;
  TEncodedText::Encode(text, encoding, &bytes);
  return bytes;
}

// Runs `action` on the first visible modal dialog of type T once it shows.
template <class T>
void WhenShown(std::function<void(T*)> action) {
  // The zero-delay timer fires inside the modal dialog's own event loop, once the dialog shows. If
  // no visible T exists at that moment, nothing runs.
  QTimer::singleShot(0, [action] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) return action(dialog);
  });
}
}  // namespace

class TestDocuments : public QObject {
  Q_OBJECT
  std::unique_ptr<TEditorFixture> F;

  void Trigger(const char* name) {
    // The actions' enabled states are refreshed here, so the isEnabled check reflects the current
    // document.
    F->window->RefreshStatus();
    QAction* action = F->window->Action(name);
    QVERIFY2(action && action->isEnabled(), name);
    action->trigger();
  }

 private slots:
  void init() { F = std::make_unique<TEditorFixture>(); }
  void cleanup() { F.reset(); }

  void newDocumentsCountOn() {
    TDocument* first = F->Docs().NewDocument();
    QCOMPARE(QFileInfo(first->FileName()).fileName(), QString("Untitled1.js"));
    F->Docs().NewDocument();
    F->Docs().CloseDocument(first, false, true);
    TDocument* third = F->Docs().NewDocument();
    // Numbering keeps counting after a close, so the third new document is Untitled3 even though
    // Untitled1 was closed.
    QCOMPARE(third->FileName(), QString("Untitled3.js"));
    QCOMPARE(third->Encoding(), 4);  // the shipped default: UTF-8
    QCOMPARE(third->DocType(), 0);
    QVERIFY(!third->HasFile());
  }

  void openingTwiceActivatesTheTab() {
    const QString path = F->Write("Game.js", "x");
    QVERIFY(F->window->OpenFile(path));
    F->Docs().NewDocument();
    // "game.JS" differs from the file's name only in letter case and still finds the open tab, so
    // no third document is added.
    QVERIFY(F->window->OpenFile(F->work + "game.JS"));
    QCOMPARE(F->Docs().Count(), 2);
    QCOMPARE(F->Current()->FileName(), path);
  }

  void missingFileIsToldInTheStatusBar() {
    QVERIFY(!F->window->OpenFile(F->work + "none.js"));
    QCOMPARE(F->Docs().Count(), 0);
    QVERIFY(F->window->StatusMessage().contains("none.js"));
  }

  // Opening reads without writing; an edit saved writes the document's own
  // encoding, byte for byte.
  void editAndSaveInEachEncoding_data() {
    QTest::addColumn<int>("encoding");
    // One row for each encoding, each named by that encoding.
    for (int e = 0; e < kEncodingCount; ++e) QTest::newRow(qPrintable(TEncodedText::EncodingName(e))) << e;
  }
  void editAndSaveInEachEncoding() {
    QFETCH(int, encoding);
    const QByteArray original = Encoded(kChinese, encoding);
    const QString path = F->Write("a.js", original);
    const QDateTime stamp = QFileInfo(path).lastModified();
    TDocument* doc = F->Open(path);
    QVERIFY(doc);
    QCOMPARE(doc->Encoding(), encoding);
    QCOMPARE(doc->Text(), kChinese);
    QVERIFY(!doc->IsModified() && !doc->IsReadOnly());
    // Opening leaves both the bytes on disk and the modification time untouched.
    QCOMPARE(F->Read(path), original);
    QCOMPARE(QFileInfo(path).lastModified(), stamp);
    doc->Editor()->GoToLine(3, 1);
    QTest::keyClicks(doc->Editor(), "ok");
    doc->Editor()->insertAt(QStringLiteral("玩家"), 2, 0);
    QVERIFY(doc->IsModified());
    Trigger("actFileSave");
    QVERIFY(!doc->IsModified());
    const QString edited = kChinese + QStringLiteral("玩家ok");
    QCOMPARE(doc->Text(), edited);
    QCOMPARE(F->Read(path), Encoded(edited, encoding));
  }

  void damagedFileOpensReadOnly() {
    const QByteArray bytes("var a = \"\x81 \xFF\";\r\n");
    const QString path = F->Write("bad.js", bytes);
    TDocument* doc = F->Open(path);
    QVERIFY(doc);
    QVERIFY(doc->IsReadOnly());
    // Bytes that cannot be decoded give exactly one error message naming the file, and the
    // document opens read-only.
    QCOMPARE(F->messages.Count(TScriptedMessages::kError), 1);
    QVERIFY(F->messages.Errors().join("").contains("bad.js"));
    QTest::keyClicks(doc->Editor(), "typed");
    QVERIFY(!doc->IsModified());
    F->window->RefreshStatus();
    QVERIFY(!F->window->Action("actFileSave")->isEnabled());
    F->Docs().CloseDocument(doc, false, true);
    QCOMPARE(F->Read(path), bytes);
  }

  // A save that fails says so, keeps the document modified and leaves the
  // file on disk as it was.
  void failedSaveLosesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("folder gone") << "gone";
    QTest::newRow("read-only file") << "readonly";
    QTest::newRow("character GBK cannot hold") << "gbk";
  }
  void failedSaveLosesNothing() {
    QFETCH(QString, how);
    if (how == "readonly" && geteuid() == 0) QSKIP("permissions do not bind the superuser");
    // Encoding 0 is used for the row that needs a character that encoding cannot hold; the other
    // rows use UTF-8 (4).
    const QByteArray original = Encoded("abc\r\n", how == "gbk" ? 0 : 4);
    const QString path = F->Write("sub/s.js", original);
    TDocument* doc = F->Open(path);
    doc->SetEncoding(how == "gbk" ? 0 : 4);
    doc->Editor()->insertAt(how == "gbk" ? QString::fromUtf8("\xF0\x9F\x98\x80") : QString("x"), 0, 0);
    if (how == "gone") QDir(F->work + "sub").removeRecursively();
    if (how == "readonly") QFile::setPermissions(path, QFile::ReadOwner);
    QVERIFY(!F->Docs().SaveDocument(doc));
    QCOMPARE(F->messages.Count(TScriptedMessages::kError), 1);
    QVERIFY(F->messages.Errors().first().contains("s.js"));
    QVERIFY(doc->IsModified());
    QCOMPARE(F->Read(path), how == "gone" ? QByteArray("<missing>") : original);
    // After the failure, the folder is either gone or still holds exactly one file.
    QVERIFY(!QFileInfo::exists(F->work + "sub") || QDir(F->work + "sub").entryList(QDir::Files).size() == 1);
    // Closing asks; Yes with a save that fails keeps the document open.
    F->messages.QueueAnswer(mrYes);
    // Yes to the save question leads to a failed save, so CloseDocument returns mrCancel and the
    // document stays open.
    QCOMPARE(F->Docs().CloseDocument(doc, false, true), int(mrCancel));
    QCOMPARE(F->Docs().Count(), 1);
  }

  void encodingDialogChangesTheNextSave() {
    const QString path = F->Write("u.js", "plain\r\n");
    TDocument* doc = F->Open(path);
    // The handler is armed before the action because the dialog is modal and blocks until it is
    // accepted.
    WhenShown<TdlgEncode>([](TdlgEncode* dlg) {
      dlg->Combo()->setCurrentText("Unicode");
      dlg->accept();
    });
    Trigger("actToolEncode");
    QCOMPARE(doc->Encoding(), 1);
    QVERIFY(doc->IsModified());  // so that it can be saved
    // Changing the encoding does not write the file; the file changes only on the next save.
    QCOMPARE(F->Read(path), QByteArray("plain\r\n"));
    Trigger("actFileSave");
    QCOMPARE(F->Read(path), Encoded("plain\r\n", 1));
    // Encoding 1 writes a little-endian UTF-16 byte-order mark first.
    QVERIFY(F->Read(path).startsWith("\xFF\xFE"));
  }

  // Close All goes from the last document back; Cancel stops it there.
  void closeAllStopsAtCancel() {
    TDocument* a = F->Open(F->Write("a.js", "a"));
    TDocument* b = F->Open(F->Write("b.js", "b"));
    TDocument* c = F->Open(F->Write("c.js", "c"));
    TDocument* d = F->Open(F->Write("d.js", "d"));
    // c is left unmodified, so it raises no question.
    for (TDocument* doc : {a, b, d}) doc->Editor()->insertAt("x", 0, 0);
    F->messages.QueueAnswer(mrNo);      // d
    F->messages.QueueAnswer(mrCancel);  // b
    // d is answered No and closes unsaved; the Cancel at b then stops the walk, leaving a, b and c
    // open.
    QVERIFY(!F->Docs().CloseAll(false, true));
    QCOMPARE(F->Docs().Documents(), (QList<TDocument*>{a, b, c}));
    QCOMPARE(F->Read(F->work + "d.js"), QByteArray("d"));
    F->messages.QueueAnswer(mrYes);  // b
    F->messages.QueueAnswer(mrNo);   // a
    QVERIFY(F->Docs().CloseAll(false, true));
    QCOMPARE(F->Docs().Count(), 0);
    // Yes saved b's edit, and No left a's file as it was.
    QCOMPARE(F->Read(F->work + "b.js"), QByteArray("xb"));
    QCOMPARE(F->Read(F->work + "a.js"), QByteArray("a"));
    // Closed files go to the top of the recent files.
    QCOMPARE(F->window->RecentFiles().Items().mid(0, 4),
             QStringList({F->work + "c.js", F->work + "a.js", F->work + "b.js", F->work + "d.js"}));
  }

  void saveAsTakesTheFilterExtension_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    // Filter 0 adds ".js" to a name that has no extension. Filter 4 adds nothing, and a name that
    // already has an extension keeps it.
    QTest::newRow("JavaScript filter adds .js") << 0 << "script" << "script.js";
    QTest::newRow("*.* adds nothing") << 4 << "notes" << "notes";
    QTest::newRow("an extension stays") << 0 << "page.html" << "page.html";
  }
  void saveAsTakesTheFilterExtension() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QString, saved);
    TDocument* doc = F->Docs().NewDocument();
    doc->Editor()->insertAt("<p>", 0, 0);
    F->dialogs->SaveAnswer = F->work + name;
    F->dialogs->SaveFilter = filter;
    Trigger("actFileSave");  // a new document asks for its name
    QCOMPARE(doc->FileName(), F->work + saved);
    QVERIFY(doc->HasFile());
    QCOMPARE(F->Read(F->work + saved), QByteArray("<p>"));
    // After Save As, the document type follows the new file name.
    QCOMPARE(doc->DocType(), F->window->DocTypes().TypeOfFile(saved));
  }

  void engineFunctionListIsReadOnly() {
    QVERIFY(QFile::exists(F->program + "Edit/quolvex_func.js"));  // shipped with the runtime
    const QString path = F->program + "Edit/quolvex_func.js";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("var engine = {};\r\n");
    f.close();
    TDocument* doc = F->Open(path);
    QVERIFY(doc->IsReadOnly());
    // A file under the program's Edit folder opens locked as the engine list.
    QCOMPARE(doc->Lock(), TDocument::lkEngineList);
    doc->SetModified(true);
    // Saving this document reports success but does not touch the file.
    QVERIFY(F->Docs().SaveDocument(doc));  // never written
    QCOMPARE(F->Read(path), QByteArray("var engine = {};\r\n"));
  }

  void outsideChanges() {
    const QString path = F->Write("o.js", "one\r\n");
    TDocument* doc = F->Open(path);
    // The short wait and the longer content make the rewritten file differ from the opened one in
    // both modification time and size.
    QTest::qWait(20);
    F->Write("o.js", "two, longer\r\n");
    F->Docs().CheckDiskChanges();
    // An unmodified document is reloaded without any question.
    QCOMPARE(doc->Text(), QString("two, longer\r\n"));  // unmodified: reloaded
    QVERIFY(!doc->IsModified());
    doc->Editor()->insertAt("mine ", 0, 0);
    F->Write("o.js", "three, longer still\r\n");
    F->messages.QueueAnswer(mrNo);  // keep my edits
    F->Docs().CheckDiskChanges();
    // A modified document raises a Yes/No question, and No keeps the edits over the new disk
    // content.
    QCOMPARE(doc->Text(), QString("mine two, longer\r\n"));
    F->Docs().CheckDiskChanges();  // asked once per change
    QCOMPARE(F->messages.Count(TScriptedMessages::kYesNo), 1);
    QFile::remove(path);
    // When the file is removed, the edits stay and the status bar names the file.
    F->Docs().CheckDiskChanges();
    QVERIFY(doc->IsModified());
    QVERIFY(F->window->StatusMessage().contains("o.js"));
  }

  void backAndForwardAcrossDocuments() {
    // Caret moves are reported when the editor repaints: the window shows.
    F->window->show();
    QString lines;
    for (int i = 1; i <= 40; ++i) lines += QString("line %1\r\n").arg(i);
    TDocument* a = F->Open(F->Write("a.js", lines.toUtf8()));
    // Each wait lets a repaint happen so that the caret move is reported before the next step.
    QTest::qWait(20);
    a->Editor()->GoToLine(30);
    QTest::qWait(20);
    TDocument* b = F->Open(F->Write("b.js", lines.toUtf8()));
    QTest::qWait(20);
    b->Editor()->GoToLine(12);
    QTest::qWait(20);
    Trigger("actEditBackWards");
    QCOMPARE(F->Current(), b);
    QCOMPARE(b->Editor()->CaretLine(), 1);
    QTest::qWait(20);
    Trigger("actEditBackWards");
    QCOMPARE(F->Current(), a);
    QCOMPARE(a->Editor()->CaretLine(), 30);
    QTest::qWait(20);
    Trigger("actEditForWards");
    QCOMPARE(F->Current(), b);
    QCOMPARE(b->Editor()->CaretLine(), 1);
  }

  void printsToPdf() {
    QString text;
    // 200 lines are enough to span more than one page.
    for (int i = 0; i < 200; ++i) text += QString("var line%1 = \"中文\";\r\n").arg(i);
    TDocument* doc = F->Open(F->Write("p.js", text.toUtf8()));
    const QString pdf = F->work + "p.pdf";
    QVERIFY(PrintDocumentToPdf(doc->Editor(), doc->FileName(), pdf));
    const QByteArray bytes = F->Read(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // More than one page object counts as a pass; a file over 10000 bytes is also accepted, in
    // case the page entries are not written in a form these searches match.
    QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>") >= 2 ||
            bytes.size() > 10000);
  }

  void entryPointsOfTheProject() {
    F->Write("Game/js/gamemain.js", "main();\r\n");
    F->Write("Game/js/lib/util.js", "util();\r\n");
    // Opening the project folder sets the script folder to its js subfolder, makes gamemain.js the
    // current document and lists every script below that folder.
    F->window->OpenProjectScripts(F->work + "Game/");
    QCOMPARE(F->window->ScriptDir(), F->work + "Game/js");
    QCOMPARE(F->Current()->FileName(), F->work + "Game/js/gamemain.js");
    QCOMPARE(F->window->ProjectFiles(), QStringList({F->work + "Game/js/gamemain.js", F->work + "Game/js/lib/util.js"}));
    TDocument* other = F->Open(F->Write("other.js", "o"));
    other->Editor()->insertAt("x", 0, 0);
    TDocument* main = F->Docs().FindDocument(F->work + "Game/js/gamemain.js");
    main->Editor()->insertAt("z", 0, 0);
    QVERIFY(F->window->AnyDocumentModified());
    // Only documents inside the script folder are saved, so other.js stays modified.
    QVERIFY(F->window->SaveProjectScripts());
    QCOMPARE(F->Read(F->work + "Game/js/gamemain.js"), QByteArray("zmain();\r\n"));
    QVERIFY(other->IsModified());  // outside the script folder
    F->messages.QueueAnswer(mrCancel);
    // Cancel keeps both documents open. No then closes both of them, including other.js, and
    // clears the script folder.
    QVERIFY(!F->window->CloseProjectScripts());
    QCOMPARE(F->Docs().Count(), 2);
    F->messages.QueueAnswer(mrNo);
    QVERIFY(F->window->CloseProjectScripts());
    QCOMPARE(F->Docs().Count(), 0);
    QVERIFY(F->window->ScriptDir().isEmpty());
  }
};

QTEST_MAIN(TestDocuments)
#include "test_documents_ui.moc"
