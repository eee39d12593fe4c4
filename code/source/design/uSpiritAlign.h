#pragma once
// The layout rules of the spirit tool: aligning the selected spirits to the
// first selected one, spacing them evenly or by a distance, distributing
// them by their centres, and giving them the first one's size. Each rule
// only computes the writes (X, Y, Width, Height); the caller pushes them as
// one TSetPropertyCmd, so N spirits laid out are one undo step. Writes that
// would not change a value are left out.
#include <QList>

#include "model/commands/uSetPropertyCmd.h"

class TKelSpirit;

enum class TAlignKind { Left, Right, HorzCenter, Top, Bottom, VertCenter };
enum class TSizeKind { Width, Height, Both };

// `selection` in selection order: the first is the reference and stays.
QList<TPropertyEdit> AlignEdits(const QList<TKelSpirit*>& selection, TAlignKind kind);
// `ordered` in ascending X (horizontal) or Y: the first stays, the gaps
// between neighbours become equal (the last moves by what the division
// leaves over).
QList<TPropertyEdit> EqualSpacingEdits(const QList<TKelSpirit*>& ordered, Qt::Orientation orientation);
// `ordered` as above: each follows the one before it at `distance` pixels.
QList<TPropertyEdit> SpacingByDistanceEdits(const QList<TKelSpirit*>& ordered,
                                            Qt::Orientation orientation, int distance);
// `ordered` by their centres: the first and last centres stay, the others
// lie at equal steps between them.
QList<TPropertyEdit> DistributeCentresEdits(const QList<TKelSpirit*>& ordered, Qt::Orientation orientation);
// The others take the first selected spirit's width, height or both.
QList<TPropertyEdit> SameSizeEdits(const QList<TKelSpirit*>& selection, TSizeKind kind);

// The spirits among objects ordered by their position (X or Y; equal keep
// their order) or by their centre.
QList<TKelSpirit*> SpiritsByPosition(const QList<TKelSpirit*>& spirits, Qt::Orientation orientation);
QList<TKelSpirit*> SpiritsByCentre(const QList<TKelSpirit*>& spirits, Qt::Orientation orientation);
