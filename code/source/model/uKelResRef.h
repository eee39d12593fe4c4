#pragma once
// What the spirits of a scene see of the resource items they show. The
// resource collections live in a library above the model, so spirits hold
// items through these interfaces; the image and text resource items
// implement them. Identifier changes of items never break a spirit, since
// spirits hold the item itself, not its number.
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class TKelSpirit;

// Resource items die with their collection (or when empty items at its end
// are removed), while a deleted spirit kept for undo, or a snapshot of a
// spirit, may still name one: such holders keep the item's life token and
// use the item only while the token is alive.
class TKelResLife {
 public:
  std::weak_ptr<const void> LifeToken() const { return FToken; }

 private:
  std::shared_ptr<const int> FToken = std::make_shared<const int>(0);
};

// A spirit's reference to a resource item that may outlive the item.
struct TKelResLink {
  TKelResLife* Item = nullptr;
  std::weak_ptr<const void> Token;

  TKelResLink() = default;
  explicit TKelResLink(TKelResLife* item) : Item(item), Token(item ? item->LifeToken() : std::weak_ptr<const void>()) {}
  // The item while it lives, else null.
  TKelResLife* Live() const { return Item && !Token.expired() ? Item : nullptr; }
  bool operator==(const TKelResLink& other) const { return Item == other.Item; }
};

class TKelImgResRef : public TKelResLife {
 public:
  virtual ~TKelImgResRef() = default;
  virtual int ResID() const = 0;
  virtual QString PictureFile() const = 0;  // full path of the picture file
  virtual int ImageWidth() const = 0;
  virtual int ImageHeight() const = 0;
  virtual int HorzFrameCount() const = 0;
  virtual int VertFrameCount() const = 0;
  virtual int TotalFrameCount() const = 0;
  virtual int SingleFrameWidth() const = 0;
  virtual int SingleFrameHeight() const = 0;
  virtual QString ImageContent() const = 0;  // the characters the frames stand for
  virtual bool IsBlank() const = 0;          // picture failed to load or item cleared
  virtual bool IsShownInProperty() const = 0;
  virtual QImage Picture() const = 0;  // the whole picture, 32-bit premultiplied
  // TKelSpiritImageList: spirits add and remove themselves.
  virtual QList<TKelSpirit*>& SpiritImageList() = 0;
};

class TKelTxtResRef : public TKelResLife {
 public:
  virtual ~TKelTxtResRef() = default;
  virtual int ResID() const = 0;
  virtual QString Text() const = 0;
  virtual int FontSize() const = 0;
  virtual int FontBold() const = 0;
  virtual quint32 FontColor() const = 0;  // red in the lowest byte
  virtual int FontColorA() const = 0;
  virtual quint32 BackColor() const = 0;
  virtual int BackColorA() const = 0;
  // TKelSpiritImageTextList: image-text spirits add and remove themselves.
  virtual QList<TKelSpirit*>& SpiritImageTextList() = 0;
};

// Finds resource items by identifier, for spirits whose ImgResID or
// TxtResID is set by number (property list, scene files). The resource
// windows register their collections; null when none is registered.
class TKelResLookup {
 public:
  virtual ~TKelResLookup() = default;
  virtual TKelImgResRef* ImageItemByID(int id) const = 0;
  virtual TKelTxtResRef* TextItemByID(int id) const = 0;
};

TKelResLookup* ResLookup();
void SetResLookup(TKelResLookup* lookup);
