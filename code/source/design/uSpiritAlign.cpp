/*
 * Computes the property writes that line up, space, distribute or resize a list of spirits,
 * without changing any spirit. Every rule reads through Pos and Extent, so one body serves both
 * axes. Every rule appends through AddIfChanged, so a value that is already right gives no write.
 * The first spirit of the list is never written. The spacing and distribution rules expect a list
 * already ordered by SpiritsByPosition or SpiritsByCentre.
 */
#include "design/uSpiritAlign.h"

#include <algorithm>

#include "model/uKelSpirit.h"

namespace {

const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");

int Pos(const TKelSpirit* s, Qt::Orientation o) { return o == Qt::Horizontal ? s->X() : s->Y(); }
int Extent(const TKelSpirit* s, Qt::Orientation o) { return o == Qt::Horizontal ? s->Width() : s->Height(); }
const QString& PosName(Qt::Orientation o) { return o == Qt::Horizontal ? kX : kY; }

void AddIfChanged(QList<TPropertyEdit>& edits, TKelSpirit* s, const QString& name, int now, int wanted) {
  if (now != wanted) edits.append({s, name, wanted});
}

}  // namespace

QList<TPropertyEdit> AlignEdits(const QList<TKelSpirit*>& selection, TAlignKind kind) {
  QList<TPropertyEdit> edits;
  if (selection.size() < 2) return edits;
  const TKelSpirit* r = selection.first();
  for (int i = 1; i < selection.size(); ++i) {
    TKelSpirit* s = selection[i];
    switch (kind) {
      case TAlignKind::Left: AddIfChanged(edits, s, kX, s->X(), r->X()); break;
      case TAlignKind::Right: AddIfChanged(edits, s, kX, s->X(), r->X() + r->Width() - s->Width()); break;
      case TAlignKind::HorzCenter:
        // Each half is truncated on its own: with the reference at X 10 and width 15, a spirit 4
        // wide gets 10 + 7 - 2 = 15.
        AddIfChanged(edits, s, kX, s->X(), r->X() + r->Width() / 2 - s->Width() / 2);
        break;
      case TAlignKind::Top: AddIfChanged(edits, s, kY, s->Y(), r->Y()); break;
      case TAlignKind::Bottom: AddIfChanged(edits, s, kY, s->Y(), r->Y() + r->Height() - s->Height()); break;
      case TAlignKind::VertCenter:
        AddIfChanged(edits, s, kY, s->Y(), r->Y() + r->Height() / 2 - s->Height() / 2);
        break;
    }
  }
  return edits;
}

QList<TPropertyEdit> EqualSpacingEdits(const QList<TKelSpirit*>& a, Qt::Orientation o) {
  QList<TPropertyEdit> edits;
  const int n = a.size();
  if (n < 3) return edits;
  // The free room between the end of the first spirit and the start of the last one.
  const int span = Pos(a[n - 1], o) - Pos(a[0], o) - Extent(a[0], o);
  int inner = 0;
  for (int i = 1; i < n - 1; ++i) inner += Extent(a[i], o);
  // Integer division truncates. For example, first at 0 with width 10, one inner spirit of width
  // 10 and the last at 35 give span 25 and gap (25 - 10) / 2 = 7, so the inner one goes to 17 and
  // the last to 34.
  const int gap = (span - inner) / (n - 1);
  int previousEnd = Pos(a[0], o) + Extent(a[0], o);
  // The loop includes the last spirit, so it is written whenever the truncation moved it.
  for (int i = 1; i < n; ++i) {
    const int wanted = previousEnd + gap;
    AddIfChanged(edits, a[i], PosName(o), Pos(a[i], o), wanted);
    previousEnd = wanted + Extent(a[i], o);
  }
  return edits;
}

QList<TPropertyEdit> SpacingByDistanceEdits(const QList<TKelSpirit*>& a, Qt::Orientation o, int distance) {
  QList<TPropertyEdit> edits;
  if (a.size() < 2) return edits;
  int previousEnd = Pos(a[0], o) + Extent(a[0], o);
  for (int i = 1; i < a.size(); ++i) {
    const int wanted = previousEnd + distance;
    AddIfChanged(edits, a[i], PosName(o), Pos(a[i], o), wanted);
    previousEnd = wanted + Extent(a[i], o);
  }
  return edits;
}

QList<TPropertyEdit> DistributeCentresEdits(const QList<TKelSpirit*>& a, Qt::Orientation o) {
  QList<TPropertyEdit> edits;
  const int n = a.size();
  if (n < 3) return edits;
  // Centres doubled, so that odd sizes stay exact until the last division.
  const qint64 first = 2 * qint64(Pos(a[0], o)) + Extent(a[0], o);
  const qint64 last = 2 * qint64(Pos(a[n - 1], o)) + Extent(a[n - 1], o);
  for (int i = 1; i < n - 1; ++i) {
    // Multiplying before dividing keeps the step exact until the end, in 64-bit values. For
    // example, first centre2 10 (X 0, width 10), last 190 (X 90, width 10) and three spirits put
    // the middle centre2 at 100. At width 5 that spirit goes to (100 - 5) / 2 = 47.
    const qint64 centre2 = first + (last - first) * i / (n - 1);
    const int wanted = int((centre2 - Extent(a[i], o)) / 2);
    AddIfChanged(edits, a[i], PosName(o), Pos(a[i], o), wanted);
  }
  return edits;
}

QList<TPropertyEdit> SameSizeEdits(const QList<TKelSpirit*>& selection, TSizeKind kind) {
  QList<TPropertyEdit> edits;
  if (selection.size() < 2) return edits;
  const TKelSpirit* r = selection.first();
  for (int i = 1; i < selection.size(); ++i) {
    TKelSpirit* s = selection[i];
    // Both passes both tests, so it writes width and height.
    if (kind != TSizeKind::Height) AddIfChanged(edits, s, QStringLiteral("Width"), s->Width(), r->Width());
    if (kind != TSizeKind::Width) AddIfChanged(edits, s, QStringLiteral("Height"), s->Height(), r->Height());
  }
  return edits;
}

QList<TKelSpirit*> SpiritsByPosition(const QList<TKelSpirit*>& spirits, Qt::Orientation o) {
  QList<TKelSpirit*> ordered = spirits;
  // Sorts a copy, and spirits at equal positions keep their given order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [o](const TKelSpirit* a, const TKelSpirit* b) { return Pos(a, o) < Pos(b, o); });
  return ordered;
}

QList<TKelSpirit*> SpiritsByCentre(const QList<TKelSpirit*>& spirits, Qt::Orientation o) {
  QList<TKelSpirit*> ordered = spirits;
  std::stable_sort(ordered.begin(), ordered.end(), [o](const TKelSpirit* a, const TKelSpirit* b) {
    // Doubled centres compare the same as centres without halving odd extents.
    return 2 * Pos(a, o) + Extent(a, o) < 2 * Pos(b, o) + Extent(b, o);
  });
  return ordered;
}
