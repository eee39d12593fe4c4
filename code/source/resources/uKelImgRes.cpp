/*
 * Image resource items pair a picture file with a frame-sheet description: the recorded size, the
 * frame counts across, down and in use, and an optional string of one character per frame. Each
 * item keeps a list of the spirits that show it and pushes itself to them again whenever its
 * geometry or content changes. The validating setters keep the counts dividing the recorded size.
 * AssignImage and AttachFile start a picture as a single frame. ReloadAndCheck compares a re-read
 * picture with the recorded size and reports any difference through SizeChangeLines. The
 * collection class creates these items, fills in missing sizes while reading, and re-reads the
 * selected pictures on Refresh.
 */
#include "resources/uKelImgRes.h"

#include <QFileInfo>

#include "model/uKelDraw.h"
#include "model/uKelPicture.h"
#include "model/uKelSpiritKinds.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"

// ---------------------------------------------------------------- item

TKelImgResItem::TKelImgResItem() = default;

// Loops over a copy of FUsers, so a callback that changes the list cannot disturb the loop.
TKelImgResItem::~TKelImgResItem() {
  // Spirits hold the item itself: let them forget it before it dies.
  const QList<TKelSpirit*> users = FUsers;
  for (TKelSpirit* spirit : users)
    if (auto* image = qobject_cast<TKelSpiritImage*>(spirit)) image->ForgetImageItem();
}

// Only image spirits are refreshed here. Number spirits get the item through NotifyNumberUsers,
// which only SetImageContent calls.
void TKelImgResItem::NotifyUsers() {
  const QList<TKelSpirit*> users = FUsers;
  for (TKelSpirit* spirit : users)
    if (auto* image = qobject_cast<TKelSpiritImage*>(spirit)) image->SetImageItem(this);
}

void TKelImgResItem::NotifyNumberUsers() {
  const QList<TKelSpirit*> users = FUsers;
  for (TKelSpirit* spirit : users)
    if (auto* number = qobject_cast<TKelSpiritNumber*>(spirit)) number->SetImageItem(this);
}

// After this, SingleFrameWidth and SingleFrameHeight give 0, because the counts are no longer
// positive.
void TKelImgResItem::ZeroSize() {
  FImageWidth = FImageHeight = 0;
  FHorzFrameCount = FVertFrameCount = FTotalFrameCount = 0;
}

// The spirits showing the item write its new ID into their layer files: they
// are marked edited, or the next save would keep the old number and show
// another picture after reopening.
void TKelImgResItem::IDChanged() {
  // Every user is marked edited, number spirits included, but only image spirits are told that the
  // ID changed.
  for (TKelSpirit* spirit : FUsers) {
    if (auto* image = qobject_cast<TKelSpiritImage*>(spirit)) image->ImageItemIDChanged();
    spirit->SetIsEdited(true);
  }
}

// PaintVisible calls this when an item gets a fresh layer bitmap, and on every paint for kinds
// that reload on paint.
bool TKelImgResItem::LoadContent() { return LoadFromFile(CurFile); }

// The base class reports whether there was content. Geometry and content are reset and users are
// notified even when the item was already empty.
bool TKelImgResItem::Clear() {
  const bool wasFilled = TKelFileResItem::Clear();
  ZeroSize();
  FImageContent.clear();
  NotifyUsers();
  return wasFilled;
}

// A 320-pixel-wide sheet with 4 frames across gives 80. An empty item or a non-positive count
// gives 0 instead of dividing by zero.
int TKelImgResItem::SingleFrameWidth() const {
  return Empty() || FHorzFrameCount <= 0 ? 0 : FImageWidth / FHorzFrameCount;
}

int TKelImgResItem::SingleFrameHeight() const {
  return Empty() || FVertFrameCount <= 0 ? 0 : FImageHeight / FVertFrameCount;
}

// On an empty item the count is forced to 0 whatever the value. The total follows the grid only
// while it equals the full grid: 2x3 with total 6, set across to 4, gives total 12, but a total of
// 5 stays 5.
void TKelImgResItem::SetHorzFrameCount(int value) {
  if (Empty()) {
    FHorzFrameCount = 0;
    return;
  }
  if (value <= 0 || FImageWidth % value != 0) throw InvalidValueError(QString::number(value));
  if (FTotalFrameCount == FHorzFrameCount * FVertFrameCount)
    FTotalFrameCount = value * FVertFrameCount;
  FHorzFrameCount = value;
  NotifyUsers();
}

// Mirror of SetHorzFrameCount for the height and the count down.
void TKelImgResItem::SetVertFrameCount(int value) {
  if (Empty()) {
    FVertFrameCount = 0;
    return;
  }
  if (value <= 0 || FImageHeight % value != 0) throw InvalidValueError(QString::number(value));
  if (FTotalFrameCount == FHorzFrameCount * FVertFrameCount)
    FTotalFrameCount = FHorzFrameCount * value;
  FVertFrameCount = value;
  NotifyUsers();
}

// 0 means every frame of the grid. With a 4x3 grid, 0 gives 12, 13 raises and -1 raises.
void TKelImgResItem::SetTotalFrameCount(int value) {
  if (Empty()) {
    FTotalFrameCount = 0;
    return;
  }
  const int all = FHorzFrameCount * FVertFrameCount;
  if (value < 0 || (value != 0 && value > all)) throw InvalidValueError(QString::number(value));
  FTotalFrameCount = value == 0 ? all : value;
  NotifyUsers();
}

// The non-ASCII test is skipped for a value that is only whitespace. A failing value shows a
// message and is not stored; nothing is raised.
void TKelImgResItem::SetImageContent(const QString& value) {
  if (Empty()) {
    FImageContent.clear();
    return;
  }
  if (!value.trimmed().isEmpty()) {
    for (const QChar ch : value)
      if (ch.unicode() > 127) {
        ShowError({ResMsg(QStringLiteral("InvRes_EnglishContent"))});
        return;
      }
  }
  // Each character is searched for after its own position, so "ABA" raises at the first character.
  // Spaces count too, so two spaces also raise.
  for (int i = 0; i < value.size(); ++i)
    if (value.indexOf(value[i], i + 1) >= 0) throw InvalidValueError(value);
  FImageContent = value;
  NotifyNumberUsers();
}

// GetProp answers every name in this list. SetProp skips ImageFile, ImageExt and the single-frame
// sizes, so they reach the base class, which raises InvalidValueError.
QStringList TKelImgResItem::PropNames() const {
  return TKelResItem::PropNames() +
         QStringList{"ImageFile",      "ImageExt",         "ImageWidth",        "ImageHeight",
                     "HorzFrameCount", "VertFrameCount",   "TotalFrameCount",   "SingleFrameWidth",
                     "SingleFrameHeight", "ImageContent"};
}

QVariant TKelImgResItem::GetProp(const QString& name) const {
  if (name == QLatin1String("ImageFile")) return ImageFile();
  if (name == QLatin1String("ImageExt")) return ImageExt();
  if (name == QLatin1String("ImageWidth")) return FImageWidth;
  if (name == QLatin1String("ImageHeight")) return FImageHeight;
  if (name == QLatin1String("HorzFrameCount")) return FHorzFrameCount;
  if (name == QLatin1String("VertFrameCount")) return FVertFrameCount;
  if (name == QLatin1String("TotalFrameCount")) return FTotalFrameCount;
  if (name == QLatin1String("SingleFrameWidth")) return SingleFrameWidth();
  if (name == QLatin1String("SingleFrameHeight")) return SingleFrameHeight();
  if (name == QLatin1String("ImageContent")) return FImageContent;
  return TKelResItem::GetProp(name);
}

void TKelImgResItem::SetProp(const QString& name, const QString& text) {
  if (name == QLatin1String("ImageWidth"))
    SetImageWidth(ToInt(text));
  else if (name == QLatin1String("ImageHeight"))
    SetImageHeight(ToInt(text));
  else if (name == QLatin1String("HorzFrameCount"))
    SetHorzFrameCount(ToInt(text));
  else if (name == QLatin1String("VertFrameCount"))
    SetVertFrameCount(ToInt(text));
  else if (name == QLatin1String("TotalFrameCount"))
    SetTotalFrameCount(ToInt(text));
  else if (name == QLatin1String("ImageContent"))
    SetImageContent(text);
  else
    TKelResItem::SetProp(name, text);
}

// CopyInFile sets the saved file aside before copying. On success the size comes from the loaded
// picture and the name from the source's complete base name, so "hero.walk.png" gives "hero.walk".
// Any failure zeroes the size, and users are notified either way.
bool TKelImgResItem::AssignImage(const QString& source, const QString& folder) {
  bool loaded = false;
  if (CopyInFile(source, folder)) {
    loaded = LoadFromFile(CurFile);
    if (loaded) {
      FImageWidth = SourceImage().width();
      FImageHeight = SourceImage().height();
      FHorzFrameCount = FVertFrameCount = FTotalFrameCount = 1;
      SetName(QFileInfo(source).completeBaseName());
    }
  }
  if (!loaded) ZeroSize();
  NotifyUsers();
  return loaded;
}

// Only the counts are set here; the recorded width and height are left as they were.
bool TKelImgResItem::AttachFile(const QString& path) {
  if (TKelFileResItem::AttachFile(path)) {
    FHorzFrameCount = FVertFrameCount = FTotalFrameCount = 1;
    return true;
  }
  ZeroSize();
  return false;
}

// Placeholders in the message texts are replaced by the item's ID and the new and old sizes.
// ResMsg falls back to the key when a text is missing.
QStringList TKelImgResItem::SizeChangeLines(int newW, int newH, int oldW, int oldH, int oldHorz,
                                            int oldVert, int oldTotal,
                                            const std::function<void()>& adjust) {
  const QString id = QString::number(ID());
  auto sizes = [&](QString text) {
    return text.replace("{id}", id)
        .replace("{nw}", QString::number(newW))
        .replace("{nh}", QString::number(newH))
        .replace("{ow}", QString::number(oldW))
        .replace("{oh}", QString::number(oldH));
  };
  QStringList lines;
  lines << sizes(ResMsg("Msg_DiffResImgSize1"));
  for (int i = 2; i <= 6; ++i) lines << ResMsg(QStringLiteral("Msg_DiffResImgSize%1").arg(i));
  if (adjust) adjust();
  lines << ResMsg("Msg_DiffResImgSize7");
  lines << ResMsg("Msg_DiffResImgSize8").replace("{id}", id);
  lines << sizes(ResMsg("Msg_DiffResImgSize9"));
  lines << ResMsg("Msg_DiffResImgSize10")
               .replace("{nh}", QString::number(FHorzFrameCount))
               .replace("{nv}", QString::number(FVertFrameCount))
               .replace("{nt}", QString::number(FTotalFrameCount))
               .replace("{oh}", QString::number(oldHorz))
               .replace("{ov}", QString::number(oldVert))
               .replace("{ot}", QString::number(oldTotal));
  return lines;
}

// A missing file counts as unchanged. hadSource remembers whether the picture was already in
// memory, so that loading it just for this check does not leave it held.
bool TKelImgResItem::ReloadAndCheck() {
  if (CurFile.isEmpty() || !QFileInfo(CurFile).isFile()) return true;
  const bool hadSource = HasSourceImage();
  bool result = true;
  if (LoadFromFile(CurFile)) {
    const int w = SourceImage().width(), h = SourceImage().height();
    if (w != FImageWidth || h != FImageHeight) {
      const int oh = FHorzFrameCount, ov = FVertFrameCount, ot = FTotalFrameCount;
      // Example: a 320x240 sheet of 4x3 frames becomes 330x240; 330 % 4 = 2, so the counts reset
      // to 1x1 with a total of 1. At 640x240 the counts are kept.
      const QStringList lines = SizeChangeLines(w, h, FImageWidth, FImageHeight, oh, ov, ot, [&] {
        if ((oh > 0 && w % oh > 0) || (ov > 0 && h % ov > 0) || oh <= 0 || ov <= 0)
          FHorzFrameCount = FVertFrameCount = FTotalFrameCount = 1;
      });
      ShowMsg(lines);
      FImageWidth = w;
      FImageHeight = h;
      NotifyUsers();
      // A picture that fails to load also returns true.
      result = false;
    }
  }
  if (!hadSource) FreeSourceImage();
  return result;
}

// The returned number wraps around the frames in use: n = 7 with a total of 5 gives (6 % 5) + 1 =
// 2. n = 0 and single-frame sheets give 1.
int TKelImgResItem::ShowFrame(int n) {
  if (!HasSourceImage()) return 1;
  DrawFrame(n, FHorzFrameCount, SingleFrameHeight(), SingleFrameWidth(), FTotalFrameCount);
  if (n == 0 || FTotalFrameCount == 1 || FTotalFrameCount <= 0) return 1;
  return (n - 1) % FTotalFrameCount + 1;
}

void TKelImgResItem::ShowText(const QString& text) {
  DrawTextFrames(text, FImageContent, true, SingleFrameHeight(), SingleFrameWidth(),
                 FTotalFrameCount, FVertFrameCount, FHorzFrameCount);
}

// When the picture is not in memory it is read from disk without being kept. An empty item or one
// with no file gives a null image.
QImage TKelImgResItem::Picture() const {
  if (HasSourceImage()) return SourceImage();
  QImage picture;
  if (!Empty() && !CurFile.isEmpty()) KelPicture::Read(CurFile, picture);
  return picture;
}

// SetEmpty(false) has to come first, because on an empty item the setters force the counts to 0.
void TKelImgResItem::CopyPreviewFrom(const TKelImgResItem& other) {
  SetSourceImage(other.SourceImage());
  SetEmpty(false);
  FImageWidth = other.FImageWidth;
  FImageHeight = other.FImageHeight;
  // Through the setters, as the frame test expects validated counts.
  FHorzFrameCount = FVertFrameCount = FTotalFrameCount = 1;
  // Starting from 1x1 with a total of 1 lets the total follow the grid. For a source of 4x2 with a
  // total of 7: across gives total 4, down gives 8, and the total then becomes 7. If a value is
  // invalid, the remaining setters are skipped silently.
  try {
    SetHorzFrameCount(other.FHorzFrameCount);
    SetVertFrameCount(other.FVertFrameCount);
    SetTotalFrameCount(other.FTotalFrameCount);
  } catch (const InvalidValueError&) {
  }
  FImageContent = other.FImageContent;
}

// ---------------------------------------------------------------- collection

TKelImgRes::TKelImgRes() : TKelFileRes(10, 140, 156, 18, 6, 20, false) {}

// Items are deleted while the object is still a TKelImgRes, so the base destructor's ClearAll
// finds the list empty.
TKelImgRes::~TKelImgRes() { ClearAll(); }

// Built once on first use and shared by every call to Kind().
const TKelResKind& TKelImgRes::ImageKind() {
  static const TKelResKind kind{
      "TKelImgResItem",    "ResImage.xml", "ImageRes.xml",    "ImageResList", "ImageRes",
      "ImageFile",         "quolvex_Image.json", "ImageFileList", "ResImage",   "ImageRes",
      "AskDelAsk_ImgRes", "ImageRes",     "ImgResStartID"};
  return kind;
}

// AddItem gives the item the next ID. DrawAll draws nothing until PaintVisible gives the item a
// layer bitmap.
void TKelImgRes::AppendBlank() {
  auto* item = new TKelImgResItem;
  AddItem(item);
  item->DrawAll();
}

// Applies only to filled items whose element lacks either size attribute. A missing attribute
// reads as 0, so the picture's size is then always read, and both values are overwritten. An
// unreadable picture leaves the element untouched.
TKelResItem* TKelImgRes::ReadElement(TResElement& element, bool& repaired) {
  auto* item = static_cast<TKelImgResItem*>(TKelFileRes::ReadElement(element, repaired));
  if (!item->Empty() && (!element.Has("ImageWidth") || !element.Has("ImageHeight"))) {
    const int w = element.Int("ImageWidth", 0);
    const int h = element.Int("ImageHeight", 0);
    if (w == 0 || h == 0) {
      const QSize size = KelPicture::ReadSize(item->CurFile);
      if (size.isValid()) {
        element.SetInt("ImageWidth", size.width());
        element.SetInt("ImageHeight", size.height());
        // Tells the caller that the element changed.
        repaired = true;
      }
    }
  }
  return item;
}

// Windows stay disabled until the function returns. Each step shows the item's ID, and the result
// of ReloadAndCheck is not used.
void TKelImgRes::RefreshSelected() {
  TWindowsDisabled disabled;
  const QString wait = ResMsg("Wait_RefreshImageRes");
  ShowProgress(wait, Selection().size());
  for (TKelResItem* item : Selection()) {
    StepProgress(wait + "ID:" + QString::number(item->ID()), 1);
    static_cast<TKelImgResItem*>(item)->ReloadAndCheck();
  }
  CloseWait();
  PaintVisible();
}
