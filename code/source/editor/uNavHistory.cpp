/*
 * Keeps two capped caret-position lists, back and forward, shared across documents. CaretMoved
 * pushes the previous position onto the back list whenever the caret lands somewhere new. Navigate
 * pops the newest entry of one list, lets the caller's callback open it, and pushes the position
 * left onto the other list. FNavigating is set only around that callback, so caret moves it causes
 * merely update FLastPos.
 */
#include "editor/uNavHistory.h"

void TNavHistory::Push(QList<trBackOrFor>& list, const trBackOrFor& entry) {
  // Removing an equal file and line first keeps each place once and moves it to the newest end;
  // the column is not compared.
  list.removeIf([&](const trBackOrFor& e) { return e.FileName == entry.FileName && e.Line == entry.Line; });
  if (list.size() >= kMaxEntries) list.removeFirst();
  list.append(entry);
}

void TNavHistory::CaretMoved(const QString& file, int line, bool selecting) {
  // While Back or Forward runs, only its destination counts.
  if (FNavigating != ndIdle) {
    FLastPos = {file, 1, line};
    return;
  }
  if (selecting) return;
  if (FLastPos.FileName == file && FLastPos.Line == line) return;
  if (!FLastPos.FileName.isEmpty() && FLastPos.Col > 0 && FLastPos.Line > 0)
    Push(FBack, FLastPos);
  FLastPos = {file, 1, line};
}

bool TNavHistory::Navigate(TDirection list, const std::function<bool(const trBackOrFor&)>& open) {
  QList<trBackOrFor>& entries = list == ndBack ? FBack : FForward;
  QList<trBackOrFor>& opposite = list == ndBack ? FForward : FBack;
  while (!entries.isEmpty()) {
    const trBackOrFor entry = entries.takeLast();
    const trBackOrFor left = FLastPos;
    FNavigating = list;
    const bool opened = open(entry);
    FNavigating = ndIdle;
    if (!opened) continue;
    // The place left goes onto the other list once, so that Forward returns
    // to it, whichever documents the jump activated on its way.
    const bool moved = left.FileName != FLastPos.FileName || left.Line != FLastPos.Line;
    if (moved && !left.FileName.isEmpty() && left.Line > 0) Push(opposite, left);
    return true;
  }
  return false;
}

void TNavHistory::FileRenamed(const QString& oldPath, const QString& newPath) {
  for (QList<trBackOrFor>* list : {&FBack, &FForward})
    for (trBackOrFor& e : *list)
      if (e.FileName == oldPath) e.FileName = newPath;
  if (FLastPos.FileName == oldPath) FLastPos.FileName = newPath;
}
