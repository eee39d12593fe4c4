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
  done_ = false;
  result_ = closeResult_;
  if (QWidget* main = TfrmBase::MainForm(); !placed_ && main && main != this) CenterOn(main);
  show();
  QEventLoop loop;
  loop_ = &loop;
  if (!done_) loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
  hide();
  return result_;
}

void TfrmBaseDialog::Done(int result) {
  result_ = result;
  done_ = true;
  hide();
  if (loop_) loop_->quit();
}

void TfrmBaseDialog::PlaceAt(const QPoint& topLeft) {
  placed_ = true;
  move(topLeft);
}

void TfrmBaseDialog::SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

void TfrmBaseDialog::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  if (defaultButton_) defaultButton_->setFocus();
}

void TfrmBaseDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      auto* focused = qobject_cast<QPushButton*>(focusWidget());
      QPushButton* target = focused ? focused : defaultButton_.data();
      if (target && target->isEnabled()) target->click();
      return;
    }
    case Qt::Key_Escape:
      Done(closeResult_);
      return;
    default:
      TfrmBase::keyPressEvent(event);
  }
}

void TfrmBaseDialog::closeEvent(QCloseEvent* event) {
  if (!done_) {
    result_ = closeResult_;
    done_ = true;
    if (loop_) loop_->quit();
  }
  TfrmBase::closeEvent(event);
}

TfrmBaseShow::TfrmBaseShow(QWidget* parent)
    : TfrmBase(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(ApplicationTitle());
  setAttribute(Qt::WA_DeleteOnClose);
}
