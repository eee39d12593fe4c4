/*
 * Tests the studio's main window and the shell windows around it. Before each test, init builds a
 * fresh program folder inside one temporary directory, writes the settings files, copies the
 * shipped language files into it, creates the global setting stores in App() from those files, and
 * routes desktop opening into FOpened. cleanup undoes all of this. Each test then builds a
 * TfrmMain, triggers menu actions found by their text, and compares texts, check marks,
 * visibility, enabled state and emitted signals.
 */
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/main/uMain.h"
#include "app/main/uStartup.h"
#include "shell/uBusyHooks.h"
#include "shell/uAppContext.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingDemo.h"
#include "shell/uSettingHelp.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/ui/uBaseFloat.h"
#include "shell/ui/uAbout.h"
#include "shell/ui/uApplyTables.h"
#include "shell/ui/uDlgHotKey.h"
#include "shell/ui/uDlgOpenPrj.h"
#include "shell/ui/uDlgVersion.h"
#include "shell/uMessages.h"
#include "shell/ui/uDlgMessage.h"
#include "shell/uDesktopOpen.h"

// A minimal work window that counts its ActivateView calls, so a test can see that switching back
// to its tab reaches it.
class TfrmTestWork : public TfrmBaseChild {
  Q_OBJECT
 public:
  explicit TfrmTestWork(QWidget* owner) : TfrmBaseChild(owner) { FinishCreate(); }
  int activated = 0;
  void ActivateView() override { ++activated; }
};

// A bare floating window with nothing added, used as the side window that must follow its work
// window's tab.
class TfrmTestSide : public TfrmBaseFloat {
  Q_OBJECT
 public:
  explicit TfrmTestSide(QWidget* owner) : TfrmBaseFloat(owner) { FinishCreate(); }
};

namespace {

// Creates the parent folders first, so nested paths such as System/Config.ini can be written into
// a fresh program folder. A failing QVERIFY here returns only from this helper, not from the
// calling test.
void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Collects the texts of the non-separator actions in menu order. By default hidden actions are
// left out, so a hidden placeholder such as miDemoEmpty only counts once it is shown.
QStringList Texts(const QMenu* menu, bool visibleOnly = true) {
  QStringList texts;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator() && (a->isVisible() || !visibleOnly)) texts << a->text();
  return texts;
}

// Returns the first action whose text matches exactly, whether or not it is visible, or nullptr
// when none matches.
QAction* ItemNamed(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

// The stores of a program folder in a temporary directory, with the
// shipped language files.
class TestMainShell : public QObject {
  Q_OBJECT
 private:
  // A single temporary directory for the whole run; each test gets its own program folder below
  // it.
  QTemporaryDir FDir;
  // The current test's program folder, ending in a slash so file names can be appended directly.
  QString FProgram;
  // Every target handed to the desktop opener during the current test, in order.
  QStringList FOpened;

  // Each store reads the file written by init at the same relative path. The stores live on the
  // heap and stay owned through App() until FreeStores deletes them.
  void MakeStores() {
    App().Config = new TSettingConfig(FProgram + "System/Config.ini");
    App().Local = new TSettingLocal(FProgram + "Local.ini");
    App().Demo = new TSettingDemo(FProgram + "Demos/Demo.ini");
    App().Help = new TSettingHelp(FProgram + "Help/Help.ini");
    App().History = new TSettingHistory(FProgram + "History.txt");
    App().Language = new TSettingLanguage(FProgram + "System/Language/");
  }
  void FreeStores() {
    delete App().Config;
    delete App().Local;
    delete App().Demo;
    delete App().Help;
    delete App().History;
    delete App().Language;
    // Resets App() to default globals, so no deleted store pointer survives into the next test.
    App() = TAppGlobals();
  }

 private slots:
  void init() {
    // A random suffix gives each test a new folder. Files left by an earlier test, such as
    // History.txt or Projects/, would otherwise be read again.
    FProgram = FDir.path() + "/program" + QString::number(QRandomGenerator::global()->generate()) + "/";
    SetProgramDir(FProgram);
    WriteFile(FProgram + "System/Config.ini", "[System]\r\nAppTitle=Test Studio\r\n");
    // Chinese is the starting language, so windows first show the Chinese texts from the copied
    // language files.
    WriteFile(FProgram + "Local.ini", "[System]\r\nLanguage=Chinese\r\n");
    // The Chinese section holds two demos and the English section none; demoMenuPerLanguage relies
    // on the empty English section.
    WriteFile(FProgram + "Demos/Demo.ini",
              "[Chinese]\r\n示例一=/demos/one\r\n示例二=/demos/two\r\n[English]\r\n");
    // Only English has a help line; helpMenuAboveTheSeparator relies on Chinese having none.
    WriteFile(FProgram + "Help/Help.ini", "[English]\r\nManual=/help/manual.htm\r\n");
    // QX_PROGRAM_SOURCE names the source program folder. If it is unset or lacks a language file,
    // the copy below fails and init fails.
    const QString shipped = qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/System/Language/";
    QDir().mkpath(FProgram + "System/Language");
    for (const QString& name : {"Chinese.xml", "English.xml"})
      QVERIFY(QFile::copy(shipped + name, FProgram + "System/Language/" + name));
    // The stores are created only after their files exist, so they load this content.
    MakeStores();
    FOpened.clear();
    // The lambda captures this, so cleanup clears the opener before the next test replaces the
    // fixture state.
    SetDesktopOpener([this](const QString& target) { FOpened << target; });
  }
  void cleanup() {
    SetDesktopOpener({});
    FreeStores();
    SetProjectDir(QString());
    SetProjectState(psNone);
  }

  void titleTabsAndProjectState() {
    TfrmMain main;
    // The title comes from AppTitle in Config.ini, and the first tab's text from the Chinese
    // language file.
    QCOMPARE(main.windowTitle(), QString("Test Studio"));
    QCOMPARE(TfrmBase::MainForm(), &main);
    QStringList tabs;
    for (int i = 0; i < main.WorkTabs()->count(); ++i) tabs << main.WorkTabs()->widget(i)->objectName();
    QCOMPARE(tabs, QStringList({"tabUIDesign", "tabResImage", "tabResVoice", "tabResText"}));
    QCOMPARE(main.WorkTabs()->tabText(0), QString("场景设计"));

    const QString project = FProgram + "Projects/Game1";
    main.SetProjectDir(project);
    // The stored project folder gains a trailing slash, and the title below shows it in that form.
    QCOMPARE(ProjectDir(), project + "/");
    // Setting the project folder creates it on disk.
    QVERIFY(QFileInfo(project).isDir());
    QCOMPARE(main.windowTitle(), "Test Studio - " + project + "/");
    main.SetProjectDir(QString());
    QCOMPARE(main.windowTitle(), QString("Test Studio"));

    main.SetProjectState(psNone);
    // With no project the tab area is held to the tab strip's height; a new project lifts the
    // limit, checked here as anything above 1000.
    QCOMPARE(main.WorkTabs()->maximumHeight(), TfrmMain::kTabStripHeight);
    main.SetProjectState(psNew);
    QVERIFY(main.WorkTabs()->maximumHeight() > 1000);
  }

  // Choosing a language writes it into Local.ini and re-applies every open window.
  void languageMenuSwitchesOpenWindows() {
    TfrmMain main;
    // A second window that is open at the same time, to show that a language switch reaches
    // windows other than the main one.
    TdlgHotKey hotKeys;
    QCOMPARE(Texts(main.MenuLanguage()), QStringList({"中文", "English"}));
    QVERIFY(ItemNamed(main.MenuLanguage(), "中文")->isChecked());
    QCOMPARE(main.Action("actFile_New")->text(), QString("新建"));
    QCOMPARE(hotKeys.findChild<QLabel*>("lblKey1")->text(), QString("单击"));

    // One trigger changes the stored language, action texts and tool tips, tab texts, the other
    // window's labels, and the radio-style check marks.
    ItemNamed(main.MenuLanguage(), "English")->trigger();
    QCOMPARE(App().Local->GetLanguage(), QString("English"));
    QCOMPARE(main.Action("actFile_New")->text(), QString("New"));
    QCOMPARE(main.Action("actFile_New")->toolTip(), QString("Create a new project"));
    QCOMPARE(main.WorkTabs()->tabText(1), QString("Image resources"));
    QCOMPARE(hotKeys.findChild<QLabel*>("lblKey1")->text(), QString("Click"));
    QVERIFY(ItemNamed(main.MenuLanguage(), "English")->isChecked());
    QVERIFY(!ItemNamed(main.MenuLanguage(), "中文")->isChecked());
  }

  void withoutLanguagesTheMenuKeepsItsItem() {
    delete App().Language;
    // This folder does not exist, so the store finds no languages at all.
    App().Language = new TSettingLanguage(FProgram + "NoLanguages/");
    TfrmMain main;
    // The single visible item is disabled rather than removed.
    QCOMPARE(Texts(main.MenuLanguage()).size(), 1);
    QVERIFY(!main.MenuLanguage()->actions().first()->isEnabled());
  }

  // The demo menu follows the language; choosing an item opens its target.
  void demoMenuPerLanguage() {
    TfrmMain main;
    // The placeholder's text is read while it is still hidden; the end of the test checks that the
    // placeholder has a text.
    const QString empty = main.findChild<QAction*>("miDemoEmpty")->text();
    QCOMPARE(Texts(main.MenuDemo()), QStringList({"示例一", "示例二"}));
    ItemNamed(main.MenuDemo(), "示例二")->trigger();
    QCOMPARE(FOpened, QStringList({"/demos/two"}));
    main.SwitchLanguage("English");  // an empty section
    QCOMPARE(Texts(main.MenuDemo()).size(), 1);
    // With no entries, the placeholder is the one visible item that Texts counted above.
    QVERIFY(main.findChild<QAction*>("miDemoEmpty")->isVisible());
    QVERIFY(!empty.isEmpty());
  }

  // A demo that is a project is handed to the project commands (which open
  // a copy), not to the desktop; its item is checked while its copy is open.
  void projectDemoIsOpenedAsACopy() {
    const QString demo = FProgram + "Demos/Game/";
    // The demo folder gets a save subfolder, so the Game entry points at a project folder, while
    // Doc points at an absolute file.
    QDir().mkpath(demo + "save");
    // Game is given relative to the program folder; the request below carries it resolved to
    // FProgram + "Demos/Game/".
    WriteFile(FProgram + "Demos/Demo.ini", "[Chinese]\r\nGame=Demos/Game/\r\nDoc=/demos/doc.htm\r\n");
    delete App().Demo;
    App().Demo = new TSettingDemo(FProgram + "Demos/Demo.ini");
    TfrmMain main;
    QSignalSpy requests(&main, &TfrmMain::OpenDemoRequested);
    ItemNamed(main.MenuDemo(), "Game")->trigger();
    ItemNamed(main.MenuDemo(), "Doc")->trigger();
    // Only Game produces a request; Doc goes to the desktop opener instead.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().first().toString(), demo);
    QCOMPARE(FOpened, QStringList{"/demos/doc.htm"});

    const QString copy = FProgram + "Projects/Game2/";
    // A project copy whose Project.txt names the Game demo as its origin.
    WriteFile(copy + "Project.txt", "DemoOrigin=Demos/Game/\r\n");
    TProjectSetting setting;
    setting.Load(copy + "Project.txt");
    // App() points at a local object, so the pointer is cleared at the end of the test before
    // setting goes out of scope.
    App().ProjectSetting = &setting;
    SetProjectState(psOpened);
    // The check marks are refreshed when the menu is about to show, so emitting the signal by hand
    // runs that refresh.
    emit main.MenuDemo()->aboutToShow();
    QVERIFY(ItemNamed(main.MenuDemo(), "Game")->isChecked());
    QVERIFY(!ItemNamed(main.MenuDemo(), "Doc")->isChecked());
    // Even though the project setting still names the demo, the check clears once no project is
    // open.
    SetProjectState(psNone);
    emit main.MenuDemo()->aboutToShow();
    QVERIFY(!ItemNamed(main.MenuDemo(), "Game")->isChecked());
    App().ProjectSetting = nullptr;
  }

  // Help lines replace the items above the separator; a language without
  // lines leaves the menu as it is. The shortcut keys stay either way.
  void helpMenuAboveTheSeparator() {
    TfrmMain main;
    // The designed items are read before any help lines replace them.
    const QStringList designed = Texts(main.MenuHelp());
    QVERIFY(designed.contains(main.Action("actHelp_HotKey")->text()));
    main.SwitchLanguage("English");
    // Manual, the only English help line, takes the place of the designed items above the
    // separator; the items below it stay.
    QCOMPARE(Texts(main.MenuHelp()),
             QStringList({"Manual", "Shortcut keys", "About", "Version notes", "Web site"}));
    ItemNamed(main.MenuHelp(), "Manual")->trigger();
    QCOMPARE(FOpened, QStringList({"/help/manual.htm"}));
    // Chinese has no help lines, so Manual from the previous language stays first.
    main.SwitchLanguage("Chinese");
    QCOMPARE(Texts(main.MenuHelp()).first(), QString("Manual"));
  }

  void historyMenu() {
    TfrmMain main;
    QAction* empty = main.findChild<QAction*>("miHistoryEmpty");
    // With an empty history only the placeholder is shown, and Clear is hidden.
    QVERIFY(empty->isVisible());
    QVERIFY(!main.Action("actHistory_Clear")->isVisible());
    App().History->Add("/p/one/");
    App().History->Add("/p/two/");
    main.RebuildHistoryMenu();
    QVERIFY(!empty->isVisible());
    // The newest folder comes first; mid(1) drops the menu's first visible item, which comes
    // before the folders.
    QCOMPARE(Texts(main.MenuHistory()).mid(1), QStringList({"/p/two/", "/p/one/"}));
    QSignalSpy spy(&main, &TfrmMain::OpenProjectRequested);
    ItemNamed(main.MenuHistory(), "/p/one/")->trigger();
    // The signal's first argument is the chosen folder exactly as stored.
    QCOMPARE(spy.value(0).value(0).toString(), QString("/p/one/"));
    // Clear empties the store itself and shows the placeholder again.
    main.Action("actHistory_Clear")->trigger();
    QVERIFY(App().History->Folders().isEmpty());
    QVERIFY(empty->isVisible());
  }

  void commandsFollowTheProjectAndTheTab() {
    TfrmMain main;
    main.SetProjectState(psNone);
    main.UpdateActions();
    // With no project, Close and Save are off and New is on.
    QVERIFY(!main.Action("actFile_Close")->isEnabled());
    QVERIFY(!main.Action("actFile_Save")->isEnabled());
    QVERIFY(main.Action("actFile_New")->isEnabled());

    // The work window is placed in the scene tab's container and registered as that tab's window,
    // so the main window can ask it whether it is edited.
    auto* work = new TfrmTestWork(&main);
    work->EmbedInto(main.WorkContainer(TfrmMain::wtScene));
    main.SetWorkWindow(TfrmMain::wtScene, work);
    main.SetProjectState(psNew);
    main.UpdateActions();
    QVERIFY(main.Action("actFile_Close")->isEnabled());
    // A new project that has not been edited can be closed but not saved.
    QVERIFY(!main.Action("actFile_Save")->isEnabled());
    work->SetIsEdited(true);
    // The work window's edited flag alone makes the project count as edited.
    QVERIFY(main.IsProjectEdited());
    main.UpdateActions();
    QVERIFY(main.Action("actFile_Save")->isEnabled());

    main.ActivateTab(TfrmMain::wtScene);
    main.UpdateActions();
    // Scene-only view commands are enabled only while the scene tab is active.
    QVERIFY(main.Action("actView_UILayerView")->isEnabled());
    main.ActivateTab(TfrmMain::wtImage);
    main.UpdateActions();
    QVERIFY(!main.Action("actView_UILayerView")->isEnabled());
    QVERIFY(!main.Action("actView_UISpiritTool")->isEnabled());
  }

  // Floating side windows show only with their own work window's tab.
  void floatingWindowsFollowTheTab() {
    TfrmMain main;
    // The main window must be shown, because isVisible of a child is only true when its ancestors
    // are shown.
    main.show();
    auto* work = new TfrmTestWork(&main);
    work->EmbedInto(main.WorkContainer(TfrmMain::wtScene));
    main.SetWorkWindow(TfrmMain::wtScene, work);
    auto* panel = new QWidget(work);
    auto* side = new TfrmTestSide(&main);
    // The side window is embedded in a panel owned by the work window, then floated, so it belongs
    // to the scene tab.
    side->EmbedInto(panel);
    side->Float();
    QVERIFY(side->isVisible());

    main.ActivateTab(TfrmMain::wtVoice);
    QVERIFY(!side->isVisible());
    // Hidden by the tab switch, the side window still remembers that it wants to be visible, so
    // returning to the tab shows it again.
    QVERIFY(side->WantVisible());
    const int before = work->activated;
    main.ActivateTab(TfrmMain::wtScene);
    QVERIFY(side->isVisible());
    QVERIFY(work->activated > before);

    // DisableWindows turns off the main window and its floating windows together.
    DisableWindows();
    QVERIFY(!main.isEnabled());
    QVERIFY(!side->isEnabled());
    // A message shown during the long operation can still be answered.
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<TdlgMessage*>(w); dlg && dlg->isVisible()) {
          QVERIFY(dlg->isEnabled());
          dlg->Buttons().first()->click();
        }
    });
    QVERIFY(TdlgMessage::AskYesNo({"still usable?"}));
    EnableWindows();
    QVERIFY(main.isEnabled());
    QVERIFY(side->isEnabled());
  }

  // Every entry the shipped files hold for these windows names a component
  // the window has, with a property it takes.
  void shippedTextsNameRealComponents() {
    TScopedScriptedMessages messages;  // the version dialog reports its missing list
    QDir().mkpath(FProgram + "Projects");
    TfrmMain main;
    TdlgMessage ok(TdlgMessage::pgInfo, TdlgMessage::btOk, {"x"});
    TdlgMessage yesNoCancel(TdlgMessage::pgQuestion, TdlgMessage::btYesNoCancel, {"x"});
    TdlgMessage changeId(TdlgMessage::pgChangeID, TdlgMessage::btChangeID, {"x"});
    TdlgHotKey hotKey;
    TfrmAbout about;
    TdlgVersion version(false);
    TdlgOpenPrj open(FProgram + "Projects/");
    TdlgOpenAnyPrj openAny;
    // Windows of the same form class are grouped; the three message dialogs share one class, so an
    // entry may name a component that only one of them has.
    const QList<QList<TfrmBase*>> windows = {
        {&main}, {&ok, &yesNoCancel, &changeId}, {&hotKey}, {&about}, {&version}, {&open},
        {&openAny}};
    for (const TSettLang_Language& lang : App().Language->Languages()) {
      for (const QList<TfrmBase*>& group : windows) {
        const QString cls = group.first()->FormClassName();
        // Each language must hold a section for every form class listed above.
        const TSettLang_UI_FormClass* entries = lang.UI.FindFormClass(cls);
        QVERIFY2(entries, qPrintable(lang.Name + " lacks " + cls));
        for (const TSettLang_UI_Control& c : entries->Controls) {
          QObject* target = nullptr;
          for (TfrmBase* w : group)
            if (!target) target = FindComponent(w, c.Name);
          QVERIFY2(target, qPrintable(lang.Name + " " + cls + "." + c.Name));
          // The component must also accept the entry's property and value, not merely exist.
          QVERIFY2(SetComponentProperty(target, c.Property, c.Value),
                   qPrintable(lang.Name + " " + cls + "." + c.Name + "." + c.Property));
        }
      }
    }
  }

  // The rows show the rules. argv[1] must be exactly "run" in lower case for the program to run.
  // The start folder is argv[2], whatever argv[1] is, and relative folders are made absolute
  // against the current directory, as in the last row, where "run" becomes here + "/run".
  void runArgument_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("folder");  // the project folder to open at start
    const QString here = QDir::currentPath();
    QTest::newRow("run") << QStringList({"studio", "run"}) << true << "";
    QTest::newRow("run and a folder") << QStringList({"studio", "run", "/p/Game"}) << true << "/p/Game";
    QTest::newRow("relative folder") << QStringList({"studio", "run", "Game"}) << true << here + "/Game";
    QTest::newRow("none") << QStringList({"studio"}) << false << "";
    QTest::newRow("capital first") << QStringList({"studio", "Run"}) << false << "";
    QTest::newRow("capitals") << QStringList({"studio", "RUN"}) << false << "";
    QTest::newRow("other word first") << QStringList({"studio", "x", "run"}) << false << here + "/run";
  }
  // The UTF-8 buffers are held in bytes for the whole test, so the pointers in argv stay valid
  // while the two functions read them.
  void runArgument() {
    QFETCH(QStringList, args);
    QFETCH(bool, runs);
    QFETCH(QString, folder);
    QList<QByteArray> bytes;
    QList<const char*> argv;
    for (const QString& a : args) bytes << a.toUtf8();
    for (const QByteArray& b : bytes) argv << b.constData();
    QCOMPARE(IsRunArgument(int(argv.size()), argv.data()), runs);
    QCOMPARE(StartFolderArgument(int(argv.size()), argv.data()), folder);
  }

  void bitmapFolderNeedsTheMarker() {
    // The marker file System/notdel.txt protects the bitmap folder: while it exists, the clean
    // leaves the folder alone.
    WriteFile(FProgram + "System/Bitmap/Bitmap.xml", "<B/>");
    WriteFile(FProgram + "System/notdel.txt", "keep");
    CleanBitmapFolder(FProgram);
    QVERIFY(QFileInfo::exists(FProgram + "System/Bitmap/Bitmap.xml"));
    QFile::remove(FProgram + "System/notdel.txt");
    CleanBitmapFolder(FProgram);
    // Without the marker, the whole System/Bitmap folder is removed.
    QVERIFY(!QFileInfo::exists(FProgram + "System/Bitmap"));
    QVERIFY(QFileInfo::exists(FProgram + "System/Config.ini"));  // only that folder goes
  }

  // Restoring the maximised main window keeps it usable instead of shrinking
  // it to the height of its tool bars and tab strip.
  void restoredMainWindowFillsTheScreen() {
    TfrmMain main;
    // Only after the window is exposed does showNormal act on a real maximised window.
    ShowMaximizedOnScreen(main);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.showNormal();
    // The restored size is polled until it equals the screen's available area, because the resize
    // arrives asynchronously.
    QTRY_COMPARE(main.geometry().size(), main.screen()->availableGeometry().size());
  }
};

// Creates the application object that widgets need and runs every private slot as a test.
QTEST_MAIN(TestMainShell)
#include "test_window.moc"
