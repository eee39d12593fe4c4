#pragma once
// The editor's Back and Forward history: the caret lines the user left,
// across documents. A move is recorded when the caret arrives on another
// line (or in another file) with no text selected; the place left goes onto
// the back list, and a Back command puts it onto the forward list.
#include <QList>
#include <functional>
#include <QString>

struct trBackOrFor {
  QString FileName;
  int Col = 0;
  int Line = 0;
  bool operator==(const trBackOrFor&) const = default;
};

class TNavHistory {
 public:
  static constexpr int kMaxEntries = 20;
  enum TDirection { ndIdle = -1, ndBack = 0, ndForward = 1 };

  // The caret of `file` is now on `line` (1-based); `selecting` while text
  // is selected, when nothing is recorded.
  void CaretMoved(const QString& file, int line, bool selecting);

  const QList<trBackOrFor>& BackList() const { return FBack; }
  const QList<trBackOrFor>& ForwardList() const { return FForward; }
  const trBackOrFor& LastPos() const { return FLastPos; }

  // Back (list 0) and Forward (list 1): entries are taken from the newest
  // down; `open` opens an entry's file and moves to its line, and returns
  // false when the file cannot be opened, so the next newest is tried.
  // The place left is then recorded once, on the opposite list.
  bool Navigate(TDirection list, const std::function<bool(const trBackOrFor&)>& open);
  TDirection NavigatingDir() const { return FNavigating; }

  // A document was renamed or saved under a new path.
  void FileRenamed(const QString& oldPath, const QString& newPath);

 private:
  void Push(QList<trBackOrFor>& list, const trBackOrFor& entry);

  QList<trBackOrFor> FBack;
  QList<trBackOrFor> FForward;
  trBackOrFor FLastPos;
  TDirection FNavigating = ndIdle;
};
