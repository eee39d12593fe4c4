#pragma once
// The wait window: a stay-on-top notice with either a small animation or a
// progress bar, shown while a long operation runs on the GUI thread. There
// is one at most; every function is class-level and does nothing harmful
// when the window is gone (also when the user closed it meanwhile).
#include <QList>

#include "shell/ui/uBaseDialog.h"

class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;

class TfrmWait : public TfrmBaseShow {
  Q_OBJECT
 public:
  static constexpr int kWaitingHeight = 74;
  static constexpr int kProgressHeight = 94;
  static constexpr int kImageCount = 6;

  static void ShowWaiting(const QString& text);
  static void SetWaitingText(const QString& text);
  static void ShowProgress(const QString& text, int maximum);
  static void StepProgress(const QString& text, int step);
  static void CloseWait();

  // The window in use, or null.
  static TfrmWait* Instance();

  bool OnProgressPage() const;
  QString Text() const;
  int ProgressValue() const;
  int ProgressMaximum() const;
  int VisibleImage() const;  // index of the animation image shown
  // One step of the animation: 0 → 5 → 4 → 3 → 2 → 1 → 0 ...
  void Animate();

 private:
  TfrmWait();
  static TfrmWait* Ensure();
  QStackedWidget* FPages;
  QLabel* FWaitText;
  QLabel* FProgressText;
  QProgressBar* FProgress;
  QList<QLabel*> FImages;
  QTimer* FTimer;
};
