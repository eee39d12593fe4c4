/*
 * Tests the run-parameter dialog and the QR code window against real settings objects built in a
 * temporary program folder. initTestCase copies the shipped language files from the folder named
 * by QX_PROGRAM_SOURCE, writes Local.ini, and makes two fake browsers on a private search path. It
 * then installs the settings objects in App() and starts the HTTP server; cleanupTestCase deletes
 * them and resets App(). Before each test, init writes a fresh project with a random name, loads
 * its Project.txt and clears the chosen browser. The dialog's file pickers are replaced by a
 * subclass that returns scripted answers instead of opening a dialog.
 */
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/run_fixture.h"
#include "run/uHttpServer.h"
#include "run/ui/uDlgQrCode.h"
#include "run/ui/uDlgRunParam.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/ui/uApplyTables.h"

// The run parameter dialog over a program folder and a project in a
// temporary directory, and the QR window.
using namespace run_fixture;

namespace {

// A shell script made executable for its owner, so the browser search lists it as a program.
QString MakeProgram(const QString& path) {
  WriteAll(path, "#!/bin/sh\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// All entries of a combo box in order, to compare them as one list.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The file dialogs answer with what the test put in.
class TdlgRunParamAnswered : public TdlgRunParam {
 public:
  // The answers the two pickers return, and the start folder each picker was last asked in. An
  // empty answer acts as a cancelled picker.
  QString BrowserAnswer, PageAnswer, BrowserAskedIn, PageAskedIn;

 protected:
  QString AskBrowserFile(const QString& startFolder) override {
    BrowserAskedIn = startFolder;
    return BrowserAnswer;
  }
  QString AskStartPageFile(const QString& startFolder) override {
    PageAskedIn = startFolder;
    return PageAnswer;
  }
};

}  // namespace

class TestRunParamUi : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FDir;
  QString FProgram, FProject, FFirefox, FChromium;
  TScopedScriptedMessages* FMsgs = nullptr;

 private slots:
  void initTestCase() {
    // The trailing slash matters, because later paths are built by appending names to FProgram.
    FProgram = FDir.filePath("program/");
    SetProgramDir(FProgram);
    // If the language files cannot be copied, the QVERIFY fails in initTestCase and no test of
    // this class runs.
    const QString shipped = qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/System/Language/";
    QDir().mkpath(FProgram + "System/Language");
    for (const QString name : {"Chinese.xml", "English.xml"})
      QVERIFY(QFile::copy(shipped + name, FProgram + "System/Language/" + name));
    // Local.ini in CRLF form, with English chosen and no browser set.
    WriteAll(FProgram + "Local.ini", "[System]\r\nLanguage=English\r\nExplorer=\r\n");
    App().Local = new TSettingLocal(FProgram + "Local.ini");
    App().Language = new TSettingLanguage(FProgram + "System/Language/");
    FFirefox = MakeProgram(FDir.filePath("bin/firefox"));
    FChromium = MakeProgram(FDir.filePath("bin/chromium"));
    // The browser search looks only in the private bin folder for the names firefox and chromium,
    // so the list does not depend on the machine.
    TSettingExplorer::TSearchPlaces places;
    places.PathDirs = {FDir.filePath("bin")};
    places.WellKnown = {"firefox", "chromium"};
    App().Explorer = new TSettingExplorer(places);
    App().Explorer->Add(FDir.filePath("bin/removed"));  // listed, but not on disk
    App().ProjectSetting = new TProjectSetting;
    // One server serves all tests; the dialog shows its port.
    QVERIFY(StartHttpServer("127.0.0.1", FreePort()));
  }
  void cleanupTestCase() {
    StopHttpServer();
    delete App().Local;
    delete App().Language;
    delete App().Explorer;
    delete App().ProjectSetting;
    // Assigning a default TAppGlobals clears the pointers that were just deleted.
    App() = TAppGlobals();
  }
  void init() {
    FMsgs = new TScopedScriptedMessages;
    // A random folder name for each test keeps the Project.txt and pages of one test out of the
    // next.
    FProject = FDir.filePath("program/Projects/Game" + QString::number(QRandomGenerator::global()->generate()) + "/");
    // save/Project.xml is written too, but it does not appear in the start page list that
    // showsTheSettings expects.
    for (const char* page : {"index.html", "server.html", "game/start.html", "save/Project.xml"})
      WriteAll(FProject + page, "x");
    SetProjectDir(FProject);
    // Project.txt does not exist yet, so the project starts with no start page, and
    // okStoresBothChoices can tell whether the file gets created.
    App().ProjectSetting->Load(FProject + "Project.txt");
    App().Local->SetExplorer(QString());
  }
  void cleanup() {
    delete FMsgs;
    SetProjectDir(QString());
  }

  // The dialog shows the settings as they are: existing browsers only, the
  // port, the project's pages, and "index.html" for an empty start page.
  void showsTheSettings() {
    // A path typed by hand that is not on disk: the dialog shows it as the current text but does
    // not add it to the list.
    App().Local->SetExplorer("/typed/by/hand");
    TdlgRunParamAnswered dlg;
    // Only the two browsers on disk are listed; bin/removed, registered in initTestCase, is left
    // out.
    QCOMPARE(Items(dlg.cmbExplorer), (QStringList{FFirefox, FChromium}));
    QCOMPARE(dlg.cmbExplorer->currentText(), QString("/typed/by/hand"));
    QCOMPARE(dlg.edtPort->text(), QString::number(HttpPort()));
    QVERIFY(dlg.edtHttp->isReadOnly() && dlg.edtPort->isReadOnly());
    QCOMPARE(Items(dlg.cmbStartFile), (QStringList{"index.html", "server.html", "game/start.html"}));
    QCOMPARE(dlg.cmbStartFile->currentText(), QString("index.html"));
    // The address field matches HttpAddress for the page shown, and it ends in the project's own
    // folder name.
    QCOMPARE(dlg.edtHttp->text(), HttpAddress("index.html"));
    QVERIFY(dlg.edtHttp->text().endsWith("/Projects/" + QDir(FProject).dirName() + "/index.html"));

    dlg.cmbStartFile->setEditText("game/start.html");  // typing updates the address
    QCOMPARE(dlg.edtHttp->text(), HttpAddress("game/start.html"));
    // Choosing entry 1 (server.html) from the list updates the address as well as typing does.
    dlg.cmbStartFile->setCurrentIndex(1);
    QCOMPARE(dlg.edtHttp->text(), HttpAddress("server.html"));
  }

  void okStoresBothChoices_cancelNothing() {
    {
      TdlgRunParamAnswered dlg;
      dlg.cmbExplorer->setEditText(FChromium);
      dlg.cmbStartFile->setEditText("game/start.html");
      // Exec runs a modal loop, so the click is queued on a zero timer and fires once that loop is
      // running.
      QTimer::singleShot(0, &dlg, [&] { dlg.btnCancel->click(); });
      // Exec returns 2 on Cancel here and 1 on OK below. Cancel stores neither the browser nor the
      // start page, so no Project.txt appears.
      QCOMPARE(dlg.Exec(), 2);
      QCOMPARE(App().Local->GetExplorer(), QString());
      QVERIFY(!QFile::exists(FProject + "Project.txt"));
    }
    TdlgRunParamAnswered dlg;
    dlg.cmbExplorer->setEditText(FChromium);
    dlg.cmbStartFile->setEditText("game/start.html");
    QTimer::singleShot(0, &dlg, [&] { dlg.btnOK->click(); });
    QCOMPARE(dlg.Exec(), 1);
    QCOMPARE(App().Local->GetExplorer(), FChromium);
    // OK writes the browser through to Local.ini on disk, not only to the setting in memory.
    QVERIFY(ReadAll(FProgram + "Local.ini").contains("Explorer=" + FChromium.toUtf8()));
    // Project.txt holds only the start page, as one CRLF-ended line.
    QCOMPARE(ReadAll(FProject + "Project.txt"), QByteArray("GameStartFile=game/start.html\r\n"));
  }

  // A bare program name is stored as the program's path on the search path.
  void okResolvesABareProgramName() {
    const QByteArray path = qgetenv("PATH");
    // PATH is narrowed to the private bin folder so "firefox" resolves to FFirefox. It is restored
    // before the check, so a failing QCOMPARE leaves PATH as it was.
    qputenv("PATH", FDir.filePath("bin").toUtf8());
    TdlgRunParamAnswered dlg;
    dlg.cmbExplorer->setEditText("firefox");
    // Accept stores the choices directly, without Exec or a button.
    dlg.Accept();
    qputenv("PATH", path);
    QCOMPARE(App().Local->GetExplorer(), FFirefox);
  }

  void browseStartPage() {
    TdlgRunParamAnswered dlg;
    dlg.PageAnswer = FProject + "game/start.html";
    dlg.BrowseStartPage();
    // The page picker opens in the project folder.
    QCOMPARE(dlg.PageAskedIn, FProject);
    // The chosen file is shown relative to the project folder.
    QCOMPARE(dlg.cmbStartFile->currentText(), QString("game/start.html"));
    QCOMPARE(dlg.edtHttp->text(), HttpAddress("game/start.html"));
    QVERIFY(FMsgs->Errors().isEmpty());

    // Outside the project folder: refused, nothing changes.
    WriteAll(FDir.filePath("elsewhere/page.html"), "x");
    dlg.PageAnswer = FDir.filePath("elsewhere/page.html");
    dlg.BrowseStartPage();
    QCOMPARE(dlg.cmbStartFile->currentText(), QString("game/start.html"));
    // Exactly one error, whose text starts with the Cant_SelectProjectDirFile message; FMsgs is
    // new for each test, so earlier tests add nothing.
    QCOMPARE(FMsgs->Count(TScriptedMessages::kError), 1);
    QVERIFY(FMsgs->Errors().first().startsWith(GetMsg("Cant_SelectProjectDirFile")));

    dlg.PageAnswer.clear();  // cancelled
    dlg.BrowseStartPage();
    QCOMPARE(dlg.cmbStartFile->currentText(), QString("game/start.html"));
  }

  void browseBrowser() {
    App().Local->SetExplorer(FFirefox);
    TdlgRunParamAnswered dlg;
    const QString entry = FDir.filePath("apps/web.desktop");
    // A desktop entry is accepted as a browser even though it is not executable.
    WriteAll(entry, "[Desktop Entry]\nExec=web %u\n");
    dlg.BrowserAnswer = entry;
    dlg.BrowseBrowser();
    QCOMPARE(dlg.BrowserAskedIn, FDir.filePath("bin"));  // the folder of the browser shown
    QCOMPARE(dlg.cmbExplorer->currentText(), entry);

    // A file that is neither a program nor a desktop entry is refused.
    WriteAll(FDir.filePath("apps/readme.txt"), "x");
    dlg.BrowserAnswer = FDir.filePath("apps/readme.txt");
    dlg.BrowseBrowser();
    QCOMPARE(dlg.BrowserAskedIn, FDir.filePath("apps"));  // the folder chosen before
    QCOMPARE(dlg.cmbExplorer->currentText(), entry);
    // The refused file gives exactly one error, and the shown browser stays the desktop entry.
    QCOMPARE(FMsgs->Count(TScriptedMessages::kError), 1);
    QVERIFY(FMsgs->Errors().first().startsWith(GetMsg("Cant_SelectExplorerFile")));
  }

  void qrWindowShowsTheAddress() {
    const QString address = "http://192.168.1.7:8686/Projects/Game1/index.html";
    // ShowAddress opens the window and returns it; a second call below returns the same window
    // with the new address.
    TdlgQrCode* window = TdlgQrCode::ShowAddress(address);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->Address(), address);
    QVERIFY(!window->Code().isNull());
    // The label shows the code at the code's own size, unscaled.
    QCOMPARE(window->imgCode->pixmap().size(), window->Code().size());
    // Copy puts the address on the system clipboard.
    window->btnCopy->click();
    QCOMPARE(QApplication::clipboard()->text(), address);
    QCOMPARE(TdlgQrCode::ShowAddress(address + "?x=1"), window);  // one window, new address
    QCOMPARE(window->Address(), address + "?x=1");
    window->btnClose->click();
    // Current() becomes null only after events run, so QTRY_VERIFY keeps processing events until
    // it does or times out.
    QTRY_VERIFY(!TdlgQrCode::Current());
  }

  // Every entry of both languages names a component of the dialogs and shows.
  void languageEntriesNameRealComponents() {
    TdlgRunParam dlg;
    TdlgQrCode qr;
    // For each language, the test switches to it and reapplies it to both windows, then looks up
    // that language's entries for each window's form class.
    for (const TSettLang_Language& lang : App().Language->Languages()) {
      App().Local->SetLanguage(lang.Name);
      for (TfrmBase* window : QList<TfrmBase*>{&dlg, &qr}) {
        window->ApplyLanguage();
        const TSettLang_UI_FormClass* entries = lang.UI.FindFormClass(window->FormClassName());
        QVERIFY2(entries, qPrintable(lang.Name + " lacks " + window->FormClassName()));
        for (const TSettLang_UI_Control& c : entries->Controls) {
          // A name with no matching component fails and reports the language and the name.
          QObject* target = FindComponent(window, c.Name);
          QVERIFY2(target, qPrintable(lang.Name + " " + c.Name));
          // Hint entries go to the tooltip and all others to the text property; the value shown
          // must equal the entry.
          const QString shown = c.Property == "Hint" ? target->property("toolTip").toString()
                                                     : target->property("text").toString();
          QCOMPARE(shown, c.Value);
        }
      }
    }
    // English again for whatever runs next.
    App().Local->SetLanguage("English");
  }
};

// QTEST_MAIN gives a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestRunParamUi)
#include "test_runparam_ui.moc"
