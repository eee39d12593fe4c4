#pragma once
// Answers the editor's questions about a document: completion lists,
// parameter hints, go-to-definition and outlines, over the document's own
// tree, the engine function list and the other files of the script project.
// Everything here works on plain text, so the editor, the command-line tool
// and the tests share it.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

#include "editor/analysis/uFileSyn.h"

// What a query of a document looks at. Each holder must have been parsed
// from the text the user sees (an open document from its editor text).
struct TQuerySources {
  const TFileSyn* Document = nullptr;   // the document's own holder
  int Offset = 0;                        // caret offset in the document's text
  const TFileSyn* Engine = nullptr;      // the engine list; none unless the document is a project file
  std::vector<const TFileSyn*> Others;   // the other project files
};

// The results in the order the editor shows them: for completion without a
// "." the keywords and templates of the type first; then the document's own
// objects (its scope chain, nearest first), the engine list's, and the other
// project files'. Empty for a document without an analyzer.
TSynResults QueryDocument(TQueryKind kind, const QString& text, const TQuerySources& sources);

// The first declaration of the word at the caret that lies in a file (not a
// placeholder); false when there is none.
bool FindDefinition(const QString& wordAtCaret, const TQuerySources& sources, trSynObject* definition);

// ---------------------------------------------------------------------------
// Words at the caret. `column` is the caret's 0-based position in the line.

// Letters, digits, "_", "$" and "." left of the caret ("a.b.c" of "x = a.b.c|").
// Empty when the caret is more than one past the line end.
QString WordBeforeCaret(QStringView line, int column);
// The word before the caret followed by the identifier characters right of it.
QString WordAtCaret(QStringView line, int column);

// ---------------------------------------------------------------------------
// Parameter hints

struct TParamHint {
  TSynResults Functions;  // the called function(s); empty when none is found
  int Argument = 0;       // 0-based index of the parameter the caret is in
};

// Scans the caret line leftward for the call the caret is in: commas count
// arguments, a ")" skips its balanced group, a "(" preceded by a name asks
// `query` (a qkParams query) for that name; when it finds nothing the scan
// goes on further left, so "foo(a, bar(1), |" finds foo with argument 2.
TParamHint ParamHintAt(QStringView line, int column,
                       const std::function<TSynResults(const QString& name)>& query);
// The parameters of a Params text split at its top-level commas.
QStringList SplitParams(const QString& params);

// ---------------------------------------------------------------------------
// Completion help: the lines of the help box beside the completion list.
QStringList CompletionHelpLines(const trSynObject& object);

// ---------------------------------------------------------------------------
// Outline

struct TOutlineNode {
  QString Label;       // the name; else "function", "class" or "(object)"
  QString FullName;    // dotted path from the top level; empty below an anonymous object
  quint8 Kind = okNone;
  QString Params;
  int NamePos = 0;     // where activating the node goes
  std::vector<TOutlineNode> Children;
};

// The tree of a file for the outline panel: every named object with its
// members; anonymous functions and objects only when they hold declarations.
// Parameters are left out unless asked for.
std::vector<TOutlineNode> BuildOutline(const TSynTree& tree, bool withParameters = false);

// ---------------------------------------------------------------------------
// Offsets and lines. Lines end at "\r\n", "\n" or "\r"; lines and columns
// count from 1, a column in characters.
class TLineIndex {
 public:
  explicit TLineIndex(QStringView text);
  int LineCount() const { return int(FStarts.size()); }
  // The offset of a line and column (a column past the line's end gives the
  // line's end); -1 for a line that does not exist.
  int Offset(int line, int column) const;
  void LineColumn(int offset, int* line, int* column) const;
  QStringView LineText(int line) const;

 private:
  QStringView FText;
  std::vector<int> FStarts;
  std::vector<int> FEnds;  // end of each line's text, before its line break
};
