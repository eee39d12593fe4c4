#pragma once
// The about window: product name and version.
#include "shell/ui/uBaseDialog.h"

class QLabel;

class TfrmAbout : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
  static void Execute();
  QString VersionText() const;

 private:
  QLabel* FLblVersion;
};
