/*
 * Keeps the recently used folders as the lines of a text file, most recent first, and writes the
 * file after each change.
 */
#include "shell/uSettingHistory.h"

#include "shell/uAppContext.h"

TSettingHistory::TSettingHistory() : TSettingHistory(ProgramDir() + "History.txt") {}

TSettingHistory::TSettingHistory(const QString& fileName) : TBaseTxtSetting(fileName) {
  QStringList& lines = Lines();
  // Blank lines are dropped on read, and the cut keeps the first, most recent, lines.
  lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
  while (lines.size() > kMaxCount) lines.removeLast();
}

void TSettingHistory::Add(const QString& folder) {
  if (folder.trimmed().isEmpty()) return;
  QStringList& lines = Lines();
  if (!lines.isEmpty() && lines.first() == folder) return;
  int listed = -1;
  for (int i = 0; i < lines.size() && listed < 0; ++i)
    if (lines.at(i).compare(folder, Qt::CaseInsensitive) == 0) listed = i;
  // A listed folder is only moved; a new one added to nine drops the oldest.
  if (listed >= 0)
    lines.removeAt(listed);
  else if (lines.size() >= kMaxCount)
    lines.removeLast();
  lines.prepend(folder);
  Save();
}

void TSettingHistory::Clear() {
  Lines().clear();
  Save();
}
