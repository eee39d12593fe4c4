/*
 * Holds the geometry and relation logic of scene spirits. TKelSpirit stores position, size, timer
 * interval and data, keeps its canvas bitmap in step, and registers ID changes with the project.
 * TKelControl adds layer and group membership, plus position and size relations to a parent
 * control or to the screen. Its setters call Touch, store the value, then
 * XChanged/YChanged/WidthChanged/HeightChanged recompute the stored relative values and push the
 * change to dependants listed in FCoordChildren and FSizeChildren. FRecalcEnabled, switched off
 * through TFlagRestore and TKelQuietScope, stops that recomputation while a setter is itself
 * applying a relative value.
 */
#include "model/uKelSpirit.h"

#include <QSet>
#include <memory>

#include "model/uKelBitmap.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpiritKinds.h"
#include "model/uKelState.h"

// Divides and rounds half away from zero after making b positive: 7/2 gives q 3, r 1, 2 >= 2 so 4;
// -7/2 gives -4; 1/3 gives 0. b must not be zero; the callers that divide by a reference size
// check it first.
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
  // Saves the flag's current value and sets the new one; the destructor writes the saved value
  // back, so nested uses unwind in order.
  TFlagRestore(bool& flag, bool value) : FFlag(flag), FOld(flag) { flag = value; }
  ~TFlagRestore() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

// Codes 0..8 name nine points: code / 3 picks the horizontal part and code % 3 the vertical part,
// as HorzPoint and VertPoint read them.
void CheckRefCode(int value) {
  if (value < 0 || value > 8) throw InvalidValueError(QStringLiteral("reference point 0..8"));
}

void CheckFlag(int value) {
  if (value != 0 && value != 1) throw InvalidValueError(QStringLiteral("0 or 1"));
}

// Offset of a point of a span (start, start + size/2, start + size) by column or row.
int SpanPoint(int start, int size, int part) {
  // Part 1 uses integer halving: start 10, size 5 gives 10, 12, 15 for parts 0, 1, 2. Any other
  // part falls back to the start.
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
  // The canvas bitmap goes before the project drops the spirit from its tables.
  SetCanvasItems(false);
  if (TKelProject* project = Project()) project->Forget(this);
}

void TKelSpirit::ResetData() {
  TKelUI::ResetData();
  FX = FY = 0;
  FWidth = GetDefaultWidth();
  // Width and height come from the kind's defaults, so each kind starts at its own size.
  FHeight = GetDefaultHeight();
  FTimerInterval = 0;
  FData.clear();
}

void TKelSpirit::VisitFields(TKelFieldVisitor& v) {
  TKelUI::VisitFields(v);
  v.Field("X", FX);
  v.Field("Y", FY);
  v.Field("Width", FWidth);
  v.Field("Height", FHeight);
  v.Field("TimerInterval", FTimerInterval);
  v.Field("Data", FData);
}

void TKelSpirit::SetID(int value) {
  // The same ID returns before any check, so it never counts as taken by the spirit itself.
  if (value == FID) return;
  TKelProject* project = Project();
  CheckNewID(value, project && project->SpiritByID(value) != nullptr,
             QStringLiteral("InvSpirit_IdOversize"), QStringLiteral("InvSpirit_IDExist"));
  Touch();
  // With a project the renumbering goes through the project, which is given both the old and new
  // ID; without one the ID is only stored.
  if (project)
    project->RegisterSpirit(this, FID, value);
  else
    StoreID(value);
  // Event handlers named after the spirit follow its new number.
  for (QString& entry : FEventValues) {
    // Entries have the form "name=value"; everything after the first '=' becomes the new ID, so
    // "OnClick=3" turns into "OnClick=7". An entry with no '=' or nothing after it stays as it is.
    const int eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0 || eq + 1 >= entry.size()) continue;
    entry = entry.left(eq + 1) + QString::number(value);
  }
}

void TKelSpirit::SetX(int value) {
  Touch();
  // No range check: a position may be negative or lie outside the screen.
  FX = value;
  // The bitmap moves before XChanged, so dependants are updated after the canvas already shows the
  // new place.
  PositionCanvasItem();
  XChanged();
}

void TKelSpirit::SetY(int value) {
  Touch();
  FY = value;
  PositionCanvasItem();
  YChanged();
}

void TKelSpirit::SetWidth(int value) {
  // The check comes before Touch, so a refused width leaves the spirit untouched.
  if (value < 0) throw InvalidValueError(QStringLiteral("negative width"));
  Touch();
  FWidth = value;
  PositionCanvasItem();
  WidthChanged();
}

void TKelSpirit::SetHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative height"));
  Touch();
  FHeight = value;
  PositionCanvasItem();
  HeightChanged();
}

void TKelSpirit::SetTimerInterval(int value) {
  Touch();
  FTimerInterval = value;
}

void TKelSpirit::SetData(const QString& value) {
  Touch();
  FData = value;
}

QRect TKelSpirit::CanvasRect() const {
  TKelProject* project = Project();
  const int left = project ? project->ScreenLeft() : 0;
  const int top = project ? project->ScreenTop() : 0;
  // Canvas coordinates are screen coordinates shifted by ScreenLeft/ScreenTop; without a project
  // the shift is 0.
  return QRect(FX + left, FY + top, FWidth, FHeight);
}

QRect TKelSpirit::ScreenRectOf(const QRectF& r) const {
  TKelProject* project = Project();
  const int left = project ? project->ScreenLeft() : 0;
  const int top = project ? project->ScreenTop() : 0;
  // The inverse of CanvasRect for a canvas rectangle: edges are truncated toward zero and a
  // negative size becomes 0.
  return QRect(static_cast<int>(r.left() - left), static_cast<int>(r.top() - top),
               std::max(0, static_cast<int>(r.width())), std::max(0, static_cast<int>(r.height())));
}

void TKelSpirit::SetCanvasItems(bool value) {
  // Asking for the state the spirit is already in does nothing.
  if (value == HasCanvasItems()) return;
  if (!value) {
    delete FBitmap;  // the frame is part of the item and goes with it
    FBitmap = nullptr;
    return;
  }
  TKelProject* project = Project();
  // Without a project no bitmap is made, so HasCanvasItems stays false.
  if (!project) return;
  FBitmap = new TKelBitmap(&project->CanvasLayers(), this);
  FBitmap->SetSpirit(this);
  // The bitmap is made at the kind's default size; PositionCanvasItem then places it over
  // CanvasRect.
  FBitmap->ResizeBitmap(GetDefaultWidth(), GetDefaultHeight());
  FBitmap->SetSelected(FSelected);
  PositionCanvasItem();
  Redraw();
}

void TKelSpirit::PositionCanvasItem() {
  if (FBitmap) FBitmap->SetLocation(QRectF(CanvasRect()));
}

void TKelSpirit::SetSelected(bool value) {
  TKelUI::SetSelected(value);
  if (FBitmap) FBitmap->SetSelected(value);
  // SyncCanvas follows so the selection frame is shown or hidden.
  SyncCanvas();
}

// ================================================================ TKelControl

TKelControl::~TKelControl() {
  TKelProject* project = Project();
  // During a project reset or with no project, membership lists and links are left as they are.
  if (!project || project->Resetting()) return;
  LeaveLayerAndGroup();
  UnlinkAll();
}

void TKelControl::ResetData() {
  TKelSpirit::ResetData();
  FIsVisible = 1;
  FCanClick = 1;
  FCanDragSize = 0;
  // With parent 0 (the screen) and point 0 (top-left corner) on both sides, the relative position
  // is the absolute one, so the stored relative values start as X and Y.
  FCoordParentID = FCoordParentPos = FCoordSelfPos = 0;
  FCoordRelaX = FX;
  FCoordRelaY = FY;
  FSizeCalcMode = FSizeParentID = FWidthCalcMode = FHeightCalcMode = 0;
  // Size mode 0 stores pixels, so the relative size starts as the width and height.
  FSizeRelaWidth = FWidth;
  FSizeRelaHeight = FHeight;
  UnlinkAll();
  FRecalcEnabled = true;
}

void TKelControl::VisitFields(TKelFieldVisitor& v) {
  TKelSpirit::VisitFields(v);
  v.Field("IsVisible", FIsVisible);
  v.Field("CanClick", FCanClick);
  v.Field("CanDragSize", FCanDragSize);
  v.Field("CoordParentID", FCoordParentID);
  v.Field("CoordParentPos", FCoordParentPos);
  v.Field("CoordSelfPos", FCoordSelfPos);
  v.Field("CoordRelaX", FCoordRelaX);
  v.Field("CoordRelaY", FCoordRelaY);
  v.Field("SizeCalcMode", FSizeCalcMode);
  v.Field("SizeParentID", FSizeParentID);
  v.Field("WidthCalcMode", FWidthCalcMode);
  v.Field("HeightCalcMode", FHeightCalcMode);
  v.Field("SizeRelaWidth", FSizeRelaWidth);
  v.Field("SizeRelaHeight", FSizeRelaHeight);
}

void TKelControl::SetID(int value) {
  const int old = FID;
  TKelSpirit::SetID(value);
  // Stop if the ID did not change or was refused without an exception.
  if (FID == old) return;
  // The spirits placed or sized relative to this one keep following it.
  for (TKelControl* child : FCoordChildren) {
    child->Touch();
    child->FCoordParentID = FID;
    child->SetIsEdited(true);
  }
  for (TKelControl* child : FSizeChildren) {
    child->Touch();
    child->FSizeParentID = FID;
    child->SetIsEdited(true);
  }
}

QString TKelControl::GetShowText() const { return TKelSpirit::GetShowText(); }

TKelUI* TKelControl::LayerParent() const { return FLayer; }
TKelUI* TKelControl::GroupParent() const { return FGroup; }

// ---------------------------------------------------------------- membership

int TKelControl::BelongLayerID() const { return FLayer ? FLayer->ID() : 0; }

void TKelControl::SetBelongLayerID(int value) {
  // A missing or non-positive layer throws before anything changes.
  if (value <= 0) throw InvalidValueError(QStringLiteral("layer ID must be positive"));
  TKelProject* project = Project();
  TKelLayer* layer = project ? project->LayerByID(value) : nullptr;
  if (!layer) throw TKelRefusal(QStringLiteral("InvSpirit_LayerIDNotExist"));
  TKelLayer* old = FLayer;
  Touch();
  if (old) {
    old->Touch();
    // The old layer is marked edited only when the spirit leaves for another layer; the spirits
    // after it shift down one index, so each of them is marked too.
    if (old != layer) old->SetIsEdited(true);
    const int index = old->FSpirits.indexOf(this);
    for (int i = index + 1; i < old->FSpirits.size(); ++i) old->FSpirits[i]->SetIsEdited(true);
    old->FSpirits.removeAt(index);
  }
  layer->Touch();
  // Moving into the same layer removes the spirit and appends it at the end.
  layer->FSpirits.append(this);
  FLayer = layer;
  SyncCanvas();
  // RestackLayer gets the old layer, which is null on first placement.
  project->RestackLayer(old);  // the spirits after it moved down (its own place is set by SyncCanvas)
  LayerChanged(old, layer);
}

// A 1-based position within the layer; 0 when the spirit has no layer.
int TKelControl::IndexOfLayer() const { return FLayer ? FLayer->FSpirits.indexOf(const_cast<TKelControl*>(this)) + 1 : 0; }

void TKelControl::SetIndexOfLayer(int value) {
  const int count = FLayer ? FLayer->SpiritCount() : 0;
  // Valid values run 1..count; with no layer, count is 0, so every value throws.
  if (value < 1 || value > count) throw InvalidValueError(QStringLiteral("index out of range"));
  const int from = IndexOfLayer() - 1, to = value - 1;
  if (from == to) return;
  FLayer->Touch();
  QList<TKelControl*>& list = FLayer->FSpirits;
  // Every spirit between the old and new place changes index and is marked edited: moving from 5
  // to 2 marks places 2, 3 and 4 (indices 1..3).
  for (int i = std::min(from, to); i <= std::max(from, to); ++i)
    if (list[i] != this) list[i]->SetIsEdited(true);
  list.move(from, to);
  if (TKelProject* project = Project()) project->RestackLayer(FLayer);
  IndexOfLayerChanged();
}

int TKelControl::BelongGroupID() const { return FGroup ? FGroup->ID() : 0; }

void TKelControl::SetBelongGroupID(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative group ID"));
  // 0 means no group; a positive ID that no group has yet makes a new group with that ID.
  if (value > KelMaxID) throw TKelRefusal(QStringLiteral("InvGroup_IdOversize"));
  TKelProject* project = Project();
  // Without a project the call does nothing and throws nothing.
  if (!project) return;
  TKelGroup* group = value > 0 ? project->GroupByID(value) : nullptr;
  if (value > 0 && !group) group = project->NewGroup(value);
  TKelGroup* old = FGroup;
  if (old == group) return;
  Touch();
  if (group) {
    group->Touch();
    // The spirit joins the new group before it leaves the old one; FreeGroupIfEmpty then gets the
    // old group after removal.
    group->FSpirits.append(this);
  }
  FGroup = group;
  if (old) {
    old->Touch();
    old->FSpirits.removeAll(this);
    project->FreeGroupIfEmpty(old);
  }
  ApplyCanvasFlags();
}

// Touch is not called and nothing is marked edited here.
void TKelControl::LeaveLayerAndGroup() {
  if (FGroup) {
    FGroup->FSpirits.removeAll(this);
    FGroup = nullptr;
  }
  if (FLayer) {
    FLayer->FSpirits.removeAll(this);
    FLayer = nullptr;
    SyncCanvas();
  }
}

// ---------------------------------------------------------------- flags

bool TKelControl::ShownOnCanvas() const {
  // Shown only with its own flag set, a layer that is open and shown, and, when it is in a group,
  // a visible group.
  return FIsVisible != 0 && FLayer && FLayer->IsOpen() && FLayer->Shown() &&
         (!FGroup || FGroup->Visible());
}

void TKelControl::ApplyCanvasFlags() {
  if (!FBitmap) return;
  FBitmap->SetVisible(ShownOnCanvas());
  FBitmap->SetFrameCanDragSize(SpiritType() != stPanel);  // the designer resizes any spirit but a panel
  // Hit testing is off only when the spirit's layer is locked.
  FBitmap->SetHitTest(!FLayer || !FLayer->Locked());  // a locked layer keeps the mouse off its spirits
}

void TKelControl::SetIsVisible(int value) {
  CheckFlag(value);
  Touch();
  FIsVisible = value;
  ApplyCanvasFlags();
}

void TKelControl::SetCanClick(int value) {
  Touch();
  FCanClick = value;
}

void TKelControl::SetCanDragSize(int value) {
  CheckFlag(value);
  Touch();
  FCanDragSize = value;
  ApplyCanvasFlags();
}

// ---------------------------------------------------------------- reference points

int TKelControl::HorzPoint(int code) const { return SpanPoint(FX, FWidth, code / 3); }
// Example, code 5: horizontal part 1 gives the middle of X..X+Width, vertical part 2 gives the
// bottom edge.
int TKelControl::VertPoint(int code) const { return SpanPoint(FY, FHeight, code % 3); }

namespace {

// Screen anchors are measured from 0 in screen coordinates, not from ScreenLeft/ScreenTop.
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

// In size mode 2 the parent ID is kept but no link is made, so that parent's size changes are not
// passed on.
TKelControl* TKelControl::SizeLinkTarget() const { return FSizeCalcMode == 2 ? nullptr : SizeParent(); }

// ---------------------------------------------------------------- derived lists

void TKelControl::Link(TKelControl*& linked, TKelControl* parent, TKelControlList TKelControl::*list) {
  // linked is this spirit's cached parent pointer and list picks which child list of the parent to
  // use; the old parent loses this spirit and the new one gains it at most once.
  if (linked == parent) return;
  if (linked) (linked->*list).removeAll(this);
  linked = parent;
  if (parent && !(parent->*list).contains(this)) (parent->*list).append(this);
}

void TKelControl::UnlinkSizeParent() { Link(FSizeLinked, nullptr, &TKelControl::FSizeChildren); }

// Cuts links both ways: this spirit leaves its parents' lists, and its dependants' cached pointers
// to it are cleared, while their parent IDs stay.
void TKelControl::UnlinkAll() {
  Link(FCoordLinked, nullptr, &TKelControl::FCoordChildren);
  Link(FSizeLinked, nullptr, &TKelControl::FSizeChildren);
  // Dependants of a spirit that leaves follow nothing until it comes back.
  for (TKelControl* child : FCoordChildren)
    if (child->FCoordLinked == this) child->FCoordLinked = nullptr;
  for (TKelControl* child : FSizeChildren)
    if (child->FSizeLinked == this) child->FSizeLinked = nullptr;
  FCoordChildren.clear();
  FSizeChildren.clear();
  UnlinkResource();
}

// Turns the stored parent IDs back into pointers and child-list entries.
void TKelControl::RelinkAll() {
  Link(FCoordLinked, CoordParent(), &TKelControl::FCoordChildren);
  Link(FSizeLinked, SizeLinkTarget(), &TKelControl::FSizeChildren);
  RelinkResource();
}

// ---------------------------------------------------------------- position relation

void TKelControl::RecalcCoordRela() {
  Touch();
  const TKelControl* parent = CoordParent();
  const TKelProject* project = Project();
  // Relative value = own point minus anchor. Example: X 100, Width 50, self code 3 gives 125;
  // anchor = screen 800 at code 3 gives 400; FCoordRelaX is -275.
  FCoordRelaX = HorzPoint(FCoordSelfPos) -
                (parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(project, FCoordParentPos));
  FCoordRelaY = VertPoint(FCoordSelfPos) -
                (parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(project, FCoordParentPos));
}

void TKelControl::SetCoordRelaX(int value) {
  Touch();
  // Recalc is off so that SetX, through XChanged, does not recompute FCoordRelaX from the rounded
  // point. The value is written again afterwards so the given number is what stays.
  TFlagRestore recalc(FRecalcEnabled, false);
  FCoordRelaX = value;
  const TKelControl* parent = CoordParent();
  const int anchor = parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(Project(), FCoordParentPos);
  // The inverse of RecalcCoordRela: anchor 400, value -275, width 50, self code 3 (offset 25)
  // gives X = 100.
  SetX(anchor + value - (SpanPoint(0, FWidth, FCoordSelfPos / 3)));
  FCoordRelaX = value;
}

void TKelControl::SetCoordRelaY(int value) {
  Touch();
  TFlagRestore recalc(FRecalcEnabled, false);
  FCoordRelaY = value;
  const TKelControl* parent = CoordParent();
  const int anchor = parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(Project(), FCoordParentPos);
  SetY(anchor + value - (SpanPoint(0, FHeight, FCoordSelfPos % 3)));
  FCoordRelaY = value;
}

void TKelControl::CheckParentID(int value) const {
  // Checks run in order: self, negative, 0 (the screen, always allowed), existence, control kind,
  // then cycle.
  if (value == FID) throw TKelRefusal(QStringLiteral("InvSpirit_ParentIsSelf"));
  if (value < 0) throw InvalidValueError(QStringLiteral("negative parent ID"));
  if (value == 0) return;
  TKelProject* project = Project();
  TKelSpirit* candidate = project ? project->SpiritByID(value) : nullptr;
  if (!candidate) throw TKelRefusal(QStringLiteral("InvSpirit_ParentNotExistID"));
  auto* control = qobject_cast<TKelControl*>(candidate);
  if (!control) throw TKelRefusal(QStringLiteral("InvSpirit_ParentNotControl"));
  // The candidate already follows this spirit directly or through a chain, so making it the parent
  // would close a loop.
  if (DependsOn(control, this)) throw TKelRefusal(QStringLiteral("InvSpirit_ParentIsChild"));
}

void TKelControl::SetCoordParentID(int value) {
  if (value == FCoordParentID) return;
  CheckParentID(value);
  Touch();
  FCoordParentID = value;
  RecalcCoordRela();
  Link(FCoordLinked, CoordParent(), &TKelControl::FCoordChildren);
}

void TKelControl::SetCoordParentPos(int value) {
  CheckRefCode(value);
  Touch();
  FCoordParentPos = value;
  RecalcCoordRela();
}

void TKelControl::SetCoordSelfPos(int value) {
  CheckRefCode(value);
  Touch();
  FCoordSelfPos = value;
  RecalcCoordRela();
}

// Walks the parents of control; true when any spirit on the way refers to other by ID.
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
    // The size chain counts only in size mode 1; other size modes follow no size parent here.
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
  // Without a size parent the screen is the reference; without a project it is 0.
  return parent ? parent->Width() : (project ? project->ScreenWidth() : 0);
}

int TKelControl::ReferenceHeight() const {
  const TKelControl* parent = SizeParent();
  const TKelProject* project = Project();
  return parent ? parent->Height() : (project ? project->ScreenHeight() : 0);
}

void TKelControl::RecalcSizeRelaWidth() {
  // Skipped while a setter is applying a relative value or inside a TKelQuietScope.
  if (!FRecalcEnabled) return;
  Touch();
  if (FSizeCalcMode == 1 && FWidthCalcMode == 1) {
    const int ref = ReferenceWidth();
    // Width mode 1 stores parts per ten thousand of the reference: width 200 of 800 gives 2500. A
    // zero reference leaves the old value.
    if (ref != 0) FSizeRelaWidth = KelRoundDiv(static_cast<qint64>(FWidth) * 10000, ref);
  } else if (FSizeCalcMode == 0 || FSizeCalcMode == 1) {
    FSizeRelaWidth = FWidth;
  }
}

void TKelControl::RecalcSizeRelaHeight() {
  if (!FRecalcEnabled) return;
  Touch();
  if (FSizeCalcMode == 1 && FHeightCalcMode == 1) {
    const int ref = ReferenceHeight();
    if (ref != 0) FSizeRelaHeight = KelRoundDiv(static_cast<qint64>(FHeight) * 10000, ref);
  } else if (FSizeCalcMode == 0 || FSizeCalcMode == 1) {
    FSizeRelaHeight = FHeight;
  }
}

void TKelControl::SetSizeRelaWidth(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative relative width"));
  Touch();
  TFlagRestore recalc(FRecalcEnabled, false);
  FSizeRelaWidth = value;
  // Only size mode 1 changes the width; in other modes the value is only stored. Example: 2500
  // with a reference of 800 gives 200.
  if (FSizeCalcMode == 1) {
    if (FWidthCalcMode == 0)
      SetWidth(value);
    else
      SetWidth(KelRoundDiv(static_cast<qint64>(value) * ReferenceWidth(), 10000));
  }
  // Written again so the given value stays, whatever the SetWidth chain did to it.
  FSizeRelaWidth = value;
}

void TKelControl::SetSizeRelaHeight(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative relative height"));
  Touch();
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
  // Applies the stored relative values again, using the current reference sizes and parents.
  SetSizeRelaWidth(FSizeRelaWidth);
  SetSizeRelaHeight(FSizeRelaHeight);
}

void TKelControl::ReapplyRelativePosition() {
  SetCoordRelaX(FCoordRelaX);
  SetCoordRelaY(FCoordRelaY);
}

void TKelControl::StoreSizeCalcMode(int value) {
  Touch();
  FSizeCalcMode = value;
  ApplySizeCalcMode();
}

void TKelControl::SetSizeCalcMode(int value) {
  if (value == FSizeCalcMode) return;
  // The equal-value check comes first, so a stored mode outside 0..1 can be set again without
  // throwing.
  if (value < 0 || value > 1) throw InvalidValueError(QStringLiteral("size mode 0 or 1"));
  StoreSizeCalcMode(value);
}

void TKelControl::ApplySizeCalcMode() {
  // Modes other than 0 and 1 keep their parent and axis modes.
  if (FSizeCalcMode != 0 && FSizeCalcMode != 1) return;
  Touch();
  FSizeParentID = 0;
  // Switching modes resets the parent to the screen and sets both axis modes to the new size mode.
  FWidthCalcMode = FHeightCalcMode = FSizeCalcMode;
  UnlinkSizeParent();
  RecalcSizeRelaWidth();
  RecalcSizeRelaHeight();
}

void TKelControl::SetSizeParentID(int value) {
  if (value == FSizeParentID) return;
  CheckParentID(value);
  Touch();
  FSizeParentID = value;
  RecalcSizeRelaWidth();
  RecalcSizeRelaHeight();
  // The link follows the recalculation and is null in size mode 2.
  Link(FSizeLinked, SizeLinkTarget(), &TKelControl::FSizeChildren);
}

void TKelControl::SetWidthCalcMode(int value) {
  if (value == FWidthCalcMode) return;
  CheckFlag(value);
  Touch();
  FWidthCalcMode = value;
  RecalcSizeRelaWidth();
}

void TKelControl::SetHeightCalcMode(int value) {
  if (value == FHeightCalcMode) return;
  CheckFlag(value);
  Touch();
  FHeightCalcMode = value;
  RecalcSizeRelaHeight();
}

// ---------------------------------------------------------------- change propagation

void TKelControl::SetWidth(int value) {
  TKelSpirit::SetWidth(value);
  // A new width moves every self point but the left-edge ones, so X is set again to keep the
  // relative value; with a left-edge self point (codes 0..2) X stays.
  SetCoordRelaX(FCoordRelaX);  // a point based on the width moved: re-anchor X
}

void TKelControl::SetHeight(int value) {
  TKelSpirit::SetHeight(value);
  SetCoordRelaY(FCoordRelaY);
}

void TKelControl::XChanged() {
  if (FRecalcEnabled) {
    const TKelControl* parent = CoordParent();
    // Same formula as RecalcCoordRela, without Touch.
    FCoordRelaX = HorzPoint(FCoordSelfPos) -
                  (parent ? parent->HorzPoint(FCoordParentPos) : ScreenHorz(Project(), FCoordParentPos));
  }
  // Children are updated even while recalc is off, so a change travels down the chain.
  UpdateChildren(FCoordChildren, chX);
}

void TKelControl::YChanged() {
  if (FRecalcEnabled) {
    const TKelControl* parent = CoordParent();
    FCoordRelaY = VertPoint(FCoordSelfPos) -
                  (parent ? parent->VertPoint(FCoordParentPos) : ScreenVert(Project(), FCoordParentPos));
  }
  UpdateChildren(FCoordChildren, chY);
}

void TKelControl::WidthChanged() {
  RecalcSizeRelaWidth();
  UpdateChildren(FSizeChildren, chWidth);
  // Position dependants follow too, since their anchor may be this spirit's middle or right edge.
  UpdateChildren(FCoordChildren, chX);
}

void TKelControl::HeightChanged() {
  RecalcSizeRelaHeight();
  UpdateChildren(FSizeChildren, chHeight);
  UpdateChildren(FCoordChildren, chY);
}

void TKelControl::UpdateChildren(const TKelControlList& children, TChange change) {
  // The loop uses a copy because a child's setter may edit the lists.
  const TKelControlList copy = children;  // a child's setter may edit the lists
  for (TKelControl* child : copy) {
    // Selected children keep their place; only their relative values change.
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
    // The child's own recalculation is off while it follows, but its XChanged etc. still pass the
    // change on to its own dependants.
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
    // Marked edited even when it could not follow.
    child->SetIsEdited(true);
  }
}

// ---------------------------------------------------------------- canvas

void TKelControl::SyncCanvas() {
  // A bitmap exists only while the spirit's layer is open: it is made or dropped here to match.
  const bool open = FLayer && FLayer->IsOpen();
  if (FBitmap && !open) SetCanvasItems(false);
  if (!FBitmap && open) SetCanvasItems(true);
  if (!FBitmap) return;
  FBitmap->SetFrameShown(FSelected);
  FBitmap->SetFrameTakesMouse(SpiritType() != stPanel);
  FBitmap->SetFrameCanDragSize(SpiritType() != stPanel);  // the designer resizes any spirit but a panel
  // The stacking key comes from the project, so canvas order follows layer and index.
  if (TKelProject* project = Project()) FBitmap->SetZOrder(project->ZKeyOf(this));
}

// For controls a redraw only reapplies the canvas flags.
void TKelControl::Redraw() { ApplyCanvasFlags(); }

// ================================================================ TKelQuietScope

TKelQuietScope::TKelQuietScope(TKelControl* control)
    : FControl(control), FRecalc(control->RecalcEnabled()) {
  // Remembers the control's recalc flag and turns it off for the scope.
  control->SetRecalcEnabled(false);
}

// Puts the remembered flag back, also when the scope ends by an exception.
TKelQuietScope::~TKelQuietScope() { FControl->SetRecalcEnabled(FRecalc); }
