#pragma once
// The code editor: a top-level window of its own with documents in tabs, a
// menu, a toolbar, dockable panels and a status bar. It has its own settings
// folder ("Edit/" below the program folder), settings file, language files
// and dialogs.
//
// Entry points for the rest of the program: the script project calls
// (OpenProjectScripts, SaveProjectScripts, CloseProjectScripts,
// AnyDocumentModified), OpenFile / OpenFileAt, CurrentDocument, the dock
// panels and the signals below, on which code analysis and the script
// project plug in.
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "editor/uEditorLanguage.h"
#include "editor/uEditorSettings.h"
#include "editor/uFindInFiles.h"
#include "editor/uMRUList.h"
#include "editor/ui/uSyntaxDef.h"

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;
class TDocument;
class TDocumentFactory;
class TEditorEx;
class TFindBar;
class TOptionsDialog;
class TSearchDialog;
class TdlgEncode;
class TdlgGoToLine;
class TfrmFindOut;
class TfrmTree;
class TfrmProject;
class TfrmScript;
class TfrmEngine;
class TCodeAssist;
class TProject;
class TScriptAnalysis;
class TSceneDocument;
class TdlgFileList;

// The file choosers of the editor; tests put their own in place.
class TEditorFileDialogs {
 public:
  virtual ~TEditorFileDialogs() = default;
  virtual QStringList OpenFiles(QWidget* parent, const QString& folder, const QString& filter);
  // `selectedFilter` is the index of the filter entry chosen.
  virtual QString SaveFile(QWidget* parent, const QString& path, const QString& filter, int* selectedFilter);
  virtual QString Folder(QWidget* parent, const QString& start);
};

class TfrmMain_edit : public QMainWindow {
  Q_OBJECT
 public:
  enum TDockPanel { dpProject, dpScript, dpEngine, dpOutput, dpFindOut, dpCount };

  explicit TfrmMain_edit(QWidget* parent = nullptr);
  ~TfrmMain_edit() override;

  // --- entry points of the program ---------------------------------------------
  bool AnyDocumentModified() const;
  // A project was created or opened (folder with or without trailing "/"):
  // its "js" folder becomes the script project. Missing standard scripts
  // are created, the object event functions of "gamemain.js" move to the
  // event script, "gamemain.js" opens and the loading order is read (and
  // written when the project had none).
  void OpenProjectScripts(const QString& projectDir);
  // Saves the modified documents of the script folder; false when one failed.
  bool SaveProjectScripts();
  // The project folder was renamed (and moved on disk): the event script
  // takes the new folder's name, open documents follow, the loading order
  // is kept.
  void ProjectFolderRenamed(const QString& oldDir, const QString& newDir);
  // Opens the event function of the object (ID 0: the project itself) in
  // the event script ("gamemain.js" for the project), adding it from the
  // event's template when it is not there yet.
  void OpenEventCode(const QString& faceName, int objectID, const QString& eventName, const QString& paramText,
                     const QString& bodyText);
  // Event functions follow the identifier changes of the scene's spirits:
  // the event script, opened when needed, is changed as an edit of its
  // document (saved with the project); undoing the change in the scene
  // changes the script back.
  void FollowScene(TSceneDocument* doc);
  // Renumbers the event functions: old ID -> new ID.
  void SpiritIdsChanged(const QHash<int, int>& ids);
  // Writes the loading order: the start page's script block (an open page
  // is changed as an edit) and "FilesOrd.txt". False when the page lacks
  // the engine and data lines; then nothing is written.
  bool WriteScriptOrder();
  void ShowFileOrderDialog();
  // Name of the engine's face object, from the configuration.
  QString FaceName() const;
  TProject& ScriptProject() const { return *FProject; }
  TScriptAnalysis& Analysis() const { return *FAnalysis; }
  TCodeAssist& Assist() const { return *FAssist; }
  TdlgFileList* FileListDialog() const { return FFileList; }
  // Closes every document, asking for each modified one; false (nothing
  // more closed) when the user cancels. Then the project is cleared and the
  // window hides.
  bool CloseProjectScripts();
  // Shows the window in front.
  void ShowEditor();
  // Project folder and its "js" folder, without trailing "/"; empty
  // without a project.
  const QString& ProjectDir() const { return FProjectDir; }
  const QString& ScriptDir() const { return FScriptDir; }

  // --- documents -------------------------------------------------------------
  TDocumentFactory& Documents() const { return *FDocuments; }
  TDocument* CurrentDocument() const;
  bool OpenFile(const QString& path);
  // Opens the file and moves to the line and column (1-based).
  TDocument* OpenFileAt(const QString& path, int line, int column = 1);
  bool SaveDocumentAs(TDocument* doc);
  // Text in the last status panel: backColor/textColor invalid for the
  // normal colors; duration in ms (-1: until the next message).
  void ShowStatusMessage(const QString& text, const QColor& backColor = QColor(), bool beep = false,
                         int duration = -1, const QColor& textColor = QColor());
  QString StatusMessage() const;
  // Locks this window and its dialogs and runs the progress bar.
  void BeginBusy();
  void EndBusy();
  void ShowFindResults(const QString& findText, const QList<trSearchFound>& hits);
  TfrmFindOut* FindResults() const { return FFindOut; }

  // --- settings, texts, types --------------------------------------------------
  TEditorSettings& Settings() const { return *FSettings; }
  const TEditorLanguage& Language() const { return FLanguage; }
  QString Str(TEditorString n) const { return FLanguage.String(n); }
  const QList<QPair<QString, QString>>& LanguageList() const { return FLanguageList; }
  const TDocTypes& DocTypes() const { return FDocTypes; }
  int DefaultEncoding() const { return FGeneral.DefaultDocumentEncode; }
  int DefaultDocType() const;
  const TEditorOptions& EditorOptions() const { return FEditorOptions; }
  // A new highlighter for the document type; nullptr for -1 or a type
  // without syntax file.
  QsciLexer* CreateHighlighter(int docType) const;
  // Reads the settings again and applies them (the options dialog's OK).
  void ApplySettings(bool withDocTypes);
  // Shows the editor in the language of that name and keeps it as the
  // editor's language; false (nothing changed) when the editor has none.
  bool UseLanguage(const QString& name);
  void ApplyEditorSettings(TDocument* doc);
  // Copies "SettingsDefault.ini" over "Settings.ini" and applies it.
  void RecoverSettings();
  TMRUList& RecentFiles() { return *FRecentFiles; }
  void AddRecentFile(const QString& path);

  QAction* Action(const QString& name) const { return FActions.value(name); }
  // Every action with a category, in menu order (the options dialog lists them).
  QList<QAction*> CategorizedActions() const;
  QMenu* EditorPopup() const { return FPopup; }
  QDockWidget* DockPanel(TDockPanel panel) const { return FDocks[panel]; }
  // Replaces the content of a dock panel (the trees of the script project).
  void SetDockContent(TDockPanel panel, QWidget* content);
  TSearchDialog* SearchDialog() const { return FSearchDialog; }
  TOptionsDialog* OptionsDialog() const { return FOptionsDialog; }
  TFindBar* FindBar() const { return FFindBar; }

  void SetFileDialogs(std::unique_ptr<TEditorFileDialogs> dialogs);
  TEditorFileDialogs& FileDialogs() const { return *FFileDialogs; }
  // The files of the project scope of Find in Files: until the script
  // project provides its list, the script folder's scripts.
  void SetProjectFilesProvider(std::function<QStringList()> provider) { FProjectFiles = std::move(provider); }
  QStringList ProjectFiles() const;
  // The file order command; disabled while none is set.
  void SetFileOrderHandler(std::function<void()> handler);

  // Refreshes the status bar, the captions and the enabled commands.
  void RefreshStatus();

 signals:
  void CurrentDocumentChanged(TDocument* doc);
  void DocumentSaved(TDocument* doc);
  void DocumentClosed(const QString& path);
  // A character was typed in a document (completion opens from here).
  void CharTyped(TDocument* doc, QChar c);
  void GoToDefinitionRequested(TDocument* doc);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildActions();
  QAction* AddAction(const char* name, const char* category, std::function<void()> run);
  void BuildMenus();
  void BuildToolBar();
  void BuildDocks();
  void BuildStatusBar();
  void ApplyLanguage();
  void ApplyShortcuts();
  void RebuildRecentMenu();
  void UpdateActions();
  void UpdateStatusBar();
  void UpdateCaption();
  void ScheduleRefresh();
  void LoadDockLayout();
  void SaveDockLayout() const;
  void LoadSyntaxDefs();
  void OpenWithDialog();
  void Print(bool preview);
  void ToggleDock(TDockPanel panel);
  TEditorEx* CurrentEditor() const;
  TEditorEx* FocusedEditor() const;
  void FileSaved(const QString& path);
  void SyncProjectDirs();

  std::unique_ptr<TEditorSettings> FSettings;
  TEditorLanguage FLanguage;
  QList<QPair<QString, QString>> FLanguageList;
  QString FAppliedLanguage;
  TGeneralOptions FGeneral;
  TEditorOptions FEditorOptions;
  TDocTypes FDocTypes;
  TSyntaxDef FSyntax[TDocTypes::kCount];
  QString FFileFilter;
  std::unique_ptr<TMRUList> FRecentFiles;
  std::unique_ptr<TEditorFileDialogs> FFileDialogs;
  std::function<QStringList()> FProjectFiles;
  std::function<void()> FFileOrder;
  QString FProjectDir;
  QString FScriptDir;

  QTabWidget* FTabs = nullptr;
  TFindBar* FFindBar = nullptr;
  TDocumentFactory* FDocuments = nullptr;
  QHash<QString, QAction*> FActions;
  QList<QAction*> FActionOrder;
  QHash<QAction*, QString> FActionCategory;
  QHash<QString, QMenu*> FMenus;  // by name ("miFile" ...)
  QMenu* FPopup = nullptr;
  QMenu* FRecentMenu = nullptr;
  QToolBar* FToolBar = nullptr;
  QDockWidget* FDocks[dpCount] = {};
  TfrmTree* FTrees[3] = {};
  TfrmProject* FProjectTree = nullptr;
  TfrmScript* FScriptTree = nullptr;
  TfrmEngine* FEngineTree = nullptr;
  std::unique_ptr<TScriptAnalysis> FAnalysis;
  std::unique_ptr<TProject> FProject;
  TCodeAssist* FAssist = nullptr;
  TdlgFileList* FFileList = nullptr;
  TfrmFindOut* FFindOut = nullptr;
  QList<QLabel*> FPanels;
  QProgressBar* FProgress = nullptr;
  QTimer* FProgressTimer = nullptr;
  QTimer* FMessageTimer = nullptr;
  QTimer* FRefreshTimer = nullptr;
  TSearchDialog* FSearchDialog = nullptr;
  TOptionsDialog* FOptionsDialog = nullptr;
  TdlgEncode* FEncodeDialog = nullptr;
  TdlgGoToLine* FGoToLineDialog = nullptr;
  bool FBusyDone = false;
  bool FDestroying = false;
};
