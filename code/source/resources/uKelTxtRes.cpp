/*
 * Text items keep their text and style as fields, render them through the KelDraw text routines
 * into a source image, and paint that image into their grid cell. The collection lays the cells
 * out in a stretching grid and creates items while a file is read. Each style setter marks the
 * render stale, redraws the thumbnail unless redraw is suspended, and passes the item again to
 * each image-text spirit in its users list. ReadElement returns a new item with redraw off, and
 * ElementRead turns it back on, which draws it once.
 */
#include "resources/uKelTxtRes.h"

#include <QPainter>
#include <algorithm>

#include "model/uKelDraw.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uSettingLocal.h"

TKelTxtResItem::TKelTxtResItem() = default;

TKelTxtResItem::~TKelTxtResItem() {
  // The loop walks a copy, so it stays valid whatever ForgetTextItem does to FUsers, the list that
  // SpiritImageTextList hands out by reference.
  const QList<TKelSpirit*> users = FUsers;
  for (TKelSpirit* spirit : users)
    if (auto* text = qobject_cast<TKelSpiritImageText*>(spirit)) text->ForgetTextItem();
}

QString TKelTxtResItem::FontName() {
  // Without local settings the font name is empty. DrawThumb and LoadContent compare this name
  // with the one the text was rendered in.
  return App().Local ? App().Local->TxtFontName() : QString();
}

void TKelTxtResItem::StyleChanged() {
  // The render is marked stale even while redraw is off, so the next DrawThumb or LoadContent
  // renders the text again.
  FRenderStale = true;
  if (FRedraw) DrawThumb();
  // Image-text spirits showing this text re-read it.
  const QList<TKelSpirit*> users = FUsers;
  for (TKelSpirit* spirit : users)
    if (auto* text = qobject_cast<TKelSpiritImageText*>(spirit)) text->SetTextItem(this);
}

// Image-text spirits write the text's new ID into their layer files.
void TKelTxtResItem::IDChanged() {
  // Unlike the other loops, this one marks every user and does not check for the image-text class.
  for (TKelSpirit* spirit : FUsers) spirit->SetIsEdited(true);
}

void TKelTxtResItem::SetText(const QString& value) {
  FText = value;
  // Empty follows the text, so an empty string empties the item.
  SetEmpty(value.isEmpty());
  StyleChanged();
  // The caption is redrawn only when the item has an ID other than -1.
  if (ID() != -1) DrawCaption();
}

void TKelTxtResItem::SetFontSize(int value) {
  FFontSize = value;
  StyleChanged();
}

void TKelTxtResItem::SetFontBold(int value) {
  FFontBold = value;
  StyleChanged();
}

void TKelTxtResItem::SetFontColor(quint32 value) {
  // Only the low three bytes are kept, so 0x12345678 is stored as 0x345678. Alpha is held
  // separately.
  FFontColor = value & 0xFFFFFF;
  StyleChanged();
}

void TKelTxtResItem::SetFontColorA(int value) {
  // Out-of-range alpha is clamped, so 300 becomes 255 and -5 becomes 0.
  FFontColorA = std::clamp(value, 0, 255);
  StyleChanged();
}

void TKelTxtResItem::SetBackColor(quint32 value) {
  FBackColor = value & 0xFFFFFF;
  StyleChanged();
}

void TKelTxtResItem::SetBackColorA(int value) {
  FBackColorA = std::clamp(value, 0, 255);
  StyleChanged();
}

QString TKelTxtResItem::FontColorStr() const { return KelDraw::KelColorStr(FFontColor); }
QString TKelTxtResItem::BackColorStr() const { return KelDraw::KelColorStr(FBackColor); }

void TKelTxtResItem::SetRedraw(bool value) {
  FRedraw = value;
  // Turning redraw on draws at once, so the setters called while it was off end in a single draw.
  if (value) DrawThumb();
}

void TKelTxtResItem::ResetStyle() {
  // These are the same values as the field initialisers. No redraw happens here; Clear calls
  // StyleChanged afterwards.
  FText.clear();
  FFontSize = 20;
  FFontBold = 0;
  FFontColor = 0;
  FFontColorA = 255;
  FBackColor = 0xFFFFFF;
  FBackColorA = 0;
}

bool TKelTxtResItem::Clear() {
  // The base class's result is returned unchanged, after the style is reset and redrawn.
  const bool wasFilled = TKelResItem::Clear();
  ResetStyle();
  StyleChanged();
  return wasFilled;
}

QImage TKelTxtResItem::RenderText() const { return RenderText(FontName()); }

QImage TKelTxtResItem::RenderText(const QString& fontName) const {
  KelDraw::TKelTextStyle style;
  style.FontName = fontName;
  style.FontSize = FFontSize;
  style.FontBold = FFontBold != 0;
  style.FontColor = FFontColor;
  style.FontColorA = FFontColorA;
  style.BackColor = FBackColor;
  style.BackColorA = FBackColorA;
  // The image is sized to the measured text. If it is still null after resizing, nothing is drawn
  // and the null image is returned.
  const QSize size = KelDraw::MeasureText(FText, style);
  QImage image;
  KelDraw::ResizeImage(image, size.width(), size.height());
  if (!image.isNull()) KelDraw::DrawText(image, FText, style);
  return image;
}

void TKelTxtResItem::DrawThumb() {
  // Without a bitmap nothing is drawn, not even by the base class.
  if (!HasBitmap()) return;
  if (Empty()) {
    FreeSourceImage();
  } else {
    const QString font = FontName();
    // The text is rendered again only when it is stale, when there is no source image yet, or when
    // the program's font has changed.
    if (FRenderStale || !HasSourceImage() || font != FRenderedFont) {
      SetSourceImage(RenderText(font));
      FRenderStale = false;
      FRenderedFont = font;
    }
    const QRect area = PictureArea();
    if (!area.isEmpty()) {
      QPainter p(&MutableBitmap());
      // Source mode first replaces the cell area with opaque white, alpha included. The background
      // is then blended over it with its own alpha, so a background alpha of 0 leaves the cell
      // white.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(area, QColor(KelDraw::KelColor(0xFFFFFF, 255)));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
      p.fillRect(area, KelDraw::KelColor(FBackColor, FBackColorA));
    }
  }
  TKelResItem::DrawThumb();
}

bool TKelTxtResItem::LoadContent() {
  // The cell size is truncated to whole pixels before it is compared with the bitmap.
  const int w = int(CellLocation.width()), h = int(CellLocation.height());
  const bool sized = HasBitmap() && Bitmap().width() == w && Bitmap().height() == h;
  // An empty item counts as rendered, because it has no picture to render.
  const bool rendered = Empty() || (HasSourceImage() && !FRenderStale && FRenderedFont == FontName());
  if (sized && rendered) return true;
  if (!sized) ResizeBitmap(w, h);
  DrawAll();
  // This always returns true, whether or not anything was drawn.
  return true;
}

QStringList TKelTxtResItem::PropNames() const {
  return TKelResItem::PropNames() +
         QStringList{"Text",       "FontName",   "FontSize",     "FontBold",   "FontColor",
                     "FontColorR", "FontColorG", "FontColorB",   "FontColorA", "FontColorStr",
                     "BackColor",  "BackColorR", "BackColorG",   "BackColorB", "BackColorA",
                     "BackColorStr"};
}

QVariant TKelTxtResItem::GetProp(const QString& name) const {
  // The R, G and B values read red from the lowest byte. For example, FontColor 0x0080FF gives R
  // 255, G 128 and B 0.
  if (name == QLatin1String("Text")) return FText;
  if (name == QLatin1String("FontName")) return FontName();
  if (name == QLatin1String("FontSize")) return FFontSize;
  if (name == QLatin1String("FontBold")) return FFontBold;
  if (name == QLatin1String("FontColor")) return FFontColor;
  if (name == QLatin1String("FontColorR")) return FFontColor & 0xFF;
  if (name == QLatin1String("FontColorG")) return (FFontColor >> 8) & 0xFF;
  if (name == QLatin1String("FontColorB")) return (FFontColor >> 16) & 0xFF;
  if (name == QLatin1String("FontColorA")) return FFontColorA;
  if (name == QLatin1String("FontColorStr")) return FontColorStr();
  if (name == QLatin1String("BackColor")) return FBackColor;
  if (name == QLatin1String("BackColorR")) return FBackColor & 0xFF;
  if (name == QLatin1String("BackColorG")) return (FBackColor >> 8) & 0xFF;
  if (name == QLatin1String("BackColorB")) return (FBackColor >> 16) & 0xFF;
  if (name == QLatin1String("BackColorA")) return FBackColorA;
  if (name == QLatin1String("BackColorStr")) return BackColorStr();
  return TKelResItem::GetProp(name);
}

void TKelTxtResItem::SetProp(const QString& name, const QString& text) {
  // Only the stored values can be set here. FontName and the R, G, B and Str names go to the base
  // class.
  if (name == QLatin1String("Text"))
    SetText(text);
  else if (name == QLatin1String("FontSize"))
    SetFontSize(ToInt(text));
  else if (name == QLatin1String("FontBold"))
    SetFontBold(ToInt(text));
  else if (name == QLatin1String("FontColor"))
    SetFontColor(quint32(ToInt(text)));
  else if (name == QLatin1String("FontColorA"))
    SetFontColorA(ToInt(text));
  else if (name == QLatin1String("BackColor"))
    SetBackColor(quint32(ToInt(text)));
  else if (name == QLatin1String("BackColorA"))
    SetBackColorA(ToInt(text));
  else
    TKelResItem::SetProp(name, text);
}

// ---------------------------------------------------------------- collection

TKelTxtRes::TKelTxtRes() : TKelRes(10, 360, 80, 10, 2, 10, true) {}

TKelTxtRes::~TKelTxtRes() { ClearAll(); }

const TKelResKind& TKelTxtRes::TextKind() {
  static const TKelResKind kind{
      "TKelTxtResItem",   "ResText.xml",          "TextRes.xml", "TextResList", "TextRes",
      QString(),          "quolvex_GameTxt.json", "GameTxtList", "ResText",     "TextRes",
      "AskDelAsk_TxtRes", "TextRes",              "TxtResStartID"};
  return kind;
}

void TKelTxtRes::AppendBlank() {
  auto* item = new TKelTxtResItem;
  AddItem(item);
  item->DrawAll();
}

void TKelTxtRes::PlaceItem(TKelResItem* item) {
  // For example, with a viewport 800 wide, margin 10, gap 10 and two columns, each cell is (800 -
  // 20 - 10) / 2 = 385 wide. A viewport too narrow for that gives width 0.
  const int cols = ColCount();
  // Before the canvas reports its width the nominal width stands in.
  const int w = ViewportWidth() > 0
                    ? std::max((ViewportWidth() - 2 * Margin - (cols - 1) * HorzGap) / cols, 0)
                    : CellWidth;
  // IDs start at 1, so with two columns ID 3 lands in row 1, column 0.
  const int r = (item->ID() - 1) / cols;
  const int c = (item->ID() - 1) % cols;
  item->CellLocation = QRectF(Margin + c * (w + HorzGap), Margin + r * (CellHeight + VertGap), w,
                              CellHeight);
  item->DrawAll();
}

TKelTxtResItem* TKelTxtRes::AddNew(bool select, int startID) {
  // A startID of zero or less is treated as 1. With Count 3 and startID 7, blanks 4 to 6 are
  // appended and the new item is 7. With Count 9, no blanks are added and the new item is 10.
  if (startID <= 0) startID = 1;
  while (Count() < startID - 1) AppendBlank();
  auto* item = new TKelTxtResItem;
  AddItem(item);
  if (select) SelectItem(item);
  return item;
}

TKelResItem* TKelTxtRes::ReadElement(TResElement&, bool&) {
  // The element is not examined here. The item simply takes the next ID, with no filler blanks.
  TKelTxtResItem* item = AddNew(false, 1);
  item->SetRedraw(false);
  return item;
}

bool TKelTxtRes::AssignsSaved(const TKelResItem*, const TResElement& element) const {
  // An element counts as holding saved content only when its "Text" value is not empty.
  return !element.Text("Text").isEmpty();
}

void TKelTxtRes::ElementRead(TKelResItem* item) {
  // The cast holds only for items made by ReadElement.
  static_cast<TKelTxtResItem*>(item)->SetRedraw(true);
}
