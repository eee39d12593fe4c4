/*
 * Drives code help in the editor window. A typed character starts a short single-shot timer, and
 * when the timer fires for the document that is still current, the completion list or the
 * parameter hint is built from a query. Each query parses the document's editor text, and the
 * editor text of other open project files, into a TDocSources that must outlive its use. The
 * completion list is handed to Scintilla as one UTF-8 string. Scintilla's selection, accept and
 * cancel notifications then drive the help box and template expansion. FItems is shared by the
 * list, the help box and Accepted.
 */
#include "editor/ui/uCodeAssist.h"

#include <Qsci/qsciscintillabase.h>

#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

#include "editor/analysis/uScriptAnalysis.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uEditorEx.h"
#include "editor/ui/uFrmMainEdit.h"

namespace {

// One for each look in DrawSymbolPixmap; also the number of images registered for each editor.
const int kImageCount = 9;
// The completion list's height in rows; ShowHelp sizes the help box from it as well.
const int kListLines = 11;
// Scintilla splits the list text on these two characters; ShowCompletion sends both to it before
// each list.
const char kListSeparator = '\n';
const char kTypeSeparator = '?';

// The analysis of an open document and of what its queries look at; the
// holders must live while the query runs.
struct TDocSources {
  // Own is the parsed document. Open owns the other parsed files, whose raw pointers are handed to
  // SourcesFor, so Sources stays usable while this object lives.
  explicit TDocSources(const TSyntaxTypes& types) : Own(types) {}
  TFileSyn Own;
  std::vector<std::unique_ptr<TFileSyn>> Open;
  TQuerySources Sources;
};

std::unique_ptr<TDocSources> SourcesOf(TDocument* doc, const TScriptAnalysis& analysis,
                                       const QList<TDocument*>& documents) {
  // Only documents of type 0 are analysed; any other type, or no document, gives null.
  if (!doc || doc->DocType() != 0) return nullptr;
  auto s = std::make_unique<TDocSources>(analysis.Types());
  s->Own.SetFileName(doc->FileName());
  // A new document of the JavaScript type is analysed before it has a name.
  if (!s->Own.Analyzer()) s->Own.SetAnalyzer(&analysis.Types().Analyzer(0));
  s->Own.Parse(doc->Text());
  TEditorEx* editor = doc->Editor();
  // The caret's Scintilla position is converted to a character index in the text, which is what
  // SourcesFor takes.
  const int offset = int(editor->IndexOfPosition(int(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))));
  std::vector<const TFileSyn*> open;
  for (TDocument* other : documents) {
    // Skips the document itself, unsaved documents and files the analysis does not know. The file
    // name is taken from the analysis's own record of the file.
    if (other == doc || !other->HasFile() || !analysis.FindFile(other->FileName())) continue;
    auto file = std::make_unique<TFileSyn>(analysis.Types());
    file->SetFileName(analysis.FindFile(other->FileName())->FileName());
    file->Parse(other->Text());
    open.push_back(file.get());
    s->Open.push_back(std::move(file));
  }
  s->Sources = analysis.SourcesFor(s->Own, offset, open);
  return s;
}

QString EolOf(TEditorEx* editor) {
  // Any mode other than CR or LF gives CRLF.
  switch (editor->SendScintilla(QsciScintillaBase::SCI_GETEOLMODE)) {
    case QsciScintillaBase::SC_EOL_CR: return QStringLiteral("\r");
    case QsciScintillaBase::SC_EOL_LF: return QStringLiteral("\n");
    default: return QStringLiteral("\r\n");
  }
}

void RegisterImages(TEditorEx* editor) {
  // Registration is done once for each editor and marked with a dynamic property. Images are
  // numbered index + 1, the same numbers the "?n" suffixes in ShowCompletion use.
  if (editor->property("qxSymbolImages").toBool()) return;
  for (int i = 0; i < kImageCount; ++i) editor->registerImage(i + 1, SymbolPixmap(i));
  editor->setProperty("qxSymbolImages", true);
}

}  // namespace

namespace {
QPixmap DrawSymbolPixmap(int index) {
  struct TLook {
    QColor Color;
    const char* Letter;
  };
  static const TLook kLooks[kImageCount] = {
      {QColor(240, 240, 240), "js"}, {QColor(142, 68, 173), "f"}, {QColor(211, 84, 0), "p"},
      {QColor(41, 128, 185), "v"},   {QColor(22, 160, 133), "o"}, {QColor(127, 140, 141), "k"},
      {QColor(39, 174, 96), "t"},    {QColor(189, 195, 199), "?"}, {QColor(241, 196, 15), ""},
  };
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  // An index out of range gives a blank transparent 16 by 16 pixmap.
  if (index < 0 || index >= kImageCount) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const TLook& look = kLooks[index];
  painter.setPen(look.Color.darker(140));
  painter.setBrush(look.Color);
  // Index 8 is drawn as a folder with no letter. The others get a rounded square with a letter;
  // index 0 has two letters, so it uses a smaller font and dark text.
  if (index == 8) {  // a folder
    painter.drawRect(QRectF(1.5, 4.5, 13, 9));
    painter.drawRect(QRectF(1.5, 2.5, 6, 2));
    return pixmap;
  }
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(index == 0 ? 7 : 11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(index == 0 ? QColor(60, 60, 60) : Qt::white);
  painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString::fromLatin1(look.Letter));
  return pixmap;
}
}  // namespace

// Drawn once each: an outline of a long script shows thousands.
QPixmap SymbolPixmap(int index) {
  const QString key = QStringLiteral("qx-symbol-%1").arg(index);
  QPixmap pixmap;
  // The cache may drop an entry, and the image is then simply drawn again.
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = DrawSymbolPixmap(index);
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

void ExpandTemplate(TEditorEx* editor, const QString& token, const QString& templateText) {
  if (!editor || editor->isReadOnly()) return;
  // caretPos is a Scintilla position and ends the replaced range; caret is an index into Text()
  // and is used for all the text arithmetic.
  const int caretPos = int(editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  const int caret = int(editor->IndexOfPosition(caretPos));
  const QString text = editor->Text();
  int lineStart = caret;
  while (lineStart > 0 && text[lineStart - 1] != u'\n' && text[lineStart - 1] != u'\r') --lineStart;
  int indentEnd = lineStart;
  while (indentEnd < text.size() && (text[indentEnd] == u' ' || text[indentEnd] == u'\t')) ++indentEnd;
  // The indentation is the run of spaces and tabs at the start of the caret line.
  const QString indent = text.mid(lineStart, indentEnd - lineStart);
  int from = caret;
  // The token is removed only when the line up to the caret ends with it. With "  for|" and token
  // "for", from moves back 3 characters.
  if (!token.isEmpty() && QStringView(text).mid(lineStart, caret - lineStart).endsWith(token)) from -= int(token.size());
  // The caret mark survives the joining of the lines as a character no text holds.
  QString body = templateText;
  const qsizetype bar = body.indexOf(u'|');
  // Only the first "|" is marked; any later ones stay literal text.
  if (bar >= 0) body.replace(bar, 1, QChar(0xFFFF));
  const QStringList lines = body.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  QString inserted = lines.value(0);
  // The template's line breaks, of any style, are rejoined with the editor's own line end and the
  // caret line's indentation. The first line gets no indentation, because it continues at `from`.
  for (int i = 1; i < lines.size(); ++i) inserted += EolOf(editor) + indent + lines[i];
  const qsizetype mark = inserted.indexOf(QChar(0xFFFF));
  if (mark >= 0) inserted.remove(mark, 1);
  editor->ReplaceRange(editor->PositionOfIndex(from), caretPos, inserted);
  // The caret goes to the mark, or to the end of the inserted text when there is no mark. With
  // from 10 and the mark at 4, target is 14.
  const int target = from + int(mark >= 0 ? mark : inserted.size());
  editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, editor->PositionOfIndex(target));
}

TCodeAssist::TCodeAssist(TfrmMain_edit& window, TScriptAnalysis& analysis)
    : QObject(&window), FWindow(window), FAnalysis(analysis) {
  // The timers are single-shot and restarted by each typed character, so a burst of typing leads
  // to one query.
  FCompleteTimer = new QTimer(this);
  FCompleteTimer->setSingleShot(true);
  FCompleteTimer->setInterval(50);
  FHintTimer = new QTimer(this);
  FHintTimer->setSingleShot(true);
  FHintTimer->setInterval(80);
  connect(FCompleteTimer, &QTimer::timeout, this, [this] {
    // Nothing happens when the user has switched documents, or when a list is already open.
    if (FPending && FPending == FWindow.CurrentDocument() && !FPending->Editor()->isListActive())
      ShowCompletion(FPending);
  });
  connect(FHintTimer, &QTimer::timeout, this, [this] {
    if (FPending && FPending == FWindow.CurrentDocument()) ShowParamHint(FPending);
  });
  connect(&window, &TfrmMain_edit::CharTyped, this, &TCodeAssist::CharTyped);
  connect(&window, &TfrmMain_edit::GoToDefinitionRequested, this, [this](TDocument* doc) { GoToDefinition(doc); });
}

TEditorEx* TCodeAssist::Editor() const {
  TDocument* doc = FWindow.CurrentDocument();
  return doc ? doc->Editor() : nullptr;
}

void TCodeAssist::CharTyped(TDocument* doc, QChar c) {
  if (!doc || doc->DocType() != 0) return;
  FPending = doc;
  // Letters, '_' and '.' restart the completion timer. Digits leave a running timer alone, so "x1"
  // still completes. Any other character stops it.
  if (c.isLetter() || c == u'_' || c == u'.') {
    FCompleteTimer->start();
    return;
  }
  // A space or an operator ends the word: a list asked for by its first
  // letters would come too late and cost a parse of the whole file.
  if (!c.isDigit()) FCompleteTimer->stop();
  // '(' and ',' start the hint timer; ')' closes an open call tip at once.
  if (c == u'(' || c == u',') FHintTimer->start();
  else if (c == u')') doc->Editor()->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
}

TSynResults TCodeAssist::Query(TDocument* doc, TQueryKind kind, const QString& text) const {
  // Sources are built afresh for each query, from the editor texts as they stand.
  const auto sources = SourcesOf(doc, FAnalysis, FWindow.Documents().Documents());
  return sources ? QueryDocument(kind, text, sources->Sources) : TSynResults();
}

bool TCodeAssist::ShowCompletion(TDocument* doc) {
  if (!doc || doc->IsReadOnly()) return false;
  TEditorEx* editor = doc->Editor();
  const QString word = editor->WordBeforeCaret();
  FItems = Query(doc, qkComplete, word);
  // Empty results also close a list and help box that are already open.
  if (FItems.empty()) {
    editor->cancelList();
    HideHelp();
    return false;
  }
  RegisterImages(editor);
  QByteArray list;
  for (const trSynObject& item : FItems) {
    if (!list.isEmpty()) list += kListSeparator;
    list += item.Name.toUtf8();
    const int image = KindImageIndex(item.Kind);
    // Each entry is the name, then "?" and the image number when the kind has an image. Name "foo"
    // with image 1 gives "foo?2".
    if (image >= 0) list += kTypeSeparator + QByteArray::number(image + 1);
  }
  using B = QsciScintillaBase;
  editor->SendScintilla(B::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kListSeparator));
  editor->SendScintilla(B::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>(kTypeSeparator));
  editor->SendScintilla(B::SCI_AUTOCSETIGNORECASE, 1UL);
  // SC_ORDER_CUSTOM keeps the query's order. No character accepts the list (empty fill-ups), and a
  // single item is not chosen by itself.
  editor->SendScintilla(B::SCI_AUTOCSETORDER, static_cast<unsigned long>(B::SC_ORDER_CUSTOM));
  editor->SendScintilla(B::SCI_AUTOCSETAUTOHIDE, 1UL);
  editor->SendScintilla(B::SCI_AUTOCSETCHOOSESINGLE, 0UL);
  editor->SendScintilla(B::SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kListLines));
  editor->SendScintilla(B::SCI_AUTOCSETMAXWIDTH, 0UL);
  editor->SendScintilla(B::SCI_AUTOCSETFILLUPS, 0UL, "");
  // Signals are connected once for each editor. Switching editors drops the old connections, so no
  // handler fires twice or for the wrong editor.
  if (FListEditor != editor) {
    if (FListEditor) disconnect(FListEditor, nullptr, this, nullptr);
    FListEditor = editor;
    connect(editor, qOverload<const char*, int, int, int>(&QsciScintillaBase::SCN_AUTOCCOMPLETED), this,
            [this, editor](const char* selection, int, int, int) { Accepted(editor, QString::fromUtf8(selection)); });
    connect(editor, &QsciScintillaBase::SCN_AUTOCSELECTIONCHANGE, this,
            [this](const char* selection, int, int) {
              const QString name = QString::fromUtf8(selection);
              for (int i = 0; i < int(FItems.size()); ++i)
                if (FItems[i].Name == name) return ShowHelp(i);
            });
    connect(editor, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, &TCodeAssist::HideHelp);
  }
  // Only the text after the last '.' has been typed for this list: "obj.na" gives "na". Its UTF-8
  // length tells Scintilla how much text before the caret the choice replaces.
  const QString prefix = word.mid(word.lastIndexOf(u'.') + 1);
  editor->SendScintilla(B::SCI_AUTOCSHOW, static_cast<unsigned long>(prefix.toUtf8().size()), list.constData());
  ShowHelp(0);
  return true;
}

void TCodeAssist::Accepted(TEditorEx* editor, const QString& name) {
  HideHelp();
  for (const trSynObject& item : FItems)
    if (item.Name == name) {
      // Scintilla has already inserted the name by now, so ExpandTemplate finds it before the
      // caret and replaces it with the template.
      if (item.Kind == okTemplate) ExpandTemplate(editor, name, item.Value);
      return;
    }
}

void TCodeAssist::ShowHelp(int index) {
  TEditorEx* editor = FListEditor;
  if (!editor || index < 0 || index >= int(FItems.size())) return;
  // The box is a child placed in its editor's coordinates, so it is made again when the list moves
  // to another editor.
  if (!FHelp || FHelp->parent() != editor) {
    delete FHelp;
    FHelp = new QPlainTextEdit(editor);
    FHelp->setReadOnly(true);
    FHelp->setFocusPolicy(Qt::NoFocus);
    FHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    FHelp->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFE1; color: black; }"));
  }
  QStringList lines = CompletionHelpLines(FItems[index]);
  if (!FItems[index].FileName.isEmpty()) lines << QString() << QFileInfo(FItems[index].FileName).fileName();
  FHelp->setPlainText(lines.join(u'\n'));
  // Beside the list, which opens below the caret.
  using B = QsciScintillaBase;
  const int pos = int(editor->SendScintilla(B::SCI_GETCURRENTPOS));
  const int x = int(editor->SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(pos)));
  const int y = int(editor->SendScintilla(B::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(pos)));
  const int lineHeight = int(editor->SendScintilla(B::SCI_TEXTHEIGHT, 0UL));
  const int height = kListLines * 15;
  // Placed 240 px to the right of the caret, with its top one line and 2 px below the caret, which
  // is where the list opens. The height allows 15 px per list row.
  FHelp->setGeometry(x + 240, y + lineHeight + 2, 330, height);
  FHelp->show();
  FHelp->raise();
}

void TCodeAssist::HideHelp() {
  if (FHelp) FHelp->hide();
}

QString TCodeAssist::HelpText() const { return FHelp && FHelp->isVisible() ? FHelp->toPlainText() : QString(); }

bool TCodeAssist::ShowParamHint(TDocument* doc) {
  if (!doc) return false;
  TEditorEx* editor = doc->Editor();
  using B = QsciScintillaBase;
  const int pos = int(editor->SendScintilla(B::SCI_GETCURRENTPOS));
  // The line alone: the whole text of a long script costs more than the hint.
  const QString line = editor->LineBeforeCaret();
  const TParamHint hint =
      ParamHintAt(line, int(line.size()), [this, doc](const QString& name) { return Query(doc, qkParams, name); });
  // Cleared first, so HintText is empty when no hint is shown.
  FHint.clear();
  if (hint.Functions.empty()) {
    editor->SendScintilla(B::SCI_CALLTIPCANCEL);
    return false;
  }
  QStringList lines;
  int highlightStart = -1, highlightEnd = -1;
  for (const trSynObject& function : hint.Functions) {
    const QStringList params = SplitParams(function.Params);
    QString shown;
    for (int i = 0; i < params.size(); ++i) {
      if (i) shown += QStringLiteral(", ");
      // Only the first function's line is highlighted. The offsets count UTF-8 bytes because the
      // tip is sent as UTF-8. For "a, bb" with argument 1, the highlight runs from 3 to 5.
      if (lines.isEmpty() && i == hint.Argument) highlightStart = int(shown.toUtf8().size());
      shown += params[i];
      if (lines.isEmpty() && i == hint.Argument) highlightEnd = int(shown.toUtf8().size());
    }
    lines << (shown.isEmpty() ? QStringLiteral("()") : shown);
  }
  FHint = lines.join(u'\n');
  editor->SendScintilla(B::SCI_CALLTIPSHOW, static_cast<unsigned long>(pos), FHint.toUtf8().constData());
  editor->SendScintilla(B::SCI_CALLTIPSETFOREHLT, QColor(0, 0, 200));
  if (highlightStart >= 0) editor->SendScintilla(B::SCI_CALLTIPSETHLT, highlightStart, highlightEnd);
  return true;
}

bool TCodeAssist::GoToDefinition(TDocument* doc) {
  const auto sources = SourcesOf(doc, FAnalysis, FWindow.Documents().Documents());
  if (!sources) return false;
  trSynObject definition;
  if (!FindDefinition(doc->Editor()->WordAtCaret(), sources->Sources, &definition)) return false;
  return GoToObject(definition);
}

bool TCodeAssist::GoToObject(const trSynObject& object) {
  // Fails for an unknown kind, for an object with no file, or when the file will not open.
  // Otherwise that file becomes the current document.
  if (object.FileName.isEmpty() || object.Kind == okUnknown || !FWindow.OpenFile(object.FileName)) return false;
  TDocument* doc = FWindow.CurrentDocument();
  if (!doc) return false;
  const QString text = doc->Text();
  int line = 1, column = 1;
  // NamePos, a text index, becomes a line and column counted from 1, left at 1, 1 if it is not
  // set.
  TLineIndex(text).LineColumn(object.NamePos, &line, &column);
  doc->Editor()->GoToLine(line, column);
  return true;
}
