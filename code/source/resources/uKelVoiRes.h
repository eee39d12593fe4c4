#pragma once
// Voice resources: one sound file (MP3 or WAV) per item in the project's
// "assets/wav/" folder. Every filled cell shows the same voice picture.
#include "resources/uKelFileRes.h"

class TKelVoiResItem : public TKelFileResItem {
 public:
  TKelVoiResItem();
  QString ClassName() const override { return QStringLiteral("TKelVoiResItem"); }

  // The picture every filled voice cell shows.
  QString IconPath() const { return FIconPath; }
  QString VoiceFile() const { return CurFileName(); }
  QString VoiceExt() const { return CurFileExt(); }

  // Copies the sound into the item and names the item after it. Returns
  // whether the sound was copied.
  bool AssignVoice(const QString& source, const QString& folder);
  bool LoadContent() override;

  QStringList PropNames() const override;
  QVariant GetProp(const QString& name) const override;

 private:
  void ShowIcon();
  QString FIconPath;
};

class TKelVoiRes : public TKelFileRes {
 public:
  TKelVoiRes();
  ~TKelVoiRes() override;
  static const TKelResKind& VoiceKind();
  const TKelResKind& Kind() const override { return VoiceKind(); }
  QString SubFolder() const override { return QStringLiteral("assets/wav/"); }

  void AppendBlank() override;
  TKelVoiResItem* VoiItem(int index) const { return static_cast<TKelVoiResItem*>(Item(index)); }

 protected:
  TKelFileResItem* NewItem() override { return new TKelVoiResItem; }
  bool AssignFile(TKelFileResItem* item, const QString& source, const QString& folder) override {
    return static_cast<TKelVoiResItem*>(item)->AssignVoice(source, folder);
  }
};
