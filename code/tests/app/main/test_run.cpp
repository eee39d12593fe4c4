#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "common/run_fixture.h"
#include "app/main/uMain.h"
#include "app/main/uMainController.h"
#include "app/main/uRunCommands.h"
#include "app/main/uWorkWindows.h"
#include "app/uGlobals.h"
#include "run/uBrowserLaunch.h"
#include "run/uHttpServer.h"
#include "run/ui/uDlgQrCode.h"
#include "run/ui/uDlgRunParam.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "common/copy_tree.h"

// Run, Copy address and the Run and Http menus in the IDE, on a copy of the
// shipped program folder, with fake browsers: scripts that record their
// arguments. No real browser is started.
using namespace run_fixture;

namespace {

// Runs a command as the user would: only when it is enabled.
void Trigger(TfrmMain& main, const char* action) {
  main.UpdateActions();
  QAction* a = main.Action(action);
  QVERIFY2(a && a->isEnabled(), action);
  a->trigger();
}

QAction* ItemNamed(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible()) texts << a->text();
  return texts;
}

// Answers the run parameter dialog once it shows: `browser` typed in, OK
// (or Cancel when empty).
void AnswerRunParam(const QString& browser, bool* seen) {
  QTimer::singleShot(20, [browser, seen] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = qobject_cast<TdlgRunParam*>(w);
      if (!dlg || !dlg->isVisible()) continue;
      *seen = true;
      if (browser.isEmpty()) {
        dlg->btnCancel->click();
      } else {
        dlg->cmbExplorer->setEditText(browser);
        dlg->btnOK->click();
      }
      return;
    }
    AnswerRunParam(browser, seen);  // not shown yet
  });
}

}  // namespace

class TestRun : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FProgram, FTemp;
  TScopedScriptedMessages* FMsgs = nullptr;
  QString FRecord, FBrowser, FOther;
  std::unique_ptr<TfrmMain> FMain;
  std::unique_ptr<TMainController> FController;

  QString ExpectedAddress(const QString& webPath, const QString& page = "index.html") const {
    return QString("http://127.0.0.1:%1%2%3").arg(HttpPort()).arg(webPath, page);
  }
  QString InsidePath() const { return "/Projects/" + QDir(ProjectDir()).dirName() + "/"; }
  QString Recorded() { return QString::fromUtf8(ReadAll(FRecord)).trimmed(); }

 private slots:
  void initTestCase() {
    QVERIFY(CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE"), FProgram.path()));
    QString text = QString::fromUtf8(ReadAll(FProgram.filePath("System/Config.ini")));
    text.replace(QRegularExpression("DefHttpPort=\\d+"), QString("DefHttpPort=%1").arg(FreePort()));
    WriteAll(FProgram.filePath("System/Config.ini"), text.toUtf8());
    SetProgramDir(FProgram.path());
    CreateGlobals();
    FRecord = FTemp.filePath("args.txt");
    FBrowser = FakeBrowser(FTemp.filePath("bin/firefox"), FRecord);
    FOther = FakeBrowser(FTemp.filePath("bin/chromium"), FRecord);
    // The browsers of this machine stay out of the test.
    delete App().Explorer;
    TSettingExplorer::TSearchPlaces places;
    places.PathDirs = {FTemp.filePath("bin")};
    places.WellKnown = {"firefox", "chromium"};
    App().Explorer = new TSettingExplorer(places);
  }
  void cleanupTestCase() { FreeGlobals(); }
  void init() {
    FMsgs = new TScopedScriptedMessages;
    App().Local->SetExplorer(QString());
    QFile::remove(FRecord);
    FMain = std::make_unique<TfrmMain>();
    CreateWorkWindows(*FMain);
    FController = std::make_unique<TMainController>(*FMain, NewProjectNameOf(*FMain));
    FMain->show();
    QTRY_COMPARE(ProjectState(), psNew);
    FMain->UpdateActions();  // as the idle timer does
  }
  void cleanup() {
    if (TdlgQrCode* qr = TdlgQrCode::Current()) delete qr;
    FMsgs->QueueAnswer(mrNo);
    FMain->close();
    FController.reset();
    FMain.reset();
    delete FMsgs;
  }

  // No browser chosen: the error, then the run parameters; after OK with a
  // browser, Run builds and starts it on the start page's address.
  void runWithoutBrowserAsksForOne() {
    bool seen = false;
    AnswerRunParam(FBrowser, &seen);
    Trigger(*FMain, "actRun_Run");
    QVERIFY(seen);
    QCOMPARE(FMsgs->Errors(), QStringList{GetMsg("Msg_NoDefExplorer")});
    QCOMPARE(App().Local->GetExplorer(), FBrowser);
    QVERIFY(!QFile::exists(ProjectDir() + "output/quolvex_data.js"));  // nothing built yet

    Trigger(*FMain, "actRun_Run");
    QTRY_COMPARE(Recorded(), ExpectedAddress(InsidePath()));
    QVERIFY(QFile::exists(ProjectDir() + "output/quolvex_data.js"));
    QCOMPARE(FMsgs->Errors().size(), 1);

    // A chosen browser that was removed since counts as none.
    App().Local->SetExplorer(FTemp.filePath("bin/removed"));
    seen = false;
    AnswerRunParam(QString(), &seen);
    Trigger(*FMain, "actRun_Run");
    QVERIFY(seen);
    QCOMPARE(FMsgs->Errors().size(), 2);
  }

  // Nothing fails silently: the message names the browser and the address.
  void failingBrowserIsReported() {
    const QString failing = FakeBrowser(FTemp.filePath("bin/broken"), FTemp.filePath("broken.txt"), 1);
    App().Local->SetExplorer(failing);
    QSignalSpy failed(&FController->RunCommands().Launcher(), &TBrowserLauncher::Failed);
    Trigger(*FMain, "actRun_Run");
    QTRY_COMPARE(failed.size(), 1);
    const QStringList errors = FMsgs->Errors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("broken") && errors.first().contains(ExpectedAddress(InsidePath())),
             qPrintable(errors.first()));
    QVERIFY(QFile::exists(ProjectDir() + "output/quolvex_data.js"));  // the build ran
  }

  // A failed build has its message, and the browser still opens the page
  // with the data built last.
  void failedBuildStillStartsTheBrowser() {
    App().Local->SetExplorer(FBrowser);
    WriteAll(ProjectDir() + "output", "a file where the output folder belongs");
    Trigger(*FMain, "actRun_Run");
    QTRY_COMPARE(Recorded(), ExpectedAddress(InsidePath()));
    QCOMPARE(FMsgs->Count(TScriptedMessages::kError), 1);
    QFile::remove(ProjectDir() + "output");
  }

  // A project saved outside the program folder runs at the server's path
  // for the open project; Copy address hands out the same address, and the
  // start page setting is followed.
  void projectOutsideTheProgramFolder() {
    const QString outside = FTemp.filePath("games/Star Catch/");
    QVERIFY(CopyTree(FProgram.filePath("Demos/StarCatch"), outside.chopped(1)));
    emit FMain->OpenProjectRequested(outside);
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), outside);
    App().Local->SetExplorer(FBrowser);
    Trigger(*FMain, "actRun_Run");
    QTRY_COMPARE(Recorded(), ExpectedAddress("/~project/"));
    Trigger(*FMain, "actRun_Http");
    QCOMPARE(QApplication::clipboard()->text(), ExpectedAddress("/~project/"));
    App().ProjectSetting->SetGameStartFile("game/start.html");
    Trigger(*FMain, "actRun_Http");
    QCOMPARE(QApplication::clipboard()->text(), ExpectedAddress("/~project/", "game/start.html"));
    QVERIFY(FMsgs->Errors().isEmpty());
  }

  // One item per existing browser, "Other Browser ..." last; the check mark
  // on the current browser; a browser typed by hand gets one item on top.
  void browserMenu() {
    QMenu* menu = FMain->MenuBrowser();
    QCOMPARE(Texts(menu), (QStringList{"firefox", "chromium", FMain->findChild<QAction*>("miOtherBrowser")->text()}));
    App().Local->SetExplorer(FOther);
    emit menu->aboutToShow();
    QVERIFY(ItemNamed(menu, "chromium")->isChecked());
    QVERIFY(!ItemNamed(menu, "firefox")->isChecked());

    const QString typed = FTemp.filePath("bin/typed");
    App().Local->SetExplorer(typed);
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    QCOMPARE(Texts(menu).mid(0, 3), (QStringList{typed, "firefox", "chromium"}));
    QCOMPARE(Texts(menu).count(typed), 1);
    QVERIFY(ItemNamed(menu, typed)->isChecked());
    QVERIFY(!ItemNamed(menu, "chromium")->isChecked());

    // Choosing a browser makes it the browser of Run, and runs.
    ItemNamed(menu, "firefox")->trigger();
    QCOMPARE(App().Local->GetExplorer(), FBrowser);
    QTRY_COMPARE(Recorded(), ExpectedAddress(InsidePath()));

    bool seen = false;
    AnswerRunParam(QString(), &seen);
    FMain->findChild<QAction*>("miOtherBrowser")->trigger();
    QVERIFY(seen);
    QCOMPARE(App().Local->GetExplorer(), FBrowser);  // cancelled: unchanged
  }

  // The address menu shows the start page's address; choosing it copies and
  // runs. With a network address, the menu also offers it with its QR code.
  void addressMenu() {
    QMenu* menu = FMain->MenuAddress();
    emit menu->aboutToShow();
    QAction* local = FMain->findChild<QAction*>("miHttpAddress");
    QAction* network = FMain->findChild<QAction*>("miNetAddress");
    QCOMPARE(local->text(), ExpectedAddress(InsidePath()));
    QVERIFY(!network->isVisible());

    App().Local->SetExplorer(FBrowser);
    local->trigger();
    QCOMPARE(QApplication::clipboard()->text(), ExpectedAddress(InsidePath()));
    QTRY_COMPARE(Recorded(), ExpectedAddress(InsidePath()));

    const QString lan = "http://192.0.2.5:8686/Projects/A&B/index.html";
    FMain->SetNetworkAddressSource([lan](const QString& page) {
      return page == "index.html" ? lan : QString();
    });
    emit menu->aboutToShow();
    QVERIFY(network->isVisible());
    QCOMPARE(network->text(), QString("http://192.0.2.5:8686/Projects/A&&B/index.html"));
    network->trigger();
    QVERIFY(TdlgQrCode::Current() && TdlgQrCode::Current()->isVisible());
    QCOMPARE(TdlgQrCode::Current()->Address(), lan);
    QVERIFY(!TdlgQrCode::Current()->Code().isNull());
  }
};

QTEST_MAIN(TestRun)
#include "test_run.moc"
