/*
 * Gathers load messages as "file: text ID:id" lines. It keeps the set of files that had something
 * skipped, and shows the lines once as a single message capped at a hundred lines. TKelLoadCapture
 * installs itself as the message sink for its lifetime and turns each shown message or error into
 * a report line. It restores the previous sink when it is destroyed.
 */
#include "model/uKelLoadReport.h"

#include "model/uKelBase.h"

namespace {

// A report longer than this shows its first lines and how many more there are.
constexpr int kShownLines = 100;

}  // namespace

void TKelLoadReport::Add(const QString& text) {
  AddNote(text);
  // Only Add marks the file as having problems; AddNote adds the same line, but HasProblems stays
  // false for a file that only has notes.
  if (!FFiles.contains(FFile)) FFiles.append(FFile);
}

void TKelLoadReport::AddNote(const QString& text) {
  QString line = FFile + QStringLiteral(": ") + text;
  // The ID suffix is added only while an object is set; SetFile clears it, so the first lines of a
  // new file carry no stale ID.
  if (!FObjectId.isEmpty()) line += QStringLiteral(" ID:") + FObjectId;
  FLines.append(line);
}

void TKelLoadReport::AddForFile(const QString& file, const QString& text) {
  FLines.append(file + QStringLiteral(": ") + text);
  if (!FFiles.contains(file)) FFiles.append(file);
}

void TKelLoadReport::Clear() {
  FFile.clear();
  FObjectId.clear();
  FLines.clear();
  FFiles.clear();
}

void TKelLoadReport::Show() const {
  if (FLines.isEmpty()) return;
  QStringList lines{KelMsgText(QStringLiteral("Msg_LoadReport"))};
  lines += FLines.mid(0, kShownLines);
  if (FLines.size() > kShownLines)
    lines << KelMsgText(QStringLiteral("Msg_LoadMore"))
                 .replace(QStringLiteral("{n}"), QString::number(FLines.size() - kShownLines));
  ShowMsg(lines);
}

TKelLoadCapture::TKelLoadCapture(TKelLoadReport& report)
    : FReport(report), FOuter(Messages()), FInstalled(&Messages()) {
  SetMessages(this);
}

TKelLoadCapture::~TKelLoadCapture() { SetMessages(FInstalled); }

// Multi-line messages become one report line joined with spaces, tagged with the current file and
// object.
void TKelLoadCapture::ShowMsg(const QStringList& lines) { FReport.Add(lines.join(QLatin1Char(' '))); }

void TKelLoadCapture::ShowError(const QStringList& lines) { FReport.Add(lines.join(QLatin1Char(' '))); }
