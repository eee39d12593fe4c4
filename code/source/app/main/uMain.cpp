/*
 * The studio's main window builds its named actions, menus, two tool bars and four work tabs in
 * the constructor, then keeps them in step with the project. Building runs in a fixed order:
 * actions first, because menus, tool bars and ConnectActions look them up by name, and menus
 * before tool bars, which attach them. Work windows, view windows, locked windows and edit sources
 * are registered from outside through setters. A 200 ms timer reruns UpdateActions, and the list
 * menus (history, language, demos, help, browsers) are rebuilt by deleting the items marked with
 * kListItem and adding fresh ones from the settings.
 */
#include "app/main/uMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "run/uHttpServer.h"
#include "run/ui/uDlgQrCode.h"
#include "app/uDemoProject.h"
#include "shell/uBusyHooks.h"
#include "shell/uDesktopOpen.h"
#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingDemo.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingHelp.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingMenuList.h"
#include "shell/uTextFontFile.h"
#include "shell/ui/uAbout.h"
#include "shell/ui/uBaseDialog.h"
#include "shell/ui/uBaseFloat.h"
#include "shell/ui/uDlgHotKey.h"
#include "shell/ui/uDlgVersion.h"
#include "shell/ui/uInterfaceFont.h"

namespace {

// A page's index here is its TWorkTab value: WorkContainer, WorkWindow and ActivateTab all index
// by it, so this order must follow that enumeration.
const char* const kTabNames[] = {"tabUIDesign", "tabResImage", "tabResVoice", "tabResText"};
// Same order as the names; each caption passes through tr when its tab is made.
const char* const kTabCaptions[] = {"Scene design", "Image resources", "Voice resources",
                                    "Text resources"};
// These actions are made checkable, are enabled only while the scene tab is current, and each
// toggles the floating window registered for it through SetViewWindow.
const char* const kViewToggles[] = {"actView_UILayerView", "actView_UIToolbar",
                                    "actView_UIPropList", "actView_UISpiritTool"};
// Enabled only while a project is open; UpdateActions reapplies this on each timer tick.
const char* const kNeedProject[] = {"actFile_Close", "actRun_Refresh", "actRun_Run",
                                    "actRun_Http",   "actRun_Param",   "actDir_Project",
                                    "actDir_Bmp",    "actDir_Wav"};
// Where the web-site command leads.
const char* const kMakerUrl = "https://quolvex.example/";

// Items a rebuilt list menu adds carry this property, so a rebuild can find them.
const char* const kListItem = "qxListItem";

// A menu shows "&" as a mnemonic mark; a path or address keeps its own.
QString MenuText(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

// The loaded project's start file, or "index.html" while no project setting exists; both addresses
// of the address menu are built from it.
QString StartPage() {
  return App().ProjectSetting ? App().ProjectSetting->GameStartFile() : QStringLiteral("index.html");
}

// The desktop entry's icon, else the icon theme's for the program name.
QIcon BrowserIcon(const TSettExpl_Explorer& browser) {
  // An absolute path is loaded as an icon file; any other value is a theme name, and an empty icon
  // falls back to the browser's name.
  if (QDir::isAbsolutePath(browser.Icon)) return QIcon(browser.Icon);
  return QIcon::fromTheme(browser.Icon.isEmpty() ? browser.Name : browser.Icon);
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmMain"));
  TfrmBase::SetMainForm(this);
  BuildActions();
  BuildMenus();
  BuildToolBars();
  BuildTabs();

  // Tool bar panel, then the tab widget with stretch 1, then a trailing stretch of 0.
  // SetProjectState moves the stretch between the tab widget and this last item, so it must stay
  // last.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(FPnlToolbar);
  column->addWidget(FPageWork, 1);
  column->addStretch(0);

  // Runs after every Build step, since it finds the actions by name.
  ConnectActions();
  FinishCreate();  // icon, bitmaps, texts, demo and help menus

  // The title is the application name, not a display name: the desktop
  // appends a display name to every caption, which would repeat the title
  // after the project folder.
  if (const TSettingConfig* config = App().Config)
    QCoreApplication::setApplicationName(config->AppTitle());
  SetFixedDateFormats();
  FFont = std::make_unique<TTextFontFile>();
  // An empty folder leaves the caption as the bare application title.
  SetProjectDir(QString());
  // Starts collapsed to the tab strip, as no project is open yet.
  SetProjectState(psNone);
  LoadBackground();
  RebuildHistoryMenu();
  RebuildLanguageMenu();
  RebuildBrowserMenu();

  // Routes the global window lock to this window; the destructor clears the hooks again.
  SetWindowsLockHooks([this] { DisableWindows(); }, [this] { EnableWindows(); });
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, &TfrmMain::UpdateActions);
  idle->start(200);
  // Once at once, so the first states are right before the first tick 200 ms later.
  UpdateActions();
}

TfrmMain::~TfrmMain() {
  SetWindowsLockHooks({}, {});
  // Clears the registration only when it still points at this window.
  if (TfrmBase::MainForm() == this) TfrmBase::SetMainForm(nullptr);
}

// --- building ---------------------------------------------------------------

QAction* TfrmMain::AddAction(const char* name, const QString& caption, const QKeySequence& key) {
  // Every action is an application shortcut, so its key works in every window of the program; the
  // action is kept under its name for Action() and added to this widget, which a QAction needs
  // before its shortcut is active.
  auto* action = new QAction(caption, this);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(key);
  action->setShortcutContext(Qt::ApplicationShortcut);
  FActions.insert(QLatin1String(name), action);
  addAction(action);
  return action;
}

// Null for a name never passed to AddAction.
QAction* TfrmMain::Action(const QString& name) const { return FActions.value(name); }

QMenu* TfrmMain::NewMenu(const char* name) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

void TfrmMain::BuildActions() {
  AddAction("actFile_New", tr("New"), QKeySequence(QStringLiteral("Ctrl+N")));
  AddAction("actFile_Open", tr("Open"), QKeySequence(QStringLiteral("Ctrl+O")));
  AddAction("actFile_Save", tr("Save"), QKeySequence(QStringLiteral("Ctrl+S")));
  AddAction("actFile_Close", tr("Close"));
  AddAction("actFile_Exit", tr("Exit"), QKeySequence(QStringLiteral("Ctrl+Q")));
  AddAction("actHistory_Clear", tr("Clear history"));
  AddAction("actRun_Refresh", tr("Refresh"), QKeySequence(Qt::Key_F5));
  AddAction("actRun_Run", tr("Run"), QKeySequence(Qt::Key_F6));
  AddAction("actRun_Http", tr("Http"), QKeySequence(Qt::Key_F7));
  AddAction("actRun_Param", tr("Run parameters"));
  AddAction("actDir_Projects", tr("Projects folder"), QKeySequence(QStringLiteral("Ctrl+P")));
  AddAction("actDir_Project", tr("Project folder"));
  AddAction("actDir_Bmp", tr("Image folder"));
  AddAction("actDir_Wav", tr("Sound folder"));
  AddAction("actView_UIDesign", tr("Scene design"), QKeySequence(Qt::Key_F2));
  AddAction("actView_CodeEdit", tr("Code editor"), QKeySequence(Qt::Key_F3));
  AddAction("actView_ImageRes", tr("Image resources"), QKeySequence(Qt::Key_F4));
  AddAction("actView_TextRes", tr("Text resources"));
  AddAction("actView_VoiceRes", tr("Voice resources"));
  AddAction("actView_UILayerView", tr("Layer view"), QKeySequence(Qt::Key_F8));
  AddAction("actView_UIToolbar", tr("Work-layer tool bar"), QKeySequence(Qt::Key_F9));
  AddAction("actView_UIPropList", tr("Property list"), QKeySequence(Qt::Key_F10));
  AddAction("actView_UISpiritTool", tr("Tool window"), QKeySequence(Qt::Key_F11));
  AddAction("actHelp_UIDesign", tr("Help"));
  AddAction("actHelp_CodeEdit", tr("Code editor help"));
  AddAction("actHelp_FuncProp", tr("Common functions and properties"));
  AddAction("actHelp_JSGrammar", tr("JavaScript basics"));
  AddAction("actHelp_Baedeker", tr("Getting started"));
  AddAction("actHelp_HotKey", tr("Shortcut keys"));
  AddAction("actHelp_About", tr("About"));
  AddAction("actHelp_Version", tr("Version notes"));
  AddAction("actHelp_Url", tr("Web site"));
  // Checkable, so the view menu can show which windows are visible.
  for (const char* name : kViewToggles) Action(QLatin1String(name))->setCheckable(true);
}

void TfrmMain::BuildMenus() {
  FMenuProject = NewMenu("menuProject");
  for (const char* name : {"actFile_New", "actFile_Open", "actFile_Save", "actFile_Close"})
    FMenuProject->addAction(Action(QLatin1String(name)));
  FMenuProject->addSeparator();
  FMenuProject->addAction(Action(QStringLiteral("actFile_Exit")));

  FMenuEdit = NewMenu("menuEdit");

  FMenuHistory = NewMenu("menuHistory");
  // Placeholder shown only while the history is empty; RebuildHistoryMenu swaps it with the Clear
  // command and the separator.
  FMiHistoryEmpty = FMenuHistory->addAction(tr("(no recent projects)"));
  FMiHistoryEmpty->setObjectName(QStringLiteral("miHistoryEmpty"));
  FMiHistoryEmpty->setEnabled(false);
  FMenuHistory->addAction(Action(QStringLiteral("actHistory_Clear")));
  FMiHistorySep = FMenuHistory->addSeparator();
  // History items carry the folder as their text, so the open project is matched by text (byHint
  // false).
  connect(FMenuHistory, &QMenu::aboutToShow, this,
          [this] { MarkCurrentItems(FMenuHistory, ProjectDir(), false); });

  FMenuRun = NewMenu("menuRun");
  for (const char* name : {"actRun_Refresh", "actRun_Run", "actRun_Http", "actRun_Param"})
    FMenuRun->addAction(Action(QLatin1String(name)));

  FMenuDir = NewMenu("menuDir");
  for (const char* name : {"actDir_Projects", "actDir_Project", "actDir_Bmp", "actDir_Wav"})
    FMenuDir->addAction(Action(QLatin1String(name)));

  FMenuView = NewMenu("menuView");
  for (const char* name : {"actView_UIDesign", "actView_CodeEdit", "actView_ImageRes",
                           "actView_TextRes", "actView_VoiceRes"})
    FMenuView->addAction(Action(QLatin1String(name)));
  FMenuView->addSeparator();
  for (const char* name : kViewToggles) FMenuView->addAction(Action(QLatin1String(name)));
  // Check marks are read from the windows themselves on each opening, as a window can be hidden
  // without its action.
  connect(FMenuView, &QMenu::aboutToShow, this, [this] {
    for (auto it = FViewWindows.cbegin(); it != FViewWindows.cend(); ++it)
      it.key()->setChecked(it.value() && it.value()->isVisible());
  });

  FMenuLanguage = NewMenu("menuLanguage");
  // Fixed, disabled item shown only when no language table is loaded; with one,
  // RebuildLanguageMenu hides it and lists the languages.
  FMiLanguageNone = FMenuLanguage->addAction(QStringLiteral("Chinese"));
  FMiLanguageNone->setObjectName(QStringLiteral("miLanguage"));
  FMiLanguageNone->setEnabled(false);

  FMenuDemo = NewMenu("menuDemo");
  FMiDemoEmpty = FMenuDemo->addAction(tr("(no demos)"));
  FMiDemoEmpty->setObjectName(QStringLiteral("miDemoEmpty"));
  FMiDemoEmpty->setEnabled(false);
  connect(FMenuDemo, &QMenu::aboutToShow, this,
          [this] { MarkCurrentItems(FMenuDemo, OpenDemoOrigin(), true); });

  FMenuHelp = NewMenu("menuHelp");
  for (const char* name : {"actHelp_UIDesign", "actHelp_CodeEdit", "actHelp_FuncProp",
                           "actHelp_JSGrammar", "actHelp_Baedeker"})
    FMenuHelp->addAction(Action(QLatin1String(name)));
  // Named marker: RebuildHelpMenu replaces everything above it and keeps everything below.
  FMiHelpSep = FMenuHelp->addSeparator();
  FMiHelpSep->setObjectName(QStringLiteral("miHelpSep"));
  // The shortcut keys are a dialog, not a document: the help lines of a
  // language, which replace the documents above the separator, keep it.
  for (const char* name : {"actHelp_HotKey", "actHelp_About", "actHelp_Version", "actHelp_Url"})
    FMenuHelp->addAction(Action(QLatin1String(name)));

  FMenuBrowser = NewMenu("menuBrowser");
  FMiBrowserSep = FMenuBrowser->addSeparator();
  FMiOtherBrowser = FMenuBrowser->addAction(tr("Other Browser ..."));
  FMiOtherBrowser->setObjectName(QStringLiteral("miOtherBrowser"));
  // Choosing another browser is done in the run parameters dialog.
  connect(FMiOtherBrowser, &QAction::triggered, this,
          [this] { Action(QStringLiteral("actRun_Param"))->trigger(); });
  connect(FMenuBrowser, &QMenu::aboutToShow, this, [this] { MarkCurrentBrowser(); });

  FMenuAddress = NewMenu("menuAddress");
  FMiHttpAddress = FMenuAddress->addAction(QString());
  FMiHttpAddress->setObjectName(QStringLiteral("miHttpAddress"));
  // Starts the HTTP service and then runs, so the page is served before it is opened.
  connect(FMiHttpAddress, &QAction::triggered, this, [this] {
    Action(QStringLiteral("actRun_Http"))->trigger();
    Action(QStringLiteral("actRun_Run"))->trigger();
  });
  FMiNetSep = FMenuAddress->addSeparator();
  FMiNetAddressTitle = FMenuAddress->addAction(tr("On the local network (QR code for a phone):"));
  FMiNetAddressTitle->setObjectName(QStringLiteral("miNetAddressTitle"));
  FMiNetAddressTitle->setEnabled(false);
  FMiNetAddress = FMenuAddress->addAction(QString());
  FMiNetAddress->setObjectName(QStringLiteral("miNetAddress"));
  connect(FMiNetAddress, &QAction::triggered, this,
          [this] { TdlgQrCode::ShowAddress(FMiNetAddress->data().toString()); });
  // PrepareAddressMenu calls this only while a project is open; an empty result hides the network
  // items.
  FNetworkAddress = [](const QString& page) { return HttpNetworkAddress(page); };
  // Hidden until PrepareAddressMenu finds a network address.
  for (QAction* item : {FMiNetSep, FMiNetAddressTitle, FMiNetAddress}) item->setVisible(false);
  connect(FMenuAddress, &QMenu::aboutToShow, this, [this] { PrepareAddressMenu(); });
}

QToolButton* TfrmMain::AddMenuButton(const char* name, const QString& caption, QMenu* menu) {
  auto* button = new QToolButton(FTbMenu);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setMenu(menu);
  // A click opens the menu directly; the button has no command of its own.
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FTbMenu->addWidget(button);
  return button;
}

QToolButton* TfrmMain::AddShortcutButton(QAction* action, QMenu* dropDown) {
  auto* button = new QToolButton(FTbShortcut);
  // "btn" plus the name's second part: "actFile_New" gives "btnNew", "actRun_Http" gives
  // "btnHttp".
  button->setObjectName(QStringLiteral("btn") + action->objectName().section(QLatin1Char('_'), 1));
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (dropDown) {
    button->setMenu(dropDown);
    // The button runs the action and its arrow opens the menu, as Open with the history.
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  FTbShortcut->addWidget(button);
  return button;
}

void TfrmMain::BuildToolBars() {
  FPnlToolbar = new QWidget(this);
  FPnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
  FTbMenu = new QToolBar(FPnlToolbar);
  FTbMenu->setObjectName(QStringLiteral("tbMenu"));
  FTbShortcut = new QToolBar(FPnlToolbar);
  FTbShortcut->setObjectName(QStringLiteral("tbShortcut"));

  AddMenuButton("btnMenuProject", tr("Project"), FMenuProject);
  AddMenuButton("btnMenuEdit", tr("Edit"), FMenuEdit);
  AddMenuButton("btnMenuHistory", tr("History"), FMenuHistory);
  AddMenuButton("btnMenuRun", tr("Run"), FMenuRun);
  AddMenuButton("btnMenuDir", tr("Folders"), FMenuDir);
  AddMenuButton("btnMenuView", tr("View"), FMenuView);
  AddMenuButton("btnMenuLanguage", tr("Language"), FMenuLanguage);
  AddMenuButton("btnMenuDemo", tr("Demos"), FMenuDemo);
  AddMenuButton("btnMenuHelp", tr("Help"), FMenuHelp);

  AddShortcutButton(Action(QStringLiteral("actFile_New")));
  FBtnOpen = AddShortcutButton(Action(QStringLiteral("actFile_Open")), FMenuHistory);
  AddShortcutButton(Action(QStringLiteral("actFile_Close")));
  // SetEditActions inserts the undo and redo buttons before this separator, between Close and
  // Save.
  FEditSeparator = FTbShortcut->addSeparator();
  AddShortcutButton(Action(QStringLiteral("actFile_Save")));
  AddShortcutButton(Action(QStringLiteral("actRun_Refresh")));
  AddShortcutButton(Action(QStringLiteral("actRun_Run")), FMenuBrowser);
  AddShortcutButton(Action(QStringLiteral("actRun_Http")), FMenuAddress);
  FTbShortcut->addSeparator();
  AddShortcutButton(Action(QStringLiteral("actDir_Projects")));
  FTbShortcut->addSeparator();
  AddShortcutButton(Action(QStringLiteral("actHelp_Url")));

  // The shortcut tool bar sits directly right of the menu tool bar.
  auto* row = new QHBoxLayout(FPnlToolbar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(FTbMenu);
  row->addWidget(FTbShortcut);
  // Keeps both tool bars at the left edge.
  row->addStretch(1);
}

void TfrmMain::BuildTabs() {
  FPageWork = new QTabWidget(this);
  FPageWork->setObjectName(QStringLiteral("pageWork"));
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget(FPageWork);
    page->setObjectName(QLatin1String(kTabNames[i]));
    auto* layout = new QVBoxLayout(page);
    // Zero margins, so a work window placed in WorkContainer fills its page.
    layout->setContentsMargins(0, 0, 0, 0);
    FPageWork->addTab(page, tr(kTabCaptions[i]));
    FTabPages.append(page);
  }
  // Floating side windows belong to one tab; each change of tab shows or hides them.
  connect(FPageWork, &QTabWidget::currentChanged, this, [this] { RefreshFloatWindows(); });
}

void TfrmMain::ConnectActions() {
  // Connects a named action's triggered signal to a handler with this window as context.
  auto on = [this](const char* name, auto fn) {
    connect(Action(QLatin1String(name)), &QAction::triggered, this, fn);
  };
  on("actFile_Exit", [this] { close(); });
  on("actHistory_Clear", [this] {
    if (TSettingHistory* history = App().History) history->Clear();
    RebuildHistoryMenu();
  });
  on("actDir_Projects", [this] { ShowFolder(ProjectsDir()); });
  on("actDir_Project", [this] { ShowFolder(::ProjectDir()); });
  on("actDir_Bmp", [this] { ShowFolder(ImageAssetsDir()); });
  on("actDir_Wav", [this] { ShowFolder(VoiceAssetsDir()); });
  // Brings the main window forward before switching tab, so the command works from another active
  // window.
  auto front = [this](TWorkTab tab) {
    raise();
    activateWindow();
    ActivateTab(tab);
  };
  on("actView_UIDesign", [front] { front(wtScene); });
  on("actView_ImageRes", [front] { front(wtImage); });
  on("actView_TextRes", [front] { front(wtText); });
  on("actView_VoiceRes", [front] { front(wtVoice); });
  for (const char* name : kViewToggles) {
    QAction* action = Action(QLatin1String(name));
    // Toggles the registered window, then takes the check mark from its real visibility; with no
    // window registered the mark is cleared.
    connect(action, &QAction::triggered, this, [this, action] {
      if (TfrmBaseFloat* window = FViewWindows.value(action)) window->ToggleVisible();
      action->setChecked(FViewWindows.value(action) && FViewWindows.value(action)->isVisible());
    });
  }
  on("actHelp_UIDesign", [] { OpenOnDesktop(ProgramDir() + QStringLiteral("Help/")); });
  on("actHelp_CodeEdit", [] { OpenOnDesktop(ProgramDir() + QStringLiteral("Help/代码编辑帮助文档.htm")); });
  on("actHelp_FuncProp", [] { OpenOnDesktop(ProgramDir() + QStringLiteral("Help/常用函数与属性.txt")); });
  on("actHelp_JSGrammar", [] { OpenOnDesktop(ProgramDir() + QStringLiteral("Help/javascript基础语法.htm")); });
  on("actHelp_Baedeker", [] { OpenOnDesktop(ProgramDir() + QStringLiteral("Help/开发入门必备.htm")); });
  on("actHelp_HotKey", [] { TdlgHotKey::Execute(); });
  on("actHelp_About", [] { TfrmAbout::Execute(); });
  on("actHelp_Version", [] { TdlgVersion::Execute(true); });
  on("actHelp_Url", [] { OpenOnDesktop(QString::fromLatin1(kMakerUrl)); });
}

void TfrmMain::LoadBackground() {
  const QString file = ProgramDir() + QStringLiteral("System/Bitmap/Background_Soft.bmp");
  // Without a program folder or a readable file the default background stays.
  if (ProgramDir().isEmpty() || !QFileInfo(file).isFile()) return;
  const QPixmap tile(file);
  if (tile.isNull()) return;
  QPalette pal = palette();
  // A pixmap brush on the window role tiles the image; auto-fill makes the widget paint it.
  pal.setBrush(QPalette::Window, QBrush(tile));  // a pixmap brush tiles
  setPalette(pal);
  setAutoFillBackground(true);
}

// --- work windows -----------------------------------------------------------

void TfrmMain::SetEditActions(QAction* undo, QAction* redo) {
  // Each of undo and redo goes into the edit menu, onto this window and onto a tool button of its
  // own.
  for (QAction* action : {undo, redo}) {
    FMenuEdit->addAction(action);
    addAction(action);  // the keys work wherever the focus is in this window
    auto* button = new QToolButton(FTbShortcut);
    button->setObjectName(QStringLiteral("btn") + action->objectName().section(QLatin1Char('_'), 1));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FTbShortcut->insertWidget(FEditSeparator, button);
  }
}

// Null for a tab outside the four pages.
QWidget* TfrmMain::WorkContainer(TWorkTab tab) const { return FTabPages.value(tab); }

void TfrmMain::SetWorkWindow(TWorkTab tab, TfrmBaseChild* window) { FWorkWindows[tab] = window; }

// No range check: the tab must be one of the four work tabs.
TfrmBaseChild* TfrmMain::WorkWindow(TWorkTab tab) const { return FWorkWindows[tab]; }

void TfrmMain::ActivateTab(TWorkTab tab) { FPageWork->setCurrentIndex(tab); }

// A null action is ignored. A null window may be stored; its toggle then does nothing and the mark
// stays off.
void TfrmMain::SetViewWindow(QAction* action, TfrmBaseFloat* window) {
  if (action) FViewWindows.insert(action, window);
}

void TfrmMain::AddLockedWindow(QWidget* window) { FLockedWindows.append(window); }

// Each live floating side window, child windows excepted, is shown only if its home container is
// the current tab's work window or lies inside it, and it wants to be visible. Example: moving
// from the scene tab to the image tab hides the scene's property list but keeps its wish, so it
// returns with the scene tab.
void TfrmMain::RefreshFloatWindows() {
  const int index = FPageWork->currentIndex();
  // currentIndex is -1 while the tab widget has no pages.
  TfrmBaseChild* active = index >= 0 && index < 4 ? FWorkWindows[index].data() : nullptr;
  for (TfrmBase* w : TfrmBase::LiveWindows()) {
    auto* side = qobject_cast<TfrmBaseFloat*>(w);
    if (!side || qobject_cast<TfrmBaseChild*>(w) || !side->IsFloating()) continue;
    QWidget* home = side->HomeContainer();
    const bool mine = active && home && (home == active || active->isAncestorOf(home));
    side->setVisible(mine && side->WantVisible());
  }
  if (active && active->isVisible()) active->ActivateView();
}

// --- project state -----------------------------------------------------------

void TfrmMain::SetProjectDir(const QString& path) {
  ::SetProjectDir(path);
  // The folder is made on disk whenever one is set; an empty path makes nothing.
  if (!::ProjectDir().isEmpty()) QDir().mkpath(::ProjectDir());
  UpdateCaption();
}

// "title - folder" with a project folder, the bare title without one.
void TfrmMain::UpdateCaption() {
  const QString dir = ::ProjectDir();
  setWindowTitle(dir.isEmpty() ? ApplicationTitle()
                               : ApplicationTitle() + QStringLiteral(" - ") + dir);
}

void TfrmMain::SetProjectState(TProjectState state) {
  ::SetProjectState(state);
  // With no project only the tab strip stays, so no work window shows.
  auto* column = static_cast<QVBoxLayout*>(layout());
  const bool open = state != psNone;
  // Without a project the tab widget is capped at the strip's height and the trailing stretch
  // takes the rest, so the strip stays at the top.
  FPageWork->setMaximumHeight(open ? QWIDGETSIZE_MAX : kTabStripHeight);
  if (column) {
    column->setStretchFactor(FPageWork, open ? 1 : 0);
    column->setStretch(column->count() - 1, open ? 0 : 1);
  }
}

// Edited if any work window reports edits or any registered source returns true (the code editor
// adds one for its unsaved documents); null sources are skipped.
bool TfrmMain::IsProjectEdited() const {
  for (int tab : {wtScene, wtImage, wtText, wtVoice})
    if (FWorkWindows[tab] && FWorkWindows[tab]->IsEdited()) return true;
  for (const auto& source : FEditedSources)
    if (source && source()) return true;
  return false;
}

void TfrmMain::CommitAllEdits() {
  // Does nothing while no project is open.
  if (::ProjectState() == psNone) return;
  for (int tab : {wtScene, wtImage, wtText, wtVoice})
    if (FWorkWindows[tab]) FWorkWindows[tab]->CommitEdits();
}

// --- menus -------------------------------------------------------------------

void TfrmMain::AddListItems(QMenu* menu, const QStringList& lines, QAction* before,
                            const std::function<void(const QString&)>& open) {
  // Each settings line gives a caption and a target; the target goes into the tool tip, which
  // MarkCurrentItems compares, and the item is marked for the next rebuild. A null "before"
  // appends the item.
  for (const QString& line : lines) {
    const QString target = TSettingMenuList::TargetOf(line);
    auto* item = new QAction(TSettingMenuList::CaptionOf(line), menu);
    item->setToolTip(target);
    item->setStatusTip(target);
    item->setProperty(kListItem, true);
    connect(item, &QAction::triggered, this, [open, target] { open(target); });
    menu->insertAction(before, item);
  }
}

void TfrmMain::MarkCurrentItems(QMenu* menu, const QString& current, bool byHint) {
  // Hints are folders as the settings wrote them: compared in one form.
  auto folder = [](const QString& path) { return IncludeTrailingSlash(QDir::cleanPath(path)); };
  for (QAction* item : menu->actions()) {
    if (!item->property(kListItem).toBool()) continue;
    const bool same = byHint ? folder(item->toolTip()) == folder(current) : item->text() == current;
    item->setCheckable(true);
    // An empty current value checks no item.
    item->setChecked(!current.isEmpty() && same);
  }
}

void TfrmMain::OpenDemo(const QString& target) {
  // A demo project is opened as the user's copy; documents and web
  // addresses go to the desktop.
  if (ProjectKindOf(target) != TProjectKind::None) {
    emit OpenDemoRequested(target);
  } else {
    OpenOnDesktop(target);
  }
}

// Empty when no project is open or no project setting is loaded, so no demo item gets checked.
QString TfrmMain::OpenDemoOrigin() const {
  const TProjectSetting* setting = App().ProjectSetting;
  return ::ProjectState() != psNone && setting ? DemoOriginOf(*setting) : QString();
}

void TfrmMain::RebuildHistoryMenu() {
  // Deleting an action also takes it out of the menu, leaving only the fixed items.
  for (QAction* item : FMenuHistory->actions())
    if (item->property(kListItem).toBool()) delete item;
  const QStringList folders = App().History ? App().History->Folders() : QStringList();
  FMiHistoryEmpty->setVisible(folders.isEmpty());
  Action(QStringLiteral("actHistory_Clear"))->setVisible(!folders.isEmpty());
  FMiHistorySep->setVisible(!folders.isEmpty());
  for (const QString& folder : folders) {
    auto* item = new QAction(folder, FMenuHistory);
    item->setToolTip(folder);
    item->setStatusTip(folder);
    item->setProperty(kListItem, true);
    // Opening is left to whoever handles the signal; the item only names the folder.
    connect(item, &QAction::triggered, this, [this, folder] { emit OpenProjectRequested(folder); });
    FMenuHistory->addAction(item);
  }
}

void TfrmMain::RebuildLanguageMenu() {
  for (QAction* item : FMenuLanguage->actions())
    if (item->property(kListItem).toBool()) delete item;
  const TSettingLanguage* tables = App().Language;
  // Without tables or languages the fixed item stays, and no language can be switched.
  if (!tables || tables->Languages().isEmpty()) {
    FMiLanguageNone->setVisible(true);  // the designed item, without a switch
    return;
  }
  FMiLanguageNone->setVisible(false);
  const TSettLang_Language* current = tables->CurrentLanguage();
  for (const TSettLang_Language& language : tables->Languages()) {
    auto* item = new QAction(language.Display, FMenuLanguage);
    item->setToolTip(language.Name);
    item->setStatusTip(language.Name);
    item->setCheckable(true);
    // Only the current language, matched by name rather than display text, is checked.
    item->setChecked(current && language.Name == current->Name);
    item->setProperty(kListItem, true);
    const QString name = language.Name;
    connect(item, &QAction::triggered, this, [this, name] { SwitchLanguage(name); });
    FMenuLanguage->addAction(item);
  }
}

// MenuText doubles each "&", so a path such as "A&B" shows as written. Choosing the item stores it
// as the browser and runs the project at once.
QAction* TfrmMain::NewBrowserItem(const QString& caption, const QString& path, const QIcon& icon) {
  auto* item = new QAction(icon, MenuText(caption), FMenuBrowser);
  item->setToolTip(path);
  item->setStatusTip(path);
  item->setCheckable(true);
  item->setProperty(kListItem, true);
  connect(item, &QAction::triggered, this, [this, path] {
    if (TSettingLocal* local = App().Local) local->SetExplorer(path);
    Action(QStringLiteral("actRun_Run"))->trigger();
  });
  return item;
}

void TfrmMain::RebuildBrowserMenu() {
  for (QAction* item : FMenuBrowser->actions())
    if (item->property(kListItem).toBool()) delete item;
  const QList<TSettExpl_Explorer> browsers =
      App().Explorer ? App().Explorer->ExistingItems() : QList<TSettExpl_Explorer>();
  for (const TSettExpl_Explorer& browser : browsers)
    FMenuBrowser->insertAction(FMiBrowserSep, NewBrowserItem(browser.Name, browser.Path, BrowserIcon(browser)));
  // The separator shows only when at least one browser is listed.
  FMiBrowserSep->setVisible(!browsers.isEmpty());
}

// The current browser carries the check mark; a browser that is not listed
// (typed by hand) gets an item of its own at the top, once.
void TfrmMain::MarkCurrentBrowser() {
  const QString current = App().Local ? App().Local->GetExplorer() : QString();
  bool found = false;
  for (QAction* item : FMenuBrowser->actions()) {
    if (!item->property(kListItem).toBool()) continue;
    // Browsers are matched by path, kept in the tool tip.
    const bool mine = !current.isEmpty() && item->toolTip() == current;
    item->setChecked(mine);
    found = found || mine;
  }
  // Also when current is empty: then nothing is checked and nothing is added.
  if (found || current.isEmpty()) return;
  // The added item carries kListItem and its path as tool tip, so on later openings it is found
  // and not added again; only RebuildBrowserMenu removes it.
  QAction* item = NewBrowserItem(current, current, QIcon());
  item->setChecked(true);
  // At the top, before the first listed browser or the separator.
  FMenuBrowser->insertAction(FMenuBrowser->actions().value(0), item);
  FMiBrowserSep->setVisible(true);
}

void TfrmMain::PrepareAddressMenu() {
  FMiHttpAddress->setText(MenuText(HttpAddress(StartPage())));
  // The network address is asked for only with a project open; otherwise it stays empty and the
  // network items hide.
  const QString network = ::ProjectState() != psNone && FNetworkAddress ? FNetworkAddress(StartPage()) : QString();
  // The local address shows even without a project but can be chosen only with one.
  FMiHttpAddress->setEnabled(::ProjectState() != psNone);
  for (QAction* item : {FMiNetSep, FMiNetAddressTitle, FMiNetAddress}) item->setVisible(!network.isEmpty());
  FMiNetAddress->setText(MenuText(network));
  FMiNetAddress->setData(network);
}

void TfrmMain::SwitchLanguage(const QString& name) {
  // Saved first, so each later step reads the new language.
  if (TSettingLocal* local = App().Local) local->SetLanguage(name);
  // Before the windows are re-texted, so they measure with the new font.
  ApplyInterfaceFont();
  RebuildLanguageMenu();
  // Also reaches this window's ApplyLanguage, which rebuilds the demo and help menus.
  TfrmBase::ApplyLanguageToAll();
  // Last, when every window already shows the new language; the code editor follows it.
  emit LanguageSwitched(name);
}

void TfrmMain::RebuildDemoMenu() {
  for (QAction* item : FMenuDemo->actions())
    if (item != FMiDemoEmpty) delete item;
  const QStringList lines = App().Demo ? App().Demo->CurrentList() : QStringList();
  FMiDemoEmpty->setVisible(lines.isEmpty());
  AddListItems(FMenuDemo, lines, nullptr, [this](const QString& target) { OpenDemo(target); });
}

void TfrmMain::RebuildHelpMenu() {
  const QStringList lines = App().Help ? App().Help->CurrentList() : QStringList();
  // This language has no help list: the menu keeps its current items.
  if (lines.isEmpty()) return;  // this language has no list: keep the menu as it is
  for (QAction* item : FMenuHelp->actions()) {
    if (item == FMiHelpSep) break;
    FMenuHelp->removeAction(item);
    // Removed from the menu in every case; deleted only when the menu owns it. The actHelp actions
    // belong to this window and stay in the action map.
    if (item->parent() == FMenuHelp) delete item;
  }
  // Inserted before the first remaining item, the separator, so the new lines lead the menu.
  AddListItems(FMenuHelp, lines, FMenuHelp->actions().value(0), OpenOnDesktop);
}

void TfrmMain::ApplyLanguage() {
  TfrmBase::ApplyLanguage();
  RebuildDemoMenu();
  RebuildHelpMenu();
  UpdateCaption();  // a language entry for the window's own caption must not hide the folder
}

// --- enabling and locking ------------------------------------------------------

void TfrmMain::UpdateActions() {
  const bool open = ::ProjectState() != psNone;
  // Save also needs unsaved edits in a work window or an edit source.
  Action(QStringLiteral("actFile_Save"))->setEnabled(open && IsProjectEdited());
  for (const char* name : kNeedProject) Action(QLatin1String(name))->setEnabled(open);
  // The view toggles serve only the scene tab.
  const bool scene = FPageWork->currentIndex() == wtScene;
  for (const char* name : kViewToggles) Action(QLatin1String(name))->setEnabled(scene);
}

bool TfrmMain::DisableWindows() {
  // No nesting: a second lock while locked returns false and changes nothing, and one
  // EnableWindows ends the lock.
  if (FLocked) return false;
  FLocked = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QList<QWidget*> targets{this};
  for (TfrmBase* w : TfrmBase::LiveWindows())
    if (auto* side = qobject_cast<TfrmBaseFloat*>(w); side && side->IsFloating()) targets.append(side);
  for (const auto& w : FLockedWindows)
    if (w) targets.append(w);
  FDisabled.clear();
  for (QWidget* w : targets) {
    // Only what this lock disabled is recorded, so EnableWindows re-enables just those.
    if (!w->isEnabled()) continue;  // leave what was disabled before as it was
    w->setEnabled(false);
    FDisabled.append(w);
  }
  return true;
}

void TfrmMain::EnableWindows() {
  // Without a lock this does nothing, which keeps the override cursor balanced.
  if (!FLocked) return;
  FLocked = false;
  for (const auto& w : FDisabled)
    if (w) w->setEnabled(true);
  FDisabled.clear();
  QApplication::restoreOverrideCursor();
}

// --- folders and the desktop ------------------------------------------------------

void TfrmMain::ShowFolder(const QString& folder) {
  // An empty folder is ignored; otherwise it is made first, so the desktop has something to open.
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  OpenOnDesktop(folder);
}


// --- events --------------------------------------------------------------------

void TfrmMain::OnFirstShow() {
  // Every tab is laid out once; the scene tab ends up active.
  for (int i = FPageWork->count() - 1; i >= 0; --i) FPageWork->setCurrentIndex(i);
  // Sent after the tabs are laid out; the code editor places itself over the work area then.
  emit FirstShown();
  if (TdlgVersion::ShouldShowAtStart())
    QTimer::singleShot(1, this, [] { TdlgVersion::Execute(false); });
}

void TfrmMain::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  // Only the first show runs OnFirstShow.
  if (FFirstShown) return;
  FFirstShown = true;
  OnFirstShow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  bool allow = true;
  // Any receiver can veto the close by clearing the flag, for example over unsaved edits.
  emit CloseRequested(&allow);
  if (!allow) {
    event->ignore();
    return;
  }
  // The font file is freed only when the close goes ahead.
  FFont.reset();
  TfrmBase::closeEvent(event);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  TfrmBase::resizeEvent(event);
  const int index = FPageWork->currentIndex();
  // The visible work window of the current tab re-activates its view at each resize.
  if (index >= 0 && index < 4 && FWorkWindows[index] && FWorkWindows[index]->isVisible())
    FWorkWindows[index]->ActivateView();
}
