#pragma once
// A JavaScript text as tokens, with what the declaration reader asks of
// them: the token at an index and its kind, literal comparisons, the bracket
// group an opener starts (matched once, forgiving unclosed and stray
// brackets), and the comments between two offsets.
#include <QString>
#include <QStringView>
#include <vector>

#include "editor/analysis/uJsLexer.h"

class TJsTokenView {
 public:
  explicit TJsTokenView(QStringView text);

  QStringView Text() const { return FText; }
  const TJsToken& Tok(int i) const { return FTok[i]; }
  int N() const { return int(FTok.size()); }
  QStringView Word(int i) const { return FText.mid(FTok[i].Pos, FTok[i].Len); }
  int Pos(int i) const { return i < N() ? FTok[i].Pos : int(FText.size()); }
  int EndOf(int i) const { return FTok[i].Pos + FTok[i].Len; }
  template <size_t M>
  bool Is(int i, TJsTokenKind kind, const char16_t (&word)[M]) const {
    return i >= 0 && i < N() && FTok[i].Kind == kind && TextIs(Word(i), word);
  }
  template <size_t M>
  bool Sym(int i, const char16_t (&s)[M]) const { return Is(i, TJsTokenKind::Symbol, s); }
  template <size_t M>
  bool Res(int i, const char16_t (&s)[M]) const { return Is(i, TJsTokenKind::Reserved, s); }
  template <size_t M>
  bool Ident(int i, const char16_t (&s)[M]) const { return Is(i, TJsTokenKind::Identifier, s); }
  bool IsName(int i) const { return i >= 0 && i < N() && FTok[i].Kind == TJsTokenKind::Identifier; }
  // Reserved words are allowed as property names ("a.default", "{new: 1}").
  bool IsPropertyName(int i) const {
    return i >= 0 && i < N() && (FTok[i].Kind == TJsTokenKind::Identifier || FTok[i].Kind == TJsTokenKind::Reserved);
  }
  bool LineBreakBefore(int i) const { return i < N() && FTok[i].LineBreakBefore; }

  // For "(", "[" and "{": the index of the closing partner, or of the token
  // where the group stops when it is never closed (an outer closer or the end).
  int GroupEnd(int open) const { return FMatch[open]; }
  int AfterGroup(int open) const { return FClosed[open] ? FMatch[open] + 1 : FMatch[open]; }
  bool IsOpener(int i) const { return Sym(i, u"(") || Sym(i, u"[") || Sym(i, u"{"); }
  bool IsClosed(int open) const { return FClosed[open]; }

  // Tokens joined without blanks, except one blank between two words;
  // shortened past kMaxTextLength characters.
  QString JoinTokens(int begin, int end) const;
  static constexpr int kMaxTextLength = 160;
  // The comments between two offsets, without their markers, one line each.
  QString CommentsBetween(int from, int to) const;

 private:
  void MatchBrackets();

  QStringView FText;
  std::vector<TJsToken> FTok;
  std::vector<TJsComment> FComments;
  std::vector<int> FMatch;
  std::vector<bool> FClosed;
};
