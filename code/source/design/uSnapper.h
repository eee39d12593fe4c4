#pragma once
// Snapping while a spirit is dragged or resized on the canvas: its moving
// edges (or, when it moves whole, its edges and centre) are pulled to the
// nearest grid line and, within a few pixels, to the edges and centres of
// the other spirits of the work layer, which wins over the grid. The guide
// lines show what it snapped to. All in canvas coordinates.
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

struct TSnapSettings {
  bool GridOn = false;
  int GridSize = 10;       // pixels, at least 2
  bool ToSpirits = true;   // edges and centres of the work layer's spirits
  int Tolerance = 6;       // pixels within which a spirit's line attracts
};

struct TSnapResult {
  QRectF Rect;
  QList<QLineF> Guides;  // the spirit lines snapped to, across both rectangles
};

class TSnapper {
 public:
  // `gridOrigin`: where grid lines start (the screen's top-left corner).
  TSnapper(const TSnapSettings& settings, const QPointF& gridOrigin, const QList<QRectF>& others)
      : FSettings(settings), FOrigin(gridOrigin), FOthers(others) {}

  // `dragged` is where the user put the rectangle, `before` where it was
  // when the drag started: equal sizes mean it moves whole, otherwise the
  // edges that changed are the ones resized.
  TSnapResult Snap(const QRectF& dragged, const QRectF& before) const;

 private:
  struct TAxisSnap {
    double Delta = 0;
    bool Found = false;
    double Line = 0;  // the line snapped to
  };
  // The best shift of any of `points` (on one axis) onto the grid or a spirit line.
  TAxisSnap SnapAxis(const QList<double>& points, bool horizontal, bool gridPointFirstOnly) const;

  TSnapSettings FSettings;
  QPointF FOrigin;
  QList<QRectF> FOthers;
};
