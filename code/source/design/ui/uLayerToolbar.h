#pragma once
// The work-layer toolbar above the scene canvas: one button per open layer
// in drawing order (a layer further right is drawn above those to its left),
// the numbers new objects take their IDs from, and the buttons that add a
// layer or a spirit of each kind.
//
// The buttons show the document's open layers; clicking, showing, hiding,
// closing and dragging them changes that view through the document, and
// the strip follows its ViewChanged signal.
#include <QFrame>
#include <QHash>
#include <QList>

#include "shell/ui/uBaseFloat.h"

class QAbstractButton;
class QMenu;
class QTimer;
class QPushButton;
class QSpinBox;
class QToolButton;
class TKelLayer;
class TSceneDocument;
class TfrmUIDesign;

// The button of one open layer: the main button (caption the layer's name)
// and, while the pointer is over it, a show/hide and a close button.
class TKelLayerToolButton : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 66;
  static constexpr const char* kLayerMime = "application/x-quolvex-layer";

  TKelLayerToolButton(TKelLayer* layer, QWidget* parent);
  TKelLayer* Layer() const { return FLayer; }
  QPushButton* MainButton() const { return FMain; }
  QToolButton* ShowHideButton() const { return FShowHide; }
  QToolButton* CloseButton() const { return FClose; }
  // Reads caption, hint and colours from the layer.
  void Refresh(bool active);
  bool Active() const { return FActive; }

 signals:
  void Clicked(TKelLayer* layer);
  void ShowHideClicked(TKelLayer* layer);
  void CloseClicked(TKelLayer* layer);
  // Another layer's button was dropped here.
  void Dropped(TKelLayer* dragged, TKelLayer* target);
  void PopupRequested(TKelLayer* layer, const QPoint& globalPos);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TKelLayer* FLayer;
  QPushButton* FMain;
  QToolButton* FShowHide;
  QToolButton* FClose;
  QPoint FPressAt;
  bool FActive = false;
};

// An edge of the strip: while a layer button is dragged over it, it keeps
// clicking its scroll button, faster each time, until the strip's end shows.
class TKelImage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kFirstInterval = 500;
  static constexpr int kSpeedUp = 50;
  static constexpr int kFastestInterval = 100;

  TKelImage(QAbstractButton* scrollButton, QWidget* parent);
  QAbstractButton* ScrollButton() const { return FScrollButton; }
  QTimer* RepeatTimer() const { return FRepeatTimer; }
  // Starts repeating when the scroll button can scroll and it is not running.
  void StartRepeat();
  // Stops repeating and starts slow again.
  void StopRepeat();
  // One repeat: scroll once and speed up, or stop at the strip's end.
  void Tick();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAbstractButton* FScrollButton;
  QTimer* FRepeatTimer;
};

class TfrmUIToolbar : public TfrmBaseFloat {
  Q_OBJECT
 public:
  static constexpr int kScrollStep = 44;

  explicit TfrmUIToolbar(TfrmUIDesign* design, QWidget* owner = nullptr);

  // The layer buttons in strip order.
  QList<TKelLayerToolButton*> Buttons() const;
  TKelLayerToolButton* ButtonOf(const TKelLayer* layer) const { return FButtons.value(layer); }
  QSpinBox* LayerStartID() const { return speLayerStartID; }
  QSpinBox* SpiritStartID() const { return speSpiritStartID; }
  QSpinBox* DefGroupID() const { return speDefGroupID; }
  QWidget* Strip() const { return FStrip; }
  QWidget* StripArea() const { return pnlLayerToolbar; }
  TKelImage* LeftEdge() const { return pnlLeft; }
  TKelImage* RightEdge() const { return pnlRight; }

  // Strip scrolling: the left position of the strip in its area (0 or less).
  int StripLeft() const;
  void SetStripLeft(int x);
  void ScrollBy(int delta);
  void ScrollIntoView(TKelLayerToolButton* button);

  // Commands of the layer buttons and their popup menu.
  void ClickLayer(TKelLayer* layer);
  void ShowOnly(TKelLayer* layer);
  void ShowAll();
  void CloseOthers(TKelLayer* layer);
  void CloseAll();
  // Drops the dragged layer's button on the target's place.
  void MoveButton(TKelLayer* dragged, TKelLayer* target);

  // Runs a design action, first bringing its enabled state up to date; a
  // disabled spirit action says why.
  void RunDesignAction(QAction* action, bool isSpirit);

  // Drops every button at once (the scene is replaced).
  void ClearButtons();

  void DoProjectNew() override;
  void DoProjectClose() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLayout();
  void BuildPopup();
  void SyncButtons();
  void SyncStartIDs();
  void UpdateScrollButtons();
  void ShowPopup(TKelLayer* layer, const QPoint& globalPos);
  void FillLayerMenu(QMenu* menu, const QList<TKelLayerToolButton*>& buttons, int from);

  TfrmUIDesign* FDesign;
  TSceneDocument* FDoc;
  QHash<const TKelLayer*, TKelLayerToolButton*> FButtons;
  TKelLayer* FPopupLayer = nullptr;
  bool FSettingIDs = false;

  QWidget* pnlTop;
  QWidget* pnlToolbar;
  QWidget* pnlStartID;
  QWidget* pnlLayerToolbar;
  QWidget* pnlSpirit;
  QWidget* FStrip;
  TKelImage* pnlLeft;
  TKelImage* pnlRight;
  QToolButton* btnLeftScroll;
  QToolButton* btnLeftPage;
  QToolButton* btnRightScroll;
  QToolButton* btnRightPage;
  QSpinBox* speLayerStartID;
  QSpinBox* speSpiritStartID;
  QSpinBox* speDefGroupID;
  QMenu* pmLayerButton;
  QMenu* menuAllLayer;
  QAction* menuShowOrHide;
  QAction* menuShowOnly;
  QAction* menuShowAll;
  QAction* menuClose;
  QAction* menuCloseOther;
  QAction* menuCloseAll;
  QAction* menuMoveLeft;
  QAction* menuMoveRight;
};
