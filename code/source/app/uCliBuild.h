#pragma once
// "build": the Refresh of the IDE without a window. Opens a project folder
// exactly as Open does (converting a folder of the first format), saves only
// what opening repaired or converted, writes the seven JSON files and both
// data scripts, and closes the project again. A build that reports an error
// fails; with --strict, so does one that reports anything at all (what
// could not be loaded, a question it answered), for unattended builds.
#include <QString>
#include <QStringList>

// Exit codes of the command.
enum TCliBuildResult {
  cbrSuccess = 0,
  cbrFailure = 1,  // the messages saying why went through the message sink
                   // (with --strict: also any message at all)
  cbrUsage = 2,
};

// args: the words after "build". Expects the global objects and a message
// sink to be in place (the command-line program sets both up for every
// command). Returns the process exit code.
int RunBuildCommand(const QStringList& args);
extern const char* const kBuildUsage;

// Builds one project folder with the window-free work parts and the same
// project commands the IDE runs. The recent-projects list and the project's
// own settings file are left alone. cbrSuccess, or cbrFailure when a step
// failed or an error was reported (with `strict`, when anything was).
int BuildProjectFolder(const QString& folder, bool strict = false);
