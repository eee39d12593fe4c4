#include "shell/uDesktopOpen.h"

#include <QFileInfo>
#include <QProcess>

#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

std::function<void(const QString&)>& Opener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

QString& Program() {
  static QString program;
  return program;
}

bool IsWebAddress(const QString& target) { return target.contains(QLatin1String("://")); }

// What failed, and the target to open by hand.
void ReportFailure(const QString& target) {
  const char* key = "Err_OpenWebAddress";
  if (!IsWebAddress(target))
    key = !QFileInfo::exists(target)    ? "Err_OpenMissing"
          : QFileInfo(target).isDir() ? "Err_ShowFolder"
                                      : "Err_OpenDocument";
  ShowError({GetMsg(QLatin1String(key)), target});
}

}  // namespace

void OpenOnDesktop(const QString& target) {
  if (target.isEmpty()) return;
  if (Opener()) {
    Opener()(target);
    return;
  }
  if (!IsWebAddress(target) && !QFileInfo::exists(target)) {
    ReportFailure(target);
    return;
  }
  // Without a parent: a hand-off still running when the program ends (the
  // opener may wait for the program it started) is left to finish on its
  // own instead of being killed with the program.
  auto* process = new QProcess;
  process->setProgram(Program().isEmpty() ? QStringLiteral("xdg-open") : Program());
  process->setArguments({target});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, target](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;  // finished() follows the others
                     ReportFailure(target);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, target](int code, QProcess::ExitStatus status) {
                     if (status != QProcess::NormalExit || code != 0) ReportFailure(target);
                     process->deleteLater();
                   });
  process->start();
}

void SetDesktopOpener(std::function<void(const QString&)> opener) { Opener() = std::move(opener); }

void SetDesktopOpenProgram(const QString& program) { Program() = program; }
