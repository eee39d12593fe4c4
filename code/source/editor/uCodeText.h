#pragma once
// Text rules of the code editor's commands that need no editor: the
// characters of dotted names, the line comment toggle and the indentation
// of Format.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Letters (of any script), digits, "_" and "." form the dotted names that
// completion looks at.
bool IsChainChar(QChar c);
// The same without ".": the characters of one identifier.
bool IsIdentifierChar(QChar c);

// The dotted name that ends at `index` (0-based caret position in the
// line); empty when the caret stands beyond the end of the line.
QString WordBeforeIndex(const QString& line, int index);
// WordBeforeIndex followed by the identifier characters right of the caret.
QString WordAtIndex(const QString& line, int index);

// The edit that toggles a line comment on one line.
struct TCommentEdit {
  enum TKind { ckNone, ckInsert, ckRemove } Kind = ckNone;
  int Position = 0;  // 0-based index in the line: insert "//" there, or remove the two characters there
};
// A line blank after its leading blanks is left alone. Otherwise, when the
// first "//" stands at or before the first visible character it is
// removed; else "//" goes in front of that character.
TCommentEdit LineCommentEdit(const QString& line);

// Format: every line loses its leading blanks and tabs, then a non-empty
// line gets one tab per region (first line, last line; 0-based) that
// encloses it strictly.
QStringList IndentByRegions(const QStringList& lines, const QList<QPair<int, int>>& regions);
