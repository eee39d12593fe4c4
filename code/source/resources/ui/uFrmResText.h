#pragma once
// The text resource window: the shared commands, the full-size view of the
// anchor text, and the property window with its used-by page.
#include "resources/uKelTxtRes.h"
#include "resources/ui/uFrmResBase.h"
#include "resources/ui/uFrmResProp.h"

class QTabWidget;
class TKelImgView;

class TResLookPages;
class TfrmResTxtProp : public TfrmResProp {
  Q_OBJECT
 public:
  TfrmResTxtProp(TKelTxtRes& res, QWidget* owner = nullptr);
};

class TfrmResText : public TfrmResBase {
  Q_OBJECT
 public:
  explicit TfrmResText(QWidget* owner = nullptr);
  TKelTxtRes& TxtRes() const { return static_cast<TKelTxtRes&>(Res()); }

  void Add() override;
  void Look();
  void ShowList();
  void ShowAnchor();
  TKelTxtResItem* Preview() { return &FPreview; }
  QTabWidget* Pages() const;

  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  void UpdateActions() override;

 protected:

 private:
  TResLookPages* FLook;  // list and full-size pages
  TKelTxtResItem FPreview;
};
