#pragma once
// A resource collection: numbered cells on a scrolled canvas. A resource's
// ID is its position in the collection; deleting a resource leaves an empty
// item in its place so that the IDs of the others never change.
//
// The collection is free of widgets: it keeps the viewport size and the
// scroll position that the canvas widget reports, computes the grid and
// which cells are in view, and draws each visible cell into its own layer
// bitmap. The item view shows the layers of Layers() (the cells in view, at
// their Location) and is told about scrolling through TKelResObserver.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "model/uKelBitmap.h"
#include "model/uKelXmlReader.h"

class TKelRes;
class TKelSpirit;
struct TSettRes_Class;

// The names one resource kind uses for its files, keys and messages.
struct TKelResKind {
  QString ItemClass;     // class description, "TKelImgResItem"
  QString FileName;      // resource file in "save/", "ResImage.xml"
  QString OldFileName;   // older name taken over on open, "ImageRes.xml"
  QString RootElement;   // "ImageResList"
  QString ItemElement;   // "ImageRes"
  QString FileAttr;      // attribute naming the item's file; empty for texts
  QString OutputFile;    // in "output/", "quolvex_Image.json"
  QString ListKey;       // "ImageFileList"
  QString FailSuffix;    // "ResImage": "OpenPrjFail_ResImage", "Err_BuildJS_ResImage", ...
  QString WaitStem;      // "ImageRes": "Wait_OpenImageRes", "Wait_MoveImageRes", ...
  QString DelAskKey;     // "AskDelAsk_ImgRes"
  QString Section;       // local settings section, "ImageRes"
  QString StartIDKey;    // project settings key, "ImgResStartID"
};

// One item element of a resource file, as a kind reads it. Attribute names
// are ASCII; values come trimmed, with their entities decoded.
class TResElement {
 public:
  TResElement(pugi::xml_node node, const TKelXmlFile& file) : FNode(node), FFile(file) {}
  bool Has(const char* name) const { return bool(FNode.attribute(name)); }
  // The value, or an empty text when the attribute is absent.
  QString Text(const char* name) const;
  // The value as a decimal integer; `def` when absent or not a number.
  int Int(const char* name, int def = 0) const;
  // Sets or adds an attribute: a repair the file is written back with.
  void SetInt(const char* name, int value);
  // Every attribute, in file order, as (name, value).
  QList<QPair<QString, QString>> Attributes() const;

 private:
  pugi::xml_node FNode;
  const TKelXmlFile& FFile;
};

// One resource: a cell with a picture area inside a frame and a caption
// band with the ID and the name. The layer bitmap (the cell picture) and
// the SourceImage exist only while the cell is in view; the layer joins the
// canvas's layer collection only then.
class TKelResItem : public TKelBitmap {
 public:
  TKelResItem();
  ~TKelResItem() override;

  // Class name under which the class description is looked up.
  virtual QString ClassName() const = 0;

  int ID() const { return FID; }
  // The ID setter: refuses 0 and below (InvalidValueError) and 10000 and
  // above (TKelRefusal, "InvRes_IdOversize"). An item without an ID takes
  // the value; otherwise the item moves to that position and the item
  // there takes its old one (ChangeID with icExchange). Whether to exchange
  // or overwrite is the user's choice: the view asks when TargetHasContent
  // and calls ChangeID (through TResIDChangeCmd) with the answer.
  virtual void SetID(int value);
  enum TIDChange { icExchange, icOverwrite };
  // Whether the position `value` holds an item with content.
  bool TargetHasContent(int value) const;
  // Moves the item to `value` (checked as by SetID), growing the list with
  // empty items when it is shorter; the item there takes the old ID, and
  // is emptied first with icOverwrite.
  void ChangeID(int value, TIDChange how);
  // After the item took another ID: the objects that follow the item
  // (spirits showing it) must be saved again.
  virtual void IDChanged() {}
  // The spirits that show the item (image and text items).
  virtual QList<TKelSpirit*> Users() const { return {}; }
  QString Name() const { return FName; }
  void SetName(const QString& value);
  QString Description;
  bool Empty() const { return FEmpty; }
  TKelRes* Collection() const { return FCollection; }
  // The cell in canvas content coordinates (the layer's own Location is
  // where the view paints it, shifted by the scroll offset).
  QRectF CellLocation;

  // Cell geometry.
  int TopInset = 0;
  int CaptionHeight = 16;
  int LeftInset = 0;
  int RightInset = 0;
  int BorderWidth = 6;

  void SetSelected(bool value) override;

  // Creates the cell picture (white) when it is missing.
  void EnsureLayerBitmap(int width, int height);

  // Reads a picture into SourceImage; the item is Empty when it fails.
  // Redraws the cell when it is in view.
  bool LoadFromFile(const QString& path) override;
  // (Re)loads the picture when the cell comes into view.
  virtual bool LoadContent() { return true; }
  // Empties the item; false when it was already empty.
  virtual bool Clear();

  void DrawBorder();
  void DrawCaption();
  virtual void DrawThumb();
  void DrawAll();  // white cell, frame, caption and picture
  // The picture area of the cell for a layer bitmap of the given size.
  QRect PictureArea(int width, int height) const;
  QRect PictureArea() const;
  QString IDText() const { return IDText(FID); }
  static QString IDText(int id);  // 5 digits, zero-padded

  // Published properties, read and written by name (property windows and
  // resource files). GetProp returns an invalid QVariant for an unknown
  // name; SetProp converts the text to the property's type and raises
  // InvalidValueError when it cannot or when the property is read-only.
  virtual QStringList PropNames() const;
  virtual QVariant GetProp(const QString& name) const;
  virtual void SetProp(const QString& name, const QString& text);
  QString PropText(const QString& name) const;

  // The attributes of the resource file's element that an empty item stands
  // for (its file is missing): written back as they were, so that a save
  // never drops the reference. Null when the item keeps none.
  virtual const QList<QPair<QString, QString>>* KeptReference() const { return nullptr; }

  // Used by TKelRes only.
  void AttachTo(TKelRes* collection, int id);
  void SetIDDirect(int id) { FID = id; }

 protected:
  void SetEmpty(bool value) { FEmpty = value; }
  static int ToInt(const QString& text);  // raises InvalidValueError
  static void CheckID(int value);

 private:
  int FID = -1;
  QString FName;
  bool FEmpty = true;
  TKelRes* FCollection = nullptr;
};

// What the canvas widget needs to hear from its collection.
class TKelResObserver {
 public:
  virtual ~TKelResObserver() = default;
  virtual void ScrollRangeChanged() {}  // ScrollHeight() changed
  virtual void ScrollPosChanged() {}    // ScrollPos() changed by the collection
  virtual void Repainted() {}           // the visible cells changed
};

// Notification with the collection as argument.
using TKelResEvent = std::function<void(TKelRes*)>;

class TKelRes {
 public:
  TKelRes(int margin, int cellWidth, int cellHeight, int horzGap, int vertGap, int scrollStep,
          bool reloadOnPaint);
  virtual ~TKelRes();
  TKelRes(const TKelRes&) = delete;
  TKelRes& operator=(const TKelRes&) = delete;

  virtual const TKelResKind& Kind() const = 0;
  // Class name of the items (class description lookup).
  QString ItemClassName() const { return Kind().ItemClass; }
  // The class description of the items; null when there is none.
  const TSettRes_Class* ItemClass() const;

  // Items: entry ID - 1 is the item with that ID.
  int Count() const { return FItems.size(); }
  TKelResItem* Item(int index) const { return FItems[index]; }
  TKelResItem* ItemByID(int id) const {
    return id >= 1 && id <= FItems.size() ? FItems[id - 1] : nullptr;
  }
  const QList<TKelResItem*>& Items() const { return FItems; }
  void AddItem(TKelResItem* item);
  void ClearAll();
  virtual void AppendBlank() = 0;

  // Selection, in selection order; the anchor starts Shift ranges and is
  // what the property window and the full-size view show.
  const QList<TKelResItem*>& Selection() const { return FSelection; }
  TKelResItem* AnchorItem = nullptr;
  void SelectItem(TKelResItem* item);    // appends and marks selected
  void DeselectItem(TKelResItem* item);  // ignores an unselected item
  void ClearSelection();
  void SortSelection();
  bool MultiSelect = true;
  bool ClickOnItem = false;

  // Layout.
  const int Margin, CellWidth, CellHeight, HorzGap, VertGap, ScrollStep;
  const bool ReloadOnPaint;
  int ColCount() const { return FColCount; }

  // Viewport as the canvas reports it, and the vertical scroll.
  void SetViewport(int width, int height);
  int ViewportWidth() const { return FViewWidth; }
  int ViewportHeight() const { return FViewHeight; }
  int ScrollHeight() const { return FScrollHeight; }  // content height, at least the viewport's
  int ScrollPos() const { return FScrollPos; }
  void SetScrollPos(int pos);  // clamped; does not repaint
  void ScrollBy(int delta);    // wheel: scroll and repaint
  const QList<TKelResItem*>& VisibleItems() const { return FVisible; }
  void SetObserver(TKelResObserver* observer) { FObserver = observer; }
  // The layers the item view shows: the cells in view.
  TKelLayerCollection* Layers() { return &FLayers; }

  int CalcColCount() const;
  virtual void PlaceItem(TKelResItem* item);
  virtual void Resize();
  // Whether Resize places every item even when the column count stays.
  virtual bool PlaceAllOnResize() const { return false; }
  void UpdateScrollHeight();
  void ScrollTo(int x, int y);
  void ScrollToItem(TKelResItem* item);
  void PaintVisible();

  // Mouse and keys of the canvas.
  void ItemMouseDown(TKelResItem* item, Qt::MouseButton button, Qt::KeyboardModifiers shift);
  void ViewClick();
  // Returns true when the key was handled.
  bool KeyDown(int key, Qt::KeyboardModifiers shift);
  void GoToIndex(int index, int key);

  void SelectAll();
  void ClearSelected();
  void DestroyTail();
  virtual void ExchangeItems(TKelResItem* a, TKelResItem* b);
  // Takes empty items off the end until the list is `count` long and hands
  // them to the caller (an undone ID change keeps the items it appended, to
  // put the same ones back on redo with AddItem).
  QList<TKelResItem*> TakeEmptyTail(int count);
  // Tells the host that items changed places (OnItemsMoved).
  void ItemsMoved() { Fire(OnItemsMoved); }
  void MoveForward(int count, const QString& waitText);
  void MoveBackward(int count, const QString& waitText);

  // Steps of the resource file protocol that differ per kind.
  // Before the first element of a file of the project in projectDir.
  virtual void BeginReading(const QString& projectDir) { (void)projectDir; }
  // Creates the item of one element of the resource file and appends it;
  // sets `repaired` when the element was completed and the file should be
  // written back.
  virtual TKelResItem* ReadElement(TResElement& element, bool& repaired) = 0;
  // Whether the saved properties of the element are assigned to the item.
  virtual bool AssignsSaved(const TKelResItem* item, const TResElement& element) const;
  // After the element's properties were assigned.
  virtual void ElementRead(TKelResItem* /*item*/) {}
  // A save was written: the current files become the saved ones.
  virtual void CommitFiles() {}
  // Close without saving: the files of the last save come back.
  virtual void RollbackFiles() {}

  // Events for the host window.
  TKelResEvent OnInsertKey, OnPropKey, OnSelChange, OnItemsCleared, OnTailDestroyed,
      OnItemsMoved, OnSelectAll;

 protected:
  void Fire(const TKelResEvent& event) {
    if (event) event(this);
  }

 private:
  QList<TKelResItem*> FItems;
  QList<TKelResItem*> FSelection;
  QList<TKelResItem*> FVisible;
  TKelResObserver* FObserver = nullptr;
  TKelLayerCollection FLayers;
  int FColCount = 1;
  int FViewWidth = 0;
  int FViewHeight = 0;
  int FScrollHeight = 0;
  int FScrollPos = 0;
};

// "Msg" text of a key; the key itself when the language tables lack it, so
// that a message never shows up blank.
QString ResMsg(const QString& key);
