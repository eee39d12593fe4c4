#include "model/uKelSpirit.h"

#include <QSet>
#include <memory>

#include "model/uKelBitmap.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uMessages.h"

int KelRoundDiv(qint64 a, qint64 b) {
  if (b < 0) a = -a, b = -b;
  qint64 q = a / b;
  const qint64 r = a % b;
  if (2 * (r < 0 ? -r : r) >= b) q += (a < 0 ? -1 : 1);
  return static_cast<int>(q);
}

namespace {

// Restores a bool when the scope ends, also on exceptions.
class TFlagRestore {
 public:
  TFlagRestore(bool& flag, bool value) : FFlag(flag), FOld(flag) { flag = value; }
  ~TFlagRestore() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

void CheckRefCode(int value) {
  if (value < 0 || value > 8) throw InvalidValueError(QStringLiteral("reference point 0..8"));
}

void CheckFlag(int value) {
  if (value != 0 && value != 1) throw InvalidValueError(QStringLiteral("0 or 1"));
}

// Offset of a point of a span (start, start + size/2, start + size) by column or row.
int SpanPoint(int start, int size, int part) {
  switch (part) {
    case 1: return start + size / 2;
    case 2: return start + size;
    default: return start;
  }
}

}  // namespace

// ================================================================ TKelSpirit

TKelSpirit::TKelSpirit(QObject* owner) : TKelUI(owner) {}

TKelSpirit::~TKelSpirit() {
  SetCanvasItems(false);
  if (TKelProject* project = Project()) project->Forget(this);
}

void TKelSpirit::ResetData() {
  TKelUI::ResetData();
  FX = FY = 0;
  FWidth = GetDefaultWidth();
  FHeight = GetDefaultHeight();
  FTimerInterval = 0;
  FData.clear();
  FNotifyEnabled = true;
}

void TKelSpirit::SetID(int value) {
  if (value == FID) return;
  TKelProject* project = Project();
  const bool taken = project && project->SpiritByID(value) != nullptr;
  if (!CheckNewID(value, taken, QStringLiteral("InvSpirit_IdOversize"),
                  QStringLiteral("InvSpirit_IDExist")))
    return;
  if (project)
    project->RegisterSpirit(this, FID, value);
  else
    StoreID(value);
  // Event handlers named after the spirit follow its new number.
  QStringList changed;
  for (QString& entry : FEventValues) {
    const int eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0 || eq + 1 >= entry.size()) continue;
    entry = entry.left(eq + 1) + QString::number(value);
    changed << entry.left(eq);
  }
  if (project && project->Selection().Count() == 1)
    for (const QString& name : changed) RefreshEvent(name);
  RefreshRows();
}

void TKelSpirit::SetX(int value) {
  FX = value;
  PositionCanvasItem();
  XChanged();
}

void TKelSpirit::SetY(int value) {
  FY = value;
  PositionCanvasItem();
  YChanged();
}

void TKelSpirit::SetWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative width"));
  FWidth = value;
  PositionCanvasItem();
  WidthChanged();
}

void TKelSpirit::SetHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative height"));
  FHeight = value;
  PositionCanvasItem();
  HeightChanged();
}

QRect TKelSpirit::CanvasRect() const {
  TKelProject* project = Project();
  const int left = project ? project->ScreenLeft() : 0;
  const int top = project ? project->ScreenTop() : 0;
  return QRect(FX + left, FY + top, FWidth, FHeight);
}

void TKelSpirit::SetCanvasItems(bool value) {
  if (value == HasCanvasItems()) return;
  if (!value) {
    delete FBitmap;  // the frame is part of the item and goes with it
    FBitmap = nullptr;
    return;
  }
  TKelProject* project = Project();
  if (!project) return;
  FBitmap = new TKelBitmap(&project->CanvasLayers(), this);
  FBitmap->SetSpirit(this);
  FBitmap->ResizeBitmap(GetDefaultWidth(), GetDefaultHeight());
  FBitmap->OnMouseDown = [this](TKelBitmap*, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers, QPointF) {
    if (button != Qt::LeftButton) return;
    MouseDown(modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier,
              modifiers & Qt::AltModifier);
  };
  SyncLocationCallbacks(true);
  FBitmap->SetSelected(FSelected);
  PositionCanvasItem();
  Redraw();
}

void TKelSpirit::SyncLocationCallbacks(bool enabled) {
  if (!FBitmap) return;
  if (enabled) {
    FBitmap->OnLocationSync = [this](TKelBitmap*) { LocationSync(); };
    FBitmap->OnLocationStore = [this](TKelBitmap*) { LocationStore(); };
  } else {
    FBitmap->OnLocationSync = nullptr;
    FBitmap->OnLocationStore = nullptr;
  }
}

void TKelSpirit::PositionCanvasItem() {
  if (!FBitmap) return;
  TKelLocationCallbackHold hold(FBitmap);
  FBitmap->SetLocation(QRectF(CanvasRect()));
}

void TKelSpirit::LocationSync() {
  TKelProject* project = Project();
  if (!FBitmap || !project) return;
  const QRectF r = FBitmap->Location();
  const int newX = static_cast<int>(r.left() - project->ScreenLeft());
  const int newY = static_cast<int>(r.top() - project->ScreenTop());
  const int dx = newX - FX, dy = newY - FY;
  if (dx == 0 && dy == 0) return;
  const QList<TKelUI*> selected = project->Selection().List();
  for (TKelUI* object : selected) {
    auto* other = qobject_cast<TKelSpirit*>(object);
    if (!other || other == this || other->SpiritType() == stPanel) continue;
    TFlagRestore quiet(other->FNotifyEnabled, false);
    TKelBitmap* item = other->BitmapItem();
    std::unique_ptr<TKelLocationCallbackHold> hold(item ? new TKelLocationCallbackHold(item) : nullptr);
    try {
      other->SetX(other->X() + dx);
      other->SetY(other->Y() + dy);
    } catch (const InvalidValueError&) {
    }
  }
}

void TKelSpirit::LocationStore() {
  TKelProject* project = Project();
  if (!FBitmap || !project) return;
  const QRectF r = FBitmap->Location();
  FX = static_cast<int>(r.left() - project->ScreenLeft());
  FY = static_cast<int>(r.top() - project->ScreenTop());
  FWidth = std::max(0, static_cast<int>(r.width()));
  FHeight = std::max(0, static_cast<int>(r.height()));
  WidthChanged();
  HeightChanged();
  XChanged();
  YChanged();
  SetIsEdited(true);
  RefreshProps({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                QStringLiteral("Height")});
}

void TKelSpirit::MouseDown(bool ctrl, bool shift, bool alt) {
  TKelProject* project = Project();
  if (!project) return;
  project->SetClickTaken(true);
  TKelUISelectionList& selection = project->Selection();
  bool changed = false;
  if (alt) {
    if (!(selection.Count() == 1 && FSelected)) {
      selection.Clear();
      selection.Add(this);
      changed = true;
    }
  } else if (ctrl || shift) {
    if (FSelected) {
      if (selection.Count() > 1) {
        selection.Remove(this);
        changed = true;
      }
    } else {
      selection.Add(this);
      changed = true;
    }
  } else if (!FSelected) {
    selection.Clear();
    selection.Add(this);
    changed = true;
  }
  if (changed && project->Observers().Design) project->Observers().Design->SelectionChanged();
}

void TKelSpirit::SetSelected(bool value) {
  TKelUI::SetSelected(value);
  if (TKelProject* project = Project())
    project->CanvasLayers().SetMultiSelected(project->Selection().Count() >= 2);
  if (FBitmap) FBitmap->SetSelected(value);
  SyncCanvas();
}

// ================================================================ TKelControl

TKelControl::~TKelControl() {
  TKelProject* project = Project();
  if (!project || project->Resetting()) return;
  LeaveLayerAndGroup();
  if (TKelControl* parent = CoordParent()) parent->FCoordChildren.removeAll(this);
  if (TKelControl* parent = SizeParent()) parent->FSizeChildren.removeAll(this);
}

void TKelControl::ResetData() {
  TKelSpirit::ResetData();
  FIsVisible = 1;
  FCanClick = 1;
  FCanDragSize = 0;
  FCoordParentID = FCoordParentPos = FCoordSelfPos = 0;
  FCoordRelaX = FX;
  FCoordRelaY = FY;
  FSizeCalcMode = FSizeParentID = FWidthCalcMode = FHeightCalcMode = 0;
  FSizeRelaWidth = FWidth;
  FSizeRelaHeight = FHeight;
  FCoordChildren.clear();
  FSizeChildren.clear();
  FRecalcEnabled = true;
}

QString TKelControl::GetShowText() const { return TKelSpirit::GetShowText(); }

TKelUI* TKelControl::LayerParent() const { return FLayer; }
TKelUI* TKelControl::GroupParent() const { return FGroup; }

// ---------------------------------------------------------------- membership

int TKelControl::BelongLayerID() const { return FLayer ? FLayer->ID() : 0; }

void TKelControl::SetBelongLayerID(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("layer ID must be positive"));
  TKelProject* project = Project();
  TKelLayer* layer = project ? project->LayerByID(value) : nullptr;
  if (!layer) {
    ShowKelMsg(QStringLiteral("InvSpirit_LayerIDNotExist"));
    return;
  }
  TKelLayer* old = FLayer;
  if (old) {
    if (old != layer) old->SetIsEdited(true);
    const int index = old->FSpirits.indexOf(this);
    for (int i = index + 1; i < old->FSpirits.size(); ++i) old->FSpirits[i]->SetIsEdited(true);
    old->FSpirits.removeAt(index);
  }
  layer->FSpirits.append(this);
  FLayer = layer;
  if (TKelTreeObserver* tree = project->Observers().Tree) {
    if (old && old != layer) tree->LayerSpiritsChanged(old);
    tree->LayerSpiritsChanged(layer);
    tree->ExpandRow(layer);
  }
  SyncCanvas();
  project->RestackLayer(old);  // the spirits after it moved down (its own place is set by SyncCanvas)
  SetBelongGroupID(BelongGroupID());
  RefreshProps({QStringLiteral("IndexOfLayer")});
  LayerChanged(old, layer);
}

int TKelControl::IndexOfLayer() const { return FLayer ? FLayer->FSpirits.indexOf(const_cast<TKelControl*>(this)) + 1 : 0; }

void TKelControl::SetIndexOfLayer(int value) {
  const int count = FLayer ? FLayer->SpiritCount() : 0;
  if (value < 1 || value > count) throw InvalidValueError(QStringLiteral("index out of range"));
  const int from = IndexOfLayer() - 1, to = value - 1;
  if (from == to) return;
  QList<TKelControl*>& list = FLayer->FSpirits;
  for (int i = std::min(from, to); i <= std::max(from, to); ++i)
    if (list[i] != this) list[i]->SetIsEdited(true);
  list.move(from, to);
  TKelProject* project = Project();
  if (project && project->Observers().Tree) project->Observers().Tree->LayerSpiritsChanged(FLayer);
  SyncCanvas();
  if (project) project->RestackLayer(FLayer);
  SetBelongGroupID(BelongGroupID());
  IndexOfLayerChanged();
}

int TKelControl::BelongGroupID() const { return FGroup ? FGroup->ID() : 0; }

void TKelControl::SetBelongGroupID(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative group ID"));
  if (value > KelMaxID) {
    ShowKelMsg(QStringLiteral("InvGroup_IdOversize"));
    return;
  }
  TKelProject* project = Project();
  if (!project) return;
  TKelGroup* group = nullptr;
  if (value > 0) {
    group = project->GroupByID(value);
    if (!group) group = project->NewGroup(value);
    if (!group) return;
    if (!group->FSpirits.contains(this)) group->FSpirits.append(this);
  }
  TKelGroup* old = FGroup;
  FGroup = group;
  TKelTreeObserver* tree = project->Observers().Tree;
  if (tree && group) {
    tree->GroupSpiritsChanged(group);
    tree->ExpandRow(group);
  }
  if (old && old != group) {
    old->FSpirits.removeAll(this);
    if (tree) tree->GroupSpiritsChanged(old);
    project->FreeGroupIfEmpty(old);
  }
  if (old != group && FBitmap) FBitmap->SetVisible(ShownOnCanvas());
}

void TKelControl::LeaveLayerAndGroup() {
  TKelProject* project = Project();
  if (FGroup && project) {
    SetBelongGroupID(0);
  }
  if (FLayer) {
    TKelLayer* layer = FLayer;
    layer->FSpirits.removeAll(this);
    FLayer = nullptr;
    SyncCanvas();
    if (project && project->Observers().Tree) project->Observers().Tree->LayerSpiritsChanged(layer);
  }
}

// ---------------------------------------------------------------- flags

bool TKelControl::ShownOnCanvas() const {
  return FIsVisible != 0 && FLayer && FLayer->IsOpen() && FLayer->Shown() &&
         (!FGroup || FGroup->Visible());
}

void TKelControl::SetIsVisible(int value) {
  CheckFlag(value);
  FIsVisible = value;
  if (FBitmap) FBitmap->SetVisible(ShownOnCanvas());
  RefreshRows();
}

void TKelControl::SetCanDragSize(int value) {
  CheckFlag(value);
  FCanDragSize = value;
  if (FBitmap) FBitmap->SetFrameCanDragSize(value != 0);
}

// ---------------------------------------------------------------- reference points

int TKelControl::HorzPoint(int code) const { return SpanPoint(FX, FWidth, code / 3); }
int TKelControl::VertPoint(int code) const { return SpanPoint(FY, FHeight, code % 3); }

namespace {

int ScreenHorz(const TKelProject* project, int code) {
  return SpanPoint(0, project ? project->ScreenWidth() : 0, code / 3);
}
int ScreenVert(const TKelProject* project, int code) {
  return SpanPoint(0, project ? project->ScreenHeight() : 0, code % 3);
}

}  // namespace

TKelControl* TKelControl::CoordParent() const {
  TKelProject* project = Project();
  return project && FCoordParentID > 0 ? project->ControlByID(FCoordParentID) : nullptr;
}

TKelControl* TKelControl::SizeParent() const {
  TKelProject* project = Project();
  return project && FSizeParentID > 0 ? project->ControlByID(FSizeParentID) : nullptr;
}

// ---------------------------------------------------------------- position relation

void TKelControl::RecalcCoordRela() {
  const TKelControl* parent = CoordParent();
  const TKelProject* project = Project();
  FCoordRelaX = HorzPoint(FCoordSelfPos) -
                (parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(project, FCoordParentPos));
  FCoordRelaY = VertPoint(FCoordSelfPos) -
                (parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(project, FCoordParentPos));
}

void TKelControl::SetCoordRelaX(int value) {
  TFlagRestore recalc(FRecalcEnabled, false);
  FCoordRelaX = value;
  const TKelControl* parent = CoordParent();
  const int anchor = parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(Project(), FCoordParentPos);
  SetX(anchor + value - (SpanPoint(0, FWidth, FCoordSelfPos / 3)));
  FCoordRelaX = value;
}

void TKelControl::SetCoordRelaY(int value) {
  TFlagRestore recalc(FRecalcEnabled, false);
  FCoordRelaY = value;
  const TKelControl* parent = CoordParent();
  const int anchor = parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(Project(), FCoordParentPos);
  SetY(anchor + value - (SpanPoint(0, FHeight, FCoordSelfPos % 3)));
  FCoordRelaY = value;
}

bool TKelControl::CheckParentID(int value) const {
  if (value == FID) {
    ShowKelMsg(QStringLiteral("InvSpirit_ParentIsSelf"));
    return false;
  }
  if (value < 0) throw InvalidValueError(QStringLiteral("negative parent ID"));
  if (value == 0) return true;
  TKelProject* project = Project();
  TKelSpirit* candidate = project ? project->SpiritByID(value) : nullptr;
  if (!candidate) {
    ShowKelMsg(QStringLiteral("InvSpirit_ParentNotExistID"));
    return false;
  }
  auto* control = qobject_cast<TKelControl*>(candidate);
  if (!control) {
    ShowKelMsg(QStringLiteral("InvSpirit_ParentNotControl"));
    return false;
  }
  if (DependsOn(control, this)) {
    ShowKelMsg(QStringLiteral("InvSpirit_ParentIsChild"));
    return false;
  }
  return true;
}

void TKelControl::SetCoordParentID(int value) {
  if (value == FCoordParentID) return;
  if (!CheckParentID(value)) return;
  TKelControl* old = CoordParent();
  FCoordParentID = value;
  RecalcCoordRela();
  if (TKelControl* parent = CoordParent())
    if (!parent->FCoordChildren.contains(this)) parent->FCoordChildren.append(this);
  RefreshProps({QStringLiteral("CoordRelaX"), QStringLiteral("CoordRelaY")});
  if (old) old->FCoordChildren.removeAll(this);
}

void TKelControl::SetCoordParentPos(int value) {
  CheckRefCode(value);
  FCoordParentPos = value;
  RecalcCoordRela();
  RefreshProps({QStringLiteral("CoordRelaX"), QStringLiteral("CoordRelaY")});
}

void TKelControl::SetCoordSelfPos(int value) {
  CheckRefCode(value);
  FCoordSelfPos = value;
  RecalcCoordRela();
  RefreshProps({QStringLiteral("CoordRelaX"), QStringLiteral("CoordRelaY")});
}

bool TKelControl::DependsOn(const TKelControl* control, const TKelControl* other) {
  // Both chains (position and relative size) are followed; the visited set
  // guards against a cycle that a hand-edited file may contain.
  QList<const TKelControl*> pending{control};
  QSet<const TKelControl*> visited;
  while (!pending.isEmpty()) {
    const TKelControl* c = pending.takeLast();
    if (visited.contains(c)) continue;
    visited.insert(c);
    if (c->FCoordParentID == other->FID) return true;
    const bool sizeRelative = c->FSizeCalcMode == 1;
    if (sizeRelative && c->FSizeParentID == other->FID) return true;
    if (const TKelControl* p = c->CoordParent()) pending.append(p);
    if (sizeRelative)
      if (const TKelControl* p = c->SizeParent()) pending.append(p);
  }
  return false;
}

// ---------------------------------------------------------------- size relation

int TKelControl::ReferenceWidth() const {
  const TKelControl* parent = SizeParent();
  const TKelProject* project = Project();
  return parent ? parent->Width() : (project ? project->ScreenWidth() : 0);
}

int TKelControl::ReferenceHeight() const {
  const TKelControl* parent = SizeParent();
  const TKelProject* project = Project();
  return parent ? parent->Height() : (project ? project->ScreenHeight() : 0);
}

void TKelControl::RecalcSizeRelaWidth() {
  if (!FRecalcEnabled) return;
  if (FSizeCalcMode == 1 && FWidthCalcMode == 1) {
    const int ref = ReferenceWidth();
    if (ref != 0) FSizeRelaWidth = KelRoundDiv(static_cast<qint64>(FWidth) * 10000, ref);
  } else if (FSizeCalcMode == 0 || FSizeCalcMode == 1) {
    FSizeRelaWidth = FWidth;
  }
}

void TKelControl::RecalcSizeRelaHeight() {
  if (!FRecalcEnabled) return;
  if (FSizeCalcMode == 1 && FHeightCalcMode == 1) {
    const int ref = ReferenceHeight();
    if (ref != 0) FSizeRelaHeight = KelRoundDiv(static_cast<qint64>(FHeight) * 10000, ref);
  } else if (FSizeCalcMode == 0 || FSizeCalcMode == 1) {
    FSizeRelaHeight = FHeight;
  }
}

void TKelControl::SetSizeRelaWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative relative width"));
  TFlagRestore recalc(FRecalcEnabled, false);
  FSizeRelaWidth = value;
  if (FSizeCalcMode == 1) {
    if (FWidthCalcMode == 0)
      SetWidth(value);
    else
      SetWidth(KelRoundDiv(static_cast<qint64>(value) * ReferenceWidth(), 10000));
  }
  FSizeRelaWidth = value;
}

void TKelControl::SetSizeRelaHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative relative height"));
  TFlagRestore recalc(FRecalcEnabled, false);
  FSizeRelaHeight = value;
  if (FSizeCalcMode == 1) {
    if (FHeightCalcMode == 0)
      SetHeight(value);
    else
      SetHeight(KelRoundDiv(static_cast<qint64>(value) * ReferenceHeight(), 10000));
  }
  FSizeRelaHeight = value;
}

void TKelControl::ReapplyRelativeSize() {
  SetSizeRelaWidth(FSizeRelaWidth);
  SetSizeRelaHeight(FSizeRelaHeight);
}

void TKelControl::ReapplyRelativePosition() {
  SetCoordRelaX(FCoordRelaX);
  SetCoordRelaY(FCoordRelaY);
}

void TKelControl::StoreSizeCalcMode(int value) {
  FSizeCalcMode = value;
  ApplySizeCalcMode();
  RefreshProps({QStringLiteral("SizeCalcMode"), QStringLiteral("SizeParentID"),
                QStringLiteral("WidthCalcMode"), QStringLiteral("SizeRelaWidth"),
                QStringLiteral("HeightCalcMode"), QStringLiteral("SizeRelaHeight")});
  TKelProject* project = Project();
  if (CanNotify() && project && project->Observers().PropList)
    project->Observers().PropList->RebuildEditors(this);
}

void TKelControl::SetSizeCalcMode(int value) {
  if (value == FSizeCalcMode) return;
  if (value < 0 || value > 1) throw InvalidValueError(QStringLiteral("size mode 0 or 1"));
  if (!CanSetSizeCalcMode(value)) return;
  StoreSizeCalcMode(value);
}

void TKelControl::ApplySizeCalcMode() {
  if (FSizeCalcMode != 0 && FSizeCalcMode != 1) return;
  if (TKelControl* old = SizeParent()) old->FSizeChildren.removeAll(this);
  FSizeParentID = 0;
  FWidthCalcMode = FHeightCalcMode = FSizeCalcMode;
  RecalcSizeRelaWidth();
  RecalcSizeRelaHeight();
}

void TKelControl::SetSizeParentID(int value) {
  if (value == FSizeParentID) return;
  if (!CheckParentID(value)) return;
  TKelControl* old = SizeParent();
  FSizeParentID = value;
  RecalcSizeRelaWidth();
  RecalcSizeRelaHeight();
  if (TKelControl* parent = SizeParent())
    if (!parent->FSizeChildren.contains(this)) parent->FSizeChildren.append(this);
  RefreshProps({QStringLiteral("SizeRelaWidth"), QStringLiteral("SizeRelaHeight")});
  if (old) old->FSizeChildren.removeAll(this);
}

void TKelControl::SetWidthCalcMode(int value) {
  if (value == FWidthCalcMode) return;
  CheckFlag(value);
  FWidthCalcMode = value;
  RecalcSizeRelaWidth();
  RefreshProps({QStringLiteral("SizeRelaWidth")});
}

void TKelControl::SetHeightCalcMode(int value) {
  if (value == FHeightCalcMode) return;
  CheckFlag(value);
  FHeightCalcMode = value;
  RecalcSizeRelaHeight();
  RefreshProps({QStringLiteral("SizeRelaHeight")});
}

// ---------------------------------------------------------------- change propagation

void TKelControl::SetWidth(int value) {
  TKelSpirit::SetWidth(value);
  SetCoordRelaX(FCoordRelaX);  // a point based on the width moved: re-anchor X
}

void TKelControl::SetHeight(int value) {
  TKelSpirit::SetHeight(value);
  SetCoordRelaY(FCoordRelaY);
}

void TKelControl::XChanged() {
  if (FRecalcEnabled) {
    const TKelControl* parent = CoordParent();
    FCoordRelaX = HorzPoint(FCoordSelfPos) -
                  (parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(Project(), FCoordParentPos));
  }
  UpdateChildren(FCoordChildren, chX);
  RefreshProps({QStringLiteral("X"), QStringLiteral("CoordRelaX")});
}

void TKelControl::YChanged() {
  if (FRecalcEnabled) {
    const TKelControl* parent = CoordParent();
    FCoordRelaY = VertPoint(FCoordSelfPos) -
                  (parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(Project(), FCoordParentPos));
  }
  UpdateChildren(FCoordChildren, chY);
  RefreshProps({QStringLiteral("Y"), QStringLiteral("CoordRelaY")});
}

void TKelControl::WidthChanged() {
  RecalcSizeRelaWidth();
  UpdateChildren(FSizeChildren, chWidth);
  UpdateChildren(FCoordChildren, chX);
  RefreshProps({QStringLiteral("Width"), QStringLiteral("SizeRelaWidth")});
}

void TKelControl::HeightChanged() {
  RecalcSizeRelaHeight();
  UpdateChildren(FSizeChildren, chHeight);
  UpdateChildren(FCoordChildren, chY);
  RefreshProps({QStringLiteral("Height"), QStringLiteral("SizeRelaHeight")});
}

void TKelControl::UpdateChildren(const TKelControlList& children, TChange change) {
  const TKelControlList copy = children;  // a child's setter may edit the lists
  for (TKelControl* child : copy) {
    if (child->Selected()) {
      // The user's drag moves selected children itself: they keep their place,
      // and their relative values now measure from the parent's new geometry.
      switch (change) {
        case chX: case chY: child->RecalcCoordRela(); break;
        case chWidth: child->RecalcSizeRelaWidth(); break;
        case chHeight: child->RecalcSizeRelaHeight(); break;
      }
      continue;
    }
    TKelQuietScope quiet(child);
    try {
      switch (change) {
        case chX: child->SetCoordRelaX(child->FCoordRelaX); break;
        case chY: child->SetCoordRelaY(child->FCoordRelaY); break;
        case chWidth: child->SetSizeRelaWidth(child->FSizeRelaWidth); break;
        case chHeight: child->SetSizeRelaHeight(child->FSizeRelaHeight); break;
      }
    } catch (const InvalidValueError&) {
      // A child that cannot follow keeps its place; the parent's change stands.
    }
    child->SetIsEdited(true);
  }
}

// ---------------------------------------------------------------- canvas

void TKelControl::SyncCanvas() {
  const bool open = FLayer && FLayer->IsOpen();
  if (FBitmap && !open) SetCanvasItems(false);
  if (!FBitmap && open) SetCanvasItems(true);
  if (!FBitmap) return;
  FBitmap->SetFrameShown(FSelected);
  FBitmap->SetFrameTakesMouse(SpiritType() != stPanel);
  FBitmap->SetFrameCanDragSize(FCanDragSize != 0);
  if (TKelProject* project = Project()) FBitmap->SetZOrder(project->ZKeyOf(this));
}

void TKelControl::Redraw() {
  if (!FBitmap) return;
  FBitmap->SetVisible(ShownOnCanvas());
  FBitmap->SetFrameCanDragSize(FCanDragSize != 0);
}

// ================================================================ TKelQuietScope

TKelQuietScope::TKelQuietScope(TKelControl* control)
    : FControl(control), FNotify(control->NotifyEnabled()), FRecalc(control->RecalcEnabled()) {
  control->SetNotifyEnabled(false);
  control->SetRecalcEnabled(false);
}

TKelQuietScope::~TKelQuietScope() {
  FControl->SetNotifyEnabled(FNotify);
  FControl->SetRecalcEnabled(FRecalc);
}
