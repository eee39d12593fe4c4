/*
 * Runs the editor's queries over parsed holders and provides the plain-text helpers around them.
 * QueryDocument gathers results from the document's scope first, then from the engine list and the
 * other project files, and FindDefinition keeps the first result that lies in a file. The caret
 * helpers scan only the one line they are given, and ParamHintAt leaves the name lookup to its
 * callback. BuildOutline turns a tree into display nodes, and TLineIndex maps between offsets and
 * 1-based lines and columns over a text view it does not own.
 */
#include "editor/analysis/uScriptQuery.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Chain characters include ".", so a dotted path counts as one word; identifier characters do not.
bool IsChainChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

QString OutlineLabel(const trSynObject& object) {
  if (!object.Name.isEmpty()) return object.Name;
  // A variable's Value is never used as a label, so an unnamed variable falls through to the
  // kind-based words.
  if (!object.Value.isEmpty() && object.Kind != okVariable) return object.Value;
  if (object.Kind == okObject) return QStringLiteral("(object)");
  if (object.Kind == okFunction) return QStringLiteral("class");
  return QStringLiteral("function");
}

// Parameters alone do not count, so a callback with parameters but no declarations in its body is
// left out.
bool HoldsDeclarations(const trSynObject& object) {
  for (const auto& child : object.Children)
    if (child->Kind != okParameter) return true;
  return false;
}

// parentPath: the dotted path of `object` (empty for the root); reachable:
// whether it has one (not below an anonymous object).
void AddOutline(const trSynObject& object, const QString& parentPath, bool reachable, bool withParameters,
                std::vector<TOutlineNode>& into) {
  for (const auto& child : object.Children) {
    if (child->Kind == okParameter && !withParameters) continue;
    if (child->IsAnonymous() && !HoldsDeclarations(*child)) continue;
    TOutlineNode node;
    node.Label = OutlineLabel(*child);
    node.Kind = child->Kind;
    node.Params = child->Params;
    node.NamePos = child->NamePos;
    // Below an anonymous object, no descendant gets a FullName, not even a named one.
    const bool childReachable = reachable && !child->IsAnonymous();
    if (childReachable) node.FullName = parentPath.isEmpty() ? child->Name : parentPath + u'.' + child->Name;
    // The children are built before the node is moved into `into`.
    AddOutline(*child, node.FullName, childReachable, withParameters, node.Children);
    into.push_back(std::move(node));
  }
}

}  // namespace

TSynResults QueryDocument(TQueryKind kind, const QString& text, const TQuerySources& sources) {
  TSynResults results;
  const TFileSyn* document = sources.Document;
  if (!document || !document->Analyzer()) return results;
  // Keywords and templates are added only for a plain word; after a "." the text is a member path.
  if (kind == qkComplete && !text.contains(u'.')) document->AddKeywordsAndTemplates(results, text);
  // A path query uses no scope and searches only the document itself. Other kinds start at the
  // innermost scope around the offset.
  const trSynObject* scope = kind == qkPath ? nullptr : document->FindScope(sources.Offset);
  document->Query(kind, text, results, scope);
  if (kind == qkPath) return results;
  // The engine list is skipped when the document is the engine file itself, so its entries are not
  // listed twice.
  if (sources.Engine && sources.Engine->FileName() != document->FileName())
    sources.Engine->Query(kind, text, results, nullptr);
  for (const TFileSyn* other : sources.Others)
    if (other && other != document) other->Query(kind, text, results, nullptr);
  return results;
}

bool FindDefinition(const QString& wordAtCaret, const TQuerySources& sources, trSynObject* definition) {
  // Results with an empty FileName or kind okUnknown are passed over. The first remaining result
  // is moved out, in QueryDocument's order.
  for (trSynObject& result : QueryDocument(qkDefinition, wordAtCaret, sources))
    if (!result.FileName.isEmpty() && result.Kind != okUnknown) {
      *definition = std::move(result);
      return true;
    }
  return false;
}

QString WordBeforeCaret(QStringView line, int column) {
  // A column up to one past the end is clamped to the end. For "x = a.b" (7 characters), column 8
  // reads as 7 and gives "a.b".
  if (column < 0 || column > line.size() + 1) return QString();
  int start = std::min(column, int(line.size()));
  const int end = start;
  while (start > 0 && IsChainChar(line[start - 1])) --start;
  return line.mid(start, end - start).toString();
}

QString WordAtCaret(QStringView line, int column) {
  QString word = WordBeforeCaret(line, column);
  // Only identifier characters are taken to the right, so "a.b|cd.e" gives "a.bcd".
  for (int i = std::max(column, 0); i < line.size() && IsIdentChar(line[i]); ++i) word += line[i];
  return word;
}

TParamHint ParamHintAt(QStringView line, int column,
                       const std::function<TSynResults(const QString& name)>& query) {
  TParamHint hint;
  int commas = 0;
  // The scan begins at the character left of the caret and stays on this line, so a call opened on
  // an earlier line is not found.
  int pos = std::min(column, int(line.size())) - 1;
  while (pos >= 0) {
    const QChar c = line[pos];
    if (c == u',') {
      ++commas;
      --pos;
    } else if (c == u')') {
      // Each ")" deepens the count, and the "(" that brings it back to 0 ends the group; pos then
      // steps past that "(". An unbalanced group runs the scan off the line start.
      int depth = 0;  // skip back over the balanced group
      for (; pos >= 0; --pos) {
        if (line[pos] == u')') ++depth;
        else if (line[pos] == u'(' && --depth == 0) break;
      }
      --pos;
    } else if (c == u'(') {
      int nameEnd = pos;
      while (nameEnd > 0 && !IsChainChar(line[nameEnd - 1]) && line[nameEnd - 1].isSpace()) --nameEnd;
      int nameStart = nameEnd;
      while (nameStart > 0 && IsChainChar(line[nameStart - 1])) --nameStart;
      const QString name = line.mid(nameStart, nameEnd - nameStart).toString();
      // An empty name is a plain bracket group, and a name ending in "." is not a call.
      if (!name.isEmpty() && !name.endsWith(u'.')) {
        hint.Functions = query(name);
        if (!hint.Functions.empty()) {
          hint.Argument = commas;
          return hint;
        }
      }
      // Not a known call: its "(" is just a bracket around the arguments so far.
      commas = 0;
      --pos;
    } else {
      --pos;
    }
  }
  return hint;
}

QStringList SplitParams(const QString& params) {
  QStringList parts;
  int depth = 0;
  QString current;
  for (QChar c : params) {
    // Commas inside brackets do not split, so "a, f(b, c), {d, e}" gives three parts with their
    // blanks kept.
    if (c == u'(' || c == u'[' || c == u'{') ++depth;
    if (c == u')' || c == u']' || c == u'}') --depth;
    if (c == u',' && depth == 0) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  // An empty text gives no parts, but "a," gives "a" and an empty last part.
  if (!current.isEmpty() || !parts.isEmpty()) parts << current;
  return parts;
}

QStringList CompletionHelpLines(const trSynObject& object) {
  // The labelled header lines come first, separated by blank lines. The description follows, one
  // trimmed non-empty line each, indented by a tab.
  QStringList lines{QStringLiteral("变量名: ") + object.Name, QString(),
                    QStringLiteral("类型: ") + KindTypeWord(object.Kind), QString(),
                    QStringLiteral("参数: ") + object.Params, QString(), QStringLiteral("说明: ")};
  for (const QString& line : object.Description.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines << u'\t' + trimmed;
  }
  return lines;
}

std::vector<TOutlineNode> BuildOutline(const TSynTree& tree, bool withParameters) {
  std::vector<TOutlineNode> nodes;
  // The root itself gets no node; its children form the top level and start with an empty path.
  AddOutline(tree.Root(), QString(), true, withParameters, nodes);
  return nodes;
}

// A "\r\n" pair counts as one break. There is always one more line than breaks, so an empty text
// has one empty line and a text ending in a break has an empty last line.
TLineIndex::TLineIndex(QStringView text) : FText(text) {
  int start = 0;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    FStarts.push_back(start);
    FEnds.push_back(i);
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  FStarts.push_back(start);
  FEnds.push_back(n);
}

int TLineIndex::Offset(int line, int column) const {
  if (line < 1 || line > LineCount()) return -1;
  const int start = FStarts[line - 1];
  // Columns below 1 read as 1, and columns past the end clamp to it. For line "abc" starting at
  // 10, column 9 gives min(18, 13) = 13.
  return std::min(start + std::max(column, 1) - 1, FEnds[line - 1]);
}

void TLineIndex::LineColumn(int offset, int* line, int* column) const {
  const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), offset);
  const int index = std::max(0, int(it - FStarts.begin()) - 1);
  *line = index + 1;
  *column = offset - FStarts[index] + 1;
}

QStringView TLineIndex::LineText(int line) const {
  if (line < 1 || line > LineCount()) return {};
  return FText.mid(FStarts[line - 1], FEnds[line - 1] - FStarts[line - 1]);
}
