/*
 * Builds the version-notes window: a version label, a read-only text box with the listed notes, a
 * close button, and a check box that turns off the automatic display. NotesLines reads
 * VersionList.txt and the note files, and ShouldShowAtStart decides whether start-up shows the
 * window. Execute runs the window modally and only afterwards calls StoreChoice, which writes the
 * check box into the version settings.
 */
#include "shell/ui/uDlgVersion.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

TdlgVersion::TdlgVersion(bool openedByUser, QWidget* parent)
    : TfrmBaseDialog(parent),
      FOpenedByUser(openedByUser),
      FLblVersion(new QLabel(this)),
      FMemo(new QPlainTextEdit(this)),
      FChkNoShow(new QCheckBox(tr("Don't show again"), this)) {
  setObjectName(QStringLiteral("dlgVersion"));
  FLblVersion->setObjectName(QStringLiteral("lblVersion"));
  FMemo->setObjectName(QStringLiteral("memoVersion"));
  FMemo->setReadOnly(true);
  FChkNoShow->setObjectName(QStringLiteral("chkNoShow"));
  // The check box only matters for the automatic display, so it is hidden when the user opened the
  // window; StoreChoice ignores it in that case too.
  FChkNoShow->setVisible(!openedByUser);
  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  connect(close, &QPushButton::clicked, this, [this] { Done(1); });

  const TSettingVersion* version = App().Version;
  // Without version settings the label shows just "V".
  FLblVersion->setText(QStringLiteral("V") + (version ? version->GetVersion() : QString()));
  bool found = false;
  const TSettingLocal* local = App().Local;
  FMemo->setPlainText(
      NotesLines(VersionDir(), &found, local ? local->GetLanguage() : QString()).join(QLatin1Char('\n')));
  // A missing list is reported together with its path, yet the window still opens, with an empty
  // text box.
  if (!found) {
    ShowError({GetMsg(QStringLiteral("Err_VersionListMissing")),
               VersionDir() + QStringLiteral("VersionList.txt")});
  }

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FChkNoShow);
  bottom->addStretch();
  bottom->addWidget(close);
  auto* column = new QVBoxLayout(this);
  column->addWidget(FLblVersion);
  column->addWidget(FMemo);
  column->addLayout(bottom);
  resize(520, 420);
  SetDefaultButton(close);
  FinishCreate();
}

QStringList TdlgVersion::NotesLines(const QString& versionDir, bool* listFound,
                                    const QString& languageName) {
  bool ok = false;
  const QStringList list = ReadTextLines(versionDir + QStringLiteral("VersionList.txt"), &ok);
  if (listFound) *listFound = ok;
  QStringList lines;
  // Walking from the last list line to the first reverses the list; e.g. a list of 1.0 then 1.1
  // gives the note of 1.1, an empty line, then the note of 1.0.
  for (int i = list.size() - 1; i >= 0; --i) {
    const QString version = list.at(i).trimmed();
    const QString translated = versionDir + languageName + QLatin1Char('/') + version + QStringLiteral(".txt");
    // The translated note is used only when a language name is given and its file exists;
    // otherwise the plain note is taken, and a version with neither file is skipped.
    const QString note = !languageName.isEmpty() && QFileInfo(translated).isFile()
                             ? translated
                             : versionDir + version + QStringLiteral(".txt");
    if (version.isEmpty() || !QFileInfo(note).isFile()) continue;
    if (i < list.size() - 1) lines.append(QString());  // air above every older note
    lines += ReadTextLines(note);
  }
  return lines;
}

bool TdlgVersion::ShouldShowAtStart() {
  const TSettingVersion* version = App().Version;
  // Missing version settings and a switched-off automatic display both mean no display at start.
  if (!version || !version->GetAutoShow()) return false;
  return QFileInfo(VersionDir() + version->GetVersion() + QStringLiteral(".txt")).isFile();
}

QString TdlgVersion::NotesText() const { return FMemo->toPlainText(); }

void TdlgVersion::StoreChoice() {
  // Only a tick in an automatically opened window counts; leaving it unticked never turns the
  // display back on.
  if (FOpenedByUser || !FChkNoShow->isChecked()) return;
  if (TSettingVersion* version = App().Version) version->SetAutoShow(false);
}

void TdlgVersion::Execute(bool openedByUser) {
  TdlgVersion dialog(openedByUser);
  dialog.Exec();
  // Runs after Exec has returned, so the choice is stored once the window has closed.
  dialog.StoreChoice();
}
