#pragma once
// The editor control of one document: QScintilla with this program's key
// map, automatic closing of brackets and quotes, bracket highlight, line
// comments, Format, the smart Enter, occurrence highlighting, multiple
// carets and column selection.
#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QPointer>

#include "editor/uEditorSettings.h"

class QTimer;

class TEditorEx : public QsciScintilla {
  Q_OBJECT
 public:
  explicit TEditorEx(QWidget* parent = nullptr);

  // Bracket matching and automatic closing: a typed "(", "[", "{" or '"'
  // gets its partner after the caret, which typing the partner types over
  // until the caret is moved by other means.
  bool MatchSymbol() const { return FMatchSymbol; }
  void SetMatchSymbol(bool on);
  // True when the character at the position was inserted automatically
  // and may still be typed over.
  bool IsAutoClosed(int position) const;

  // Applies the [Editor] options (font and colors go to the lexer too).
  void ApplyOptions(const TEditorOptions& options);
  const TEditorOptions& Options() const { return FOptions; }
  // Sets the highlighter (owned by the editor from now on; nullptr for none)
  // and recomputes the fold regions.
  void SetHighlighter(QsciLexer* lexer);

  // --- commands --------------------------------------------------------------
  void ToggleLineComment();
  void FormatCode();
  // Expands every collapsed region.
  void UnfoldAll();
  void FoldAll();
  void DeleteLine();
  void DeleteToLineStart();
  void DeleteToLineEnd();
  void DeleteChar();
  void SelectToLineStart();
  void SelectToLineEnd();
  void Indent();
  void Unindent();
  // Removes the marks of the word under the caret (before printing).
  void ClearOccurrences();
  // Adds the next occurrence of the selection (or the word at the caret) as
  // another selection.
  void AddNextOccurrence();

  // --- caret ---------------------------------------------------------------
  // The dotted name left of the caret, and that name with the identifier
  // right of the caret (completion and go-to-definition look them up).
  QString WordBeforeCaret() const;
  QString WordAtCaret() const;
  // The caret's line up to the caret.
  QString LineBeforeCaret() const;
  // 1-based line of the caret, and 1-based column in characters.
  int CaretLine() const;
  int CaretColumn() const;
  // Moves the caret to the line (1-based, kept in range) and column, with
  // the line centred.
  void GoToLine(int line, int column = 1);
  // Selects `length` characters from the 1-based column of the line.
  void SelectInLine(int line, int column, int length);

  // --- positions -------------------------------------------------------------
  // Between QString indexes of text() and the control's byte positions.
  int PositionOfIndex(qsizetype index) const;
  qsizetype IndexOfPosition(int position) const;
  // Replaces the text between two positions in one undo step.
  void ReplaceRange(int from, int to, const QString& text);
  // The whole text, read from the control's own buffer (text() stops at a
  // NUL character).
  QString Text() const;
  // Replaces the whole text as the document's saved state: no undo step,
  // not modified, caret at the start.
  void LoadText(const QString& text);

  bool IsInsertMode() const { return !overwriteMode(); }
  // Asked of the control itself (QScintilla's own answers follow only
  // after the next repaint).
  bool HasSelection() const;
  QString SelectedText() const;
  // The selected text when the selection lies on one line, else empty.
  QString SelectedLineText() const;

  // The popup menu the window binds to the current editor.
  void SetPopupMenu(QMenu* menu) { FPopup = menu; }

 signals:
  // Files were dropped on the editor (with DropFiles on).
  void FilesDropped(const QStringList& paths);
  // The insert mode was toggled.
  void InsertModeChanged();
  // A character was typed (after the control inserted it).
  void CharTyped(QChar c);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void SetupKeyMap();
  void OnCharAdded(int ch);
  void ForgetAutoClosed();
  bool DeleteAutoClosedPair();
  void SmartEnter(int enterLine);
  void StyleUpTo(int position);
  void TrimTrailingBlanks(int line);
  void ApplyCaretStyle();
  void ApplyBraceStyle();
  void ApplyFontAndColors();
  void UpdateLineNumberTexts();
  void HighlightOccurrences();
  void ShowFoldHint(int position, int x, int y);
  bool DecideDrag(QDragMoveEvent* event) const;
  QString LineText(int line) const;  // 0-based line without its line break
  QList<QPair<int, int>> FoldRegions() const;

  TEditorOptions FOptions;
  bool FMatchSymbol = true;
  QPointer<QMenu> FPopup;
  QTimer* FOccurrenceTimer = nullptr;
  QTimer* FTextChangeTimer = nullptr;  // change signals after a change, without an assistive client
  int FLineCount = 1;
};
