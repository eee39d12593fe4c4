/*
 * One dialog serves three pages chosen by a tab bar; FPageIndex tracks the tab and
 * UpdatePageControls shows, hides and enables controls to match it. Each command builds a fresh
 * TTextSearch from the find text and the option checks, then hands it to TEditorSearch for the
 * current editor or to TFindInFiles for the files the scope radios select. Check and radio states
 * are read from the SearchDialog settings section at construction and written back in the
 * destructor, while find, replace and folder texts live in three MRU lists that are saved whenever
 * a command succeeds. Controls are looked up again by object name through Check and Radio, so the
 * names in BuildControls, the settings keys and the lookups must stay identical.
 */
#include "editor/ui/uSearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "editor/uEditorSettings.h"
#include "editor/uTextEncoding.h"
#include "editor/uTextSearch.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uEditorDialogs.h"
#include "editor/ui/uEditorSearch.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uMessages.h"
#include "shell/uSettingBase.h"

namespace {
// Passed as the capacity of each of the three recent-text lists.
constexpr int kListCapacity = 20;
// Names both the settings section for check states and the language section for captions.
const char* const kSection = "SearchDialog";
// Built-in tab captions, also used as keys for their translations; their order matches the TPage
// values.
const char* const kPageNames[] = {"tsFind", "tsReplace", "tsFindInFiles"};
const QColor kAlertBack(221, 0, 0);
const QColor kAlertText(255, 255, 255);
// Duration in milliseconds passed with each alert status message.
constexpr int kAlertMs = 4000;
}  // namespace

// Order matters: controls must exist before LoadStates sets them and ReloadLists fills the combos.
// UpdatePageControls runs last so that visibility and the title reflect page 0 and the loaded
// radio states.
TSearchDialog::TSearchDialog(TfrmMain_edit& window)
    : QDialog(&window, Qt::Tool | Qt::WindowStaysOnTopHint),
      FWindow(window),
      FFindTexts(&window.Settings(), QStringLiteral("MRUFindText"), kListCapacity),
      FReplaceTexts(&window.Settings(), QStringLiteral("MRUFReplaceText"), kListCapacity),
      FDirs(&window.Settings(), QStringLiteral("MRUFindDirs"), kListCapacity) {
  setObjectName(QStringLiteral("SearchDialog"));
  BuildControls();
  LoadStates();
  ReloadLists();
  ApplyLanguage();
  UpdatePageControls();
}

// SaveStates is called only here, so check and radio changes reach the settings when the dialog is
// destroyed.
TSearchDialog::~TSearchDialog() { SaveStates(); }

void TSearchDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabBar(this);
  for (int i = 0; i < 3; ++i) FTabs->addTab(QString::fromLatin1(kPageNames[i]));
  layout->addWidget(FTabs);

  auto* grid = new QGridLayout;
  // NoInsert keeps Enter from adding typed text to the drop-down; its entries come only from the
  // MRU lists.
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(280);
    return c;
  };
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(QLatin1String(text), this);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  FLblFind = label("lblFind", "Find:");
  FFind = combo("cmbFind");
  FLblReplace = label("lblReplace", "Replace with:");
  FReplace = combo("cmbReplace");
  FLblDir = label("lblDir", "Folder:");
  FDir = combo("cmbDir");
  FBtnDir = new QPushButton(QStringLiteral("..."), this);
  FBtnDir->setObjectName(QStringLiteral("btnDir"));
  FSubDir = new QCheckBox(QStringLiteral("Sub-folders"), this);
  FSubDir->setObjectName(QStringLiteral("chkSubDir"));
  grid->addWidget(FLblFind, 0, 0);
  grid->addWidget(FFind, 0, 1, 1, 2);
  grid->addWidget(FLblReplace, 1, 0);
  grid->addWidget(FReplace, 1, 1, 1, 2);
  grid->addWidget(FLblDir, 2, 0);
  grid->addWidget(FDir, 2, 1);
  grid->addWidget(FBtnDir, 2, 2);
  grid->addWidget(FSubDir, 3, 1);
  layout->addLayout(grid);

  // Every check made here is registered in FChecks, which is what LoadStates, SaveStates and Check
  // iterate.
  auto check = [this](QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QLatin1String(text), parent);
    box->setObjectName(QLatin1String(name));
    FChecks << box;
    return box;
  };
  // Radios are likewise registered in FRadios; they are exclusive only within their parent group
  // box.
  auto radio = [this](QWidget* parent, const char* name, const char* text) {
    auto* button = new QRadioButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    FRadios << button;
    return button;
  };
  // The sub-folder box is made outside the lambda, so it is added by hand to have its state saved
  // and loaded too.
  FChecks << FSubDir;
  FOptions = new QGroupBox(QStringLiteral("Options"), this);
  FOptions->setObjectName(QStringLiteral("gbOptions"));
  auto* options = new QVBoxLayout(FOptions);
  options->addWidget(check(FOptions, "chkCase", "Match case"));
  options->addWidget(check(FOptions, "chkWhole", "Whole words only"));
  options->addWidget(check(FOptions, "chkRegExp", "Regular expression"));
  options->addWidget(check(FOptions, "chkLoop", "Wrap around"));
  FDirection = new QGroupBox(QStringLiteral("Direction"), this);
  FDirection->setObjectName(QStringLiteral("gbDirection"));
  auto* direction = new QVBoxLayout(FDirection);
  direction->addWidget(radio(FDirection, "rbUp", "Up"));
  direction->addWidget(radio(FDirection, "rbDown", "Down"));
  direction->addStretch();
  FScope = new QGroupBox(QStringLiteral("Look in"), this);
  FScope->setObjectName(QStringLiteral("gbScope"));
  auto* scope = new QVBoxLayout(FScope);
  scope->addWidget(radio(FScope, "rbFileActive", "Current file"));
  scope->addWidget(radio(FScope, "rbFilesOpen", "Open files"));
  scope->addWidget(radio(FScope, "rbFilesInProject", "Project scripts"));
  scope->addWidget(radio(FScope, "rbFilesInDir", "Folder"));
  auto* groups = new QHBoxLayout;
  groups->addWidget(FOptions);
  groups->addWidget(FDirection);
  groups->addWidget(FScope);
  layout->addLayout(groups);

  // Auto-default is off, so Enter triggers only the button UpdatePageControls marks as default.
  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  FBtnFind = button("btnFind", "Find Next");
  FBtnReplace = button("btnReplace", "Replace");
  FBtnReplaceAll = button("btnReplaceAll", "Replace All");
  FBtnFindInFiles = button("btnFindInFiles", "Find All");
  FBtnReplaceInFiles = button("btnReplaceInFiles", "Replace in Files");
  FBtnClose = button("btnClose", "Close");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {FBtnFind, FBtnReplace, FBtnReplaceAll, FBtnFindInFiles, FBtnReplaceInFiles, FBtnClose})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
    // FPageIndex is set before UpdatePageControls, which reads it.
    FPageIndex = index;
    UpdatePageControls();
  });
  connect(FBtnFind, &QPushButton::clicked, this, [this] {
    // Only a successful find adds the text to the recent list.
    if (FindNext()) RememberFind();
  });
  connect(FBtnReplace, &QPushButton::clicked, this, [this] { ReplaceNext(false); });
  connect(FBtnReplaceAll, &QPushButton::clicked, this, [this] { ReplaceNext(true); });
  connect(FBtnFindInFiles, &QPushButton::clicked, this, &TSearchDialog::FindInFiles);
  connect(FBtnReplaceInFiles, &QPushButton::clicked, this, &TSearchDialog::ReplaceInFiles);
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::hide);
  connect(FBtnDir, &QPushButton::clicked, this, [this] {
    const QString folder = FWindow.FileDialogs().Folder(this, FDir->currentText());
    // An empty result means the folder dialog was cancelled; the current text stays.
    if (folder.isEmpty()) return;
    FDir->setCurrentText(QDir::toNativeSeparators(folder));
    FDir->setFocus();
  });
  // A scope change must re-enable or disable the folder controls.
  for (QRadioButton* r : FRadios) connect(r, &QRadioButton::toggled, this, &TSearchDialog::UpdatePageControls);
}

// Linear search by object name; an unknown name returns null, and the callers in this dialog use
// the result directly, so names must match those given in BuildControls.
QCheckBox* TSearchDialog::Check(const QString& name) const {
  for (QCheckBox* box : FChecks)
    if (box->objectName() == name) return box;
  return nullptr;
}

QRadioButton* TSearchDialog::Radio(const QString& name) const {
  for (QRadioButton* r : FRadios)
    if (r->objectName() == name) return r;
  return nullptr;
}

// An empty translation keeps the current tab text; the window title follows the current tab.
void TSearchDialog::ApplyLanguage() {
  ApplyDialogLanguage(this, FWindow.Language(), QLatin1String(kSection));
  for (int i = 0; i < 3; ++i) {
    const QString text = FWindow.Language().Caption(QLatin1String(kSection), QLatin1String(kPageNames[i]));
    if (!text.isEmpty()) FTabs->setTabText(i, text);
  }
  setWindowTitle(FTabs->tabText(FPageIndex));
}

// Each check takes its stored ".Check" value, false when absent. A radio is only ever turned on,
// because checking one unchecks its group mates; with none stored, Scope falls back to the current
// file and FindNext searches down.
void TSearchDialog::LoadStates() {
  const TEditorSettings& s = FWindow.Settings();
  for (QCheckBox* box : FChecks)
    box->setChecked(s.ReadBool(QLatin1String(kSection), box->objectName() + QStringLiteral(".Check"), false));
  for (QRadioButton* r : FRadios)
    if (s.ReadBool(QLatin1String(kSection), r->objectName() + QStringLiteral(".Check"), false)) r->setChecked(true);
}

// The whole section is read and only the ".Check" keys are replaced, so other keys in the section
// survive the write.
void TSearchDialog::SaveStates() const {
  TEditorSettings& s = FWindow.Settings();
  QStringList lines = s.SectionValues(QLatin1String(kSection));
  auto put = [&lines](const QString& name, bool checked) {
    SetValueOfKey(lines, name + QStringLiteral(".Check"), checked ? QStringLiteral("1") : QStringLiteral("0"));
  };
  for (QCheckBox* box : FChecks) put(box->objectName(), box->isChecked());
  for (QRadioButton* r : FRadios) put(r->objectName(), r->isChecked());
  s.WriteSection(QLatin1String(kSection), lines);
}

void TSearchDialog::ReloadLists() {
  FFindTexts.Load();
  FReplaceTexts.Load();
  FDirs.Load();
  FillCombos();
}

void TSearchDialog::FillCombos() {
  // Clearing a combo would drop the text the user typed, so it is kept and put back after the
  // items are refilled.
  auto fill = [](QComboBox* combo, const TMRUList& list) {
    const QString current = combo->currentText();
    combo->clear();
    combo->addItems(list.Items());
    combo->setCurrentText(current);
  };
  fill(FFind, FFindTexts);
  fill(FReplace, FReplaceTexts);
  fill(FDir, FDirs);
}

void TSearchDialog::RememberFind() {
  FFindTexts.Add(FFind->currentText());
  FFindTexts.Save();
  FillCombos();
}

void TSearchDialog::RememberReplace() {
  FReplaceTexts.Add(FReplace->currentText());
  FReplaceTexts.Save();
  FillCombos();
}

// Example on the Find in Files page: direction hidden, scope shown, regexp and wrap checks
// disabled, replace row shown, and the folder row shown but enabled only while the Folder radio is
// checked. On the Find page the replace row and replace buttons are hidden.
void TSearchDialog::UpdatePageControls() {
  const bool inFiles = FPageIndex == spFindInFiles;
  const bool replace = FPageIndex == spReplace;
  FDirection->setVisible(!inFiles);
  FScope->setVisible(inFiles);
  Check(QStringLiteral("chkRegExp"))->setEnabled(!inFiles);
  Check(QStringLiteral("chkLoop"))->setEnabled(!inFiles);
  FLblReplace->setVisible(replace || inFiles);
  FReplace->setVisible(replace || inFiles);
  const bool folder = Scope() == fsFolder;
  for (QWidget* w : {static_cast<QWidget*>(FLblDir), static_cast<QWidget*>(FDir), static_cast<QWidget*>(FBtnDir),
                     static_cast<QWidget*>(FSubDir)}) {
    w->setVisible(inFiles);
    w->setEnabled(folder);
  }
  FBtnFind->setVisible(!inFiles);
  FBtnReplace->setVisible(replace);
  FBtnReplaceAll->setVisible(replace);
  FBtnFindInFiles->setVisible(inFiles);
  FBtnReplaceInFiles->setVisible(inFiles);
  (inFiles ? FBtnFindInFiles : FBtnFind)->setDefault(true);
  setWindowTitle(FTabs->tabText(FPageIndex));
  // Resizes the dialog to the controls now visible.
  adjustSize();
}

void TSearchDialog::ShowPage(TPage page) {
  // The find text is filled in only when the dialog was hidden, so text the user typed is not
  // overwritten: the selection on one line, or else the word at the caret. The replace text is
  // cleared as well.
  if (!isVisible() && page != spFindInFiles) {
    if (TDocument* doc = FWindow.CurrentDocument()) {
      const QString selected = doc->Editor()->SelectedLineText();
      FFind->setCurrentText(!selected.isEmpty() ? selected : doc->Editor()->WordAtCaret());
    }
    FReplace->setCurrentText(QString());
  }
  FTabs->setCurrentIndex(page);
  FPageIndex = page;
  UpdatePageControls();
  show();
  raise();
  activateWindow();
  // Focus and select-all let typing replace the find text at once.
  FFind->setFocus();
  FFind->lineEdit()->selectAll();
}

void TSearchDialog::changeEvent(QEvent* event) {
  // Inactive, the dialog drops to an opacity of 155/255, about 0.61.
  if (event->type() == QEvent::ActivationChange) setWindowOpacity(isActiveWindow() ? 1.0 : 155.0 / 255.0);
  QDialog::changeEvent(event);
}

TFindScope TSearchDialog::Scope() const {
  // Radio order matches the TFindScope values starting at 0; with none checked, the current file
  // is used.
  static const char* const kScopes[] = {"rbFileActive", "rbFilesOpen", "rbFilesInProject", "rbFilesInDir"};
  for (int i = 0; i < 4; ++i)
    if (Radio(QLatin1String(kScopes[i]))->isChecked()) return static_cast<TFindScope>(i);
  return fsCurrentFile;
}

TSearchOptions TSearchDialog::EngineOptions(bool inFiles) const {
  TSearchOptions o;
  o.MatchCase = Check(QStringLiteral("chkCase"))->isChecked();
  o.WholeWord = Check(QStringLiteral("chkWhole"))->isChecked();
  // Regular expressions are off for file searches whatever the check says, matching the check
  // being disabled on that page.
  o.RegExp = !inFiles && Check(QStringLiteral("chkRegExp"))->isChecked();
  return o;
}

// An error message appears only for a regular expression with non-empty text; other preparation
// failures return false silently.
bool TSearchDialog::PrepareEngine(TTextSearch& engine, bool inFiles) const {
  QString error;
  if (engine.Prepare(FFind->currentText(), EngineOptions(inFiles), &error)) return true;
  if (EngineOptions(inFiles).RegExp && !FFind->currentText().isEmpty())
    ShowError({FWindow.Str(esBadRegExp).arg(FFind->currentText(), error)});
  return false;
}

void TSearchDialog::NotFound() const {
  FWindow.ShowStatusMessage(FWindow.Str(esNotFound).arg(FFind->currentText()), QColor(), false, kAlertMs,
                            QColor(221, 0, 0));
}

// The selection replaces the find text only when non-empty; otherwise the last find text is used.
bool TSearchDialog::FindNextFromEditor() {
  if (TDocument* doc = FWindow.CurrentDocument()) {
    const QString selected = doc->Editor()->SelectedLineText();
    if (!selected.isEmpty()) FFind->setCurrentText(selected);
  }
  return FindNext();
}

// Does not remember the text itself; the Find Next button handler does that after a success.
bool TSearchDialog::FindNext() {
  TDocument* doc = FWindow.CurrentDocument();
  if (!doc || FFind->currentText().isEmpty()) return false;
  TTextSearch engine;
  if (!PrepareEngine(engine, false)) return false;
  const bool up = Radio(QStringLiteral("rbUp"))->isChecked();
  const bool wrap = Check(QStringLiteral("chkLoop"))->isChecked();
  if (TEditorSearch::FindNext(doc->Editor(), engine, up, wrap)) return true;
  NotFound();
  return false;
}

bool TSearchDialog::ReplaceNext(bool all) {
  TDocument* doc = FWindow.CurrentDocument();
  if (!doc || FFind->currentText().isEmpty()) return false;
  // A read-only document is refused before the engine is prepared.
  if (doc->IsReadOnly()) {
    FWindow.ShowStatusMessage(FWindow.Str(esReadOnlyReplace).arg(doc->FileName()), kAlertBack, true, kAlertMs, kAlertText);
    return false;
  }
  TTextSearch engine;
  if (!PrepareEngine(engine, false)) return false;
  const QString replaceText = FReplace->currentText();
  // Replace All ignores direction and wrap. When nothing is replaced it reports not found; on
  // success both texts are remembered and the dialog hides.
  if (all) {
    const int count = TEditorSearch::ReplaceAll(doc->Editor(), engine, replaceText);
    if (count == 0) {
      NotFound();
      return false;
    }
    RememberFind();
    RememberReplace();
    FWindow.ShowStatusMessage(FWindow.Str(esReplacedCount).arg(count), QColor(), false, kAlertMs);
    hide();
    return true;
  }
  const bool up = Radio(QStringLiteral("rbUp"))->isChecked();
  const bool wrap = Check(QStringLiteral("chkLoop"))->isChecked();
  if (!TEditorSearch::ReplaceNext(doc->Editor(), engine, replaceText, up, wrap)) {
    NotFound();
    return false;
  }
  // A single replacement remembers only the replace text.
  RememberReplace();
  return true;
}

// Folder scope lists files with the default extension of document type 0 from the trimmed folder
// text after separator conversion; the open-files scope takes every open document whatever its
// type.
QStringList TSearchDialog::ScopeFiles() const {
  const TDocumentFactory& docs = FWindow.Documents();
  const QString ext = FWindow.DocTypes().DefaultExtension(0);
  switch (Scope()) {
    case fsCurrentFile:
      return docs.Current() ? QStringList{docs.Current()->FileName()} : QStringList();
    case fsOpenFiles: {
      QStringList files;
      for (TDocument* doc : docs.Documents()) files << doc->FileName();
      return files;
    }
    case fsProjectFiles:
      return FWindow.ProjectFiles();
    case fsFolder:
      return TFindInFiles::FilesInFolder(QDir::fromNativeSeparators(FDir->currentText().trimmed()), ext,
                                         FSubDir->isChecked());
  }
  return {};
}

QList<trSearchFound> TSearchDialog::SearchScope(const TTextSearch& engine) const {
  const TDocumentFactory& docs = FWindow.Documents();
  // Open documents are searched in their current text.
  auto openText = [&docs](const QString& path, QString* text) {
    TDocument* doc = docs.FindDocument(path);
    if (!doc) return false;
    *text = doc->Text();
    return true;
  };
  return TFindInFiles::Search(ScopeFiles(), engine, openText, FWindow.DefaultEncoding());
}

void TSearchDialog::FindInFiles() {
  const QString findText = FFind->currentText();
  if (findText.isEmpty()) return;
  TTextSearch engine;
  if (!PrepareEngine(engine, true)) return;
  // BeginBusy and EndBusy bracket the search and the display of results.
  FWindow.BeginBusy();
  const QList<trSearchFound> hits = SearchScope(engine);
  FWindow.ShowFindResults(findText, hits);
  FWindow.EndBusy();
  RememberFind();
  // The folder is remembered only for folder scope and when its trimmed text is non-empty.
  if (Scope() == fsFolder && !FDir->currentText().trimmed().isEmpty()) {
    FDirs.Add(FDir->currentText().trimmed());
    FDirs.Save();
    FillCombos();
  }
  hide();
}

void TSearchDialog::ReplaceInFiles() {
  const QString findText = FFind->currentText();
  if (findText.isEmpty()) return;
  TTextSearch engine;
  if (!PrepareEngine(engine, true)) return;
  TDocumentFactory& docs = FWindow.Documents();
  const QList<trSearchFound> hits = SearchScope(engine);
  // Results are shown before the confirmation, so declining still leaves the list of hits.
  FWindow.ShowFindResults(findText, hits);
  if (hits.isEmpty()) {
    NotFound();
    return;
  }
  QStringList files;
  // Consecutive hits in the same file collapse into one entry, e.g. hits in a, a, b give the files
  // a, b.
  for (const trSearchFound& hit : hits)
    if (files.isEmpty() || files.last() != hit.FileName) files << hit.FileName;
  if (!AskYesNo({FWindow.Str(esReplaceFilesAsk).arg(hits.size()).arg(files.size())})) return;
  // Every change goes through the file's editor, where it can be undone;
  // nothing is written until the user saves.
  const QString replaceText = FReplace->currentText();
  int replaced = 0, changedFiles = 0;
  QStringList skipped;
  FWindow.BeginBusy();
  for (const QString& file : files) {
    TDocument* doc = docs.FindDocument(file);
    if (!doc) {
      // A file that is not open is first read to check that it exists and decodes cleanly;
      // damaged, unreadable or missing files, and ones that fail to open, are skipped instead of
      // being loaded into an editor.
      const TDecodedText probe = TEncodedText::ReadTextFile(file, FWindow.DefaultEncoding());
      if (probe.Damaged || probe.ReadFailed || !probe.Exists || !docs.OpenFile(file)) {
        skipped << file;
        continue;
      }
      doc = docs.FindDocument(file);
    }
    // Read-only documents are skipped, whether they were already open or just opened.
    if (!doc || doc->IsReadOnly()) {
      skipped << file;
      continue;
    }
    const int n = TEditorSearch::ReplaceAll(doc->Editor(), engine, replaceText);
    replaced += n;
    // Files counts as changed only when at least one replacement happened in it.
    if (n > 0) ++changedFiles;
  }
  FWindow.EndBusy();
  RememberFind();
  RememberReplace();
  QString message = FWindow.Str(esReplacedInFiles).arg(replaced).arg(changedFiles);
  for (const QString& file : skipped) message += QLatin1Char(' ') + FWindow.Str(esReplaceSkipped).arg(file);
  // With skipped files the message uses the alert colors; -1 is passed as the duration.
  FWindow.ShowStatusMessage(message, skipped.isEmpty() ? QColor() : kAlertBack, !skipped.isEmpty(), -1,
                            skipped.isEmpty() ? QColor() : kAlertText);
  hide();
}
