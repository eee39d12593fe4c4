/*
 * Keeps the project's scene, its objects and the state derived from them. Layers, groups and
 * spirits sit in three tables indexed by ID minus one, with null slots for gaps, and an object
 * counts as attached only while its slot holds it. Scene and screen sizes drive a rebuilt
 * background image, screen-relative sizes and positions, and panel layout. The open-layer list
 * orders the canvas through stacking keys. Creation, renumbering, deletion and restoring recorded
 * states all go through the tables. While a record is set, objects taken out are only unparented
 * and stay alive.
 */
#include "model/uKelProject.h"

#include <QPainter>
#include <QSet>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uKelState.h"

namespace {

template <class T>
T* EntryAt(const QList<T*>& table, int id) {
  // IDs start at 1: id 3 in a table of size 3 reads table[2], while id 0, a negative id or one
  // past the end gives null.
  return id >= 1 && id <= table.size() ? table[id - 1] : nullptr;
}

template <class T>
int NonEmptyCount(const QList<T*>& table) {
  // Gaps left by removed objects are null slots and are not counted.
  int n = 0;
  for (T* entry : table)
    if (entry) ++n;
  return n;
}

template <class T, class O>
void StoreInTable(QList<T*>& table, O* object, int oldId, int newId) {
  // The old slot is cleared only if it still holds this object, so a slot already taken by another
  // object is left alone.
  if (oldId > 0 && oldId <= table.size() && table[oldId - 1] == object) table[oldId - 1] = nullptr;
  while (table.size() < newId) table.append(nullptr);
  // newId must be at least 1. A table of size 2 with newId 5 first grows to 5 with null slots,
  // then slot 4 receives the object.
  table[newId - 1] = object;
}

template <class T, class O>
void ClearEntry(QList<T*>& table, O* object) {
  const int id = object->ID();
  // Same ownership check as StoreInTable: a slot that holds another object is left alone.
  if (id >= 1 && id <= table.size() && table[id - 1] == object) table[id - 1] = nullptr;
}

// First empty position from start - 1 on, plus one; else start or length + 1.
template <class T>
int NextFreeID(const QList<T*>& table, int start) {
  // With [A, null, B] and start 1 this returns 2. With start 5 the loop never runs and 5 is
  // returned because the table is shorter. With [A, B] and start 1 it returns 3.
  if (start < 1) start = 1;
  for (int i = start - 1; i < table.size(); ++i)
    if (!table[i]) return i + 1;
  return table.size() < start ? start : table.size() + 1;
}

// The position in this array is passed as the spirit type to CreateSpirit, so the order has to
// match the case values there.
const char* const kSpiritClasses[] = {
    "TKelSpiritImage",      "TKelSpiritText",   "TKelSpiritImageText", "TKelSpiritMultiFrame",
    "TKelSpiritNumber",     "TKelSpirit9Grid",  "TKelSpiritPanel",
};

// Restores a flag when a scope ends, also on exceptions.
class TBoolRestore {
 public:
  // The previous value is kept and the new one set at once; the destructor puts the previous one
  // back.
  TBoolRestore(bool& flag, bool value) : FFlag(flag), FOld(flag) { flag = value; }
  ~TBoolRestore() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

// ResetData sets every default; the destructor calls it again to delete everything the project
// owns.
TKelProject::TKelProject(QObject* owner) : TKelUI(owner) { ResetData(); }

TKelProject::~TKelProject() { ResetData(); }

// ---------------------------------------------------------------- reset

void TKelProject::ResetData() {
  TKelUI::ResetData();
  FAutoRebuild = true;
  FSceneWidth = FSceneHeight = FScreenWidth = FScreenHeight = 0;
  FWebTitle.clear();
  FScreenLeft = FScreenTop = FScreenFitMode = 0;
  FCurrentLayer = nullptr;
  FOpenLayers.clear();
  FLoadAdjusted.clear();
  {
    // While set, Forget and FreeGroupIfEmpty return at once, and a layer's destructor skips its
    // spirits, so the tables are not changed while these loops delete from them.
    TBoolRestore resetting(FResetting, true);
    // Spirits first (they leave their resource items), then groups and layers,
    // each from the last entry to the first.
    for (int i = FSpiritTable.size() - 1; i >= 0; --i) delete FSpiritTable[i];
    for (int i = FGroupTable.size() - 1; i >= 0; --i) delete FGroupTable[i];
    for (int i = FLayerTable.size() - 1; i >= 0; --i) delete FLayerTable[i];
    // Objects made but never numbered are owned too.
    const QObjectList owned = children();
    for (QObject* child : owned)
      if (qobject_cast<TKelUI*>(child)) delete child;
  }
  FSpiritTable.clear();
  FGroupTable.clear();
  FLayerTable.clear();
  FSceneImage = QImage();
  // The version changes on every new image, so a holder of an older version knows to fetch it
  // again.
  ++FSceneImageVersion;
}

void TKelProject::VisitFields(TKelFieldVisitor& v) {
  TKelUI::VisitFields(v);
  v.Field("SceneWidth", FSceneWidth);
  v.Field("SceneHeight", FSceneHeight);
  v.Field("ScreenWidth", FScreenWidth);
  v.Field("ScreenHeight", FScreenHeight);
  v.Field("WebTitle", FWebTitle);
  v.Field("ScreenFitMode", FScreenFitMode);
  v.Field("TcpIP", FTcpIP);
  v.Field("TcpPort", FTcpPort);
  v.Field("Http", FHttp);
}

// ---------------------------------------------------------------- sizes

// The stored scene size is the one the user set (never below the screen):
// the canvas that shows it may be larger, but the game's scene must not
// depend on the size of the designer's window.
void TKelProject::SetSceneWidth(int value) {
  // Touch lets the record, when one is set, note the project before the value changes.
  if (value < 0) throw InvalidValueError(QStringLiteral("negative scene width"));
  Touch();
  // The scene is never narrower than the screen: with a screen width of 800, asking for 600 stores
  // 800.
  FSceneWidth = std::max(value, FScreenWidth);
  // When Rebuild fails it has already put back the size of the last drawn image, so the refusal
  // leaves the previous scene in place.
  if (FAutoRebuild && !Rebuild()) throw TKelRefusal(QStringLiteral("InvProj_SceneSize"));
}

void TKelProject::SetSceneHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative scene height"));
  Touch();
  FSceneHeight = std::max(value, FScreenHeight);
  if (FAutoRebuild && !Rebuild()) throw TKelRefusal(QStringLiteral("InvProj_SceneSize"));
}

void TKelProject::SetScreenWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative screen width"));
  Touch();
  FScreenWidth = value;
  // Widening the screen widens the scene with it; narrowing the screen leaves the scene as it was.
  FSceneWidth = std::max(FSceneWidth, FScreenWidth);
  if (FAutoRebuild && !Rebuild()) throw TKelRefusal(QStringLiteral("InvProj_SceneSize"));
}

void TKelProject::SetScreenHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative screen height"));
  Touch();
  FScreenHeight = value;
  FSceneHeight = std::max(FSceneHeight, FScreenHeight);
  if (FAutoRebuild && !Rebuild()) throw TKelRefusal(QStringLiteral("InvProj_SceneSize"));
}

void TKelProject::SetWebTitle(const QString& value) {
  Touch();
  FWebTitle = value;
}

void TKelProject::SetScreenFitMode(int value) {
  Touch();
  FScreenFitMode = value;
}

void TKelProject::SetTcpIP(const QString& value) {
  Touch();
  FTcpIP = value;
}

void TKelProject::SetTcpPort(const QString& value) {
  Touch();
  FTcpPort = value;
}

void TKelProject::SetHttp(const QString& value) {
  Touch();
  FHttp = value;
}

int TKelProject::RealLayerCount() const { return NonEmptyCount(FLayerTable); }
int TKelProject::RealGroupCount() const { return NonEmptyCount(FGroupTable); }
int TKelProject::RealSpiritCount() const { return NonEmptyCount(FSpiritTable); }

void TKelProject::SetAutoRebuild(bool value) {
  FAutoRebuild = value;
  // Turning automatic rebuilding back on catches up with the changes made while it was off; the
  // result is not checked.
  if (value) Rebuild();
}

bool TKelProject::DrawSceneImage() {
  QImage image;
  if (FSceneWidth > 0 && FSceneHeight > 0) {
    image = QImage(FSceneWidth, FSceneHeight, QImage::Format_ARGB32_Premultiplied);
    // On a failed allocation the previous image and version are kept.
    if (image.isNull()) return false;
    QPainter painter(&image);
    if (FBackgroundTile.isNull()) {
      // Without a background tile the scene is plain grey; with one, the tile is repeated from the
      // top-left corner and clipped at the scene's edges.
      image.fill(QColor(0xC0, 0xC0, 0xC0));
    } else {
      for (int y = 0; y < FSceneHeight; y += FBackgroundTile.height())
        for (int x = 0; x < FSceneWidth; x += FBackgroundTile.width())
          painter.drawImage(x, y, FBackgroundTile);
    }
    // The screen area is drawn as a white rectangle with a dotted black border, at the offsets
    // worked out by UpdateSceneImage.
    if (FScreenWidth >= 1 && FScreenHeight >= 1) {
      QPen pen(Qt::black);
      pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      painter.setBrush(Qt::white);
      painter.drawRect(QRect(FScreenLeft, FScreenTop, FScreenWidth, FScreenHeight));
    }
  }
  // A zero scene size reaches here with a null image and still counts as success.
  FSceneImage = image;
  ++FSceneImageVersion;
  return true;
}

void TKelProject::UpdateSceneImage() {
  // The screen is centred in the scene. A scene width of 1000 and a screen width of 800 give left
  // 100; with 1001 the integer division still gives 100.
  FScreenLeft = (FSceneWidth - FScreenWidth) / 2;
  FScreenTop = (FSceneHeight - FScreenHeight) / 2;
  // RebuildOnce runs inside Rebuild's try block, which catches this exception.
  if (!DrawSceneImage()) throw std::runtime_error("scene image");
  // The screen offset may have moved, so each spirit with canvas items is placed again.
  for (TKelSpirit* spirit : FSpiritTable)
    if (spirit && spirit->HasCanvasItems()) spirit->PositionCanvasItem();
}

void TKelProject::RebuildOnce() {
  UpdateSceneImage();
  // Screen-relative sizes first, then screen-relative positions; dependants
  // follow their parents through the change propagation.
  for (TKelSpirit* spirit : FSpiritTable) {
    auto* control = qobject_cast<TKelControl*>(spirit);
    // Only controls in size mode 1 that have no size parent are handled here; a control with a
    // size parent follows that parent instead.
    if (!control || control->SizeCalcMode() != 1 || control->SizeParentID() != 0) continue;
    TKelQuietScope quiet(control);
    control->ReapplyRelativeSize();
  }
  for (TKelSpirit* spirit : FSpiritTable) {
    auto* control = qobject_cast<TKelControl*>(spirit);
    if (!control || control->CoordParentID() != 0) continue;
    TKelQuietScope quiet(control);
    control->ReapplyRelativePosition();
  }
  // Panels are laid out after the loops above because their slices depend on the new screen size.
  for (TKelLayer* layer : FLayerTable)
    if (layer) LayoutPanels(layer);
}

bool TKelProject::Rebuild() {
  // The last drawn image's size is taken as the last good scene size; with no image it is 0 by 0.
  const QSize before = FSceneImage.isNull() ? QSize(0, 0) : FSceneImage.size();
  try {
    RebuildOnce();
    return true;
  } catch (...) {
    // Only the scene size is put back, and the rebuild is tried once more with it.
    FSceneWidth = before.width();
    FSceneHeight = before.height();
    // Example: from 1000 by 800, a width too large to allocate fails, so the size returns to 1000
    // by 800, the scene is rebuilt and false is returned.
    try {
      RebuildOnce();
    } catch (...) {
      // The remembered size failed too: leave an empty scene rather than loop.
      FSceneImage = QImage();
      ++FSceneImageVersion;
    }
    return false;
  }
}

// ---------------------------------------------------------------- name and edited

QString TKelProject::GetShowText() const {
  // The " *" suffix marks an edited project in its shown text.
  return FIsEdited ? FName + QStringLiteral(" *") : FName;
}

void TKelProject::SetIsEdited(bool value) {
  TKelUI::SetIsEdited(value);
  // The signal fires only on marking edited, never on clearing the flag.
  if (value) emit MarkedEdited();
}

void TKelProject::SetID(int value) {
  // The project's own ID is not kept in any table, so it needs only recording and storing.
  Touch();
  FID = value;
}

QString TKelProject::InvalidNameKey(const QString& name) {
  // Characters not allowed in a folder name, checked first, so "my:game" gives the invalid-sign
  // key.
  static const QString kInvalid = QStringLiteral(".\\/:*?\"<>|");
  for (QChar c : name)
    if (kInvalid.contains(c)) return QStringLiteral("RenamePrj_InvSign");
  // Only the trimmed name must be ASCII; an empty result means the name passes both checks.
  for (QChar c : name.trimmed())
    if (c.unicode() > 0x7F) return QStringLiteral("RenamePrj_EnglishName");
  return QString();
}

void TKelProject::SetName(const QString& value) {
  // While loading, a saved name is taken as the file has it, without these checks.
  if (!FLoading) {
    const QString key = InvalidNameKey(value);
    if (!key.isEmpty()) throw TKelRefusal(key);
  }
  TKelUI::SetName(value);
}

void TKelProject::SetLoading(bool value) {
  FLoading = value;
  // Each load starts a fresh list of spirits adjusted during that load.
  if (value) FLoadAdjusted.clear();
}

void TKelProject::NoteLoadAdjusted(TKelSpirit* spirit) {
  // A spirit adjusted several times during one load is listed only once.
  if (!FLoadAdjusted.contains(spirit)) FLoadAdjusted.append(spirit);
}

// ---------------------------------------------------------------- tables

TKelLayer* TKelProject::LayerByID(int id) const { return EntryAt(FLayerTable, id); }
TKelGroup* TKelProject::GroupByID(int id) const { return EntryAt(FGroupTable, id); }
TKelSpirit* TKelProject::SpiritByID(int id) const { return EntryAt(FSpiritTable, id); }
// Null both for an empty slot and for a spirit that is not a TKelControl.
TKelControl* TKelProject::ControlByID(int id) const {
  return qobject_cast<TKelControl*>(SpiritByID(id));
}

QList<TKelLayer*> TKelProject::Layers() const {
  QList<TKelLayer*> layers;
  // The result is in ID order with the gaps left out.
  for (TKelLayer* layer : FLayerTable)
    if (layer) layers.append(layer);
  return layers;
}

// The search starts at the configured start ID, so IDs below it are not handed out.
int TKelProject::NextLayerID() const { return NextFreeID(FLayerTable, FLayerStartID); }
int TKelProject::NextSpiritID() const { return NextFreeID(FSpiritTable, FSpiritStartID); }

void TKelProject::RegisterLayer(TKelLayer* layer, int oldId, int newId) {
  // Touch comes before any change so that the record sees the object as it was.
  Touch(layer);
  layer->StoreID(newId);
  // The object first stores its new ID, and its old slot is cleared only if it still holds this
  // object.
  StoreInTable(FLayerTable, layer, oldId, newId);
}

void TKelProject::RegisterGroup(TKelGroup* group, int oldId, int newId) {
  Touch(group);
  group->StoreID(newId);
  StoreInTable(FGroupTable, group, oldId, newId);
}

void TKelProject::RegisterSpirit(TKelSpirit* spirit, int oldId, int newId) {
  Touch(spirit);
  spirit->StoreID(newId);
  StoreInTable(FSpiritTable, spirit, oldId, newId);
}

// An object is attached only while the slot at its own ID holds it; an object removed or never
// numbered is not.
bool TKelProject::IsAttached(const TKelUI* object) const {
  if (object == this) return true;
  const int id = object->ID();
  // The table to search is chosen by the object's type, so a layer and a spirit with the same ID
  // do not collide.
  if (qobject_cast<const TKelLayer*>(object)) return EntryAt(FLayerTable, id) == object;
  if (qobject_cast<const TKelGroup*>(object)) return EntryAt(FGroupTable, id) == object;
  return EntryAt(FSpiritTable, id) == object;
}

void TKelProject::ClearTableEntry(TKelUI* object) {
  if (auto* layer = qobject_cast<TKelLayer*>(object))
    ClearEntry(FLayerTable, layer);
  else if (auto* group = qobject_cast<TKelGroup*>(object))
    ClearEntry(FGroupTable, group);
  else if (auto* spirit = qobject_cast<TKelSpirit*>(object))
    ClearEntry(FSpiritTable, spirit);
}

void TKelProject::SetTableEntry(TKelUI* object) {
  const int id = object->ID();
  // An object without a positive ID gets no slot; oldId 0 means no old slot is cleared.
  if (id <= 0) return;
  if (auto* layer = qobject_cast<TKelLayer*>(object))
    StoreInTable(FLayerTable, layer, 0, id);
  else if (auto* group = qobject_cast<TKelGroup*>(object))
    StoreInTable(FGroupTable, group, 0, id);
  else if (auto* spirit = qobject_cast<TKelSpirit*>(object))
    StoreInTable(FSpiritTable, spirit, 0, id);
}

// Without a record nothing is noted.
void TKelProject::Touch(TKelUI* object) {
  if (FRecord) FRecord->Touch(object);
}

// ---------------------------------------------------------------- open layers

void TKelProject::SortOpenLayerIntoIdOrder(TKelLayer* layer) {
  // The layer was just appended and is moved left past layers with higher IDs. With open IDs [2,
  // 7], opening 5 gives [2, 7, 5] and then [2, 5, 7]; it stops at the first lower ID.
  int index = FOpenLayers.indexOf(layer);
  while (index > 0 && FOpenLayers[index - 1]->ID() > layer->ID()) {
    FOpenLayers.swapItemsAt(index - 1, index);
    --index;
  }
}

void TKelProject::SetLayerOpen(TKelLayer* layer, bool value) {
  // A null layer, or a layer already in the requested state, changes nothing.
  if (!layer || value == FOpenLayers.contains(layer)) return;
  if (value)
    OpenLayer(layer);
  else
    CloseLayer(layer);
}

void TKelProject::OpenLayer(TKelLayer* layer) {
  // The toolbar order starts from ID order; MoveOpenLayer can change it later.
  FOpenLayers.append(layer);
  SortOpenLayerIntoIdOrder(layer);
  // Each spirit syncs its canvas items, then every open layer is restacked because this layer's
  // position shifts the keys of the ones after it.
  for (TKelControl* spirit : layer->FSpirits) spirit->SyncCanvas();
  RestackCanvas();
}

void TKelProject::CloseLayer(TKelLayer* layer) {
  // A closed layer cannot stay the current layer, so NewSpirit then falls back to another one.
  if (FCurrentLayer == layer) FCurrentLayer = nullptr;
  FOpenLayers.removeAll(layer);
  for (TKelControl* spirit : layer->FSpirits) spirit->SetCanvasItems(false);
  RestackCanvas();
}

void TKelProject::MoveOpenLayer(TKelLayer* layer, int index) {
  const int from = FOpenLayers.indexOf(layer);
  if (from < 0) return;
  // Out-of-range targets go to the nearest end: with three open layers, index 10 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(FOpenLayers.size()) - 1);
  if (index == from) return;
  FOpenLayers.move(from, index);
  RestackCanvas();
}

void TKelProject::SetCurrentLayer(TKelLayer* layer) { FCurrentLayer = layer; }

int TKelProject::DrawIndexOf(const TKelControl* control) const {
  TKelLayer* layer = control->Layer();
  // A spirit without a layer, or in a closed layer, has no drawing index.
  if (!layer || !FOpenLayers.contains(layer)) return -1;
  int before = 0;
  for (TKelLayer* open : FOpenLayers) {
    if (open == layer) break;
    before += open->SpiritCount();
  }
  // The formula treats IndexOfLayer as counting from 1. With open layers A (3 spirits) then B, the
  // second spirit of B gets 2*3 + 2*2 - 2 = 8.
  return 2 * before + 2 * control->IndexOfLayer() - 2;
}

// Canvas items are stacked by a key that orders exactly like the drawing
// index (layer position in the toolbar, then position in the layer, two
// places per spirit) but does not depend on other layers' spirit counts, so
// a change inside one layer restacks that layer only.
constexpr int kLayerZSpan = 2 * (KelMaxID + 1);

int TKelProject::ZKeyOf(const TKelControl* control) const {
  TKelLayer* layer = control->Layer();
  const int open = layer ? FOpenLayers.indexOf(layer) : -1;
  if (open < 0) return -1;
  // Example: the second open layer (index 1) and the third spirit give kLayerZSpan + 4.
  return open * kLayerZSpan + 2 * (control->IndexOfLayer() - 1);
}

void TKelProject::RestackLayer(TKelLayer* layer) {
  const int open = layer ? FOpenLayers.indexOf(layer) : -1;
  if (open < 0) return;
  int index = 0;
  for (TKelControl* spirit : layer->FSpirits) {
    // Spirits without a bitmap item get no Z value, but the index still advances so the keys match
    // ZKeyOf.
    if (TKelBitmap* item = spirit->BitmapItem()) item->SetZOrder(open * kLayerZSpan + 2 * index);
    ++index;
  }
}

void TKelProject::RestackCanvas() {
  for (TKelLayer* layer : FOpenLayers) RestackLayer(layer);
}

// ---------------------------------------------------------------- creation

QString TKelProject::SpiritClassName(int spiritType) {
  // Types outside 0..6 have no class name and give an empty string.
  if (spiritType < 0 || spiritType > 6) return QString();
  return QString::fromLatin1(kSpiritClasses[spiritType]);
}

TKelLayer* TKelProject::CreateLayer() {
  // Made as a child of the project, so ResetData's sweep deletes it even if it never receives an
  // ID.
  auto* layer = new TKelLayer(this);
  layer->ResetData();
  return layer;
}

TKelSpirit* TKelProject::CreateSpirit(int spiritType) {
  TKelSpirit* spirit = nullptr;
  switch (spiritType) {
    case stImage: spirit = new TKelSpiritImage(this); break;
    case stText: spirit = new TKelSpiritText(this); break;
    case stImageText: spirit = new TKelSpiritImageText(this); break;
    case stMultiFrame: spirit = new TKelSpiritMultiFrame(this); break;
    case stNumber: spirit = new TKelSpiritNumber(this); break;
    case st9Grid: spirit = new TKelSpirit9Grid(this); break;
    case stPanel: spirit = new TKelSpiritPanel(this); break;
    default: return nullptr;
  }
  // A type outside the cases returns null before this line, so no object is made.
  spirit->ResetData();
  return spirit;
}

TKelSpirit* TKelProject::CreateSpiritByClass(const QString& className) {
  for (int type = 0; type <= 6; ++type)
    if (className == QLatin1String(kSpiritClasses[type])) return CreateSpirit(type);
  return nullptr;
}

TKelUI* CreateKelObject(const QString& className, TKelProject* project) {
  // Without a project nothing is made. An unknown class name goes to CreateSpiritByClass, which
  // returns null for it.
  if (!project) return nullptr;
  if (className == QLatin1String("TKelLayer")) return project->CreateLayer();
  if (className == QLatin1String("TKelGroup")) {
    auto* group = new TKelGroup(project);
    group->ResetData();
    return group;
  }
  return project->CreateSpiritByClass(className);
}

namespace {

// Numbers a new object; one that cannot take the ID is freed, and the
// refusal goes on to the caller.
template <class T>
void NumberOrFree(T* object, int id) {
  // SetID may throw a refusal. The object is deleted before the exception goes on, so no
  // unnumbered object is left behind.
  try {
    object->SetID(id);
  } catch (...) {
    delete object;
    throw;
  }
}

}  // namespace

TKelLayer* TKelProject::NewLayer() {
  TKelLayer* layer = CreateLayer();
  // Takes the first free layer ID at or after the start ID.
  NumberOrFree(layer, NextLayerID());
  layer->SetName(layer->DefaultName());
  // A new layer is opened at once, in ID order among the open layers.
  OpenLayer(layer);
  layer->SetIsEdited(true);
  return layer;
}

TKelGroup* TKelProject::NewGroup(int id) {
  // An ID already held returns that group unchanged, with no new object and no edited mark.
  if (TKelGroup* existing = GroupByID(id)) return existing;
  auto* group = new TKelGroup(this);
  group->ResetData();
  NumberOrFree(group, id);
  group->SetName(group->DefaultName());
  group->SetIsEdited(true);
  return group;
}

TKelSpirit* TKelProject::NewSpirit(int spiritType, TKelLayer* layer) {
  // The layer chosen is the one given, otherwise the current layer, otherwise the last open layer
  // or a new one, and that layer then becomes current.
  if (!layer) layer = FCurrentLayer;
  if (!layer) {
    layer = FOpenLayers.isEmpty() ? NewLayer() : FOpenLayers.last();
    SetCurrentLayer(layer);
  }
  TKelSpirit* spirit = CreateSpirit(spiritType);
  if (!spirit) return nullptr;
  NumberOrFree(spirit, NextSpiritID());
  spirit->SetName(SpiritDefaultName(spirit));
  if (auto* control = qobject_cast<TKelControl*>(spirit)) {
    control->SetBelongLayerID(layer->ID());
    // A negative default group ID becomes 0.
    control->SetBelongGroupID(std::max(0, FDefaultGroupID));
  }
  spirit->SetIsEdited(true);
  return spirit;
}

QString TKelProject::SpiritDefaultName(const TKelSpirit* spirit) const {
  return spirit ? spirit->DefaultName() : QString();
}

void TKelProject::Renumber(const QList<QPair<TKelUI*, int>>& ids) {
  enum { kLayer, kGroup, kSpirit };
  // Anything that is neither a layer nor a group counts as a spirit.
  auto kindOf = [](const TKelUI* o) {
    return qobject_cast<const TKelLayer*>(o) ? kLayer : qobject_cast<const TKelGroup*>(o) ? kGroup : kSpirit;
  };
  static const char* const kOversize[] = {"InvLayer_IdOversize", "InvGroup_IdOversize", "InvSpirit_IdOversize"};
  static const char* const kExist[] = {"InvLayer_IDExist", "InvGroup_IDExist", "InvSpirit_IDExist"};
  QList<QPair<TKelUI*, int>> moves;
  QSet<const TKelUI*> movers;
  for (const auto& [object, id] : ids)
    if (object && object != this && IsAttached(object) && object->ID() != id && !movers.contains(object)) {
      moves.append({object, id});
      movers.insert(object);
    }
  QSet<QPair<int, int>> taken;
  for (const auto& [object, id] : moves) {
    const int kind = kindOf(object);
    // Every move is checked before any change is made, so a refusal leaves all IDs as they were.
    if (id <= 0) throw InvalidValueError(QStringLiteral("ID must be positive"));
    if (id > KelMaxID) throw TKelRefusal(QString::fromLatin1(kOversize[kind]));
    const TKelUI* holder = kind == kLayer   ? static_cast<const TKelUI*>(LayerByID(id))
                           : kind == kGroup ? static_cast<const TKelUI*>(GroupByID(id))
                                            : static_cast<const TKelUI*>(SpiritByID(id));
    // An ID is refused when two moves ask for it, or when it is held by an object that is not
    // moving. A swap passes: A from 3 to 5 and B from 5 to 3, because B is itself moving.
    if (taken.contains({kind, id}) || (holder && !movers.contains(holder)))
      throw TKelRefusal(QString::fromLatin1(kExist[kind]));
    taken.insert({kind, id});
  }
  // All old slots are cleared before any new ID is set; otherwise SetID's own check would still
  // find the other object in the target slot.
  for (const auto& move : moves) {
    move.first->Touch();
    ClearTableEntry(move.first);
  }
  // By now every target slot is free, and each SetID fills the slot for its new ID.
  for (const auto& [object, id] : moves) object->SetID(id);
}

// ---------------------------------------------------------------- deletion

void TKelProject::DeleteLayer(TKelLayer* layer) {
  if (layer) DeleteObjects({layer});
}

void TKelProject::DeleteSpirit(TKelSpirit* spirit) {
  if (spirit) DeleteObjects({spirit});
}

void TKelProject::DeleteObjects(const QList<TKelUI*>& objects) {
  QList<TKelLayer*> layers;
  QList<TKelControl*> spirits;
  QSet<TKelControl*> doomed;
  // The set stops a spirit from being queued twice, for example when it is listed and its layer is
  // deleted too.
  auto doom = [&](TKelControl* spirit) {
    if (spirit && !doomed.contains(spirit)) {
      doomed.insert(spirit);
      spirits.append(spirit);
    }
  };
  for (TKelUI* object : objects) {
    // Null and detached objects are passed over.
    if (!object || !IsAttached(object)) continue;
    if (auto* layer = qobject_cast<TKelLayer*>(object)) {
      if (layers.contains(layer)) continue;
      layers.append(layer);
      // Deleting a layer deletes all of its spirits.
      for (TKelControl* spirit : layer->FSpirits) doom(spirit);
    } else {
      // A group or any other non-control casts to null here, and doom ignores null.
      doom(qobject_cast<TKelControl*>(object));
    }
  }
  // Spirits placed or sized relative to a deleted one keep their place and
  // size and measure from the screen from now on. In Resource size mode the
  // size parent field holds an image resource, not a spirit.
  for (TKelControl* spirit : spirits) {
    // The loop walks a copy, so changes to the child list while children are reset do not disturb
    // it.
    const TKelControlList coordChildren = spirit->FCoordChildren;
    for (TKelControl* child : coordChildren)
      if (!doomed.contains(child)) child->SetCoordParentID(0);
    const TKelControlList sizeChildren = spirit->FSizeChildren;
    for (TKelControl* child : sizeChildren)
      if (!doomed.contains(child) && child->SizeCalcMode() != 2) child->SetSizeParentID(0);
  }
  // Spirits go first, so each deleted layer is then detached with an empty spirit list.
  DetachSpirits(spirits);
  for (TKelLayer* layer : layers) Detach(layer);
}

void TKelProject::DetachSpirits(const QList<TKelControl*>& spirits) {
  if (spirits.isEmpty()) return;
  // A set gives quick lookups for the removeIf calls below.
  const QSet<TKelControl*> leaving(spirits.begin(), spirits.end());
  // Each layer and group drops its leaving members in one pass.
  QList<TKelLayer*> layers;
  QList<TKelGroup*> groups;
  for (TKelControl* spirit : spirits) {
    if (spirit->FLayer && !layers.contains(spirit->FLayer)) layers.append(spirit->FLayer);
    if (spirit->FGroup && !groups.contains(spirit->FGroup)) groups.append(spirit->FGroup);
  }
  auto keepOthers = [&](QList<TKelControl*>& list) {
    list.removeIf([&](TKelControl* c) { return leaving.contains(c); });
  };
  QList<TKelLayer*> relayout;
  for (TKelLayer* layer : layers) {
    layer->Touch();
    // A layer that loses a panel is laid out again later, since the remaining panels may take new
    // slices.
    for (TKelControl* spirit : layer->FSpirits)
      if (leaving.contains(spirit) && spirit->SpiritType() == stPanel && !relayout.contains(layer))
        relayout.append(layer);
    keepOthers(layer->FSpirits);
  }
  for (TKelGroup* group : groups) {
    group->Touch();
    keepOthers(group->FSpirits);
  }
  // Each spirit loses its layer and group pointers, its links and its canvas items, then its table
  // slot, and is then released.
  for (TKelControl* spirit : spirits) {
    spirit->Touch();
    spirit->FLayer = nullptr;
    spirit->FGroup = nullptr;
    spirit->UnlinkAll();
    spirit->SetCanvasItems(false);
    ClearTableEntry(spirit);
    Release(spirit);
  }
  // Groups emptied by this removal are detached.
  for (TKelGroup* group : groups) FreeGroupIfEmpty(group);
  for (TKelLayer* layer : layers) {
    // Layers no longer in their table slot get no edited mark or restacking.
    if (!IsAttached(layer)) continue;
    layer->SetIsEdited(true);
    if (relayout.contains(layer)) LayoutPanels(layer);
    RestackLayer(layer);
  }
}

void TKelProject::Detach(TKelUI* object) {
  if (!object || object == this || !IsAttached(object)) return;
  if (auto* layer = qobject_cast<TKelLayer*>(object)) {
    const QList<TKelControl*> spirits = layer->FSpirits;  // the list shrinks meanwhile
    DetachSpirits(spirits);
    layer->Touch();
    // Remembers whether the layer was open, so that restoring it opens it again.
    layer->FReopen = FOpenLayers.contains(layer);
    if (layer->FReopen) CloseLayer(layer);
  } else if (auto* control = qobject_cast<TKelControl*>(object)) {
    // DetachSpirits already clears the control's slot and releases it, so this branch returns
    // here.
    DetachSpirits({control});
    return;
  } else {
    object->Touch();
  }
  // Layers and any other non-control objects lose their slot here after being touched.
  ClearTableEntry(object);
  Release(object);
}

// With a record the object is only unparented, so ResetData's sweep of the project's children does
// not delete it; without one it is deleted.
void TKelProject::Release(TKelUI* object) {
  if (FRecord)
    object->setParent(nullptr);  // the record holds it while it is out
  else
    delete object;
}

// ---------------------------------------------------------------- panels

void TKelProject::LayoutPanels(TKelLayer* layer, TKelSpiritPanel* onlyPanel) {
  if (!layer) return;
  // Panels take slices of a free rectangle that starts as the screen, each in layer order from the
  // current edge.
  int left = 0, top = 0, right = FScreenWidth, bottom = FScreenHeight;
  for (TKelControl* control : layer->FSpirits) {
    auto* panel = qobject_cast<TKelSpiritPanel*>(control);
    if (!panel) continue;
    const bool horizontal = panel->Align() == TKelSpiritPanel::alLeft ||
                            panel->Align() == TKelSpiritPanel::alRight;
    // Left and right panels are measured across the width; all other alignments are measured down
    // the height.
    const int freeExtent = horizontal ? right - left : bottom - top;
    const int screenExtent = horizontal ? FScreenWidth : FScreenHeight;
    int extent = 0;
    // When no free extent is left the panel gets size 0 in every mode.
    if (freeExtent != 0) {
      switch (panel->SizeMode()) {
        case TKelSpiritPanel::smScreen:
          // Size is in hundredths of a percent: 2500 on an 800-wide screen gives 200. The 64-bit
          // product cannot overflow.
          extent = static_cast<int>(static_cast<qint64>(screenExtent) * panel->Size() / 10000);
          break;
        case TKelSpiritPanel::smBlank:
          extent = static_cast<int>(static_cast<qint64>(freeExtent) * panel->Size() / 10000);
          break;
        default: extent = panel->Size(); break;
      }
    }
    QRect r;
    // Example on an 800 by 600 screen: a left panel of 200 gives (0, 0, 200, 600) and moves left
    // to 200. A top panel of 50 then gives (200, 0, 600, 50).
    switch (panel->Align()) {
      case TKelSpiritPanel::alLeft:
        r = QRect(left, top, extent, bottom - top);
        left += extent;
        break;
      case TKelSpiritPanel::alRight:
        r = QRect(right - extent, top, extent, bottom - top);
        right -= extent;
        break;
      case TKelSpiritPanel::alBottom:
        r = QRect(left, bottom - extent, right - left, extent);
        bottom -= extent;
        break;
      default:  // top
        r = QRect(left, top, right - left, extent);
        top += extent;
        break;
    }
    // Every panel still takes its slice first, so the one asked for gets the same rectangle as in
    // a full layout.
    if (onlyPanel && onlyPanel != panel) continue;
    // Overlapping panels can leave a negative free extent: such a panel gets no size.
    const QRect target(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
    // The picture depends on the size alone: a panel that only moves keeps it.
    const QSize drawn = !panel->HasCanvasItems() ? target.size()
                        : target.isEmpty()       ? (panel->BitmapItem()->HasBitmap() ? QSize(-1, -1) : target.size())
                                                 : panel->BitmapItem()->Bitmap().size();
    // Without canvas items nothing is redrawn. With an empty target, a panel that still holds a
    // bitmap is redrawn and one without is not. Otherwise the redraw happens when the bitmap's
    // size differs from the target.
    const bool redraw = drawn != target.size();
    // A panel already at its rectangle with a bitmap of the right size is left alone.
    if (target == QRect(panel->X(), panel->Y(), panel->Width(), panel->Height()) && !redraw) continue;
    panel->SetX(target.x());
    panel->SetY(target.y());
    panel->SetWidth(target.width());
    panel->SetHeight(target.height());
    if (redraw) panel->Redraw();
  }
}

void TKelProject::Forget(TKelUI* object) {
  // ResetData clears all tables at once, so single removals are skipped during a reset.
  if (FResetting) return;
  ClearTableEntry(object);
  // A layer also leaves the open list and stops being the current layer.
  if (auto* layer = qobject_cast<TKelLayer*>(object)) {
    FOpenLayers.removeAll(layer);
    if (FCurrentLayer == layer) FCurrentLayer = nullptr;
  }
}

void TKelProject::FreeGroupIfEmpty(TKelGroup* group) {
  // Only an attached group that has lost all its spirits is detached, and never during a reset.
  if (!group || group->SpiritCount() > 0 || FResetting || !IsAttached(group)) return;
  Detach(group);
}

// ---------------------------------------------------------------- restoring recorded states

void TKelProject::RestoreStates(const QList<QPair<TKelUI*, const TKelObjectState*>>& states) {
  QList<TKelUI*> going, coming;
  for (const auto& [object, state] : states) {
    // Objects leaving are attached now but not in their state; objects coming back are in their
    // state but not attached now.
    const bool in = object == this || IsAttached(object);
    if (in && !state->Attached) going.append(object);
    if (state->Attached && !in) coming.append(object);
  }
  // 1. Out of the scene: unlinked from everything derived, held by the record.
  for (TKelUI* object : going) {
    if (auto* layer = qobject_cast<TKelLayer*>(object)) {
      // Remembers whether the layer was open, so that restoring it later opens it again.
      layer->FReopen = FOpenLayers.contains(layer);
      if (layer->FReopen) CloseLayer(layer);
      if (FCurrentLayer == layer) FCurrentLayer = nullptr;
      for (TKelControl* c : layer->FSpirits)
        if (c->FLayer == layer) c->FLayer = nullptr;
    } else if (auto* group = qobject_cast<TKelGroup*>(object)) {
      for (TKelControl* c : group->FSpirits)
        if (c->FGroup == group) c->FGroup = nullptr;
    } else if (auto* control = qobject_cast<TKelControl*>(object)) {
      control->UnlinkAll();
      control->SetCanvasItems(false);
      control->FLayer = nullptr;
      control->FGroup = nullptr;
    }
    ClearTableEntry(object);
    // Unparented so that the record alone holds the object while it is out.
    object->setParent(nullptr);
  }
  // 2. Stored fields, with table entries moved to the restored IDs. Members
  // of the lists about to change leave them first; the restored lists then
  // claim their members.
  QList<QPair<TKelUI*, const TKelObjectState*>> in;
  for (const auto& pair : states)
    if (pair.second->Attached) in.append(pair);
  // Each object about to be restored gives up its slot and its back pointers first, so old IDs and
  // old lists do not clash with the restored ones.
  for (const auto& [object, state] : in) {
    if (object == this) continue;
    ClearTableEntry(object);
    if (auto* layer = qobject_cast<TKelLayer*>(object)) {
      for (TKelControl* c : layer->FSpirits)
        if (c->FLayer == layer) c->FLayer = nullptr;
    } else if (auto* group = qobject_cast<TKelGroup*>(object)) {
      for (TKelControl* c : group->FSpirits)
        if (c->FGroup == group) c->FGroup = nullptr;
    }
  }
  // Every stored field is restored before any table or list is rebuilt, so lookups below see the
  // restored IDs.
  for (const auto& [object, state] : in) RestoreFields(object, *state);
  for (const auto& [object, state] : in) {
    if (object == this) continue;
    // Table slots are set at the restored IDs, and objects brought back are parented to the
    // project again.
    SetTableEntry(object);
    if (object->parent() != this) object->setParent(this);
  }
  QList<TKelLayer*> layers;
  for (const auto& [object, state] : in) {
    if (auto* layer = qobject_cast<TKelLayer*>(object)) {
      layers.append(layer);
      // Each restored list sets the layer or group pointer of every spirit it holds.
      for (TKelControl* c : layer->FSpirits) c->FLayer = layer;
    } else if (auto* group = qobject_cast<TKelGroup*>(object)) {
      for (TKelControl* c : group->FSpirits) c->FGroup = group;
    }
  }
  // 3. Everything derived: relations, resource users, canvas items.
  bool projectChanged = false;
  for (const auto& [object, state] : in) {
    if (object == this) projectChanged = true;
    if (auto* control = qobject_cast<TKelControl*>(object)) {
      // Links are rebuilt from the restored fields. Layers of restored controls are collected so
      // that they are restacked below.
      control->RelinkAll();
      if (control->FLayer && !layers.contains(control->FLayer)) layers.append(control->FLayer);
    }
  }
  // Only returning layers that were open when they left are opened again.
  for (TKelUI* object : coming)
    if (auto* layer = qobject_cast<TKelLayer*>(object); layer && layer->FReopen) {
      layer->FReopen = false;
      if (!FOpenLayers.contains(layer)) OpenLayer(layer);
    }
  // Restored project fields may change the scene or screen size, so the image and spirit positions
  // are updated.
  if (projectChanged) UpdateSceneImage();
  for (const auto& [object, state] : in) {
    if (auto* control = qobject_cast<TKelControl*>(object)) {
      const bool hadItems = control->HasCanvasItems();
      control->SyncCanvas();
      // Controls that already had canvas items get their position and picture from the restored
      // fields.
      if (hadItems) {
        control->PositionCanvasItem();
        control->Redraw();
      }
    } else if (auto* group = qobject_cast<TKelGroup*>(object)) {
      for (TKelControl* c : group->FSpirits) c->ApplyCanvasFlags();
    }
  }
  // Every restored layer, and every layer of a restored control, is restacked.
  for (TKelLayer* layer : layers) RestackLayer(layer);
}
