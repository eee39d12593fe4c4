/*
 * Holds the items in memory. Add and Clear change only memory, Save writes the list back by
 * replacing the whole section, and Load and SetSettings read it again from the settings. Keys are
 * numbered from 1.
 */
#include "editor/uMRUList.h"

#include "editor/uEditorSettings.h"

namespace {
QString ItemKey(int n) { return QStringLiteral("MRUItem") + QString::number(n); }
}  // namespace

TMRUList::TMRUList(TEditorSettings* settings, const QString& section, int capacity)
    : FSettings(settings), FSection(section), FCapacity(qMax(0, capacity)) {}

void TMRUList::SetSettings(TEditorSettings* settings) {
  FSettings = settings;
  Load();
}

void TMRUList::Add(const QString& text) {
  if (text.isEmpty()) return;
  // Removing from the back keeps the remaining indexes valid while deleting.
  for (int i = FItems.size() - 1; i >= 0; --i)
    if (FItems.at(i).compare(text, Qt::CaseInsensitive) == 0) FItems.removeAt(i);
  FItems.prepend(text);
  while (FItems.size() > FCapacity) FItems.removeLast();
}

void TMRUList::Clear() { FItems.clear(); }

void TMRUList::Load() {
  FItems.clear();
  if (!FSettings) return;
  // Reading stops at the first missing key. Empty values are skipped, so the next Save renumbers
  // the items without gaps.
  for (int n = 1; n <= FCapacity && FSettings->ValueExists(FSection, ItemKey(n)); ++n) {
    const QString item = FSettings->ReadString(FSection, ItemKey(n));
    if (!item.isEmpty()) FItems << item;
  }
}

bool TMRUList::Save() const {
  if (!FSettings) return false;
  QStringList lines;
  for (int i = 0; i < FItems.size(); ++i) lines << ItemKey(i + 1) + QLatin1Char('=') + FItems.at(i);
  return FSettings->WriteSection(FSection, lines);
}

QString TMRUList::Label(int n) {
  if (n >= 1 && n <= 9) return QString::number(n);
  // Label(10) gives "A" and Label(36) wraps back to "A"; the double modulo keeps numbers below 10
  // inside the letters as well.
  return QString(QChar(u'A' + ((n - 10) % 26 + 26) % 26));
}
