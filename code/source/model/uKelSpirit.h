#pragma once
// Spirits: objects placed in the scene. TKelSpirit holds position, size,
// timer interval, free data and the canvas item; TKelControl adds layer and
// group membership, visibility flags and the two relations: position
// relative to a reference point of the screen or of another spirit, and size
// relative to the screen or another spirit. Relative values follow the
// geometry and the geometry follows relative values; moving or resizing a
// parent moves its dependants.
#include <QList>
#include <QRect>

#include "model/uKelBase.h"

class TKelBitmap;
class TKelLayer;
class TKelGroup;

// SpiritType codes (also written in the scene files).
enum TKelSpiritType {
  stImage = 0,
  stText = 1,
  stImageText = 2,
  stMultiFrame = 3,
  stNumber = 4,
  st9Grid = 5,
  stPanel = 6,
};

// Reference-point codes 0..8: column = code div 3, row = code mod 3.
enum TKelRefPos {
  rpLeftTop = 0, rpLeftCenter, rpLeftBottom,
  rpCenterTop, rpCenter, rpCenterBottom,
  rpRightTop, rpRightCenter, rpRightBottom,
};

// Rounds a / b to the nearest whole number, halves away from zero, with
// exact integer arithmetic (b must not be 0).
int KelRoundDiv(qint64 a, qint64 b);

class TKelSpirit : public TKelUI {
  Q_OBJECT
  Q_PROPERTY(int SpiritType READ SpiritType)
  Q_PROPERTY(int X READ X WRITE SetX)
  Q_PROPERTY(int Y READ Y WRITE SetY)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(int TimerInterval READ TimerInterval WRITE SetTimerInterval)
  Q_PROPERTY(QString Data READ Data WRITE SetData)

 public:
  explicit TKelSpirit(QObject* owner = nullptr);
  ~TKelSpirit() override;

  void ResetData() override;
  // Takes a free ID: event values and the parent IDs of the spirits placed
  // or sized relative to this one follow it.
  void SetID(int value) override;
  void VisitFields(TKelFieldVisitor& visitor) override;

  virtual int SpiritType() const = 0;
  int X() const { return FX; }
  void SetX(int value);
  int Y() const { return FY; }
  void SetY(int value);
  int Width() const { return FWidth; }
  virtual void SetWidth(int value);
  int Height() const { return FHeight; }
  virtual void SetHeight(int value);
  int TimerInterval() const { return FTimerInterval; }
  void SetTimerInterval(int value);
  QString Data() const { return FData; }
  void SetData(const QString& value);

  virtual int GetDefaultWidth() const { return 0; }
  virtual int GetDefaultHeight() const { return 0; }
  // Draws the bitmap item (nothing without canvas items).
  virtual void Redraw() {}

  // ---- canvas
  // The bitmap item, null while the spirit's layer is closed.
  TKelBitmap* BitmapItem() const { return FBitmap; }
  bool HasCanvasItems() const { return FBitmap != nullptr; }
  // Creates or destroys the canvas items.
  void SetCanvasItems(bool value);
  // Puts the item at the spirit's rectangle on the canvas (scene coordinates).
  void PositionCanvasItem();
  // The spirit's rectangle in scene (canvas) coordinates.
  QRect CanvasRect() const;
  // The screen rectangle a canvas rectangle stands for (the inverse of
  // CanvasRect, truncated to whole pixels).
  QRect ScreenRectOf(const QRectF& canvasRect) const;

  void SetSelected(bool value) override;

 protected:
  virtual void XChanged() {}
  virtual void YChanged() {}
  virtual void WidthChanged() {}
  virtual void HeightChanged() {}
  // Reapplies visibility and the frame after the items were (re)made.
  virtual void SyncCanvas() {}

  int FX = 0, FY = 0, FWidth = 0, FHeight = 0;
  int FTimerInterval = 0;
  QString FData;
  TKelBitmap* FBitmap = nullptr;
};

class TKelControl;
using TKelControlList = QList<TKelControl*>;

class TKelControl : public TKelSpirit {
  Q_OBJECT
  Q_PROPERTY(int BelongLayerID READ BelongLayerID WRITE SetBelongLayerID)
  Q_PROPERTY(int IndexOfLayer READ IndexOfLayer WRITE SetIndexOfLayer)
  Q_PROPERTY(int BelongGroupID READ BelongGroupID WRITE SetBelongGroupID)
  Q_PROPERTY(int IsVisible READ IsVisible WRITE SetIsVisible)
  Q_PROPERTY(int CanClick READ CanClick WRITE SetCanClick)
  Q_PROPERTY(int CanDragSize READ CanDragSize WRITE SetCanDragSize)
  Q_PROPERTY(int CoordParentID READ CoordParentID WRITE SetCoordParentID)
  Q_PROPERTY(int CoordParentPos READ CoordParentPos WRITE SetCoordParentPos)
  Q_PROPERTY(int CoordSelfPos READ CoordSelfPos WRITE SetCoordSelfPos)
  Q_PROPERTY(int CoordRelaX READ CoordRelaX WRITE SetCoordRelaX)
  Q_PROPERTY(int CoordRelaY READ CoordRelaY WRITE SetCoordRelaY)
  Q_PROPERTY(int SizeCalcMode READ SizeCalcMode WRITE SetSizeCalcMode)
  Q_PROPERTY(int SizeParentID READ SizeParentID WRITE SetSizeParentID)
  Q_PROPERTY(int WidthCalcMode READ WidthCalcMode WRITE SetWidthCalcMode)
  Q_PROPERTY(int HeightCalcMode READ HeightCalcMode WRITE SetHeightCalcMode)
  Q_PROPERTY(int SizeRelaWidth READ SizeRelaWidth WRITE SetSizeRelaWidth)
  Q_PROPERTY(int SizeRelaHeight READ SizeRelaHeight WRITE SetSizeRelaHeight)

 public:
  explicit TKelControl(QObject* owner = nullptr) : TKelSpirit(owner) {}
  ~TKelControl() override;

  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  // The spirits placed or sized relative to this one follow a new ID.
  void SetID(int value) override;
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  QString GetShowText() const override;

  // ---- membership
  TKelLayer* Layer() const { return FLayer; }
  TKelGroup* Group() const { return FGroup; }
  int BelongLayerID() const;
  void SetBelongLayerID(int value);
  int IndexOfLayer() const;  // 1-based, 0 without a layer
  void SetIndexOfLayer(int value);
  int BelongGroupID() const;
  void SetBelongGroupID(int value);
  // Takes the spirit out of its layer and group (deletion).
  void LeaveLayerAndGroup();

  // ---- flags
  int IsVisible() const { return FIsVisible; }
  void SetIsVisible(int value);
  int CanClick() const { return FCanClick; }
  void SetCanClick(int value);
  int CanDragSize() const { return FCanDragSize; }
  void SetCanDragSize(int value);
  // Whether the bitmap item is shown now (visible, layer open and shown, group visible).
  bool ShownOnCanvas() const;
  // Shows or hides the bitmap item and sets its frame handles by the flags.
  void ApplyCanvasFlags();

  // ---- position relation
  int CoordParentID() const { return FCoordParentID; }
  void SetCoordParentID(int value);
  int CoordParentPos() const { return FCoordParentPos; }
  void SetCoordParentPos(int value);
  int CoordSelfPos() const { return FCoordSelfPos; }
  void SetCoordSelfPos(int value);
  int CoordRelaX() const { return FCoordRelaX; }
  void SetCoordRelaX(int value);
  int CoordRelaY() const { return FCoordRelaY; }
  void SetCoordRelaY(int value);
  TKelControlList& CoordChildren() { return FCoordChildren; }
  const TKelControlList& CoordChildren() const { return FCoordChildren; }
  // The control the position is relative to, null for the screen.
  TKelControl* CoordParent() const;

  // ---- size relation
  int SizeCalcMode() const { return FSizeCalcMode; }
  virtual void SetSizeCalcMode(int value);
  // Whether switching to this size mode would resize the spirit (Resource
  // mode with a resource of another size): the view that starts the change
  // asks first ("Ask_ChangeSizeCalcM1", "Ask_ChangeSizeCalcM2").
  virtual bool SizeModeChangesSize(int value) const { (void)value; return false; }
  int SizeParentID() const { return FSizeParentID; }
  void SetSizeParentID(int value);
  int WidthCalcMode() const { return FWidthCalcMode; }
  void SetWidthCalcMode(int value);
  int HeightCalcMode() const { return FHeightCalcMode; }
  void SetHeightCalcMode(int value);
  int SizeRelaWidth() const { return FSizeRelaWidth; }
  void SetSizeRelaWidth(int value);
  int SizeRelaHeight() const { return FSizeRelaHeight; }
  void SetSizeRelaHeight(int value);
  TKelControlList& SizeChildren() { return FSizeChildren; }
  const TKelControlList& SizeChildren() const { return FSizeChildren; }
  TKelControl* SizeParent() const;

  bool RecalcEnabled() const { return FRecalcEnabled; }
  void SetRecalcEnabled(bool value) { FRecalcEnabled = value; }

  // The derived lists: this spirit in its parents' child lists and in its
  // resource item's user list. Unlink takes it out of every list (it
  // leaves the scene); Relink puts it where its stored IDs and item say.
  void UnlinkAll();
  void RelinkAll();

  // True when `control` is, directly or through a chain, positioned or sized
  // relative to `other`.
  static bool DependsOn(const TKelControl* control, const TKelControl* other);

  // Recomputes CoordRelaX/Y from the geometry (the spirit does not move).
  void RecalcCoordRela();
  virtual void RecalcSizeRelaWidth();
  virtual void RecalcSizeRelaHeight();
  // Re-applies the stored relative values through their setters (the
  // spirit moves and resizes to match its parents and the screen).
  void ReapplyRelativeSize();
  void ReapplyRelativePosition();

  // Re-places the canvas items: created or destroyed by layer state, frame
  // shown while selected, drawing order.
  void SyncCanvas() override;
  void Redraw() override;

  // Horizontal and vertical point of a reference code on this control.
  int HorzPoint(int code) const;
  int VertPoint(int code) const;

  // The dependant changes UpdateChildren passes on.
  enum TChange { chX, chY, chWidth, chHeight };

 protected:
  friend class TKelLayer;
  friend class TKelGroup;
  friend class TKelProject;
  void XChanged() override;
  void YChanged() override;
  void WidthChanged() override;
  void HeightChanged() override;
  virtual void LayerChanged(TKelLayer* oldLayer, TKelLayer* newLayer) { (void)oldLayer, (void)newLayer; }
  virtual void IndexOfLayerChanged() {}
  virtual void ApplySizeCalcMode();
  // The resource item's user list (image and image-text kinds).
  virtual void UnlinkResource() {}
  virtual void RelinkResource() {}
  TKelUI* LayerParent() const override;
  TKelUI* GroupParent() const override;
  // Reference width/height of relative sizes: the size parent's or the screen's.
  int ReferenceWidth() const;
  int ReferenceHeight() const;
  void UpdateChildren(const TKelControlList& children, TChange change);
  // The shared checks of CoordParentID and SizeParentID; refusals raise.
  void CheckParentID(int value) const;
  void StoreSizeCalcMode(int value);
  // Takes this spirit out of its size parent's child list.
  void UnlinkSizeParent();
  // Moves this spirit from the child list of `linked` to that of `parent`.
  void Link(TKelControl*& linked, TKelControl* parent, TKelControlList TKelControl::*list);
  // The spirit the size follows: the size parent, except in Resource mode,
  // where the field holds an image resource ID.
  TKelControl* SizeLinkTarget() const;

  TKelLayer* FLayer = nullptr;
  TKelGroup* FGroup = nullptr;
  int FIsVisible = 1, FCanClick = 1, FCanDragSize = 0;
  int FCoordParentID = 0, FCoordParentPos = 0, FCoordSelfPos = 0;
  int FCoordRelaX = 0, FCoordRelaY = 0;
  int FSizeCalcMode = 0, FSizeParentID = 0, FWidthCalcMode = 0, FHeightCalcMode = 0;
  int FSizeRelaWidth = 0, FSizeRelaHeight = 0;
  TKelControlList FCoordChildren, FSizeChildren;
  TKelControl* FCoordLinked = nullptr;  // whose FCoordChildren holds this spirit
  TKelControl* FSizeLinked = nullptr;   // whose FSizeChildren holds this spirit
  bool FRecalcEnabled = true;
};

// Switches a control's relative recalculation off for a scope and restores
// it, also when a setter throws.
class TKelQuietScope {
 public:
  explicit TKelQuietScope(TKelControl* control);
  ~TKelQuietScope();
  TKelQuietScope(const TKelQuietScope&) = delete;
  TKelQuietScope& operator=(const TKelQuietScope&) = delete;

 private:
  TKelControl* FControl;
  bool FRecalc;
};
