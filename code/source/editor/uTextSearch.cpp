/*
 * Implements the search engine. Prepare stores the pattern and options and compiles a regular
 * expression once, and every later call reads that state and finds nothing until Prepare has
 * succeeded. RawMatch finds the next raw occurrence, and FindForward filters out empty and
 * non-whole-word matches, retrying one character past each rejected start. FindBackward, FindAll
 * and ReplaceAll are built on these. Replacement runs the expression again at a match to get its
 * groups.
 */
#include "editor/uTextSearch.h"

// isMark counts combining marks, so an accent after a letter does not end the word.
bool TTextSearch::IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

bool TTextSearch::Prepare(const QString& pattern, const TSearchOptions& options, QString* error) {
  FPattern = pattern;
  FOptions = options;
  // Cleared first, so a failed Prepare leaves the engine finding nothing even when an earlier
  // pattern was ready.
  FReady = false;
  if (pattern.isEmpty()) {
    if (error) error->clear();
    return false;
  }
  if (options.RegExp) {
    // MultilineOption makes ^ and $ match at each line's start and end, not only at the ends of
    // the whole text.
    QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption;
    if (!options.MatchCase) flags |= QRegularExpression::CaseInsensitiveOption;
    FRegExp = QRegularExpression(pattern, flags);
    if (!FRegExp.isValid()) {
      if (error) *error = FRegExp.errorString();
      return false;
    }
    FRegExp.optimize();
  }
  FReady = true;
  return true;
}

bool TTextSearch::IsWholeWord(QStringView text, qsizetype start, qsizetype end) const {
  if (!FOptions.WholeWord) return true;
  // A match is rejected only when a boundary cuts through a word. For "cat" in "concat" the match
  // at 3 has 'n' before its 'c', so it is rejected. A match that starts with a non-word character
  // is kept even after a letter.
  if (start > 0 && IsWordChar(text[start - 1]) && IsWordChar(text[start])) return false;
  // end > start keeps text[end - 1] inside the match; an empty match never reaches here from
  // FindForward.
  if (end < text.size() && end > start && IsWordChar(text[end]) && IsWordChar(text[end - 1]))
    return false;
  return true;
}

TTextMatch TTextSearch::RawMatch(QStringView text, qsizetype from) const {
  // from == size is allowed, so an expression can still be tried at the very end of the text.
  if (from > text.size()) return {};
  if (!FOptions.RegExp) {
    const qsizetype at = text.indexOf(FPattern, from, FOptions.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return at < 0 ? TTextMatch{} : TTextMatch{at, FPattern.size()};
  }
  const QRegularExpressionMatch m = FRegExp.match(text, from);
  if (!m.hasMatch()) return {};
  return {m.capturedStart(), m.capturedLength()};
}

TTextMatch TTextSearch::FindForward(QStringView text, qsizetype from) const {
  if (!FReady) return {};
  qsizetype pos = qMax<qsizetype>(0, from);
  while (pos <= text.size()) {
    const TTextMatch m = RawMatch(text, pos);
    if (!m.IsValid()) return {};
    // A rejected match resumes one past its start, not past its end, so overlapping candidates are
    // tried. For whole-word "aa" in "aaa aa", the matches at 0 and 1 are rejected and the one at 4
    // is found.
    if (m.Length > 0 && IsWholeWord(text, m.Start, m.End())) return m;
    pos = m.Start + 1;
  }
  return {};
}

TTextMatch TTextSearch::FindBackward(QStringView text, qsizetype before) const {
  if (!FReady) return {};
  before = qMin(before, text.size());
  if (!FOptions.RegExp) {
    const Qt::CaseSensitivity cs = FOptions.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Starting lastIndexOf at before minus the pattern length finds only matches that end by
    // `before`. With before 10 and a 3-character pattern, the latest start is 7, which ends at 10.
    qsizetype from = before - FPattern.size();
    // The loop stops before `from` goes negative, because lastIndexOf reads a negative start as
    // counted from the end.
    while (from >= 0) {
      const qsizetype at = text.lastIndexOf(FPattern, from, cs);
      if (at < 0) return {};
      if (IsWholeWord(text, at, at + FPattern.size())) return {at, FPattern.size()};
      from = at - 1;
    }
    return {};
  }
  // A regular expression only runs forward: keep the last match that fits.
  TTextMatch best;
  qsizetype pos = 0;
  while (true) {
    const TTextMatch m = FindForward(text, pos);
    // The walk stops at the first forward match that ends past `before`; best keeps the one just
    // before it.
    if (!m.IsValid() || m.End() > before) break;
    best = m;
    pos = m.Start + 1;
  }
  return best;
}

QList<TTextMatch> TTextSearch::FindAll(QStringView text) const {
  QList<TTextMatch> matches;
  qsizetype pos = 0;
  while (true) {
    const TTextMatch m = FindForward(text, pos);
    if (!m.IsValid()) break;
    matches.append(m);
    // Resuming at End keeps the matches from overlapping; FindForward never returns an empty
    // match, so pos always advances.
    pos = m.End();
  }
  return matches;
}

QString TTextSearch::Replacement(QStringView text, const TTextMatch& match, const QString& replaceText) const {
  if (!FOptions.RegExp) return replaceText;
  // AnchorAtOffsetMatchOption makes the expression match exactly at match.Start in the whole text,
  // which gives that same match's groups.
  const QRegularExpressionMatch m =
      FRegExp.match(text, match.Start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
  QString out;
  out.reserve(replaceText.size());
  for (qsizetype i = 0; i < replaceText.size(); ++i) {
    const QChar c = replaceText.at(i);
    const QChar next = i + 1 < replaceText.size() ? replaceText.at(i + 1) : QChar();
    // Only one digit is read, so "$12" is group 1 followed by "2". A group the expression lacks
    // adds nothing.
    if ((c == QLatin1Char('\\') || c == QLatin1Char('$')) && next.isDigit()) {
      out += m.captured(next.digitValue());
      ++i;
    } else if (c == QLatin1Char('\\') && next == QLatin1Char('n')) {
      out += QLatin1Char('\n');
      ++i;
    } else if (c == QLatin1Char('\\') && next == QLatin1Char('t')) {
      out += QLatin1Char('\t');
      ++i;
    } else if ((c == QLatin1Char('\\') && next == QLatin1Char('\\')) || (c == QLatin1Char('$') && next == QLatin1Char('$'))) {
      out += c;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

QString TTextSearch::ReplaceAll(QStringView text, const QString& replaceText, int* count) const {
  const QList<TTextMatch> matches = FindAll(text);
  if (count) *count = matches.size();
  if (matches.isEmpty()) return text.toString();
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  for (const TTextMatch& m : matches) {
    // Copies the unmatched span since the previous match. The matches are in order and do not
    // overlap, so Start - pos is never negative.
    out += text.mid(pos, m.Start - pos);
    out += Replacement(text, m, replaceText);
    pos = m.End();
  }
  out += text.mid(pos);
  return out;
}
