#pragma once
// The editor's options: pages General, Editor and Keyboard & Mouse, filled
// from "Settings.ini" each time the dialog is shown. OK writes every field
// and applies the settings to every open document (the dialog stays open);
// Recovery puts the factory settings back.
#include <QDialog>
#include <QPushButton>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TfrmMain_edit;

// A button showing a color of the settings file (special values included).
class TColorBox : public QPushButton {
  Q_OBJECT
 public:
  TColorBox(quint32 automatic, QWidget* parent = nullptr);
  quint32 Value() const { return FValue; }
  void SetValue(quint32 value);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  quint32 FValue;
  quint32 FAutomatic;  // the value "Default" puts back
};

class TOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionsDialog(TfrmMain_edit& window);

  void ApplyLanguage();
  // Fills every field from the settings file.
  void Fill();
  // OK: writes and applies; the dialog stays open.
  void Ok();
  void Recovery();

  QComboBox* LanguageCombo() const { return FLanguage; }
  QComboBox* DocTypeCombo() const { return FDocType; }
  QComboBox* EncodingCombo() const { return FEncoding; }
  QCheckBox* EditorCheck(const QString& key) const;
  TColorBox* ColorBox(const QString& key) const;
  QSpinBox* TabWidth() const { return FTabWidth; }
  QSpinBox* MarginPosition() const { return FMargin; }
  QTreeWidget* Shortcuts() const { return FShortcuts; }
  QCheckBox* ShortcutCtrl() const { return FCtrl; }
  QCheckBox* ShortcutShift() const { return FShift; }
  QCheckBox* ShortcutAlt() const { return FAlt; }
  QComboBox* ShortcutKey() const { return FKey; }
  void SetEditorFont(const QString& name, int size);
  QString FontName() const { return FFontName; }
  int FontSize() const { return FFontSize; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildGeneral();
  QWidget* BuildEditor();
  QWidget* BuildKeyboard();
  void ShortcutRowChanged();
  void ShortcutBoxChanged();
  void ChooseFont();

  TfrmMain_edit& FWindow;
  QTabWidget* FPages;
  QComboBox* FLanguage;
  QComboBox* FDocType;
  QComboBox* FEncoding;
  QList<QCheckBox*> FChecks;  // objectName "chk" + key
  QList<TColorBox*> FColors;  // objectName "clr" + key
  QComboBox* FFoldStyle;
  QSpinBox* FTabWidth;
  QSpinBox* FMargin;
  QPushButton* FFont;
  QString FFontName;
  int FFontSize = 10;
  QTreeWidget* FShortcuts;
  QCheckBox* FCtrl;
  QCheckBox* FShift;
  QCheckBox* FAlt;
  QComboBox* FKey;
  bool FFilling = false;
};
