#pragma once
// The main window: the tool bars with the menus built from the settings
// stores, the four work tabs into which the work windows dock, the project
// folder and state shown in the caption and the tab area, and the registry
// of side windows the View menu toggles.
//
// The project commands (New, Open, Save, Close, Refresh, Run ...) are wired
// onto the actions by the code that owns them; this class provides the
// actions, the state helpers and the hooks (IsProjectEdited, CanClose,
// OnFirstShow) they build on.
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "shell/uAppContext.h"
#include "shell/ui/uBaseForm.h"

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TfrmBaseChild;
class TfrmBaseFloat;
class TTextFontFile;

class TfrmMain : public TfrmBase {
  Q_OBJECT
 public:
  // The work tabs, in their order on the tab control.
  enum TWorkTab { wtScene = 0, wtImage = 1, wtVoice = 2, wtText = 3 };
  static constexpr int kTabStripHeight = 21;

  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // --- work windows --------------------------------------------------------
  // The tab page a work window docks into (its HomeContainer).
  QWidget* WorkContainer(TWorkTab tab) const;
  QTabWidget* WorkTabs() const { return FPageWork; }
  // Registers the work window of a tab (it docks itself with CreateEmbedded).
  void SetWorkWindow(TWorkTab tab, TfrmBaseChild* window);
  TfrmBaseChild* WorkWindow(TWorkTab tab) const;
  void ActivateTab(TWorkTab tab);

  // The Undo and Redo actions of the scene document: the Edit menu and the
  // shortcut tool bar show them, and their keys work anywhere in the window.
  void SetEditActions(QAction* undo, QAction* redo);
  QMenu* MenuEdit() const { return FMenuEdit; }

  // Side windows toggled by the View menu; `action` is one of the four
  // actView_UI* actions.
  void SetViewWindow(QAction* action, TfrmBaseFloat* window);
  // Top-level windows that DisableWindows locks besides the floating side
  // windows (the code editor).
  void AddLockedWindow(QWidget* window);

  // --- project state ---------------------------------------------------------
  // Stores the folder (with trailing "/"), creates it when missing and shows
  // it in the caption; empty shows the application title alone.
  void SetProjectDir(const QString& path);
  // Stores the state; with no project only the tab strip stays visible.
  void SetProjectState(TProjectState state);
  // True when a work window (or an extra source such as the code editor)
  // has unsaved edits.
  virtual bool IsProjectEdited() const;
  void AddEditedSource(std::function<bool()> source) { FEditedSources.append(std::move(source)); }
  // CommitEdits on the four work windows, scene first.
  void CommitAllEdits();

  // --- menus ---------------------------------------------------------------
  void RebuildHistoryMenu();
  void RebuildLanguageMenu();
  void RebuildDemoMenu();
  void RebuildHelpMenu();
  // One item per existing browser (choosing one makes it the browser of Run
  // and runs), then "Other browser ..." for the run parameters.
  void RebuildBrowserMenu();
  // Where the address menu gets the start page's address on the local
  // network (empty: none); the web server's by default.
  void SetNetworkAddressSource(std::function<QString(const QString& page)> source) {
    FNetworkAddress = std::move(source);
  }
  // Writes the language into the user settings and re-applies every window.
  void SwitchLanguage(const QString& name);

  QAction* Action(const QString& name) const;  // by objectName, e.g. "actFile_New"
  QMenu* MenuHistory() const { return FMenuHistory; }
  QMenu* MenuLanguage() const { return FMenuLanguage; }
  QMenu* MenuDemo() const { return FMenuDemo; }
  QMenu* MenuHelp() const { return FMenuHelp; }
  QMenu* MenuBrowser() const { return FMenuBrowser; }
  QMenu* MenuAddress() const { return FMenuAddress; }
  QToolBar* MenuToolBar() const { return FTbMenu; }
  QToolBar* ShortcutToolBar() const { return FTbShortcut; }
  QWidget* ToolBarPanel() const { return FPnlToolbar; }
  QToolButton* OpenButton() const { return FBtnOpen; }

  // Rebuilds demo and help menus and re-places the shortcut tool bar.
  void ApplyLanguage() override;
  // Re-evaluates the enabled state of the commands.
  virtual void UpdateActions();

  // Runs the tab change rule: floating side windows of the active work window
  // return to their wanted visibility, others hide; then ActivateView.
  void RefreshFloatWindows();

  // The window lock behind DisableWindows / EnableWindows: the hourglass,
  // and the main window, floating side windows and extra windows disabled.
  bool DisableWindows();  // false when already locked
  void EnableWindows();

 signals:
  // After the first show has laid out every tab (the project commands create
  // the start-up project here).
  void FirstShown();
  // A history item was chosen (the folder as listed).
  void OpenProjectRequested(const QString& folder);
  // A demo whose target is a project folder was chosen.
  void OpenDemoRequested(const QString& demoFolder);
  // Asked when the window is about to close; set *allow to false to keep it.
  void CloseRequested(bool* allow);
  // The user chose another interface language (by its name, e.g. "English").
  void LanguageSwitched(const QString& name);

 protected:
  // Called once when the window is first shown.
  virtual void OnFirstShow();
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAction* AddAction(const char* name, const QString& caption, const QKeySequence& key = {});
  QToolButton* AddMenuButton(const char* name, const QString& caption, QMenu* menu);
  QToolButton* AddShortcutButton(QAction* action, QMenu* dropDown = nullptr);
  QMenu* NewMenu(const char* name);
  void BuildActions();
  void BuildToolBars();
  void BuildMenus();
  void BuildTabs();
  void ConnectActions();
  void LoadBackground();
  void ShowFolder(const QString& folder);
  void UpdateCaption();
  void AddListItems(QMenu* menu, const QStringList& lines, QAction* before,
                    const std::function<void(const QString&)>& open);
  void MarkCurrentItems(QMenu* menu, const QString& current, bool byHint);
  QAction* NewBrowserItem(const QString& caption, const QString& path, const QIcon& icon);
  void MarkCurrentBrowser();
  void PrepareAddressMenu();
  void OpenDemo(const QString& target);
  // The demo the open project is a copy of; empty when none.
  QString OpenDemoOrigin() const;

  QWidget* FPnlToolbar = nullptr;
  QToolBar* FTbMenu = nullptr;
  QToolBar* FTbShortcut = nullptr;
  QToolButton* FBtnOpen = nullptr;
  QAction* FEditSeparator = nullptr;  // where the undo and redo buttons go
  QTabWidget* FPageWork = nullptr;
  QList<QWidget*> FTabPages;
  QHash<QString, QAction*> FActions;
  QMenu* FMenuProject = nullptr;
  QMenu* FMenuEdit = nullptr;
  QMenu* FMenuHistory = nullptr;
  QMenu* FMenuRun = nullptr;
  QMenu* FMenuDir = nullptr;
  QMenu* FMenuView = nullptr;
  QMenu* FMenuLanguage = nullptr;
  QMenu* FMenuDemo = nullptr;
  QMenu* FMenuHelp = nullptr;
  QMenu* FMenuBrowser = nullptr;
  QMenu* FMenuAddress = nullptr;
  QAction* FMiHistoryEmpty = nullptr;
  QAction* FMiHistorySep = nullptr;
  QAction* FMiLanguageNone = nullptr;
  QAction* FMiDemoEmpty = nullptr;
  QAction* FMiHelpSep = nullptr;
  QAction* FMiBrowserSep = nullptr;
  QAction* FMiOtherBrowser = nullptr;
  QAction* FMiHttpAddress = nullptr;
  QAction* FMiNetSep = nullptr;
  QAction* FMiNetAddressTitle = nullptr;
  QAction* FMiNetAddress = nullptr;
  std::function<QString(const QString&)> FNetworkAddress;
  QPointer<TfrmBaseChild> FWorkWindows[4];
  QHash<QAction*, QPointer<TfrmBaseFloat>> FViewWindows;
  QList<QPointer<QWidget>> FLockedWindows;
  QList<std::function<bool()>> FEditedSources;
  QList<QPointer<QWidget>> FDisabled;
  std::unique_ptr<TTextFontFile> FFont;  // registered while the window lives
  bool FFirstShown = false;
  bool FLocked = false;
};
