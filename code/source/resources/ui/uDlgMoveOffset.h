#pragma once
// Asks the distance of a custom move: one integer without limits.
#include "shell/ui/uBaseDialog.h"

class QSpinBox;

class TdlgMoveOffset : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgMoveOffset(QWidget* parent = nullptr);
  // True with the value when accepted (OK or Enter), false on Cancel or Esc.
  static bool Execute(int& value, QWidget* parent = nullptr);
  QSpinBox* Offset() const { return spedtOffset; }

 private:
  QSpinBox* spedtOffset;
};
