/*
 * Implements the concrete spirit kinds (image with its multi-frame, number and nine-grid variants,
 * text, image-text and panel) and the default sizes and font they fall back on. Image and
 * image-text kinds keep a resource link, FItem, and a record of whose user list holds them,
 * FLinked; RelinkResource and UnlinkResource keep the two in step. Redraw fills the bitmap item
 * from the resource or the text, and DrawFrame renders into it. Each setter checks its range,
 * calls Touch before storing, then redraws, re-measures or relays out. Size mode 2 ties the size
 * to the resource, and a manual resize drops back to mode 0.
 */
#include "model/uKelSpiritKinds.h"

#include <QFileInfo>

#include "model/uKelBitmap.h"
#include "model/uKelDraw.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelResRef.h"
#include "model/uKelState.h"
#include "shell/uAppContext.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingLocal.h"

// Function-local static: one shared defaults record, built on first call and edited in place
// through the returned reference.
TKelSpiritDefaults& SpiritDefaults() {
  static TKelSpiritDefaults defaults;
  return defaults;
}

namespace {
// The snapshot of the innermost live TKelSpiritDefaultsHold, or null when none is active.
const TKelSpiritDefaults* g_heldDefaults = nullptr;
}  // namespace

// Snapshots the current defaults and makes them the held ones, remembering the outer hold. Holds
// nest like a stack, so they must end in reverse order of creation.
TKelSpiritDefaultsHold::TKelSpiritDefaultsHold()
    : FValues(CurrentSpiritDefaults()), FOuter(g_heldDefaults) {
  g_heldDefaults = &FValues;
}

// Restores the outer hold's snapshot, or none.
TKelSpiritDefaultsHold::~TKelSpiritDefaultsHold() { g_heldDefaults = FOuter; }

// A held snapshot wins outright. Otherwise the shared defaults are used, overlaid with settings
// only when ReadSettings is set. A configured size replaces a default only when positive (0 or
// negative keeps it), while a present Local always supplies the text font name.
TKelSpiritDefaults CurrentSpiritDefaults() {
  if (g_heldDefaults) return *g_heldDefaults;
  TKelSpiritDefaults d = SpiritDefaults();
  if (!d.ReadSettings) return d;
  if (const TSettingConfig* config = App().Config) {
    auto take = [](int& field, int value) {
      if (value > 0) field = value;
    };
    take(d.ImageWidth, config->DefNullSpiritSize_ImageWidth());
    take(d.ImageHeight, config->DefNullSpiritSize_ImageHeight());
    take(d.ImgTxtWidth, config->DefNullSpiritSize_ImgTxtWidth());
    take(d.ImgTxtHeight, config->DefNullSpiritSize_ImgTxtHeight());
  }
  if (const TSettingLocal* local = App().Local) d.TxtFontName = local->TxtFontName();
  return d;
}

namespace {

// Inclusive range check: both low and high are accepted.
void CheckRange(int value, int low, int high) {
  if (value < low || value > high) throw InvalidValueError(QStringLiteral("value out of range"));
}

// Sets a bool for a scope and puts back its old value on exit, also when an exception leaves the
// scope.
class TFlagRestore {
 public:
  TFlagRestore(bool& flag, bool value) : FFlag(flag), FOld(flag) { flag = value; }
  ~TFlagRestore() { FFlag = FOld; }

 private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

// ================================================================ image

TKelSpiritImage::~TKelSpiritImage() { UnlinkResource(); }

// Unlinks before FItem is cleared, so the spirit leaves the old resource's user list and no stale
// entry stays behind.
void TKelSpiritImage::ResetData() {
  UnlinkResource();
  FItem = TKelResLink();
  TKelControl::ResetData();
}

void TKelSpiritImage::VisitFields(TKelFieldVisitor& v) {
  TKelControl::VisitFields(v);
  v.Field("ImgResID", FItem);
}

// Removes this spirit only from the list FLinked names, and only while that item is alive. FLinked
// is cleared in every case.
void TKelSpiritImage::UnlinkResource() {
  if (TKelResLife* item = FLinked.Live())
    static_cast<TKelImgResRef*>(item)->SpiritImageList().removeAll(this);
  FLinked = TKelResLink();
}

// Returns early when already linked to the same live item, both null included. Otherwise it leaves
// the old list and joins the new item's list at most once.
void TKelSpiritImage::RelinkResource() {
  TKelResLife* item = FItem.Live();
  if (item == FLinked.Live()) return;
  UnlinkResource();
  if (!item) return;
  FLinked = FItem;
  QList<TKelSpirit*>& users = static_cast<TKelImgResRef*>(item)->SpiritImageList();
  if (!users.contains(this)) users.append(this);
}

int TKelSpiritImage::ImgResID() const {
  const TKelImgResRef* item = ImageItem();
  return item ? item->ResID() : 0;
}

// A missing lookup and an unknown ID both end in the same refusal key, and the spirit is left
// unchanged.
void TKelSpiritImage::SetImgResID(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("resource ID must be positive"));
  TKelResLookup* lookup = ResLookup();
  TKelImgResRef* item = lookup ? lookup->ImageItemByID(value) : nullptr;
  if (!item) throw TKelRefusal(QStringLiteral("InvSpirit_ResIDNotExist"));
  SetImageItem(item);
}

// Without an item or a project the change stops after relinking. Otherwise the spirit redraws, in
// Resource mode takes the new resource's size, and then re-applies its relative size and position.
void TKelSpiritImage::SetImageItem(TKelImgResRef* item) {
  Touch();
  FItem = TKelResLink(item);
  RelinkResource();
  if (!item || !Project()) return;
  if (FBitmap) Redraw();
  if (FSizeCalcMode == 2) ApplySizeCalcMode();
  ReapplyRelativeSize();
  ReapplyRelativePosition();
}

// Clears both links without editing any item's user list, then redraws with no source.
void TKelSpiritImage::ForgetImageItem() {
  FItem = TKelResLink();
  FLinked = TKelResLink();
  if (FBitmap) Redraw();
}

// In Resource mode FSizeParentID holds the image resource ID rather than a spirit ID, so it must
// follow the item's new ID; it is touched only when it differs.
void TKelSpiritImage::ImageItemIDChanged() {
  if (FSizeCalcMode != 2 || FSizeParentID == ImgResID()) return;
  Touch();
  FSizeParentID = ImgResID();
}

int TKelSpiritImage::GetDefaultWidth() const { return CurrentSpiritDefaults().ImageWidth; }
int TKelSpiritImage::GetDefaultHeight() const { return CurrentSpiritDefaults().ImageHeight; }

// A blank item counts as absent, so sizes fall back to the defaults.
bool TKelSpiritImage::HasUsableItem() const {
  const TKelImgResRef* item = ImageItem();
  return item && !item->IsBlank();
}

int TKelSpiritImage::GetResourceWidth() const {
  return HasUsableItem() ? ImageItem()->SingleFrameWidth() : GetDefaultWidth();
}

int TKelSpiritImage::GetResourceHeight() const {
  return HasUsableItem() ? ImageItem()->SingleFrameHeight() : GetDefaultHeight();
}

QImage TKelSpiritImage::SourcePicture() const {
  if (!HasUsableItem()) return QImage();
  return ImageItem()->Picture();
}

// The old source is freed first. The resource picture is taken if it is not null; otherwise the
// item's picture file is loaded when it exists. Without a source, a placeholder fills a bitmap of
// at least 1x1, so a width of 0 becomes 1.
void TKelSpiritImage::Redraw() {
  TKelControl::Redraw();
  if (!FBitmap) return;
  FBitmap->FreeSourceImage();
  if (const TKelImgResRef* item = ImageItem()) {
    const QImage picture = SourcePicture();
    if (!picture.isNull())
      FBitmap->SetSourceImage(picture);
    else if (QFileInfo::exists(item->PictureFile()))
      FBitmap->LoadFromFile(item->PictureFile());
  }
  if (FBitmap->HasSourceImage()) {
    DrawFrame();
  } else {
    if (!FBitmap->HasBitmap()) FBitmap->ResizeBitmap(std::max(1, FWidth), std::max(1, FHeight));
    FBitmap->FillPlaceholder();
  }
}

// The plain image always shows frame 1; the multi-frame kind supplies its own frame number.
void TKelSpiritImage::DrawFrame() {
  const TKelImgResRef* item = ImageItem();
  if (!FBitmap || !item) return;
  FBitmap->DrawFrame(1, item->HorzFrameCount(), item->SingleFrameHeight(),
                     item->SingleFrameWidth(), item->TotalFrameCount());
}

// True only when switching into mode 2 from another mode while the size differs from the resource.
// For example, 100x50 with a 64x64 resource gives true.
bool TKelSpiritImage::SizeModeChangesSize(int value) const {
  return value == 2 && value != FSizeCalcMode &&
         (FWidth != GetResourceWidth() || FHeight != GetResourceHeight());
}

// While the project loads, a change that would resize marks the spirit edited and reports it to
// the project. The range check comes after the same-value return.
void TKelSpiritImage::SetSizeCalcMode(int value) {
  if (value == FSizeCalcMode) return;
  CheckRange(value, 0, 2);
  TKelProject* project = Project();
  if (project && project->Loading() && SizeModeChangesSize(value)) {
    SetIsEdited(true);
    project->NoteLoadAdjusted(this);
  }
  StoreSizeCalcMode(value);
}

// Resource mode leaves the size parent's list, stores the resource ID in FSizeParentID, and pins
// both calc modes to 1 and both relative values to 10000.
void TKelSpiritImage::ApplySizeCalcMode() {
  if (FSizeCalcMode != 2) {
    TKelControl::ApplySizeCalcMode();
    return;
  }
  Touch();
  UnlinkSizeParent();
  FSizeParentID = ImgResID();
  FWidthCalcMode = FHeightCalcMode = 1;
  FSizeRelaWidth = FSizeRelaHeight = 10000;
  // Both sides change before either is judged against the resource size.
  const int w = GetResourceWidth(), h = GetResourceHeight();
  // An unchanged size calls no setters, so no change handlers run.
  if (w == FWidth && h == FHeight) return;
  // Setting FHeight first matters. With 100x50 and a 64x64 resource, SetWidth(64) runs
  // ResourceSizeCheck; it would see height 50 against 64 and drop the mode back to 0.
  FHeight = h;
  SetWidth(w);
  SetHeight(h);
}

// In Resource mode the relative width is not derived from geometry; it stays at the fixed 10000.
void TKelSpiritImage::RecalcSizeRelaWidth() {
  if (FSizeCalcMode != 2) {
    TKelControl::RecalcSizeRelaWidth();
  } else if (FSizeRelaWidth != 10000) {
    Touch();
    FSizeRelaWidth = 10000;
  }
}

void TKelSpiritImage::RecalcSizeRelaHeight() {
  if (FSizeCalcMode != 2) {
    TKelControl::RecalcSizeRelaHeight();
  } else if (FSizeRelaHeight != 10000) {
    Touch();
    FSizeRelaHeight = 10000;
  }
}

void TKelSpiritImage::ResourceSizeCheck() {
  // A manual resize ends the Resource mode.
  if (FSizeCalcMode == 2 && (FWidth != GetResourceWidth() || FHeight != GetResourceHeight()))
    SetSizeCalcMode(0);
}

// Runs the control's width handling, then the Resource-mode check.
void TKelSpiritImage::WidthChanged() {
  TKelControl::WidthChanged();
  ResourceSizeCheck();
}

void TKelSpiritImage::HeightChanged() {
  TKelControl::HeightChanged();
  ResourceSizeCheck();
}

// ================================================================ multi-frame

void TKelSpiritMultiFrame::ResetData() {
  TKelSpiritImage::ResetData();
  FFrame = 1;
}

void TKelSpiritMultiFrame::VisitFields(TKelFieldVisitor& v) {
  TKelSpiritImage::VisitFields(v);
  v.Field("Frame", FFrame);
}

// Frame numbers start at 1. Only the frame is redrawn, and only when a source image is already
// loaded.
void TKelSpiritMultiFrame::SetFrame(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("frame must be positive"));
  Touch();
  FFrame = value;
  if (ImageItem() && FBitmap && FBitmap->HasSourceImage()) DrawFrame();
}

void TKelSpiritMultiFrame::DrawFrame() {
  const TKelImgResRef* item = ImageItem();
  if (!FBitmap || !item) return;
  FBitmap->DrawFrame(FFrame, item->HorzFrameCount(), item->SingleFrameHeight(),
                     item->SingleFrameWidth(), item->TotalFrameCount());
}

// ================================================================ number

void TKelSpiritNumber::ResetData() {
  TKelSpiritImage::ResetData();
  FFrameText.clear();
}

void TKelSpiritNumber::VisitFields(TKelFieldVisitor& v) {
  TKelSpiritImage::VisitFields(v);
  v.Field("FrameText", FFrameText);
}

// Each character of FFrameText is mapped through the image's content to a frame and drawn side by
// side.
void TKelSpiritNumber::DrawFrame() {
  const TKelImgResRef* item = ImageItem();
  if (!FBitmap || !item) return;
  FBitmap->DrawTextFrames(FFrameText, item->ImageContent(), true, item->SingleFrameHeight(),
                          item->SingleFrameWidth(), item->TotalFrameCount(),
                          item->VertFrameCount(), item->HorzFrameCount());
}

// Width is the frame width times the mapped length. For example, 12-pixel frames and text mapping
// to 3 characters give 36. An empty mapping gives the whole image width.
int TKelSpiritNumber::GetResourceWidth() const {
  if (!HasUsableItem()) return GetDefaultWidth();
  const TKelImgResRef* item = ImageItem();
  const QString mapped = KelDraw::MapTextFrames(FFrameText, item->ImageContent(), nullptr);
  return mapped.isEmpty() ? item->ImageWidth() : item->SingleFrameWidth() * mapped.size();
}

int TKelSpiritNumber::GetResourceHeight() const {
  if (!HasUsableItem()) return GetDefaultHeight();
  const TKelImgResRef* item = ImageItem();
  const QString mapped = KelDraw::MapTextFrames(FFrameText, item->ImageContent(), nullptr);
  return mapped.isEmpty() ? item->ImageHeight() : item->SingleFrameHeight();
}

// In absolute mode with an item, the width each character takes is kept. Width 60 with old text
// "123" gives 20 each, so "12345" makes it 100. With no old text the width is split by the
// horizontal frame count, and empty new text takes that count (at least 1).
void TKelSpiritNumber::SetFrameText(const QString& value) {
  Touch();
  const TKelImgResRef* item = ImageItem();
  if (item && FSizeCalcMode == 0) {
    // Keep the width each character takes.
    const int horz = item->HorzFrameCount();
    const int oldLen = FFrameText.size();
    const int per = oldLen > 0 ? FWidth / oldLen : (horz > 0 ? FWidth / horz : FWidth);
    const int newWidth = per * (value.isEmpty() ? std::max(horz, 1) : value.size());
    // Stored before SetWidth so that width handlers already see the new text.
    FFrameText = value;
    SetWidth(newWidth);
  }
  FFrameText = value;
  if (item) {
    // In Resource mode this resizes to the resource width of the new text.
    ApplySizeCalcMode();
    if (FBitmap && FBitmap->HasSourceImage()) DrawFrame();
  }
}

// ================================================================ nine-grid

void TKelSpirit9Grid::ResetData() {
  TKelSpiritImage::ResetData();
  // Nine-grid spirits can be drag-resized by default.
  FCanDragSize = 1;
  FLeft = FTop = FRight = FBottom = 0;
}

void TKelSpirit9Grid::VisitFields(TKelFieldVisitor& v) {
  TKelSpiritImage::VisitFields(v);
  v.Field("LeftEdge", FLeft);
  v.Field("TopEdge", FTop);
  v.Field("RightEdge", FRight);
  v.Field("BottomEdge", FBottom);
}

// The shared setter for the four edges: negative values are refused, and any edge change causes a
// full redraw.
void TKelSpirit9Grid::SetEdge(int& edge, int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative edge"));
  Touch();
  edge = value;
  if (ImageItem() && FBitmap) Redraw();
}

void TKelSpirit9Grid::DrawFrame() {
  const TKelImgResRef* item = ImageItem();
  if (!FBitmap || !FBitmap->HasSourceImage() || !item) return;
  // With all edges zero the picture is drawn as a plain frame 1.
  if (FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0) {
    TKelSpiritImage::DrawFrame();
    return;
  }
  // Stretches the single frame to the spirit's current size around the fixed edges, then Changed
  // reports the edited bitmap.
  KelDraw::DrawNineGrid(FBitmap->MutableBitmap(), FBitmap->SourceImage(), item->SingleFrameWidth(),
                        item->SingleFrameHeight(), FWidth, FHeight, FLeft, FTop, FRight, FBottom);
  FBitmap->Changed();
}

// The nine-grid output depends on size, so every width change redraws.
void TKelSpirit9Grid::WidthChanged() {
  TKelSpiritImage::WidthChanged();
  if (FBitmap) Redraw();
}

void TKelSpirit9Grid::HeightChanged() {
  TKelSpiritImage::HeightChanged();
  if (FBitmap) Redraw();
}

// ================================================================ text

namespace {

// Copies the text fields into a drawing style: int flags become bools by being nonzero, and colors
// become unsigned.
KelDraw::TKelTextStyle StyleOf(const TKelSpiritText& t) {
  KelDraw::TKelTextStyle s;
  s.FontName = t.FontName();
  s.FontSize = t.FontSize();
  s.FontBold = t.FontBold() != 0;
  s.TextStyle = t.TextStyle();
  s.FontColor = static_cast<quint32>(t.FontColor());
  s.FontColorA = t.FontColorA();
  s.BackColor = static_cast<quint32>(t.BackColor());
  s.BackColorA = t.BackColorA();
  s.AlignHorz = t.AlignHorz();
  s.AlignVert = t.AlignVert();
  s.WordWrap = t.WordWrap() != 0;
  s.LineSpace = t.LineSpace();
  return s;
}

}  // namespace

// Defaults: font size 20, font alpha 255, back color 0xFFFFFF with alpha 0, auto-size on.
void TKelSpiritText::ResetData() {
  TKelControl::ResetData();
  FText.clear();
  FFontSize = 20;
  FFontBold = 0;
  FFontColor = 0;
  FFontColorA = 255;
  FBackColor = 0xFFFFFF;
  FBackColorA = 0;
  FAlignHorz = FAlignVert = 0;
  FAutoSize = 1;
  FTextStyle = FWordWrap = FLineSpace = 0;
  FAutoSizeCheck = true;
}

void TKelSpiritText::VisitFields(TKelFieldVisitor& v) {
  TKelControl::VisitFields(v);
  v.Field("Text", FText);
  v.Field("FontSize", FFontSize);
  v.Field("FontBold", FFontBold);
  v.Field("FontColor", FFontColor);
  v.Field("FontColorA", FFontColorA);
  v.Field("BackColor", FBackColor);
  v.Field("BackColorA", FBackColorA);
  v.Field("AlignHorz", FAlignHorz);
  v.Field("AlignVert", FAlignVert);
  v.Field("AutoSize", FAutoSize);
  v.Field("TextStyle", FTextStyle);
  v.Field("WordWrap", FWordWrap);
  v.Field("LineSpace", FLineSpace);
}

// The font name is not stored per spirit; it always comes from the current defaults.
QString TKelSpiritText::FontName() const { return CurrentSpiritDefaults().TxtFontName; }
QString TKelSpiritText::FontColorStr() const { return KelDraw::KelColorStr(static_cast<quint32>(FFontColor)); }
QString TKelSpiritText::BackColorStr() const { return KelDraw::KelColorStr(static_cast<quint32>(FBackColor)); }

QSize TKelSpiritText::MeasuredSize() const { return KelDraw::MeasureText(FText, StyleOf(*this)); }

// Skipped when auto-size is off or the text is empty. FAutoSizeCheck is false during both setters,
// so the change handlers neither redraw early nor switch auto-size off on the half-updated size.
void TKelSpiritText::ApplyAutoSize() {
  if (FAutoSize == 0 || FText.isEmpty()) return;
  TFlagRestore check(FAutoSizeCheck, false);
  const QSize size = MeasuredSize();
  SetWidth(size.width());
  SetHeight(size.height());
}

// The bitmap is resized to the spirit on every redraw; empty text shows a placeholder.
void TKelSpiritText::Redraw() {
  TKelControl::Redraw();
  if (!FBitmap) return;
  FBitmap->ResizeBitmap(FWidth, FHeight);
  if (FText.isEmpty())
    FBitmap->FillPlaceholder();
  else
    KelDraw::DrawText(FBitmap->MutableBitmap(), FText, StyleOf(*this));
  FBitmap->Changed();
}

// Font metrics changes pass true so the text is re-measured; color and alignment changes only
// redraw.
void TKelSpiritText::TextSettingChanged(bool autoSize) {
  if (autoSize) ApplyAutoSize();
  Redraw();
}

void TKelSpiritText::SetText(const QString& value) {
  Touch();
  FText = value;
  ApplyAutoSize();
  Redraw();
}

void TKelSpiritText::SetFontSize(int value) {
  if (value < 1) throw InvalidValueError(QStringLiteral("font size must be positive"));
  Touch();
  FFontSize = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetFontBold(int value) {
  Touch();
  FFontBold = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetTextStyle(int value) {
  CheckRange(value, 0, 4);
  Touch();
  FTextStyle = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetLineSpace(int value) {
  Touch();
  FLineSpace = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetFontColor(int value) {
  CheckRange(value, 0, 0xFFFFFF);
  Touch();
  FFontColor = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetFontColorA(int value) {
  CheckRange(value, 0, 255);
  Touch();
  FFontColorA = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetBackColor(int value) {
  CheckRange(value, 0, 0xFFFFFF);
  Touch();
  FBackColor = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetBackColorA(int value) {
  CheckRange(value, 0, 255);
  Touch();
  FBackColorA = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetAlignHorz(int value) {
  CheckRange(value, 0, 2);
  Touch();
  FAlignHorz = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetAlignVert(int value) {
  CheckRange(value, 0, 2);
  Touch();
  FAlignVert = value;
  TextSettingChanged(false);
}

// Turning auto-size on forces size mode 0 and word wrap off, then measures. Turning it off only
// stores the value.
void TKelSpiritText::SetAutoSize(int value) {
  Touch();
  FAutoSize = value;
  if (value == 0) return;
  SetSizeCalcMode(0);
  FWordWrap = 0;
  ApplyAutoSize();
  Redraw();
}

// Word wrap and auto-size exclude each other: wrap on clears auto-size, and both paths redraw.
void TKelSpiritText::SetWordWrap(int value) {
  Touch();
  FWordWrap = value;
  if (value == 0) {
    Redraw();
    return;
  }
  FAutoSize = 0;
  Redraw();
}

// Relative size mode 1 and auto-size exclude each other, so entering mode 1 clears auto-size.
void TKelSpiritText::SetSizeCalcMode(int value) {
  TKelControl::SetSizeCalcMode(value);
  if (FSizeCalcMode == 1 && FAutoSize != 0) {
    Touch();
    FAutoSize = 0;
  }
}

// Ignored during ApplyAutoSize. Otherwise a stale bitmap width redraws, and a width that differs
// from the measured text, such as a manual drag, ends auto-size without Touch.
void TKelSpiritText::WidthChanged() {
  TKelControl::WidthChanged();
  if (!FAutoSizeCheck) return;
  if (FBitmap && FBitmap->Bitmap().width() != FWidth) Redraw();
  if (FAutoSize != 0 && FWidth != MeasuredSize().width()) FAutoSize = 0;
}

void TKelSpiritText::HeightChanged() {
  TKelControl::HeightChanged();
  if (!FAutoSizeCheck) return;
  if (FBitmap && FBitmap->Bitmap().height() != FHeight) Redraw();
  if (FAutoSize != 0 && FHeight != MeasuredSize().height()) FAutoSize = 0;
}

void TKelSpiritText::SetName(const QString& value) {
  // The text follows the name while it is empty or still equals the old name; FName is compared
  // before the base setter changes it.
  if (FText.isEmpty() || FText == FName) SetText(value);
  TKelControl::SetName(value);
}

// ================================================================ image-text

TKelSpiritImageText::~TKelSpiritImageText() { UnlinkResource(); }

void TKelSpiritImageText::ResetData() {
  UnlinkResource();
  FItem = TKelResLink();
  TKelSpiritText::ResetData();
}

void TKelSpiritImageText::VisitFields(TKelFieldVisitor& v) {
  TKelSpiritText::VisitFields(v);
  v.Field("TxtResID", FItem);
}

void TKelSpiritImageText::UnlinkResource() {
  if (TKelResLife* item = FLinked.Live())
    static_cast<TKelTxtResRef*>(item)->SpiritImageTextList().removeAll(this);
  FLinked = TKelResLink();
}

void TKelSpiritImageText::RelinkResource() {
  TKelResLife* item = FItem.Live();
  if (item == FLinked.Live()) return;
  UnlinkResource();
  if (!item) return;
  FLinked = FItem;
  QList<TKelSpirit*>& users = static_cast<TKelTxtResRef*>(item)->SpiritImageTextList();
  if (!users.contains(this)) users.append(this);
}

// Skips the text kind's rule, so a new name never rewrites an image-text's text.
void TKelSpiritImageText::SetName(const QString& value) { TKelControl::SetName(value); }

int TKelSpiritImageText::GetDefaultWidth() const { return CurrentSpiritDefaults().ImgTxtWidth; }
int TKelSpiritImageText::GetDefaultHeight() const { return CurrentSpiritDefaults().ImgTxtHeight; }

int TKelSpiritImageText::TxtResID() const {
  const TKelTxtResRef* item = TextItem();
  return item ? item->ResID() : 0;
}

void TKelSpiritImageText::SetTxtResID(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("resource ID must be positive"));
  TKelResLookup* lookup = ResLookup();
  TKelTxtResRef* item = lookup ? lookup->TextItemByID(value) : nullptr;
  if (!item) throw TKelRefusal(QStringLiteral("InvSpirit_ResIDNotExist"));
  SetTextItem(item);
}

// Without an item only the links change. Otherwise the resource's style and text are copied in,
// with the font size at least 1, colors masked to 24 bits and alphas clamped to 0..255; the font
// name is left alone.
void TKelSpiritImageText::SetTextItem(TKelTxtResRef* item) {
  Touch();
  FItem = TKelResLink(item);
  RelinkResource();
  if (!item) return;
  FFontSize = std::max(1, item->FontSize());
  FFontBold = item->FontBold();
  FFontColor = static_cast<int>(item->FontColor() & 0xFFFFFF);
  FFontColorA = std::clamp(item->FontColorA(), 0, 255);
  FBackColor = static_cast<int>(item->BackColor() & 0xFFFFFF);
  FBackColorA = std::clamp(item->BackColorA(), 0, 255);
  FText = item->Text();
  ApplyAutoSize();
  Redraw();
}

// Clears both links without redrawing or editing a user list.
void TKelSpiritImageText::ForgetTextItem() {
  FItem = TKelResLink();
  FLinked = TKelResLink();
}

// ================================================================ panel

void TKelSpiritPanel::ResetData() {
  TKelControl::ResetData();
  FAlign = alTop;
  FSizeMode = smAbsolute;
  FSize = 100;
  FTransparent = 0;
}

void TKelSpiritPanel::VisitFields(TKelFieldVisitor& v) {
  TKelControl::VisitFields(v);
  v.Field("Align", FAlign);
  v.Field("SizeMode", FSizeMode);
  v.Field("Size", FSize);
  v.Field("Transparent", FTransparent);
}

// Panels are laid out per layer by the project; nothing happens without a project or a layer.
void TKelSpiritPanel::Relayout() {
  TKelProject* project = Project();
  if (project && FLayer) project->LayoutPanels(FLayer);
}

void TKelSpiritPanel::SetAlign(int value) {
  CheckRange(value, 0, 3);
  Touch();
  FAlign = value;
  Relayout();
}

void TKelSpiritPanel::SetSizeMode(int value) {
  CheckRange(value, 0, 2);
  Touch();
  FSizeMode = value;
  Relayout();
}

void TKelSpiritPanel::SetSize(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative panel size"));
  Touch();
  FSize = value;
  Relayout();
}

void TKelSpiritPanel::SetTransparent(int value) {
  Touch();
  FTransparent = value;
  Redraw();
}

void TKelSpiritPanel::Redraw() {
  TKelControl::Redraw();
  if (!FBitmap) return;
  KelDraw::DrawPanel(FBitmap->MutableBitmap(), FWidth, FHeight, FTransparent != 0);
  FBitmap->Changed();
}

// Moving between layers relays out the old layer (when different) and the new one.
void TKelSpiritPanel::LayerChanged(TKelLayer* oldLayer, TKelLayer* newLayer) {
  TKelProject* project = Project();
  if (!project) return;
  if (oldLayer && oldLayer != newLayer) project->LayoutPanels(oldLayer);
  if (newLayer) project->LayoutPanels(newLayer);
}

// A panel's index in its layer changes the layout, so the layer is laid out again.
void TKelSpiritPanel::IndexOfLayerChanged() { Relayout(); }
