/*
 * Routes the program's messages, questions and wait notices through one replaceable sink. The free
 * functions forward to Messages(), which returns the installed sink when one is set and otherwise
 * a built-in TScriptedMessages. TScriptedMessages appends every call to an entry list and takes
 * question answers from a first-in first-out queue. It also tracks whether a wait notice is open,
 * so text and step updates are recorded only between ShowWaiting or ShowProgress and CloseWait.
 */
#include "shell/uMessages.h"

#include <cstdio>

namespace {
// Being a function-local static, the recorder is constructed on its first use rather than at
// program start.
TScriptedMessages& BuiltInSink() {
  static TScriptedMessages sink;
  return sink;
}
TMessageSink* g_sink = nullptr;
}  // namespace

TMessageSink& Messages() { return g_sink ? *g_sink : BuiltInSink(); }
void SetMessages(TMessageSink* sink) { g_sink = sink; }

void ShowMsg(const QStringList& lines) { Messages().ShowMsg(lines); }
void ShowError(const QStringList& lines) { Messages().ShowError(lines); }
bool AskYesNo(const QStringList& lines) { return Messages().AskYesNo(lines); }
int AskYesNoCancel(const QStringList& lines) { return Messages().AskYesNoCancel(lines); }
int AskChangeID(const QStringList& lines) { return Messages().AskChangeID(lines); }
void ShowWaiting(const QString& text) { Messages().ShowWaiting(text); }
void SetWaitingText(const QString& text) { Messages().SetWaitingText(text); }
void ShowProgress(const QString& text, int maximum) { Messages().ShowProgress(text, maximum); }
void StepProgress(const QString& text, int step) { Messages().StepProgress(text, step); }
void CloseWait() { Messages().CloseWait(); }

void TScriptedMessages::Record(Kind kind, const QStringList& lines) {
  FEntries.append({kind, lines});
  if (!FEcho) return;
  // There is one label per Kind, in enum order, and the three question kinds share a label.
  static const char* const labels[] = {"", "error: ", "question: ", "question: ",
                                       "question: ", "", ""};
  // Wait and progress entries still go into FEntries above; they are only left out of the echo.
  if (kind == kWaiting || kind == kProgress) return;
  std::fprintf(stderr, "%s%s\n", labels[kind], qPrintable(lines.join(QLatin1Char('\n'))));
}

int TScriptedMessages::Answer(Kind kind, const QStringList& lines, int fallback) {
  Record(kind, lines);
  // Answers are taken in queue order whatever kind of question asks, so a test must queue them in
  // the order the questions arrive.
  return FAnswers.isEmpty() ? fallback : FAnswers.takeFirst();
}

void TScriptedMessages::ShowMsg(const QStringList& lines) { Record(kMsg, lines); }
void TScriptedMessages::ShowError(const QStringList& lines) { Record(kError, lines); }
bool TScriptedMessages::AskYesNo(const QStringList& lines) {
  // Any queued value other than mrYes, including mrOverwrite or an arbitrary number, reads as No.
  return Answer(kYesNo, lines, mrNo) == mrYes;
}
int TScriptedMessages::AskYesNoCancel(const QStringList& lines) {
  return Answer(kYesNoCancel, lines, mrCancel);
}
int TScriptedMessages::AskChangeID(const QStringList& lines) {
  return Answer(kChangeID, lines, mrCancelID);
}
void TScriptedMessages::ShowWaiting(const QString& text) {
  FWaitOpen = true;
  Record(kWaiting, {text});
}
void TScriptedMessages::SetWaitingText(const QString& text) {
  // An update that arrives with no wait open is dropped rather than recorded.
  if (FWaitOpen) Record(kWaiting, {text});
}
void TScriptedMessages::ShowProgress(const QString& text, int) {
  FWaitOpen = true;
  Record(kProgress, {text});
}
void TScriptedMessages::StepProgress(const QString& text, int) {
  if (FWaitOpen) Record(kProgress, {text});
}
// Nothing is recorded here; closing only stops later text and step updates from being recorded.
void TScriptedMessages::CloseWait() { FWaitOpen = false; }

QStringList TScriptedMessages::Errors() const {
  QStringList out;
  for (const Entry& e : FEntries)
    if (e.kind == kError) out << e.lines.join(QLatin1Char('\n'));
  return out;
}
QStringList TScriptedMessages::Messages() const {
  QStringList out;
  for (const Entry& e : FEntries)
    if (e.kind == kMsg) out << e.lines.join(QLatin1Char('\n'));
  return out;
}
int TScriptedMessages::Count(Kind kind) const {
  int n = 0;
  for (const Entry& e : FEntries) n += e.kind == kind;
  return n;
}
