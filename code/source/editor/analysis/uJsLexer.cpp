/*
 * Splits JavaScript text into tokens and comments in one left-to-right pass. TokenizeJs dispatches
 * on the current character to scanners for strings, templates, numbers, regular expressions and
 * symbols, each returning the index just past its token. Every token is recorded with its kind,
 * start, length and whether a line break preceded it. Comments go to a separate list, so they
 * never influence the tokens. Whether "/" starts a regular expression is decided from the last
 * token already produced.
 */
#include "editor/analysis/uJsLexer.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029); }

// Counts the no-break space, the byte-order mark and every other non-ASCII space as blank, but
// never a line break, which must still set the line-break flag.
bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0xA0) || c == QChar(0xFEFF) ||
         (c.unicode() > 0x7F && c.isSpace() && !IsLineBreak(c));
}

// Compound operators, longest first.
constexpr std::u16string_view kSymbols[] = {
    u">>>=", u"===", u"!==", u"**=", u"<<=", u">>=", u">>>", u"...", u"&&=", u"||=", u"\?\?=",
    u"==",   u"!=",  u"<=",  u">=",  u"&&",  u"||",  u"\?\?", u"?.",  u"=>",  u"++",  u"--",
    u"+=",   u"-=",  u"*=",  u"/=",  u"%=",  u"&=",  u"|=",  u"^=",  u"**",  u"<<",  u">>"};

// Only characters listed here become Symbol tokens; any other unmatched character becomes a
// one-character Other token.
constexpr std::u16string_view kSymbolStarts = u"{}()[];,<>+-*/%&|^!~?:=.@";

int SymbolLength(QStringView text, int pos) {
  const char16_t first = text[pos].unicode();
  // The first match wins, hence the longest-first order: in ">>>=" the four-character entry is
  // tried before ">>>" and ">>".
  for (std::u16string_view symbol : kSymbols) {
    if (symbol[0] != first || pos + qsizetype(symbol.size()) > text.size()) continue;
    bool same = true;
    for (size_t k = 1; k < symbol.size() && same; ++k) same = text[pos + qsizetype(k)].unicode() == symbol[k];
    if (!same) continue;
    // "?." followed by a digit is "?" then a number ("a?.5:1").
    if (symbol == u"?." && pos + 2 < text.size() && text[pos + 2].isDigit()) continue;
    return int(symbol.size());
  }
  // No compound operator matched, so the symbol is the single character.
  return 1;
}

// A "/" starts a regular expression unless the token before it ends an
// operand (a name, a literal, a closing bracket).
bool RegexAllowedAfter(const TJsTokens& out, QStringView text) {
  // At the start of the text, nothing can be divided, so "/" begins a regular expression.
  if (out.Tokens.empty()) return true;
  const TJsToken& last = out.Tokens.back();
  const QStringView word = text.mid(last.Pos, last.Len);
  switch (last.Kind) {
    case TJsTokenKind::Identifier:
    case TJsTokenKind::Number:
    case TJsTokenKind::String:
    case TJsTokenKind::Template:
    case TJsTokenKind::Regex:
      return false;
    // Words such as "return" or "typeof" are followed by an operand, so "/" there starts a regular
    // expression; the listed words are values themselves.
    case TJsTokenKind::Reserved:
      return !(TextIs(word, u"this") || TextIs(word, u"super") || TextIs(word, u"true") || TextIs(word, u"false") || TextIs(word, u"null"));
    case TJsTokenKind::Symbol:
      return !(TextIs(word, u")") || TextIs(word, u"]") || TextIs(word, u"}") || TextIs(word, u"++") || TextIs(word, u"--"));
    default:
      return true;
  }
}

// Scans a regular expression literal starting at the "/"; returns its end or
// -1 when the line ends first (then the "/" is a plain symbol).
int ScanRegex(QStringView text, int pos) {
  const int n = int(text.size());
  bool inClass = false;
  int i = pos + 1;
  if (i < n && (text[i] == u'/' || text[i] == u'*')) return -1;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (IsLineBreak(c)) return -1;
    if (c == u'\\') {
      ++i;
      continue;
    }
    // Inside a character class "/" does not close the literal: "/[/]x/g" ends after "g".
    if (c == u'[') inClass = true;
    else if (c == u']') inClass = false;
    else if (c == u'/' && !inClass) break;
  }
  if (i >= n) return -1;
  // Steps past the closing "/" so that the flags are included in the token.
  ++i;
  while (i < n && IsJsIdentPart(text[i])) ++i;  // flags
  return i;
}

// A quoted string ends at its closing quote or, unterminated, at the line end.
int ScanString(QStringView text, int pos) {
  const int n = int(text.size());
  const QChar quote = text[pos];
  int i = pos + 1;
  while (i < n) {
    const QChar c = text[i];
    if (c == u'\\') {
      // A backslash skips the escaped character. A backslash before CR LF skips all three, so a
      // line continuation keeps the string open.
      i += (i + 2 < n && text[i + 1] == u'\r' && text[i + 2] == u'\n') ? 3 : 2;
      continue;
    }
    if (c == quote) return i + 1;
    // The line break itself is left unread, so the tokenizer still sees it and flags the next
    // token.
    if (c == u'\n' || c == u'\r') return i;
    ++i;
  }
  return n;
}

// Declared ahead because template scanning and expression scanning call each other.
int ScanTemplate(QStringView text, int pos, int nesting = 0);

// Templates nested deeper than this are read as plain text to their end, so
// that crafted input cannot exhaust the stack.
constexpr int kMaxTemplateNesting = 32;

// Skips the expression of "${...}" from just after "${"; returns the index
// after its "}" (or the text end). Nested strings, templates and comments are
// skipped as wholes so their braces do not count.
int ScanTemplateExpression(QStringView text, int i, int nesting) {
  const int n = int(text.size());
  // Nesting grows by one per template inside an expression. Beyond the limit, the rest of the text
  // is treated as part of the template.
  if (nesting > kMaxTemplateNesting) return n;
  // Depth starts at 1 for the brace of "${". In "${ {a:1} }" the inner braces go to 2 and back to
  // 1, and the last brace ends the expression.
  int depth = 1;
  while (i < n) {
    const QChar c = text[i];
    if (c == u'{') {
      ++depth;
      ++i;
    } else if (c == u'}') {
      ++i;
      if (--depth == 0) return i;
    } else if (c == u'"' || c == u'\'') {
      i = ScanString(text, i);
    } else if (c == u'`') {
      i = ScanTemplate(text, i, nesting + 1);
    } else if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
      while (i < n && !IsLineBreak(text[i])) ++i;
    } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
      const int end = int(text.indexOf(u"*/", i + 2));
      i = end < 0 ? n : end + 2;
    } else {
      ++i;
    }
  }
  return n;
}

// A template string ends at its closing backquote or at the text end.
int ScanTemplate(QStringView text, int pos, int nesting) {
  const int n = int(text.size());
  int i = pos + 1;
  while (i < n) {
    const QChar c = text[i];
    if (c == u'\\') {
      // Skipping the escaped character stops "\`" and "\${" from ending the template or opening an
      // expression.
      i += 2;
    } else if (c == u'`') {
      return i + 1;
    } else if (c == u'$' && i + 1 < n && text[i + 1] == u'{') {
      i = ScanTemplateExpression(text, i + 2, nesting);
    } else {
      ++i;
    }
  }
  return n;
}

int ScanNumber(QStringView text, int pos) {
  const int n = int(text.size());
  int i = pos;
  // With a 0x, 0o or 0b prefix, letters, digits and "_" are taken, which covers hex digits and a
  // trailing "n".
  if (text[i] == u'0' && i + 1 < n && std::u16string_view(u"xXoObB").find(text[i + 1].unicode()) != std::u16string_view::npos) {
    i += 2;
    while (i < n && (text[i].isLetterOrNumber() || text[i] == u'_')) ++i;
    return i;
  }
  while (i < n) {
    const QChar c = text[i];
    if (c.isDigit() || c == u'.' || c == u'_' || c == u'n') {
      ++i;
    } else if ((c == u'e' || c == u'E')) {
      ++i;
      if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    } else {
      break;
    }
  }
  return i;
}

}  // namespace

bool IsJsIdentStart(QChar c) {
  // Non-ASCII combining marks may start a name; ASCII characters other than letters, "_" and "$"
  // may not.
  return c.isLetter() || c == u'_' || c == u'$' || (c.unicode() > 0x7F && c.isMark());
}

bool IsJsIdentPart(QChar c) {
  return IsJsIdentStart(c) || c.isDigit() || c.isMark() || c == QChar(0x200C) || c == QChar(0x200D);
}

bool IsJsReservedWord(QStringView word) {
  // Cheap rejection first: every listed word is 2 to 10 characters long, from "do" to
  // "instanceof", and starts with a lowercase letter.
  if (word.size() < 2 || word.size() > 10 || !word[0].isLower()) return false;
  // Sorted, for a binary search.
  static const std::u16string_view kReserved[] = {
      u"await", u"break", u"case", u"catch", u"class", u"const", u"continue", u"debugger", u"default",
      u"delete", u"do", u"else", u"enum", u"export", u"extends", u"false", u"finally", u"for",
      u"function", u"if", u"import", u"in", u"instanceof", u"let", u"new", u"null", u"return", u"super",
      u"switch", u"this", u"throw", u"true", u"try", u"typeof", u"var", u"void", u"while", u"with", u"yield"};
  // Views the same UTF-16 data as char16_t so it compares directly with the sorted table.
  const std::u16string_view key(reinterpret_cast<const char16_t*>(word.data()), size_t(word.size()));
  return std::binary_search(std::begin(kReserved), std::end(kReserved), key);
}

TJsTokens TokenizeJs(QStringView text) {
  TJsTokens out;
  // The reservation is only a size guess: about one token per four characters, plus a few.
  out.Tokens.reserve(text.size() / 4 + 16);
  const int n = int(text.size());
  // Starts true, so the first token counts as starting a line.
  bool lineBreak = true;
  int i = 0;
  // A "#!" line at the very start is a comment.
  if (n >= 2 && text[0] == u'#' && text[1] == u'!') {
    while (i < n && !IsLineBreak(text[i])) ++i;
    // The "#!" comment begins at offset 0 with the line-break flag set.
    out.Comments.push_back({0, i, true});
  }
  auto push = [&](TJsTokenKind kind, int start, int end) {
    out.Tokens.push_back({kind, lineBreak, start, end - start});
    lineBreak = false;
  };
  while (i < n) {
    const QChar c = text[i];
    if (IsLineBreak(c)) {
      lineBreak = true;
      ++i;
      continue;
    }
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    const int start = i;
    if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
      while (i < n && !IsLineBreak(text[i])) ++i;
      out.Comments.push_back({start, i - start, lineBreak});
      continue;
    }
    if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
      const int end = int(text.indexOf(u"*/", i + 2));
      i = end < 0 ? n : end + 2;
      out.Comments.push_back({start, i - start, lineBreak});
      // A block comment that spans lines makes the next token count as following a line break.
      for (int k = start; k < i; ++k)
        if (IsLineBreak(text[k])) {
          lineBreak = true;
          break;
        }
      continue;
    }
    if (IsJsIdentStart(c) || (c == u'\\' && i + 1 < n && text[i + 1] == u'u')) {
      ++i;
      while (i < n && (IsJsIdentPart(text[i]) || text[i] == u'\\')) ++i;
      const bool reserved = IsJsReservedWord(text.mid(start, i - start));
      push(reserved ? TJsTokenKind::Reserved : TJsTokenKind::Identifier, start, i);
      continue;
    }
    // "#name" becomes one Identifier token that includes the "#".
    if (c == u'#' && i + 1 < n && IsJsIdentStart(text[i + 1])) {  // private class member
      i += 2;
      while (i < n && IsJsIdentPart(text[i])) ++i;
      push(TJsTokenKind::Identifier, start, i);
      continue;
    }
    if (c.isDigit() || (c == u'.' && i + 1 < n && text[i + 1].isDigit())) {
      i = ScanNumber(text, i);
      push(TJsTokenKind::Number, start, i);
      continue;
    }
    if (c == u'"' || c == u'\'') {
      i = ScanString(text, i);
      push(TJsTokenKind::String, start, i);
      continue;
    }
    if (c == u'`') {
      i = ScanTemplate(text, i);
      push(TJsTokenKind::Template, start, i);
      continue;
    }
    // When no regular expression fits, or its scan fails, the "/" falls through and is read as a
    // division symbol.
    if (c == u'/' && RegexAllowedAfter(out, text)) {
      const int end = ScanRegex(text, i);
      if (end > 0) {
        i = end;
        push(TJsTokenKind::Regex, start, i);
        continue;
      }
    }
    if (c.unicode() < 128 && kSymbolStarts.find(c.unicode()) != std::u16string_view::npos) {
      i += SymbolLength(text, i);
      push(TJsTokenKind::Symbol, start, i);
      continue;
    }
    // A character no scanner accepts is kept as a one-character Other token.
    ++i;
    push(TJsTokenKind::Other, start, i);
  }
  return out;
}
