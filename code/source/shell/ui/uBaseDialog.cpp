/*
 * Runs a modal dialog on its own event loop. Exec resets the state, centres the dialog unless it
 * was placed, shows it and waits. Done, Escape and the close box set the result and quit the loop.
 * TfrmBaseShow is a stay-on-top tool window that is deleted when closed.
 */
#include "shell/ui/uBaseDialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

TfrmBaseDialog::TfrmBaseDialog(QWidget* parent)
    // Not a child of the main window: long operations disable that window,
    // and a dialog they show must stay usable.
    : TfrmBase(parent,
               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(ApplicationTitle());
  setWindowModality(Qt::ApplicationModal);
}

int TfrmBaseDialog::Exec() {
  FDone = false;
  FResult = FCloseResult;
  // Centres only when PlaceAt was not called and a main window other than this dialog exists.
  if (QWidget* main = TfrmBase::MainForm(); !FPlaced && main && main != this) CenterOn(main);
  show();
  QEventLoop loop;
  FLoop = &loop;
  // If Done already ran during show(), the loop is not entered, because a quit issued before exec
  // starts would not end it.
  if (!FDone) loop.exec(QEventLoop::DialogExec);
  // Cleared so a later Done or close does not reach the loop, which no longer exists once Exec
  // returns.
  FLoop = nullptr;
  hide();
  return FResult;
}

void TfrmBaseDialog::Done(int result) {
  FResult = result;
  FDone = true;
  // Hides first, so the window disappears even when no loop is running.
  hide();
  if (FLoop) FLoop->quit();
}

void TfrmBaseDialog::PlaceAt(const QPoint& topLeft) {
  FPlaced = true;
  move(topLeft);
}

void TfrmBaseDialog::SetDefaultButton(QPushButton* button) { FDefaultButton = button; }

void TfrmBaseDialog::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  if (FDefaultButton) FDefaultButton->setFocus();
}

void TfrmBaseDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      // Enter clicks the focused push button, else the default one. A disabled button is not
      // clicked, and the key is consumed either way.
      QPushButton* target = focused ? focused : FDefaultButton.data();
      if (target && target->isEnabled()) target->click();
      return;
    }
    case Qt::Key_Escape:
      Done(FCloseResult);
      return;
    default:
      TfrmBase::keyPressEvent(event);
  }
}

void TfrmBaseDialog::closeEvent(QCloseEvent* event) {
  // A close after Done keeps Done's result; only a close that ends the dialog itself gives the
  // close result.
  if (!FDone) {
    FResult = FCloseResult;
    FDone = true;
    if (FLoop) FLoop->quit();
  }
  TfrmBase::closeEvent(event);
}

TfrmBaseShow::TfrmBaseShow(QWidget* parent)
    : TfrmBase(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(ApplicationTitle());
  setAttribute(Qt::WA_DeleteOnClose);
}
