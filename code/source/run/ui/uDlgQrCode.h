#pragma once
// A small window with the game's address on the local network and its QR
// code, to open the game on a phone. It stays open beside the main window
// while the user scans.
#include <QImage>

#include "shell/ui/uBaseDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TdlgQrCode : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TdlgQrCode(QWidget* parent = nullptr);

  // Shows the address in the one window of this kind (created when none is
  // open) and brings it to the front.
  static TdlgQrCode* ShowAddress(const QString& address);
  // The window while it is open; null otherwise.
  static TdlgQrCode* Current();

  void SetAddress(const QString& address);
  QString Address() const;
  QImage Code() const { return FCode; }

  QLabel* lblHint;
  QLabel* imgCode;
  QLineEdit* edtAddress;
  QPushButton* btnCopy;
  QPushButton* btnClose;

 private:
  QImage FCode;
};
