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

// Whether a piece of text is a given literal; the literal's length is known
// when compiling, so this is the cheap comparison the reader makes a great
// many times.
template <size_t M>
inline bool TextIs(QStringView text, const char16_t (&literal)[M]) {
  if (text.size() != qsizetype(M - 1)) return false;
  for (size_t k = 0; k + 1 < M; ++k)
    if (text[qsizetype(k)].unicode() != literal[k]) return false;
  return true;
}

bool IsJsReservedWord(QStringView word);
// Characters that may start or continue an identifier ("$" and "_" included).
bool IsJsIdentStart(QChar c);
bool IsJsIdentPart(QChar c);
