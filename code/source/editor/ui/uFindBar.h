#pragma once
// The find bar under the editor tabs (Ctrl+F): searches the current
// document as the text is typed, Enter for the next match, Shift+Enter for
// the previous one, Escape closes it.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TfrmMain_edit;

class TFindBar : public QWidget {
  Q_OBJECT
 public:
  explicit TFindBar(TfrmMain_edit& window, QWidget* parent = nullptr);

  // Shows the bar with the selection (or the word at the caret) as text.
  void Open();
  // Searches again from the caret; false when nothing was found.
  bool FindNext(bool backwards);
  QLineEdit* Edit() const { return FEdit; }
  void ApplyLanguage();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Search(bool fromSelectionStart, bool backwards);
  void ShowState(bool found, const QString& error);

  TfrmMain_edit& FWindow;
  QLineEdit* FEdit;
  QToolButton* FPrev;
  QToolButton* FNext;
  QCheckBox* FCase;
  QCheckBox* FWhole;
  QCheckBox* FRegExp;
  QToolButton* FClose;
  bool FFound = true;
};
