#include "resources/uKelVoiRes.h"

#include <QFileInfo>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"

TKelVoiResItem::TKelVoiResItem() : FIconPath(ProgramDir() + QStringLiteral("System/Voice.bmp")) {}

void TKelVoiResItem::ShowIcon() {
  // Whether the item is filled depends on its sound file, never on the
  // picture: a missing voice picture must not make the sounds look empty
  // and so drop them from the next save.
  if (Empty())
    FreeSourceImage();
  else
    TKelBitmap::LoadFromFile(FIconPath);
  DrawAll();
}

bool TKelVoiResItem::AssignVoice(const QString& source, const QString& folder) {
  const bool copied = CopyInFile(source, folder);
  SetEmpty(!copied);
  if (copied) SetName(QFileInfo(source).completeBaseName());
  if (HasBitmap()) ShowIcon();
  return copied;
}

bool TKelVoiResItem::LoadContent() {
  ShowIcon();
  return !Empty() && HasSourceImage();
}

QStringList TKelVoiResItem::PropNames() const {
  return TKelResItem::PropNames() + QStringList{"VoiceFile", "VoiceExt"};
}

QVariant TKelVoiResItem::GetProp(const QString& name) const {
  if (name == QLatin1String("VoiceFile")) return VoiceFile();
  if (name == QLatin1String("VoiceExt")) return VoiceExt();
  return TKelResItem::GetProp(name);
}

TKelVoiRes::TKelVoiRes() : TKelFileRes(10, 114, 130, 18, 6, 15, false) {}

TKelVoiRes::~TKelVoiRes() { ClearAll(); }

const TKelResKind& TKelVoiRes::VoiceKind() {
  static const TKelResKind kind{
      "TKelVoiResItem",   "ResVoice.xml",       "VoiceRes.xml",  "VoiceResList", "VoiceRes",
      "VoiceFile",        "quolvex_Voice.json", "VoiceFileList", "ResVoice",     "VoiceRes",
      "AskDelAsk_VoiRes", "VoiceRes",           "VoiResStartID"};
  return kind;
}

void TKelVoiRes::AppendBlank() {
  auto* item = new TKelVoiResItem;
  AddItem(item);
  item->DrawAll();
}

