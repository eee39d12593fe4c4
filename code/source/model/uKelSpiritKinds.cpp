#include "model/uKelSpiritKinds.h"

#include <QFileInfo>

#include "model/uKelBitmap.h"
#include "model/uKelDraw.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelResRef.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingLocal.h"

TKelSpiritDefaults& SpiritDefaults() {
  static TKelSpiritDefaults defaults;
  return defaults;
}

namespace {
const TKelSpiritDefaults* g_heldDefaults = nullptr;
}  // namespace

TKelSpiritDefaultsHold::TKelSpiritDefaultsHold()
    : FValues(CurrentSpiritDefaults()), FOuter(g_heldDefaults) {
  g_heldDefaults = &FValues;
}

TKelSpiritDefaultsHold::~TKelSpiritDefaultsHold() { g_heldDefaults = FOuter; }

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

void CheckRange(int value, int low, int high) {
  if (value < low || value > high) throw InvalidValueError(QStringLiteral("value out of range"));
}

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

TKelSpiritImage::~TKelSpiritImage() { SetImageItem(nullptr); }

void TKelSpiritImage::ResetData() {
  if (FItem) {
    FItem->SpiritImageList().removeAll(this);
    FItem = nullptr;
  }
  TKelControl::ResetData();
}

void TKelSpiritImage::SetIsEdited(bool value) {
  TKelControl::SetIsEdited(value);
  TKelProject* project = Project();
  if (FItem && FItem->IsShownInProperty() && project && project->Observers().ResWindow)
    project->Observers().ResWindow->ImageItemUsersChanged(FItem);
}

int TKelSpiritImage::ImgResID() const { return FItem ? FItem->ResID() : 0; }

void TKelSpiritImage::SetImgResID(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("resource ID must be positive"));
  TKelResLookup* lookup = ResLookup();
  TKelImgResRef* item = lookup ? lookup->ImageItemByID(value) : nullptr;
  if (!item) {
    ShowKelMsg(QStringLiteral("InvSpirit_ResIDNotExist"));
    return;
  }
  SetImageItem(item);
}

void TKelSpiritImage::SetImageItem(TKelImgResRef* item) {
  TKelProject* project = Project();
  if (FItem && FItem != item) {
    FItem->SpiritImageList().removeAll(this);
    if (FItem->IsShownInProperty() && project && project->Observers().ResWindow)
      project->Observers().ResWindow->ImageItemUsersChanged(FItem);
  }
  FItem = item;
  if (!item) return;
  if (!item->SpiritImageList().contains(this)) item->SpiritImageList().append(this);
  if (!project) return;
  if (FBitmap) Redraw();
  if (FSizeCalcMode == 2) ApplySizeCalcMode();
  ReapplyRelativeSize();
  ReapplyRelativePosition();
}

void TKelSpiritImage::ForgetImageItem() {
  FItem = nullptr;
  if (FBitmap) Redraw();
}

int TKelSpiritImage::GetDefaultWidth() const { return CurrentSpiritDefaults().ImageWidth; }
int TKelSpiritImage::GetDefaultHeight() const { return CurrentSpiritDefaults().ImageHeight; }

bool TKelSpiritImage::HasUsableItem() const { return FItem && !FItem->IsBlank(); }

int TKelSpiritImage::GetResourceWidth() const {
  return HasUsableItem() ? FItem->SingleFrameWidth() : GetDefaultWidth();
}

int TKelSpiritImage::GetResourceHeight() const {
  return HasUsableItem() ? FItem->SingleFrameHeight() : GetDefaultHeight();
}

QImage TKelSpiritImage::SourcePicture() const {
  if (!HasUsableItem()) return QImage();
  return FItem->Picture();
}

void TKelSpiritImage::Redraw() {
  TKelControl::Redraw();
  if (!FBitmap) return;
  FBitmap->FreeSourceImage();
  if (FItem) {
    const QImage picture = SourcePicture();
    if (!picture.isNull())
      FBitmap->SetSourceImage(picture);
    else if (QFileInfo::exists(FItem->PictureFile()))
      FBitmap->LoadFromFile(FItem->PictureFile());
  }
  if (FBitmap->HasSourceImage()) {
    DrawFrame();
  } else {
    if (!FBitmap->HasBitmap()) FBitmap->ResizeBitmap(std::max(1, FWidth), std::max(1, FHeight));
    FBitmap->FillPlaceholder();
  }
}

void TKelSpiritImage::DrawFrame() {
  if (!FBitmap || !FItem) return;
  FBitmap->DrawFrame(1, FItem->HorzFrameCount(), FItem->SingleFrameHeight(),
                     FItem->SingleFrameWidth(), FItem->TotalFrameCount());
}

void TKelSpiritImage::SetSizeCalcMode(int value) {
  if (value == FSizeCalcMode) return;
  CheckRange(value, 0, 2);
  if (!CanSetSizeCalcMode(value)) return;
  StoreSizeCalcMode(value);
}

bool TKelSpiritImage::CanSetSizeCalcMode(int value) {
  if (value != 2) return true;
  if (FWidth == GetResourceWidth() && FHeight == GetResourceHeight()) return true;
  TKelProject* project = Project();
  if (project && project->Loading()) return true;
  QString second = KelMsgText(QStringLiteral("Ask_ChangeSizeCalcM2"));
  if (project && project->Selection().Count() >= 2) second += QStringLiteral(" ID:") + QString::number(FID);
  if (!AskYesNo({KelMsgText(QStringLiteral("Ask_ChangeSizeCalcM1")), second})) return false;
  SetIsEdited(true);
  if (project && project->Observers().Design) project->Observers().Design->LoadChanged();
  return true;
}

void TKelSpiritImage::ApplySizeCalcMode() {
  if (FSizeCalcMode != 2) {
    TKelControl::ApplySizeCalcMode();
    return;
  }
  if (TKelControl* old = SizeParent()) old->SizeChildren().removeAll(this);
  FSizeParentID = ImgResID();
  FWidthCalcMode = FHeightCalcMode = 1;
  FSizeRelaWidth = FSizeRelaHeight = 10000;
  // Both sides change before either is judged against the resource size.
  const int w = GetResourceWidth(), h = GetResourceHeight();
  if (w == FWidth && h == FHeight) return;
  FHeight = h;
  SetWidth(w);
  SetHeight(h);
}

void TKelSpiritImage::RecalcSizeRelaWidth() {
  if (FSizeCalcMode == 2)
    FSizeRelaWidth = 10000;
  else
    TKelControl::RecalcSizeRelaWidth();
}

void TKelSpiritImage::RecalcSizeRelaHeight() {
  if (FSizeCalcMode == 2)
    FSizeRelaHeight = 10000;
  else
    TKelControl::RecalcSizeRelaHeight();
}

void TKelSpiritImage::ResourceSizeCheck() {
  // A manual resize ends the Resource mode.
  if (FSizeCalcMode == 2 && (FWidth != GetResourceWidth() || FHeight != GetResourceHeight()))
    SetSizeCalcMode(0);
}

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

void TKelSpiritMultiFrame::SetFrame(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("frame must be positive"));
  FFrame = value;
  if (FItem && FBitmap && FBitmap->HasSourceImage()) DrawFrame();
}

void TKelSpiritMultiFrame::DrawFrame() {
  if (!FBitmap || !FItem) return;
  FBitmap->DrawFrame(FFrame, FItem->HorzFrameCount(), FItem->SingleFrameHeight(),
                     FItem->SingleFrameWidth(), FItem->TotalFrameCount());
}

// ================================================================ number

void TKelSpiritNumber::ResetData() {
  TKelSpiritImage::ResetData();
  FFrameText.clear();
}

void TKelSpiritNumber::DrawFrame() {
  if (!FBitmap || !FItem) return;
  FBitmap->DrawTextFrames(FFrameText, FItem->ImageContent(), true, FItem->SingleFrameHeight(),
                          FItem->SingleFrameWidth(), FItem->TotalFrameCount(),
                          FItem->VertFrameCount(), FItem->HorzFrameCount());
}

int TKelSpiritNumber::GetResourceWidth() const {
  if (!HasUsableItem()) return GetDefaultWidth();
  const QString mapped = KelDraw::MapTextFrames(FFrameText, FItem->ImageContent(), nullptr);
  return mapped.isEmpty() ? FItem->ImageWidth() : FItem->SingleFrameWidth() * mapped.size();
}

int TKelSpiritNumber::GetResourceHeight() const {
  if (!HasUsableItem()) return GetDefaultHeight();
  const QString mapped = KelDraw::MapTextFrames(FFrameText, FItem->ImageContent(), nullptr);
  return mapped.isEmpty() ? FItem->ImageHeight() : FItem->SingleFrameHeight();
}

void TKelSpiritNumber::SetFrameText(const QString& value) {
  if (FItem && FSizeCalcMode == 0) {
    // Keep the width each character takes.
    const int horz = FItem->HorzFrameCount();
    const int oldLen = FFrameText.size();
    const int per = oldLen > 0 ? FWidth / oldLen : (horz > 0 ? FWidth / horz : FWidth);
    const int newWidth = per * (value.isEmpty() ? std::max(horz, 1) : value.size());
    FFrameText = value;
    SetWidth(newWidth);
  }
  FFrameText = value;
  if (FItem) {
    ApplySizeCalcMode();
    if (FBitmap && FBitmap->HasSourceImage()) DrawFrame();
  }
}

// ================================================================ nine-grid

void TKelSpirit9Grid::ResetData() {
  TKelSpiritImage::ResetData();
  FCanDragSize = 1;
  FLeft = FTop = FRight = FBottom = 0;
}

void TKelSpirit9Grid::SetEdge(int& edge, int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative edge"));
  edge = value;
  if (FItem && FBitmap) Redraw();
}

void TKelSpirit9Grid::DrawFrame() {
  if (!FBitmap || !FBitmap->HasSourceImage() || !FItem) return;
  if (FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0) {
    TKelSpiritImage::DrawFrame();
    return;
  }
  KelDraw::DrawNineGrid(FBitmap->MutableBitmap(), FBitmap->SourceImage(), FItem->SingleFrameWidth(),
                        FItem->SingleFrameHeight(), FWidth, FHeight, FLeft, FTop, FRight, FBottom);
  FBitmap->Changed();
}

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

QString TKelSpiritText::FontName() const { return CurrentSpiritDefaults().TxtFontName; }
QString TKelSpiritText::FontColorStr() const { return KelDraw::KelColorStr(static_cast<quint32>(FFontColor)); }
QString TKelSpiritText::BackColorStr() const { return KelDraw::KelColorStr(static_cast<quint32>(FBackColor)); }

QSize TKelSpiritText::MeasuredSize() const { return KelDraw::MeasureText(FText, StyleOf(*this)); }

void TKelSpiritText::ApplyAutoSize() {
  if (FAutoSize == 0 || FText.isEmpty()) return;
  TFlagRestore check(FAutoSizeCheck, false);
  const QSize size = MeasuredSize();
  SetWidth(size.width());
  SetHeight(size.height());
}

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

void TKelSpiritText::TextSettingChanged(bool autoSize) {
  if (autoSize) ApplyAutoSize();
  Redraw();
}

void TKelSpiritText::SetText(const QString& value) {
  FText = value;
  ApplyAutoSize();
  Redraw();
  RefreshRows();
}

void TKelSpiritText::SetFontSize(int value) {
  if (value < 1) throw InvalidValueError(QStringLiteral("font size must be positive"));
  FFontSize = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetFontBold(int value) {
  FFontBold = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetTextStyle(int value) {
  CheckRange(value, 0, 4);
  FTextStyle = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetLineSpace(int value) {
  FLineSpace = value;
  TextSettingChanged(true);
}

void TKelSpiritText::SetFontColor(int value) {
  CheckRange(value, 0, 0xFFFFFF);
  FFontColor = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetFontColorA(int value) {
  CheckRange(value, 0, 255);
  FFontColorA = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetBackColor(int value) {
  CheckRange(value, 0, 0xFFFFFF);
  FBackColor = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetBackColorA(int value) {
  CheckRange(value, 0, 255);
  FBackColorA = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetAlignHorz(int value) {
  CheckRange(value, 0, 2);
  FAlignHorz = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetAlignVert(int value) {
  CheckRange(value, 0, 2);
  FAlignVert = value;
  TextSettingChanged(false);
}

void TKelSpiritText::SetAutoSize(int value) {
  FAutoSize = value;
  if (value == 0) return;
  SetSizeCalcMode(0);
  FWordWrap = 0;
  ApplyAutoSize();
  Redraw();
  RefreshProps({QStringLiteral("SizeCalcMode"), QStringLiteral("WordWrap")});
}

void TKelSpiritText::SetWordWrap(int value) {
  FWordWrap = value;
  if (value == 0) {
    Redraw();
    return;
  }
  FAutoSize = 0;
  Redraw();
  RefreshProps({QStringLiteral("AutoSize")});
}

void TKelSpiritText::SetSizeCalcMode(int value) {
  TKelControl::SetSizeCalcMode(value);
  if (FSizeCalcMode == 1 && FAutoSize != 0) {
    FAutoSize = 0;
    RefreshProps({QStringLiteral("AutoSize")});
  }
}

void TKelSpiritText::WidthChanged() {
  TKelControl::WidthChanged();
  if (!FAutoSizeCheck) return;
  if (FBitmap && FBitmap->Bitmap().width() != FWidth) Redraw();
  if (FAutoSize != 0 && FWidth != MeasuredSize().width()) {
    FAutoSize = 0;
    RefreshProps({QStringLiteral("AutoSize")});
  }
}

void TKelSpiritText::HeightChanged() {
  TKelControl::HeightChanged();
  if (!FAutoSizeCheck) return;
  if (FBitmap && FBitmap->Bitmap().height() != FHeight) Redraw();
  if (FAutoSize != 0 && FHeight != MeasuredSize().height()) {
    FAutoSize = 0;
    RefreshProps({QStringLiteral("AutoSize")});
  }
}

void TKelSpiritText::SetName(const QString& value) {
  if (FText.isEmpty() || FText == FName) SetText(value);
  TKelControl::SetName(value);
  RefreshProps({QStringLiteral("Text")});
}

// ================================================================ image-text

TKelSpiritImageText::~TKelSpiritImageText() { SetTextItem(nullptr); }

void TKelSpiritImageText::ResetData() {
  if (FItem) {
    FItem->SpiritImageTextList().removeAll(this);
    FItem = nullptr;
  }
  TKelSpiritText::ResetData();
}

void TKelSpiritImageText::SetName(const QString& value) { TKelControl::SetName(value); }

void TKelSpiritImageText::SetIsEdited(bool value) {
  TKelSpiritText::SetIsEdited(value);
  TKelProject* project = Project();
  if (FItem && project && project->Observers().ResWindow)
    project->Observers().ResWindow->TextItemUsersChanged(FItem);
}

int TKelSpiritImageText::GetDefaultWidth() const { return CurrentSpiritDefaults().ImgTxtWidth; }
int TKelSpiritImageText::GetDefaultHeight() const { return CurrentSpiritDefaults().ImgTxtHeight; }

int TKelSpiritImageText::TxtResID() const { return FItem ? FItem->ResID() : 0; }

void TKelSpiritImageText::SetTxtResID(int value) {
  if (value <= 0) throw InvalidValueError(QStringLiteral("resource ID must be positive"));
  TKelResLookup* lookup = ResLookup();
  TKelTxtResRef* item = lookup ? lookup->TextItemByID(value) : nullptr;
  if (!item) {
    ShowKelMsg(QStringLiteral("InvSpirit_ResIDNotExist"));
    return;
  }
  SetTextItem(item);
}

void TKelSpiritImageText::SetTextItem(TKelTxtResRef* item) {
  if (FItem && FItem != item) FItem->SpiritImageTextList().removeAll(this);
  FItem = item;
  if (!item) return;
  if (!item->SpiritImageTextList().contains(this)) item->SpiritImageTextList().append(this);
  FFontSize = std::max(1, item->FontSize());
  FFontBold = item->FontBold();
  FFontColor = static_cast<int>(item->FontColor() & 0xFFFFFF);
  FFontColorA = std::clamp(item->FontColorA(), 0, 255);
  FBackColor = static_cast<int>(item->BackColor() & 0xFFFFFF);
  FBackColorA = std::clamp(item->BackColorA(), 0, 255);
  FText = item->Text();
  ApplyAutoSize();
  Redraw();
  RefreshRows();
}

void TKelSpiritImageText::ForgetTextItem() { FItem = nullptr; }

// ================================================================ panel

void TKelSpiritPanel::ResetData() {
  TKelControl::ResetData();
  FAlign = alTop;
  FSizeMode = smAbsolute;
  FSize = 100;
  FTransparent = 0;
}

void TKelSpiritPanel::Relayout() {
  TKelProject* project = Project();
  if (project && FLayer) project->LayoutPanels(FLayer);
}

void TKelSpiritPanel::SetAlign(int value) {
  CheckRange(value, 0, 3);
  FAlign = value;
  Relayout();
}

void TKelSpiritPanel::SetSizeMode(int value) {
  CheckRange(value, 0, 2);
  FSizeMode = value;
  Relayout();
}

void TKelSpiritPanel::SetSize(int value) {
  if (value < 0) throw InvalidValueError(QStringLiteral("negative panel size"));
  FSize = value;
  Relayout();
}

void TKelSpiritPanel::SetTransparent(int value) {
  FTransparent = value;
  Redraw();
}

void TKelSpiritPanel::Redraw() {
  TKelControl::Redraw();
  if (!FBitmap) return;
  KelDraw::DrawPanel(FBitmap->MutableBitmap(), FWidth, FHeight, FTransparent != 0);
  FBitmap->Changed();
}

void TKelSpiritPanel::LayerChanged(TKelLayer* oldLayer, TKelLayer* newLayer) {
  TKelProject* project = Project();
  if (!project) return;
  if (oldLayer && oldLayer != newLayer) project->LayoutPanels(oldLayer);
  if (newLayer) project->LayoutPanels(newLayer);
}

void TKelSpiritPanel::IndexOfLayerChanged() { Relayout(); }
