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

void ReportFailure(const QString& target) { ShowError(DesktopOpenFailure(target)); }

}  // namespace

TDesktopTarget DesktopTargetOf(const QString& target) {
  if (target.contains(QLatin1String("://"))) return TDesktopTarget::WebAddress;
  return QFileInfo(target).isDir() ? TDesktopTarget::Folder : TDesktopTarget::Document;
}

QStringList DesktopOpenFailure(const QString& target) {
  if (DesktopTargetOf(target) != TDesktopTarget::WebAddress && !QFileInfo::exists(target))
    return {GetMsg(QStringLiteral("Err_OpenMissing")), target};
  switch (DesktopTargetOf(target)) {
    case TDesktopTarget::Folder:
      return {GetMsg(QStringLiteral("Err_ShowFolder")), target};
    case TDesktopTarget::Document:
      return {GetMsg(QStringLiteral("Err_OpenDocument")), target};
    case TDesktopTarget::WebAddress:
      break;
  }
  return {GetMsg(QStringLiteral("Err_OpenWebAddress")), target};
}

void OpenOnDesktop(const QString& target) {
  if (target.isEmpty()) return;
  if (Opener()) {
    Opener()(target);
    return;
  }
  if (DesktopTargetOf(target) != TDesktopTarget::WebAddress && !QFileInfo::exists(target)) {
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
