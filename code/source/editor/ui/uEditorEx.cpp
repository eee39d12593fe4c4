/*
 * Extends the QScintilla control with a fixed key map, options applied from TEditorOptions,
 * automatic closing of brackets and quotes, indentation on Enter, line comments, formatting by
 * fold regions, file drops and a custom context menu. Positions sent to the control are UTF-8 byte
 * offsets. Columns and indexes given to callers count UTF-16 code units, converted with
 * SCI_POSITIONRELATIVECODEUNITS and SCI_COUNTCODEUNITS. Two indicators carry state in the text.
 * One marks occurrences of the word at the caret, redrawn after a short timer for visible lines
 * only. The other marks automatically inserted closing characters until a key, click or option
 * change clears them.
 */
#include "editor/ui/uEditorEx.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerjavascript.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>

#include "editor/uCodeText.h"

namespace {
constexpr int kOccurrenceIndicator = 8;
constexpr int kAutoCloseIndicator = 9;  // marks closing characters inserted automatically
// Margin 0 shows line numbers, margin 1 (symbols) is kept at zero width, and margin 2 holds the
// fold buttons.
constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;
constexpr int kFoldMargin = 2;

// Combines modifiers and key into the int that QsciCommand takes as a binding.
int Key(Qt::KeyboardModifiers mods, Qt::Key key) { return QKeyCombination(mods, key).toCombined(); }

// Openers and closers pair by position: "(" with ")", "[" with "]", "{" with "}" and the quote
// with itself.
const QString kOpeners = QStringLiteral("([{\"");
const QString kClosers = QStringLiteral(")]}\"");

// The control's own accessible keeps assistive technology informed of the
// caret as a character count from the start of the file, counted again at
// every caret move: in a long script that costs more than a key may take.
// Qt creates an editor's accessible when it first gets focus, also with no
// assistive client; then the plain one below is made instead. With a client
// running, the control's own is made, as it must be.
QAccessibleInterface* PlainEditorAccessible(const QString& className, QObject* object) {
  // Returning nullptr for any other class, or while a client runs, leaves the choice to the other
  // factories and Qt's default.
  if (className != QLatin1String(TEditorEx::staticMetaObject.className()) || QAccessible::isActive()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}
}  // namespace

TEditorEx::TEditorEx(QWidget* parent) : QsciScintilla(parent) {
  // The comma expression installs the factory once, the first time any editor is built.
  static const bool kAccessibleFactory = (QAccessible::installFactory(PlainEditorAccessible), true);
  Q_UNUSED(kAccessibleFactory);
  // The text buffer holds UTF-8, and every byte position used below refers to it.
  setUtf8(true);
  setFrameShape(QFrame::NoFrame);
  setTabIndents(true);
  // Multiple carets (Ctrl+click) and column selection (Alt+drag,
  // Alt+Shift+arrows); typing and pasting go to every caret.
  SendScintilla(SCI_SETMULTIPLESELECTION, 1);
  SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1);
  SendScintilla(SCI_SETMULTIPASTE, 1);
  // The mouse must rest 600 ms before SCN_DWELLSTART, which shows the fold hint.
  SendScintilla(SCI_SETMOUSEDWELLTIME, 600);
  setMarginType(kLineNumberMargin, NumberMargin);
  setMarginWidth(kSymbolMargin, 0);
  setBraceMatching(SloppyBraceMatch);
  indicatorDefine(StraightBoxIndicator, kOccurrenceIndicator);
  setIndicatorForegroundColor(QColor(0, 160, 0, 70), kOccurrenceIndicator);
  // Drawn under the text so the characters stay readable.
  SendScintilla(SCI_INDICSETUNDER, kOccurrenceIndicator, 1);
  // Hidden: the auto-close marks are never drawn, only queried with SCI_INDICATORVALUEAT.
  indicatorDefine(HiddenIndicator, kAutoCloseIndicator);
  SetupKeyMap();

  FOccurrenceTimer = new QTimer(this);
  // A single shot, restarted by each caret move or scroll, so occurrences are marked 150 ms after
  // the caret stops.
  FOccurrenceTimer->setSingleShot(true);
  FOccurrenceTimer->setInterval(150);
  connect(FOccurrenceTimer, &QTimer::timeout, this, &TEditorEx::HighlightOccurrences);
  connect(this, &QsciScintilla::cursorPositionChanged, this, [this] { FOccurrenceTimer->start(); });
  connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &TEditorEx::OnCharAdded);
  // The control tells assistive technology of every insertion at a cost
  // that grows with the position in the file, which makes typing in a long
  // script slow. Without an assistive client the notices after a change are
  // not asked for (a notice goes out when it shares any flag with the mask,
  // so the mask holds only these three): the notices before a change, which
  // cost nothing, give the editor's change signals once the change is done,
  // and fold changes go to the control as before.
  if (!QAccessible::isActive()) {
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD));
    FTextChangeTimer = new QTimer(this);
    FTextChangeTimer->setSingleShot(true);
    // A zero interval merges all changes made before control returns to the event loop into one
    // textChanged.
    FTextChangeTimer->setInterval(0);
    connect(FTextChangeTimer, &QTimer::timeout, this, [this] {
      emit textChanged();
      // linesChanged goes out only when the count differs from the last one seen, which the
      // linesChanged handler below stores.
      if (lines() != FLineCount) emit linesChanged();
    });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) {
      if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) FTextChangeTimer->start();
    });
  }
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    // Both the occurrence marks and the custom line numbers cover only the lines in view, so a
    // vertical scroll redoes them.
    if (updated & SC_UPDATE_V_SCROLL) {
      FOccurrenceTimer->start();
      UpdateLineNumberTexts();
    }
  });
  connect(this, &QsciScintilla::linesChanged, this, [this] {
    FLineCount = lines();
    // The gutter grows with the number of lines, from four digits up.
    const int digits = qMax(4, static_cast<int>(QString::number(lines()).size()) + 1);
    if (FOptions.ShowGutter && FOptions.ShowLineNumbers)
      setMarginWidth(kLineNumberMargin, QString(digits, QLatin1Char('9')));
    UpdateLineNumberTexts();
  });
  connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, &TEditorEx::ShowFoldHint);
  connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
  // Runs with the default options; the key map is already built, so the Home test finds nothing to
  // rebuild.
  ApplyOptions(FOptions);
}

// ---------------------------------------------------------------------------
// Key map: the control's own bindings are replaced by exactly these.

void TEditorEx::SetupKeyMap() {
  QsciCommandSet* set = standardCommands();
  // Both the primary and the alternate keys of every command are cleared, so a key not bound below
  // runs no command.
  set->clearKeys();
  set->clearAlternateKeys();
  auto bind = [set](QsciCommand::Command command, int key, int alternate = 0) {
    // Commands the set does not know are skipped.
    if (QsciCommand* c = set->find(command)) {
      c->setKey(key);
      c->setAlternateKey(alternate);
    }
  };
  const auto none = Qt::NoModifier;
  const auto shift = Qt::ShiftModifier;
  const auto ctrl = Qt::ControlModifier;
  const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const auto altShift = Qt::AltModifier | Qt::ShiftModifier;
  using C = QsciCommand;
  bind(C::LineUp, Key(none, Qt::Key_Up));
  bind(C::LineUpExtend, Key(shift, Qt::Key_Up));
  bind(C::LineScrollUp, Key(ctrl, Qt::Key_Up));
  bind(C::LineDown, Key(none, Qt::Key_Down));
  bind(C::LineDownExtend, Key(shift, Qt::Key_Down));
  bind(C::LineScrollDown, Key(ctrl, Qt::Key_Down));
  bind(C::CharLeft, Key(none, Qt::Key_Left));
  bind(C::CharLeftExtend, Key(shift, Qt::Key_Left));
  bind(C::WordLeft, Key(ctrl, Qt::Key_Left));
  bind(C::WordLeftExtend, Key(ctrlShift, Qt::Key_Left));
  bind(C::CharRight, Key(none, Qt::Key_Right));
  bind(C::CharRightExtend, Key(shift, Qt::Key_Right));
  bind(C::WordRight, Key(ctrl, Qt::Key_Right));
  bind(C::WordRightExtend, Key(ctrlShift, Qt::Key_Right));
  bind(C::PageDown, Key(none, Qt::Key_PageDown));
  bind(C::PageDownExtend, Key(shift, Qt::Key_PageDown));
  // Stuttered paging first moves the caret to the top or bottom of the view, and pages only from
  // there.
  bind(C::StutteredPageDown, Key(ctrl, Qt::Key_PageDown));
  bind(C::StutteredPageDownExtend, Key(ctrlShift, Qt::Key_PageDown));
  bind(C::PageUp, Key(none, Qt::Key_PageUp));
  bind(C::PageUpExtend, Key(shift, Qt::Key_PageUp));
  bind(C::StutteredPageUp, Key(ctrl, Qt::Key_PageUp));
  bind(C::StutteredPageUpExtend, Key(ctrlShift, Qt::Key_PageUp));
  // Home: the line start, or the first non-blank with EnhanceHomeKey.
  const bool smartHome = FOptions.EnhanceHomeKey;
  bind(smartHome ? C::VCHome : C::Home, Key(none, Qt::Key_Home));
  bind(smartHome ? C::VCHomeExtend : C::HomeExtend, Key(shift, Qt::Key_Home));
  bind(C::DocumentStart, Key(ctrl, Qt::Key_Home));
  bind(C::DocumentStartExtend, Key(ctrlShift, Qt::Key_Home));
  bind(C::LineEnd, Key(none, Qt::Key_End));
  bind(C::LineEndExtend, Key(shift, Qt::Key_End));
  bind(C::DocumentEnd, Key(ctrl, Qt::Key_End));
  bind(C::DocumentEndExtend, Key(ctrlShift, Qt::Key_End));
  bind(C::EditToggleOvertype, Key(none, Qt::Key_Insert));
  // Shift+Enter is the alternate key, so it also breaks the line.
  bind(C::Newline, Key(none, Qt::Key_Return), Key(shift, Qt::Key_Return));
  bind(C::Tab, Key(none, Qt::Key_Tab));
  bind(C::Backtab, Key(shift, Qt::Key_Tab));
  bind(C::DeleteBack, Key(none, Qt::Key_Backspace));
  bind(C::DeleteLineLeft, Key(shift, Qt::Key_Backspace));
  bind(C::DeleteWordLeft, Key(ctrl, Qt::Key_Backspace));
  bind(C::Delete, Key(none, Qt::Key_Delete));
  bind(C::DeleteLineRight, Key(shift, Qt::Key_Delete));
  bind(C::DeleteWordRight, Key(ctrl, Qt::Key_Delete));
  bind(C::LineDelete, Key(ctrl, Qt::Key_Y));
  bind(C::SelectAll, Key(ctrl, Qt::Key_A));
  bind(C::SelectionCopy, Key(ctrl, Qt::Key_C));
  bind(C::Paste, Key(ctrl, Qt::Key_V));
  bind(C::SelectionCut, Key(ctrl, Qt::Key_X));
  bind(C::Undo, Key(ctrl, Qt::Key_Z));
  bind(C::Redo, Key(ctrlShift, Qt::Key_Z));
  // Column selection from the keyboard, and Escape back to one caret.
  bind(C::LineUpRectExtend, Key(altShift, Qt::Key_Up));
  bind(C::LineDownRectExtend, Key(altShift, Qt::Key_Down));
  bind(C::CharLeftRectExtend, Key(altShift, Qt::Key_Left));
  bind(C::CharRightRectExtend, Key(altShift, Qt::Key_Right));
  bind(C::HomeRectExtend, Key(altShift, Qt::Key_Home));
  bind(C::LineEndRectExtend, Key(altShift, Qt::Key_End));
  bind(C::PageUpRectExtend, Key(altShift, Qt::Key_PageUp));
  bind(C::PageDownRectExtend, Key(altShift, Qt::Key_PageDown));
  bind(C::Cancel, Key(none, Qt::Key_Escape));
}

// ---------------------------------------------------------------------------
// Options

void TEditorEx::SetMatchSymbol(bool on) {
  FMatchSymbol = on;
  // Turning matching on or off drops any pending auto-closed partners; they count as ordinary text
  // afterwards.
  ForgetAutoClosed();
  setBraceMatching(on ? SloppyBraceMatch : NoBraceMatch);
}

void TEditorEx::ApplyOptions(const TEditorOptions& o) {
  // Taken before FOptions is replaced; the key map is rebuilt only when the Home behaviour
  // changed.
  const bool homeChanged = o.EnhanceHomeKey != FOptions.EnhanceHomeKey;
  FOptions = o;
  if (homeChanged) SetupKeyMap();
  setCaretLineVisible(o.HighlightActiveLine);
  setCaretLineBackgroundColor(ColorOfValue(o.ActiveLineColor, QColor(255, 255, 0)));
  // FoldingButtonStyle 1 gives circles; any other value gives boxes.
  if (o.CodeFolding)
    setFolding(o.FoldingButtonStyle == 1 ? CircledTreeFoldStyle : BoxedTreeFoldStyle, kFoldMargin);
  else
    setFolding(NoFoldStyle, kFoldMargin);
  const QColor foldBar = ColorOfValue(o.FoldingBarColor, palette().color(QPalette::Button));
  setFoldMarginColors(foldBar, foldBar);
  const QColor foldLines = ColorOfValue(o.FoldingBarLinesColor, palette().color(QPalette::Mid));
  // Each fold marker from SC_MARKNUM_FOLDEREND to SC_MARKNUM_FOLDEROPEN takes the Base colour as
  // foreground and the bar-lines colour as background.
  for (int marker = SC_MARKNUM_FOLDEREND; marker <= SC_MARKNUM_FOLDEROPEN; ++marker) {
    SendScintilla(SCI_MARKERSETFORE, marker, palette().color(QPalette::Base));
    SendScintilla(SCI_MARKERSETBACK, marker, foldLines);
  }
  setIndentationGuides(o.ShowIndentGuides);
  SetMatchSymbol(o.MatchSymbol);
  setMarginsBackgroundColor(ColorOfValue(o.GutterColor, palette().color(QPalette::Button)));
  setMarginLineNumbers(kLineNumberMargin, o.ShowGutter && o.ShowLineNumbers);
  if (!o.ShowGutter || !o.ShowLineNumbers) setMarginWidth(kLineNumberMargin, 0);
  else emit linesChanged();  // sizes the numbers' margin
  if (!o.ShowGutter) setMarginWidth(kFoldMargin, 0);
  setEdgeMode(o.ShowRightMargin ? EdgeLine : EdgeNone);
  setEdgeColumn(o.ShowRightMargin ? o.RightMarginPosition : 0);
  setWrapMode(o.WordWrap ? WrapWord : WrapNone);
  setOverwriteMode(!o.InsertMode);
  // Example: a tab width of 0 becomes 1, and 40 becomes 16.
  setTabWidth(qBound(1, o.TabWidth, 16));
  setIndentationsUseTabs(!o.TabsToSpaces);
  setAutoIndent(o.AutoIndent);
  // With ScrollPastEOF off, the view ends at the last line.
  SendScintilla(SCI_SETENDATLASTLINE, o.ScrollPastEOF ? 0 : 1);
  // Virtual space is always allowed inside column selections; with ScrollPastEOL the caret can
  // also move past line ends.
  SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                SCVS_RECTANGULARSELECTION | (o.ScrollPastEOL ? SCVS_USERACCESSIBLE : 0));
  setWhitespaceVisibility(o.ShowSpecialChars ? WsVisible : WsInvisible);
  setEolVisibility(o.ShowSpecialChars);
  ApplyCaretStyle();
  ApplyFontAndColors();
  UpdateLineNumberTexts();
}

void TEditorEx::ApplyCaretStyle() {
  // The control draws a line or a block; the shapes of the settings map to
  // the nearer of the two.
  const int shape = overwriteMode() ? FOptions.OverwriteCaret : FOptions.InsertCaret;
  // Example: shape 0 draws a 2-pixel line, 1 a 3-pixel line, and 2 or more a block. keyPressEvent
  // calls this again when Insert toggles the mode, since each mode has its own shape.
  SendScintilla(SCI_SETCARETSTYLE, shape >= 2 ? CARETSTYLE_BLOCK : CARETSTYLE_LINE);
  SendScintilla(SCI_SETCARETWIDTH, shape == 1 ? 3 : 2);
}

void TEditorEx::ApplyBraceStyle() {
  setMatchedBraceBackgroundColor(QColor(0, 255, 255));
  setMatchedBraceForegroundColor(QColor(255, 255, 255));
  setUnmatchedBraceBackgroundColor(QColor(128, 128, 128));
  setUnmatchedBraceForegroundColor(QColor(0, 0, 0));
  SendScintilla(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1);
  SendScintilla(SCI_STYLESETBOLD, STYLE_BRACEBAD, 0L);
}

void TEditorEx::ApplyFontAndColors() {
  QFont font(FOptions.FontName, FOptions.FontSize);
  font.setStyleHint(QFont::TypeWriter);
  if (QsciLexer* l = lexer()) {
    // Each style keeps its weight and slant; only the face and size follow.
    for (int style = 0; style <= 127; ++style) {
      // Styles 0 to 127 are scanned; a style with no description is not used by the lexer and is
      // skipped.
      if (l->description(style).isEmpty()) continue;
      QFont f = l->font(style);
      f.setFamily(font.family());
      f.setPointSize(font.pointSize());
      l->setFont(f, style);
    }
    l->setDefaultFont(font);
    l->setAutoIndentStyle(AiMaintain);
  } else {
    setFont(font);
  }
  QFont gutter = font;
  // Example: a 10-point font gives 8-point margins, and a 7-point font gives 6, the floor.
  gutter.setPointSize(qMax(6, font.pointSize() - 2));
  setMarginsFont(gutter);
  ApplyBraceStyle();
}

void TEditorEx::SetHighlighter(QsciLexer* l) {
  QsciLexer* old = lexer();
  // The editor becomes the parent, and so the owner, of the new lexer.
  if (l) l->setParent(this);
  setLexer(l);
  // The old lexer is deleted later, not at once; setting the same lexer twice keeps it.
  if (old && old != l) old->deleteLater();
  // Options are applied again, so the new lexer takes the font, the colours and the indent style.
  ApplyOptions(FOptions);
}

// ---------------------------------------------------------------------------
// Typing

static bool IsModifierKey(int key) {
  // Keys that are only held together with others; they must not end auto-close tracking.
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

void TEditorEx::keyPressEvent(QKeyEvent* event) {
  // Enter, Tab and Escape in an open completion list choose or close it: no
  // indentation or trimming goes with them.
  if (isListActive() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_Tab || event->key() == Qt::Key_Escape)) {
    QsciScintilla::keyPressEvent(event);
    return;
  }
  // Typing means a printable character without Ctrl or Alt. Such keys keep the auto-closed
  // partners; all other keys drop them.
  const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Shift pressed on its own comes before every ")", "}" and '"' typed; it
  // must not end the typing over of an automatic partner.
  if (!typing && !IsModifierKey(event->key())) {
    // Plain Backspace first tries to remove an auto-closed pair; when it does, the key goes no
    // further.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier && DeleteAutoClosedPair()) return;
    ForgetAutoClosed();
  }
  const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // The 0-based line the caret is on before the key, which an Enter leaves behind.
  const int lineBefore = CaretLine() - 1;
  // Compared after the key, to notice Insert toggling overtype.
  const bool insertBefore = IsInsertMode();
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !FOptions.TabIndent &&
      HasSelection() && !isReadOnly()) {
    // Without TabIndent a tab replaces a selection of several lines too.
    int lf, i1, lt, i2;
    getSelection(&lf, &i1, &lt, &i2);
    // A selection within one line falls through to the control's own Tab.
    if (lf != lt) {
      replaceSelectedText(QStringLiteral("\t"));
      return;
    }
  }
  QsciScintilla::keyPressEvent(event);
  if (enter && !isReadOnly()) {
    // Runs after the control has broken the line: the line left behind loses its trailing blanks,
    // and SmartEnter may add indentation.
    if (FOptions.TrimTrailingSpaces) TrimTrailingBlanks(lineBefore);
    if (FOptions.AutoIndent) SmartEnter(lineBefore);
  }
  if (insertBefore != IsInsertMode()) {
    ApplyCaretStyle();
    emit InsertModeChanged();
  }
}

void TEditorEx::mousePressEvent(QMouseEvent* event) {
  // A click moves the caret elsewhere, so automatic partners can no longer be typed over.
  ForgetAutoClosed();
  QsciScintilla::mousePressEvent(event);
}

bool TEditorEx::IsAutoClosed(int position) const {
  // Positions outside the text count as not marked.
  return position >= 0 && position < length() &&
         SendScintilla(SCI_INDICATORVALUEAT, kAutoCloseIndicator, position) != 0;
}

void TEditorEx::ForgetAutoClosed() {
  // The clear and fill calls act on the current indicator, so it is chosen first.
  SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloseIndicator);
  SendScintilla(SCI_INDICATORCLEARRANGE, 0, length());
}

// Backspace right after an opening character whose partner was inserted
// automatically removes both.
bool TEditorEx::DeleteAutoClosedPair() {
  if (!FMatchSymbol || isReadOnly() || HasSelection() || SendScintilla(SCI_GETSELECTIONS) > 1) return false;
  const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
  if (pos < 1 || !IsAutoClosed(pos)) return false;
  const int opener = kOpeners.indexOf(QChar(static_cast<int>(SendScintilla(SCI_GETCHARAT, pos - 1))));
  // Example: in "f(|)" with the ")" marked, the character before is "(" at index 0 and the one at
  // the caret is kClosers[0] = ")", so both are deleted.
  if (opener < 0 || SendScintilla(SCI_GETCHARAT, pos) != kClosers.at(opener).unicode()) return false;
  SendScintilla(SCI_DELETERANGE, pos - 1, 2);
  return true;
}

void TEditorEx::OnCharAdded(int ch) {
  const QChar typed(ch);
  // Without matching, in read-only text or with several carets, nothing is paired and old marks
  // are dropped; CharTyped still goes out.
  if (!FMatchSymbol || isReadOnly() || SendScintilla(SCI_GETSELECTIONS) > 1) {
    ForgetAutoClosed();
    emit CharTyped(typed);
    return;
  }
  // SCN_CHARADDED comes after the insertion, so pos is just after the typed character.
  const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
  auto charAt = [this](int at) {
    return at >= 0 && at < length() ? QChar(static_cast<int>(SendScintilla(SCI_GETCHARAT, at))) : QChar();
  };
  // A quote is both opener and closer: this branch first types over a marked quote, and otherwise
  // the next branch pairs it.
  if (kClosers.contains(typed) && charAt(pos) == typed && IsAutoClosed(pos)) {
    // The partner inserted before is typed over.
    SendScintilla(SCI_DELETERANGE, pos, 1);
  } else if (const int i = kOpeners.indexOf(typed); i >= 0) {
    // Only where nothing follows that the pair would swallow, and a quote
    // not inside a word.
    const QChar next = charAt(pos);
    const bool room = next.isNull() || next.isSpace() || QStringLiteral(")]};,").contains(next);
    // pos-2 is the character before the typed quote (pos-1 is the quote itself); after "abc" a
    // quote gets no partner.
    const bool inWord = typed == QLatin1Char('"') && IsIdentifierChar(charAt(pos - 2));
    if (room && !inWord) {
      const QByteArray partner = QString(kClosers.at(i)).toUtf8();
      // The partner is inserted at the caret's own position, so it lands after the caret and the
      // caret stays between the pair.
      SendScintilla(SCI_INSERTTEXT, pos, partner.constData());
      SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloseIndicator);
      // The partner is marked so that Backspace and typing over can tell it from one the user
      // typed.
      SendScintilla(SCI_INDICATORFILLRANGE, pos, 1);
    }
  }
  emit CharTyped(typed);
}

// A "{" or "}" of the code, not of a string or a comment.
static bool IsBlockBrace(const TEditorEx& e, int pos, char brace) {
  // Needs styled text; the brace styles are known only after StyleUpTo or a full restyle, which
  // the callers here run first.
  return e.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos) == brace &&
         e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos) == QsciLexerJavaScript::Operator;
}

// The fold region that starts on `line`: the line of its end, or -1. In
// JavaScript the region of a "{" is the block up to its "}"; other types use
// the highlighter's fold levels.
static int RegionEnd(const TEditorEx& e, int line, bool braces) {
  if (line < 0 || line >= e.lines()) return -1;
  if (!braces) {
    const long level = e.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line);
    // Only expanded headers count, so a collapsed region gives -1.
    if (!(level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG)) return -1;
    if (!e.SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, line)) return -1;
    return static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_GETLASTCHILD, line, -1));
  }
  const int start = static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
  const int end = static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
  // The last "{" of the line whose "}" lies beyond the line.
  for (int pos = end - 1; pos >= start; --pos) {
    if (!IsBlockBrace(e, pos, '{')) continue;
    const int match = static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_BRACEMATCH, static_cast<unsigned long>(pos), 0L));
    // Example: in "} else {" the last "{" matches on a later line, and that line is returned. A
    // "{" closed on the same line, or unmatched (-1), is passed over.
    if (match > end) return static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, match));
  }
  return -1;
}

void TEditorEx::StyleUpTo(int position) {
  // Only what is not styled yet: restyling from the start would cost a
  // large file a noticeable pause.
  const long styled = SendScintilla(SCI_GETENDSTYLED);
  // SCI_GETENDSTYLED is where styling stopped; nothing is done when the position is already
  // styled.
  if (styled < position) SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(styled), static_cast<long>(position));
}

void TEditorEx::SmartEnter(int enterLine) {
  QsciLexer* l = lexer();
  if (!l) return;
  // Called after the control has handled Enter, so this is the new line the caret moved to,
  // 0-based.
  const int caretLine = CaretLine() - 1;
  // Styles through the end of the line after the caret, so the braces on both lines have their
  // styles.
  StyleUpTo(static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, qMin(caretLine + 1, lines() - 1))));
  const bool braces = QByteArray(l->language()) == "JavaScript";
  const int regionEnd = RegionEnd(*this, enterLine, braces);
  // If no region opened on the line left behind, or it closed before the caret's line, no
  // indentation is added.
  if (regionEnd < caretLine) return;
  // Grouped so that one Undo removes both the added break and the indentation.
  beginUndoAction();
  int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
  // Enter between "{" and "}": the "}" is now on the caret line and is pushed down to a line of
  // its own with the same indentation.
  if (regionEnd == caretLine) {
    // The closing part moves down a line, keeping the indentation it had.
    const int lineStart = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, caretLine));
    const QString indent = text(lineStart, pos);
    static const char* const kEols[] = {"\r\n", "\r", "\n"};
    // The break follows the document's mode: eolMode values 0, 1 and 2 index CR LF, CR and LF in
    // kEols.
    const QByteArray eol = QByteArray(kEols[qBound(0, static_cast<int>(eolMode()), 2)]) + indent.toUtf8();
    // Inserted at the caret, the text goes after it, so the caret stays on the middle line.
    SendScintilla(SCI_INSERTTEXT, pos, eol.constData());
  }
  // With spaces, the indent runs up to the next tab stop: width 4 at column 7 gives 4 - 6 % 4 = 2
  // spaces, and at column 5 gives 4.
  const QByteArray tab = FOptions.TabsToSpaces ? QByteArray(tabWidth() - (CaretColumn() - 1) % tabWidth(), ' ')
                                               : QByteArray("\t");
  SendScintilla(SCI_INSERTTEXT, pos, tab.constData());
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos + tab.size()));
  endUndoAction();
}

void TEditorEx::TrimTrailingBlanks(int line) {
  if (line < 0) return;
  const QString t = LineText(line);
  int end = t.size();
  while (end > 0 && (t.at(end - 1) == QLatin1Char(' ') || t.at(end - 1) == QLatin1Char('\t'))) --end;
  if (end == t.size()) return;
  const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, line));
  // end counts UTF-16 units within the line; here it becomes a byte position in the text.
  const int from = static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, start, end));
  // Deletes up to the line's end, leaving the line break in place.
  const int to = static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, line));
  SendScintilla(SCI_DELETERANGE, from, to - from);
}

// ---------------------------------------------------------------------------
// Drag and drop

// Decides a drag the control itself must not handle: dropped files are
// opened (or refused) by the window, and without DragDropEditing a selection
// dragged inside the editor is not dropped. False leaves it to the control.
bool TEditorEx::DecideDrag(QDragMoveEvent* event) const {
  // Dragged files are accepted or ignored according to DropFiles, and never reach the control.
  if (event->mimeData()->hasUrls()) {
    if (FOptions.DropFiles) event->acceptProposedAction();
    else event->ignore();
    return true;
  }
  // A drag whose source is this viewport started in this editor.
  if (!FOptions.DragDropEditing && event->source() == viewport()) {
    event->ignore();
    return true;
  }
  return false;
}

void TEditorEx::dragEnterEvent(QDragEnterEvent* event) {
  if (!DecideDrag(event)) QsciScintilla::dragEnterEvent(event);
}

void TEditorEx::dragMoveEvent(QDragMoveEvent* event) {
  if (!DecideDrag(event)) QsciScintilla::dragMoveEvent(event);
}

void TEditorEx::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasUrls()) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
    // A file drop is always taken from the control, so file names never get inserted as text; only
    // local files are passed on.
    event->acceptProposedAction();
    if (FOptions.DropFiles && !paths.isEmpty()) emit FilesDropped(paths);
    return;
  }
  QsciScintilla::dropEvent(event);
}

void TEditorEx::contextMenuEvent(QContextMenuEvent* event) {
  // When a menu is set, it replaces the control's own.
  if (FPopup) {
    FPopup->exec(event->globalPos());
    return;
  }
  QsciScintilla::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------
// Commands

QString TEditorEx::LineText(int line) const {
  // text(line) includes the line break; a CR LF is removed in full.
  QString t = text(line);
  while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r'))) t.chop(1);
  return t;
}

void TEditorEx::ToggleLineComment() {
  if (isReadOnly()) return;
  // Without a selection this is only the caret's line; with one, every line from its first to its
  // last.
  int first = CaretLine() - 1, last = first;
  if (HasSelection()) {
    int i1, i2;
    getSelection(&first, &i1, &last, &i2);
  }
  // One undo step covers all the lines.
  beginUndoAction();
  for (int line = first; line <= last; ++line) {
    const TCommentEdit edit = LineCommentEdit(LineText(line));
    if (edit.Kind == TCommentEdit::ckNone) continue;
    const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, line));
    // Edit.Position is a UTF-16 index in the line; here it becomes a byte position.
    const int pos = static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, start, edit.Position));
    if (edit.Kind == TCommentEdit::ckInsert)
      SendScintilla(SCI_INSERTTEXT, pos, "//");
    else
      SendScintilla(SCI_DELETERANGE, pos, 2);
  }
  endUndoAction();
}

QList<QPair<int, int>> TEditorEx::FoldRegions() const {
  QList<QPair<int, int>> regions;
  QsciLexer* l = lexer();
  const bool braces = l && QByteArray(l->language()) == "JavaScript";
  if (braces) {
    const int length = static_cast<int>(SendScintilla(SCI_GETLENGTH));
    // The raw buffer is read directly, and a quick byte test for "{" comes before the slower style
    // query.
    const char* chars = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    for (int pos = 0; pos < length; ++pos) {
      if (chars[pos] != '{' || !IsBlockBrace(*this, pos, '{')) continue;
      const int match = static_cast<int>(SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(pos), 0L));
      // An unmatched "{" gives -1 and is skipped.
      if (match <= pos) continue;
      regions.append({static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, pos)),
                      static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, match))});
    }
    return regions;
  }
  // For other types: each expanded fold header with its last child line.
  for (int line = 0; line < lines(); ++line) {
    const int end = RegionEnd(*this, line, false);
    if (end > line) regions.append({line, end});
  }
  return regions;
}

void TEditorEx::FormatCode() {
  // Does nothing for read-only or empty text, or without a highlighter, whose fold levels and
  // brace styles the formatting needs.
  if (isReadOnly() || !lexer() || lines() == 0 || length() == 0) return;
  // RegionEnd sees only expanded headers, so everything is unfolded first. Styling the whole text
  // gives the braces their Operator style.
  UnfoldAll();
  StyleUpTo(length());
  QStringList lineTexts;
  QStringList eols;
  for (int line = 0; line < lines(); ++line) {
    const QString full = text(line);
    const QString bare = LineText(line);
    lineTexts << bare;
    // Each line's own break is kept and put back after formatting, so mixed line endings stay as
    // they were.
    eols << full.mid(bare.size());
  }
  const QStringList formatted = IndentByRegions(lineTexts, FoldRegions());
  QString result;
  for (int i = 0; i < formatted.size(); ++i) result += formatted.at(i) + eols.at(i);
  // An unchanged result makes no edit and no undo step.
  if (result == Text()) return;
  const int caretLine = CaretLine();
  // The whole text is replaced in one undo step, and the caret returns to its line at column 1.
  ReplaceRange(0, length(), result);
  GoToLine(caretLine, 1);
}

void TEditorEx::UnfoldAll() { SendScintilla(SCI_FOLDALL, SC_FOLDACTION_EXPAND); }
void TEditorEx::FoldAll() { SendScintilla(SCI_FOLDALL, SC_FOLDACTION_CONTRACT); }

// Each editing command is skipped in read-only text; the selecting commands work there too.
void TEditorEx::DeleteLine() {
  if (!isReadOnly()) SendScintilla(SCI_LINEDELETE);
}
void TEditorEx::DeleteToLineStart() {
  if (!isReadOnly()) SendScintilla(SCI_DELLINELEFT);
}
void TEditorEx::DeleteToLineEnd() {
  if (!isReadOnly()) SendScintilla(SCI_DELLINERIGHT);
}
void TEditorEx::DeleteChar() {
  if (!isReadOnly()) SendScintilla(SCI_CLEAR);
}
void TEditorEx::SelectToLineStart() { SendScintilla(SCI_HOMEEXTEND); }
void TEditorEx::SelectToLineEnd() { SendScintilla(SCI_LINEENDEXTEND); }
void TEditorEx::Indent() {
  if (!isReadOnly()) SendScintilla(SCI_TAB);
}
void TEditorEx::Unindent() {
  if (!isReadOnly()) SendScintilla(SCI_BACKTAB);
}

void TEditorEx::AddNextOccurrence() {
  if (!HasSelection()) {
    // The first use selects the word at the caret.
    const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
    const int start = static_cast<int>(SendScintilla(SCI_WORDSTARTPOSITION, pos, 1));
    const int end = static_cast<int>(SendScintilla(SCI_WORDENDPOSITION, pos, 1));
    // The anchor goes at the word's start and the caret at its end.
    if (end > start) SendScintilla(SCI_SETSELECTION, end, start);
    return;
  }
  // Later uses search the whole document, matching case, and add the next match of the main
  // selection as a new selection.
  SendScintilla(SCI_TARGETWHOLEDOCUMENT);
  SendScintilla(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
  SendScintilla(SCI_MULTIPLESELECTADDNEXT);
}

// ---------------------------------------------------------------------------
// Caret

int TEditorEx::CaretLine() const {
  int line, index;
  getCursorPosition(&line, &index);
  // getCursorPosition is 0-based; callers get a 1-based line.
  return line + 1;
}

int TEditorEx::CaretColumn() const {
  const int pos = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
  const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, pos));
  const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, line));
  const int virtualSpace = static_cast<int>(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                                          SendScintilla(SCI_GETMAINSELECTION)));
  // Example: a caret after "ab" with 3 virtual spaces gives 2 + 3 + 1 = 6.
  return static_cast<int>(SendScintilla(SCI_COUNTCODEUNITS, start, pos)) + virtualSpace + 1;
}

QString TEditorEx::WordBeforeCaret() const {
  const int line = CaretLine() - 1;
  // Both helpers get the line text and the 0-based UTF-16 caret index.
  return WordBeforeIndex(LineText(line), CaretColumn() - 1);
}

QString TEditorEx::LineBeforeCaret() const { return LineText(CaretLine() - 1).left(CaretColumn() - 1); }

QString TEditorEx::WordAtCaret() const {
  const int line = CaretLine() - 1;
  return WordAtIndex(LineText(line), CaretColumn() - 1);
}

void TEditorEx::GoToLine(int line, int column) {
  line = qBound(1, line, qMax(1, lines())) - 1;
  const int start = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, line));
  const int end = static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, line));
  int pos = static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, start, qMax(0, column - 1)));
  // SCI_POSITIONRELATIVECODEUNITS gives 0 when the count runs past the end of the text; that case
  // lands at the line's end.
  if (pos <= 0 && column > 1) pos = end;  // beyond the line's end
  // Unfolds the line if it is hidden in a fold.
  SendScintilla(SCI_ENSUREVISIBLE, line);
  // A column past the line's end stops at the end: in "abc", column 10 puts the caret after "c".
  SendScintilla(SCI_GOTOPOS, qMin(pos, end));
  SendScintilla(SCI_CHOOSECARETX);  // Up and Down keep this column
  SendScintilla(SCI_VERTICALCENTRECARET);
}

void TEditorEx::SelectInLine(int line, int column, int length) {
  GoToLine(line, column);
  const int from = static_cast<int>(SendScintilla(SCI_GETCURRENTPOS));
  const int to = static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, from, length));
  // The caret goes at the end and the anchor at the start; a zero length, or one that runs off the
  // text, leaves an empty selection at the column.
  SendScintilla(SCI_SETSELECTION, to > from ? to : from, from);
}

// ---------------------------------------------------------------------------
// Positions and text

int TEditorEx::PositionOfIndex(qsizetype index) const {
  if (index <= 0) return 0;
  const int pos = static_cast<int>(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0, static_cast<long>(index)));
  // A count beyond the text gives 0, which is mapped to the end of the text.
  return pos > 0 ? pos : length();
}

qsizetype TEditorEx::IndexOfPosition(int position) const {
  // Counts UTF-16 units from the start of the text up to a byte position.
  return SendScintilla(SCI_COUNTCODEUNITS, 0, position);
}

void TEditorEx::ReplaceRange(int from, int to, const QString& replacement) {
  const QByteArray bytes = replacement.toUtf8();
  beginUndoAction();
  // from and to are byte positions, such as those PositionOfIndex returns.
  SendScintilla(SCI_SETTARGETRANGE, from, to);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
  endUndoAction();
}

bool TEditorEx::HasSelection() const { return !SendScintilla(SCI_GETSELECTIONEMPTY); }

QString TEditorEx::SelectedText() const {
  if (!HasSelection()) return QString();
  // The first call returns the size needed and the second fills the buffer; the extra byte holds
  // the terminating NUL.
  QByteArray bytes(static_cast<int>(SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(nullptr))) + 1, '\0');
  SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(bytes.data()));
  return QString::fromUtf8(bytes.constData());
}

QString TEditorEx::SelectedLineText() const {
  const int from = static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART));
  const int to = static_cast<int>(SendScintilla(SCI_GETSELECTIONEND));
  // Only a selection inside one line counts; an empty one, or one across lines, gives an empty
  // string.
  if (to <= from || SendScintilla(SCI_LINEFROMPOSITION, from) != SendScintilla(SCI_LINEFROMPOSITION, to)) return QString();
  return SelectedText();
}

QString TEditorEx::Text() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  const char* chars = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  // The length is passed explicitly, so NUL characters in the text survive.
  return chars ? QString::fromUtf8(chars, length) : QString();
}

void TEditorEx::LoadText(const QString& content) {
  const bool readOnly = isReadOnly();
  // The control refuses edits while read-only; the state is restored at the end.
  setReadOnly(false);
  // New lines take the line break the file uses (CR LF when it has none).
  const qsizetype lf = content.indexOf(QLatin1Char('\n'));
  const qsizetype cr = content.indexOf(QLatin1Char('\r'));
  // Example: "a\r\nb" gives Windows, "a\rb" Mac and "a\nb" Unix; the first break found decides.
  if (cr >= 0 && (lf < 0 || cr < lf)) setEolMode(cr + 1 == lf ? EolWindows : EolMac);
  else setEolMode(lf >= 0 ? EolUnix : EolWindows);
  // Added with its length, so that NUL characters stay in the text; without
  // undo records or change notices, which would cost a large file dearly.
  const QByteArray bytes = content.toUtf8();
  // The mask is saved and restored around the load, because the constructor sets it differently
  // with and without an assistive client.
  const long mask = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
  SendScintilla(SCI_SETMODEVENTMASK, 0ul);
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
  // The undo history is emptied, so Ctrl+Z cannot undo the load back to an empty document.
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  setModified(false);
  // Change notices were off, so this signal sizes the margin instead; its handler also stores the
  // new line count.
  emit linesChanged();
  SendScintilla(SCI_GOTOPOS, 0);
  setReadOnly(readOnly);
}

// ---------------------------------------------------------------------------
// Views

void TEditorEx::UpdateLineNumberTexts() {
  // The number margin counts from 1 without zeros; the other forms are
  // written as margin text for the lines in view.
  const bool custom = FOptions.ShowGutter && FOptions.ShowLineNumbers &&
                      (FOptions.ZeroStart || FOptions.ShowLeadingZeros);
  if (!custom) {
    // Switching back to a plain number margin also removes the margin texts written before.
    if (marginType(kLineNumberMargin) != NumberMargin) {
      SendScintilla(SCI_MARGINTEXTCLEARALL);
      setMarginType(kLineNumberMargin, NumberMargin);
    }
    return;
  }
  if (marginType(kLineNumberMargin) != TextMarginRightJustified)
    setMarginType(kLineNumberMargin, TextMarginRightJustified);
  const int first = static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
  // Two lines beyond the count on screen are numbered as well.
  const int count = static_cast<int>(SendScintilla(SCI_LINESONSCREEN)) + 2;
  // Leading zeros pad to the digits of the line count: with 250 lines, line index 4 shows "005",
  // or "004" with ZeroStart.
  const int width = static_cast<int>(QString::number(lines()).size());
  for (int line = first; line < qMin(lines(), first + count); ++line) {
    const int number = FOptions.ZeroStart ? line : line + 1;
    const QString label = FOptions.ShowLeadingZeros ? QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'))
                                                    : QString::number(number);
    setMarginText(line, label, STYLE_LINENUMBER);
  }
}

void TEditorEx::ClearOccurrences() {
  // Stopping the timer drops a pending redraw. Setting the current indicator here also serves the
  // fill calls in HighlightOccurrences.
  FOccurrenceTimer->stop();
  SendScintilla(SCI_SETINDICATORCURRENT, kOccurrenceIndicator);
  SendScintilla(SCI_INDICATORCLEARRANGE, 0, length());
}

void TEditorEx::HighlightOccurrences() {
  ClearOccurrences();
  QString word;
  if (HasSelection()) {
    word = SelectedText();
    // A selection is marked only when it is one identifier; "a b" or "x+1" marks nothing.
    if (word.isEmpty() || !std::all_of(word.cbegin(), word.cend(), IsIdentifierChar)) return;
  } else {
    const QString line = LineText(CaretLine() - 1);
    const int index = CaretColumn() - 1;
    // The caret can stand in virtual space beyond the line's end; then nothing is marked.
    if (index > line.size()) return;
    int start = index, end = index;
    while (start > 0 && IsIdentifierChar(line.at(start - 1))) --start;
    while (end < line.size() && IsIdentifierChar(line.at(end))) ++end;
    word = line.mid(start, end - start);
  }
  if (word.isEmpty()) return;
  // Only the lines in view are marked, so that a large file stays fast.
  const int firstLine = static_cast<int>(SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE)));
  const int lastLine = qMin(lines() - 1, firstLine + static_cast<int>(SendScintilla(SCI_LINESONSCREEN)) + 1);
  const QByteArray needle = word.toUtf8();
  SendScintilla(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE | SCFIND_WHOLEWORD);
  int from = static_cast<int>(SendScintilla(SCI_POSITIONFROMLINE, firstLine));
  const int to = static_cast<int>(SendScintilla(SCI_GETLINEENDPOSITION, lastLine));
  while (from < to) {
    SendScintilla(SCI_SETTARGETRANGE, from, to);
    const long found = SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(needle.size()), needle.constData());
    if (found < 0) break;
    const int end = static_cast<int>(SendScintilla(SCI_GETTARGETEND));
    SendScintilla(SCI_INDICATORFILLRANGE, found, end - found);
    // Moves on at least one position, so an empty match cannot repeat endlessly.
    from = qMax(end, static_cast<int>(found) + 1);
  }
}

void TEditorEx::ShowFoldHint(int position, int x, int y) {
  // Needs folding and hints turned on, and a real text position under the mouse.
  if (!FOptions.CodeFolding || !FOptions.CodeFoldHint || position < 0) return;
  const int line = static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, position));
  const long level = SendScintilla(SCI_GETFOLDLEVEL, line);
  // Only collapsed headers show a hint.
  if (!(level & SC_FOLDLEVELHEADERFLAG) || SendScintilla(SCI_GETFOLDEXPANDED, line)) return;
  const int last = static_cast<int>(SendScintilla(SCI_GETLASTCHILD, line, -1));
  QStringList hidden;
  constexpr int kMaxHintLines = 25;
  for (int l = line + 1; l <= last && hidden.size() < kMaxHintLines; ++l) hidden << LineText(l);
  if (last - line > kMaxHintLines) hidden << QStringLiteral("...");
  if (!hidden.isEmpty()) QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), hidden.join(QLatin1Char('\n')), this);
}
