/*
 * Reads a syntax definition naming a QScintilla lexer and its style colors, then makes colored
 * lexers from it. Load checks the lexer name by building and deleting a probe lexer, then keeps
 * the name and a map from lowercase style names to colors. CreateLexer builds a new parentless
 * lexer on each call and colors each style whose description matches a key.
 */
#include "editor/ui/uSyntaxDef.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerjson.h>

#include <QFileInfo>

#include "editor/uEditorSettings.h"

namespace {
// Names compare ignoring case; an unknown name yields null.
QsciLexer* NewLexer(const QString& name) {
  if (name.compare(QLatin1String("JavaScript"), Qt::CaseInsensitive) == 0) {
    auto* js = new QsciLexerJavaScript;
    // Fold regions are the blocks; comments do not fold.
    js->setFoldComments(false);
    js->setFoldCompact(false);
    return js;
  }
  if (name.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0) {
    auto* html = new QsciLexerHTML;
    html->setFoldCompact(false);
    return html;
  }
  if (name.compare(QLatin1String("CSS"), Qt::CaseInsensitive) == 0) return new QsciLexerCSS;
  if (name.compare(QLatin1String("JSON"), Qt::CaseInsensitive) == 0) return new QsciLexerJSON;
  return nullptr;
}
}  // namespace

bool TSyntaxDef::Load(const QString& path) {
  // State is cleared first, so a failed load leaves no lexer name.
  FLexer.clear();
  FColors.clear();
  if (!QFileInfo(path).isFile()) return false;
  TEditorSettings file(path);
  const QString lexer = file.ReadString(QStringLiteral("Syntax"), QStringLiteral("Lexer"));
  QsciLexer* probe = NewLexer(lexer);
  if (!probe) return false;
  delete probe;
  FLexer = lexer;
  for (const QString& line : file.SectionValues(QStringLiteral("Colors"))) {
    // A line without '=' makes eq -1, and left(-1) uses the whole line as the key.
    const int eq = line.indexOf(QLatin1Char('='));
    FColors.insert(line.left(eq).trimmed().toLower(),
                   file.ReadColor(QStringLiteral("Colors"), line.left(eq), kClDefault));
  }
  return true;
}

QsciLexer* TSyntaxDef::CreateLexer() const {
  QsciLexer* lexer = NewLexer(FLexer);
  if (!lexer) return nullptr;
  // Styles without a description are unused; a stored kClDefault leaves the lexer's own color.
  for (int style = 0; style <= 127; ++style) {
    const QString name = lexer->description(style).toLower();
    if (name.isEmpty()) continue;
    const auto it = FColors.constFind(name);
    if (it != FColors.constEnd() && *it != kClDefault) lexer->setColor(ColorOfValue(*it), style);
  }
  return lexer;
}
