#pragma once
// The one road by which every user-facing message, question and wait notice
// travels. The IDE installs the dialog implementation; tests and the
// command-line tool install TScriptedMessages, which records and answers.
#include <QString>
#include <QStringList>
#include <QList>
#include <stdexcept>

// Return codes of the questions (the values the callers compare against).
enum TMsgResult {
  mrOverwrite = 1,  // AskChangeID
  mrExchange = 2,   // AskChangeID
  mrCancelID = 3,   // AskChangeID
  mrCancel = 2,     // AskYesNoCancel
  mrYes = 6,
  mrNo = 7,
};

class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowMsg(const QStringList& lines) = 0;
  virtual void ShowError(const QStringList& lines) = 0;
  virtual bool AskYesNo(const QStringList& lines) = 0;
  virtual int AskYesNoCancel(const QStringList& lines) = 0;  // 6, 7 or 2
  virtual int AskChangeID(const QStringList& lines) = 0;     // 1, 2 or 3
  // Wait window.
  virtual void ShowWaiting(const QString& text) = 0;
  virtual void SetWaitingText(const QString& text) = 0;
  virtual void ShowProgress(const QString& text, int maximum) = 0;
  virtual void StepProgress(const QString& text, int step) = 0;
  virtual void CloseWait() = 0;
};

// The sink in force; never null (a TScriptedMessages until someone installs another).
TMessageSink& Messages();
// Installs a sink (not owned); nullptr restores the built-in recorder.
void SetMessages(TMessageSink* sink);

// Short forms used throughout the program.
void ShowMsg(const QStringList& lines);
void ShowError(const QStringList& lines);
bool AskYesNo(const QStringList& lines);
int AskYesNoCancel(const QStringList& lines);
int AskChangeID(const QStringList& lines);
void ShowWaiting(const QString& text);
void SetWaitingText(const QString& text);
void ShowProgress(const QString& text, int maximum);
void StepProgress(const QString& text, int step);
void CloseWait();

// Records every message and answers questions from a queue of prepared
// answers; with an empty queue it gives the answer that changes nothing
// (No / Cancel / Cancel). Optionally echoes everything to stderr.
class TScriptedMessages : public TMessageSink {
 public:
  enum Kind { kMsg, kError, kYesNo, kYesNoCancel, kChangeID, kWaiting, kProgress };
  struct Entry {
    Kind kind;
    QStringList lines;
  };

  void ShowMsg(const QStringList& lines) override;
  void ShowError(const QStringList& lines) override;
  bool AskYesNo(const QStringList& lines) override;
  int AskYesNoCancel(const QStringList& lines) override;
  int AskChangeID(const QStringList& lines) override;
  void ShowWaiting(const QString& text) override;
  void SetWaitingText(const QString& text) override;
  void ShowProgress(const QString& text, int maximum) override;
  void StepProgress(const QString& text, int step) override;
  void CloseWait() override;

  void QueueAnswer(int answer) { FAnswers.append(answer); }
  void SetEchoToStderr(bool echo) { FEcho = echo; }
  const QList<Entry>& Entries() const { return FEntries; }
  QStringList Errors() const;    // lines of every ShowError, joined per call
  QStringList Messages() const;  // lines of every ShowMsg, joined per call
  int Count(Kind kind) const;
  bool WaitOpen() const { return FWaitOpen; }
  void Clear() { FEntries.clear(); FAnswers.clear(); }

 private:
  int Answer(Kind kind, const QStringList& lines, int fallback);
  void Record(Kind kind, const QStringList& lines);
  QList<Entry> FEntries;
  QList<int> FAnswers;
  bool FEcho = false;
  bool FWaitOpen = false;
};

// Installs a TScriptedMessages for the lifetime of the object (tests).
class TScopedScriptedMessages : public TScriptedMessages {
 public:
  TScopedScriptedMessages() { SetMessages(this); }
  ~TScopedScriptedMessages() override { SetMessages(nullptr); }
};

// Raised by a model setter for a value outside its domain; the property
// editors show it as "Invalid_PropValue".
class InvalidValueError : public std::runtime_error {
 public:
  explicit InvalidValueError(const QString& what = QString())
      : std::runtime_error(what.toStdString()) {}
};
