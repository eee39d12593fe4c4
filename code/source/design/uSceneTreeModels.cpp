/*
 * Implements the layer tree and the group tree as a three-level item model: the project, then
 * layers or groups, then spirits. Each index carries the object pointer itself, so index, parent
 * and rowCount work everything out from that object and from the subclass's ReadLevel1, Children
 * and ParentOf. The level-1 list and its row lookup are read lazily, and Reread drops them on
 * every change that is not a property change. A property change only repaints the rows it touches.
 * From ResetStarting until a Reset change arrives the model is suspended and reports no rows.
 * Drags carry spirit IDs, and drops push one document command.
 */
#include "design/uSceneTreeModels.h"

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QMimeData>
#include <algorithm>

#include "model/commands/uMoveSpiritsCmd.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelResRef.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"

QColor TSceneTreeModel::GrayColor() { return QColor(151, 149, 136); }
QColor TSceneTreeModel::MissingColor() { return QColor(255, 0, 255); }

TSceneTreeModel::TSceneTreeModel(TSceneDocument& doc, QObject* parent)
    : QAbstractItemModel(parent), FDoc(doc) {
  // DocumentChanged handles both structural and property changes; a change of kind Reset also ends
  // the suspension set below.
  connect(&doc, &TSceneDocument::Changed, this, &TSceneTreeModel::DocumentChanged);
  // Open, closed and shown layers draw their rows differently.
  connect(&doc, &TSceneDocument::ViewChanged, this, [this] {
    if (!FSuspended) RepaintAll();
  });
  // New, open and close free the objects the rows point at.
  connect(&doc, &TSceneDocument::ResetStarting, this, [this] {
    // The flag is set before Reread so that rowCount answers 0 and index answers invalid; the view
    // rebuilds an empty tree and keeps no indexes to objects that are about to be freed.
    FSuspended = true;
    Reread();
  });
}

TKelProject* TSceneTreeModel::Project() const { return FDoc.Project(); }

TKelUI* TSceneTreeModel::ObjectOf(const QModelIndex& index) const {
  // Every createIndex call in this file stores a TKelUI* (spirits are cast up first), so this cast
  // always reads back the same type.
  return index.isValid() ? static_cast<TKelUI*>(index.internalPointer()) : nullptr;
}

int TSceneTreeModel::LevelOf(const QModelIndex& index) const {
  TKelUI* object = ObjectOf(index);
  if (!object) return -1;
  if (object == Project()) return lvProject;
  // Anything that is neither the project nor a TKelControl is treated as a level-1 row: a layer or
  // a group.
  return qobject_cast<TKelControl*>(object) ? lvSpirit : lvLogic;
}

const QList<TKelUI*>& TSceneTreeModel::Level1() const {
  // The list and its reverse lookup are filled together on first use; Reread clears FLevel1Read,
  // so the next call reads them again from the project.
  if (!FLevel1Read) {
    FLevel1 = ReadLevel1();
    FLevel1Rows.clear();
    FLevel1Rows.reserve(FLevel1.size());
    for (int i = 0; i < FLevel1.size(); ++i) FLevel1Rows.insert(FLevel1[i], i);
    FLevel1Read = true;
  }
  return FLevel1;
}

int TSceneTreeModel::RowOfLevel1(TKelUI* object) const {
  // Called only so that FLevel1Rows gets filled; the lookup then gives -1 for an object that is
  // not a level-1 row.
  Level1();
  return FLevel1Rows.value(object, -1);
}

QModelIndex TSceneTreeModel::IndexOf(TKelUI* object, int column) const {
  if (!object || FSuspended) return {};
  // The project is always the single row under the invisible root.
  if (object == Project()) return createIndex(0, column, object);
  if (auto* spirit = qobject_cast<TKelControl*>(object)) {
    TKelUI* level1 = ParentOf(spirit);
    // A spirit whose parent is null or not listed has no row, for example a spirit without a group
    // in the group tree.
    if (!level1 || RowOfLevel1(level1) < 0) return {};
    const int row = Children(level1).indexOf(spirit);
    return row < 0 ? QModelIndex() : createIndex(row, column, object);
  }
  const int row = RowOfLevel1(object);
  return row < 0 ? QModelIndex() : createIndex(row, column, object);
}

QModelIndex TSceneTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // columnCount is the subclass's: 3 for the layer tree, 2 for the group tree.
  if (FSuspended || row < 0 || column < 0 || column >= columnCount(parent)) return {};
  if (!parent.isValid()) return row == 0 ? createIndex(0, column, Project()) : QModelIndex();
  // Only column-0 cells have children; rowCount keeps to the same rule, so the two agree.
  if (parent.column() != 0) return {};
  switch (LevelOf(parent)) {
    case lvProject: {
      const QList<TKelUI*>& rows = Level1();
      return row < rows.size() ? createIndex(row, column, rows[row]) : QModelIndex();
    }
    case lvLogic: {
      const QList<TKelControl*> rows = Children(ObjectOf(parent));
      // The spirit is cast up to TKelUI* so that ObjectOf's static_cast reads back the pointer
      // that was stored.
      return row < rows.size() ? createIndex(row, column, static_cast<TKelUI*>(rows[row])) : QModelIndex();
    }
    default:
      return {};
  }
}

QModelIndex TSceneTreeModel::parent(const QModelIndex& child) const {
  switch (LevelOf(child)) {
    case lvLogic:
      // Level-1 rows always hang under the project, at row 0 of the root.
      return createIndex(0, 0, Project());
    case lvSpirit: {
      TKelUI* level1 = ParentOf(static_cast<TKelControl*>(ObjectOf(child)));
      const int row = RowOfLevel1(level1);
      // Invalid when the spirit's layer or group has no level-1 row, which matches IndexOf.
      return row < 0 ? QModelIndex() : createIndex(row, 0, level1);
    }
    default:
      return {};
  }
}

int TSceneTreeModel::rowCount(const QModelIndex& parent) const {
  if (FSuspended) return 0;
  if (!parent.isValid()) return 1;
  if (parent.column() != 0) return 0;
  switch (LevelOf(parent)) {
    case lvProject: return Level1().size();
    case lvLogic: return Children(ObjectOf(parent)).size();
    default: return 0;
  }
}

Qt::ItemFlags TSceneTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int level = LevelOf(index);
  // Only spirit rows can be dragged. Every row except the project takes a drop, and
  // canDropMimeData also checks the data format.
  if (level == lvSpirit) result |= Qt::ItemIsDragEnabled;
  if (level != lvProject) result |= Qt::ItemIsDropEnabled;
  return result;
}

bool TSceneTreeModel::ShowsNothing(const TKelControl* spirit) {
  if (auto* image = qobject_cast<const TKelSpiritImage*>(spirit)) {
    const TKelImgResRef* item = image->ImageItem();
    if (!item || item->IsBlank()) return true;
    // A non-blank image whose picture path is set but missing on disk counts as showing nothing;
    // an empty path does not.
    return !item->PictureFile().isEmpty() && !QFileInfo::exists(item->PictureFile());
  }
  // The kind is checked before the cast; an stText spirit that is not a TKelSpiritText falls
  // through to false.
  if (spirit->SpiritType() == stText)
    if (auto* text = qobject_cast<const TKelSpiritText*>(spirit)) return text->Text().isEmpty();
  return false;
}

// ---------------------------------------------------------------- drag and drop

QList<TKelControl*> TSceneTreeModel::SpiritsOf(const QMimeData* data, const TKelProject& project) {
  QList<TKelControl*> spirits;
  if (!data || !data->hasFormat(QLatin1String(kSpiritMime))) return spirits;
  // IDs are separated by commas. An ID that names no control is skipped, and so is a repeat:
  // "12,7,12" gives spirits 12 and 7.
  const QList<QByteArray> ids = data->data(QLatin1String(kSpiritMime)).split(',');
  for (const QByteArray& id : ids)
    if (TKelControl* spirit = project.ControlByID(id.toInt()); spirit && !spirits.contains(spirit))
      spirits.append(spirit);
  return spirits;
}

QMimeData* TSceneTreeModel::MimeFor(const QList<TKelControl*>& spirits) {
  QByteArrayList ids;
  // The IDs are written in the list's order, and SpiritsOf reads them back in the same order.
  for (const TKelControl* spirit : spirits) ids.append(QByteArray::number(spirit->ID()));
  auto* data = new QMimeData;
  data->setData(QLatin1String(kSpiritMime), ids.join(','));
  return data;
}

QStringList TSceneTreeModel::mimeTypes() const { return {QLatin1String(kSpiritMime)}; }

QMimeData* TSceneTreeModel::mimeData(const QModelIndexList& indexes) const {
  // Top to bottom in the layer tree, whichever tree they come from.
  QList<TKelControl*> spirits;
  for (const QModelIndex& index : indexes)
    if (auto* spirit = qobject_cast<TKelControl*>(ObjectOf(index)); spirit && !spirits.contains(spirit))
      spirits.append(spirit);
  // Sorted by layer ID, then by place in the layer, so a drag from the group tree still arrives in
  // layer-tree order; a spirit without a layer sorts under key 0, and stable_sort keeps selection
  // order for ties.
  std::stable_sort(spirits.begin(), spirits.end(), [](const TKelControl* a, const TKelControl* b) {
    const int la = a->Layer() ? a->Layer()->ID() : 0, lb = b->Layer() ? b->Layer()->ID() : 0;
    return la != lb ? la < lb : a->IndexOfLayer() < b->IndexOfLayer();
  });
  // A selection without any spirit gives no drag data.
  return spirits.isEmpty() ? nullptr : MimeFor(spirits);
}

// Both actions are accepted; dropMimeData ignores which one it was.
Qt::DropActions TSceneTreeModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
// Copy: the view never takes the dragged rows out itself; the document moves them.
Qt::DropActions TSceneTreeModel::supportedDragActions() const { return Qt::CopyAction; }

bool TSceneTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                      const QModelIndex& parent) const {
  const int level = LevelOf(parent);
  // Drops on the project, or outside every row, are refused.
  return data && data->hasFormat(QLatin1String(kSpiritMime)) && (level == lvLogic || level == lvSpirit);
}

bool TSceneTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // On a spirit, the view's row would count that spirit's (non-existent) children, so -1 is
  // passed; only between a level-1 row's children does the row mean a place.
  return Drop(SpiritsOf(data, *Project()), ObjectOf(parent), LevelOf(parent) == lvLogic ? row : -1);
}

// ---------------------------------------------------------------- following the document

bool TSceneTreeModel::ShowsProperty(const QString& name) const {
  // A property change that names none of these leaves every row as it is.
  static const QStringList shown = {"Name", "IsEdited", "ID", "IsVisible", "ImgResID", "TxtResID", "Text", "Visible"};
  return shown.contains(name);
}

void TSceneTreeModel::Reread() {
  // The reset brackets the clearing so views drop every index first; ClearCaches lets the group
  // tree forget its member lists too.
  beginResetModel();
  FLevel1Read = false;
  FLevel1.clear();
  FLevel1Rows.clear();
  ClearCaches();
  endResetModel();
}

void TSceneTreeModel::RepaintAll() {
  const int columns = columnCount();
  // While suspended, index gives an invalid root and nothing is repainted.
  const QModelIndex root = index(0, 0);
  if (!root.isValid()) return;
  emit dataChanged(root, index(0, columns - 1));
  const int n = rowCount(root);
  if (n == 0) return;
  // dataChanged ranges must share one parent, so the level-1 rows get one range and the spirits
  // under each level-1 row get their own.
  emit dataChanged(index(0, 0, root), index(n - 1, columns - 1, root));
  for (int i = 0; i < n; ++i) {
    const QModelIndex level1 = index(i, 0, root);
    const int m = rowCount(level1);
    if (m > 0) emit dataChanged(index(0, 0, level1), index(m - 1, columns - 1, level1));
  }
}

void TSceneTreeModel::SetClassPictures(TClassPictures pictures) {
  // Repaints so the rows already shown pick up the new pictures.
  FClassPictures = std::move(pictures);
  RepaintAll();
}

QVariant TSceneTreeModel::ClassPicture(const TKelUI* object) const {
  if (!FClassPictures) return {};
  const QPixmap picture = FClassPictures(object);
  return picture.isNull() ? QVariant() : QVariant(picture);
}

void TSceneTreeModel::DocumentChanged(const TSceneChange& change) {
  // Reset ends the suspension before the check below; Reset is not a Property change, so Reread
  // then rebuilds the rows from the new project.
  if (change.Kind == TSceneChange::Reset) FSuspended = false;
  if (FSuspended) return;
  if (change.Kind != TSceneChange::Property) {
    Reread();
    return;
  }
  if (std::none_of(change.Names.begin(), change.Names.end(),
                   [this](const QString& name) { return ShowsProperty(name); }))
    return;
  // Many rows at once (a save clears every mark): repaint the whole tree.
  if (change.Objects.size() > 64) {
    RepaintAll();
    return;
  }
  const int last = columnCount() - 1;
  // Objects without a row are skipped; each remaining row is repainted from column 0 to the last
  // column.
  for (TKelUI* object : change.Objects) {
    const QModelIndex row = IndexOf(object);
    if (row.isValid()) emit dataChanged(row, row.siblingAtColumn(last));
  }
}

// ---------------------------------------------------------------- layer tree

TLayerTreeModel::TLayerTreeModel(TSceneDocument& doc, QObject* parent) : TSceneTreeModel(doc, parent) {}

QList<TKelUI*> TLayerTreeModel::ReadLevel1() const {
  QList<TKelUI*> rows;
  // Null entries of the layer table get no row; order follows LayerTable.
  for (TKelLayer* layer : Project()->LayerTable())
    if (layer) rows.append(layer);
  return rows;
}

QList<TKelControl*> TLayerTreeModel::Children(TKelUI* level1) const {
  auto* layer = qobject_cast<TKelLayer*>(level1);
  return layer ? layer->Spirits() : QList<TKelControl*>();
}

TKelUI* TLayerTreeModel::ParentOf(const TKelControl* spirit) const { return spirit ? spirit->Layer() : nullptr; }

int TLayerTreeModel::columnCount(const QModelIndex&) const { return 3; }

QVariant TLayerTreeModel::data(const QModelIndex& index, int role) const {
  TKelUI* object = ObjectOf(index);
  if (!object) return {};
  auto* layer = qobject_cast<TKelLayer*>(object);
  // The eye and lock cells hold something only on layer rows.
  if (index.column() == colEye || index.column() == colLock) {
    if (!layer) return {};
    if (role == Qt::CheckStateRole) {
      // A closed layer shows an unchecked eye even when it is set as shown.
      const bool on = index.column() == colEye ? layer->IsOpen() && layer->Shown() : layer->Locked();
      return on ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ToolTipRole)
      return KelMsgText(index.column() == colEye ? QStringLiteral("Hint_LayerShown")
                                                 : QStringLiteral("Hint_LayerLocked"));
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return object->GetShowText();
    case Qt::DecorationRole:
      return ClassPicture(object);
    case Qt::ForegroundRole: {
      // A closed layer is gray. For a spirit, magenta wins over gray: a missing picture shows
      // magenta even when the spirit is off the canvas.
      if (layer) return layer->IsOpen() ? QVariant() : QVariant::fromValue(QBrush(GrayColor()));
      auto* spirit = qobject_cast<TKelControl*>(object);
      if (!spirit) return {};
      if (ShowsNothing(spirit)) return QVariant::fromValue(QBrush(MissingColor()));
      if (!spirit->HasCanvasItems() || !spirit->ShownOnCanvas()) return QVariant::fromValue(QBrush(GrayColor()));
      return {};
    }
    default:
      return {};
  }
}

Qt::ItemFlags TLayerTreeModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = TSceneTreeModel::flags(index);
  if (index.column() == colEye || index.column() == colLock) {
    // Eye and lock cells of non-layer rows are enabled only: they can be neither selected nor
    // checked.
    if (!qobject_cast<TKelLayer*>(ObjectOf(index))) return Qt::ItemIsEnabled;
    // The eye is the toolbar button's: a closed layer has none.
    if (index.column() == colEye && !static_cast<TKelLayer*>(ObjectOf(index))->IsOpen())
      return Qt::ItemIsSelectable;
    // These flags replace the base ones, so eye and lock cells are neither selectable nor drag or
    // drop targets.
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
  }
  return result;
}

bool TLayerTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  auto* layer = qobject_cast<TKelLayer*>(ObjectOf(index));
  if (!layer || role != Qt::CheckStateRole) return false;
  // An eye click on a closed layer, or any check state in column 0, ends in the else branch and
  // returns false.
  const bool on = value.toInt() == Qt::Checked;
  // The eye and the lock are the designer's view, not the scene: no undo step.
  if (index.column() == colEye && layer->IsOpen())
    Document().SetLayerShown(layer, on);
  else if (index.column() == colLock)
    Document().SetLayerLocked(layer, on);
  else
    return false;
  return true;
}

bool TLayerTreeModel::Drop(const QList<TKelControl*>& dragged, TKelUI* target, int row) {
  auto* targetSpirit = qobject_cast<TKelControl*>(target);
  // On a spirit, the target layer is that spirit's layer; on a layer, the layer itself. On the
  // project there is no layer, and the drop is refused.
  TKelLayer* layer = targetSpirit ? targetSpirit->Layer() : qobject_cast<TKelLayer*>(target);
  if (!layer) return false;
  QList<TKelControl*> spirits;
  for (TKelControl* spirit : dragged)
    if (spirit != targetSpirit) spirits.append(spirit);
  if (spirits.isEmpty()) return false;
  int index = -1;  // the end of the layer
  if (targetSpirit) index = layer->IndexOfSpirit(targetSpirit);
  else if (row >= 0) index = row;
  if (index >= 0) {
    // The place counts the rows that stay: dragged rows above it leave their places.
    int above = 0;
    for (TKelControl* spirit : spirits)
      if (spirit->Layer() == layer && layer->IndexOfSpirit(spirit) < index) ++above;
    index -= above;
    if (targetSpirit && index < 0) index = 0;
  }
  // The tree is not edited here; the command's document change re-reads it. Changed is what the
  // view gets back.
  const TSceneOutcome outcome = Document().Push(new TMoveToLayerCmd(Document(), spirits, layer, index));
  // A failed command shows its message and returns false when nothing changed.
  if (outcome.Failed()) ShowError(outcome.Message());
  return outcome.Changed;
}

// ---------------------------------------------------------------- group tree

TGroupTreeModel::TGroupTreeModel(TSceneDocument& doc, QObject* parent) : TSceneTreeModel(doc, parent) {}

QList<TKelUI*> TGroupTreeModel::ReadLevel1() const {
  QList<TKelUI*> rows;
  // Null entries of the group table get no row; order follows GroupTable.
  for (TKelGroup* group : Project()->GroupTable())
    if (group) rows.append(group);
  return rows;
}

QList<TKelControl*> TGroupTreeModel::Children(TKelUI* level1) const {
  auto* group = qobject_cast<TKelGroup*>(level1);
  if (!group) return {};
  // Kept per group until ClearCaches, which every Reread calls, so the member lists never outlive
  // a structural change.
  auto found = FMembers.find(level1);
  if (found == FMembers.end()) found = FMembers.insert(level1, group->SpiritsInTreeOrder());
  return *found;
}

TKelUI* TGroupTreeModel::ParentOf(const TKelControl* spirit) const { return spirit ? spirit->Group() : nullptr; }

int TGroupTreeModel::columnCount(const QModelIndex&) const { return 2; }

bool TGroupTreeModel::ShowsProperty(const QString& name) const {
  // Column 0 of a spirit row shows its layer ID, so a change of BelongLayerID must repaint it too.
  return TSceneTreeModel::ShowsProperty(name) || name == QLatin1String("BelongLayerID");
}

QVariant TGroupTreeModel::data(const QModelIndex& index, int role) const {
  TKelUI* object = ObjectOf(index);
  if (!object) return {};
  auto* spirit = qobject_cast<TKelControl*>(object);
  if (role == Qt::DisplayRole) {
    if (!spirit) return index.column() == 0 ? object->GetShowText() : QVariant();
    // A spirit without a layer shows an empty column 0.
    if (index.column() == 0) return spirit->Layer() ? QVariant(spirit->Layer()->ID()) : QVariant();
    return spirit->GetShowText();
  }
  // The picture goes with the show text: column 0 above spirits, column 1 on them.
  if (role == Qt::DecorationRole)
    return index.column() == (spirit ? 1 : 0) ? ClassPicture(object) : QVariant();
  if (role == Qt::ForegroundRole) {
    // An invisible group is gray; a spirit gets the same magenta-then-gray rule as in the layer
    // tree.
    if (auto* group = qobject_cast<TKelGroup*>(object)) return group->Visible() ? QVariant() : QVariant::fromValue(QBrush(GrayColor()));
    if (!spirit) return {};
    if (ShowsNothing(spirit)) return QVariant::fromValue(QBrush(MissingColor()));
    if (!spirit->HasCanvasItems() || !spirit->ShownOnCanvas()) return QVariant::fromValue(QBrush(GrayColor()));
  }
  return {};
}

// The row is unused: joining a group has no place within it.
bool TGroupTreeModel::Drop(const QList<TKelControl*>& dragged, TKelUI* target, int) {
  auto* targetSpirit = qobject_cast<TKelControl*>(target);
  TKelGroup* group = targetSpirit ? targetSpirit->Group() : qobject_cast<TKelGroup*>(target);
  if (!group) return false;
  QList<TKelControl*> spirits;
  for (TKelControl* spirit : dragged)
    if (spirit->Group() != group) spirits.append(spirit);
  if (spirits.isEmpty()) return false;
  const TSceneOutcome outcome = Document().Push(new TMoveToGroupCmd(Document(), spirits, group->ID()));
  if (outcome.Failed()) ShowError(outcome.Message());
  return outcome.Changed;
}
