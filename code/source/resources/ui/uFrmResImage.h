#pragma once
// The image resource window: the shared commands plus Replace, Refresh,
// the full-size view of the anchor item, and a property window with the
// frame test panel.
#include "resources/uKelImgRes.h"
#include "resources/ui/uFrmResFiles.h"
#include "resources/ui/uFrmResProp.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TKelImgView;

class TResLookPages;
class TfrmResImgProp : public TfrmResProp {
  Q_OBJECT
 public:
  TfrmResImgProp(TKelImgRes& res, QWidget* owner = nullptr);

  // The preview the frame test works on, and how to place it again.
  void SetPreview(TKelImgResItem* preview, std::function<void()> place);
  // Stops the timer, clears the fields; enabled only for an anchor with
  // more than one frame; visible only while the full-size page is shown.
  void ResetTest(bool pageShown);
  QWidget* TestPanel() const { return pnlTest; }
  QSpinBox* FrameIndex() const { return spedtFrameIdx; }
  QTimer* PlayTimer() const { return timerPlay; }
  void DoProjectNew() override;

 private:
  void FrameChanged(int value, bool typed);

  TKelImgRes& FImgRes;
  TKelImgResItem* FPreview = nullptr;
  std::function<void()> FPlace;
  QWidget* pnlTest;
  QSpinBox* spedtFrameIdx;
  QSpinBox* spedtPlayFrep;
  QPushButton* btnPlay;
  QPushButton* btnStop;
  QTimer* timerPlay;
  QLineEdit* edtMutliFrame;
  bool FHandlers = false;
  bool FSetting = false;
};

class TfrmResImage : public TfrmResFileBase {
  Q_OBJECT
 public:
  explicit TfrmResImage(QWidget* owner = nullptr);
  TKelImgRes& ImgRes() const { return static_cast<TKelImgRes&>(Res()); }
  TfrmResImgProp* ImgProp() const { return static_cast<TfrmResImgProp*>(PropWindow()); }

  void Replace();
  void ReplaceFiles(const QStringList& files);
  void Refresh();
  void Destroy() override;
  void Look();
  void ShowList();
  // Shows the anchor on the full-size page.
  void ShowAnchor();
  void PlacePreview();
  TKelImgResItem* Preview() { return &FPreview; }
  QTabWidget* Pages() const;

  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  void UpdateActions() override;

 protected:
  QString FileFilter() const override;
  TdlgImportRes* NewImportDialog() override;
  TdlgExportRes* NewExportDialog() override;

 private:
  TResLookPages* FLook;  // list and full-size pages
  TKelImgResItem FPreview;
};
