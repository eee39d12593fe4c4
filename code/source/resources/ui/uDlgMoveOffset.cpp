/*
 * Asks for one integer in a spin box with OK and Cancel. Execute writes the value back only when
 * the dialog ends with result 1.
 */
#include "resources/ui/uDlgMoveOffset.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

TdlgMoveOffset::TdlgMoveOffset(QWidget* parent) : TfrmBaseDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  spedtOffset = new QSpinBox(this);
  spedtOffset->setObjectName("spedtOffset");
  // The full int range lets any offset through, negative ones included.
  spedtOffset->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  layout->addWidget(spedtOffset);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("btnOK");
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Done(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { Done(2); });
  // With OK as the default button, Enter accepts; the focus proxy passes focus on to the spin box.
  SetDefaultButton(ok);
  setFocusProxy(spedtOffset);
  FinishCreate();
}

bool TdlgMoveOffset::Execute(int& value, QWidget* parent) {
  TdlgMoveOffset dlg(parent);
  // Focusing and selecting before Exec makes the first digit typed replace the shown value.
  dlg.spedtOffset->setFocus();
  dlg.spedtOffset->selectAll();
  if (dlg.Exec() != 1) return false;
  value = dlg.spedtOffset->value();
  return true;
}
