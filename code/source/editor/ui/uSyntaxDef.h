#pragma once
// The highlighter of a document type, described by its syntax file in
// "Edit/DocumentTypes/": an ini file naming the highlighter in [Syntax]
// "Lexer" (JavaScript, HTML, CSS or JSON) and, in [Colors], text colors by
// the highlighter's style names ("Keyword=$00800000").
#include <QHash>
#include <QString>

class QsciLexer;

class TSyntaxDef {
 public:
  // False when the file is missing or names no known highlighter; the
  // type then has no highlighting.
  bool Load(const QString& path);
  bool IsValid() const { return !FLexer.isEmpty(); }
  const QString& LexerName() const { return FLexer; }
  // A new highlighter of this kind with the file's colors; nullptr when invalid.
  QsciLexer* CreateLexer() const;

 private:
  QString FLexer;
  QHash<QString, quint32> FColors;  // lower-case style name -> color
};
