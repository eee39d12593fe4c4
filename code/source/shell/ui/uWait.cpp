#include "shell/ui/uWait.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 360;

QPointer<TfrmWait>& Current() {
  static QPointer<TfrmWait> wait;
  return wait;
}

void HandlePending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Frame `index` of the animation: a ring of dots with one highlighted.
QPixmap AnimationFrame(int index) {
  QPixmap frame(32, 32);
  frame.fill(Qt::transparent);
  QPainter p(&frame);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(16, 16);
  for (int i = 0; i < TfrmWait::kImageCount; ++i) {
    p.setBrush(i == index ? QColor(0x3F, 0x75, 0xCF) : QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(0, -11), 4, 4);
    p.rotate(360.0 / TfrmWait::kImageCount);
  }
  return frame;
}

}  // namespace

TfrmWait::TfrmWait()
    : pages_(new QStackedWidget(this)),
      waitText_(new QLabel(this)),
      progressText_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmWait"));
  auto* animated = new QWidget(pages_);
  animated->setObjectName(QStringLiteral("tabWaiting"));
  for (int i = 0; i < kImageCount; ++i) {
    auto* image = new QLabel(animated);
    image->setObjectName(QStringLiteral("imgWait%1").arg(i + 1));
    image->setPixmap(AnimationFrame(i));
    image->setGeometry(12, 12, 32, 32);  // stacked at the same place
    image->setVisible(i == 0);
    images_.append(image);
  }
  waitText_->setParent(animated);
  waitText_->setObjectName(QStringLiteral("lblWaiting"));
  waitText_->setGeometry(56, 12, kWidth - 68, 32);

  auto* progressPage = new QWidget(pages_);
  progressPage->setObjectName(QStringLiteral("tabProgress"));
  auto* column = new QVBoxLayout(progressPage);
  progressText_->setObjectName(QStringLiteral("lblProgress"));
  progress_->setObjectName(QStringLiteral("pbProgress"));
  progress_->setTextVisible(false);
  column->addWidget(progressText_);
  column->addWidget(progress_);

  pages_->addWidget(animated);
  pages_->addWidget(progressPage);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &TfrmWait::Animate);
  FinishCreate();
}

TfrmWait* TfrmWait::Instance() { return Current(); }

TfrmWait* TfrmWait::Ensure() {
  if (!Current()) Current() = new TfrmWait();
  return Current();
}

void TfrmWait::ShowWaiting(const QString& text) {
  TfrmWait* w = Ensure();
  w->setFixedSize(kWidth, kWaitingHeight);
  w->pages_->setGeometry(0, 0, kWidth, kWaitingHeight);
  w->pages_->setCurrentIndex(0);
  w->waitText_->setText(text);
  w->show();
  w->timer_->start();
  HandlePending();
}

void TfrmWait::SetWaitingText(const QString& text) {
  TfrmWait* w = Current();
  if (!w) return;
  w->waitText_->setText(text);
  HandlePending();
}

void TfrmWait::ShowProgress(const QString& text, int maximum) {
  TfrmWait* w = Ensure();
  w->setFixedSize(kWidth, kProgressHeight);
  w->pages_->setGeometry(0, 0, kWidth, kProgressHeight);
  w->pages_->setCurrentIndex(1);
  w->progressText_->setText(text);
  w->progress_->setMaximum(qMax(0, maximum));
  w->progress_->setValue(0);
  w->show();
  HandlePending();
}

void TfrmWait::StepProgress(const QString& text, int step) {
  TfrmWait* w = Current();
  if (!w) return;
  w->progressText_->setText(text);
  w->progress_->setValue(qMin(w->progress_->maximum(), w->progress_->value() + step));
  HandlePending();
}

void TfrmWait::CloseWait() {
  TfrmWait* w = Current();
  if (!w) return;
  // The reference is dropped at once; the window itself goes when control
  // is back in the event loop, so that closing from inside one of its own
  // timer ticks is safe.
  Current() = nullptr;
  w->timer_->stop();
  w->hide();
  w->deleteLater();
}

bool TfrmWait::OnProgressPage() const { return pages_->currentIndex() == 1; }
QString TfrmWait::Text() const {
  return OnProgressPage() ? progressText_->text() : waitText_->text();
}
int TfrmWait::ProgressValue() const { return progress_->value(); }
int TfrmWait::ProgressMaximum() const { return progress_->maximum(); }

int TfrmWait::VisibleImage() const {
  for (int i = 0; i < images_.size(); ++i)
    if (!images_[i]->isHidden()) return i;
  return -1;
}

void TfrmWait::Animate() {
  const int shown = qMax(0, VisibleImage());
  images_[shown]->setVisible(false);
  images_[(shown + kImageCount - 1) % kImageCount]->setVisible(true);
  // The tick comes from the event loop, which repaints right after it.
}
