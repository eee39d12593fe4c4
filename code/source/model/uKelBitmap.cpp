/*
 * Implements display layers and the collection that lists them and reports their changes to one
 * observer. A layer joins or leaves a collection only through SetCollection, which keeps the
 * collection's list and the layer's back pointer in step. Property setters notify only on a real
 * change, while every pixel operation that runs notifies. User moves and mouse presses go to the
 * layer's own callbacks first and fall back to the collection's. TKelLocationCallbackHold parks a
 * layer's location callbacks for a scope, and the selection list keeps each layer's selected flag
 * in step.
 */
#include "model/uKelBitmap.h"

#include <algorithm>

#include "model/uKelDraw.h"
#include "model/uKelPicture.h"

// ---------------------------------------------------------------------------
// TKelLayerCollection

TKelLayerCollection::~TKelLayerCollection() {
  // Back pointers are cleared without observer calls or list edits, so layers that outlive the
  // collection never reach into it.
  for (TKelBitmap* layer : FLayers) layer->FCollection = nullptr;
}

void TKelLayerCollection::Add(TKelBitmap* layer) {
  if (!layer) return;
  // A layer that belongs to another collection is moved, and that collection's observer first gets
  // LayerRemoved.
  layer->SetCollection(this);
}

void TKelLayerCollection::Remove(TKelBitmap* layer) {
  // A layer belonging to another collection is left alone.
  if (layer && layer->FCollection == this) layer->SetCollection(nullptr);
}

void TKelLayerCollection::SetMultiSelected(bool value) {
  if (FMultiSelected == value) return;
  FMultiSelected = value;
  // The observer is reset because FrameCanResize and the handle colour of every layer depend on
  // this flag.
  if (FObserver) FObserver->LayersReset();
}

// ---------------------------------------------------------------------------
// TKelBitmap

TKelBitmap::TKelBitmap(TKelLayerCollection* collection, QObject* parent) : QObject(parent) {
  SetCollection(collection);
}

// Leaving the collection here keeps its list free of destroyed layers and gives its observer a
// final LayerRemoved.
TKelBitmap::~TKelBitmap() { SetCollection(nullptr); }

void TKelBitmap::SetCollection(TKelLayerCollection* collection) {
  // This early return is why adding a layer twice never lists it twice.
  if (FCollection == collection) return;
  if (FCollection) {
    // The observer hears of the removal while the layer is still listed; it hears of an addition
    // only after the append.
    if (FCollection->FObserver) FCollection->FObserver->LayerRemoved(this);
    FCollection->FLayers.removeOne(this);
  }
  FCollection = collection;
  if (FCollection) {
    FCollection->FLayers.append(this);
    if (FCollection->FObserver) FCollection->FObserver->LayerAdded(this);
  }
}

void TKelBitmap::NotifyGeometry() {
  if (FCollection && FCollection->FObserver) FCollection->FObserver->LayerGeometryChanged(this);
}

void TKelBitmap::NotifyFrame() {
  if (FCollection && FCollection->FObserver) FCollection->FObserver->LayerFrameChanged(this);
}

void TKelBitmap::Changed() {
  if (FCollection && FCollection->FObserver) FCollection->FObserver->LayerPixelsChanged(this);
}

void TKelBitmap::SetLocation(const QRectF& value) {
  if (FLocation == value) return;
  FLocation = value;
  NotifyGeometry();
}

void TKelBitmap::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  NotifyGeometry();
}

void TKelBitmap::SetZOrder(int value) {
  if (FZOrder == value) return;
  FZOrder = value;
  NotifyGeometry();
}

void TKelBitmap::SetHitTest(bool value) {
  if (FHitTest == value) return;
  FHitTest = value;
  NotifyGeometry();
}

void TKelBitmap::SetBitmap(const QImage& image) {
  // Images are stored in KelDraw::kFormat, and a null image stays null.
  FBitmap = image.isNull() || image.format() == KelDraw::kFormat
                ? image
                : image.convertToFormat(KelDraw::kFormat);
  Changed();
}

void TKelBitmap::ResizeBitmap(int w, int h) {
  KelDraw::ResizeImage(FBitmap, w, h);
  Changed();
}

void TKelBitmap::FreeBitmap() {
  FBitmap = QImage();
  Changed();
}

void TKelBitmap::SetSourceImage(const QImage& image) {
  FSourceImage = image.isNull() || image.format() == KelDraw::kFormat
                     ? image
                     : image.convertToFormat(KelDraw::kFormat);
}

bool TKelBitmap::LoadFromFile(const QString& path) {
  QImage image;
  // A failed read also drops the previous source, so later frame drawing does nothing.
  if (!KelPicture::Read(path, image)) {
    FSourceImage = QImage();
    return false;
  }
  FSourceImage = image;
  return true;
}

void TKelBitmap::DrawFrame(int frameNumber, int framesPerRow, int frameHeight, int frameWidth,
                           int totalCount) {
  // Without a source image nothing is drawn and no change is reported.
  if (FSourceImage.isNull()) return;
  KelDraw::DrawFrame(FBitmap, FSourceImage, frameNumber, framesPerRow, frameHeight, frameWidth,
                     totalCount);
  Changed();
}

void TKelBitmap::DrawFrameRow(const QList<int>& frames, int framesPerRow, int frameHeight,
                              int frameWidth, int totalCount) {
  if (FSourceImage.isNull()) return;
  KelDraw::DrawFrameRow(FBitmap, FSourceImage, frames, framesPerRow, frameHeight, frameWidth,
                        totalCount);
  Changed();
}

QString TKelBitmap::DrawTextFrames(const QString& text, const QString& content, bool draw,
                                   int frameHeight, int frameWidth, int totalCount,
                                   int /*frameRows*/, int framesPerRow) {
  QList<int> frames;
  const QString result = KelDraw::MapTextFrames(text, content, &frames);
  // The text is mapped even when draw is false, so callers get MapTextFrames's result without
  // touching the pixels.
  if (draw) DrawFrameRow(frames, framesPerRow, frameHeight, frameWidth, totalCount);
  return result;
}

void TKelBitmap::DrawDashedBorder() {
  if (FBitmap.isNull()) return;
  KelDraw::DrawDashedBorder(FBitmap);
  Changed();
}

void TKelBitmap::FillPlaceholder() {
  KelDraw::FillPlaceholder(FBitmap);
  Changed();
}

void TKelBitmap::SetFrameShown(bool value) {
  if (FFrameShown == value) return;
  FFrameShown = value;
  NotifyFrame();
}

void TKelBitmap::SetFrameCanDragSize(bool value) {
  if (FFrameCanDragSize == value) return;
  FFrameCanDragSize = value;
  NotifyFrame();
}

void TKelBitmap::SetFrameTakesMouse(bool value) {
  if (FFrameTakesMouse == value) return;
  FFrameTakesMouse = value;
  NotifyFrame();
}

bool TKelBitmap::FrameCanResize() const {
  // Example: with drag sizing on, a layer can be resized alone, but not while its collection is in
  // multi-selection; a layer without a collection depends only on the flag.
  return FFrameCanDragSize && !(FCollection && FCollection->MultiSelected());
}

QRgb TKelBitmap::FrameHandleColor() const {
  return FrameCanResize() ? 0xFFFFFFFF : KelDraw::kGreyHandle;
}

void TKelBitmap::UserMoved(const QRectF& rect) {
  // The location is stored first, and geometry is notified only if it changed, so the callbacks
  // below read the new rectangle.
  SetLocation(rect);
  // Copies: a callback may replace or clear the callbacks themselves.
  TKelLayerNotify sync = OnLocationSync;
  TKelLayerNotify store = OnLocationStore;
  // The collection's OnLayerMoved runs only when the layer has neither location callback.
  if (!sync && !store) {
    if (FCollection && FCollection->OnLayerMoved) FCollection->OnLayerMoved(this);
    return;
  }
  // Sync always runs before store.
  if (sync) sync(this);
  if (store) store(this);
}

void TKelBitmap::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           QPointF point) {
  // A layer's own handler shadows the collection's handler completely.
  if (TKelLayerMouseDown handler = OnMouseDown)
    handler(this, button, modifiers, point);
  else if (FCollection && FCollection->OnLayerMouseDown)
    FCollection->OnLayerMouseDown(this, button, modifiers, point);
}

// ---------------------------------------------------------------------------
// TKelLocationCallbackHold

TKelLocationCallbackHold::TKelLocationCallbackHold(TKelBitmap* layer) : FLayer(layer) {
  if (!FLayer) return;
  // The moved-from functions are set to null explicitly, because a moved-from std::function is
  // left in an unspecified state.
  FSync = std::move(FLayer->OnLocationSync);
  FStore = std::move(FLayer->OnLocationStore);
  FLayer->OnLocationSync = nullptr;
  FLayer->OnLocationStore = nullptr;
}

TKelLocationCallbackHold::~TKelLocationCallbackHold() {
  if (!FLayer) return;
  // Restoring overwrites any callbacks assigned while the hold was alive; the layer must outlive
  // the hold.
  FLayer->OnLocationSync = std::move(FSync);
  FLayer->OnLocationStore = std::move(FStore);
}

// ---------------------------------------------------------------------------
// TKelBitmapSelectionList

void TKelBitmapSelectionList::Clear() {
  while (!FItems.isEmpty()) Delete(int(FItems.size()) - 1);
}

void TKelBitmapSelectionList::Add(TKelBitmap* item) {
  // Null is ignored here, and duplicates are not checked.
  if (!item) return;
  FItems.append(item);
  item->SetSelected(true);
}

void TKelBitmapSelectionList::Delete(int index) {
  if (index < 0 || index >= FItems.size()) return;
  TKelBitmap* item = FItems.takeAt(index);
  item->SetSelected(false);
}

void TKelBitmapSelectionList::Remove(TKelBitmap* item) { Delete(IndexOf(item)); }

void TKelBitmapSelectionList::Sort(const std::function<bool(TKelBitmap*, TKelBitmap*)>& less) {
  // A stable sort keeps layers that compare equal in their selection order.
  std::stable_sort(FItems.begin(), FItems.end(), less);
}
