// quolvex-cli: the program's commands without a window. Each subcommand is one
// row of the table below; the shared start (program folder, settings, message
// echo) happens here once for all of them.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "run/uCliServe.h"
#include "app/uCliBuild.h"
#include "app/uCliRender.h"
#include "app/uGlobals.h"
#include "editor/analysis/uCliAnalysis.h"
#include "app/uRuntimeFolder.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

struct TCliCommand {
  const char* name;
  const char* const* usage;  // "name [options]\n" plus option lines
  int (*run)(const QStringList& args);
};

const TCliCommand kCommands[] = {
    {"build", &kBuildUsage, RunBuildCommand},
    {"serve", &kServeUsage, RunServeCommand},
    {"render", &kRenderUsage, RunRenderCommand},
    {"complete", &kCompleteUsage, RunCompleteCommand},
    {"hint", &kHintUsage, RunHintCommand},
    {"definition", &kDefinitionUsage, RunDefinitionCommand},
    {"outline", &kOutlineUsage, RunOutlineCommand},
};

void PrintUsage(FILE* out) {
  std::fprintf(out, "usage: quolvex-cli COMMAND [options]\n\ncommands:\n");
  for (const TCliCommand& command : kCommands)
    for (const QString& line : QString::fromUtf8(*command.usage).split('\n', Qt::SkipEmptyParts))
      std::fprintf(out, "  %s\n", qPrintable(line));
  std::fprintf(out, "\n'quolvex-cli COMMAND --help' shows one command's options.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // No display is needed: pictures are drawn offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  EnsureRuntimeFolder();
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString name = args.value(1);
  if (name.isEmpty() || name == "--help" || name == "-h" || name == "help") {
    PrintUsage(name.isEmpty() ? stderr : stdout);
    return name.isEmpty() ? 2 : 0;
  }
  const TCliCommand* command = nullptr;
  for (const TCliCommand& candidate : kCommands)
    if (name == candidate.name) command = &candidate;
  if (!command) {
    std::fprintf(stderr, "quolvex-cli: unknown command '%s'\n\n", qPrintable(name));
    PrintUsage(stderr);
    return 2;
  }

  // Questions get the answer that changes nothing; every message goes to stderr.
  TScriptedMessages messages;
  messages.SetEchoToStderr(true);
  SetMessages(&messages);
  SetProgramDir(QCoreApplication::applicationDirPath());
  CreateGlobals();
  const int code = command->run(args.mid(2));
  FreeGlobals();
  SetMessages(nullptr);
  return code;
}
