/*
 * Builds the three code trees of the editor window and turns an activated row into navigation.
 * Each Rebuild clears the tree and adds rows whose data roles (crPath, crIsFile, crFullName,
 * crNamePos) hold where the row leads. IsNavigable decides which rows react, and ActivateNode
 * reads those roles back to open a file or move the caret. The project tree walks folders on disk,
 * filtered by the document types' default extensions. The script and engine trees turn a parsed
 * syntax tree into an outline through BuildOutline and AddOutline, and GoToOffset turns a stored
 * character offset into a line and column.
 */
#include "editor/ui/uProjectTrees.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QTreeWidget>

#include "editor/analysis/uScriptAnalysis.h"
#include "editor/uScriptProject.h"
#include "editor/ui/uCodeAssist.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uFrmMainEdit.h"

namespace {
// Image indices passed to SymbolPixmap for file rows and folder rows.
const int kFileImage = 0;
const int kFolderImage = 8;

// Opens or switches to `file` through the window, then converts the character offset into a line
// and column with TLineIndex over the current document's text; if opening fails or no document is
// current, the caret does not move.
void GoToOffset(TfrmMain_edit& window, const QString& file, int offset) {
  if (!window.OpenFile(file)) return;
  TDocument* doc = window.CurrentDocument();
  if (!doc) return;
  const QString text = doc->Text();
  int line = 1, column = 1;
  TLineIndex(text).LineColumn(offset, &line, &column);
  doc->Editor()->GoToLine(line, column);
}
}  // namespace

// ---------------------------------------------------------------------------

TfrmCodeTree::TfrmCodeTree(QWidget* parent) : TfrmTree(parent) {
  // The action sits on the base tree's toolbar and shows the arrow glyph until SetRefreshText
  // gives it a caption.
  FRefresh = ToolBar()->addAction(QStringLiteral("\u21BB"));
  // Refresh is virtual, so for TfrmProject the button rescans the project before rebuilding.
  connect(FRefresh, &QAction::triggered, this, [this] { Refresh(); });
}

void TfrmCodeTree::SetRefreshText(const QString& text) {
  // An empty text keeps the current caption, so a missing translation leaves the glyph in place.
  if (!text.isEmpty()) FRefresh->setText(text);
}

// Recursive: each node becomes a row under `parent`, keeping its full name and name position for
// ActivateNode. Function rows get a tooltip with their parameters, e.g. label "init" with params
// "a, b" shows "init(a, b)".
void TfrmCodeTree::AddOutline(QTreeWidgetItem* parent, const std::vector<TOutlineNode>& nodes) {
  for (const TOutlineNode& node : nodes) {
    auto* item = new QTreeWidgetItem(parent, {node.Label});
    item->setIcon(0, QIcon(SymbolPixmap(KindImageIndex(node.Kind))));
    item->setData(0, crFullName, node.FullName);
    item->setData(0, crNamePos, node.NamePos);
    if (IsFunctionKind(node.Kind)) item->setToolTip(0, node.Label + u'(' + node.Params + u')');
    AddOutline(item, node.Children);
  }
}

// ---------------------------------------------------------------------------

TfrmProject::TfrmProject(TfrmMain_edit& window, TProject& project, QWidget* parent)
    : TfrmCodeTree(parent), FWindow(window), FProject(project) {}

void TfrmProject::Refresh() {
  // FRescan is optional; when none is set, Refresh only rebuilds. A plain Rebuild never rescans.
  if (FRescan) FRescan();
  Rebuild();
}

// Only names ending in the default extension of document type 0 or 1 are shown, ignoring case; an
// empty extension is skipped, since every name would match it.
bool TfrmProject::IsShownFile(const QString& name) const {
  for (int type = 0; type < 2; ++type) {
    const QString extension = FWindow.DocTypes().DefaultExtension(type);
    if (!extension.isEmpty() && name.endsWith(extension, Qt::CaseInsensitive)) return true;
  }
  return false;
}

// Adds every subfolder first, sorted by name ignoring case and filled recursively, even when it
// holds no shown file; then the shown files of this folder. Folder rows carry crIsFile false, so
// they never activate.
void TfrmProject::AddFolder(QTreeWidgetItem* parent, const QString& folder) {
  const QDir dir(folder);
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QTreeWidgetItem(parent, {sub.fileName()});
    item->setIcon(0, QIcon(SymbolPixmap(kFolderImage)));
    item->setData(0, crPath, sub.absoluteFilePath());
    item->setData(0, crIsFile, false);
    AddFolder(item, sub.absoluteFilePath());
  }
  for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    if (!IsShownFile(file.fileName())) continue;
    auto* item = new QTreeWidgetItem(parent, {file.fileName()});
    item->setIcon(0, QIcon(SymbolPixmap(kFileImage)));
    item->setData(0, crPath, file.absoluteFilePath());
    item->setData(0, crIsFile, true);
  }
}

void TfrmProject::Rebuild() {
  ClearTree();
  // The tree stays empty when no project is open or the script folder is not a directory.
  if (!FProject.IsOpen() || !QFileInfo(FProject.ScriptDir()).isDir()) return;
  // The root row is named after the project folder but points at the script folder.
  auto* root = new QTreeWidgetItem(Tree(), {QFileInfo(FProject.ProjectDir()).fileName()});
  root->setIcon(0, QIcon(SymbolPixmap(kFolderImage)));
  root->setData(0, crPath, FProject.ScriptDir());
  root->setData(0, crIsFile, false);
  // The start pages and other files beside "js", at the top level.
  for (const QFileInfo& file :
       QDir(FProject.ProjectDir()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    // Top-level files of the project folder become rows beside the root, not below it.
    if (!IsShownFile(file.fileName())) continue;
    auto* item = new QTreeWidgetItem(Tree(), {file.fileName()});
    item->setIcon(0, QIcon(SymbolPixmap(kFileImage)));
    item->setData(0, crPath, file.absoluteFilePath());
    item->setData(0, crIsFile, true);
  }
  AddFolder(root, FProject.ScriptDir());
  root->setExpanded(true);
}

// Only file rows activate; folders and the root do not.
bool TfrmProject::IsNavigable(QTreeWidgetItem* item) const { return item && item->data(0, crIsFile).toBool(); }

void TfrmProject::ActivateNode(QTreeWidgetItem* item) { FWindow.OpenFile(item->data(0, crPath).toString()); }

// ---------------------------------------------------------------------------

TfrmScript::TfrmScript(TfrmMain_edit& window, TScriptAnalysis& analysis, TCodeAssist& assist, QWidget* parent)
    : TfrmCodeTree(parent), FWindow(window), FAnalysis(analysis), FAssist(assist) {}

// The root is named after the current document. Only document type 0 is parsed, from the editor's
// text rather than from disk, using a fresh TFileSyn; other types show the root alone.
void TfrmScript::Rebuild() {
  ClearTree();
  TDocument* doc = FWindow.CurrentDocument();
  if (!doc) return;
  auto* root = new QTreeWidgetItem(Tree(), {QFileInfo(doc->FileName()).fileName()});
  root->setIcon(0, QIcon(SymbolPixmap(kFileImage)));
  if (doc->DocType() == 0) {
    TFileSyn file(FAnalysis.Types());
    file.SetFileName(doc->FileName());
    // When no analyzer was chosen for the file name, the types' first analyzer is used.
    if (!file.Analyzer()) file.SetAnalyzer(&FAnalysis.Types().Analyzer(0));
    file.Parse(doc->Text());
    AddOutline(root, BuildOutline(file.Tree()));
  }
  root->setExpanded(true);
}

// Every row below the root file row activates.
bool TfrmScript::IsNavigable(QTreeWidgetItem* item) const { return item && item->parent(); }

// A row with a full name first asks code assist for objects at that path and stops at the first
// one GoToObject accepts; with an empty name or no accepted object, it goes to the stored name
// offset in the current document.
void TfrmScript::ActivateNode(QTreeWidgetItem* item) {
  TDocument* doc = FWindow.CurrentDocument();
  if (!doc) return;
  const QString fullName = item->data(0, crFullName).toString();
  if (!fullName.isEmpty())
    for (const trSynObject& found : FAssist.Query(doc, qkPath, fullName))
      if (FAssist.GoToObject(found)) return;
  // Below an anonymous function: the place the outline was built from.
  GoToOffset(FWindow, doc->FileName(), item->data(0, crNamePos).toInt());
}

// ---------------------------------------------------------------------------

TfrmEngine::TfrmEngine(TfrmMain_edit& window, TScriptAnalysis& analysis, QWidget* parent)
    : TfrmCodeTree(parent), FWindow(window), FAnalysis(analysis) {}

// Uses the tree the analysis already holds for the engine file; nothing is parsed here. Shows
// nothing when the engine file does not exist on disk.
void TfrmEngine::Rebuild() {
  ClearTree();
  const TFileSyn& engine = FAnalysis.Engine().File();
  if (!QFileInfo(engine.FileName()).isFile()) return;
  auto* root = new QTreeWidgetItem(Tree(), {QFileInfo(engine.FileName()).fileName()});
  root->setIcon(0, QIcon(SymbolPixmap(kFileImage)));
  AddOutline(root, BuildOutline(engine.Tree()));
  root->setExpanded(true);
}

bool TfrmEngine::IsNavigable(QTreeWidgetItem* item) const { return item && item->parent(); }

// Engine rows always navigate by offset within the engine file.
void TfrmEngine::ActivateNode(QTreeWidgetItem* item) {
  GoToOffset(FWindow, FAnalysis.Engine().File().FileName(), item->data(0, crNamePos).toInt());
}
