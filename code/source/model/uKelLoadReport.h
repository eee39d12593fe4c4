#pragma once
// What an open could not load, by file and ID. Loading never stops for a
// value or an object it cannot take: the setter's message is kept here
// with the file being read and the ID of the object, the value or object is
// skipped, and the rest loads. After the open the report is shown once, as
// one message (a window in the IDE, warnings on the command line).
#include <QList>
#include <QString>
#include <QStringList>

#include "shell/uMessages.h"

class TKelLoadReport {
 public:
  // The file being read (as shown: "save/Layer00005.xml") and the ID of the
  // object being read (its text in the file; empty for none).
  void SetFile(const QString& file) { FFile = file; FObjectId.clear(); }
  void SetObject(const QString& id) { FObjectId = id; }
  const QString& File() const { return FFile; }

  // A line for the current file and object: something of it was not loaded.
  void Add(const QString& text);
  // A line for the current file and object about something that was loaded
  // and is kept as the file has it, but needs the user's attention.
  void AddNote(const QString& text);
  // A line for another file (no object).
  void AddForFile(const QString& file, const QString& text);

  bool IsEmpty() const { return FLines.isEmpty(); }
  const QStringList& Lines() const { return FLines; }
  // Whether something of this file could not be loaded.
  bool HasProblems(const QString& file) const { return FFiles.contains(file); }
  void Clear();

  // Shows the report as one message headed by "Msg_LoadReport"; nothing when
  // it is empty.
  void Show() const;

 private:
  QString FFile;
  QString FObjectId;
  QStringList FLines;
  QStringList FFiles;
};

// While it lives, the messages that setters and readers show (errors and
// information) go into the report instead of a window each; wait-window
// calls and questions go on to the sink that was in force.
class TKelLoadCapture : public TMessageSink {
 public:
  explicit TKelLoadCapture(TKelLoadReport& report);
  ~TKelLoadCapture() override;
  TKelLoadCapture(const TKelLoadCapture&) = delete;
  TKelLoadCapture& operator=(const TKelLoadCapture&) = delete;

  void ShowMsg(const QStringList& lines) override;
  void ShowError(const QStringList& lines) override;
  bool AskYesNo(const QStringList& lines) override { return FOuter.AskYesNo(lines); }
  int AskYesNoCancel(const QStringList& lines) override { return FOuter.AskYesNoCancel(lines); }
  int AskChangeID(const QStringList& lines) override { return FOuter.AskChangeID(lines); }
  void ShowWaiting(const QString& text) override { FOuter.ShowWaiting(text); }
  void SetWaitingText(const QString& text) override { FOuter.SetWaitingText(text); }
  void ShowProgress(const QString& text, int maximum) override { FOuter.ShowProgress(text, maximum); }
  void StepProgress(const QString& text, int step) override { FOuter.StepProgress(text, step); }
  void CloseWait() override { FOuter.CloseWait(); }

 private:
  TKelLoadReport& FReport;
  TMessageSink& FOuter;
  TMessageSink* FInstalled;
};
