#pragma once
// Modal dialogs and stay-on-top notices. Both carry the application title
// as caption.
#include <QPointer>

#include "shell/ui/uBaseForm.h"

class QEventLoop;
#include <QPushButton>

// Modal dialog with only the close box, centred on the main window.
// Exec() shows it and returns the result set by Done(); closing it with the
// close box (or Escape) gives CloseResult().
class TfrmBaseDialog : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmBaseDialog(QWidget* parent = nullptr);

  int Exec();
  // Ends the dialog with `result` (hides it and leaves Exec).
  void Done(int result);
  int Result() const { return FResult; }

  // Shows the dialog at this top-left corner instead of centring it.
  void PlaceAt(const QPoint& topLeft);

  // The button Enter presses when no other button has the focus.
  void SetDefaultButton(QPushButton* button);
  QPushButton* DefaultButton() const { return FDefaultButton; }

  // Result of closing without a button.
  int CloseResult() const { return FCloseResult; }
  void SetCloseResult(int result) { FCloseResult = result; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<QPushButton> FDefaultButton;
  QEventLoop* FLoop = nullptr;
  int FResult = 0;
  int FCloseResult = 2;
  bool FDone = false;
  bool FPlaced = false;
};

// Stay-on-top notice that frees itself when closed.
class TfrmBaseShow : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmBaseShow(QWidget* parent = nullptr);
};

// The caption dialogs and notices carry.
QString ApplicationTitle();
