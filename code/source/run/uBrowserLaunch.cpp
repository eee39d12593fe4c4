/*
 * Turns a browser setting, either a program path or a desktop entry, into a command and starts it
 * as a process that is never owned by a parent. Start launches the browser. Report shows a
 * translated error naming the browser and the reason, adds the address to open by hand, and then
 * emits Failed. A browser that exits with an error within FWatchMs is reported the same way as one
 * that never starts.
 */
#include "run/uBrowserLaunch.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <unistd.h>

#include "shell/uDesktopEntry.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

// A key with no text in the message catalogue falls back to the built-in English text.
QString MsgOr(const char* key, const QString& fallback) {
  const QString text = GetMsg(QLatin1String(key));
  return text.isEmpty() ? fallback : text;
}

}  // namespace

TBrowserCommand BrowserCommand(const QString& browser, const QString& address) {
  if (!TDesktopEntry::IsDesktopFile(browser)) return {browser, {address}};
  QStringList command = TDesktopEntry(browser).CommandFor(address);
  // An entry with no command gives a default command whose empty Program makes IsValid false.
  if (command.isEmpty()) return {};
  const QString program = command.takeFirst();
  return {program, command};
}

QString BrowserDisplayName(const QString& browser) {
  if (TDesktopEntry::IsDesktopFile(browser)) {
    const QString name = TDesktopEntry(browser).Value(QStringLiteral("Name"));
    if (!name.isEmpty()) return name;
  }
  return QFileInfo(browser).fileName();
}

TBrowserLauncher::TBrowserLauncher(QObject* parent) : QObject(parent) {}

bool TBrowserLauncher::Start(const QString& browser, const QString& address) {
  const TBrowserCommand command = BrowserCommand(browser, address);
  if (!command.IsValid()) {
    Report(browser, address, MsgOr("Err_RunBrowserNoExec", "The desktop entry names no program."));
    return false;
  }
  // Without a parent and never deleted while it runs: deleting a running
  // process would end the browser with the program.
  auto* process = new QProcess;
  process->setProgram(command.Program);
  process->setArguments(command.Arguments);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // The browser reads nothing from the terminal, while its output still goes to this program's
  // channels.
  process->setStandardInputFile(QProcess::nullDevice());
  // A session of its own: a Ctrl+C in the terminal that started the
  // program does not reach the browser.
  process->setChildProcessModifier([] { ::setsid(); });
  process->start();
  // waitForStarted blocks until the process has started or has failed. A failed process is
  // reported with Qt's error text and deleted.
  if (!process->waitForStarted()) {
    Report(browser, address, process->errorString());
    delete process;
    return false;
  }
  QElapsedTimer clock;
  clock.start();
  // The QPointer lets the finish handler notice a launcher that was destroyed in the meantime; the
  // process is deleted either way.
  QPointer<TBrowserLauncher> self(this);
  connect(process, &QProcess::finished, process,
          [self, process, clock, browser, address](int exitCode, QProcess::ExitStatus status) {
            // Example: with a watch time of 5000 ms, a browser that exits with code 1 after 800 ms
            // is reported, while one that exits after 6 s is only deleted. An early exit with code
            // 0 is never reported.
            const bool early = self && clock.elapsed() < self->FWatchMs;
            process->deleteLater();
            if (!self || !early) return;
            if (status == QProcess::CrashExit) {
              self->Report(browser, address, process->errorString());
            } else if (exitCode != 0) {
              self->Report(browser, address,
                           MsgOr("Err_RunBrowserExit", "It ended at once with exit code {code}.")
                               .replace(QLatin1String("{code}"), QString::number(exitCode)));
            }
          });
  return true;
}

void TBrowserLauncher::Report(const QString& browser, const QString& address, const QString& reason) {
  QStringList lines;
  lines << MsgOr("Err_RunBrowser", "The browser {browser} could not be started.")
               .replace(QLatin1String("{browser}"), BrowserDisplayName(browser));
  lines << browser;
  if (!reason.isEmpty()) lines << reason;
  lines << MsgOr("Msg_RunOpenByHand", "Open this address in a browser by hand:") << address;
  ShowError(lines);
  emit Failed(browser, address);
}
