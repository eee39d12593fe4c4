/*
 * Turns a JavaScript text into the token view the declaration reader walks. The constructor
 * tokenizes once, keeps the tokens and comments, and pairs every bracket up front, so later group
 * lookups are plain array reads. JoinTokens and CommentsBetween build their text on demand from
 * the stored offsets. FText is a view, so the text passed in must outlive the object.
 */
#include "editor/analysis/uJsTokenView.h"

#include <QList>
#include <algorithm>

namespace {

QString CleanComment(QStringView comment) {
  if (comment.startsWith(u"//")) return comment.mid(2).trimmed().toString() + u'\n';
  QStringView body = comment.mid(2);
  // A block comment that is not yet terminated keeps its whole body.
  if (body.endsWith(u"*/")) body.chop(2);
  QString text;
  for (QStringView line : body.split(u'\n')) {
    line = line.trimmed();
    while (line.startsWith(u'*')) line = line.mid(1);
    line = line.trimmed();
    if (!line.isEmpty()) text += line.toString() + u'\n';
  }
  return text;
}

}  // namespace

TJsTokenView::TJsTokenView(QStringView text) : FText(text) {
  TJsTokens tokens = TokenizeJs(text);
  FTok = std::move(tokens.Tokens);
  FComments = std::move(tokens.Comments);
  MatchBrackets();
}

void TJsTokenView::MatchBrackets() {
  // Every token starts at -1, and only openers get a real value, so GroupEnd of a non-opener gives
  // -1.
  FMatch.assign(N(), -1);
  FClosed.assign(N(), false);
  std::vector<int> open;
  for (int i = 0; i < N(); ++i) {
    // A declaration word starting a line can't stand inside brackets: a
    // "(" or "[" still open there was left unclosed (code being typed),
    // and must not swallow the rest of the file.
    if (FTok[i].Kind == TJsTokenKind::Reserved && FTok[i].LineBreakBefore &&
        (TextIs(Word(i), u"var") || TextIs(Word(i), u"let") || TextIs(Word(i), u"const"))) {
      // Only "(" and "[" groups are cut at the declaration word, because an open "{" may hold
      // declarations. A cut group ends at the declaration token and is not marked closed, so
      // AfterGroup resumes at that word.
      while (!open.empty() && FText[FTok[open.back()].Pos] != u'{') {
        FMatch[open.back()] = i;
        open.pop_back();
      }
      continue;
    }
    if (FTok[i].Kind != TJsTokenKind::Symbol || FTok[i].Len != 1) continue;
    const QChar c = FText[FTok[i].Pos];
    if (c == u'(' || c == u'[' || c == u'{') {
      open.push_back(i);
      continue;
    }
    const QChar partner = c == u')' ? u'(' : c == u']' ? u'[' : c == u'}' ? u'{' : QChar();
    if (partner.isNull()) continue;
    // A closer matches the nearest opener of its kind a few levels up; the
    // unclosed ones in between stop here. Further up it is a stray closer.
    int k = int(open.size()) - 1;
    // The search goes at most 8 openers deep. With the openers "( { [ [" and then a ")", the three
    // newer openers end at the ")" unclosed, and "(" is closed. A partner deeper than that, or no
    // partner at all, leaves the closer stray and the stack untouched.
    const int limit = std::max(0, int(open.size()) - 8);
    while (k >= limit && FText[FTok[open[k]].Pos] != partner) --k;
    if (k < limit) continue;
    for (int j = int(open.size()) - 1; j > k; --j) FMatch[open[j]] = i;
    FMatch[open[k]] = i;
    FClosed[open[k]] = true;
    open.resize(k);
  }
  // Openers never closed run to the end, so GroupEnd gives N().
  for (int i : open) FMatch[i] = N();
}

QString TJsTokenView::JoinTokens(int begin, int end) const {
  QString text;
  // The loop stops once the text passes the limit, so a long range is not joined in full. The
  // result is then cut to the limit with "..." appended.
  for (int i = begin; i < end && text.size() <= kMaxTextLength; ++i) {
    const bool word = FTok[i].Kind == TJsTokenKind::Identifier || FTok[i].Kind == TJsTokenKind::Reserved ||
                      FTok[i].Kind == TJsTokenKind::Number;
    // Only two adjacent word tokens get a blank between them, so "a . b ( 1 )" joins as "a.b(1)"
    // while "return x" keeps its blank.
    if (word && i > begin && !text.isEmpty() &&
        (FTok[i - 1].Kind == TJsTokenKind::Identifier || FTok[i - 1].Kind == TJsTokenKind::Reserved ||
         FTok[i - 1].Kind == TJsTokenKind::Number))
      text += u' ';
    text += Word(i);
  }
  if (text.size() > kMaxTextLength) text = text.left(kMaxTextLength) + QStringLiteral("...");
  return text;
}

QString TJsTokenView::CommentsBetween(int from, int to) const {
  // This relies on FComments being ordered by Pos. It takes the comments that start at or after
  // `from` and before `to`.
  auto it = std::lower_bound(FComments.begin(), FComments.end(), from,
                             [](const TJsComment& c, int pos) { return c.Pos < pos; });
  QString text;
  for (; it != FComments.end() && it->Pos < to; ++it) text += CleanComment(FText.mid(it->Pos, it->Len));
  return text;
}
