/*
 * Builds the about dialog in code: a bold title enlarged by six points, a version label and an OK
 * button, stacked and centred. Execute shows a temporary instance modally and discards it
 * afterwards.
 */
#include "shell/ui/uAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/uAppContext.h"
#include "shell/uSettingVersion.h"

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmBaseDialog(parent), FLblVersion(new QLabel(this)) {
  // Modal with a dialog border, like the other dialogs; the caption is the
  // application title.
  setObjectName(QStringLiteral("frmAbout"));
  auto* title = new QLabel(ApplicationTitle(), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  FLblVersion->setObjectName(QStringLiteral("lblVersion"));
  const TSettingVersion* version = App().Version;
  // With no version store the label reads just "V"; otherwise it reads "V" plus the stored text,
  // so "2.1" shows as "V2.1".
  FLblVersion->setText(QStringLiteral("V") + (version ? version->GetVersion() : QString()));
  auto* close = new QPushButton(tr("OK"), this);
  close->setObjectName(QStringLiteral("btnOK"));
  // OK ends the dialog with result 1, apart from the close result (2 unless changed) that the
  // close box and Escape give.
  connect(close, &QPushButton::clicked, this, [this] { Done(1); });
  auto* column = new QVBoxLayout(this);
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addWidget(FLblVersion, 0, Qt::AlignHCenter);
  column->addWidget(close, 0, Qt::AlignHCenter);
  // Enter presses OK while no other push button has the focus, and each showing gives OK the
  // focus.
  SetDefaultButton(close);
  FinishCreate();
}

// Read back from the label, so it is exactly the text shown.
QString TfrmAbout::VersionText() const { return FLblVersion->text(); }

void TfrmAbout::Execute() {
  TfrmAbout about;
  about.Exec();
}
