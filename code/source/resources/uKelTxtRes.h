#pragma once
// Text resources: styled text the game shows as a picture. They have no
// files of their own; they live in the resource file and the output file.
// Colours hold red in the lowest byte, with a separate alpha byte.
#include "model/uKelResRef.h"
#include "resources/uKelRes.h"

class TKelTxtResItem : public TKelResItem, public TKelTxtResRef {
 public:
  TKelTxtResItem();
  ~TKelTxtResItem() override;
  QString ClassName() const override { return QStringLiteral("TKelTxtResItem"); }

  QString Text() const override { return FText; }
  void SetText(const QString& value);  // empty text: the item is Empty
  // The program's text font, the same for every text.
  static QString FontName();
  int FontSize() const override { return FFontSize; }
  void SetFontSize(int value);
  int FontBold() const override { return FFontBold; }
  void SetFontBold(int value);
  quint32 FontColor() const override { return FFontColor; }
  void SetFontColor(quint32 value);
  int FontColorA() const override { return FFontColorA; }
  void SetFontColorA(int value);
  quint32 BackColor() const override { return FBackColor; }
  void SetBackColor(quint32 value);
  int BackColorA() const override { return FBackColorA; }
  void SetBackColorA(int value);
  QString FontColorStr() const;
  QString BackColorStr() const;

  // While cleared, style setters do not redraw; setting it redraws.
  bool Redraw() const { return FRedraw; }
  void SetRedraw(bool value);

  void IDChanged() override;
  QList<TKelSpirit*> Users() const override { return FUsers; }
  // Draws the rendered text into the cell; the text is rendered once and
  // kept until its text, style or the program's text font changes (or the
  // cell leaves the view).
  void DrawThumb() override;
  // Called at every repaint while the cell is in view: only a resized cell,
  // or one whose text must be rendered again, is drawn again.
  bool LoadContent() override;
  bool Clear() override;
  // Renders the text alone (the full-size view), in the program's text font
  // or the one given.
  QImage RenderText() const;
  QImage RenderText(const QString& fontName) const;

  QStringList PropNames() const override;
  QVariant GetProp(const QString& name) const override;
  void SetProp(const QString& name, const QString& text) override;

  // TKelTxtResRef
  int ResID() const override { return ID(); }
  QList<TKelSpirit*>& SpiritImageTextList() override { return FUsers; }

 private:
  void StyleChanged();
  void ResetStyle();

  bool FRedraw = true;
  bool FRenderStale = true;  // the text or its style changed since it was rendered
  QString FRenderedFont;     // the font it was rendered with
  QString FText;
  int FFontSize = 20;
  int FFontBold = 0;
  quint32 FFontColor = 0;
  int FFontColorA = 255;
  quint32 FBackColor = 0xFFFFFF;
  int FBackColorA = 0;
  QList<TKelSpirit*> FUsers;
};

class TKelTxtRes : public TKelRes {
 public:
  TKelTxtRes();
  ~TKelTxtRes() override;
  static const TKelResKind& TextKind();
  const TKelResKind& Kind() const override { return TextKind(); }

  void AppendBlank() override;
  void PlaceItem(TKelResItem* item) override;
  // Cells stretch with the window even when the column count stays.
  bool PlaceAllOnResize() const override { return true; }
  // Appends a new empty text with ID max(Count + 1, startID); empty texts
  // are never reused.
  TKelTxtResItem* AddNew(bool select, int startID);
  TKelTxtResItem* TxtItem(int index) const { return static_cast<TKelTxtResItem*>(Item(index)); }

  TKelResItem* ReadElement(TResElement& element, bool& repaired) override;
  bool AssignsSaved(const TKelResItem* item, const TResElement& element) const override;
  void ElementRead(TKelResItem* item) override;
};
