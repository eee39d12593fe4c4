#include "model/uKelProject.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelSceneFile.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"

namespace {

template <class T>
T* EntryAt(const QList<T*>& table, int id) {
  return id >= 1 && id <= table.size() ? table[id - 1] : nullptr;
}

template <class T>
int NonEmptyCount(const QList<T*>& table) {
  int n = 0;
  for (T* entry : table)
    if (entry) ++n;
  return n;
}

template <class T, class O>
void StoreInTable(QList<T*>& table, O* object, int oldId, int newId) {
  if (oldId > 0 && oldId <= table.size() && table[oldId - 1] == object) table[oldId - 1] = nullptr;
  while (table.size() < newId) table.append(nullptr);
  table[newId - 1] = object;
}

// First empty position from start - 1 on, plus one; else start or length + 1.
template <class T>
int NextFreeID(const QList<T*>& table, int start) {
  if (start < 1) start = 1;
  for (int i = start - 1; i < table.size(); ++i)
    if (!table[i]) return i + 1;
  return table.size() < start ? start : table.size() + 1;
}

const char* const kSpiritClasses[] = {
    "TKelSpiritImage",      "TKelSpiritText",   "TKelSpiritImageText", "TKelSpiritMultiFrame",
    "TKelSpiritNumber",     "TKelSpirit9Grid",  "TKelSpiritPanel",
};

// Restores AutoRebuild-style flags when a scope ends, also on exceptions.
class TBoolRestore {
 public:
  TBoolRestore(bool& flag, bool value) : FFlag(flag), FOld(flag) { flag = value; }
  ~TBoolRestore() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

TKelProject::TKelProject(QObject* owner) : TKelUI(owner) { ResetData(); }

TKelProject::~TKelProject() {
  FObservers = TKelObservers();
  ResetData();
}

// ---------------------------------------------------------------- reset

void TKelProject::ResetData() {
  TKelUI::ResetData();
  FAutoRebuild = true;
  FSceneWidth = FSceneHeight = FScreenWidth = FScreenHeight = 0;
  FWebTitle.clear();
  FScreenLeft = FScreenTop = FScreenFitMode = 0;
  FClickTaken = false;
  FSelection.Clear();
  FCurrentLayer = nullptr;
  {
    TBoolRestore resetting(FResetting, true);
    // Spirits first (they leave their resource items), then groups and layers,
    // each from the last entry to the first.
    for (int i = FSpiritTable.size() - 1; i >= 0; --i) delete FSpiritTable[i];
    for (int i = FGroupTable.size() - 1; i >= 0; --i) delete FGroupTable[i];
    for (int i = FLayerTable.size() - 1; i >= 0; --i) delete FLayerTable[i];
  }
  // Objects made but never numbered are owned too.
  const QObjectList owned = children();
  for (QObject* child : owned)
    if (qobject_cast<TKelUI*>(child)) {
      TBoolRestore resetting(FResetting, true);
      delete child;
    }
  FSpiritTable.clear();
  FGroupTable.clear();
  FLayerTable.clear();
  FOpenLayers.clear();
  FSceneImage = QImage();
  if (FObservers.Tree) {
    FObservers.Tree->LayersChanged();
    FObservers.Tree->GroupsChanged();
  }
  if (FObservers.Toolbar) {
    FObservers.Toolbar->OpenLayersChanged();
    FObservers.Toolbar->CurrentLayerChanged(nullptr);
  }
  if (FObservers.Design) FObservers.Design->SceneRebuilt();
}

// ---------------------------------------------------------------- sizes

void TKelProject::SetSceneWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative scene width"));
  FSceneWidth = std::max({value, FViewportWidth, FScreenWidth});
  if (FAutoRebuild) Rebuild();
}

void TKelProject::SetSceneHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative scene height"));
  FSceneHeight = std::max({value, FViewportHeight, FScreenHeight});
  if (FAutoRebuild) Rebuild();
}

void TKelProject::SetScreenWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative screen width"));
  FScreenWidth = value;
  FSceneWidth = std::max(FSceneWidth, FScreenWidth);
  if (FAutoRebuild) Rebuild();
}

void TKelProject::SetScreenHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative screen height"));
  FScreenHeight = value;
  FSceneHeight = std::max(FSceneHeight, FScreenHeight);
  if (FAutoRebuild) Rebuild();
}

void TKelProject::SetViewportSize(int width, int height) {
  FViewportWidth = std::max(0, width);
  FViewportHeight = std::max(0, height);
}

int TKelProject::RealLayerCount() const { return NonEmptyCount(FLayerTable); }
int TKelProject::RealGroupCount() const { return NonEmptyCount(FGroupTable); }
int TKelProject::RealSpiritCount() const { return NonEmptyCount(FSpiritTable); }

void TKelProject::SetAutoRebuild(bool value) {
  FAutoRebuild = value;
  if (value) Rebuild();
}

bool TKelProject::DrawSceneImage() {
  QImage image;
  if (FSceneWidth > 0 && FSceneHeight > 0) {
    image = QImage(FSceneWidth, FSceneHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    QPainter painter(&image);
    if (FBackgroundTile.isNull()) {
      image.fill(QColor(0xC0, 0xC0, 0xC0));
    } else {
      for (int y = 0; y < FSceneHeight; y += FBackgroundTile.height())
        for (int x = 0; x < FSceneWidth; x += FBackgroundTile.width())
          painter.drawImage(x, y, FBackgroundTile);
    }
    if (FScreenWidth >= 1 && FScreenHeight >= 1) {
      QPen pen(Qt::black);
      pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      painter.setBrush(Qt::white);
      painter.drawRect(QRect(FScreenLeft, FScreenTop, FScreenWidth, FScreenHeight));
    }
  }
  FSceneImage = image;
  return true;
}

void TKelProject::RebuildOnce() {
  FScreenLeft = (FSceneWidth - FScreenWidth) / 2;
  FScreenTop = (FSceneHeight - FScreenHeight) / 2;
  if (!DrawSceneImage()) throw std::runtime_error("scene image");
  // Screen-relative sizes first, then screen-relative positions; dependants
  // follow their parents through the change propagation.
  for (TKelSpirit* spirit : FSpiritTable) {
    auto* control = qobject_cast<TKelControl*>(spirit);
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
  for (TKelLayer* layer : FLayerTable)
    if (layer) LayoutPanels(layer);
  for (TKelSpirit* spirit : FSpiritTable)
    if (spirit && spirit->HasCanvasItems()) spirit->PositionCanvasItem();
}

void TKelProject::Rebuild() {
  const QSize before = FSceneImage.isNull() ? QSize(0, 0) : FSceneImage.size();
  try {
    RebuildOnce();
  } catch (...) {
    ShowKelMsg(QStringLiteral("InvProj_SceneSize"));
    FSceneWidth = before.width();
    FSceneHeight = before.height();
    try {
      RebuildOnce();
    } catch (...) {
      // The remembered size failed too: leave an empty scene rather than loop.
      FSceneImage = QImage();
    }
  }
  if (FObservers.Design) FObservers.Design->SceneRebuilt();
}

void TKelProject::CenterView() {
  if (!FObservers.Design) return;
  if (FViewportHeight < FScreenHeight)
    FObservers.Design->CenterOn(QPointF(FSceneWidth / 2, FViewportHeight / 2 + FScreenTop));
  else
    FObservers.Design->CenterOn(QPointF(FSceneWidth / 2, FSceneHeight / 2));
}

// ---------------------------------------------------------------- name and edited

QString TKelProject::GetShowText() const {
  return FIsEdited ? FName + QStringLiteral(" *") : FName;
}

void TKelProject::SetIsEdited(bool value) {
  TKelUI::SetIsEdited(value);
  if (FObservers.Design) FObservers.Design->DesignEditedChanged(value);
}

void TKelProject::SetName(const QString& value) {
  if (ProjectState() == psNone) {
    TKelUI::SetName(value);
    return;
  }
  RenameProjectFolder(value);
}

void TKelProject::RenameProjectFolder(const QString& value) {
  static const QString kInvalid = QStringLiteral(".\\/:*?\"<>|");
  for (QChar c : value)
    if (kInvalid.contains(c)) {
      ShowKelMsg(QStringLiteral("RenamePrj_InvSign"));
      return;
    }
  const QString trimmed = value.trimmed();
  for (QChar c : trimmed)
    if (c.unicode() > 0x7F) {
      ShowKelMsg(QStringLiteral("RenamePrj_EnglishName"));
      return;
    }
  QString oldDir = ProjectDir();
  QDir folder(oldDir);
  if (oldDir.isEmpty() || !folder.exists()) {
    ShowKelMsg(QStringLiteral("RenamePrj_NoPrjPath"));
    return;
  }
  if (value == FName) return;
  QString parentPath = QFileInfo(QDir::cleanPath(oldDir)).absolutePath();
  const QString newPath = parentPath + QLatin1Char('/') + value;
  if (trimmed.isEmpty() || QFileInfo::exists(newPath) ||
      !QDir().rename(QDir::cleanPath(oldDir), newPath)) {
    ShowKelMsg(QStringLiteral("RenamePrj_RenDirFail"));
    return;
  }
  const QString newDir = newPath + QLatin1Char('/');
  SetProjectDir(newDir);
  TKelUI::SetName(value);
  // Keep the saved project name in step; a failure here is not the rename's.
  TKelSceneFile::PatchProjectXmlName(ProjectXmlPath(newDir), value);
  if (FObservers.Script) FObservers.Script->ProjectPathChanged(oldDir, newDir);
}

// ---------------------------------------------------------------- tables

TKelLayer* TKelProject::LayerByID(int id) const { return EntryAt(FLayerTable, id); }
TKelGroup* TKelProject::GroupByID(int id) const { return EntryAt(FGroupTable, id); }
TKelSpirit* TKelProject::SpiritByID(int id) const { return EntryAt(FSpiritTable, id); }
TKelControl* TKelProject::ControlByID(int id) const {
  return qobject_cast<TKelControl*>(SpiritByID(id));
}

QList<TKelLayer*> TKelProject::Layers() const {
  QList<TKelLayer*> layers;
  for (TKelLayer* layer : FLayerTable)
    if (layer) layers.append(layer);
  return layers;
}

int TKelProject::NextLayerID() const { return NextFreeID(FLayerTable, FLayerStartID); }
int TKelProject::NextSpiritID() const { return NextFreeID(FSpiritTable, FSpiritStartID); }

void TKelProject::RegisterLayer(TKelLayer* layer, int oldId, int newId) {
  layer->StoreID(newId);
  StoreInTable(FLayerTable, layer, oldId, newId);
}

void TKelProject::RegisterGroup(TKelGroup* group, int oldId, int newId) {
  group->StoreID(newId);
  StoreInTable(FGroupTable, group, oldId, newId);
}

void TKelProject::RegisterSpirit(TKelSpirit* spirit, int oldId, int newId) {
  const bool wasNumbered = oldId > 0 && oldId <= FSpiritTable.size();
  if (wasNumbered && FObservers.Script) FObservers.Script->SpiritIdChanged(oldId, newId);
  spirit->StoreID(newId);
  StoreInTable(FSpiritTable, spirit, oldId, newId);
}

// ---------------------------------------------------------------- open layers

void TKelProject::SortOpenLayerIntoIdOrder(TKelLayer* layer) {
  int index = FOpenLayers.indexOf(layer);
  while (index > 0 && FOpenLayers[index - 1]->ID() > layer->ID()) {
    FOpenLayers.swapItemsAt(index - 1, index);
    --index;
  }
}

void TKelProject::OpenLayer(TKelLayer* layer) {
  FOpenLayers.append(layer);
  SortOpenLayerIntoIdOrder(layer);
  layer->FShown = true;
  if (FObservers.Toolbar) FObservers.Toolbar->OpenLayersChanged();
  layer->RefreshRows();
  for (TKelControl* spirit : layer->FSpirits) {
    spirit->SyncCanvas();
    spirit->RefreshRows();
  }
  RestackCanvas();
}

void TKelProject::CloseLayer(TKelLayer* layer) {
  if (FCurrentLayer == layer) {
    const int index = FOpenLayers.indexOf(layer);
    TKelLayer* next = nullptr;
    if (index + 1 < FOpenLayers.size())
      next = FOpenLayers[index + 1];
    else if (index > 0)
      next = FOpenLayers[index - 1];
    if (next) {
      SelectOnly(next);
      SetCurrentLayer(next);
    } else {
      SelectOnly(this);
      SetCurrentLayer(nullptr);
    }
  }
  FOpenLayers.removeAll(layer);
  if (FObservers.Toolbar) FObservers.Toolbar->OpenLayersChanged();
  for (TKelControl* spirit : layer->FSpirits) {
    if (spirit->Selected()) FSelection.Remove(spirit);
    spirit->SetCanvasItems(false);
    spirit->RefreshRows();
  }
  layer->RefreshRows();
  RestackCanvas();
}

void TKelProject::MoveOpenLayer(TKelLayer* layer, int index) {
  const int from = FOpenLayers.indexOf(layer);
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(FOpenLayers.size()) - 1);
  if (index == from) return;
  FOpenLayers.move(from, index);
  if (FObservers.Toolbar) FObservers.Toolbar->OpenLayersChanged();
  RestackCanvas();
}

void TKelProject::SetCurrentLayer(TKelLayer* layer) {
  if (layer == FCurrentLayer) return;
  FCurrentLayer = layer;
  if (FObservers.Toolbar) FObservers.Toolbar->CurrentLayerChanged(layer);
}

void TKelProject::SelectOnly(TKelUI* object) {
  FSelection.Clear();
  if (object) FSelection.Add(object);
  if (FObservers.Design) FObservers.Design->SelectionChanged();
}

int TKelProject::DrawIndexOf(const TKelControl* control) const {
  TKelLayer* layer = control->Layer();
  if (!layer || !FOpenLayers.contains(layer)) return -1;
  int before = 0;
  for (TKelLayer* open : FOpenLayers) {
    if (open == layer) break;
    before += open->SpiritCount();
  }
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
  return open * kLayerZSpan + 2 * (control->IndexOfLayer() - 1);
}

void TKelProject::RestackLayer(TKelLayer* layer) {
  const int open = layer ? FOpenLayers.indexOf(layer) : -1;
  if (open < 0) return;
  int index = 0;
  for (TKelControl* spirit : layer->FSpirits) {
    if (TKelBitmap* item = spirit->BitmapItem()) item->SetZOrder(open * kLayerZSpan + 2 * index);
    ++index;
  }
}

void TKelProject::RestackCanvas() {
  for (TKelLayer* layer : FOpenLayers) RestackLayer(layer);
}

// ---------------------------------------------------------------- creation

QString TKelProject::SpiritClassName(int spiritType) {
  if (spiritType < 0 || spiritType > 6) return QString();
  return QString::fromLatin1(kSpiritClasses[spiritType]);
}

TKelLayer* TKelProject::CreateLayer() {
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
  spirit->ResetData();
  return spirit;
}

TKelSpirit* TKelProject::CreateSpiritByClass(const QString& className) {
  for (int type = 0; type <= 6; ++type)
    if (className == QLatin1String(kSpiritClasses[type])) return CreateSpirit(type);
  return nullptr;
}

TKelUI* CreateKelObject(const QString& className, TKelProject* project) {
  if (!project) return nullptr;
  if (className == QLatin1String("TKelLayer")) return project->CreateLayer();
  if (className == QLatin1String("TKelGroup")) {
    auto* group = new TKelGroup(project);
    group->ResetData();
    return group;
  }
  return project->CreateSpiritByClass(className);
}

TKelLayer* TKelProject::NewLayer() {
  TKelLayer* layer = CreateLayer();
  layer->SetID(NextLayerID());
  if (layer->ID() <= 0) {  // refused (all IDs used): nothing is left behind
    delete layer;
    return nullptr;
  }
  layer->SetName(layer->DefaultName());
  OpenLayer(layer);
  layer->SetIsEdited(true);
  return layer;
}

TKelGroup* TKelProject::NewGroup(int id) {
  if (TKelGroup* existing = GroupByID(id)) return existing;
  auto* group = new TKelGroup(this);
  group->ResetData();
  group->SetID(id);
  if (group->ID() <= 0) {
    delete group;
    return nullptr;
  }
  group->SetName(group->DefaultName());
  group->SetIsEdited(true);
  return group;
}

TKelSpirit* TKelProject::NewSpirit(int spiritType) {
  if (!FCurrentLayer) {
    TKelLayer* layer = FOpenLayers.isEmpty() ? NewLayer() : FOpenLayers.last();
    if (!layer) return nullptr;
    SetCurrentLayer(layer);
  }
  TKelSpirit* spirit = CreateSpirit(spiritType);
  if (!spirit) return nullptr;
  spirit->SetID(NextSpiritID());
  if (spirit->ID() <= 0) {
    delete spirit;
    return nullptr;
  }
  spirit->SetName(SpiritDefaultName(spirit));
  if (auto* control = qobject_cast<TKelControl*>(spirit)) {
    control->SetBelongLayerID(FCurrentLayer->ID());
    control->SetBelongGroupID(std::max(0, FDefaultGroupID));
  }
  spirit->SetIsEdited(true);
  return spirit;
}

TKelSpirit* TKelProject::NewImage() { return NewSpirit(stImage); }
TKelSpirit* TKelProject::NewText() { return NewSpirit(stText); }
TKelSpirit* TKelProject::NewImageText() { return NewSpirit(stImageText); }
TKelSpirit* TKelProject::NewMultiFrame() { return NewSpirit(stMultiFrame); }
TKelSpirit* TKelProject::NewNumber() { return NewSpirit(stNumber); }
TKelSpirit* TKelProject::New9Grid() { return NewSpirit(st9Grid); }
TKelSpirit* TKelProject::NewPanel() { return NewSpirit(stPanel); }

QString TKelProject::SpiritDefaultName(const TKelSpirit* spirit) const {
  return spirit ? spirit->DefaultName() : QString();
}

// ---------------------------------------------------------------- deletion

void TKelProject::DeleteLayer(TKelLayer* layer) {
  if (!layer) return;
  layer->SetIsEdited(true);
  // Closed first, so the spirits leave no canvas work behind one by one.
  layer->SetLayerOpen(false);
  while (!layer->FSpirits.isEmpty()) DeleteSpirit(layer->FSpirits.first());
  if (FCurrentLayer == layer) SetCurrentLayer(nullptr);
  FSelection.Remove(layer);
  const int id = layer->ID();
  if (id >= 1 && id <= FLayerTable.size() && FLayerTable[id - 1] == layer) FLayerTable[id - 1] = nullptr;
  delete layer;
  if (FObservers.Tree) FObservers.Tree->LayersChanged();
}

void TKelProject::DeleteSpirit(TKelSpirit* spirit) {
  if (!spirit) return;
  spirit->SetIsEdited(true);
  TKelLayer* panelLayer = nullptr;
  auto* control = qobject_cast<TKelControl*>(spirit);
  TKelLayer* layer = control ? control->Layer() : nullptr;
  if (qobject_cast<TKelSpiritPanel*>(spirit)) panelLayer = layer;
  FSelection.Remove(spirit);
  if (control) control->LeaveLayerAndGroup();
  const int id = spirit->ID();
  if (id >= 1 && id <= FSpiritTable.size() && FSpiritTable[id - 1] == spirit)
    FSpiritTable[id - 1] = nullptr;
  delete spirit;  // leaves relation lists, resource users and the canvas
  if (panelLayer) LayoutPanels(panelLayer);
  RestackLayer(layer);
}

// ---------------------------------------------------------------- panels

void TKelProject::LayoutPanels(TKelLayer* layer, TKelSpiritPanel* onlyPanel) {
  if (!layer) return;
  int left = 0, top = 0, right = FScreenWidth, bottom = FScreenHeight;
  for (TKelControl* control : layer->FSpirits) {
    auto* panel = qobject_cast<TKelSpiritPanel*>(control);
    if (!panel) continue;
    const bool horizontal = panel->Align() == TKelSpiritPanel::alLeft ||
                            panel->Align() == TKelSpiritPanel::alRight;
    const int freeExtent = horizontal ? right - left : bottom - top;
    const int screenExtent = horizontal ? FScreenWidth : FScreenHeight;
    int extent = 0;
    if (freeExtent != 0) {
      switch (panel->SizeMode()) {
        case TKelSpiritPanel::smScreen:
          extent = static_cast<int>(static_cast<qint64>(screenExtent) * panel->Size() / 10000);
          break;
        case TKelSpiritPanel::smBlank:
          extent = static_cast<int>(static_cast<qint64>(freeExtent) * panel->Size() / 10000);
          break;
        default: extent = panel->Size(); break;
      }
    }
    QRect r;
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
    if (onlyPanel && onlyPanel != panel) continue;
    // Overlapping panels can leave a negative free extent: such a panel gets no size.
    const QRect target(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
    if (target == QRect(panel->X(), panel->Y(), panel->Width(), panel->Height()) &&
        !(panel->HasCanvasItems() && panel->BitmapItem()->Bitmap().size() != target.size()))
      continue;  // already in place and drawn: nothing to redo
    panel->SetX(target.x());
    panel->SetY(target.y());
    panel->SetWidth(target.width());
    panel->SetHeight(target.height());
    panel->Redraw();
  }
}

void TKelProject::Forget(TKelUI* object) {
  if (FResetting) return;
  FSelection.Remove(object);
  const int id = object->ID();
  auto clear = [&](auto& table) {
    if (id >= 1 && id <= table.size() && static_cast<TKelUI*>(table[id - 1]) == object) table[id - 1] = nullptr;
  };
  if (auto* layer = qobject_cast<TKelLayer*>(object)) {
    clear(FLayerTable);
    FOpenLayers.removeAll(layer);
    if (FCurrentLayer == layer) SetCurrentLayer(nullptr);
  } else if (qobject_cast<TKelGroup*>(object)) {
    clear(FGroupTable);
  } else {
    clear(FSpiritTable);
  }
}

void TKelProject::FreeGroupIfEmpty(TKelGroup* group) {
  if (!group || group->SpiritCount() > 0 || FResetting) return;
  FSelection.Remove(group);
  const int id = group->ID();
  if (id >= 1 && id <= FGroupTable.size() && FGroupTable[id - 1] == group) FGroupTable[id - 1] = nullptr;
  delete group;
  if (FObservers.Tree) FObservers.Tree->GroupsChanged();
}
