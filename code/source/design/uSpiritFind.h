#pragma once
// Finding a spirit in the layer tree's order (the project, then each layer
// by ascending ID with its spirits in layer order), by ID, name,
// description or the ID of a parent, starting after the row that has the
// focus and wrapping round to it. Widget-free, so the find window, the
// layer view and tests share it.
#include <QList>
#include <QString>

class TKelProject;
class TKelSpirit;
class TKelUI;

enum class TFindBy { SpiritID, Name, Description, CoordParentID, SizeParentID };

// The objects of the layer tree in row order.
QList<TKelUI*> LayerTreeOrder(const TKelProject& project);

// The first spirit after `focused` (null: from the first row) that matches;
// `focused` itself is not tested. Null for an empty text or no match. IDs
// compare as exact decimal text ("07" never finds 7); names and
// descriptions contain the text, letter case counting.
TKelSpirit* FindSpirit(const TKelProject& project, TFindBy by, const QString& text,
                       const TKelUI* focused);

QStringList FreeIDRowsOf(const QList<bool>& used);
// The free IDs of a table (position i holds ID i + 1), as rows: a lone ID,
// or "first ~ last" for a run; an empty tail of the table lists only its
// first ID. IDs beyond the table are not listed.
template <class T>
QStringList FreeIDRows(const QList<T*>& table) {
  QList<bool> used;
  used.reserve(table.size());
  for (const T* entry : table) used.append(entry != nullptr);
  return FreeIDRowsOf(used);
}
