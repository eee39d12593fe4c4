/*
 * Shared machinery for the resource browser. TResElement reads and writes attributes of one
 * pugixml node, passing values through its file's Text conversion. TKelResItem is one grid cell
 * drawn into a layer bitmap, with its border, caption and thumbnail, its property access and its
 * ID changes. TKelRes keeps the items in FItems so that the item with ID n sits at index n - 1,
 * and lays them out in columns that fit the viewport. It keeps bitmaps only for the rows in view,
 * turns mouse and key input into a selection with an anchor, and moves items by exchanging
 * positions.
 */
#include "resources/uKelRes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "model/uKelBase.h"
#include "model/uKelDraw.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

// A missing attribute gives an empty string; a present value is converted by the file and trimmed.
QString TResElement::Text(const char* name) const {
  const pugi::xml_attribute attribute = FNode.attribute(name);
  return attribute ? FFile.Text(attribute.value()).trimmed() : QString();
}

// A missing or unparseable value gives def.
int TResElement::Int(const char* name, int def) const { return StrToIntDef(Text(name), def); }

// Reuses an existing attribute, so repeated calls never duplicate it.
void TResElement::SetInt(const char* name, int value) {
  pugi::xml_attribute attribute = FNode.attribute(name);
  if (!attribute) attribute = FNode.append_attribute(name);
  attribute.set_value(value);
}

// Values are converted by the file but, unlike Text, not trimmed.
QList<QPair<QString, QString>> TResElement::Attributes() const {
  QList<QPair<QString, QString>> list;
  for (pugi::xml_attribute a = FNode.first_attribute(); a; a = a.next_attribute())
    list.append({QString::fromUtf8(a.name()), FFile.Text(a.value())});
  return list;
}

// When no message exists for the key, the key itself is shown.
QString ResMsg(const QString& key) {
  const QString text = GetMsg(key);
  return text.isEmpty() ? key : text;
}

namespace {

// Without a GUI application there is no palette, so a fixed blue is used.
QColor HighlightColor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QGuiApplication::palette().color(QPalette::Highlight);
  return QColor(0, 120, 215);
}

QFont CaptionFont() {
  QFont font;
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

const QColor kEmptyMark(255, 0, 255);

}  // namespace

// ---------------------------------------------------------------- item

TKelResItem::TKelResItem() = default;
TKelResItem::~TKelResItem() = default;

// Pads to at least five digits: 7 gives "00007", while longer numbers are kept whole.
QString TKelResItem::IDText(int id) { return QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0')); }

// Sets the ID without checks or redrawing; only AddItem calls this.
void TKelResItem::AttachTo(TKelRes* collection, int id) {
  FCollection = collection;
  FID = id;
}

void TKelResItem::SetName(const QString& value) {
  FName = value;
  DrawCaption();
}

// The border and the caption both use the highlight colour, so both are redrawn.
void TKelResItem::SetSelected(bool value) {
  TKelBitmap::SetSelected(value);
  DrawBorder();
  DrawCaption();
}

// An existing bitmap is kept; a new one starts white.
void TKelResItem::EnsureLayerBitmap(int width, int height) {
  if (HasBitmap()) return;
  ResizeBitmap(width, height);
  if (HasBitmap()) KelDraw::FillImage(MutableBitmap(), 0xFFFFFFFF);
}

// The empty flag follows the load result, so a failed load leaves the item empty.
bool TKelResItem::LoadFromFile(const QString& path) {
  const bool ok = TKelBitmap::LoadFromFile(path);
  FEmpty = !ok;
  if (HasBitmap()) DrawAll();
  return ok;
}

// Returns false when the item was already empty. Otherwise the picture is freed and the cell is
// redrawn with the empty mark.
bool TKelResItem::Clear() {
  if (FEmpty) return false;
  FEmpty = true;
  FreeSourceImage();
  if (HasBitmap()) DrawAll();
  return true;
}

// The area inside the border strips and insets, with one extra pixel on the left and top. It never
// has a negative size.
QRect TKelResItem::PictureArea(int w, int h) const {
  const int left = BorderWidth + LeftInset + 1;
  const int top = BorderWidth + TopInset + 1;
  const int right = w - RightInset - BorderWidth;
  const int bottom = h - CaptionHeight - BorderWidth;
  return QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

QRect TKelResItem::PictureArea() const {
  return HasBitmap() ? PictureArea(Bitmap().width(), Bitmap().height()) : QRect();
}

// The white fill has to come first, because the other three steps only paint over parts of the
// cell.
void TKelResItem::DrawAll() {
  if (!HasBitmap()) return;
  KelDraw::FillImage(MutableBitmap(), 0xFFFFFFFF);
  DrawBorder();
  DrawCaption();
  DrawThumb();
}

// Four strips of width bw run from the insets down to the top of the caption band. When the item
// is unselected, white paints over any old highlight.
void TKelResItem::DrawBorder() {
  if (!HasBitmap()) return;
  const int w = Bitmap().width(), h = Bitmap().height();
  const int bw = BorderWidth;
  const int bottom = h - CaptionHeight;
  QPainter p(&MutableBitmap());
  const QColor fill = Selected() ? HighlightColor() : QColor(Qt::white);
  p.fillRect(QRect(QPoint(LeftInset, TopInset), QPoint(LeftInset + bw - 1, bottom - 1)), fill);
  p.fillRect(QRect(QPoint(LeftInset, TopInset), QPoint(w - RightInset - 1, TopInset + bw - 1)), fill);
  p.fillRect(QRect(QPoint(w - RightInset - bw, TopInset), QPoint(w - RightInset - 1, bottom - 1)),
             fill);
  p.fillRect(QRect(QPoint(LeftInset, bottom - bw), QPoint(w - RightInset - 1, bottom - 1)), fill);
  if (!Selected()) {
    // One-pixel outline just inside the frame strips.
    p.setPen(QColor(0x7F, 0x7F, 0x7F));
    p.drawRect(QRect(QPoint(LeftInset + bw, TopInset + bw),
                     QPoint(w - RightInset - bw - 1, bottom - bw - 1)));
  }
  p.end();
  Changed();
}

// The band keeps a one-pixel margin. The text is the ID alone for empty or unnamed items, or "ID -
// Name", centred and clipped to the band.
void TKelResItem::DrawCaption() {
  if (!HasBitmap()) return;
  const int w = Bitmap().width(), h = Bitmap().height();
  const QRect band(1, h - CaptionHeight + 1, std::max(w - 2, 0), std::max(CaptionHeight - 2, 0));
  QPainter p(&MutableBitmap());
  p.fillRect(band, Qt::white);
  const QString text = (FEmpty || FName.isEmpty()) ? QString::number(FID)
                                                   : QString::number(FID) + " - " + FName;
  const QFont font = CaptionFont();
  p.setFont(font);
  const QFontMetrics fm(font);
  const int boxW = std::min(band.width(), fm.horizontalAdvance(text) + 1);
  const int boxH = std::min(band.height(), fm.height());
  const QRect box(band.left() + (band.width() - boxW) / 2, band.top(), boxW, boxH);
  if (Selected()) {
    p.fillRect(box, HighlightColor());
    p.setPen(Qt::white);
  } else {
    p.setPen(Qt::black);
  }
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  p.end();
  Changed();
}

void TKelResItem::DrawThumb() {
  if (!HasBitmap()) return;
  const QRect area = PictureArea();
  if (area.isEmpty()) return;
  QPainter p(&MutableBitmap());
  if (FEmpty || !HasSourceImage()) {
    p.fillRect(area, kEmptyMark);
    p.end();
    Changed();
    return;
  }
  // The picture is scaled to fit while keeping its aspect ratio and is never enlarged. For an area
  // of 100x80 and a picture of 200x100: 100/80 = 1.25 < 200/100 = 2, so the box is 100x50, centred
  // 15 pixels down. qint64 keeps the products from overflowing.
  const int d = area.width(), e = area.height();
  const int w = SourceImage().width(), h = SourceImage().height();
  int bw = w, bh = h;
  if (!(d >= w && e >= h)) {
    if (double(h) / e >= double(w) / d) {
      bh = e;
      bw = int(qint64(e) * w / h);
    } else {
      bw = d;
      bh = int(qint64(d) * h / w);
    }
  }
  const QRect box(area.left() + (d - bw) / 2, area.top() + (e - bh) / 2, bw, bh);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(box, SourceImage());
  p.end();
  Changed();
}

// Surrounding spaces are allowed; anything else that is not an integer raises.
int TKelResItem::ToInt(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw InvalidValueError(text);
  return v;
}

QStringList TKelResItem::PropNames() const {
  return {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Description")};
}

QVariant TKelResItem::GetProp(const QString& name) const {
  if (name == QLatin1String("ID")) return FID;
  if (name == QLatin1String("Name")) return FName;
  if (name == QLatin1String("Description")) return Description;
  return QVariant();
}

// Unknown names raise rather than being ignored.
void TKelResItem::SetProp(const QString& name, const QString& text) {
  if (name == QLatin1String("ID"))
    SetID(ToInt(text));
  else if (name == QLatin1String("Name"))
    SetName(text);
  else if (name == QLatin1String("Description"))
    Description = text;
  else
    throw InvalidValueError(name);
}

QString TKelResItem::PropText(const QString& name) const { return GetProp(name).toString(); }

// Valid IDs are 1 to 9999. Zero or less raises InvalidValueError, and 10000 or more raises a
// refusal.
void TKelResItem::CheckID(int value) {
  if (value <= 0) throw InvalidValueError(QString::number(value));
  if (value >= 10000) throw TKelRefusal(QStringLiteral("InvRes_IdOversize"));
}

// An FID of -1 means the item has no ID yet, so the value is taken directly. Later changes go
// through ChangeID with exchange, and the same ID or a missing collection is ignored.
void TKelResItem::SetID(int value) {
  CheckID(value);
  if (FID == -1) {
    FID = value;
    DrawCaption();
    return;
  }
  if (value == FID || !FCollection) return;
  ChangeID(value, icExchange);
}

// True only when a different item exists at that ID and holds content.
bool TKelResItem::TargetHasContent(int value) const {
  const TKelResItem* other = FCollection ? FCollection->ItemByID(value) : nullptr;
  return other && other != this && !other->Empty();
}

// The collection grows with blanks up to value first: with 12 items, 15 appends 3. With
// icOverwrite the target is cleared, and the swap then gives this item the new ID and the other
// item the old one.
void TKelResItem::ChangeID(int value, TIDChange how) {
  CheckID(value);
  TKelRes* res = FCollection;
  if (!res || value == FID) return;
  if (res->Count() < value) {
    while (res->Count() < value) res->AppendBlank();
    res->UpdateScrollHeight();
  }
  TKelResItem* other = res->ItemByID(value);
  if (how == icOverwrite) other->Clear();
  res->ExchangeItems(this, other);
}

// ---------------------------------------------------------------- collection

TKelRes::TKelRes(int margin, int cellWidth, int cellHeight, int horzGap, int vertGap,
                 int scrollStep, bool reloadOnPaint)
    : Margin(margin),
      CellWidth(cellWidth),
      CellHeight(cellHeight),
      HorzGap(horzGap),
      VertGap(vertGap),
      ScrollStep(scrollStep),
      ReloadOnPaint(reloadOnPaint) {
  UpdateScrollHeight();
}

// The observer is dropped first, so ClearAll's UpdateScrollHeight notifies nobody.
TKelRes::~TKelRes() {
  FObserver = nullptr;
  ClearAll();
}

// Null when the application has no resource-item settings.
const TSettRes_Class* TKelRes::ItemClass() const {
  return App().ResItem ? App().ResItem->Find(ItemClassName()) : nullptr;
}

bool TKelRes::AssignsSaved(const TKelResItem* item, const TResElement&) const {
  return !item->Empty();
}

// The ID is the new size, which keeps the rule that index = ID - 1. Mouse presses on the layer are
// routed to ItemMouseDown.
void TKelRes::AddItem(TKelResItem* item) {
  FItems.append(item);
  item->AttachTo(this, FItems.size());
  item->OnMouseDown = [this](TKelBitmap* layer, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers, QPointF) {
    ItemMouseDown(static_cast<TKelResItem*>(layer), button, modifiers);
  };
  PlaceItem(item);
}

// The anchor and the selection are cleared before deletion, so nothing keeps pointing at deleted
// items.
void TKelRes::ClearAll() {
  AnchorItem = nullptr;
  ClearSelection();
  FVisible.clear();
  for (int i = FItems.size() - 1; i >= 0; --i) {
    FLayers.Remove(FItems[i]);
    delete FItems[i];
  }
  FItems.clear();
  UpdateScrollHeight();
}

void TKelRes::SelectItem(TKelResItem* item) {
  FSelection.append(item);
  item->SetSelected(true);
}

// An item that is not selected is ignored.
void TKelRes::DeselectItem(TKelResItem* item) {
  const int i = FSelection.indexOf(item);
  if (i < 0) return;
  FSelection.removeAt(i);
  item->SetSelected(false);
}

void TKelRes::ClearSelection() {
  while (!FSelection.isEmpty()) FSelection.takeLast()->SetSelected(false);
}

// Moves depend on this order: MoveForward walks the selection upward and MoveBackward downward.
void TKelRes::SortSelection() {
  std::sort(FSelection.begin(), FSelection.end(),
            [](TKelResItem* a, TKelResItem* b) { return a->ID() < b->ID(); });
}

void TKelRes::SetViewport(int width, int height) {
  FViewWidth = std::max(width, 0);
  FViewHeight = std::max(height, 0);
}

// With a scroll height of 1000 and a viewport of 400, the position is kept between 0 and 600.
void TKelRes::SetScrollPos(int pos) {
  const int maxPos = std::max(FScrollHeight - FViewHeight, 0);
  FScrollPos = std::clamp(pos, 0, maxPos);
}

void TKelRes::ScrollBy(int delta) {
  SetScrollPos(FScrollPos + delta);
  if (FObserver) FObserver->ScrollPosChanged();
  PaintVisible();
}

// Adds a column while one more still fits. With a margin of 10, cells 140 wide, a gap of 18 and a
// view 500 wide: three columns need 476 < 500, four need 634, so the result is 3. The minimum is
// 1.
int TKelRes::CalcColCount() const {
  int n = 1;
  while (2 * Margin + (n + 1) * CellWidth + n * HorzGap < FViewWidth) ++n;
  return n;
}

// With 3 columns, a margin of 10, cells of 140x156 and gaps of 18 and 6, ID 5 lands in row 1,
// column 1, at (168, 172).
void TKelRes::PlaceItem(TKelResItem* item) {
  const int r = (item->ID() - 1) / FColCount;
  const int c = (item->ID() - 1) % FColCount;
  const int left = Margin + c * (CellWidth + HorzGap);
  const int top = Margin + r * (CellHeight + VertGap);
  item->CellLocation = QRectF(left, top, CellWidth, CellHeight);
}

// q is the index of the last row. The height is never less than the viewport, and the position is
// clamped again to the new range.
void TKelRes::UpdateScrollHeight() {
  const int q = FItems.isEmpty() ? 0 : (FItems.size() - 1) / FColCount;
  const int content = 2 * Margin + (q + 1) * CellHeight + q * VertGap;
  FScrollHeight = std::max(FViewHeight, content);
  SetScrollPos(FScrollPos);
  if (FObserver) FObserver->ScrollRangeChanged();
}

// Items are re-placed when the column count changed or when the kind asks for it. ScrollTo(0, 0)
// clamps to the top.
void TKelRes::Resize() {
  const int old = FColCount;
  FColCount = CalcColCount();
  UpdateScrollHeight();
  if (old != FColCount || PlaceAllOnResize())
    for (TKelResItem* item : FItems) PlaceItem(item);
  if (AnchorItem)
    ScrollToItem(AnchorItem);
  else
    ScrollTo(0, 0);
}

// Puts y at the middle of the viewport.
void TKelRes::ScrollTo(int /*x*/, int y) {
  SetScrollPos(y - FViewHeight / 2);
  if (FObserver) FObserver->ScrollPosChanged();
  PaintVisible();
}

void TKelRes::ScrollToItem(TKelResItem* item) {
  if (!item) return;
  ScrollTo(int(item->CellLocation.left()), int(item->CellLocation.top()));
}

void TKelRes::PaintVisible() {
  // The offset is 0 whenever everything fits.
  const int o = FViewHeight < FScrollHeight ? FScrollPos : 0;
  const int rowStep = CellHeight + VertGap;
  // First row whose bottom lies below o, last row whose top lies above the
  // viewport's bottom (rows 1-based).
  const int r1 = std::max(1, (o - Margin + VertGap) / rowStep + 1);
  const int below = o + FViewHeight - Margin;
  const int r2 = below <= 0 ? 0 : (below - 1) / rowStep + 1;
  const int first = (r1 - 1) * FColCount;
  const int last = r2 * FColCount - 1;

  // Items scrolled out of view release their bitmap and picture, so memory stays bounded by the
  // visible rows.
  for (TKelResItem* item : FVisible) {
    const int index = item->ID() - 1;
    if (item->ID() >= 1 && item->ID() <= FItems.size() && (index < first || index > last)) {
      FLayers.Remove(item);
      item->SetLocation(QRectF(-1, -1, 0, 0));
      item->FreeBitmap();
      item->FreeSourceImage();
    }
  }
  FVisible.clear();

  for (int i = first; i <= last && i < FItems.size(); ++i) {
    TKelResItem* item = FItems[i];
    // Newly visible items get a bitmap, load their content and are drawn.
    if (!item->HasBitmap()) {
      item->EnsureLayerBitmap(CellWidth, CellHeight);
      item->LoadContent();
      item->DrawAll();
    }
    if (ReloadOnPaint) item->LoadContent();
    item->SetLocation(item->CellLocation.translated(0, -o));
    FLayers.Add(item);
    FVisible.append(item);
  }
  if (FObserver) FObserver->Repainted();
}

// ClickOnItem is set even for other buttons, so the ViewClick that follows leaves the selection
// alone.
void TKelRes::ItemMouseDown(TKelResItem* item, Qt::MouseButton button,
                            Qt::KeyboardModifiers shift) {
  ClickOnItem = true;
  if (button != Qt::LeftButton) return;
  // The keypad flag is removed, so it does not count as a modifier.
  shift &= ~Qt::KeypadModifier;
  if (shift == Qt::NoModifier) {
    ClearSelection();
    SelectItem(item);
    AnchorItem = item;
  } else if (shift == Qt::ControlModifier && MultiSelect) {
    if (!item->Selected()) {
      SelectItem(item);
      AnchorItem = item;
      SortSelection();
    } else {
      DeselectItem(item);
      if (FSelection.isEmpty())
        AnchorItem = nullptr;
      else if (AnchorItem == item)
        AnchorItem = FSelection.last();
    }
  } else if (shift == Qt::ShiftModifier && MultiSelect) {
    // Shift selects every ID from the anchor to the item inclusive and keeps the anchor. Other
    // modifier combinations do nothing.
    ClearSelection();
    if (AnchorItem) {
      const int lo = std::min(AnchorItem->ID(), item->ID());
      const int hi = std::max(AnchorItem->ID(), item->ID());
      for (int id = lo; id <= hi; ++id) SelectItem(ItemByID(id));
    } else {
      SelectItem(item);
      AnchorItem = item;
    }
  }
}

// A click on the canvas that did not start on an item clears the selection. Either way the change
// is announced here.
void TKelRes::ViewClick() {
  if (ClickOnItem) {
    ClickOnItem = false;
  } else {
    AnchorItem = nullptr;
    ClearSelection();
  }
  Fire(OnSelChange);
}

bool TKelRes::KeyDown(int key, Qt::KeyboardModifiers shift) {
  shift &= ~Qt::KeypadModifier;
  if (shift == Qt::ControlModifier && key == Qt::Key_A) {
    SelectAll();
    return true;
  }
  // Any other modifier combination is left to the caller.
  if (shift != Qt::NoModifier) return false;
  switch (key) {
    case Qt::Key_Insert:
      Fire(OnInsertKey);
      return true;
    case Qt::Key_Delete:
      ClearSelected();
      return true;
    case Qt::Key_F3:
      Fire(OnPropKey);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
      if (FSelection.size() != 1) return false;
      const int n = FSelection.first()->ID();
      // Gives a zero-based index. For ID 7 with 3 columns: Left gives 5 (ID 6), Right 7 (ID 8), Up
      // 3 (ID 4) and Down 9 (ID 10). An index out of range is ignored by GoToIndex, but the key
      // still counts as handled.
      const int index = key == Qt::Key_Left    ? n - 2
                        : key == Qt::Key_Right ? n
                        : key == Qt::Key_Up    ? n - 1 - FColCount
                                               : n - 1 + FColCount;
      GoToIndex(index, key);
      return true;
    }
    default:
      return false;
  }
}

void TKelRes::GoToIndex(int index, int key) {
  if (index < 0 || index >= FItems.size()) return;
  TKelResItem* target = FItems[index];
  const int o = FViewHeight < FScrollHeight ? FScrollPos : 0;
  // A target wholly outside the view scrolls by one full page in the key's direction, not exactly
  // to the target.
  if (o >= target->CellLocation.bottom() || o + FViewHeight <= target->CellLocation.top()) {
    const bool up = key == Qt::Key_Left || key == Qt::Key_Up;
    SetScrollPos(FScrollPos + (up ? -FViewHeight : FViewHeight));
    if (FObserver) FObserver->ScrollPosChanged();
    PaintVisible();
  }
  // Selected alone, as by a plain left press (without leaving a pending
  // canvas click behind).
  ClearSelection();
  SelectItem(target);
  AnchorItem = target;
  Fire(OnSelChange);
}

// Does nothing without multi-selection. An existing anchor is kept; otherwise the first item
// becomes the anchor.
void TKelRes::SelectAll() {
  if (!MultiSelect) return;
  ClearSelection();
  for (TKelResItem* item : FItems) SelectItem(item);
  if (!FSelection.isEmpty() && !AnchorItem) AnchorItem = FSelection.first();
  Fire(OnSelectAll);
}

// Fires only when at least one item actually held content.
void TKelRes::ClearSelected() {
  bool any = false;
  for (TKelResItem* item : FSelection)
    if (item->Clear()) any = true;
  if (any) Fire(OnItemsCleared);
}

void TKelRes::DestroyTail() {
  bool removed = false;
  // Only empty selected items at the very end are deleted. With 10 items and 8, 9 and 10 selected
  // and empty, all three go; if 9 holds content, only 10 goes.
  while (!FSelection.isEmpty() && FSelection.last()->Empty() && FSelection.last() == FItems.last()) {
    TKelResItem* item = FSelection.takeLast();
    item->SetSelected(false);
    if (AnchorItem == item) AnchorItem = nullptr;
    FVisible.removeAll(item);
    FLayers.Remove(item);
    FItems.removeLast();
    delete item;
    removed = true;
  }
  if (removed) {
    UpdateScrollHeight();
    Fire(OnTailDestroyed);
  }
}

// Swapping the slots and the IDs together keeps index = ID - 1. Captions, positions and users are
// then updated for both items.
void TKelRes::ExchangeItems(TKelResItem* a, TKelResItem* b) {
  const int idA = a->ID(), idB = b->ID();
  FItems[idB - 1] = a;
  FItems[idA - 1] = b;
  a->SetIDDirect(idB);
  b->SetIDDirect(idA);
  a->DrawCaption();
  b->DrawCaption();
  PlaceItem(a);
  PlaceItem(b);
  a->IDChanged();
  b->IDChanged();
}

// Trailing empty items are removed down to `count` but not deleted: the caller owns them. prepend
// keeps them in ID order.
QList<TKelResItem*> TKelRes::TakeEmptyTail(int count) {
  QList<TKelResItem*> taken;
  while (FItems.size() > count && FItems.last()->Empty()) {
    TKelResItem* item = FItems.takeLast();
    DeselectItem(item);
    if (AnchorItem == item) AnchorItem = nullptr;
    FVisible.removeAll(item);
    FLayers.Remove(item);
    taken.prepend(item);
  }
  if (!taken.isEmpty()) UpdateScrollHeight();
  return taken;
}

void TKelRes::MoveForward(int count, const QString& waitText) {
  // Nothing moves unless the first item can go back `count` places: a first ID of 3 allows 2
  // places but not 3.
  if (FSelection.isEmpty() || FSelection.first()->ID() - count <= 0) return;
  bool moved = false;
  {
    TWindowsDisabled disabled;
    ShowWaiting(waitText);
    for (int pass = 0; pass < count; ++pass) {
      // Ascending order lets a block move as a whole. With 4 and 5 selected, 4 swaps with 3, then
      // 5 swaps with the unselected item now at 4.
      for (TKelResItem* p : FSelection) {
        if (p->ID() >= 2) {
          TKelResItem* before = FItems[p->ID() - 2];
          if (!before->Selected()) {
            ExchangeItems(p, before);
            moved = true;
          }
        }
        // Keeps the wait display responsive while the windows are disabled.
        QCoreApplication::processEvents();
      }
    }
    CloseWait();
  }
  if (moved) {
    ScrollToItem(AnchorItem ? AnchorItem : FSelection.first());
    Fire(OnItemsMoved);
  }
}

void TKelRes::MoveBackward(int count, const QString& waitText) {
  if (FSelection.isEmpty()) return;
  bool moved = false;
  {
    TWindowsDisabled disabled;
    ShowWaiting(waitText);
    for (int pass = 0; pass < count; ++pass) {
      // Descending order for the same reason as MoveForward. A selected last item first gets a
      // blank appended after it, so there is always room to move.
      for (int i = FSelection.size() - 1; i >= 0; --i) {
        TKelResItem* p = FSelection[i];
        if (p == FItems.last()) {
          AppendBlank();
          UpdateScrollHeight();
        }
        if (p->ID() < FItems.size()) {
          TKelResItem* after = FItems[p->ID()];
          if (!after->Selected()) {
            ExchangeItems(p, after);
            moved = true;
          }
        }
        QCoreApplication::processEvents();
      }
    }
    CloseWait();
  }
  if (moved) {
    ScrollToItem(AnchorItem ? AnchorItem : FSelection.first());
    Fire(OnItemsMoved);
  }
}
