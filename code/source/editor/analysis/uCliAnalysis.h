#pragma once
// The analysis commands of the command-line tool: "complete", "hint",
// "definition" and "outline" answer what the code editor would show at a
// place of a file, with the same code.
#include <QString>
#include <QStringList>

// args: the words after the command name. Each prints its answer to standard
// output and returns the exit code: 0 success, 1 nothing found or a file that
// can't be read (with a message on standard error), 2 wrong arguments.
int RunCompleteCommand(const QStringList& args);
int RunHintCommand(const QStringList& args);
int RunDefinitionCommand(const QStringList& args);
int RunOutlineCommand(const QStringList& args);
extern const char* const kCompleteUsage;
extern const char* const kHintUsage;
extern const char* const kDefinitionUsage;
extern const char* const kOutlineUsage;

// The answers as text, for the commands and their tests. editDir: the
// editor's settings folder (engine list, keywords, templates); project: a
// project folder whose "js" scripts and engine list join the query, or empty.
struct TCliAnswer {
  int ExitCode = 0;
  QString Out;    // standard output
  QString Error;  // standard error
};
TCliAnswer CompleteAt(const QString& file, int line, int column, const QString& project, const QString& editDir);
TCliAnswer HintAt(const QString& file, int line, int column, const QString& project, const QString& editDir);
TCliAnswer DefinitionAt(const QString& file, int line, int column, const QString& project, const QString& editDir);
TCliAnswer OutlineOf(const QString& file);
