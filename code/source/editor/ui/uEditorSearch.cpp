/*
 * Drives find and replace in one editor with a TTextSearch engine that works on the editor's text
 * as a QString, while Scintilla selects by byte positions. Each method converts between the two
 * with IndexOfPosition and PositionOfIndex. FindNext looks for a match relative to the current
 * selection and hands it to Select. ReplaceNext replaces the selection only when it is exactly a
 * match, then calls FindNext. ReplaceAll rebuilds the span between the first and last match as one
 * replacement.
 */
#include "editor/ui/uEditorSearch.h"

#include "editor/ui/uEditorEx.h"

// Makes the match line visible under the editor's visibility policy, then sets the selection. With
// caretAtStart the anchor is the end and the caret the start, so a backward search continues from
// before the match.
void TEditorSearch::Select(TEditorEx* e, const TTextMatch& m, bool caretAtStart) {
  const int from = e->PositionOfIndex(m.Start);
  const int to = e->PositionOfIndex(m.End());
  const int line = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, from));
  e->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
  if (caretAtStart) e->SendScintilla(QsciScintillaBase::SCI_SETSEL, to, from);
  else e->SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
  e->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

bool TEditorSearch::FindNext(TEditorEx* e, const TTextSearch& engine, bool backwards, bool wrap) {
  if (!e || !engine.IsReady()) return false;
  const QString text = e->Text();
  // A backward search starts from the lower of anchor and caret, which is the selection start, so
  // the current match is skipped. A forward search starts from the caret, which after a forward
  // Select is the match end.
  const int anchor = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
  const int caret = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  TTextMatch m;
  if (backwards) {
    m = engine.FindBackward(text, e->IndexOfPosition(qMin(anchor, caret)));
    // Wrapping repeats the search from the text end (backward) or the start (forward); when only
    // one match exists, the same match is found again.
    if (!m.IsValid() && wrap) m = engine.FindBackward(text, text.size());
  } else {
    m = engine.FindForward(text, e->IndexOfPosition(caret));
    if (!m.IsValid() && wrap) m = engine.FindForward(text, 0);
  }
  if (!m.IsValid()) return false;
  Select(e, m, backwards);
  return true;
}

bool TEditorSearch::ReplaceNext(TEditorEx* e, const TTextSearch& engine, const QString& replaceText,
                                bool backwards, bool wrap) {
  if (!e || !engine.IsReady() || e->isReadOnly()) return false;
  const int from = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  const int to = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
  bool replaced = false;
  // An empty selection replaces nothing; only the search below runs.
  if (to > from) {
    const QString text = e->Text();
    const qsizetype start = e->IndexOfPosition(from);
    const TTextMatch m = engine.FindForward(text, start);
    // The selection counts as a match only when the engine's next match from its start begins
    // there and ends exactly at the selection end. For example, a selection of foo in foobar with
    // the pattern foobar ends at 6, not 3, so it is not replaced.
    if (m.IsValid() && m.Start == start && e->PositionOfIndex(m.End()) == to) {
      const QString replacement = engine.Replacement(text, m, replaceText);
      e->ReplaceRange(from, to, replacement);
      // Scintilla positions are bytes, so the replacement is measured in UTF-8: replacing with é
      // moves the position by 2, not 1.
      const int after = from + static_cast<int>(replacement.toUtf8().size());
      // Collapsing the selection to the start (backward) or the end of the new text keeps the
      // following FindNext from matching inside the replacement.
      e->SendScintilla(QsciScintillaBase::SCI_SETSEL, backwards ? from : after, backwards ? from : after);
      replaced = true;
    }
  }
  // Returns true when a replacement happened, even if no further match exists.
  return FindNext(e, engine, backwards, wrap) || replaced;
}

int TEditorSearch::ReplaceAll(TEditorEx* e, const TTextSearch& engine, const QString& replaceText) {
  // Returns 0 for a null or read-only editor, an engine that is not ready, or no matches.
  if (!e || !engine.IsReady() || e->isReadOnly()) return 0;
  const QString text = e->Text();
  const QList<TTextMatch> matches = engine.FindAll(text);
  if (matches.isEmpty()) return 0;
  // The span from the first to the last match is replaced in one piece.
  const qsizetype first = matches.first().Start;
  const qsizetype last = matches.last().End();
  QString middle;
  qsizetype pos = first;
  for (const TTextMatch& m : matches) {
    // The text between matches is copied unchanged, so only the matches change. With matches at
    // [2,5) and [9,12), text[5,9) sits between the two replacements.
    middle += QStringView(text).mid(pos, m.Start - pos);
    middle += engine.Replacement(text, m, replaceText);
    pos = m.End();
  }
  // The caret line is noted before the span is replaced, and the caret is put back on it at column
  // 1 afterwards.
  const int line = e->CaretLine();
  e->ReplaceRange(e->PositionOfIndex(first), e->PositionOfIndex(last), middle);
  e->GoToLine(line, 1);
  return matches.size();
}
