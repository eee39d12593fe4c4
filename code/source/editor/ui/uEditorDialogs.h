#pragma once
// The small dialogs of the code editor: Go to Line and the encoding of the
// current document. Their texts come from the editor's language file.
#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class TEditorLanguage;

// Sets the dialog's title from [section] "Caption" and every child's text
// from [section] "<objectName>.Caption" where the file has one.
void ApplyDialogLanguage(QWidget* dialog, const TEditorLanguage& language, const QString& section);

class TdlgGoToLine : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGoToLine(QWidget* parent = nullptr);
  void ApplyLanguage(const TEditorLanguage& language);
  // Starts with "1" each time; the line typed (1 when not a number).
  int Line() const;
  QLineEdit* Edit() const { return FEdit; }
  // Shows the dialog modally; the chosen line, or 0 when cancelled.
  int Execute();

 private:
  QLabel* FLabel;
  QLineEdit* FEdit;
  QDialogButtonBox* FButtons;
};

class TdlgEncode : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgEncode(QWidget* parent = nullptr);
  void ApplyLanguage(const TEditorLanguage& language);
  // Shows the five encodings with `current` chosen (-1: none); the index
  // chosen with OK, or -1.
  int Execute(int current);
  QComboBox* Combo() const { return FCombo; }

 private:
  QLabel* FLabel;
  QComboBox* FCombo;
  QDialogButtonBox* FButtons;
};
