/*
 * Keeps one wait window, reached through a guarded static pointer, with two stacked pages: a ring
 * of dots with a text, and a text over a progress bar. ShowWaiting and ShowProgress create the
 * window when needed and set its page and height; SetWaitingText and StepProgress only update a
 * window that exists, and CloseWait drops the pointer and deletes the window later. Each call
 * processes pending events so the window repaints while the caller keeps the event loop busy.
 */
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

// Both pages share this width; their heights are kWaitingHeight and kProgressHeight.
constexpr int kWidth = 360;

QPointer<TfrmWait>& Current() {
  // QPointer turns null when the window is destroyed, so Instance never returns a deleted window.
  static QPointer<TfrmWait> wait;
  return wait;
}

// Running queued events here is what makes text and bar changes appear during long work that
// blocks the event loop.
void HandlePending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Frame `index` of the animation: a ring of dots with one highlighted.
QPixmap AnimationFrame(int index) {
  QPixmap frame(32, 32);
  frame.fill(Qt::transparent);
  QPainter p(&frame);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawing about the centre lets every dot sit at the same offset while the rotation spaces them
  // 360 / kImageCount degrees apart.
  p.translate(16, 16);
  for (int i = 0; i < TfrmWait::kImageCount; ++i) {
    // The highlighted dot's index equals the frame index, so showing the frames in turn moves the
    // highlight round the ring.
    p.setBrush(i == index ? QColor(0x3F, 0x75, 0xCF) : QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(0, -11), 4, 4);
    p.rotate(360.0 / TfrmWait::kImageCount);
  }
  return frame;
}

}  // namespace

TfrmWait::TfrmWait()
    : FPages(new QStackedWidget(this)),
      FWaitText(new QLabel(this)),
      FProgressText(new QLabel(this)),
      FProgress(new QProgressBar(this)),
      FTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("frmWait"));
  auto* animated = new QWidget(FPages);
  animated->setObjectName(QStringLiteral("tabWaiting"));
  for (int i = 0; i < kImageCount; ++i) {
    auto* image = new QLabel(animated);
    image->setObjectName(QStringLiteral("imgWait%1").arg(i + 1));
    image->setPixmap(AnimationFrame(i));
    // All frames sit on one spot and only one is visible; Animate switches which.
    image->setGeometry(12, 12, 32, 32);  // stacked at the same place
    image->setVisible(i == 0);
    FImages.append(image);
  }
  FWaitText->setParent(animated);
  FWaitText->setObjectName(QStringLiteral("lblWaiting"));
  FWaitText->setGeometry(56, 12, kWidth - 68, 32);

  auto* progressPage = new QWidget(FPages);
  progressPage->setObjectName(QStringLiteral("tabProgress"));
  auto* column = new QVBoxLayout(progressPage);
  FProgressText->setObjectName(QStringLiteral("lblProgress"));
  FProgress->setObjectName(QStringLiteral("pbProgress"));
  FProgress->setTextVisible(false);
  column->addWidget(FProgressText);
  column->addWidget(FProgress);

  FPages->addWidget(animated);
  FPages->addWidget(progressPage);
  // 100 ms gives ten animation steps a second.
  FTimer->setInterval(100);
  connect(FTimer, &QTimer::timeout, this, &TfrmWait::Animate);
  FinishCreate();
}

TfrmWait* TfrmWait::Instance() { return Current(); }

TfrmWait* TfrmWait::Ensure() {
  // The window is created on first use and reused until CloseWait.
  if (!Current()) Current() = new TfrmWait();
  return Current();
}

void TfrmWait::ShowWaiting(const QString& text) {
  TfrmWait* w = Ensure();
  // The size is fixed because the pages are placed by hand with setGeometry.
  w->setFixedSize(kWidth, kWaitingHeight);
  w->FPages->setGeometry(0, 0, kWidth, kWaitingHeight);
  w->FPages->setCurrentIndex(0);
  w->FWaitText->setText(text);
  w->show();
  // The animation is started only here; CloseWait stops it.
  w->FTimer->start();
  HandlePending();
}

void TfrmWait::SetWaitingText(const QString& text) {
  TfrmWait* w = Current();
  // Without an open window the text is dropped rather than opening one.
  if (!w) return;
  w->FWaitText->setText(text);
  HandlePending();
}

void TfrmWait::ShowProgress(const QString& text, int maximum) {
  TfrmWait* w = Ensure();
  w->setFixedSize(kWidth, kProgressHeight);
  w->FPages->setGeometry(0, 0, kWidth, kProgressHeight);
  w->FPages->setCurrentIndex(1);
  w->FProgressText->setText(text);
  // A negative maximum becomes 0; with minimum and maximum both 0 QProgressBar shows a busy
  // indicator.
  w->FProgress->setMaximum(qMax(0, maximum));
  w->FProgress->setValue(0);
  w->show();
  HandlePending();
}

void TfrmWait::StepProgress(const QString& text, int step) {
  TfrmWait* w = Current();
  if (!w) return;
  w->FProgressText->setText(text);
  // The value is capped at the maximum; e.g. maximum 10, value 9 and step 3 give 10.
  w->FProgress->setValue(qMin(w->FProgress->maximum(), w->FProgress->value() + step));
  HandlePending();
}

void TfrmWait::CloseWait() {
  TfrmWait* w = Current();
  if (!w) return;
  // The reference is dropped at once; the window itself goes when control
  // is back in the event loop, so that closing from inside one of its own
  // timer ticks is safe.
  Current() = nullptr;
  // Stopping the timer first prevents further Animate calls on a hidden window that awaits
  // deletion.
  w->FTimer->stop();
  w->hide();
  w->deleteLater();
}

// Page 1 is the progress page, added second in the constructor.
bool TfrmWait::OnProgressPage() const { return FPages->currentIndex() == 1; }
QString TfrmWait::Text() const {
  return OnProgressPage() ? FProgressText->text() : FWaitText->text();
}
int TfrmWait::ProgressValue() const { return FProgress->value(); }
int TfrmWait::ProgressMaximum() const { return FProgress->maximum(); }

int TfrmWait::VisibleImage() const {
  for (int i = 0; i < FImages.size(); ++i)
    if (!FImages[i]->isHidden()) return i;
  return -1;
}

void TfrmWait::Animate() {
  // qMax covers the case of no visible frame by starting from frame 0.
  const int shown = qMax(0, VisibleImage());
  FImages[shown]->setVisible(false);
  // Adding kImageCount before subtracting 1 keeps the index non-negative; frame 0 steps to the
  // last frame, so the frames run backwards.
  FImages[(shown + kImageCount - 1) % kImageCount]->setVisible(true);
  // The tick comes from the event loop, which repaints right after it.
}
