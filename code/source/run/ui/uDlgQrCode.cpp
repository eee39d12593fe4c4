/*
 * Keeps at most one QR code window, which is non-modal and deletes itself when closed. A guarded
 * pointer in a function-local static tracks it and becomes null once the window is gone.
 * ShowAddress makes a new window only when none exists, then sets the address and brings the
 * window to the front. SetAddress fills the read-only field, widens it to fit the whole address
 * and renders the code image. The Copy button copies whatever text the field holds.
 */
#include "run/ui/uDlgQrCode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "run/uQrCode.h"

namespace {

// The QPointer clears itself when the window is destroyed, so Current() returns null after a close
// and ShowAddress builds a fresh window.
QPointer<TdlgQrCode>& Instance() {
  static QPointer<TdlgQrCode> window;
  return window;
}

// Large enough to scan from a screen at arm's length, small enough for a laptop.
constexpr int kModulePixels = 6;

}  // namespace

TdlgQrCode::TdlgQrCode(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("dlgQrCode"));
  setWindowModality(Qt::NonModal);
  // Closing destroys the window, which is what clears the pointer held by Instance().
  setAttribute(Qt::WA_DeleteOnClose);
  lblHint = new QLabel(tr("Scan the code with a phone on the same network to open the game."), this);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  lblHint->setWordWrap(true);
  imgCode = new QLabel(this);
  imgCode->setObjectName(QStringLiteral("imgCode"));
  imgCode->setAlignment(Qt::AlignCenter);
  edtAddress = new QLineEdit(this);
  edtAddress->setObjectName(QStringLiteral("edtAddress"));
  edtAddress->setReadOnly(true);
  btnCopy = new QPushButton(tr("Copy"), this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnClose = new QPushButton(tr("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnClose);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblHint);
  column->addWidget(imgCode, 1);
  column->addWidget(edtAddress);
  column->addLayout(buttons);
  // With a fixed size constraint the window follows its size hint, so it resizes itself to fit
  // each new address width and code image.
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnCopy, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(Address()); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  SetDefaultButton(btnClose);
  SetCloseResult(2);
  FinishCreate();
}

TdlgQrCode* TdlgQrCode::ShowAddress(const QString& address) {
  QPointer<TdlgQrCode>& window = Instance();
  if (!window) {
    // The window is created without a parent, so it is top-level, and it is centered on the main
    // form only when first made, not when reused.
    window = new TdlgQrCode;
    if (QWidget* main = TfrmBase::MainForm()) window->CenterOn(main);
  }
  window->SetAddress(address);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

TdlgQrCode* TdlgQrCode::Current() { return Instance(); }

void TdlgQrCode::SetAddress(const QString& address) {
  edtAddress->setText(address);
  // Moving the cursor to 0 keeps the start of the address in view rather than its end.
  edtAddress->setCursorPosition(0);
  // The extra 16 pixels leave room for the frame, so an address 200 pixels wide gets a minimum
  // width of 216.
  edtAddress->setMinimumWidth(edtAddress->fontMetrics().horizontalAdvance(address) + 16);
  // The image is kept in FCode so that Code() returns the same image that is on screen.
  FCode = QrCodeImage(address, kModulePixels);
  imgCode->setPixmap(QPixmap::fromImage(FCode));
}

QString TdlgQrCode::Address() const { return edtAddress->text(); }
