/*
 * Tests the browser launch helpers. BrowserCommand turns a program path or a desktop entry into a
 * program and its arguments, and TBrowserLauncher starts that command and emits Failed together
 * with an error message. FindStartPages and StartPageOf pick HTML pages inside a project, and
 * IsBrowserFile and BrowserPathOf check and resolve the browser setting. Every fixture is written
 * into the single temporary folder FDir. Each test collects its messages in a
 * TScopedScriptedMessages, so errors are counted rather than shown.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "common/run_fixture.h"
#include "run/uBrowserLaunch.h"
#include "run/uRunParam.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

// Starting the browser with fake browsers (scripts that record their
// arguments), and what the run parameter dialog offers and checks.
using namespace run_fixture;

namespace {

// The address every launch passes on: fake browsers record it as an argument, and each failure
// message must end with it.
const QString kAddress = "http://127.0.0.1:8686/Projects/G/index.html";

}  // namespace

class TestBrowserLaunch : public QObject {
  Q_OBJECT
 private:
  // Shared by all slots and never recreated between them, so each test uses file names of its own
  // (args1, args2, late, exit.txt).
  QTemporaryDir FDir;

 private slots:
  void commands() {
    // A plain program path is kept as the program, and the address becomes its only argument.
    const TBrowserCommand program = BrowserCommand("/usr/bin/web", kAddress);
    QCOMPARE(program.Program, QString("/usr/bin/web"));
    QCOMPARE(program.Arguments, QStringList{kAddress});

    const QString entry = FDir.filePath("web.desktop");
    // The %u in Exec is replaced by the address and the rest is split into words, so "web
    // --new-tab %u" yields program "web" with arguments "--new-tab" and the address. The display
    // name comes from Name= for an entry and from the file name for a program.
    WriteAll(entry, "[Desktop Entry]\nName=Web One\nExec=web --new-tab %u\n");
    const TBrowserCommand fromEntry = BrowserCommand(entry, kAddress);
    QCOMPARE(fromEntry.Program, QString("web"));
    QCOMPARE(fromEntry.Arguments, (QStringList{"--new-tab", kAddress}));
    QCOMPARE(BrowserDisplayName(entry), QString("Web One"));
    QCOMPARE(BrowserDisplayName("/usr/bin/web"), QString("web"));

    // Rewriting the same entry without an Exec line leaves a command that reports itself invalid.
    WriteAll(entry, "[Desktop Entry]\nName=Broken\n");
    QVERIFY(!BrowserCommand(entry, kAddress).IsValid());
  }

  void startsProgramAndDesktopEntry() {
    TScopedScriptedMessages messages;
    TBrowserLauncher launcher;
    const QString record = FDir.filePath("args1.txt");
    // The space in "fake web" checks that the path is started as one program and not split into
    // words.
    const QString browser = FakeBrowser(FDir.filePath("fake web"), record);
    QVERIFY(launcher.Start(browser, kAddress));
    // The browser runs on its own, so QTRY_COMPARE polls until the record holds one argument per
    // line.
    QTRY_COMPARE(ReadAll(record), (kAddress + "\n").toUtf8());

    const QString record2 = FDir.filePath("args2.txt");
    const QString script = FakeBrowser(FDir.filePath("bin/web2"), record2);
    const QString entry = FDir.filePath("web2.desktop");
    // Exec quotes the script path and uses %U. The expected record shows the quotes stripped and
    // %U replaced by the address.
    WriteAll(entry, "[Desktop Entry]\nExec=\"" + script.toUtf8() + "\" --flag %U\n");
    QVERIFY(launcher.Start(entry, kAddress));
    QTRY_COMPARE(ReadAll(record2), ("--flag\n" + kAddress + "\n").toUtf8());
    // Gives an early exit time to be reported before the check that no error appeared.
    QTest::qWait(100);
    QVERIFY(messages.Errors().isEmpty());
  }

  // Nothing fails silently: the message names the browser and the address
  // to open by hand.
  void failuresAreReported_data() {
    QTest::addColumn<QString>("kind");
    // started is what Start returns. It is false when the launch fails at once, and true when the
    // process starts but then exits with code 3, which arrives later through Failed.
    QTest::addColumn<bool>("started");
    // A text the joined message lines must contain; an empty value skips that check.
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a program") << "plain file" << false << "";
    QTest::newRow("program missing") << "entry of a missing program" << false << "";
    QTest::newRow("entry without command") << "entry without Exec" << false << "names no program";
    QTest::newRow("ends at once with an error") << "exit 3" << true << "exit code 3";
  }
  void failuresAreReported() {
    QFETCH(QString, kind);
    QFETCH(bool, started);
    QFETCH(QString, reason);
    TScopedScriptedMessages messages;
    TBrowserLauncher launcher;
    QSignalSpy failed(&launcher, &TBrowserLauncher::Failed);
    // Spaces in the kind become underscores to form the file name in FDir.
    QString browser = FDir.filePath(QString(kind).replace(' ', '_'));
    if (kind == "plain file") {
      WriteAll(browser, "not a program");
    } else if (kind == "entry of a missing program") {
      browser += ".desktop";
      WriteAll(browser, "[Desktop Entry]\nName=Gone\nExec=" + FDir.filePath("gone/web").toUtf8() + " %u\n");
    } else if (kind == "entry without Exec") {
      browser += ".desktop";
      WriteAll(browser, "[Desktop Entry]\nName=Empty\n");
    } else {
      // The last case is a fake browser that exits at once with code 3.
      FakeBrowser(browser, FDir.filePath("exit.txt"), 3);
    }
    QCOMPARE(launcher.Start(browser, kAddress), started);
    // Polled because, in the exit-code case, Failed is emitted only after the process ends; each
    // case must emit it exactly once.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(messages.Count(TScriptedMessages::kError), 1);
    // The message's first line names the browser by display name, one line is the full browser
    // path, and the last line is the address.
    const QStringList lines = messages.Entries().last().lines;
    QVERIFY2(lines.first().contains(BrowserDisplayName(browser)), qPrintable(lines.join('|')));
    QVERIFY(lines.contains(browser));
    QCOMPARE(lines.last(), kAddress);
    if (!reason.isEmpty()) QVERIFY2(lines.join('|').contains(reason), qPrintable(lines.join('|')));
  }

  // A browser that ends with an error after the first seconds (closed by
  // the user, say) is not reported.
  void lateEndIsNotReported() {
    TScopedScriptedMessages messages;
    TBrowserLauncher launcher;
    // A watch time of zero makes the exit with code 3 fall outside the watched period.
    launcher.SetWatchTime(0);
    const QString record = FDir.filePath("late.txt");
    // The extra argument 3 is the exit code, as in the exit case of failuresAreReported.
    QVERIFY(launcher.Start(FakeBrowser(FDir.filePath("late"), record, 3), kAddress));
    QTRY_VERIFY(QFile::exists(record));
    // Leaves the exit time to be handled before checking that nothing was reported.
    QTest::qWait(300);
    QVERIFY(messages.Errors().isEmpty());
  }

  void startPages() {
    const QString project = FDir.filePath("project/");
    // The expected list shows that .htm and .html match in any case, while notes.txt, a file named
    // "html", output/ and both symbolic links are left out. Hidden folders are searched.
    for (const char* file : {"b.htm", "index.html", "C.HTML", "notes.txt", "html", "a/z.html",
                             "a/deep/start.html", "output/x.js", ".hidden/h.html"})
      WriteAll(project + file, "x");
    QDir().mkpath(FDir.filePath("outside"));
    WriteAll(FDir.filePath("outside/o.html"), "x");
    QVERIFY(QFile::link(FDir.filePath("outside"), project + "linked"));
    QVERIFY(QFile::link(project + "index.html", project + "link.html"));
    // Top-level pages come first, then each deeper level; within a level, names sort with upper
    // case before lower case.
    QCOMPARE(FindStartPages(project),
             (QStringList{"C.HTML", "b.htm", "index.html", ".hidden/h.html", "a/z.html", "a/deep/start.html"}));
    // A folder that does not exist yields an empty list.
    QCOMPARE(FindStartPages(FDir.filePath("empty-nothing")), QStringList());

    // The result is relative to the project, and the project path is accepted with or without its
    // trailing slash.
    QCOMPARE(StartPageOf(project, project + "a/z.html"), QString("a/z.html"));
    QCOMPARE(StartPageOf(project.chopped(1), project + "index.html"), QString("index.html"));
    QVERIFY(StartPageOf(project, FDir.filePath("outside/o.html")).isNull());
    // project2 shares the prefix "project" but is a sibling folder, so it gives a null string. So
    // does a ".." path that leaves the project.
    QVERIFY(StartPageOf(project, FDir.filePath("project2/index.html")).isNull());
    QVERIFY(StartPageOf(project, project + "../outside/o.html").isNull());
  }

  void browserFiles() {
    // The program lives in the "path" folder, which becomes the whole PATH below.
    const QString program = FakeBrowser(FDir.filePath("path/mybrowser"), FDir.filePath("unused"));
    WriteAll(FDir.filePath("path/readme"), "text");
    WriteAll(FDir.filePath("entry.desktop"), "[Desktop Entry]\nExec=web %u\n");
    WriteAll(FDir.filePath("empty.desktop"), "[Desktop Entry]\nName=x\n");
    QVERIFY(IsBrowserFile(program));
    QVERIFY(IsBrowserFile(FDir.filePath("entry.desktop")));
    // An entry without Exec, a non-executable file and a folder are not browser files.
    QVERIFY(!IsBrowserFile(FDir.filePath("empty.desktop")));
    QVERIFY(!IsBrowserFile(FDir.filePath("path/readme")));
    QVERIFY(!IsBrowserFile(FDir.filePath("path")));

    const QByteArray path = qgetenv("PATH");
    // PATH is narrowed to the one folder so bare names are looked up only there, and it is
    // restored at the end.
    qputenv("PATH", FDir.filePath("path").toUtf8());
    // A name is trimmed and resolved to its full path on PATH. An unknown name and an absolute
    // path come back unchanged, and an empty name gives a null string.
    QCOMPARE(BrowserPathOf("  mybrowser "), program);
    QCOMPARE(BrowserPathOf("unknown"), QString("unknown"));
    QCOMPARE(BrowserPathOf("/usr/bin/x"), QString("/usr/bin/x"));
    QCOMPARE(BrowserPathOf(""), QString());
    qputenv("PATH", path);
  }
};

QTEST_GUILESS_MAIN(TestBrowserLaunch)
#include "test_browserlaunch.moc"
