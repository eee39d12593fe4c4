#pragma once
// Cuts JavaScript text into tokens. Comments go to a list of their own, and
// line breaks and blanks are not tokens: a token only records whether a line
// break came before it, which is all that statement ends need. Every piece of
// text, however broken (unterminated strings, comments, templates or regular
// expressions, binary bytes), gives tokens in one linear pass.
#include <QString>
#include <QStringView>
#include <vector>

enum class TJsTokenKind : quint8 {
  Identifier,  // also built-in object names and contextual words (async, get, of, ...)
  Reserved,    // a reserved word: function, var, this, if, return, ...
  Number,
  String,      // quoted string, quotes included
  Template,    // template string, backquotes and embedded expressions included
  Regex,       // regular expression literal
  Symbol,      // punctuation; compound operators are one token
  Other,       // anything else
};

struct TJsToken {
  TJsTokenKind Kind = TJsTokenKind::Other;
  bool LineBreakBefore = false;
  qint32 Pos = 0;
  qint32 Len = 0;
};

struct TJsComment {
  qint32 Pos = 0;
  qint32 Len = 0;
  bool LineBreakBefore = false;  // the comment starts its line
};

struct TJsTokens {
  std::vector<TJsToken> Tokens;
  std::vector<TJsComment> Comments;
};

TJsTokens TokenizeJs(QStringView text);
bool IsJsReservedWord(QStringView word);
// Characters that may start or continue an identifier ("$" and "_" included).
bool IsJsIdentStart(QChar c);
bool IsJsIdentPart(QChar c);
