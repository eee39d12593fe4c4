#pragma once
// One positioned bitmap layer of a canvas, and the widget-free collection of
// layers that a view mirrors. The layer's own picture (Bitmap) is shown
// stretched into its Location; its SourceImage holds the loaded picture that
// the frame drawing reads from. The collection tells its observer (the view)
// about every change, so the model never touches a widget.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class TKelBitmap;
class TKelSpirit;

// What a view needs to hear to stay in step with a layer collection.
class TKelLayerObserver {
 public:
  virtual ~TKelLayerObserver() = default;
  virtual void LayerAdded(TKelBitmap* layer) = 0;
  virtual void LayerRemoved(TKelBitmap* layer) = 0;    // called before the layer dies
  virtual void LayerPixelsChanged(TKelBitmap* layer) = 0;
  virtual void LayerGeometryChanged(TKelBitmap* layer) = 0;  // location, visibility, order
  virtual void LayerFrameChanged(TKelBitmap* layer) = 0;     // frame shown, handles, colour
  virtual void LayersReset() = 0;  // multi-selection flag or anything global changed
};

// The layers of one view. It does not own them (spirits and resource items do);
// a layer leaves its collection when it is destroyed.
class TKelLayerCollection {
 public:
  TKelLayerCollection() = default;
  ~TKelLayerCollection();  // detaches the layers still in it
  TKelLayerCollection(const TKelLayerCollection&) = delete;
  TKelLayerCollection& operator=(const TKelLayerCollection&) = delete;

  void Add(TKelBitmap* layer);     // ignored when already in
  void Remove(TKelBitmap* layer);  // ignored when absent
  int Count() const { return FLayers.size(); }
  TKelBitmap* At(int index) const { return FLayers.at(index); }
  const QList<TKelBitmap*>& Layers() const { return FLayers; }
  bool Contains(TKelBitmap* layer) const { return FLayers.contains(layer); }

  // More than one object selected: frames then only move and show grey handles.
  bool MultiSelected() const { return FMultiSelected; }
  void SetMultiSelected(bool value);

  void SetObserver(TKelLayerObserver* observer) { FObserver = observer; }
  TKelLayerObserver* Observer() const { return FObserver; }

  // For layers without handlers of their own (the spirits' items): the host
  // of the canvas hears presses and user moves of any of them here.
  std::function<void(TKelBitmap* layer, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                     QPointF point)>
      OnLayerMouseDown;
  std::function<void(TKelBitmap* layer)> OnLayerMoved;

 private:
  friend class TKelBitmap;
  QList<TKelBitmap*> FLayers;
  TKelLayerObserver* FObserver = nullptr;
  bool FMultiSelected = false;
};

// Called with the pressed layer, the button, the modifier keys and the press
// point in canvas coordinates.
using TKelLayerMouseDown =
    std::function<void(TKelBitmap* layer, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers, QPointF point)>;
using TKelLayerNotify = std::function<void(TKelBitmap* layer)>;

class TKelBitmap : public QObject {
  Q_OBJECT
 public:
  explicit TKelBitmap(TKelLayerCollection* collection = nullptr, QObject* parent = nullptr);
  ~TKelBitmap() override;

  // --- place on the canvas -------------------------------------------------
  TKelLayerCollection* Collection() const { return FCollection; }
  void SetCollection(TKelLayerCollection* collection);  // leaves the old one

  // Rectangle (canvas coordinates) into which Bitmap is stretched.
  QRectF Location() const { return FLocation; }
  void SetLocation(const QRectF& value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Drawing order: a higher value is drawn above; equal values keep the
  // order in which the layers joined the collection.
  int ZOrder() const { return FZOrder; }
  void SetZOrder(int value);
  // Whether presses on the layer reach OnMouseDown (true at creation).
  bool HitTest() const { return FHitTest; }
  void SetHitTest(bool value);

  // --- pictures ------------------------------------------------------------
  // The layer's own picture (kFormat). Draw into it through MutableBitmap()
  // and call Changed() afterwards, or use the drawing operations below.
  const QImage& Bitmap() const { return FBitmap; }
  QImage& MutableBitmap() { return FBitmap; }
  void SetBitmap(const QImage& image);  // converted to kFormat; notifies
  void ResizeBitmap(int w, int h);      // keeps nothing; notifies
  void FreeBitmap();                    // null picture; notifies
  bool HasBitmap() const { return !FBitmap.isNull(); }
  void Changed();  // tells the view that the pixels changed

  // The loaded picture, or null.
  const QImage& SourceImage() const { return FSourceImage; }
  bool HasSourceImage() const { return !FSourceImage.isNull(); }
  void SetSourceImage(const QImage& image);  // converted to kFormat
  void FreeSourceImage() { FSourceImage = QImage(); }

  // Reads the picture file into SourceImage; false (and no SourceImage) when
  // the file is missing or cannot be read.
  virtual bool LoadFromFile(const QString& path);

  // Frame-sheet drawing from SourceImage into the layer's picture (see
  // KelDraw). They do nothing without a SourceImage.
  void DrawFrame(int frameNumber, int framesPerRow, int frameHeight, int frameWidth,
                 int totalCount);
  void DrawFrameRow(const QList<int>& frames, int framesPerRow, int frameHeight,
                    int frameWidth, int totalCount);
  // Maps the text to frames (see KelDraw::MapTextFrames) and, when `draw` is
  // set, draws them as a row. Returns the characters that map to a frame.
  QString DrawTextFrames(const QString& text, const QString& content, bool draw,
                         int frameHeight, int frameWidth, int totalCount, int frameRows,
                         int framesPerRow);
  void DrawDashedBorder();
  void FillPlaceholder();  // opaque magenta over the whole layer picture

  // --- selection and frame -----------------------------------------------
  bool Selected() const { return FSelected; }
  virtual void SetSelected(bool value) { FSelected = value; }

  // The selection frame drawn around the layer by the view. The handles resize
  // only while FrameCanDragSize is set and the collection is not
  // multi-selected; a frame that takes no mouse is drawn but never dragged.
  bool FrameShown() const { return FFrameShown; }
  void SetFrameShown(bool value);
  bool FrameCanDragSize() const { return FFrameCanDragSize; }
  void SetFrameCanDragSize(bool value);
  bool FrameTakesMouse() const { return FFrameTakesMouse; }
  void SetFrameTakesMouse(bool value);
  bool FrameCanResize() const;  // can drag size and not multi-selected
  QRgb FrameHandleColor() const;  // opaque white when it can resize, else grey

  // --- owner and callbacks ------------------------------------------------
  TKelSpirit* Spirit() const { return FSpirit; }  // null for resource cells
  void SetSpirit(TKelSpirit* spirit) { FSpirit = spirit; }

  TKelLayerMouseDown OnMouseDown;
  TKelLayerNotify OnLocationSync;   // after the user moved the layer
  TKelLayerNotify OnLocationStore;  // after the user moved or resized the layer

  // Called by the view when the user dragged or resized the layer: stores the
  // rectangle, then calls OnLocationSync and OnLocationStore when set, or
  // else the collection's OnLayerMoved.
  void UserMoved(const QRectF& rect);
  // Called by the view for a press on the layer or its frame: OnMouseDown,
  // or else the collection's OnLayerMouseDown.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF point);

 private:
  friend class TKelLayerCollection;
  void NotifyGeometry();
  void NotifyFrame();

  TKelLayerCollection* FCollection = nullptr;
  QRectF FLocation;
  bool FVisible = true;
  int FZOrder = 0;
  bool FHitTest = true;
  QImage FBitmap;
  QImage FSourceImage;
  bool FSelected = false;
  bool FFrameShown = false;
  bool FFrameCanDragSize = false;
  bool FFrameTakesMouse = true;
  TKelSpirit* FSpirit = nullptr;
};

// Empties both location callbacks of a layer for its lifetime, and puts them
// back when it ends (also when an exception passes), so that a move made by
// code is not taken for a user drag.
class TKelLocationCallbackHold {
 public:
  explicit TKelLocationCallbackHold(TKelBitmap* layer);
  ~TKelLocationCallbackHold();
  TKelLocationCallbackHold(const TKelLocationCallbackHold&) = delete;
  TKelLocationCallbackHold& operator=(const TKelLocationCallbackHold&) = delete;

 private:
  TKelBitmap* FLayer;
  TKelLayerNotify FSync;
  TKelLayerNotify FStore;
};

// The selected layers in selection order. Add appends and selects (no
// duplicate check: callers add only unselected layers); Delete unselects and
// closes the gap; Remove ignores an absent layer; Clear unselects from the
// last to the first.
class TKelBitmapSelectionList {
 public:
  void Clear();
  void Add(TKelBitmap* item);
  void Delete(int index);
  void Remove(TKelBitmap* item);
  int IndexOf(TKelBitmap* item) const { return FItems.indexOf(item); }
  int Count() const { return FItems.size(); }
  bool IsEmpty() const { return FItems.isEmpty(); }
  TKelBitmap* operator[](int index) const { return FItems.at(index); }
  TKelBitmap* First() const { return FItems.first(); }
  TKelBitmap* Last() const { return FItems.last(); }
  const QList<TKelBitmap*>& Items() const { return FItems; }
  // Reorders without changing any Selected flag.
  void Sort(const std::function<bool(TKelBitmap*, TKelBitmap*)>& less);

 private:
  QList<TKelBitmap*> FItems;
};
