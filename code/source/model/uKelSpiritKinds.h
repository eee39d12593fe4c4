#pragma once
// The seven spirit kinds: four show frames of an image resource (image,
// multi-frame, number strip, nine-grid), two show text (own settings, or a
// text resource's), and one is a layout panel docked inside its layer.
#include <QImage>
#include <QString>

#include "model/uKelResRef.h"
#include "model/uKelSpirit.h"

// Sizes and font the spirits take from the program settings: section
// "System" of the configuration ("DefNullSpiritSize_*") and of the local
// settings ("TxtFontName"). While those stores are loaded (App().Config,
// App().Local) and ReadSettings is set, their values win; a size the
// configuration lacks (0 or less) keeps the value here.
struct TKelSpiritDefaults {
  int ImageWidth = 100;
  int ImageHeight = 100;
  int ImgTxtWidth = 100;
  int ImgTxtHeight = 30;
  QString TxtFontName;
  bool ReadSettings = true;
};
// The values used when no settings are loaded (tests set them directly).
TKelSpiritDefaults& SpiritDefaults();
// The values in force now.
TKelSpiritDefaults CurrentSpiritDefaults();
// Takes the values in force once and answers CurrentSpiritDefaults() with
// them for its lifetime: reading a scene then asks the settings once, not
// once for every spirit.
class TKelSpiritDefaultsHold {
 public:
  TKelSpiritDefaultsHold();
  ~TKelSpiritDefaultsHold();
  TKelSpiritDefaultsHold(const TKelSpiritDefaultsHold&) = delete;
  TKelSpiritDefaultsHold& operator=(const TKelSpiritDefaultsHold&) = delete;

 private:
  TKelSpiritDefaults FValues;
  const TKelSpiritDefaults* FOuter;
};

class TKelSpiritImage : public TKelControl {
  Q_OBJECT
  Q_PROPERTY(int ImgResID READ ImgResID WRITE SetImgResID)

 public:
  explicit TKelSpiritImage(QObject* owner = nullptr) : TKelControl(owner) {}
  ~TKelSpiritImage() override;

  int SpiritType() const override { return stImage; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;

  int ImgResID() const;
  void SetImgResID(int value);
  // The item shown, null without one (or when it no longer exists).
  TKelImgResRef* ImageItem() const { return static_cast<TKelImgResRef*>(FItem.Live()); }
  // Sets the item directly (resource windows, pasting); null leaves the spirit without one.
  void SetImageItem(TKelImgResRef* item);
  // The item is being freed: forget it without touching its user list.
  void ForgetImageItem();
  // The item took another ID: a Resource-mode size follows it (the size
  // parent field holds the resource ID in that mode).
  void ImageItemIDChanged();

  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;
  virtual int GetResourceWidth() const;
  virtual int GetResourceHeight() const;
  void Redraw() override;
  // Renders the resource into the bitmap item.
  virtual void DrawFrame();
  // Resource mode (2) resizes the spirit to its resource. While a scene is
  // loading the files hold the mode the user chose: a spirit whose stored
  // size differs is resized, marked edited and noted (TKelProject::LoadAdjusted).
  void SetSizeCalcMode(int value) override;
  bool SizeModeChangesSize(int value) const override;

 protected:
  void WidthChanged() override;
  void HeightChanged() override;
  void ApplySizeCalcMode() override;
  void RecalcSizeRelaWidth() override;
  void RecalcSizeRelaHeight() override;
  void UnlinkResource() override;
  void RelinkResource() override;
  // The picture of the item, or a null image when none can be shown.
  QImage SourcePicture() const;
  bool HasUsableItem() const;
  void ResourceSizeCheck();

  TKelResLink FItem;
  TKelResLink FLinked;  // the item whose user list holds this spirit
};

class TKelSpiritMultiFrame : public TKelSpiritImage {
  Q_OBJECT
  Q_PROPERTY(int Frame READ Frame WRITE SetFrame)

 public:
  explicit TKelSpiritMultiFrame(QObject* owner = nullptr) : TKelSpiritImage(owner) {}
  int SpiritType() const override { return stMultiFrame; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  int Frame() const { return FFrame; }
  void SetFrame(int value);
  void DrawFrame() override;

 private:
  int FFrame = 1;
};

class TKelSpiritNumber : public TKelSpiritImage {
  Q_OBJECT
  Q_PROPERTY(QString FrameText READ FrameText WRITE SetFrameText)

 public:
  explicit TKelSpiritNumber(QObject* owner = nullptr) : TKelSpiritImage(owner) {}
  int SpiritType() const override { return stNumber; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  QString FrameText() const { return FFrameText; }
  void SetFrameText(const QString& value);
  void DrawFrame() override;
  int GetResourceWidth() const override;
  int GetResourceHeight() const override;

 private:
  QString FFrameText;
};

class TKelSpirit9Grid : public TKelSpiritImage {
  Q_OBJECT
  Q_PROPERTY(int LeftEdge READ LeftEdge WRITE SetLeftEdge)
  Q_PROPERTY(int TopEdge READ TopEdge WRITE SetTopEdge)
  Q_PROPERTY(int RightEdge READ RightEdge WRITE SetRightEdge)
  Q_PROPERTY(int BottomEdge READ BottomEdge WRITE SetBottomEdge)

 public:
  explicit TKelSpirit9Grid(QObject* owner = nullptr) : TKelSpiritImage(owner) {}
  int SpiritType() const override { return st9Grid; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  int LeftEdge() const { return FLeft; }
  void SetLeftEdge(int value) { SetEdge(FLeft, value); }
  int TopEdge() const { return FTop; }
  void SetTopEdge(int value) { SetEdge(FTop, value); }
  int RightEdge() const { return FRight; }
  void SetRightEdge(int value) { SetEdge(FRight, value); }
  int BottomEdge() const { return FBottom; }
  void SetBottomEdge(int value) { SetEdge(FBottom, value); }
  void DrawFrame() override;

 protected:
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void SetEdge(int& edge, int value);
  int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

class TKelSpiritText : public TKelControl {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(QString FontName READ FontName)
  Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
  Q_PROPERTY(int FontBold READ FontBold WRITE SetFontBold)
  Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
  Q_PROPERTY(int FontColorR READ FontColorR)
  Q_PROPERTY(int FontColorG READ FontColorG)
  Q_PROPERTY(int FontColorB READ FontColorB)
  Q_PROPERTY(int FontColorA READ FontColorA WRITE SetFontColorA)
  Q_PROPERTY(QString FontColorStr READ FontColorStr)
  Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(int BackColorR READ BackColorR)
  Q_PROPERTY(int BackColorG READ BackColorG)
  Q_PROPERTY(int BackColorB READ BackColorB)
  Q_PROPERTY(int BackColorA READ BackColorA WRITE SetBackColorA)
  Q_PROPERTY(QString BackColorStr READ BackColorStr)
  Q_PROPERTY(int AlignHorz READ AlignHorz WRITE SetAlignHorz)
  Q_PROPERTY(int AlignVert READ AlignVert WRITE SetAlignVert)
  Q_PROPERTY(int AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int TextStyle READ TextStyle WRITE SetTextStyle)
  Q_PROPERTY(int WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(int LineSpace READ LineSpace WRITE SetLineSpace)

 public:
  explicit TKelSpiritText(QObject* owner = nullptr) : TKelControl(owner) {}
  int SpiritType() const override { return stText; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  void SetName(const QString& value) override;

  QString Text() const { return FText; }
  void SetText(const QString& value);
  QString FontName() const;
  int FontSize() const { return FFontSize; }
  void SetFontSize(int value);
  int FontBold() const { return FFontBold; }
  void SetFontBold(int value);
  int FontColor() const { return FFontColor; }
  void SetFontColor(int value);
  int FontColorR() const { return FFontColor & 0xFF; }
  int FontColorG() const { return (FFontColor >> 8) & 0xFF; }
  int FontColorB() const { return (FFontColor >> 16) & 0xFF; }
  int FontColorA() const { return FFontColorA; }
  void SetFontColorA(int value);
  QString FontColorStr() const;
  int BackColor() const { return FBackColor; }
  void SetBackColor(int value);
  int BackColorR() const { return FBackColor & 0xFF; }
  int BackColorG() const { return (FBackColor >> 8) & 0xFF; }
  int BackColorB() const { return (FBackColor >> 16) & 0xFF; }
  int BackColorA() const { return FBackColorA; }
  void SetBackColorA(int value);
  QString BackColorStr() const;
  int AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(int value);
  int AlignVert() const { return FAlignVert; }
  void SetAlignVert(int value);
  int AutoSize() const { return FAutoSize; }
  void SetAutoSize(int value);
  int TextStyle() const { return FTextStyle; }
  void SetTextStyle(int value);
  int WordWrap() const { return FWordWrap; }
  void SetWordWrap(int value);
  int LineSpace() const { return FLineSpace; }
  void SetLineSpace(int value);

  void SetSizeCalcMode(int value) override;
  // Sets Width and Height to the measured text when AutoSize is on.
  void ApplyAutoSize();
  // The measured size of the text (no wrapping).
  QSize MeasuredSize() const;
  void Redraw() override;

 protected:
  void WidthChanged() override;
  void HeightChanged() override;
  // Applies a text setting: store, optionally auto-size, redraw.
  void TextSettingChanged(bool autoSize);

  QString FText;
  int FFontSize = 20, FFontBold = 0;
  int FFontColor = 0, FFontColorA = 255;
  int FBackColor = 0xFFFFFF, FBackColorA = 0;
  int FAlignHorz = 0, FAlignVert = 0;
  int FAutoSize = 1, FTextStyle = 0, FWordWrap = 0, FLineSpace = 0;
  bool FAutoSizeCheck = true;
};

class TKelSpiritImageText : public TKelSpiritText {
  Q_OBJECT
  Q_PROPERTY(int TxtResID READ TxtResID WRITE SetTxtResID)

 public:
  explicit TKelSpiritImageText(QObject* owner = nullptr) : TKelSpiritText(owner) {}
  ~TKelSpiritImageText() override;
  int SpiritType() const override { return stImageText; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  void SetName(const QString& value) override;
  int GetDefaultWidth() const override;
  int GetDefaultHeight() const override;

  int TxtResID() const;
  void SetTxtResID(int value);
  TKelTxtResRef* TextItem() const { return static_cast<TKelTxtResRef*>(FItem.Live()); }
  void SetTextItem(TKelTxtResRef* item);
  void ForgetTextItem();

 protected:
  void UnlinkResource() override;
  void RelinkResource() override;

 private:
  TKelResLink FItem;
  TKelResLink FLinked;  // the item whose user list holds this spirit
};

class TKelSpiritPanel : public TKelControl {
  Q_OBJECT
  Q_PROPERTY(int Align READ Align WRITE SetAlign)
  Q_PROPERTY(int SizeMode READ SizeMode WRITE SetSizeMode)
  Q_PROPERTY(int Size READ Size WRITE SetSize)
  Q_PROPERTY(int Transparent READ Transparent WRITE SetTransparent)

 public:
  enum { alLeft = 0, alTop = 1, alRight = 2, alBottom = 3 };
  enum { smAbsolute = 0, smScreen = 1, smBlank = 2 };

  explicit TKelSpiritPanel(QObject* owner = nullptr) : TKelControl(owner) {}
  int SpiritType() const override { return stPanel; }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;
  int Align() const { return FAlign; }
  void SetAlign(int value);
  int SizeMode() const { return FSizeMode; }
  void SetSizeMode(int value);
  int Size() const { return FSize; }
  void SetSize(int value);
  int Transparent() const { return FTransparent; }
  void SetTransparent(int value);
  void Redraw() override;

 protected:
  void LayerChanged(TKelLayer* oldLayer, TKelLayer* newLayer) override;
  void IndexOfLayerChanged() override;

 private:
  void Relayout();
  int FAlign = alTop, FSizeMode = smAbsolute, FSize = 100, FTransparent = 0;
};
