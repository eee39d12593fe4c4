#pragma once
// One open document: its editor control on its own tab page, its file, its
// document type and the encoding it is saved in.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include "editor/ui/uEditorEx.h"

class TDocument : public QObject {
  Q_OBJECT
 public:
  // Why a document cannot be edited (beyond the user's own choice).
  enum TLock { lkNone, lkEngineList, lkDamaged };

  // The editor is created without parent; the factory puts it on its tab.
  explicit TDocument(QObject* parent = nullptr);
  ~TDocument() override;

  TEditorEx* Editor() const { return FEditor; }

  const QString& FileName() const { return FFileName; }
  // A new path tells the listeners; the engine function list becomes
  // read-only.
  void SetFileName(const QString& path);
  bool HasFile() const { return FHasFile; }
  void SetHasFile(bool has) { FHasFile = has; }
  int DocType() const { return FDocType; }
  void SetDocType(int type, QsciLexer* highlighter);
  int Encoding() const { return FEncoding; }
  void SetEncoding(int encoding) { FEncoding = encoding; }
  TLock Lock() const { return FLock; }
  void SetLock(TLock lock);

  // Modified by an edit, or marked so (a new encoding, a file gone from
  // disk): the control itself can only clear its flag.
  bool IsModified() const;
  void SetModified(bool modified);
  bool IsReadOnly() const;
  // The complete text (folded regions included).
  QString Text() const;
  // The name shown on the tab: the file name without folder, "*" when modified.
  QString TabCaption() const;

  // When the file was last read or written, to notice outside changes.
  void RememberDiskState();
  // True when the file on disk differs from what was read or written last
  // (changed, or gone: *gone tells which).
  bool ChangedOnDisk(bool* gone = nullptr) const;

 signals:
  void FileNameChanged(const QString& oldPath, const QString& newPath);
  void ModifiedChanged();

 private:
  QPointer<TEditorEx> FEditor;
  QString FFileName;
  bool FHasFile = false;
  int FDocType = -1;
  int FEncoding = -1;
  TLock FLock = lkNone;
  bool FMarkedModified = false;
  QDateTime FDiskTime;
  qint64 FDiskSize = -1;
};
