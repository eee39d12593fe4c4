#pragma once
// The voice resource window: the shared commands plus Replace (one item),
// Play and Stop. The player is made on the first Play, so that a window
// that never plays needs no sound device.
#include "resources/uKelVoiRes.h"
#include "resources/ui/uFrmResFiles.h"
#include "resources/ui/uFrmResProp.h"

class QMediaPlayer;
class QAudioOutput;

class TfrmResVoice : public TfrmResFileBase {
  Q_OBJECT
 public:
  explicit TfrmResVoice(QWidget* owner = nullptr);
  ~TfrmResVoice() override;
  TKelVoiRes& VoiRes() const { return static_cast<TKelVoiRes&>(Res()); }

  void Replace();
  void ReplaceFile(const QString& file);
  bool CanPlay() const;
  bool CanStop() const;
  void Play();
  void Stop();
  bool IsPlaying() const;
  void UpdateActions() override;

 protected:
  QString FileFilter() const override;
  TdlgImportRes* NewImportDialog() override;
  TdlgExportRes* NewExportDialog() override;

 private:
  void StopPlayer();
  QMediaPlayer* FPlayer = nullptr;
  QAudioOutput* FAudio = nullptr;
};

// The voice property window: the property page only.
class TfrmResVoiProp : public TfrmResProp {
  Q_OBJECT
 public:
  TfrmResVoiProp(TKelRes& res, QWidget* owner = nullptr);
};
