#pragma once
// Image resources: one picture file per item in the project's "assets/bmp/"
// folder. A picture may be a sheet of equal frames: the item records how
// many frames it has across and down, how many are used, and optionally the
// character each frame shows.
#include <QList>

#include "model/uKelResRef.h"
#include "resources/uKelFileRes.h"

class TKelImgResItem : public TKelFileResItem, public TKelImgResRef {
 public:
  TKelImgResItem();
  ~TKelImgResItem() override;

  QString ClassName() const override { return QStringLiteral("TKelImgResItem"); }

  void IDChanged() override;
  QList<TKelSpirit*> Users() const override { return FUsers; }
  bool LoadContent() override;
  bool Clear() override;

  // Fields as the property window and the resource file see them.
  int ImageWidth() const override { return FImageWidth; }
  int ImageHeight() const override { return FImageHeight; }
  void SetImageWidth(int value) { FImageWidth = value; }    // unchecked
  void SetImageHeight(int value) { FImageHeight = value; }  // unchecked
  int HorzFrameCount() const override { return FHorzFrameCount; }
  int VertFrameCount() const override { return FVertFrameCount; }
  int TotalFrameCount() const override { return FTotalFrameCount; }
  // Validating setters: they raise InvalidValueError for a count that does
  // not divide the recorded size or exceeds across x down.
  void SetHorzFrameCount(int value);
  void SetVertFrameCount(int value);
  void SetTotalFrameCount(int value);
  int SingleFrameWidth() const override;
  int SingleFrameHeight() const override;
  QString ImageContent() const override { return FImageContent; }
  // Refuses non-ASCII characters (message) and repeated ones (raises).
  void SetImageContent(const QString& value);
  QString ImageFile() const { return CurFileName(); }
  QString ImageExt() const { return CurFileExt(); }

  QStringList PropNames() const override;
  QVariant GetProp(const QString& name) const override;
  void SetProp(const QString& name, const QString& text) override;

  // Copies a picture into the item and reads its size; frame counts 1 and
  // the name of the source file. Returns whether the picture was loaded.
  bool AssignImage(const QString& source, const QString& folder);
  // Attaches the item to an existing project file (resource file reading):
  // a fresh picture has one frame; without a file the item is empty.
  bool AttachFile(const QString& path) override;
  // Re-reads the picture after it was edited outside; shows the size
  // change message and returns false when the size changed.
  bool ReloadAndCheck();
  // The ten lines of the size-change message; `adjust` runs
  // between line 6 and line 7 (it may reset the counts).
  QStringList SizeChangeLines(int newW, int newH, int oldW, int oldH, int oldHorz, int oldVert,
                              int oldTotal, const std::function<void()>& adjust);
  // Shows frame n of the sheet in the layer bitmap (0: the whole sheet);
  // returns the frame number shown.
  int ShowFrame(int n);
  // Shows the frames of the text's characters side by side.
  void ShowText(const QString& text);

  // TKelImgResRef
  int ResID() const override { return ID(); }
  QString PictureFile() const override { return CurFile; }
  bool IsBlank() const override { return Empty(); }
  bool IsShownInProperty() const override { return Selected(); }
  QImage Picture() const override;
  QList<TKelSpirit*>& SpiritImageList() override { return FUsers; }

  // Copies what the full-size preview needs from another item.
  void CopyPreviewFrom(const TKelImgResItem& other);

 private:
  void NotifyUsers();
  void NotifyNumberUsers();
  void ZeroSize();

  int FImageWidth = 0;
  int FImageHeight = 0;
  int FHorzFrameCount = 0;
  int FVertFrameCount = 0;
  int FTotalFrameCount = 0;
  QString FImageContent;
  QList<TKelSpirit*> FUsers;
};

class TKelImgRes : public TKelFileRes {
 public:
  TKelImgRes();
  ~TKelImgRes() override;
  static const TKelResKind& ImageKind();
  const TKelResKind& Kind() const override { return ImageKind(); }
  QString SubFolder() const override { return QStringLiteral("assets/bmp/"); }

  void AppendBlank() override;
  TKelImgResItem* ImgItem(int index) const { return static_cast<TKelImgResItem*>(Item(index)); }

  // Completes an element without a recorded size from its picture.
  TKelResItem* ReadElement(TResElement& element, bool& repaired) override;

  // Re-reads the selected pictures (Refresh command).
  void RefreshSelected();

 protected:
  TKelFileResItem* NewItem() override { return new TKelImgResItem; }
  bool AssignFile(TKelFileResItem* item, const QString& source, const QString& folder) override {
    return static_cast<TKelImgResItem*>(item)->AssignImage(source, folder);
  }
};
