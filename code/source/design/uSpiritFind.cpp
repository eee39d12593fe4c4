/*
 * Finds a spirit matching a search by walking the layer tree's rows in display order, and lists
 * the unused IDs of a table as text rows. LayerTreeOrder builds the row list that FindSpirit scans
 * with Matches. FreeIDRowsOf is separate from both.
 */
#include "design/uSpiritFind.h"

#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"

QList<TKelUI*> LayerTreeOrder(const TKelProject& project) {
  // The list holds non-const pointers, so the project is cast to fit. The project is always row 0.
  QList<TKelUI*> rows{const_cast<TKelProject*>(&project)};
  for (TKelLayer* layer : project.Layers()) {
    rows.append(layer);
    for (TKelControl* spirit : layer->Spirits()) rows.append(spirit);
  }
  return rows;
}

namespace {

bool Matches(const TKelUI* object, TFindBy by, const QString& text) {
  const auto* spirit = qobject_cast<const TKelSpirit*>(object);
  // The project and layers are not spirits and never match.
  if (!spirit) return false;
  const auto* control = qobject_cast<const TKelControl*>(object);
  switch (by) {
    case TFindBy::SpiritID: return QString::number(spirit->ID()) == text;
    case TFindBy::Name: return spirit->Name().contains(text, Qt::CaseSensitive);
    case TFindBy::Description: return spirit->Description().contains(text, Qt::CaseSensitive);
    case TFindBy::CoordParentID: return control && QString::number(control->CoordParentID()) == text;
    case TFindBy::SizeParentID: return control && QString::number(control->SizeParentID()) == text;
  }
  return false;
}

}  // namespace

TKelSpirit* FindSpirit(const TKelProject& project, TFindBy by, const QString& text,
                       const TKelUI* focused) {
  if (text.isEmpty()) return nullptr;
  const QList<TKelUI*> rows = LayerTreeOrder(project);
  // A focused object that is not among the rows gives -1, and the scan then starts from the first
  // row.
  const int at = focused ? int(rows.indexOf(const_cast<TKelUI*>(focused))) : -1;
  const int n = int(rows.size());
  // From the row after the focused one round to the row before it.
  for (int step = 1; step <= n; ++step) {
    // With 5 rows and focus at 3, the order is 4, 0, 1, 2. At step 5 the index comes back to 3 and
    // the scan stops, so the focused row is never tested.
    const int i = at < 0 ? step - 1 : (at + step) % n;
    if (at >= 0 && i == at) break;
    if (Matches(rows[i], by, text)) return qobject_cast<TKelSpirit*>(rows[i]);
  }
  return nullptr;
}

QStringList FreeIDRowsOf(const QList<bool>& used) {
  QStringList rows;
  int runStart = 0;  // 0: no run open
  for (int i = 0; i < used.size(); ++i) {
    const int id = i + 1;
    if (!used[i] && runStart == 0) {
      runStart = id;
    } else if (used[i] && runStart != 0) {
      const int last = id - 1;
      rows.append(last == runStart ? QString::number(runStart)
                                   : QStringLiteral("%1 ~ %2").arg(runStart).arg(last));
      runStart = 0;
    }
  }
  // For example, used = [true, false, false, true, false] gives "2 ~ 3", then "5" for the open
  // tail.
  if (runStart != 0) rows.append(QString::number(runStart));
  return rows;
}
