#pragma once
// The open documents of the code editor, in the order of their tabs, with
// the counter of new documents and the Back/Forward history. Every way of
// opening a file goes through OpenFile.
#include <QList>
#include <QObject>
#include <QPointer>

#include "editor/uNavHistory.h"
#include "editor/ui/uDocument.h"

class QTabWidget;
class TfrmMain_edit;

class TDocumentFactory : public QObject {
  Q_OBJECT
 public:
  TDocumentFactory(TfrmMain_edit& window, QTabWidget* tabs);
  ~TDocumentFactory() override;

  const QList<TDocument*>& Documents() const { return FDocuments; }
  int Count() const { return FDocuments.size(); }
  TDocument* Document(int index) const { return FDocuments.value(index); }
  TDocument* Current() const { return FCurrent; }
  int NewCounter() const { return FNewCounter; }
  TNavHistory& History() { return FHistory; }

  // A new empty document named after the counter and the default type's
  // extension, in the default encoding; it becomes current.
  TDocument* NewDocument();
  // Activates the document of this path (letter case ignored) or opens the
  // file in a new tab. A missing or unreadable file is told in the status
  // bar and gives false; a file that is not valid in any encoding opens
  // read-only, with a message.
  bool OpenFile(const QString& path);
  TDocument* FindDocument(const QString& path) const;
  bool AnyModified() const;
  // Saves every modified document in tab order; false when one failed.
  bool SaveAll();
  // Writes the document in its encoding (a document without a file asks for
  // one). A failure is reported and leaves the document modified and the
  // file on disk as it was.
  bool SaveDocument(TDocument* doc);
  // Closes the modified documents from the last to the first, asking when
  // `ask` is set; false as soon as one answer is Cancel. Then closes the rest.
  bool CloseAll(bool forced, bool ask);
  // 6 saved, 7 not saved, 2 cancelled (the document stays open). Cancel
  // counts as No when `forced`; a save that fails always keeps it open.
  int CloseDocument(TDocument* doc, bool forced, bool ask);
  // Makes the document current (nothing when it already is, by path).
  void Activate(TDocument* doc, bool full);

  // Reads the file again into the document (after an outside change).
  bool Reload(TDocument* doc);
  // Looks for files changed or removed by another program: an unmodified
  // document is reloaded, a modified one asks first.
  void CheckDiskChanges();

  // Back and Forward.
  bool GoBack();
  bool GoForward();

 signals:
  void CurrentChanged(TDocument* doc);
  // Status bar, captions and commands need a refresh.
  void StatusChanged();
  void DocumentSaved(TDocument* doc);
  void DocumentClosed(const QString& path);
  void CharTyped(TDocument* doc, QChar c);

 private:
  TDocument* CreateDocument();
  void LoadInto(TDocument* doc, const QString& path, const struct TDecodedText& decoded);
  void ApplyDocType(TDocument* doc);
  void CaretLineChanged(TDocument* doc);
  void RefreshTab(TDocument* doc);
  bool Navigate(TNavHistory::TDirection direction);

  TfrmMain_edit& FWindow;
  QTabWidget* FTabs;
  QList<TDocument*> FDocuments;
  QPointer<TDocument> FCurrent;
  int FNewCounter = 1;
  TNavHistory FHistory;
  bool FCheckingDisk = false;
};
