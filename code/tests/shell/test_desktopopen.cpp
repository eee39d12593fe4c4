/*
 * Tests OpenOnDesktop, which hands folders, documents and web addresses to the opener program set
 * by SetDesktopOpenProgram, or to a callback set by SetDesktopOpener. Message texts come from the
 * English table in the program source folder named by QX_PROGRAM_SOURCE. Each handOff row runs
 * inside a scripted-message scope that captures the error, and cleanup clears the opener program
 * after every test.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "shell/uAppContext.h"
#include "shell/uDesktopOpen.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

// Hand-offs to the desktop run a stand-in for the opener ("true" succeeds,
// "false" fails, a missing program cannot start): the real desktop is never
// asked. Every failure reaches the user with the message for the kind of
// target and the target itself, to open by hand.
class TestDesktopOpen : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FDir;
  TSettingLanguage* FLanguage = nullptr;

  QString Text(const char* key) const { return FLanguage->GetMsg(key); }

 private slots:
  void initTestCase() {
    FLanguage = new TSettingLanguage(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/System/Language/");
    FLanguage->SetCurrentNameSource([] { return QStringLiteral("English"); });
    App().Language = FLanguage;
    // Creates an empty notes.txt so the document target exists and is treated as a document.
    QFile doc(FDir.path() + "/notes.txt");
    QVERIFY(doc.open(QIODevice::WriteOnly));
  }
  void cleanupTestCase() {
    App().Language = nullptr;
    delete FLanguage;
  }
  void cleanup() { SetDesktopOpenProgram(QString()); }

  void handOff_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("key");  // empty: no message
    const QString folder = FDir.path();
    const QString doc = FDir.path() + "/notes.txt";
    const QString url = "https://example.invalid/game";
    QTest::newRow("folder opened") << "true" << folder << "";
    QTest::newRow("folder without file manager") << "false" << folder << "Err_ShowFolder";
    QTest::newRow("document without program") << "false" << doc << "Err_OpenDocument";
    QTest::newRow("address without browser") << "false" << url << "Err_OpenWebAddress";
    QTest::newRow("opener not installed") << "/nonexistent/opener" << url << "Err_OpenWebAddress";
    // A target that does not exist is reported before any program starts, even one that would
    // succeed.
    QTest::newRow("missing file, nothing started") << "true" << folder + "/gone.htm"
                                                   << "Err_OpenMissing";
  }
  void handOff() {
    QFETCH(QString, program);
    QFETCH(QString, target);
    QFETCH(QString, key);
    TScopedScriptedMessages messages;
    SetDesktopOpenProgram(program);
    OpenOnDesktop(target);
    if (key.isEmpty()) {
      // Success produces no message to wait for, so the test pauses and then checks that no error
      // arrived. Failures are awaited with QTRY_COMPARE, because the report can come after
      // OpenOnDesktop returns.
      QTest::qWait(300);
      QCOMPARE(messages.Errors(), QStringList());
      return;
    }
    QTRY_COMPARE(messages.Count(TScriptedMessages::kError), 1);
    const QStringList lines = messages.Entries().first().lines;
    QCOMPARE(lines, QStringList({Text(key.toLatin1()), target}));
    // Confirms the table actually has text for the key, so the comparison above is not matching
    // two empty strings.
    QVERIFY(!lines.first().isEmpty());
  }

  // The callback receives a target even when the path does not exist, receives nothing for an
  // empty target, and is removed again by passing an empty function.
  void recorderTakesTheTargets() {
    QStringList opened;
    SetDesktopOpener([&opened](const QString& target) { opened << target; });
    OpenOnDesktop("/no/such/place");
    OpenOnDesktop(QString());
    SetDesktopOpener({});
    QCOMPARE(opened, QStringList{"/no/such/place"});
  }
};

QTEST_GUILESS_MAIN(TestDesktopOpen)
#include "test_desktopopen.moc"
