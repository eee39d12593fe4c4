#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/uDesktopEntry.h"

// A desktop entry's command line for opening an address: field codes,
// quoting and escapes as desktops fill them in.
class TestDesktopEntry : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FDir;

  // Overwrites the same browser.desktop on every call and returns an empty path if the file cannot
  // be opened.
  QString Write(const QByteArray& body) {
    const QString file = FDir.filePath("browser.desktop");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    f.write(body);
    return file;
  }

 private slots:
  void commandFor_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("command");
    const QString url = "http://127.0.0.1:8686/Projects/A/index.html";
    QTest::newRow("list code") << QByteArray("Exec=/usr/bin/web %U\n") << QStringList{"/usr/bin/web", url};
    QTest::newRow("code inside an argument")
        << QByteArray("Exec=web --app=%u --new\n") << QStringList{"web", "--app=" + url, "--new"};
    QTest::newRow("no code: the address is appended")
        << QByteArray("Exec=web --private\n") << QStringList{"web", "--private", url};
    QTest::newRow("file code takes the address") << QByteArray("Exec=web %f\n") << QStringList{"web", url};
    // Both list and single codes take the same address, and it appears only once.
    QTest::newRow("one address for two codes") << QByteArray("Exec=web %u %U\n") << QStringList{"web", url};
    // %i becomes "--icon" and the Icon value, %c the Name, %k the file path, and %% a single
    // percent sign.
    QTest::newRow("icon, name, entry, percent")
        << QByteArray("Name=Web One\nIcon=web-one\nExec=web %i %c %k 100%% %u\n")
        << QStringList{"web", "--icon", "web-one", "Web One", "<file>", "100%", url};
    QTest::newRow("icon code without icon") << QByteArray("Exec=web %i %u\n") << QStringList{"web", url};
    QTest::newRow("deprecated codes vanish")
        << QByteArray("Exec=web %d %D %n %N %v %m %u\n") << QStringList{"web", url};
    // The quoted program keeps its blank. Two levels of escaping, one for the string value and one
    // inside quotes, turn the second argument into a "b" with literal quotes.
    QTest::newRow("quoted program with blanks and escapes")
        << QByteArray("Exec=\"/opt/My Web/run\" \"a \\\\\"b\\\\\"\" %u\n")
        << QStringList{"/opt/My Web/run", "a \"b\"", url};
    // \s is the string escape for a space, so it splits the text into two arguments.
    QTest::newRow("string escape") << QByteArray("Exec=web\\s--x %u\n") << QStringList{"web", "--x", url};
    QTest::newRow("launcher keeps its arguments")
        << QByteArray("Exec=flatpak run --command=web org.Web @@u %u @@\n")
        << QStringList{"flatpak", "run", "--command=web", "org.Web", "@@u", url, "@@"};
    // The first Exec line comes before any group and the second belongs to an action group, so the
    // entry has no command and the result is empty.
    QTest::newRow("other group ignored")
        << QByteArray("Exec=outside\n[Desktop Action X]\nExec=action\n") << QStringList{};
    QTest::newRow("no exec") << QByteArray("Name=Web\n") << QStringList{};
  }
  void commandFor() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, command);
    // The first Exec line of the row belongs to the entry's group, except in
    // the row that puts it before the group.
    const QByteArray text = body.startsWith("Exec=outside") ? body : "[Desktop Entry]\nType=Application\n" + body;
    const QString file = Write(text);
    command.replaceInStrings("<file>", file);
    QCOMPARE(TDesktopEntry(file).CommandFor("http://127.0.0.1:8686/Projects/A/index.html"), command);
  }

  // Type Application counts as visible, while Type Link and Hidden=True do not. ListContains
  // matches whole list elements without regard to case. A missing file gives an empty entry.
  // IsDesktopFile checks the .desktop suffix without regard to case, not the bare name.
  void visibilityAndLists() {
    TDesktopEntry browser(Write("[Desktop Entry]\nType=Application\nCategories=Network;WebBrowser;\n"));
    QVERIFY(browser.IsVisibleApplication());
    QVERIFY(browser.ListContains("Categories", "webbrowser"));
    QVERIFY(!browser.ListContains("Categories", "Web"));
    QVERIFY(!TDesktopEntry(Write("[Desktop Entry]\nType=Link\n")).IsVisibleApplication());
    QVERIFY(!TDesktopEntry(Write("[Desktop Entry]\nHidden=True\n")).IsVisibleApplication());
    QVERIFY(TDesktopEntry(FDir.filePath("missing.desktop")).IsEmpty());
    QVERIFY(TDesktopEntry::IsDesktopFile("/a/B.Desktop"));
    QVERIFY(!TDesktopEntry::IsDesktopFile("/a/desktop"));
  }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "test_desktopentry.moc"
