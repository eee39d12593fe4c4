#pragma once
// The canvas of a resource window: the item view showing the cells in view
// and, at its right edge, the narrow bar that carries the vertical scroll.
// The collection decides what is in view; the canvas reports its size, the
// scroll bar, the wheel, clicks and keys to it.
#include <QWidget>
#include <functional>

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
  // While set, a double-click runs this instead of the window's own
  // reaction (the selection dialog takes it as OK).
  std::function<void()> DoubleClickOverride;
  // While set ("image", "text"), the selected items can be dragged out of
  // the canvas (onto the scene) in the format below.
  QString DragKind;
  static constexpr const char* kResourceMime = "application/x-quolvex-resources";
  // The drag data: the kind, a colon and the IDs ("image:3,5"); and back.
  static QByteArray DragData(const QString& kind, const QList<int>& ids);
  static bool ReadDragData(const QByteArray& data, QString* kind, QList<int>* ids);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:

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
  QPoint FPressAt;
  bool FPressOnItem = false;
};
