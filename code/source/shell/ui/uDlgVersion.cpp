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
#include "shell/uSettingVersion.h"

TdlgVersion::TdlgVersion(bool openedByUser, QWidget* parent)
    : TfrmBaseDialog(parent),
      openedByUser_(openedByUser),
      lblVersion_(new QLabel(this)),
      memo_(new QPlainTextEdit(this)),
      chkNoShow_(new QCheckBox(tr("Don't show again"), this)) {
  setObjectName(QStringLiteral("dlgVersion"));
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  memo_->setObjectName(QStringLiteral("memoVersion"));
  memo_->setReadOnly(true);
  chkNoShow_->setObjectName(QStringLiteral("chkNoShow"));
  chkNoShow_->setVisible(!openedByUser);
  auto* close = new QPushButton(tr("Close"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  connect(close, &QPushButton::clicked, this, [this] { Done(1); });

  const TSettingVersion* version = App().Version;
  lblVersion_->setText(QStringLiteral("V") + (version ? version->GetVersion() : QString()));
  bool found = false;
  memo_->setPlainText(NotesLines(VersionDir(), &found).join(QLatin1Char('\n')));
  if (!found) {
    ShowError({GetMsg(QStringLiteral("Err_VersionListMissing")),
               VersionDir() + QStringLiteral("VersionList.txt")});
  }

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkNoShow_);
  bottom->addStretch();
  bottom->addWidget(close);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblVersion_);
  column->addWidget(memo_);
  column->addLayout(bottom);
  resize(520, 420);
  SetDefaultButton(close);
  FinishCreate();
}

QStringList TdlgVersion::NotesLines(const QString& versionDir, bool* listFound) {
  bool ok = false;
  const QStringList list = ReadTextLines(versionDir + QStringLiteral("VersionList.txt"), &ok);
  if (listFound) *listFound = ok;
  QStringList lines;
  for (int i = list.size() - 1; i >= 0; --i) {
    const QString note = versionDir + list.at(i).trimmed() + QStringLiteral(".txt");
    if (list.at(i).trimmed().isEmpty() || !QFileInfo(note).isFile()) continue;
    if (i < list.size() - 1) lines.append(QString());  // air above every older note
    lines += ReadTextLines(note);
  }
  return lines;
}

bool TdlgVersion::ShouldShowAtStart() {
  const TSettingVersion* version = App().Version;
  if (!version || !version->GetAutoShow()) return false;
  return QFileInfo(VersionDir() + version->GetVersion() + QStringLiteral(".txt")).isFile();
}

QString TdlgVersion::NotesText() const { return memo_->toPlainText(); }

void TdlgVersion::StoreChoice() {
  if (openedByUser_ || !chkNoShow_->isChecked()) return;
  if (TSettingVersion* version = App().Version) version->SetAutoShow(false);
}

void TdlgVersion::Execute(bool openedByUser) {
  TdlgVersion dialog(openedByUser);
  dialog.Exec();
  dialog.StoreChoice();
}
