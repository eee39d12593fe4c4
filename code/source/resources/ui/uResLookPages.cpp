/*
 * Puts a two-tab widget in place of the canvas host. Tab 0 holds the canvas host, and tab 1 holds
 * an image view whose only layer is the preview item. On every tab switch OnPageChanged runs
 * first; the full-size page then runs ShowAnchor and focuses the big view, and the list page
 * focuses the canvas. A canvas double-click opens the full-size page and Place centres the
 * preview. A key filter lets Escape return to the list and lets Left and Right step the anchor
 * through the collection's own key handling.
 */
#include "resources/ui/uResLookPages.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/ui/uKelImgView.h"
#include "resources/uKelRes.h"
#include "resources/ui/uResCanvas.h"

TResLookPages::TResLookPages(QWidget* window, QVBoxLayout* column, QWidget* canvasHost,
                             TResCanvas* canvas, TKelRes& res, TKelResItem& preview,
                             const QString& listName, const QString& bigName)
    : QObject(window), FRes(res), FPreview(preview) {
  FPages = new QTabWidget(window);
  FPages->setObjectName("pageImgView");
  // The host leaves the column before addTab moves it into the tab widget. The tabs then take its
  // place with stretch 1.
  column->removeWidget(canvasHost);
  canvasHost->setObjectName(listName);
  FPages->addTab(canvasHost, tr("List"));
  FBigView = new TKelImgView(FPages);
  FBigView->setObjectName(bigName);
  FBigView->SetBackgroundColor(Qt::white);
  FBigView->Layers()->Add(&FPreview);
  FPages->addTab(FBigView, tr("Full size"));
  column->addWidget(FPages, 1);
  FBigView->installEventFilter(this);
  connect(FBigView, &TKelImgView::DoubleClicked, this, [this](QPointF) { ShowList(); });
  connect(FBigView, &TKelImgView::Resized, this, [this] { Place(); });
  connect(FPages, &QTabWidget::currentChanged, this, [this, canvas](int page) {
    if (OnPageChanged) OnPageChanged(page);
    if (page == 1) {
      if (ShowAnchor) ShowAnchor();
      FBigView->setFocus();
    } else {
      canvas->FocusView();
    }
  });
  connect(canvas, &TResCanvas::DoubleClicked, this, [this] {
    // The full-size page opens only when an anchor exists; Look checks again itself.
    if (FRes.AnchorItem) Look();
  });
}

bool TResLookPages::BigPageShown() const { return FPages->currentIndex() == 1; }

void TResLookPages::Look() {
  if (FRes.AnchorItem) FPages->setCurrentIndex(1);
}

void TResLookPages::ShowList() { FPages->setCurrentIndex(0); }

void TResLookPages::Place() {
  const QSize size = FPreview.HasBitmap() ? FPreview.Bitmap().size() : QSize(0, 0);
  // Example: a 200x100 bitmap in a 500x400 viewport gives 500x400 content with the preview at
  // (150,150). An 800x100 bitmap gives 800x400 content with the preview at (0,150), scrolled back
  // to the top left.
  const int w = std::max(size.width(), FBigView->ViewportWidth());
  const int h = std::max(size.height(), FBigView->ViewportHeight());
  FBigView->SetContentSize(QSizeF(w, h));
  FPreview.SetLocation(
      QRectF((w - size.width()) / 2, (h - size.height()) / 2, size.width(), size.height()));
  FBigView->SetScrollPosition(QPoint(0, 0));
}

bool TResLookPages::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FBigView || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys pressed with any modifier go on to the view untouched.
  if (key->modifiers() != Qt::NoModifier) return false;
  if (key->key() == Qt::Key_Escape) {
    ShowList();
    return true;
  }
  if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
    // Stepping reuses the collection's Left and Right key handling, so it moves the anchor the
    // same way as in the list. The preview is then redrawn before OnStepped runs.
    FRes.KeyDown(key->key(), Qt::NoModifier);
    if (ShowAnchor) ShowAnchor();
    if (OnStepped) OnStepped();
    return true;
  }
  return false;
}
