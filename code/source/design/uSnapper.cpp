/*
 * Pulls a dragged or resized rectangle onto nearby lines of the other rectangles or, failing that,
 * onto the grid, and returns the adjusted rectangle with guide lines. Snap decides whether the
 * drag is a move or a resize, hands one axis at a time to SnapAxis, then draws a guide for each
 * line SnapAxis reported as Found. Grid snaps shift the rectangle but report no line, so they
 * never draw a guide. Settings, origin and the other rectangles are fixed at construction, and
 * both methods only read them.
 */
#include "design/uSnapper.h"

#include <cmath>

TSnapper::TAxisSnap TSnapper::SnapAxis(const QList<double>& points, bool horizontal,
                                       bool gridPointFirstOnly) const {
  TAxisSnap best;
  if (FSettings.ToSpirits) {
    // The extra half pixel lets a distance of exactly Tolerance still attract: with 6, a gap of 6
    // snaps and 6.6 does not. The strict comparison keeps the first candidate on ties.
    double bestDistance = FSettings.Tolerance + 0.5;
    for (const QRectF& other : FOthers) {
      const double lines[] = {horizontal ? other.left() : other.top(),
                              horizontal ? other.center().x() : other.center().y(),
                              horizontal ? other.right() : other.bottom()};
      for (double line : lines)
        for (double p : points)
          if (std::abs(line - p) < bestDistance) {
            bestDistance = std::abs(line - p);
            best = {line - p, true, line};
          }
    }
  }
  // A spirit match always wins over the grid, and with no points there is nothing to place on it.
  if (best.Found || !FSettings.GridOn || points.isEmpty()) return best;
  // No spirit line near: the grid takes the leading edge.
  const double size = std::max(2, FSettings.GridSize);
  const double origin = horizontal ? FOrigin.x() : FOrigin.y();
  const int count = gridPointFirstOnly ? 1 : int(points.size());
  double bestDelta = 0;
  bool have = false;
  for (int i = 0; i < count; ++i) {
    // Rounds to the nearest grid line counted from the origin, with halves going away from zero:
    // with origin 0 and size 10, 23 gives 20 (delta -3) and 25 gives 30 (delta +5).
    const double snapped = origin + std::round((points[i] - origin) / size) * size;
    if (!have || std::abs(snapped - points[i]) < std::abs(bestDelta)) {
      bestDelta = snapped - points[i];
      have = true;
    }
  }
  best.Delta = bestDelta;  // not Found: grid lines draw no guide
  return best;
}

TSnapResult TSnapper::Snap(const QRectF& dragged, const QRectF& before) const {
  TSnapResult result{dragged, {}};
  if (!FSettings.GridOn && !FSettings.ToSpirits) return result;
  QRectF r = dragged;
  QList<double> verticals, horizontals;  // the spirit lines snapped to
  // Sizes equal within 1e-6 count as a move, so rounding drift in a translated rectangle is not
  // read as a resize.
  const bool moving = std::abs(dragged.width() - before.width()) < 1e-6 &&
                      std::abs(dragged.height() - before.height()) < 1e-6;
  if (moving) {
    const TAxisSnap x = SnapAxis({r.left(), r.center().x(), r.right()}, true, true);
    const TAxisSnap y = SnapAxis({r.top(), r.center().y(), r.bottom()}, false, true);
    r.translate(x.Delta, y.Delta);
    if (x.Found) verticals.append(x.Line);
    if (y.Found) horizontals.append(y.Line);
  } else {
    // Only the edges that changed snap; the opposite edges stay.
    auto edge = [&](double now, double was, bool horizontal, auto apply) {
      if (std::abs(now - was) < 1e-6) return;
      const TAxisSnap s = SnapAxis({now}, horizontal, true);
      apply(now + s.Delta);
      // A snap on the horizontal axis lands on an x value, which is a vertical line, hence the
      // crossed lists.
      if (s.Found) (horizontal ? verticals : horizontals).append(s.Line);
    };
    // Each clamp keeps the rectangle at least 1 pixel wide or tall. The right and bottom clamps
    // read the left and top already set in this pass.
    edge(r.left(), before.left(), true, [&](double v) { r.setLeft(std::min(v, r.right() - 1)); });
    edge(r.right(), before.right(), true, [&](double v) { r.setRight(std::max(v, r.left() + 1)); });
    edge(r.top(), before.top(), false, [&](double v) { r.setTop(std::min(v, r.bottom() - 1)); });
    edge(r.bottom(), before.bottom(), false, [&](double v) { r.setBottom(std::max(v, r.top() + 1)); });
  }
  // Guides reach across the snapped rectangle and the spirits on the line.
  auto guide = [&](double at, bool vertical) {
    double lo = vertical ? r.top() : r.left(), hi = vertical ? r.bottom() : r.right();
    for (const QRectF& o : FOthers) {
      const double a = vertical ? o.left() : o.top(), c = vertical ? o.center().x() : o.center().y(),
                   b = vertical ? o.right() : o.bottom();
      // A spirit shares the line when its near edge, centre or far edge lies within half a pixel,
      // and the guide then stretches to cover it too.
      if (std::abs(a - at) < 0.5 || std::abs(c - at) < 0.5 || std::abs(b - at) < 0.5) {
        lo = std::min(lo, vertical ? o.top() : o.left());
        hi = std::max(hi, vertical ? o.bottom() : o.right());
      }
    }
    result.Guides.append(vertical ? QLineF(at, lo, at, hi) : QLineF(lo, at, hi, at));
  };
  for (double at : verticals) guide(at, true);
  for (double at : horizontals) guide(at, false);
  result.Rect = r;
  return result;
}
