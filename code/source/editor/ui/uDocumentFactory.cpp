/*
 * Keeps the open documents in tab order beside a QTabWidget. It creates each TDocument, wires its
 * editor's signals to status, caret-history and typing signals, and deletes it on close. Files
 * come in through OpenFile, which reuses an open document or decodes the file into a new one via
 * LoadInto; Reload and CheckDiskChanges use the same LoadInto path for outside changes. FCurrent
 * follows the active tab, and closing asks to save modified documents. Back and Forward replay
 * FHistory through OpenFile.
 */
#include "editor/ui/uDocumentFactory.h"

#include <QFileInfo>
#include <QTabWidget>
#include <memory>

#include "editor/uTextEncoding.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uMessages.h"

namespace {
const QColor kAlertBack(221, 0, 0);
const QColor kAlertText(255, 255, 255);
constexpr int kAlertMs = 4000;

// Paths are compared without regard to letter case, both when finding open documents and in
// Activate's same-document test.
bool SamePath(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

TDocumentFactory::TDocumentFactory(TfrmMain_edit& window, QTabWidget* tabs)
    : QObject(&window), FWindow(window), FTabs(tabs) {
  connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
    for (TDocument* doc : FDocuments)
      if (FTabs->indexOf(doc->Editor()) == index) return Activate(doc, true);
  });
  connect(FTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    for (TDocument* doc : FDocuments)
      if (FTabs->indexOf(doc->Editor()) == index) {
        CloseDocument(doc, false, true);
        return;
      }
  });
}

TDocumentFactory::~TDocumentFactory() {
  // Removing the tabs must not activate documents that are going.
  FTabs->disconnect(this);
  // The list is emptied before deleting, so nothing run during deletion sees documents that are
  // going; each document deletes its editor.
  const QList<TDocument*> docs = FDocuments;
  FDocuments.clear();
  qDeleteAll(docs);
}

TDocument* TDocumentFactory::CreateDocument() {
  auto* doc = new TDocument(this);
  TEditorEx* editor = doc->Editor();
  FWindow.ApplyEditorSettings(doc);
  editor->SetPopupMenu(FWindow.EditorPopup());
  FDocuments.append(doc);
  FTabs->addTab(editor, QString());
  // Each document gets its own last-line cell. History is told only when the line changes, the
  // status on every move, and both only for the current document.
  connect(editor, &QsciScintilla::cursorPositionChanged, this, [this, doc, line = std::make_shared<int>(-1)](int l, int) {
    if (doc != FCurrent) return;
    if (l != *line) {
      *line = l;
      CaretLineChanged(doc);
    }
    emit StatusChanged();
  });
  connect(doc, &TDocument::ModifiedChanged, this, [this, doc] {
    RefreshTab(doc);
    emit StatusChanged();
  });
  connect(editor, &QsciScintilla::selectionChanged, this, &TDocumentFactory::StatusChanged);
  connect(editor, &QsciScintilla::textChanged, this, &TDocumentFactory::StatusChanged);
  connect(editor, &TEditorEx::InsertModeChanged, this, &TDocumentFactory::StatusChanged);
  connect(editor, &TEditorEx::CharTyped, this, [this, doc](QChar c) { emit CharTyped(doc, c); });
  connect(editor, &TEditorEx::FilesDropped, this, [this](const QStringList& paths) {
    for (const QString& path : paths) OpenFile(path);
  });
  connect(doc, &TDocument::FileNameChanged, this,
          [this](const QString& from, const QString& to) { FHistory.FileRenamed(from, to); });
  return doc;
}

void TDocumentFactory::RefreshTab(TDocument* doc) {
  const int index = FTabs->indexOf(doc->Editor());
  if (index < 0) return;
  FTabs->setTabText(index, doc->TabCaption());
  FTabs->setTabToolTip(index, doc->FileName());
}

void TDocumentFactory::ApplyDocType(TDocument* doc) {
  const int type = FWindow.DocTypes().TypeOfFile(doc->FileName());
  // Same test as TDocument::SetDocType, checked here so that no highlighter is created just to be
  // deleted.
  if (type == doc->DocType() && (type < 0 || doc->Editor()->lexer())) return;
  doc->SetDocType(type, FWindow.CreateHighlighter(type));
  FWindow.ApplyEditorSettings(doc);
}

TDocument* TDocumentFactory::NewDocument() {
  TDocument* doc = CreateDocument();
  const int type = FWindow.DefaultDocType();
  // The counter goes up after each new document, so the next one gets the next number.
  doc->SetFileName(FWindow.Str(esNewDocument).arg(FNewCounter) + FWindow.DocTypes().DefaultExtension(type));
  ++FNewCounter;
  doc->SetHasFile(false);
  doc->SetEncoding(FWindow.DefaultEncoding());
  doc->SetDocType(type, FWindow.CreateHighlighter(type));
  FWindow.ApplyEditorSettings(doc);
  RefreshTab(doc);
  Activate(doc, true);
  return doc;
}

TDocument* TDocumentFactory::FindDocument(const QString& path) const {
  const QString wanted = QFileInfo(path).absoluteFilePath();
  // Matches the name as given, which covers new documents without a file, or, for documents with a
  // file, the absolute path.
  for (TDocument* doc : FDocuments)
    if (SamePath(doc->FileName(), path) || (doc->HasFile() && SamePath(doc->FileName(), wanted))) return doc;
  return nullptr;
}

void TDocumentFactory::LoadInto(TDocument* doc, const QString& path, const TDecodedText& decoded) {
  doc->SetHasFile(true);
  doc->SetFileName(path);
  // The highlighter goes in before the text: set afterwards it would style
  // a large file from end to end at once.
  ApplyDocType(doc);
  doc->Editor()->LoadText(decoded.Text);
  // Also clears a modified mark left by a file that had vanished, which the control's own flag
  // does not hold.
  doc->SetModified(false);
  doc->SetEncoding(decoded.Encoding);
  // A damaged read locks the document; a good one lifts only a damaged lock, so the engine list
  // stays read-only.
  if (decoded.Damaged) doc->SetLock(TDocument::lkDamaged);
  else if (doc->Lock() == TDocument::lkDamaged) doc->SetLock(TDocument::lkNone);
  doc->RememberDiskState();
}

bool TDocumentFactory::OpenFile(const QString& pathIn) {
  // An open document wins before any disk check, so its tab is shown even if the file is gone.
  if (TDocument* open = FindDocument(pathIn)) {
    Activate(open, true);
    return true;
  }
  const QString path = QFileInfo(pathIn).absoluteFilePath();
  // An empty path is refused, as is anything that is not a regular file, such as a folder.
  if (pathIn.isEmpty() || !QFileInfo(path).isFile()) {
    FWindow.ShowStatusMessage(FWindow.Str(esFileMissing).arg(pathIn), kAlertBack, true, kAlertMs, kAlertText);
    return false;
  }
  const TDecodedText decoded = TEncodedText::ReadTextFile(path, FWindow.DefaultEncoding());
  if (decoded.ReadFailed) {
    FWindow.ShowStatusMessage(FWindow.Str(esReadFailed).arg(path), kAlertBack, true, kAlertMs, kAlertText);
    return false;
  }
  TDocument* doc = CreateDocument();
  // The document is created only after a successful read, so a failed open leaves no empty tab.
  LoadInto(doc, path, decoded);
  RefreshTab(doc);
  Activate(doc, true);
  if (decoded.Damaged) ShowError({FWindow.Str(esDamaged).arg(path)});
  return true;
}

bool TDocumentFactory::Reload(TDocument* doc) {
  // Reads with the document's current encoding. On failure the document keeps its text and its old
  // disk state, so the next check tries again.
  const TDecodedText decoded = TEncodedText::ReadTextFile(doc->FileName(), doc->Encoding());
  if (!decoded.Exists || decoded.ReadFailed) return false;
  const int line = doc->Editor()->CaretLine();
  LoadInto(doc, doc->FileName(), decoded);
  doc->Editor()->GoToLine(line);
  RefreshTab(doc);
  emit StatusChanged();
  if (decoded.Damaged) ShowError({FWindow.Str(esDamaged).arg(doc->FileName())});
  return true;
}

void TDocumentFactory::CheckDiskChanges() {
  if (FCheckingDisk) return;  // the question below moves the focus again
  FCheckingDisk = true;
  // Iterates a copy and skips documents no longer in the list, so closes during the loop do not
  // disturb it.
  const QList<TDocument*> docs = FDocuments;
  for (TDocument* doc : docs) {
    bool gone = false;
    if (!FDocuments.contains(doc) || !doc->ChangedOnDisk(&gone)) continue;
    if (gone) {
      // The text is all that is left of the file: closing must ask.
      doc->RememberDiskState();
      doc->SetModified(true);
      FWindow.ShowStatusMessage(FWindow.Str(esGoneFromDisk).arg(doc->FileName()), kAlertBack, true, kAlertMs, kAlertText);
      continue;
    }
    // An unmodified document reloads without asking; a modified one reloads only on Yes.
    if (!doc->IsModified() || AskYesNo({FWindow.Str(esChangedOnDisk).arg(doc->FileName())})) {
      if (Reload(doc)) FWindow.ShowStatusMessage(FWindow.Str(esReloaded).arg(doc->FileName()), QColor(), false, kAlertMs);
    } else {
      doc->RememberDiskState();  // keep the edits; ask again only after the next change
    }
  }
  FCheckingDisk = false;
}

bool TDocumentFactory::AnyModified() const {
  return std::any_of(FDocuments.cbegin(), FDocuments.cend(), [](TDocument* d) { return d->IsModified(); });
}

bool TDocumentFactory::SaveAll() {
  bool all = true;
  // Every modified document is tried, even after a failure; the result is false if any save
  // failed.
  for (TDocument* doc : QList<TDocument*>(FDocuments))
    if (doc->IsModified() && !SaveDocument(doc)) all = false;
  return all;
}

bool TDocumentFactory::SaveDocument(TDocument* doc) {
  if (!doc) return false;
  if (!doc->HasFile()) return FWindow.SaveDocumentAs(doc);
  if (doc->Lock() == TDocument::lkEngineList) {
    doc->SetModified(false);  // the engine function list is never written
    return true;
  }
  QString detail;
  const QString path = doc->FileName();
  switch (TEncodedText::WriteTextFile(path, doc->Text(), doc->Encoding(), &detail)) {
    case TEncodedText::wsOk:
      break;
    case TEncodedText::wsUnencodable:
      ShowError({FWindow.Str(esUnencodable).arg(path, detail, TEncodedText::EncodingName(doc->Encoding()))});
      return false;
    case TEncodedText::wsFailed:
      ShowError({FWindow.Str(esSaveFailed).arg(path, detail)});
      return false;
  }
  doc->SetModified(false);
  // The new size and time are stored, so this program's own write is not reported as an outside
  // change.
  doc->RememberDiskState();
  // The type is derived again from the file name; the highlighter is switched only when the type
  // differs.
  ApplyDocType(doc);
  RefreshTab(doc);
  emit StatusChanged();
  emit DocumentSaved(doc);
  return true;
}

int TDocumentFactory::CloseDocument(TDocument* doc, bool forced, bool ask) {
  // A null document, or one not in the list, counts as not saved and is left alone.
  if (!doc || !FDocuments.contains(doc)) return mrNo;
  int result = mrNo;
  if (ask && doc->IsModified()) {
    // Shown without a history entry (full is false), so the user sees which document the question
    // is about.
    Activate(doc, false);
    result = AskYesNoCancel({FWindow.Str(esAskSave).arg(QFileInfo(doc->FileName()).fileName())});
    if (result == mrYes) {
      // A save that fails keeps the document open, with its text.
      if (!SaveDocument(doc)) return mrCancel;
    } else if (result != mrNo) {
      // Cancel keeps the document open unless forced; when forced it counts as No and closing goes
      // on.
      if (!forced) return mrCancel;
      result = mrNo;
    }
  }
  const QString path = doc->FileName();
  if (doc->HasFile()) FWindow.AddRecentFile(path);
  FDocuments.removeOne(doc);
  // Taken before the delete, because FCurrent is a QPointer and turns null once the document is
  // deleted.
  const bool wasCurrent = doc == FCurrent;
  FTabs->removeTab(FTabs->indexOf(doc->Editor()));
  delete doc;
  if (wasCurrent || !FCurrent) {
    FCurrent = nullptr;
    // The first document in tab order becomes current; with none left, listeners get null.
    if (!FDocuments.isEmpty()) Activate(FDocuments.first(), true);
    else emit CurrentChanged(nullptr);
  }
  emit DocumentClosed(path);
  emit StatusChanged();
  return result;
}

bool TDocumentFactory::CloseAll(bool forced, bool ask) {
  // Modified documents first, last to first; the size check skips an index that a close has
  // already removed. Whatever remains afterwards closes without questions.
  for (int i = FDocuments.size() - 1; i >= 0; --i) {
    if (i >= FDocuments.size()) continue;
    TDocument* doc = FDocuments.at(i);
    if (doc->IsModified() && CloseDocument(doc, forced, ask) == mrCancel) return false;
  }
  while (!FDocuments.isEmpty()) CloseDocument(FDocuments.last(), forced, false);
  return true;
}

void TDocumentFactory::Activate(TDocument* doc, bool full) {
  if (!doc) return;
  // The same document, or one with the same path, changes nothing. FCurrent is set before
  // setCurrentWidget, so the tab widget's currentChanged comes back here and stops at this test.
  if (FCurrent && (FCurrent == doc || SamePath(FCurrent->FileName(), doc->FileName()))) return;
  FCurrent = doc;
  emit CurrentChanged(doc);
  if (full) CaretLineChanged(doc);
  emit StatusChanged();
  FTabs->setCurrentWidget(doc->Editor());
  if (doc->Editor()->isVisible()) doc->Editor()->setFocus();
}

void TDocumentFactory::CaretLineChanged(TDocument* doc) {
  FHistory.CaretMoved(doc->FileName(), doc->Editor()->CaretLine(), doc->Editor()->HasSelection());
}

bool TDocumentFactory::Navigate(TNavHistory::TDirection direction) {
  return FHistory.Navigate(direction, [this](const trBackOrFor& entry) {
    // Opens or activates the file by path, then shows the entry's line and records it as the new
    // caret position.
    if (!OpenFile(entry.FileName)) return false;
    if (FCurrent) {
      FCurrent->Editor()->GoToLine(entry.Line, 1);
      CaretLineChanged(FCurrent);
    }
    return true;
  });
}

bool TDocumentFactory::GoBack() { return Navigate(TNavHistory::ndBack); }
bool TDocumentFactory::GoForward() { return Navigate(TNavHistory::ndForward); }
