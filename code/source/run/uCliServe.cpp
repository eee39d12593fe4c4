/*
 * Implements the serve command. It parses the options, may set the project folder, installs SIGINT
 * and SIGTERM handlers that write one byte into a pipe, starts the HTTP server and prints its
 * addresses. It then blocks on reading the pipe until a signal arrives, and stops the server. Exit
 * codes are 0 for help or a clean stop, 2 for bad options or a missing folder, and 1 when the pipe
 * or the server fails.
 */
#include "run/uCliServe.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "run/uHttpServer.h"
#include "run/uWebServer.h"
#include "shell/uAppContext.h"

const char* const kServeUsage =
    "serve [--host H] [--port P] [--project FOLDER]\n"
    "  Serves the program folder over HTTP until interrupted (Ctrl+C or SIGTERM).\n"
    "  --host H          address to listen on; \"network\" for the machine's first\n"
    "                    IPv4 address (default: Config.ini System/HttpHost)\n"
    "  --port P          first port to try; taken ports are skipped\n"
    "                    (default: Config.ini System/DefHttpPort)\n"
    "  --project FOLDER  the open project: served at its own address, and its\n"
    "                    WebFile/ folder is the one the game's data command uses\n";

namespace {

// Index 0 is the read end and index 1 the write end. Both stay at -1 until CatchStopSignals
// succeeds.
int g_wakePipe[2] = {-1, -1};

// Only async-signal-safe work here: wake the waiting main thread.
void OnStopSignal(int) {
  const char byte = 's';
  // The result of write is ignored on purpose, because a signal handler has no way to report a
  // failure.
  [[maybe_unused]] const ssize_t n = ::write(g_wakePipe[1], &byte, 1);
}

// Before the address is printed: whoever reads it may signal at once.
bool CatchStopSignals() {
  if (::pipe(g_wakePipe) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler writes its byte before it returns. So when the blocked read is interrupted with
  // EINTR, the retried read finds the byte waiting.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return true;
}

void WaitForStopSignal() {
  char byte = 0;
  // Only EINTR repeats the read. A byte read, end of file or any other error ends the wait.
  while (::read(g_wakePipe[0], &byte, 1) < 0 && errno == EINTR) {
  }
}

struct TServeOptions {
  QString host;
  int port = 0;
  QString project;
  bool help = false;
  QString error;
};

TServeOptions ParseOptions(const QStringList& args) {
  TServeOptions options;
  for (int i = 0; i < args.size() && options.error.isEmpty(); ++i) {
    QString name = args[i];
    QString value;
    const qsizetype eq = name.indexOf('=');
    // Example: "--port=8080" splits into "--port" and "8080". A word without "--" at its start is
    // never split.
    const bool inlineValue = name.startsWith("--") && eq > 0;
    if (inlineValue) {
      value = name.mid(eq + 1);
      name = name.left(eq);
    }
    // Help does not stop parsing, but RunServeCommand checks help before errors, so help wins.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name != "--host" && name != "--port" && name != "--project") {
      options.error = QString("unknown option: %1").arg(args[i]);
      break;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        options.error = QString("%1 needs a value").arg(name);
        break;
      }
      // The next word is taken as the value even when it starts with "--". Example: "--host
      // --port" sets the host to "--port".
      value = args[++i];
    }
    if (name == "--host") {
      options.host = value.trimmed();
    } else if (name == "--port") {
      bool ok = false;
      options.port = value.toInt(&ok);
      // Port 0 stays the default, meaning no --port was given.
      if (!ok || options.port < 1 || options.port > TWebServer::kLastPort)
        options.error = QString("--port must be a number from 1 to %1").arg(TWebServer::kLastPort);
    } else {
      options.project = value;
    }
  }
  return options;
}

}  // namespace

int RunServeCommand(const QStringList& args) {
  const TServeOptions options = ParseOptions(args);
  if (options.help) {
    std::printf("usage: quolvex-cli %s", kServeUsage);
    return 0;
  }
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "quolvex-cli serve: %s\nusage: quolvex-cli %s", qPrintable(options.error),
                 kServeUsage);
    return 2;
  }
  if (!options.project.isEmpty()) {
    const QFileInfo folder(options.project);
    if (!folder.isDir()) {
      std::fprintf(stderr, "quolvex-cli serve: project folder not found: %s\n", qPrintable(options.project));
      return 2;
    }
    // The project folder is set before the server starts, so it is already served from the first
    // request.
    SetProjectDir(QDir::cleanPath(folder.absoluteFilePath()));
  }

  // If the pipe cannot be made, the error from errno is printed and the command exits with code 1.
  if (!CatchStopSignals()) {
    std::fprintf(stderr, "quolvex-cli serve: %s\n", std::strerror(errno));
    return 1;
  }
  if (!StartHttpServer(options.host, options.port)) {
    std::fprintf(stderr, "quolvex-cli serve: the server could not start (see the message above)\n");
    return 1;
  }
  const TWebServer& server = HttpServer();
  std::printf("Serving %s at %s\n", qPrintable(ProgramDir()), qPrintable(server.RootAddress()));
  if (!ProjectDir().isEmpty())
    std::printf("Project %s at %s\n", qPrintable(ProjectDir()), qPrintable(HttpAddress("index.html")));
  std::printf("Press Ctrl+C to stop.\n");
  // Flushing before the blocking wait makes sure a reader on a pipe sees the addresses at once.
  std::fflush(stdout);

  WaitForStopSignal();
  StopHttpServer();
  std::printf("Stopped.\n");
  return 0;
}
