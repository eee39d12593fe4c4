/*
 * The main editor window: it owns the settings, the document factory with its tabs, the find bar,
 * the analysis and project objects, the dock panels and the dialogs, and ties them together.
 * Commands are QActions created once by name in BuildActions and then placed in the menus, tool
 * bar and popup by those names. ApplyShortcuts and ApplyLanguage later fill in their keys and
 * texts from the settings and the language file. Document, focus, clipboard and dock changes all
 * go through ScheduleRefresh, a zero-delay single-shot timer, so a burst of signals ends in one
 * RefreshStatus. Project entry points keep a start page's script block and the order file in step,
 * and the dock layout is read from and written to an INI file in the edit folder.
 */
#include "editor/ui/uFrmMainEdit.h"

#include <algorithm>

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/analysis/uScriptAnalysis.h"
#include "editor/uEventScriptRename.h"
#include "editor/uScriptProject.h"
#include "editor/uShortcutText.h"
#include "editor/uTextEncoding.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uEditorDialogs.h"
#include "editor/ui/uEditorPrint.h"
#include "editor/ui/uFindBar.h"
#include "editor/ui/uFrmFindOut.h"
#include "editor/ui/uCodeAssist.h"
#include "editor/ui/uOptionsDialog.h"
#include "editor/ui/uProjectTrees.h"
#include "editor/ui/udlgFileList.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "shell/uSettingConfig.h"
#include "editor/ui/uSearchDialog.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"

namespace {
// The language file section that holds every caption of this window.
const QString kMainSection = QStringLiteral("frmMain");
// Indexed by TDockPanel. Each name serves as the dock's object name, its section in the layout
// file and its caption key. Without a caption, the name from its sixth character on is shown, so
// dkPnlProject becomes Project.
const char* const kDockNames[TfrmMain_edit::dpCount] = {"dkPnlProject", "dkPnlScript", "dkPnlEngine", "dkPnlOutput",
                                                       "dkPnlFindOut"};
// Same order as kDockNames, so entry n toggles dock n.
const char* const kViewActions[TfrmMain_edit::dpCount] = {"actViewProject", "actViewScript", "actViewEngine",
                                                         "actViewOutput", "actViewFindOut"};
// Minimum widths of the eight status panels; the first seven also use these as their maximum
// width.
const int kPanelWidths[] = {150, 90, 90, 90, 90, 90, 120, 80};

// An icon of the desktop theme, or a glyph drawn in its place.
QIcon ToolIcon(const char* themeName, const QString& glyph) {
  // A theme icon is used when the desktop supplies one. Otherwise the glyph is painted onto a
  // transparent 20x20 pixmap, the tool bar's icon size.
  QIcon icon = QIcon::fromTheme(QLatin1String(themeName));
  if (!icon.isNull()) return icon;
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = QApplication::font();
  // Glyphs longer than two characters get a smaller font so they fit: Enc is drawn at 9 px, + at
  // 14 px.
  font.setPixelSize(glyph.size() > 2 ? 9 : 14);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QApplication::palette().color(QPalette::ButtonText));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

}  // namespace

// ---------------------------------------------------------------------------
// File dialogs

QStringList TEditorFileDialogs::OpenFiles(QWidget* parent, const QString& folder, const QString& filter) {
  // DialogFilters turns the filter setting into Qt filter strings, which are then joined with ;;
  // as the Qt file dialogs expect.
  return QFileDialog::getOpenFileNames(parent, QString(), folder, DialogFilters(filter).join(QStringLiteral(";;")));
}

QString TEditorFileDialogs::SaveFile(QWidget* parent, const QString& path, const QString& filter,
                                     int* selectedFilter) {
  const QStringList filters = DialogFilters(filter);
  // The first filter is preselected. After the dialog, the chosen filter's index comes back
  // through selectedFilter, or 0 when it is not in the list (indexOf gives -1).
  QString selected = filters.value(0);
  const QString chosen = QFileDialog::getSaveFileName(parent, QString(), path, filters.join(QStringLiteral(";;")), &selected);
  if (selectedFilter) *selectedFilter = qMax(0, static_cast<int>(filters.indexOf(selected)));
  return chosen;
}

QString TEditorFileDialogs::Folder(QWidget* parent, const QString& start) {
  return QFileDialog::getExistingDirectory(parent, QString(), start);
}

// ---------------------------------------------------------------------------
// Construction

TfrmMain_edit::TfrmMain_edit(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  // Order matters here. The settings come first because the recent-file list and the later
  // builders read them. The document factory must exist before its signals are connected and
  // before ApplySettings walks its documents.
  setObjectName(QStringLiteral("frmMain_edit"));
  FSettings = std::make_unique<TEditorSettings>(EditSettingsFile());
  FFileDialogs = std::make_unique<TEditorFileDialogs>();
  FRecentFiles = std::make_unique<TMRUList>(FSettings.get(), QStringLiteral("MRUFiles"), 5);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FTabs = new QTabWidget(central);
  FTabs->setDocumentMode(true);
  FTabs->setTabsClosable(true);
  FTabs->setMovable(false);
  FFindBar = new TFindBar(*this, central);
  layout->addWidget(FTabs, 1);
  layout->addWidget(FFindBar);
  setCentralWidget(central);

  // A zero-interval single shot: ScheduleRefresh restarts it, so many changes in one event-loop
  // pass run RefreshStatus only once.
  FRefreshTimer = new QTimer(this);
  FRefreshTimer->setSingleShot(true);
  FRefreshTimer->setInterval(0);
  connect(FRefreshTimer, &QTimer::timeout, this, &TfrmMain_edit::RefreshStatus);

  FDocuments = new TDocumentFactory(*this, FTabs);
  connect(FDocuments, &TDocumentFactory::StatusChanged, this, &TfrmMain_edit::ScheduleRefresh);
  // A change of current document refreshes at once rather than through the timer, so listeners to
  // CurrentDocumentChanged see an updated window.
  connect(FDocuments, &TDocumentFactory::CurrentChanged, this, [this](TDocument* doc) {
    RefreshStatus();
    emit CurrentDocumentChanged(doc);
  });
  connect(FDocuments, &TDocumentFactory::DocumentSaved, this, &TfrmMain_edit::DocumentSaved);
  connect(FDocuments, &TDocumentFactory::DocumentClosed, this, &TfrmMain_edit::DocumentClosed);
  connect(FDocuments, &TDocumentFactory::CharTyped, this, &TfrmMain_edit::CharTyped);
  // A second connection to DocumentSaved. Qt calls connections in the order they were made, so the
  // window's own signal goes out before FileSaved updates the project.
  connect(FDocuments, &TDocumentFactory::DocumentSaved, this, [this](TDocument* doc) { FileSaved(doc->FileName()); });
  // A project script closed unsaved is what its file says again.
  connect(FDocuments, &TDocumentFactory::DocumentClosed, this, [this](const QString& path) {
    if (FProject->IsProjectFile(path)) FProject->ReloadFile(path);
  });

  // The analysis loads the document types and engine functions from the edit folder before the
  // project, assist and trees that use it are created.
  FAnalysis = std::make_unique<TScriptAnalysis>();
  FAnalysis->LoadDocumentTypes(EditDir());
  FAnalysis->LoadEngine(EditDir());
  FProject = std::make_unique<TProject>(*FAnalysis);
  FAssist = new TCodeAssist(*this, *FAnalysis);
  // Focus and clipboard changes alter which edit actions are enabled; for example, Paste needs
  // clipboard text and a focused, writable editor.
  connect(qApp, &QApplication::focusChanged, this, &TfrmMain_edit::ScheduleRefresh);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain_edit::ScheduleRefresh);

  // The actions must exist first, because the menus, tool bar and language code look them up by
  // name.
  BuildActions();
  BuildMenus();
  BuildToolBar();
  BuildDocks();
  BuildStatusBar();
  // The dialogs are created before ApplySettings, so the ApplyLanguage call it may make reaches
  // them too.
  FSearchDialog = new TSearchDialog(*this);
  FOptionsDialog = new TOptionsDialog(*this);
  FEncodeDialog = new TdlgEncode(this);
  FGoToLineDialog = new TdlgGoToLine(this);
  FFileList = new TdlgFileList(this);
  FFileFilter = ReadFileFilter(*FSettings);
  // Runs after BuildToolBar and BuildDocks, because it places the docks and sets the tool bar's
  // visibility.
  LoadDockLayout();
  // With true, this also loads document types, syntax definitions, the language list and the
  // recent files. The recent-file list created above with room for 5 is replaced there with one of
  // the configured size.
  ApplySettings(true);
  SetFileOrderHandler([this] { ShowFileOrderDialog(); });
  // The outline follows the current document once it has its file and text,
  // and is read again whenever its panel comes into view.
  auto rebuildOutline = [this] { QTimer::singleShot(0, FScriptTree, &TfrmScript::Rebuild); };
  connect(this, &TfrmMain_edit::CurrentDocumentChanged, FScriptTree, rebuildOutline);
  connect(this, &TfrmMain_edit::DocumentSaved, FScriptTree, rebuildOutline);
  // A hidden outline is not rebuilt on every change; becoming visible brings it up to date.
  connect(FDocks[dpScript], &QDockWidget::visibilityChanged, FScriptTree, [rebuildOutline](bool visible) {
    if (visible) rebuildOutline();
  });
  // The engine tree is built here once; nothing else in this window rebuilds it.
  FEngineTree->Rebuild();
  // Output and find results start hidden, overriding whatever visibility the dock layout just
  // restored.
  FDocks[dpOutput]->hide();
  FDocks[dpFindOut]->hide();
  const QString icon = ProgramDir() + QStringLiteral("System/korvo.ico");
  // Falls back to the application's icon when the icon file is missing.
  setWindowIcon(QFileInfo(icon).isFile() ? QIcon(icon) : QApplication::windowIcon());
  resize(1000, 700);
  // Without the engine function file, a message stays in the status bar (duration -1 means no
  // timer clears it).
  if (!QFileInfo(EngineFunctionFile()).isFile())
    ShowStatusMessage(Str(esEngineMissing).arg(QDir::toNativeSeparators(EngineFunctionFile())), QColor(), false, -1,
                      QColor(221, 0, 0));
  RefreshStatus();
}

TfrmMain_edit::~TfrmMain_edit() {
  // Children go before this object's connections: nothing may reach them now.
  FDestroying = true;
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(QApplication::clipboard(), nullptr, this, nullptr);
  // The layout is saved while the docks still exist.
  SaveDockLayout();
  FRecentFiles->Save();
  // The documents and dialogs write into the settings while they go.
  delete FDocuments;
  // Set to null so RefreshStatus and AnyDocumentModified, which test FDocuments, do nothing if
  // they are reached during the rest of destruction.
  FDocuments = nullptr;
  delete FSearchDialog;
  delete FOptionsDialog;
}

// Registers a named command. Its object name is its key in FActions, its entry in the Keyboard
// settings section and its caption key. FActionOrder keeps the creation order for shortcuts and
// captions, and an empty category keeps it out of CategorizedActions.
QAction* TfrmMain_edit::AddAction(const char* name, const char* category, std::function<void()> run) {
  auto* action = new QAction(this);
  action->setObjectName(QLatin1String(name));
  // The shortcut works anywhere in this window, including in the docks and the find bar.
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  // Adding the action to the window keeps its shortcut active even when it appears in no visible
  // menu or tool bar.
  addAction(action);
  FActions.insert(QLatin1String(name), action);
  FActionOrder << action;
  FActionCategory.insert(action, QLatin1String(category));
  return action;
}

void TfrmMain_edit::BuildActions() {
  auto doc = [this] { return CurrentDocument(); };
  auto editor = [this] { return CurrentEditor(); };
  // Wraps a command so it runs only when there is a current editor, and passes that editor to it.
  auto withEditor = [editor](auto fn) {
    return [editor, fn] {
      if (TEditorEx* e = editor()) fn(e);
    };
  };
  AddAction("actFileNew", "File", [this] { FDocuments->NewDocument(); });
  AddAction("actFileOpen", "File", [this] { OpenWithDialog(); });
  AddAction("actFileSave", "File", [this, doc] { FDocuments->SaveDocument(doc()); });
  AddAction("actFileSaveAs", "File", [this, doc] {
    if (doc()) SaveDocumentAs(doc());
  });
  AddAction("actFileSaveAll", "File", [this] { FDocuments->SaveAll(); });
  AddAction("actFileClose", "File", [this, doc] {
    if (doc()) FDocuments->CloseDocument(doc(), false, true);
  });
  AddAction("actFileCloseAll", "File", [this] { FDocuments->CloseAll(false, true); });
  AddAction("actFilePrint", "File", [this] { Print(false); });
  AddAction("actFilePrintPreview", "File", [this] { Print(true); });
  AddAction("actFileExit", "File", [this] { close(); });
  // Empty category, so this command stays out of CategorizedActions.
  AddAction("actFileMRUClear", "", [this] {
    FRecentFiles->Clear();
    FRecentFiles->Save();
    RebuildRecentMenu();
  });
  AddAction("actEditUndo", "Edit", withEditor([](TEditorEx* e) { e->undo(); }));
  AddAction("actEditRedo", "Edit", withEditor([](TEditorEx* e) { e->redo(); }));
  AddAction("actEditCut", "Edit", withEditor([](TEditorEx* e) { e->cut(); }));
  AddAction("actEditCopy", "Edit", withEditor([](TEditorEx* e) { e->copy(); }));
  AddAction("actEditPaste", "Edit", withEditor([](TEditorEx* e) { e->paste(); }));
  AddAction("actEditDel", "Edit", withEditor([](TEditorEx* e) { e->DeleteChar(); }));
  AddAction("actEditDelLine", "Edit", withEditor([](TEditorEx* e) { e->DeleteLine(); }));
  AddAction("actEditDelBol", "Edit", withEditor([](TEditorEx* e) { e->DeleteToLineStart(); }));
  AddAction("actEditDelEol", "Edit", withEditor([](TEditorEx* e) { e->DeleteToLineEnd(); }));
  AddAction("actEditSelAll", "Edit", withEditor([](TEditorEx* e) { e->selectAll(); }));
  AddAction("actEditSelLineBol", "Edit", withEditor([](TEditorEx* e) { e->SelectToLineStart(); }));
  AddAction("actEditSelLineEol", "Edit", withEditor([](TEditorEx* e) { e->SelectToLineEnd(); }));
  AddAction("actEditIndent", "Edit", withEditor([](TEditorEx* e) { e->Indent(); }));
  AddAction("actEditUnIndent", "Edit", withEditor([](TEditorEx* e) { e->Unindent(); }));
  AddAction("actEditComment", "Edit", withEditor([](TEditorEx* e) { e->ToggleLineComment(); }));
  AddAction("actEditAddNextOccurrence", "Edit", withEditor([](TEditorEx* e) { e->AddNextOccurrence(); }));
  AddAction("actEditBackWards", "Edit", [this] { FDocuments->GoBack(); });
  AddAction("actEditForWards", "Edit", [this] { FDocuments->GoForward(); });
  AddAction("actSearchFind", "Search", [this] { FSearchDialog->ShowPage(TSearchDialog::spFind); });
  AddAction("actSearchFindBar", "Search", [this] { FFindBar->Open(); });
  AddAction("actSearchReplace", "Search", [this] { FSearchDialog->ShowPage(TSearchDialog::spReplace); });
  AddAction("actSearchFindNext", "Search", [this] { FSearchDialog->FindNextFromEditor(); });
  AddAction("actSearchFindInFiles", "Search", [this] { FSearchDialog->ShowPage(TSearchDialog::spFindInFiles); });
  AddAction("actGoToLine", "Search", [this, editor] {
    // Only a positive line number moves the caret, and it moves to column 1 of that line.
    const int line = FGoToLineDialog->Execute();
    if (line > 0 && editor()) editor()->GoToLine(line, 1);
  });
  AddAction("actViewTools", "View", [this] {
    FToolBar->setVisible(!FToolBar->isVisible());
    ScheduleRefresh();
  });
  AddAction("actViewStatusBar", "View", [this] {
    statusBar()->setVisible(!statusBar()->isVisible());
    ScheduleRefresh();
  });
  // One toggle per dock: kViewActions[3], actViewOutput, toggles FDocks[3].
  for (int panel = 0; panel < dpCount; ++panel)
    AddAction(kViewActions[panel], "View", [this, panel] { ToggleDock(static_cast<TDockPanel>(panel)); });
  AddAction("actViewCollapseAll", "View", withEditor([](TEditorEx* e) { e->FoldAll(); }));
  AddAction("actViewUncollapseAll", "View", withEditor([](TEditorEx* e) { e->UnfoldAll(); }));
  AddAction("actCodeFormat", "Edit", withEditor([](TEditorEx* e) { e->FormatCode(); }));
  AddAction("actCodeToDefined", "Edit", [this, doc] {
    if (doc()) emit GoToDefinitionRequested(doc());
  });
  AddAction("actProFilesOrd", "Tool", [this] {
    if (FFileOrder) FFileOrder();
  });
  AddAction("actToolEncode", "Tool", [this, doc] {
    TDocument* d = doc();
    if (!d) return;
    const int chosen = FEncodeDialog->Execute(d->Encoding());
    // The document may be gone by the time the dialog returns, so it is checked against the open
    // documents before use.
    if (chosen < 0 || !Documents().Documents().contains(d)) return;
    // The text stays as it is; the encoding is used at the next save.
    d->SetEncoding(chosen);
    // Marking the document modified enables Save, so the new encoding can be written.
    if (!d->IsModified()) d->SetModified(true);
    RefreshStatus();
  });
  AddAction("actToolOptions", "Tool", [this] {
    FOptionsDialog->show();
    FOptionsDialog->raise();
    FOptionsDialog->activateWindow();
  });
  // Made checkable so UpdateActions can show the state; the check marks themselves are set there
  // from actual visibility.
  for (const char* name : {"actViewTools", "actViewStatusBar"}) FActions.value(QLatin1String(name))->setCheckable(true);
  for (const char* name : kViewActions) FActions.value(QLatin1String(name))->setCheckable(true);

  struct TIcon {
    const char* Action;
    const char* Theme;
    const char* Glyph;
  };
  static const TIcon kIcons[] = {
      {"actFileNew", "document-new", "+"},           {"actFileOpen", "document-open", "\u2197"},
      {"actFileSave", "document-save", "S"},         {"actFileSaveAll", "document-save-as", "SS"},
      {"actFilePrint", "document-print", "P"},       {"actEditUndo", "edit-undo", "\u21B6"},
      {"actEditRedo", "edit-redo", "\u21B7"},        {"actEditCut", "edit-cut", "\u2702"},
      {"actEditCopy", "edit-copy", "C"},             {"actEditPaste", "edit-paste", "V"},
      {"actEditComment", "", "//"},                  {"actCodeFormat", "format-indent-more", "{}"},
      {"actEditBackWards", "go-previous", "\u2190"}, {"actEditForWards", "go-next", "\u2192"},
      {"actSearchFind", "edit-find", "F"},           {"actSearchReplace", "edit-find-replace", "R"},
      {"actSearchFindInFiles", "system-search", "FF"}, {"actGoToLine", "go-jump", "Ln"},
      {"actViewCollapseAll", "", "\u2212"},          {"actViewUncollapseAll", "", "\u002B\u002B"},
      {"actProFilesOrd", "view-sort-ascending", "\u2195"}, {"actToolEncode", "", "Enc"},
      {"actToolOptions", "preferences-system", "\u2699"},
  };
  // Each listed action gets its theme icon when the desktop has one, and its glyph otherwise.
  for (const TIcon& i : kIcons) FActions.value(QLatin1String(i.Action))->setIcon(ToolIcon(i.Theme, QString::fromUtf8(i.Glyph)));
}

void TfrmMain_edit::BuildMenus() {
  // Menus are created without titles and registered by object name in FMenus. ApplyLanguage titles
  // them later and falls back to the name minus its first two characters, so miFile shows as File.
  auto menu = [this](QMenu* parent, const char* name) {
    QMenu* m = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
    m->setObjectName(QLatin1String(name));
    FMenus.insert(QLatin1String(name), m);
    return m;
  };
  // A - entry becomes a separator; every other name is looked up in FActions.
  auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (QLatin1String(name) == QLatin1String("-")) m->addSeparator();
      else m->addAction(FActions.value(QLatin1String(name)));
    }
  };
  QMenu* file = menu(nullptr, "miFile");
  add(file, {"actFileNew", "actFileOpen"});
  // The recent-files submenu is filled in by RebuildRecentMenu.
  FRecentMenu = menu(file, "miFileRecentFiles");
  add(file, {"-", "actFileSave", "actFileSaveAs", "actFileSaveAll", "actFileClose", "actFileCloseAll", "-",
             "actFilePrint", "actFilePrintPreview", "-", "actFileExit"});
  QMenu* edit = menu(nullptr, "miEdit");
  add(edit, {"actEditUndo", "actEditRedo", "actEditBackWards", "actEditForWards", "-", "actEditCopy", "actEditCut",
             "actEditPaste"});
  add(menu(edit, "miEditDel"), {"actEditDel", "actEditDelLine", "actEditDelBol", "actEditDelEol"});
  add(menu(edit, "miEditSel"), {"actEditSelAll", "actEditSelLineBol", "actEditSelLineEol", "-", "actEditAddNextOccurrence"});
  edit->addSeparator();
  add(menu(edit, "miEditIndent"), {"actEditIndent", "actEditUnIndent"});
  add(edit, {"actEditComment", "actCodeFormat"});
  add(menu(nullptr, "miSearch"), {"actSearchFind", "actSearchFindBar", "actSearchFindNext", "actSearchReplace",
                                  "actSearchFindInFiles", "actGoToLine"});
  add(menu(nullptr, "miTools"), {"actToolEncode", "actProFilesOrd", "-", "actToolOptions"});
  QMenu* view = menu(nullptr, "miView");
  add(menu(view, "miWindowView"), {"actViewTools", "actViewStatusBar", "-", "actViewProject", "actViewScript",
                                   "actViewEngine", "actViewOutput", "actViewFindOut"});
  add(view, {"-", "actViewCollapseAll", "actViewUncollapseAll"});

  // The editor context menu. It shares the same action objects as the main menu, so an action's
  // enabled state and text apply to both.
  FPopup = new QMenu(this);
  FPopup->setObjectName(QStringLiteral("pmEditor"));
  add(FPopup, {"actCodeToDefined", "actEditComment", "-", "actEditCopy", "actEditCut", "actEditPaste", "actEditDel",
               "actEditSelAll"});
}

void TfrmMain_edit::BuildToolBar() {
  // Left untitled until ApplyLanguage gives it actViewTools's caption.
  FToolBar = addToolBar(QString());
  FToolBar->setObjectName(QStringLiteral("tbMain"));
  FToolBar->setIconSize(QSize(20, 20));
  static const char* const kOrder[] = {
      "actFileNew",  "actFileOpen", "actFileSave", "actFileSaveAll", "actFilePrint", "-",
      "actEditUndo", "actEditRedo", "actEditCut",  "actEditCopy",    "actEditPaste", "actEditComment",
      "actCodeFormat", "actEditBackWards", "actEditForWards", "-", "actSearchFind", "actSearchReplace",
      "actSearchFindInFiles", "actGoToLine", "-", "actViewCollapseAll", "actViewUncollapseAll", "-",
      "actProFilesOrd", "actToolEncode", "actToolOptions"};
  for (const char* name : kOrder) {
    if (QLatin1String(name) == QLatin1String("-")) FToolBar->addSeparator();
    else FToolBar->addAction(FActions.value(QLatin1String(name)));
  }
}

void TfrmMain_edit::BuildDocks() {
  setDockNestingEnabled(true);
  for (int panel = 0; panel < dpCount; ++panel) {
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QLatin1String(kDockNames[panel]));
    FDocks[panel] = dock;
    // A dock's visibility change schedules a refresh, so the check marks in the View menu follow
    // it.
    connect(dock, &QDockWidget::visibilityChanged, this, &TfrmMain_edit::ScheduleRefresh);
  }
  FTrees[dpProject] = FProjectTree = new TfrmProject(*this, *FProject, FDocks[dpProject]);
  FProjectTree->SetRescan([this] { FProject->ScanProjectFiles(); });
  FTrees[dpScript] = FScriptTree = new TfrmScript(*this, *FAnalysis, *FAssist, FDocks[dpScript]);
  FTrees[dpEngine] = FEngineTree = new TfrmEngine(*this, *FAnalysis, FDocks[dpEngine]);
  // The panels from dpProject to dpEngine hold the three code trees; the output and results panels
  // are given their widgets separately below.
  for (int panel = dpProject; panel <= dpEngine; ++panel) FDocks[panel]->setWidget(FTrees[panel]);
  auto* output = new QPlainTextEdit(FDocks[dpOutput]);
  output->setReadOnly(true);
  FDocks[dpOutput]->setWidget(output);
  FFindOut = new TfrmFindOut(*this, FDocks[dpFindOut]);
  FDocks[dpFindOut]->setWidget(FFindOut);
}

void TfrmMain_edit::SetDockContent(TDockPanel panel, QWidget* content) {
  // Swaps a dock's content. The old widget is deleted later rather than at once, so a caller
  // running inside it can still return. The cached pointers follow the new content: a tree panel's
  // FTrees entry becomes null when the new content is not a TfrmTree.
  QWidget* old = FDocks[panel]->widget();
  FDocks[panel]->setWidget(content);
  if (old && old != content) old->deleteLater();
  if (panel <= dpEngine) FTrees[panel] = qobject_cast<TfrmTree*>(content);
  if (panel == dpFindOut) FFindOut = qobject_cast<TfrmFindOut*>(content);
}

void TfrmMain_edit::BuildStatusBar() {
  // Eight labels: 0 caret position, 1 modified, 2 read-only or insert state, 5 document type, 6
  // encoding, and 7 messages. Only panel 7 stretches to fill the rest of the bar.
  for (int i = 0; i < 8; ++i) {
    auto* label = new QLabel(statusBar());
    label->setObjectName(QStringLiteral("stPanel%1").arg(i));
    label->setMinimumWidth(kPanelWidths[i]);
    if (i < 7) label->setMaximumWidth(kPanelWidths[i]);
    if (i >= 1 && i <= 6) label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    statusBar()->addWidget(label, i == 7 ? 1 : 0);
    FPanels << label;
  }
  FProgress = new QProgressBar(statusBar());
  FProgress->setMaximumWidth(150);
  FProgress->setMaximumHeight(14);
  FProgress->setTextVisible(false);
  FProgress->hide();
  statusBar()->addPermanentWidget(FProgress);
  FProgressTimer = new QTimer(this);
  FProgressTimer->setInterval(100);
  // The bar runs as a marquee: every 100 ms it advances by 10 and wraps to 0 past the maximum, so
  // with the default maximum of 100 it goes 90, 100, 0. After EndBusy, the next tick hides it and
  // stops the timer.
  connect(FProgressTimer, &QTimer::timeout, this, [this] {
    if (FBusyDone) {
      FProgress->hide();
      FProgressTimer->stop();
      return;
    }
    const int next = FProgress->value() + 10;
    FProgress->setValue(next > FProgress->maximum() ? 0 : next);
  });
  FMessageTimer = new QTimer(this);
  FMessageTimer->setSingleShot(true);
  // A timed message clears itself by showing an empty one.
  connect(FMessageTimer, &QTimer::timeout, this, [this] { ShowStatusMessage(QString()); });
}

// ---------------------------------------------------------------------------
// Settings and language

int TfrmMain_edit::DefaultDocType() const {
  // Returns -1 when the configured type is not a valid index.
  return FDocTypes.IsValid(FGeneral.DefaultDocumentType) ? FGeneral.DefaultDocumentType : -1;
}

void TfrmMain_edit::LoadSyntaxDefs() {
  for (int n = 0; n < TDocTypes::kCount; ++n) {
    const QString file = FDocTypes.Type(n).SyntaxFile;
    // A type without a syntax file, or whose file fails to load, gets an empty TSyntaxDef in place
    // of whatever it held before.
    if (file.isEmpty() || !FSyntax[n].Load(EditDir() + QStringLiteral("DocumentTypes/") + file)) FSyntax[n] = TSyntaxDef();
  }
}

QsciLexer* TfrmMain_edit::CreateHighlighter(int docType) const {
  // Returns null for an invalid document type.
  return FDocTypes.IsValid(docType) ? FSyntax[docType].CreateLexer() : nullptr;
}

void TfrmMain_edit::ApplySettings(bool withDocTypes) {
  // With true (at construction), this reloads document types, syntax, the language list and recent
  // files. With false (from RecoverSettings), it reapplies only shortcuts, general and editor
  // options. The language is reloaded only when the active one differs from the applied one.
  if (withDocTypes) {
    FDocTypes = TDocTypes::Load(*FSettings);
    LoadSyntaxDefs();
  }
  ApplyShortcuts();
  FGeneral = TGeneralOptions::Load(*FSettings);
  if (withDocTypes) FLanguageList = TEditorLanguage::ListLanguages(EditDir() + QStringLiteral("Languages/"));
  if (FGeneral.ActiveLanguage != FAppliedLanguage) ApplyLanguage();
  if (withDocTypes) {
    // The list is rebuilt so a changed MRUFilesCount takes effect, then filled again from the
    // settings.
    FRecentFiles = std::make_unique<TMRUList>(FSettings.get(), QStringLiteral("MRUFiles"), FGeneral.MRUFilesCount);
    FRecentFiles->Load();
    RebuildRecentMenu();
  }
  FEditorOptions = TEditorOptions::Load(*FSettings);
  // The project's script extension follows the first document type's default extension whenever
  // that type has one.
  if (FProject && !FDocTypes.DefaultExtension(0).isEmpty()) FProject->SetScriptExtension(FDocTypes.DefaultExtension(0));
  // New editor options are pushed to every open document.
  for (TDocument* doc : FDocuments->Documents()) ApplyEditorSettings(doc);
  RefreshStatus();
}

bool TfrmMain_edit::UseLanguage(const QString& name) {
  // Returns false for a name not in FLanguageList. Otherwise the name is written to the settings
  // only when it changed, and applied only when it is not the language already shown.
  const bool known = std::any_of(FLanguageList.cbegin(), FLanguageList.cend(),
                                 [&name](const QPair<QString, QString>& language) { return language.first == name; });
  if (!known) return false;
  if (name != FGeneral.ActiveLanguage) FSettings->WriteString(QStringLiteral("General"), QStringLiteral("ActiveLanguage"), name);
  FGeneral.ActiveLanguage = name;
  if (name != FAppliedLanguage) ApplyLanguage();
  return true;
}

void TfrmMain_edit::ApplyEditorSettings(TDocument* doc) {
  if (doc) doc->Editor()->ApplyOptions(FEditorOptions);
}

void TfrmMain_edit::RecoverSettings() {
  // Copies the default settings file over the user's settings file as raw bytes, then reloads the
  // settings. A missing defaults file skips the copy and just reloads.
  QFile defaults(EditDefaultSettingsFile());
  if (defaults.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = defaults.readAll();
    QString error;
    if (!TEncodedText::WriteBytes(EditSettingsFile(), bytes, &error))
      ShowStatusMessage(Str(esSaveFailed).arg(EditSettingsFile(), error), QColor(221, 0, 0), true, 4000, Qt::white);
  }
  FSettings->Reload();
  ApplySettings(false);
}

void TfrmMain_edit::ApplyShortcuts() {
  // Each key is read from the Keyboard section under the action's object name and parsed by
  // TShortcutText.
  for (QAction* action : FActionOrder)
    action->setShortcut(TShortcutText::FromText(FSettings->ReadString(QStringLiteral("Keyboard"), action->objectName())));
}

void TfrmMain_edit::ApplyLanguage() {
  QString path;
  // The path comes from the last FLanguageList entry whose name matches; with no match, an empty
  // path is passed to Load.
  for (const auto& language : FLanguageList)
    if (language.first == FGeneral.ActiveLanguage) path = language.second;
  FLanguage.Load(FGeneral.ActiveLanguage, path);
  for (QAction* action : FActionOrder) {
    // For example, actFileOpen without a caption shows as FileOpen.
    QString caption = FLanguage.Caption(kMainSection, action->objectName());
    if (caption.isEmpty()) caption = action->objectName().mid(3);  // a missing text shows the command's name
    action->setText(caption);
    action->setToolTip(caption);
  }
  for (auto it = FMenus.cbegin(); it != FMenus.cend(); ++it) {
    const QString caption = FLanguage.Caption(kMainSection, it.key());
    it.value()->setTitle(caption.isEmpty() ? it.key().mid(2) : caption);
  }
  for (int panel = 0; panel < dpCount; ++panel) {
    const QString caption = FLanguage.Caption(kMainSection, QLatin1String(kDockNames[panel]));
    FDocks[panel]->setWindowTitle(caption.isEmpty() ? QString::fromLatin1(kDockNames[panel]).mid(5) : caption);
  }
  const QString fold = FLanguage.Caption(kMainSection, QStringLiteral("btnFold"));
  const QString unfold = FLanguage.Caption(kMainSection, QStringLiteral("btnUnfold"));
  for (TfrmTree* tree : FTrees)
    if (tree) tree->SetButtonTexts(fold, unfold);
  for (TfrmCodeTree* tree : {static_cast<TfrmCodeTree*>(FProjectTree), static_cast<TfrmCodeTree*>(FScriptTree),
                             static_cast<TfrmCodeTree*>(FEngineTree)})
    tree->SetRefreshText(FLanguage.Caption(kMainSection, QStringLiteral("btnRefresh")));
  if (FFileList) FFileList->ApplyLanguage(FLanguage);
  if (FFindOut) {
    FFindOut->SetButtonTexts(fold, unfold);
    FFindOut->SetClearText(FLanguage.Caption(kMainSection, QStringLiteral("btnClear")));
  }
  // The tool bar's title reuses the caption of the command that toggles it.
  FToolBar->setWindowTitle(FActions.value(QStringLiteral("actViewTools"))->text());
  if (FSearchDialog) FSearchDialog->ApplyLanguage();
  if (FOptionsDialog) FOptionsDialog->ApplyLanguage();
  if (FEncodeDialog) FEncodeDialog->ApplyLanguage(FLanguage);
  if (FGoToLineDialog) FGoToLineDialog->ApplyLanguage(FLanguage);
  FFindBar->ApplyLanguage();
  // Recorded so ApplySettings and UseLanguage skip reloading the language already shown.
  FAppliedLanguage = FGeneral.ActiveLanguage;
  for (TDocument* doc : FDocuments->Documents())
    if (!doc->HasFile()) doc->Editor()->update();
}

// Returns actions in creation order, leaving out those with an empty category such as
// actFileMRUClear.
QList<QAction*> TfrmMain_edit::CategorizedActions() const {
  QList<QAction*> list;
  for (QAction* action : FActionOrder)
    if (!FActionCategory.value(action).isEmpty()) list << action;
  return list;
}

// ---------------------------------------------------------------------------
// Recent files

void TfrmMain_edit::AddRecentFile(const QString& path) {
  // The list is saved and the menu rebuilt on each addition.
  FRecentFiles->Add(path);
  FRecentFiles->Save();
  RebuildRecentMenu();
}

void TfrmMain_edit::RebuildRecentMenu() {
  FRecentMenu->clear();
  const QStringList items = FRecentFiles->Items();
  for (int i = 0; i < items.size(); ++i) {
    const QString path = items.at(i);
    // Each entry is prefixed with & and its TMRUList::Label, so the label works as a keyboard
    // mnemonic in the menu.
    QAction* item = FRecentMenu->addAction(QLatin1Char('&') + TMRUList::Label(i + 1) + QLatin1Char(' ') +
                                           QDir::toNativeSeparators(path));
    // The path is captured by value, so each entry opens the file it was built for.
    connect(item, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  // The clear command always comes last, after a separator when there are entries.
  if (!items.isEmpty()) FRecentMenu->addSeparator();
  FRecentMenu->addAction(FActions.value(QStringLiteral("actFileMRUClear")));
}

// ---------------------------------------------------------------------------
// Entry points

bool TfrmMain_edit::AnyDocumentModified() const { return FDocuments && FDocuments->AnyModified(); }

void TfrmMain_edit::OpenProjectScripts(const QString& projectDir) {
  // Trailing slashes are removed while more than one character remains, so /data/proj// becomes
  // /data/proj and / stays as it is. An empty or non-folder path does nothing.
  QString dir = QDir::fromNativeSeparators(projectDir);
  while (dir.endsWith(QLatin1Char('/')) && dir.size() > 1) dir.chop(1);
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;
  // The scripts are prepared and the project configured before SyncProjectDirs copies its folders.
  // Event functions are moved before the main file is opened, so it opens with the moved text.
  TProject::PrepareScripts(dir, EditDir(), DefaultEncoding());
  FProject->SetFaceName(FaceName());
  FProject->SetProjectDir(dir);
  SyncProjectDirs();
  QString failed;
  // A failed move beeps, and its message stays until replaced (duration -1). After a successful
  // move that moved lines, the project reloads with an empty path.
  if (!FProject->MoveEventFunctions(&failed))
    ShowStatusMessage(Str(esEventMoveFailed).arg(QDir::toNativeSeparators(failed)), QColor(221, 0, 0), true, -1,
                      Qt::white);
  else if (!FProject->MovedLines().isEmpty())
    FProject->ReloadFile(QString());
  if (QFileInfo(FProject->MainFile()).isFile()) OpenFile(FProject->MainFile());
  // When an order file loads, the start page's script block and the order file are rewritten to
  // match it.
  if (FProject->LoadFileOrder()) WriteScriptOrder();
  FProjectTree->Rebuild();
  ScheduleRefresh();
}

bool TfrmMain_edit::SaveProjectScripts() {
  // Returns true with no script folder, or when every save succeeded. It saves only modified
  // documents with a file inside the script folder, and one failure does not stop the rest.
  if (FScriptDir.isEmpty()) return true;
  bool all = true;
  // Iterates a copy of the document list, so the loop is not affected if saving changes the list.
  for (TDocument* doc : QList<TDocument*>(FDocuments->Documents()))
    if (doc->HasFile() && doc->IsModified() && PathIsWithin(doc->FileName(), FScriptDir) &&
        !FDocuments->SaveDocument(doc))
      all = false;
  return all;
}

bool TfrmMain_edit::CloseProjectScripts() {
  // Every document is closed first; if any refuses, the project stays open and false is returned.
  // Otherwise the project is cleared and the window hidden.
  if (!FDocuments->CloseAll(false, true)) return false;
  FProject->Clear();
  SyncProjectDirs();
  FProjectTree->Rebuild();
  hide();
  return true;
}

void TfrmMain_edit::SyncProjectDirs() {
  FProjectDir = FProject->ProjectDir();
  FScriptDir = FProject->ScriptDir();
}

QString TfrmMain_edit::FaceName() const {
  // Uses the configured class name, trimmed, or a fixed default when there is no config or the
  // name is blank.
  const QString configured = App().Config ? App().Config->quolvexClassName().trimmed() : QString();
  return configured.isEmpty() ? QStringLiteral("quolvex_face") : configured;
}

void TfrmMain_edit::ProjectFolderRenamed(const QString& oldDirIn, const QString& newDirIn) {
  const QString oldDir = QDir::cleanPath(QDir::fromNativeSeparators(oldDirIn));
  const QString newDir = QDir::cleanPath(QDir::fromNativeSeparators(newDirIn));
  // Only a rename of the open project's own folder is followed. Both paths are cleaned first, so
  // separators and redundant parts compare alike.
  if (!FProject->IsOpen() || !SamePath(oldDir, FProject->ProjectDir())) return;
  RenameEventScript(oldDir, newDir);
  const QString oldEvent = newDir + QStringLiteral("/js/") + QFileInfo(oldDir).fileName() + QStringLiteral("_Event.js");
  const QString newEvent = newDir + QStringLiteral("/js/") + QFileInfo(newDir).fileName() + QStringLiteral("_Event.js");
  for (TDocument* doc : FDocuments->Documents()) {
    if (!doc->HasFile() || !PathIsWithin(doc->FileName(), oldDir)) continue;
    QString path = RebasePath(doc->FileName(), oldDir, newDir);
    // A document still pointing at an event file named after the old folder is moved to the new
    // name when the old-named file no longer exists. For example, renaming /p/old to /p/new turns
    // /p/old/js/old_Event.js into /p/new/js/new_Event.js.
    if (SamePath(path, oldEvent) && !QFileInfo::exists(oldEvent)) path = newEvent;
    doc->SetFileName(path);
    // The disk state is recorded again for the new path, so the disk-change check compares against
    // the file at its new location.
    doc->RememberDiskState();
  }
  FProject->FollowRename(oldDir, newDir);
  SyncProjectDirs();
  // Written after FollowRename, so the order uses the project's new folders.
  WriteScriptOrder();
  FProjectTree->Rebuild();
  RefreshStatus();
}

void TfrmMain_edit::FileSaved(const QString& path) {
  // A saved project file is reloaded into the project; other files matter only when they are new
  // scripts.
  if (!FProject->IsOpen()) return;
  if (FProject->IsProjectFile(path)) {
    FProject->ReloadFile(path);
    return;
  }
  // A new script saved into the js folder joins the project, last in the order.
  if (!PathIsWithin(path, FProject->ScriptDir()) || FAnalysis->Types().TypeOf(path) != 0) return;
  FProject->ScanProjectFiles();
  FProject->SyncFileOrder();
  WriteScriptOrder();
  FProjectTree->Rebuild();
}

// Rewrites a start page's script block to list the project's scripts in order, then saves the
// order file. Returns false when the project is closed, the page is missing or unreadable, no
// block edit could be made, or a write fails.
bool TfrmMain_edit::WriteScriptOrder() {
  if (!FProject->IsOpen()) return false;
  QString page = FProject->StartPage();
  // The current document replaces the start page when it is an .html file directly in the project
  // folder: /p/other.html qualifies, /p/sub/x.html does not.
  if (TDocument* doc = CurrentDocument(); doc && doc->HasFile() && doc->FileName().endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) &&
                                          SamePath(QFileInfo(doc->FileName()).absolutePath(), FProject->ProjectDir()))
    page = doc->FileName();
  const QStringList paths = FProject->RelativeOrder();
  TTextEdit edit;
  if (TDocument* open = FDocuments->FindDocument(page)) {
    // The open page keeps its unsaved edits: the block changes as an edit of it.
    const QString text = open->Text();
    if (!ScriptBlockEdit(text, paths, &edit)) return false;
    // Nothing is done when the block is already right or the page is read-only, so an unchanged
    // page is not marked modified.
    if (text.mid(edit.Pos, edit.Length) != edit.Text && !open->IsReadOnly()) {
      const bool wasModified = open->IsModified();
      TEditorEx* editor = open->Editor();
      // Edit offsets are string indexes, so they are converted to editor positions before
      // replacing.
      editor->ReplaceRange(editor->PositionOfIndex(edit.Pos), editor->PositionOfIndex(edit.Pos + edit.Length), edit.Text);
      // A page that had no unsaved edits is saved at once and stays unmodified; a page with edits
      // keeps them alongside the block change.
      if (!wasModified) FDocuments->SaveDocument(open);
    }
  } else {
    if (!QFileInfo(page).isFile()) return false;
    // Read with UTF-8 as the default encoding. A read failure or a damaged decode stops here
    // without writing, and a rewrite keeps the encoding the file was read with.
    const TDecodedText decoded = TEncodedText::ReadTextFile(page, teUtf8);
    if (decoded.ReadFailed || decoded.Damaged || !ScriptBlockEdit(decoded.Text, paths, &edit)) return false;
    const QString text = ApplyTextEdits(decoded.Text, {edit});
    QString detail;
    if (text != decoded.Text && TEncodedText::WriteTextFile(page, text, decoded.Encoding, &detail) != TEncodedText::wsOk) {
      ShowStatusMessage(Str(esSaveFailed).arg(QDir::toNativeSeparators(page), detail), QColor(221, 0, 0), true, -1, Qt::white);
      return false;
    }
  }
  QString error;
  // The order file is saved even when the page needed no change.
  if (!FProject->SaveFileOrder(&error)) {
    ShowStatusMessage(Str(esSaveFailed).arg(QDir::toNativeSeparators(FProject->OrderFile()), error), QColor(221, 0, 0),
                      true, -1, Qt::white);
    return false;
  }
  return true;
}

void TfrmMain_edit::ShowFileOrderDialog() {
  if (!FProject->IsOpen()) return;
  // The order is synced with the project's files before the dialog shows it; cancelling changes
  // nothing.
  FProject->SyncFileOrder();
  QStringList order = FProject->FileOrder();
  if (!FFileList->Execute(&order)) return;
  FProject->SetFileOrder(order);
  WriteScriptOrder();
}

void TfrmMain_edit::OpenEventCode(const QString& faceName, int objectID, const QString& eventName,
                                  const QString& paramText, const QString& bodyText) {
  ShowEditor();
  if (!FProject->IsOpen()) return;
  // Object IDs of 0 or less go to the main file; other IDs go to the event file.
  const QString file = objectID <= 0 ? FProject->MainFile() : FProject->EventFile();
  if (!OpenFile(file)) return;
  TDocument* doc = CurrentDocument();
  // Stops when the requested file did not become current, so nothing is written into another
  // document.
  if (!doc || !SamePath(doc->FileName(), file)) return;
  const QString event = eventName.toLower();
  // The function name is the lower-cased event name, with _ID added for any nonzero ID. For
  // example, OnClick for object 7 gives onclick_7, which is looked up as faceName.onclick_7.
  const QString functionName = objectID != 0 ? event + u'_' + QString::number(objectID) : event;
  const QString fullName = faceName + u'.' + functionName;
  TEditorEx* editor = doc->Editor();
  // Only the first match is used: the loop returns after jumping to that match's line.
  for (const trSynObject& found : FAssist->Query(doc, qkPath, fullName)) {
    int line = 1, column = 1;
    TLineIndex(doc->Text()).LineColumn(found.StartPos, &line, &column);
    editor->GoToLine(line, 1);
    return;
  }
  // A read-only document gets no new function.
  if (doc->IsReadOnly()) return;
  editor->UnfoldAll();
  // A plain line break at the end, without the indentation typing would add.
  const QString lineBreak = editor->eolMode() == QsciScintilla::EolUnix  ? QStringLiteral("\n")
                            : editor->eolMode() == QsciScintilla::EolMac ? QStringLiteral("\r")
                                                                         : QStringLiteral("\r\n");
  editor->ReplaceRange(editor->length(), editor->length(), lineBreak);
  // The caret moves to the new empty last line, where ExpandTemplate inserts the function text.
  editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  ExpandTemplate(editor, functionName, fullName + QStringLiteral(" = function(") + paramText + u')' + bodyText);
  editor->setFocus();
}

void TfrmMain_edit::FollowScene(TSceneDocument* doc) {
  if (!doc) return;
  // Only ID changes are handled, and only spirit objects are passed on as an old-to-new ID map.
  connect(doc, &TSceneDocument::Changed, this, [this](const TSceneChange& change) {
    if (change.Kind != TSceneChange::IdChanged) return;
    QHash<int, int> ids;
    // Objects and OldIDs are paired by index up to the shorter list; a spirit renumbered from 3 to
    // 8 adds the entry 3 to 8.
    for (int i = 0; i < change.Objects.size() && i < change.OldIDs.size(); ++i)
      if (dynamic_cast<TKelSpirit*>(change.Objects[i])) ids.insert(change.OldIDs[i], change.Objects[i]->ID());
    if (!ids.isEmpty()) SpiritIdsChanged(ids);
  });
}

void TfrmMain_edit::SpiritIdsChanged(const QHash<int, int>& ids) {
  // Renames event functions in the project's event file from old to new IDs, as edits of the open
  // document.
  if (!FProject->IsOpen()) return;
  const QString file = FProject->EventFile();
  TDocument* doc = FDocuments->FindDocument(file);
  if (!doc) {
    // Opened only when it has functions to renumber; the current document stays current.
    if (!QFileInfo(file).isFile()) return;
    const TDecodedText decoded = TEncodedText::ReadTextFile(file, DefaultEncoding());
    if (decoded.ReadFailed || EventIdEdits(decoded.Text, FProject->FaceName(), ids).isEmpty()) return;
    TDocument* current = CurrentDocument();
    if (!FDocuments->OpenFile(file)) return;
    doc = FDocuments->FindDocument(file);
    if (current && doc != current) FDocuments->Activate(current, true);
  }
  if (!doc || doc->IsReadOnly()) return;
  // Edits are computed again from the document's text, which may differ from the file on disk.
  const QList<TTextEdit> edits = EventIdEdits(doc->Text(), FProject->FaceName(), ids);
  if (edits.isEmpty()) return;
  TEditorEx* editor = doc->Editor();
  // Positions taken before any change; the last edit first keeps them valid.
  QList<QPair<QPair<int, int>, QString>> ranges;
  for (const TTextEdit& e : edits)
    ranges.append({{editor->PositionOfIndex(e.Pos), editor->PositionOfIndex(e.Pos + e.Length)}, e.Text});
  // Sorted by start, descending: with edits at 10 and 40, the edit at 40 is applied first, so the
  // positions taken for 10 stay valid.
  std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first.first > b.first.first; });
  // All replacements form one undo action.
  editor->beginUndoAction();
  for (const auto& r : ranges) editor->ReplaceRange(r.first.first, r.first.second, r.second);
  editor->endUndoAction();
}

void TfrmMain_edit::ShowEditor() {
  // A minimized window is restored; the window is then raised, activated, and the current editor
  // focused.
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
  if (TEditorEx* e = CurrentEditor()) e->setFocus();
}

QStringList TfrmMain_edit::ProjectFiles() const {
  // A handler set in FProjectFiles takes precedence. Otherwise the open project's scripts are
  // used, or else files with the first type's default extension from the script folder.
  if (FProjectFiles) return FProjectFiles();
  if (FProject && FProject->IsOpen()) return FProject->ScriptFiles();
  return TFindInFiles::FilesInFolder(FScriptDir, FDocTypes.DefaultExtension(0), true);
}

void TfrmMain_edit::SetFileOrderHandler(std::function<void()> handler) {
  FFileOrder = std::move(handler);
  // Refreshes so actProFilesOrd's enabled state follows the new handler.
  ScheduleRefresh();
}

void TfrmMain_edit::SetFileDialogs(std::unique_ptr<TEditorFileDialogs> dialogs) {
  // A null argument keeps the current dialogs.
  if (dialogs) FFileDialogs = std::move(dialogs);
}

// ---------------------------------------------------------------------------
// Documents

TDocument* TfrmMain_edit::CurrentDocument() const { return FDocuments ? FDocuments->Current() : nullptr; }

TEditorEx* TfrmMain_edit::CurrentEditor() const {
  TDocument* doc = CurrentDocument();
  return doc ? doc->Editor() : nullptr;
}

TEditorEx* TfrmMain_edit::FocusedEditor() const {
  // Returns the current editor only while it has focus. The edit commands are enabled from this,
  // so they turn off when a dock or the find bar has focus.
  TEditorEx* e = CurrentEditor();
  return e && e->hasFocus() ? e : nullptr;
}

bool TfrmMain_edit::OpenFile(const QString& path) { return FDocuments->OpenFile(path); }

TDocument* TfrmMain_edit::OpenFileAt(const QString& path, int line, int column) {
  // Returns null when opening fails. Otherwise it returns the document that is then current, with
  // the caret moved to the given line and column.
  if (!OpenFile(path)) return nullptr;
  TDocument* doc = CurrentDocument();
  if (doc) doc->Editor()->GoToLine(line, column);
  return doc;
}

void TfrmMain_edit::OpenWithDialog() {
  QString folder;
  // Starts in the script folder when it exists, else in the current file's folder, else at the
  // dialog's default. Each chosen file is opened in turn.
  if (!FScriptDir.isEmpty() && QFileInfo(FScriptDir).isDir()) folder = FScriptDir;
  else if (TDocument* doc = CurrentDocument(); doc && doc->HasFile()) folder = QFileInfo(doc->FileName()).absolutePath();
  for (const QString& path : FFileDialogs->OpenFiles(this, folder, FFileFilter)) OpenFile(path);
}

bool TfrmMain_edit::SaveDocumentAs(TDocument* doc) {
  if (!doc) return false;
  QString folder;
  if (!FScriptDir.isEmpty() && QFileInfo(FScriptDir).isDir()) folder = FScriptDir;
  else if (doc->HasFile()) folder = QFileInfo(doc->FileName()).absolutePath();
  // The dialog starts in the script folder or the file's own folder with the current name. An
  // untitled document with neither gets its name alone.
  const QString name = doc->HasFile() || !folder.isEmpty() ? QFileInfo(doc->FileName()).fileName() : doc->FileName();
  int selected = 0;
  QString chosen = FFileDialogs->SaveFile(this, folder.isEmpty() ? name : folder + QLatin1Char('/') + name, FFileFilter,
                                          &selected);
  if (chosen.isEmpty()) return false;
  // A name typed without a suffix gets the extension of the filter picked in the dialog.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += ExtensionOfFilter(FFileFilter, selected);
  chosen = QFileInfo(chosen).absoluteFilePath();
  const QString oldName = doc->FileName();
  const bool oldHasFile = doc->HasFile();
  // The name and the file flag are set before saving, because SaveDocument writes to the
  // document's current name.
  doc->SetHasFile(true);
  doc->SetFileName(chosen);
  if (!FDocuments->SaveDocument(doc)) {
    // The document keeps the name it had; nothing was written.
    doc->SetHasFile(oldHasFile);
    doc->SetFileName(oldName);
    return false;
  }
  RefreshStatus();
  return true;
}

void TfrmMain_edit::Print(bool preview) {
  TDocument* doc = CurrentDocument();
  if (!doc) return;
  // The file name titles the printed pages; the printer keeps only its last part.
  if (preview) PreviewDocument(this, doc->Editor(), doc->FileName());
  else PrintDocument(this, doc->Editor(), doc->FileName());
}

// ---------------------------------------------------------------------------
// Status, busy state, panels

void TfrmMain_edit::ShowStatusMessage(const QString& text, const QColor& backColor, bool beep, int duration,
                                      const QColor& textColor) {
  // Writes into panel 7. Colour rules are added only for valid colours, so default QColor()
  // arguments keep the normal look. A duration of -1 keeps the message until it is replaced and
  // cancels any pending clear. Any other value, clamped at 0, clears it after that many
  // milliseconds.
  QLabel* panel = FPanels.value(7);
  if (!panel) return;
  panel->setText(text);
  QString style;
  if (backColor.isValid()) style += QStringLiteral("background-color: %1;").arg(backColor.name());
  if (textColor.isValid()) style += QStringLiteral("color: %1;").arg(textColor.name());
  panel->setStyleSheet(style.isEmpty() ? QString() : QStringLiteral("QLabel { %1 }").arg(style));
  if (beep) QApplication::beep();
  if (duration != -1) FMessageTimer->start(qMax(0, duration));
  else FMessageTimer->stop();
}

QString TfrmMain_edit::StatusMessage() const { return FPanels.value(7) ? FPanels.value(7)->text() : QString(); }

// Disables the window and both dialogs and starts the marquee progress bar. EndBusy enables them
// again and sets FBusyDone, so the next timer tick hides the bar.
void TfrmMain_edit::BeginBusy() {
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(FSearchDialog),
                     static_cast<QWidget*>(FOptionsDialog)})
    if (w) w->setEnabled(false);
  FBusyDone = false;
  FProgress->setValue(0);
  FProgress->show();
  FProgressTimer->start();
}

void TfrmMain_edit::EndBusy() {
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(FSearchDialog),
                     static_cast<QWidget*>(FOptionsDialog)})
    if (w) w->setEnabled(true);
  // The bar shows full until the next 100 ms tick hides it.
  FProgress->setValue(FProgress->maximum());
  FBusyDone = true;
}

void TfrmMain_edit::ShowFindResults(const QString& findText, const QList<trSearchFound>& hits) {
  if (!FFindOut) return;
  // The root row is built from esFindRoot with the search text and the hit count. The results dock
  // is shown and raised even when there are no hits.
  FFindOut->ShowFindResults(Str(esFindRoot).arg(findText).arg(hits.size()), findText, hits);
  FDocks[dpFindOut]->show();
  FDocks[dpFindOut]->raise();
}

void TfrmMain_edit::ToggleDock(TDockPanel panel) {
  QDockWidget* dock = FDocks[panel];
  dock->setVisible(!dock->isVisible());
  // Raising brings a tabbed dock to the front of its tab group.
  if (dock->isVisible()) dock->raise();
  ScheduleRefresh();
}

void TfrmMain_edit::ScheduleRefresh() {
  // FDestroying stops any new refresh once the destructor has begun.
  if (!FDestroying) FRefreshTimer->start();
}

void TfrmMain_edit::RefreshStatus() {
  // Does nothing after the destructor has deleted the document factory.
  if (!FDocuments) return;
  UpdateStatusBar();
  UpdateCaption();
  UpdateActions();
}

void TfrmMain_edit::UpdateStatusBar() {
  // Needs all eight panels from BuildStatusBar.
  if (FPanels.size() < 8) return;
  TDocument* doc = CurrentDocument();
  if (!doc) {
    // Panel 7 keeps its message when no document is open.
    for (int i : {0, 1, 2, 5, 6}) FPanels[i]->clear();
    return;
  }
  TEditorEx* e = doc->Editor();
  const int line = e->CaretLine();
  const int column = e->CaretColumn();
  FPanels[0]->setText(line > 0 && column > 0 ? QString::asprintf("%6d:%3d", line, column) : QString());
  FPanels[1]->setText(doc->IsModified() ? Str(esModified) : QString());
  // Read-only takes precedence over the insert or overwrite state.
  FPanels[2]->setText(doc->IsReadOnly() ? Str(esReadOnly) : e->IsInsertMode() ? Str(esInsert) : Str(esOverwrite));
  FPanels[5]->setText(FDocTypes.NameOf(doc->DocType(), Str(esUnknownType)));
  FPanels[6]->setText(TEncodedText::EncodingName(doc->Encoding()));
}

void TfrmMain_edit::UpdateCaption() {
  TDocument* doc = CurrentDocument();
  // Uses native separators and adds * when the document is modified; the title is empty with no
  // document.
  setWindowTitle(doc ? QDir::toNativeSeparators(doc->FileName()) + (doc->IsModified() ? QStringLiteral("*") : QString())
                     : QString());
}

void TfrmMain_edit::UpdateActions() {
  TDocument* doc = CurrentDocument();
  TEditorEx* focused = FocusedEditor();
  // d means there is a current document, f a focused current editor, and rf a focused editor that
  // is writable.
  const bool d = doc != nullptr;
  const bool f = focused != nullptr;
  const bool rf = f && !focused->isReadOnly();
  auto set = [this](const char* name, bool enabled) { FActions.value(QLatin1String(name))->setEnabled(enabled); };
  set("actFileSave", d && doc->IsModified());
  set("actFileSaveAs", d);
  set("actFileSaveAll", FDocuments->AnyModified());
  set("actFileClose", d);
  set("actFileCloseAll", FDocuments->Count() > 0);
  set("actFilePrint", d);
  set("actFilePrintPreview", d);
  set("actFileMRUClear", !FRecentFiles->IsEmpty());
  set("actEditUndo", f && focused->isUndoAvailable());
  set("actEditRedo", f && focused->isRedoAvailable());
  set("actEditCut", rf && focused->HasSelection());
  set("actEditCopy", f && focused->HasSelection());
  set("actEditPaste", f && !QApplication::clipboard()->text().isEmpty() && !focused->isReadOnly());
  for (const char* name : {"actEditDel", "actEditDelLine", "actEditDelBol", "actEditDelEol", "actEditIndent",
                           "actEditUnIndent", "actEditComment"})
    set(name, rf);
  for (const char* name : {"actEditSelAll", "actEditSelLineBol", "actEditSelLineEol", "actEditAddNextOccurrence"})
    set(name, f);
  set("actEditBackWards", !FDocuments->History().BackList().isEmpty());
  set("actEditForWards", !FDocuments->History().ForwardList().isEmpty());
  for (const char* name : {"actSearchFind", "actSearchFindBar", "actSearchReplace", "actSearchFindNext", "actGoToLine"})
    set(name, d);
  // Fold commands need folding on in the editor options and a known document type (DocType of 0 or
  // more).
  const bool folding = d && FEditorOptions.CodeFolding && doc->DocType() >= 0;
  set("actViewCollapseAll", folding);
  set("actViewUncollapseAll", folding);
  set("actCodeFormat", d && !doc->IsReadOnly() && doc->DocType() >= 0);
  set("actCodeToDefined", d);
  set("actProFilesOrd", FFileOrder != nullptr && !FScriptDir.isEmpty());
  set("actToolEncode", d);
  // isHidden rather than isVisible, so the check marks stay right even while the main window
  // itself is hidden.
  FActions.value(QStringLiteral("actViewTools"))->setChecked(!FToolBar->isHidden());
  FActions.value(QStringLiteral("actViewStatusBar"))->setChecked(!statusBar()->isHidden());
  for (int panel = 0; panel < dpCount; ++panel)
    FActions.value(QLatin1String(kViewActions[panel]))->setChecked(!FDocks[panel]->isHidden());
}

// ---------------------------------------------------------------------------
// Dock layout: one section per panel with its area, tab group, size and
// visibility, readable and editable by hand.

void TfrmMain_edit::LoadDockLayout() {
  // Reads DockWindows.ini in the edit folder; a missing file or key falls back to the defaults
  // below.
  TEditorSettings layout(EditDir() + QStringLiteral("DockWindows.ini"));
  struct TPlace {
    Qt::DockWidgetArea Area;
    int Group;
    int Size;
  };
  // Without a layout: the three code trees on the left, output and results below.
  const TPlace defaults[dpCount] = {{Qt::LeftDockWidgetArea, 0, 240}, {Qt::LeftDockWidgetArea, 0, 240},
                                    {Qt::LeftDockWidgetArea, 0, 240}, {Qt::BottomDockWidgetArea, 1, 180},
                                    {Qt::BottomDockWidgetArea, 1, 180}};
  QHash<QString, QDockWidget*> groups;  // area/group -> first panel
  QList<QDockWidget*> docks;
  QList<int> sizes;
  QList<Qt::Orientation> orientations;
  for (int panel = 0; panel < dpCount; ++panel) {
    const QString section = QLatin1String(kDockNames[panel]);
    QDockWidget* dock = FDocks[panel];
    int area = layout.ReadInteger(section, QStringLiteral("Area"), defaults[panel].Area);
    // An area that is not one of the four sides, such as 0 or a combination of sides, falls back
    // to the panel's default.
    if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea && area != Qt::TopDockWidgetArea &&
        area != Qt::BottomDockWidgetArea)
      area = defaults[panel].Area;
    const int group = layout.ReadInteger(section, QStringLiteral("Group"), defaults[panel].Group);
    // Panels with the same area and group share one tab group: the first is docked and later ones
    // are tabbed onto it. With the defaults, Output and the find results both land in bottom group
    // 1 as two tabs.
    const QString key = QStringLiteral("%1/%2").arg(area).arg(group);
    if (QDockWidget* first = groups.value(key)) {
      tabifyDockWidget(first, dock);
    } else {
      addDockWidget(static_cast<Qt::DockWidgetArea>(area), dock);
      groups.insert(key, dock);
      docks << dock;
      // Only the first panel of a group gives the size: its width for the side areas and its
      // height for top and bottom.
      sizes << layout.ReadInteger(section, QStringLiteral("Size"), defaults[panel].Size);
      orientations << (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Horizontal : Qt::Vertical);
    }
    dock->setVisible(layout.ReadBool(section, QStringLiteral("Visible"), true));
    if (layout.ReadBool(section, QStringLiteral("Floating"), false)) {
      dock->setFloating(true);
      const QStringList g = layout.ReadString(section, QStringLiteral("Geometry")).split(QLatin1Char(','));
      // Floating geometry needs four comma-separated numbers; width and height are raised to at
      // least 80 and 60.
      if (g.size() == 4) dock->setGeometry(g[0].toInt(), g[1].toInt(), qMax(80, g[2].toInt()), qMax(60, g[3].toInt()));
    }
  }
  // Sizes are applied after every dock is placed, each with the orientation of its area.
  for (int i = 0; i < docks.size(); ++i) resizeDocks({docks[i]}, {sizes[i]}, orientations[i]);
  FToolBar->setVisible(layout.ReadBool(QStringLiteral("Window"), QStringLiteral("Toolbar"), true));
  statusBar()->setVisible(layout.ReadBool(QStringLiteral("Window"), QStringLiteral("StatusBar"), true));
  // Brings the project tree to the front of its tab group.
  FDocks[dpProject]->raise();
}

// Writes the file LoadDockLayout reads. Groups are numbered in panel order: a panel not yet
// grouped gets the next number and shares it with every dock tabbed with it. Three tabbed left
// panels and two tabbed bottom ones thus give groups 0, 0, 0, 1, 1.
void TfrmMain_edit::SaveDockLayout() const {
  QStringList lines;
  QHash<QDockWidget*, int> groupOf;
  int nextGroup = 0;
  for (int panel = 0; panel < dpCount; ++panel) {
    QDockWidget* dock = FDocks[panel];
    if (!groupOf.contains(dock)) {
      const int group = nextGroup++;
      groupOf.insert(dock, group);
      for (QDockWidget* other : tabifiedDockWidgets(dock)) groupOf.insert(other, group);
    }
  }
  for (int panel = 0; panel < dpCount; ++panel) {
    QDockWidget* dock = FDocks[panel];
    const Qt::DockWidgetArea area = dockWidgetArea(dock);
    const bool vertical = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    lines << QLatin1Char('[') + QLatin1String(kDockNames[panel]) + QLatin1Char(']');
    lines << QStringLiteral("Area=%1").arg(static_cast<int>(area));
    lines << QStringLiteral("Group=%1").arg(groupOf.value(dock));
    // Height for top and bottom docks and width for the sides, matching how LoadDockLayout resizes
    // them.
    lines << QStringLiteral("Size=%1").arg(vertical ? dock->height() : dock->width());
    // isHidden rather than isVisible, so a dock hidden only along with the window is still saved
    // as visible.
    lines << QStringLiteral("Visible=%1").arg(dock->isHidden() ? 0 : 1);
    lines << QStringLiteral("Floating=%1").arg(dock->isFloating() ? 1 : 0);
    if (dock->isFloating())
      lines << QStringLiteral("Geometry=%1,%2,%3,%4").arg(dock->x()).arg(dock->y()).arg(dock->width()).arg(dock->height());
    lines << QString();
  }
  lines << QStringLiteral("[Window]");
  lines << QStringLiteral("Toolbar=%1").arg(FToolBar->isHidden() ? 0 : 1);
  lines << QStringLiteral("StatusBar=%1").arg(statusBar()->isHidden() ? 0 : 1);
  WriteTextLines(EditDir() + QStringLiteral("DockWindows.ini"), lines);
}

// ---------------------------------------------------------------------------
// Window events

void TfrmMain_edit::closeEvent(QCloseEvent* event) {
  // Every document is asked to close; if any refuses, the close is cancelled.
  if (!FDocuments->CloseAll(false, true)) {
    event->ignore();
    return;
  }
  event->accept();  // the window only hides; it lives as long as the program
}

void TfrmMain_edit::changeEvent(QEvent* event) {
  // On activation, the disk check is deferred with a zero timer, so it runs after the activation
  // change has been handled.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    QTimer::singleShot(0, this, [this] {
      if (FDocuments) FDocuments->CheckDiskChanges();
    });
  QMainWindow::changeEvent(event);
}

void TfrmMain_edit::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Refreshes so any state that changed while the window was hidden shows up.
  ScheduleRefresh();
}
