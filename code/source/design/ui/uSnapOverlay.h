#pragma once
// Drawn above the spirits on the canvas: the snapping grid (while it is on)
// over the game screen, and the guide lines of the snap being made. It
// takes no mouse buttons, so presses go to the spirits below.
#include <QGraphicsItem>
#include <QLineF>
#include <QList>
#include <QRectF>

class TSnapOverlay : public QGraphicsItem {
 public:
  TSnapOverlay();

  void SetGrid(bool on, int size, const QRectF& screen);
  void SetGuides(const QList<QLineF>& guides);
  const QList<QLineF>& Guides() const { return FGuides; }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  bool FGridOn = false;
  int FGridSize = 10;
  QRectF FScreen;
  QList<QLineF> FGuides;
};
