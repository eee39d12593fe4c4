/*
 * Wraps one editor control with the file state around it: path, type, encoding, lock, and the size
 * and time last seen on disk. IsModified combines the control's own flag with a flag set by code.
 * The control's modificationChanged signal is forwarded as ModifiedChanged, so listeners hear
 * about both kinds of change.
 */
#include "editor/ui/uDocument.h"

#include <Qsci/qscilexer.h>

#include <QFileInfo>

#include "editor/uEditorSettings.h"

TDocument::TDocument(QObject* parent) : QObject(parent), FEditor(new TEditorEx) {
  connect(FEditor, &QsciScintilla::modificationChanged, this, &TDocument::ModifiedChanged);
}

// QPointer turns null if the editor was destroyed elsewhere, so this delete then does nothing.
TDocument::~TDocument() { delete FEditor.data(); }

void TDocument::SetFileName(const QString& path) {
  if (path == FFileName) return;
  const QString old = FFileName;
  FFileName = path;
  // Matching by absolute path locks the engine list. Moving to another path lifts only
  // lkEngineList, so a damaged document stays locked.
  const bool engine = QFileInfo(path).absoluteFilePath() == QFileInfo(EngineFunctionFile()).absoluteFilePath();
  if (engine) SetLock(lkEngineList);
  else if (FLock == lkEngineList) SetLock(lkNone);
  emit FileNameChanged(old, path);
}

void TDocument::SetDocType(int type, QsciLexer* highlighter) {
  // The highlighter is owned from here on: when the type is unchanged and a lexer is already set
  // (or the type is none), it is deleted unused.
  if (type == FDocType && (type < 0 || FEditor->lexer())) {
    delete highlighter;
    return;
  }
  FDocType = type;
  FEditor->SetHighlighter(highlighter);
}

void TDocument::SetLock(TLock lock) {
  FLock = lock;
  FEditor->setReadOnly(lock != lkNone);
}

bool TDocument::IsModified() const { return FMarkedModified || FEditor->isModified(); }

void TDocument::SetModified(bool modified) {
  // Returns early when the state already matches, with one exception: clearing while the control
  // is still flagged goes on and resets the control's flag.
  if (modified == IsModified() && (modified || !FEditor->isModified())) return;
  FMarkedModified = modified;
  if (!modified) FEditor->setModified(false);
  emit ModifiedChanged();
}
bool TDocument::IsReadOnly() const { return FEditor->isReadOnly(); }
QString TDocument::Text() const { return FEditor->Text(); }

QString TDocument::TabCaption() const {
  return QFileInfo(FFileName).fileName() + (IsModified() ? QStringLiteral("*") : QString());
}

void TDocument::RememberDiskState() {
  const QFileInfo info(FFileName);
  // With no file, or none on disk, the size becomes -1, and ChangedOnDisk answers false until the
  // next read or write.
  FDiskTime = FHasFile && info.exists() ? info.lastModified() : QDateTime();
  FDiskSize = FHasFile && info.exists() ? info.size() : -1;
}

bool TDocument::ChangedOnDisk(bool* gone) const {
  if (gone) *gone = false;
  if (!FHasFile || FDiskSize < 0) return false;
  const QFileInfo info(FFileName);
  if (!info.exists()) {
    if (gone) *gone = true;
    return true;
  }
  return info.lastModified() != FDiskTime || info.size() != FDiskSize;
}
