#pragma once
// Edits a multi-line text: a title line, the text, and Clear, OK, Cancel.
#include "shell/ui/uBaseDialog.h"

class QLabel;
class QPlainTextEdit;

class TdlgMemo : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgMemo(QWidget* parent = nullptr);
  // True with the edited text on OK.
  static bool Execute(const QString& title, QString& text, QWidget* parent = nullptr);
  QPlainTextEdit* Memo() const { return memo; }
  void SetContent(const QString& title, const QString& text);

 private:
  QLabel* lblTitle;
  QPlainTextEdit* memo;
};
