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
  int Result() const { return result_; }

  // Shows the dialog at this top-left corner instead of centring it.
  void PlaceAt(const QPoint& topLeft);

  // The button Enter presses when no other button has the focus.
  void SetDefaultButton(QPushButton* button);
  QPushButton* DefaultButton() const { return defaultButton_; }

  // Result of closing without a button.
  int CloseResult() const { return closeResult_; }
  void SetCloseResult(int result) { closeResult_ = result; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<QPushButton> defaultButton_;
  QEventLoop* loop_ = nullptr;
  int result_ = 0;
  int closeResult_ = 2;
  bool done_ = false;
  bool placed_ = false;
};

// Stay-on-top notice that frees itself when closed.
class TfrmBaseShow : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmBaseShow(QWidget* parent = nullptr);
};

// The caption dialogs and notices carry.
QString ApplicationTitle();
