#pragma once
// The canvas of a resource window: the item view showing the cells in view
// and, at its right edge, the narrow bar that carries the vertical scroll.
// The collection decides what is in view; the canvas reports its size, the
// scroll bar, the wheel, clicks and keys to it.
#include <QWidget>

#include "resources/uKelRes.h"

class QScrollBar;
class TKelImgView;

class TResCanvas : public QWidget, public TKelResObserver {
  Q_OBJECT
 public:
  TResCanvas(TKelRes& res, QWidget* parent = nullptr);
  ~TResCanvas() override;

  TKelRes& Res() const { return FRes; }
  TKelImgView* ItemView() const { return FView; }
  QScrollBar* ScrollBar() const { return FBar; }
  void FocusView();

  // TKelResObserver
  void ScrollRangeChanged() override;
  void ScrollPosChanged() override;
  void Repainted() override;

 signals:
  void DoubleClicked();

 private:
  void SyncBar();

  TKelRes& FRes;
  TKelImgView* FView;
  QScrollBar* FBar;
  bool FSyncing = false;
};
