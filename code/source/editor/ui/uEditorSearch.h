#pragma once
// Find and replace in one editor control with the search engine.
#include "editor/uTextSearch.h"

class TEditorEx;

class TEditorSearch {
 public:
  // Selects the next match from the caret (the previous one when
  // `backwards`); with `wrap` the search goes on from the other end. False
  // when there is none.
  static bool FindNext(TEditorEx* editor, const TTextSearch& engine, bool backwards, bool wrap);
  // When the selection is a match it is replaced; then the next match is
  // selected. False when there was neither a match selected nor one found.
  static bool ReplaceNext(TEditorEx* editor, const TTextSearch& engine, const QString& replaceText,
                          bool backwards, bool wrap);
  // Replaces every match in one undo step; the number replaced.
  static int ReplaceAll(TEditorEx* editor, const TTextSearch& engine, const QString& replaceText);

 private:
  static void Select(TEditorEx* editor, const TTextMatch& match, bool caretAtStart);
};
