#pragma once
// The run parameter dialog: the browser that Run starts and the project's
// start page, with the address and port they give.
#include "shell/ui/uBaseDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TdlgRunParam : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgRunParam(QWidget* parent = nullptr);

  // Shows the dialog; on OK stores the browser (Local.ini "Explorer") and
  // the start page (Project.txt "GameStartFile", saved at once). True on OK.
  static bool Execute(QWidget* parent = nullptr);

  // OK: stores both choices and closes the dialog.
  void Accept();
  // The browse buttons: choose a browser file / a start page.
  void BrowseBrowser();
  void BrowseStartPage();

  QComboBox* cmbExplorer;
  QPushButton* btnExplorer;
  QLineEdit* edtHttp;
  QLineEdit* edtPort;
  QComboBox* cmbStartFile;
  QPushButton* btnStartFile;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  // The file dialogs (tests answer them without a window); empty when the
  // user cancels.
  virtual QString AskBrowserFile(const QString& startFolder);
  virtual QString AskStartPageFile(const QString& startFolder);

 private:
  QString CaptionOf(const QLabel* label) const;
  QString BrowserStartFolder() const;
  void UpdateAddress();

  QLabel* lblExplorer;
  QLabel* lblHttp;
  QLabel* lblPort;
  QLabel* lblStartFile;
  QString FBrowserFolder;  // where the browser choice started last, while the dialog is open
};
