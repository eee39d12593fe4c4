/*
 * Runs the command-line analysis commands by reusing the editor's script analysis. For a place
 * command, ParsePlaceArgs splits FILE LINE COLUMN [--project FOLDER] and RunPlaceCommand hands
 * them to CompleteAt, HintAt or DefinitionAt. Each of those opens the script in a TCliQuery, turns
 * LINE:COLUMN into a caret, queries the analysis and builds its text in a TCliAnswer. Emit then
 * writes that answer to the standard streams and returns its exit code. A TCliQuery must be opened
 * before it is placed, and placed before its sources, line or column are read. Outline skips
 * placement and prints the declaration tree of a separately parsed copy of the text.
 */
#include "editor/analysis/uCliAnalysis.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "editor/analysis/uScriptAnalysis.h"
#include "shell/uAppContext.h"

// Each usage text follows "usage: " and the tool's name, both for --help on standard output and
// after an argument error on standard error, so each ends with its own newline.
const char* const kCompleteUsage =
    "complete FILE LINE COLUMN [--project FOLDER]\n"
    "  Prints the completion list at a place of a script, one name a line:\n"
    "  name, kind, and for functions the parameters, separated by tabs.\n"
    "  LINE and COLUMN count from 1; the place is just before that column.\n"
    "  --project FOLDER  also offer the names of the project's js/ scripts and\n"
    "                    of the engine function list\n";
const char* const kHintUsage =
    "hint FILE LINE COLUMN [--project FOLDER]\n"
    "  Prints the parameter hint at a place: the number of the parameter the\n"
    "  place is in (from 0), then each called function as name(parameters).\n";
const char* const kDefinitionUsage =
    "definition FILE LINE COLUMN [--project FOLDER]\n"
    "  Prints FILE:LINE:COLUMN of the declaration of the name at a place.\n";
const char* const kOutlineUsage =
    "outline FILE\n"
    "  Prints the declarations of a script as an indented tree:\n"
    "  name, kind and line, separated by tabs.\n";

namespace {

// A script and everything a query at one place of it needs.
class TCliQuery {
 public:
  // The checks run in order and the first failure sets exit code 1 with a message: missing file,
  // unreadable text, then missing project folder. Only after they all pass are the document types
  // loaded and the script parsed, so a failed Open leaves no tree behind.
  bool Open(const QString& file, const QString& project, const QString& editDir, TCliAnswer& answer) {
    FPath = file;
    if (!QFileInfo(file).isFile()) {
      answer = {1, {}, QStringLiteral("file not found: %1\n").arg(file)};
      return false;
    }
    bool ok = false;
    FText = ReadScriptText(file, &ok);
    if (!ok) {
      answer = {1, {}, QStringLiteral("file can't be read: %1\n").arg(file)};
      return false;
    }
    if (!project.isEmpty() && !QFileInfo(project).isDir()) {
      answer = {1, {}, QStringLiteral("project folder not found: %1\n").arg(project)};
      return false;
    }
    FAnalysis.LoadDocumentTypes(editDir);
    // The engine list and the project's scripts join the sources only with --project, so without
    // it a query sees only this file plus the document types.
    if (!project.isEmpty()) {
      FAnalysis.LoadEngine(editDir);
      QStringList files = ProjectScriptFiles(project);
      const QString own = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
      if (!files.contains(own)) files << own;  // named on the command line: part of the project
      FAnalysis.SetProjectFiles(files);
    }
    // The document is built after the project files are set. It parses the text read above rather
    // than rereading the file, so line offsets and the tree describe the same text.
    FDocument = std::make_unique<TFileSyn>(FAnalysis.Types());
    FDocument->SetFileName(file);
    FDocument->SetAnalyzer(&FAnalysis.Types().Analyzer(0));  // a script whatever its extension: the user asked
    FDocument->Parse(FText);
    // The line index is built over the same text, so its offsets match the positions in the parsed
    // tree.
    FLines = std::make_unique<TLineIndex>(FText);
    return true;
  }

  // The caret at LINE:COLUMN; false (with the message) when the line does not exist.
  bool Place(int line, int column, TCliAnswer& answer) {
    // Place needs a successful Open first, since FLines is only created there. A negative offset
    // means the line does not exist; that is exit code 2, like a wrong argument.
    FOffset = FLines->Offset(line, column);
    if (FOffset < 0) {
      answer = {2, {}, QStringLiteral("%1 has no line %2 (it has %3)\n").arg(FPath).arg(line).arg(FLines->LineCount())};
      return false;
    }
    FLine = FLines->LineText(line);
    // The column is taken from the caret offset minus the offset of column 1 of the same line, so
    // it is 0-based within the line text. For example, COLUMN 5 gives 4.
    FColumn = FOffset - (FLines->Offset(line, 1));
    return true;
  }

  // The sources depend on the caret offset, so this is only meaningful after Place has succeeded.
  TQuerySources Sources() const { return FAnalysis.SourcesFor(*FDocument, FOffset); }
  QStringView Line() const { return FLine; }
  int Column() const { return FColumn; }
  const QString& Path() const { return FPath; }
  const QString& Text() const { return FText; }

 private:
  QString FPath;
  QString FText;
  TScriptAnalysis FAnalysis;
  std::unique_ptr<TFileSyn> FDocument;
  std::unique_ptr<TLineIndex> FLines;
  int FOffset = 0;
  QStringView FLine;
  int FColumn = 0;
};

// Builds the kind word. Only function kinds add a tab followed by the parameters in parentheses,
// which gives the kind and parameter columns of a completion line.
QString KindWithParams(const trSynObject& object) {
  QString text = KindPlainWord(object.Kind);
  if (IsFunctionKind(object.Kind)) text += QStringLiteral("\t(%1)").arg(object.Params);
  return text;
}

// Depth-first: each node's line comes before its children's, indented two spaces per level.
// NamePos is turned into a line number and the column is dropped.
void PrintOutline(const std::vector<TOutlineNode>& nodes, const TLineIndex& lines, int depth, QString& out) {
  for (const TOutlineNode& node : nodes) {
    int line = 0, column = 0;
    lines.LineColumn(node.NamePos, &line, &column);
    QString label = node.Label;
    if (IsFunctionKind(node.Kind)) label += u'(' + node.Params + u')';
    out += QString(depth * 2, u' ') + label + u'\t' + KindPlainWord(node.Kind) + u'\t' + QString::number(line) + u'\n';
    PrintOutline(node.Children, lines, depth + 1, out);
  }
}

// FILE LINE COLUMN [--project FOLDER]
struct TPlaceArgs {
  QString File;
  int Line = 0;
  int Column = 0;
  QString Project;
  bool Help = false;
  QString Error;
};

// Options may appear anywhere among the positional words. Any word not starting with "--" counts
// as positional, so "-5" reaches the number check and fails there.
TPlaceArgs ParsePlaceArgs(const QStringList& args) {
  TPlaceArgs parsed;
  QStringList positional;
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == u"--help" || arg == u"-h") {
      parsed.Help = true;
    } else if (arg == u"--project") {
      // A trailing --project with no folder stops parsing at once. An unknown option does the
      // same, so a --help after either is not seen.
      if (i + 1 >= args.size()) {
        parsed.Error = QStringLiteral("--project needs a folder");
        return parsed;
      }
      parsed.Project = args[++i];
    } else if (arg.startsWith(QStringLiteral("--project="))) {
      // Skips the ten characters of "--project=", so "--project=games" gives "games".
      parsed.Project = arg.mid(10);
    } else if (arg.startsWith(QStringLiteral("--"))) {
      parsed.Error = QStringLiteral("unknown option: %1").arg(arg);
      return parsed;
    } else {
      positional << arg;
    }
  }
  // Help wins over a wrong number of positional words, so "complete --help" alone prints usage
  // with exit 0.
  if (parsed.Help) return parsed;
  if (positional.size() != 3) {
    parsed.Error = QStringLiteral("expected FILE LINE COLUMN");
    return parsed;
  }
  bool lineOk = false, columnOk = false;
  parsed.File = positional[0];
  parsed.Line = positional[1].toInt(&lineOk);
  parsed.Column = positional[2].toInt(&columnOk);
  // toInt fails on text such as "3a"; zero and negative numbers are rejected as well, because
  // lines and columns count from 1.
  if (!lineOk || !columnOk || parsed.Line < 1 || parsed.Column < 1)
    parsed.Error = QStringLiteral("LINE and COLUMN must be numbers from 1");
  return parsed;
}

// Standard output is always written, empty on failure. Errors are prefixed with the tool and
// command names and carry their own trailing newline.
int Emit(const char* command, const TCliAnswer& answer) {
  std::fputs(answer.Out.toUtf8().constData(), stdout);
  if (!answer.Error.isEmpty())
    std::fprintf(stderr, "quolvex-cli %s: %s", command, answer.Error.toUtf8().constData());
  return answer.ExitCode;
}

// Argument errors exit with 2 before any file is touched. The settings folder is the "Edit/"
// folder next to the program.
int RunPlaceCommand(const char* command, const char* usage, const QStringList& args,
                    TCliAnswer (*answer)(const QString&, int, int, const QString&, const QString&)) {
  const TPlaceArgs parsed = ParsePlaceArgs(args);
  if (parsed.Help) {
    std::printf("usage: quolvex-cli %s", usage);
    return 0;
  }
  if (!parsed.Error.isEmpty()) {
    std::fprintf(stderr, "quolvex-cli %s: %s\nusage: quolvex-cli %s", command, qPrintable(parsed.Error), usage);
    return 2;
  }
  const QString editDir = ProgramDir() + QStringLiteral("Edit/");
  return Emit(command, answer(parsed.File, parsed.Line, parsed.Column, parsed.Project, editDir));
}

}  // namespace

TCliAnswer CompleteAt(const QString& file, int line, int column, const QString& project, const QString& editDir) {
  TCliAnswer answer;
  TCliQuery query;
  // Short-circuiting keeps Place from running on a query that failed to open; the answer then
  // already holds the exit code and message.
  if (!query.Open(file, project, editDir, answer) || !query.Place(line, column, answer)) return answer;
  // Completion uses the partial word before the caret, the prefix being typed, not the whole word
  // under it.
  const QString word = WordBeforeCaret(query.Line(), query.Column());
  for (const trSynObject& result : QueryDocument(qkComplete, word, query.Sources()))
    answer.Out += result.Name + u'\t' + KindWithParams(result) + u'\n';
  return answer;
}

TCliAnswer HintAt(const QString& file, int line, int column, const QString& project, const QString& editDir) {
  TCliAnswer answer;
  TCliQuery query;
  if (!query.Open(file, project, editDir, answer) || !query.Place(line, column, answer)) return answer;
  const TQuerySources sources = query.Sources();
  // The lookup borrows the sources by reference; they outlive the call because they are a local of
  // this function.
  const TParamHint hint = ParamHintAt(query.Line(), query.Column(), [&sources](const QString& name) {
    return QueryDocument(qkParams, name, sources);
  });
  // No function found is exit 1 with nothing on standard output. Otherwise the first line is the
  // 0-based argument index, followed by one line per function.
  if (hint.Functions.empty()) {
    answer.ExitCode = 1;
    answer.Error = QStringLiteral("no known function is called at %1:%2:%3\n").arg(file).arg(line).arg(column);
    return answer;
  }
  answer.Out = QString::number(hint.Argument) + u'\n';
  for (const trSynObject& function : hint.Functions) answer.Out += function.Name + u'(' + function.Params + QStringLiteral(")\n");
  return answer;
}

TCliAnswer DefinitionAt(const QString& file, int line, int column, const QString& project, const QString& editDir) {
  TCliAnswer answer;
  TCliQuery query;
  if (!query.Open(file, project, editDir, answer) || !query.Place(line, column, answer)) return answer;
  // Unlike completion, this takes the whole word the caret touches. An empty word is reported
  // separately from a word with no declaration.
  const QString word = WordAtCaret(query.Line(), query.Column());
  trSynObject definition;
  if (word.isEmpty() || !FindDefinition(word, query.Sources(), &definition)) {
    answer.ExitCode = 1;
    answer.Error = word.isEmpty() ? QStringLiteral("no name at %1:%2:%3\n").arg(file).arg(line).arg(column)
                                  : QStringLiteral("no declaration of '%1' found\n").arg(word);
    return answer;
  }
  // A declaration in the queried file reuses the text already in memory; one in another project
  // file is read from disk so that its position can be turned into line:column.
  const bool own = definition.FileName == query.Path();
  const QString text = own ? query.Text() : ReadScriptText(definition.FileName);
  int defLine = 0, defColumn = 0;
  TLineIndex(text).LineColumn(definition.NamePos, &defLine, &defColumn);
  answer.Out = QStringLiteral("%1:%2:%3\n").arg(definition.FileName).arg(defLine).arg(defColumn);
  return answer;
}

TCliAnswer OutlineOf(const QString& file) {
  TCliAnswer answer;
  TCliQuery query;
  // The outline needs no project or settings folder, so both are passed empty and only the file
  // checks can fail.
  if (!query.Open(file, QString(), QString(), answer)) return answer;
  // A fresh JavaScript analyzer parses the text into its own tree here, independent of the query's
  // document.
  TSyntaxJS analyzer;
  TSynTree tree;
  analyzer.Parse(query.Text(), tree, file);
  PrintOutline(BuildOutline(tree), TLineIndex(query.Text()), 0, answer.Out);
  return answer;
}

int RunCompleteCommand(const QStringList& args) { return RunPlaceCommand("complete", kCompleteUsage, args, CompleteAt); }
int RunHintCommand(const QStringList& args) { return RunPlaceCommand("hint", kHintUsage, args, HintAt); }
int RunDefinitionCommand(const QStringList& args) {
  return RunPlaceCommand("definition", kDefinitionUsage, args, DefinitionAt);
}

// Help anywhere wins. Every other word, including anything starting with "--", counts as a file,
// and exactly one is required, or exit 2.
int RunOutlineCommand(const QStringList& args) {
  QStringList files;
  for (const QString& arg : args) {
    if (arg == u"--help" || arg == u"-h") {
      std::printf("usage: quolvex-cli %s", kOutlineUsage);
      return 0;
    }
    files << arg;
  }
  if (files.size() != 1) {
    std::fprintf(stderr, "quolvex-cli outline: expected FILE\nusage: quolvex-cli %s", kOutlineUsage);
    return 2;
  }
  return Emit("outline", OutlineOf(files.first()));
}
