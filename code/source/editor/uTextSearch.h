#pragma once
// The search engine of Find, Replace, the find bar and Find in Files: plain
// text or a regular expression (Perl-compatible, as QRegularExpression reads
// it), with match case and whole word. Positions are UTF-16 indexes into the
// searched text.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

struct TSearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool RegExp = false;
};

struct TTextMatch {
  qsizetype Start = -1;
  qsizetype Length = 0;
  bool IsValid() const { return Start >= 0; }
  qsizetype End() const { return Start + Length; }
};

class TTextSearch {
 public:
  // False (with the reason in *error) for an empty pattern or a regular
  // expression that does not compile; the engine then finds nothing.
  bool Prepare(const QString& pattern, const TSearchOptions& options, QString* error = nullptr);
  bool IsReady() const { return FReady; }
  const QString& Pattern() const { return FPattern; }
  const TSearchOptions& Options() const { return FOptions; }

  // The first match starting at or after `from`.
  TTextMatch FindForward(QStringView text, qsizetype from) const;
  // The last match that ends at or before `before`.
  TTextMatch FindBackward(QStringView text, qsizetype before) const;
  // Every match, left to right, not overlapping. Matches of no length
  // (a regular expression such as "x*") are skipped.
  QList<TTextMatch> FindAll(QStringView text) const;

  // The text that replaces the match: for a regular expression "\0".."\9"
  // and "$0".."$9" stand for the captured groups; plain text as it is.
  QString Replacement(QStringView text, const TTextMatch& match, const QString& replaceText) const;
  // The text with every match replaced; *count (when given) the number.
  QString ReplaceAll(QStringView text, const QString& replaceText, int* count = nullptr) const;

  // Letters (any script), digits and "_" make words.
  static bool IsWordChar(QChar c);

 private:
  bool IsWholeWord(QStringView text, qsizetype start, qsizetype end) const;
  TTextMatch RawMatch(QStringView text, qsizetype from) const;

  QString FPattern;
  TSearchOptions FOptions;
  QRegularExpression FRegExp;
  bool FReady = false;
};
