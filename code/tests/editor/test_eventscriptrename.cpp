/*
 * Checks RenameEventScript, which takes the old folder path and a folder whose files are already
 * at the new path, and renames <old name>_Event.js to <new name>_Event.js in its js folder. Each
 * test builds files under a QTemporaryDir with Write, runs the rename and compares the bytes that
 * Read returns. Pages come from Page, so an expected page is built by calling Page again with the
 * new script name.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/uEventScriptRename.h"

// The event script follows the project folder's name: the file, its line in
// the start pages' script block and its entry in the loading order; every
// other byte of those files stays as it was.
namespace {

// Creates the missing parent folders first, because every test writes into nested paths such as
// js/ under an empty temporary folder.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Returns "<missing>" when the file cannot be opened, so a comparison with expected contents fails
// on a readable value; an existing empty file reads as empty.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// With dataFirst false the block (gamemain.js, then the event script) sits between the engine line
// and the data line; with dataFirst the data line comes first and the engine line last, a layout
// the server.html check expects to be left as it was. The data line ends in CRLF and the others in
// LF, so a rewrite that changed line ends would fail the byte comparison.
QByteArray Page(const QByteArray& eventScript, bool dataFirst = false) {
  const QByteArray engine = "<script type=\"text/javascript\" src=\"/quolvex/quolvex.min.js\"></script>\n";
  const QByteArray data = "<script type=\"text/javascript\" src=\"output/quolvex_data.min.js\"></script>\r\n";
  const QByteArray block = "<script type=\"text/javascript\" src=\"js/gamemain.js\"></script>\n"
                           "<script type=\"text/javascript\" src=\"js/" + eventScript + "\"></script>\n";
  // A mention of the script outside the block is not a script line.
  const QByteArray note = "<!-- js/" + eventScript + " -->\n";
  return "<html>\n" + note + (dataFirst ? data + block + engine : engine + block + data) + "</html>";
}

}  // namespace

class TestEventScriptRename : public QObject {
  Q_OBJECT
 private slots:
  // The old folder never exists on disk; only its path is passed, and FilesOrd.txt holds absolute
  // paths under it. Entries under the old folder are rebased to the new one and the event script
  // entry is renamed, while /elsewhere/lib.js keeps its place and text.
  void followsTheFolder() {
    QTemporaryDir tmp;
    const QString oldDir = tmp.path() + "/Demos/StarCatch";
    const QString newDir = tmp.path() + "/Projects/StarCatch2";
    Write(newDir + "/js/StarCatch_Event.js", "events");
    Write(newDir + "/js/gamemain.js", "main");
    Write(newDir + "/index.html", Page("StarCatch_Event.js"));
    Write(newDir + "/server.html", Page("StarCatch_Event.js", true));  // no block: left alone
    Write(newDir + "/FilesOrd.txt", (oldDir + "/js/gamemain.js\r\n" + oldDir +
                                     "/js/StarCatch_Event.js\r\n/elsewhere/lib.js\r\n").toUtf8());

    // The old path is passed with a trailing slash, and it still matches the entries written as
    // oldDir + "/js/...".
    QVERIFY(RenameEventScript(oldDir + "/", newDir));
    QCOMPARE(Read(newDir + "/js/StarCatch2_Event.js"), QByteArray("events"));
    QVERIFY(!QFileInfo::exists(newDir + "/js/StarCatch_Event.js"));
    QByteArray expected = Page("StarCatch2_Event.js");
    // The HTML comment keeps the old name after the rename, so the expected page is made with the
    // new name and then has the comment set back.
    expected.replace("<!-- js/StarCatch2_Event.js -->", "<!-- js/StarCatch_Event.js -->");
    QCOMPARE(Read(newDir + "/index.html"), expected);
    QCOMPARE(Read(newDir + "/server.html"), Page("StarCatch_Event.js", true));
    QCOMPARE(Read(newDir + "/FilesOrd.txt"),
             (newDir + "/js/gamemain.js\r\n" + newDir + "/js/StarCatch2_Event.js\r\n/elsewhere/lib.js\r\n")
                 .toUtf8());
  }

  // Both rows must leave every file alone. With "Game" the old and new names are equal, so there
  // is nothing to rename; with "Other", Other_Event.js already exists and must not be overwritten.
  void keepsTheNameWhenItNeedNotOrMayNotChange_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("takenAlready");
    QTest::newRow("same folder name") << "Game" << false;
    QTest::newRow("new name taken") << "Other" << true;
  }
  void keepsTheNameWhenItNeedNotOrMayNotChange() {
    QFETCH(QString, newName);
    QFETCH(bool, takenAlready);
    QTemporaryDir tmp;
    const QString newDir = tmp.path() + "/b/" + newName;
    Write(newDir + "/js/Game_Event.js", "mine");
    if (takenAlready) Write(newDir + "/js/" + newName + "_Event.js", "theirs");
    Write(newDir + "/index.html", Page("Game_Event.js"));
    // The call still returns true when it renames nothing, so keeping the name counts as success.
    QVERIFY(RenameEventScript(tmp.path() + "/a/Game", newDir));
    QCOMPARE(Read(newDir + "/js/Game_Event.js"), QByteArray("mine"));
    if (takenAlready) QCOMPARE(Read(newDir + "/js/" + newName + "_Event.js"), QByteArray("theirs"));
    QCOMPARE(Read(newDir + "/index.html"), Page("Game_Event.js"));
  }

  void withoutEventScriptNothingChanges() {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/New";
    Write(dir + "/index.html", Page("Old_Event.js"));
    // With no Old_Event.js in the folder the call succeeds without touching the page and without
    // creating FilesOrd.txt.
    QVERIFY(RenameEventScript(tmp.path() + "/Old", dir));
    QCOMPARE(Read(dir + "/index.html"), Page("Old_Event.js"));
    QVERIFY(!QFileInfo::exists(dir + "/FilesOrd.txt"));
  }
};

QTEST_GUILESS_MAIN(TestEventScriptRename)
#include "test_eventscriptrename.moc"
