#pragma once
// Help on the mouse and key shortcuts of the scene canvas.
#include "shell/ui/uBaseDialog.h"

class TdlgHotKey : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgHotKey(QWidget* parent = nullptr);
  static void Execute();
};
