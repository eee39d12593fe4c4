/*
 * Plain string helpers for editor commands: the dotted name around a caret, the edit that toggles
 * a line comment, and re-indentation of lines by nested regions. They work on strings and indexes
 * only.
 */
#include "editor/uCodeText.h"

#include <QList>

// Combining marks count too, so an identifier written with marks stays one word.
bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

bool IsChainChar(QChar c) { return IsIdentifierChar(c) || c == QLatin1Char('.'); }

// An index equal to the line length is allowed: "x = a.b" at index 7 gives "a.b".
QString WordBeforeIndex(const QString& line, int index) {
  if (index < 0 || index > line.size()) return QString();
  int start = index;
  while (start > 0 && IsChainChar(line.at(start - 1))) --start;
  return line.mid(start, index - start);
}

QString WordAtIndex(const QString& line, int index) {
  if (index < 0 || index > line.size()) return QString();
  int end = index;
  while (end < line.size() && IsIdentifierChar(line.at(end))) ++end;
  // With "foo.bar(" and caret 5, the part before is "foo.b" and the part after is "ar", which
  // gives "foo.bar".
  return WordBeforeIndex(line, index) + line.mid(index, end - index);
}

TCommentEdit LineCommentEdit(const QString& line) {
  int first = 0;
  while (first < line.size() && (line.at(first).unicode() <= 32 || line.at(first).unicode() == 127)) ++first;
  if (first >= line.size()) return {};
  const int slashes = line.indexOf(QLatin1String("//"));
  // Only the first "//" is checked: "  // x" removes at 2, while "a // x" inserts at 0, so a
  // trailing comment does not block commenting.
  if (slashes >= 0 && first >= slashes) return {TCommentEdit::ckRemove, slashes};
  return {TCommentEdit::ckInsert, first};
}

QStringList IndentByRegions(const QStringList& lines, const QList<QPair<int, int>>& regions) {
  // Depth changes by line: +1 after a region's first line, -1 at its last.
  QList<int> delta(lines.size() + 1, 0);
  for (const auto& [first, last] : regions) {
    if (last - first < 2 || first < 0 || last > lines.size()) continue;
    delta[first + 1] += 1;
    delta[last] -= 1;
  }
  QStringList out;
  out.reserve(lines.size());
  int depth = 0;
  for (int i = 0; i < lines.size(); ++i) {
    depth += delta[i];
    const QString& line = lines.at(i);
    int start = 0;
    while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t'))) ++start;
    const QString body = line.mid(start);
    // A line of only blanks and tabs comes out empty.
    out << (body.isEmpty() ? body : QString(depth, QLatin1Char('\t')) + body);
  }
  return out;
}
