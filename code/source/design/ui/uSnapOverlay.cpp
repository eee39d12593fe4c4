/*
 * Paints the canvas overlay: a snapping grid clipped to the game screen and dashed magenta guide
 * lines. SetGrid and SetGuides only store state and request a repaint, and paint reads that state
 * on every pass.
 */
#include "design/ui/uSnapOverlay.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>
#include <limits>

TSnapOverlay::TSnapOverlay() {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
  // The highest integer Z value keeps the grid and guides above every spirit.
  setZValue(std::numeric_limits<int>::max());
}

void TSnapOverlay::SetGrid(bool on, int size, const QRectF& screen) {
  FGridOn = on;
  FGridSize = std::max(2, size);
  FScreen = screen;
  update();
}

void TSnapOverlay::SetGuides(const QList<QLineF>& guides) {
  if (guides == FGuides) return;
  FGuides = guides;
  update();
}

// A two-million-unit square, so the item is repainted wherever the view exposes anything.
QRectF TSnapOverlay::boundingRect() const { return QRectF(-1e6, -1e6, 2e6, 2e6); }

void TSnapOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  const QRectF exposed = option->exposedRect;
  if (FGridOn && !FScreen.isEmpty()) {
    // Too fine a grid at this zoom would only grey the screen out.
    const double scale = painter->worldTransform().m11();
    // The grid step is measured in device pixels, e.g. size 10 at scale 0.3 is 3 pixels, below 4,
    // so no grid is drawn.
    if (FGridSize * scale >= 4) {
      const QRectF area = FScreen.intersected(exposed);
      QPen pen(QColor(0, 120, 215, 70));
      pen.setCosmetic(true);
      painter->setPen(pen);
      // The first line is aligned to the screen's origin, not to the exposed edge: screen left 0,
      // exposed left 25, size 10 gives ceil(2.5)*10 = 30.
      const double first = FScreen.left() + std::ceil((area.left() - FScreen.left()) / FGridSize) * FGridSize;
      for (double x = first; x <= area.right(); x += FGridSize) painter->drawLine(QLineF(x, area.top(), x, area.bottom()));
      const double top = FScreen.top() + std::ceil((area.top() - FScreen.top()) / FGridSize) * FGridSize;
      for (double y = top; y <= area.bottom(); y += FGridSize) painter->drawLine(QLineF(area.left(), y, area.right(), y));
    }
  }
  if (!FGuides.isEmpty()) {
    QPen pen(QColor(230, 0, 160));
    pen.setCosmetic(true);
    pen.setStyle(Qt::DashLine);
    painter->setPen(pen);
    for (const QLineF& guide : FGuides) painter->drawLine(guide);
  }
}
