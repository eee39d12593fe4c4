/*
 * Builds a floating toolbar for the design window with three parts. First, a horizontally scrolled
 * strip holds one button for each open layer. Second, panel buttons run the window's add-layer and
 * add-spirit actions. Third, spin boxes hold the project's start IDs and its default group ID. A
 * TKelLayerToolButton shows one layer and emits signals on click, show/hide, close, context menu
 * and when another layer button is dropped on it; the toolbar turns these into document calls. The
 * document's signals drive SyncButtons, which creates and removes buttons to match the open layers
 * and scrolls the current layer's button into view. TKelImage edges at both ends of the strip
 * auto-repeat their scroll button while a layer button is dragged over them.
 */
#include "design/ui/uLayerToolbar.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "design/ui/uUIDesign.h"
#include "model/uKelBase.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uSceneDocument.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

// This height is shared by every layer button and by the strip that holds them.
constexpr int kButtonHeight = 28;
// A menu level holds at most this many layers before the rest go to a "More ..." submenu.
constexpr int kMenuItemsPerLevel = 20;

// Orange shades are used for a shown layer and blue shades for a hidden one. The hot shade is the
// one used for hover in Refresh.
QColor ShownColor(bool shown, bool hot) {
  if (shown) return hot ? QColor(247, 64, 2) : QColor(254, 145, 78);
  return hot ? QColor(158, 181, 228) : QColor(198, 211, 239);
}

// At 13x14, two buttons stacked in a column fill the 28 pixels inside Panel4's 30-pixel height
// minus its 1-pixel top and bottom margins.
QToolButton* SmallButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setAutoRaise(true);
  button->setFixedSize(13, 14);
  return button;
}

}  // namespace

// ---------------------------------------------------------------- layer button

TKelLayerToolButton::TKelLayerToolButton(TKelLayer* layer, QWidget* parent) : QFrame(parent), FLayer(layer) {
  setFixedSize(kWidth, kButtonHeight);
  setAcceptDrops(true);
  FMain = new QPushButton(this);
  FMain->setObjectName(QStringLiteral("MainButton"));
  FMain->setGeometry(-1, -1, kWidth + 1, kButtonHeight + 2);
  FMain->setFlat(false);
  // The filter lets the frame see presses and moves on the push button, so it can start a drag
  // from them.
  FMain->installEventFilter(this);
  FMain->setContextMenuPolicy(Qt::CustomContextMenu);
  FShowHide = new QToolButton(this);
  FShowHide->setObjectName(QStringLiteral("ShowHideButton"));
  FShowHide->setText(QStringLiteral("◉"));
  FShowHide->setGeometry(1, 1, 12, 12);
  FShowHide->setAutoRaise(true);
  // The show/hide and close buttons appear only while the pointer is over the frame (see
  // enterEvent and leaveEvent).
  FShowHide->hide();
  FClose = new QToolButton(this);
  FClose->setObjectName(QStringLiteral("CloseButton"));
  FClose->setText(QStringLiteral("×"));
  FClose->setGeometry(kWidth - 13, 1, 12, 12);
  FClose->setAutoRaise(true);
  FClose->hide();
  // Tooltips are set only when the language tables exist and have a current language; otherwise
  // the small buttons have none.
  if (const TSettingLanguage* tables = App().Language)
    if (const TSettLang_Language* language = tables->CurrentLanguage()) {
      FShowHide->setToolTip(language->LayerButton.ShowHint);
      FClose->setToolTip(language->LayerButton.CloseHint);
    }
  connect(FMain, &QPushButton::clicked, this, [this] { emit Clicked(FLayer); });
  connect(FShowHide, &QToolButton::clicked, this, [this] { emit ShowHideClicked(FLayer); });
  connect(FClose, &QToolButton::clicked, this, [this] { emit CloseClicked(FLayer); });
  connect(FMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { emit PopupRequested(FLayer, FMain->mapToGlobal(pos)); });
}

// Rebuilds the style sheet on each call. The background is chosen by shown state, with the hot
// shade on hover. Text is blue and bold for the active layer and black for the others. Name and
// hint are reread from the layer.
void TKelLayerToolButton::Refresh(bool active) {
  FActive = active;
  FMain->setText(FLayer->Name());
  FMain->setToolTip(FLayer->ButtonHint());
  const bool shown = FLayer->Shown();
  const QString text = active ? QStringLiteral("#0000ff") : QStringLiteral("#000000");
  FMain->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %3; border: 1px solid #808080;%4 }"
                                      " QPushButton:hover { background: %2; }")
                           .arg(ShownColor(shown, false).name(), ShownColor(shown, true).name(), text,
                                active ? QStringLiteral(" font-weight: bold;") : QString()));
}

void TKelLayerToolButton::enterEvent(QEnterEvent*) {
  FShowHide->show();
  // raise keeps the small buttons above the main button, which was created first and covers the
  // frame.
  FShowHide->raise();
  FClose->show();
  FClose->raise();
}

void TKelLayerToolButton::leaveEvent(QEvent*) {
  FShowHide->hide();
  FClose->hide();
}

bool TKelLayerToolButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FMain) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      // Only a left press without modifiers arms a drag. Any other press stores the sentinel
      // (-1000, -1000), which means no drag.
      if (press->button() == Qt::LeftButton && press->modifiers() == Qt::NoModifier)
        FPressAt = press->position().toPoint();
      else
        FPressAt = QPoint(-1000, -1000);
    } else if (event->type() == QEvent::MouseMove) {
      auto* move = static_cast<QMouseEvent*>(event);
      // A drag starts after the pointer moved 10 pixels with the button held.
      if ((move->buttons() & Qt::LeftButton) && FPressAt.x() > -1000 &&
          (move->position().toPoint() - FPressAt).manhattanLength() >= 10) {
        // Disarms the press, so the same press cannot start a second drag.
        FPressAt = QPoint(-1000, -1000);
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The payload is the layer's ID as decimal text. dropEvent takes the layer from the source
        // button, not from the payload.
        data->setData(QLatin1String(kLayerMime), QByteArray::number(FLayer->ID()));
        drag->setMimeData(data);
        drag->setPixmap(grab());
        FMain->setDown(false);
        // exec runs the whole drag before returning.
        drag->exec(Qt::MoveAction);
        // Returning true consumes the move, so the push button does not see it.
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TKelLayerToolButton::dragEnterEvent(QDragEnterEvent* event) {
  // A drag coming from this same button is not accepted.
  if (event->mimeData()->hasFormat(QLatin1String(kLayerMime)) && event->source() != this)
    event->acceptProposedAction();
}

void TKelLayerToolButton::dropEvent(QDropEvent* event) {
  // Only a drag from another layer button counts. Both layers are emitted, and the toolbar does
  // the reordering.
  auto* source = qobject_cast<TKelLayerToolButton*>(event->source());
  if (!source || source == this) return;
  event->acceptProposedAction();
  emit Dropped(source->Layer(), FLayer);
}

// ---------------------------------------------------------------- strip edges

TKelImage::TKelImage(QAbstractButton* scrollButton, QWidget* parent)
    : QWidget(parent), FScrollButton(scrollButton), FRepeatTimer(new QTimer(this)) {
  setFixedWidth(10);
  setAcceptDrops(true);
  // Repeating starts at kFirstInterval, and each tick shortens the interval.
  FRepeatTimer->setInterval(kFirstInterval);
  connect(FRepeatTimer, &QTimer::timeout, this, &TKelImage::Tick);
}

void TKelImage::StartRepeat() {
  // Does nothing while the scroll button is disabled or the timer is already running, so the
  // stream of dragMove calls does not restart it.
  if (FScrollButton->isEnabled() && !FRepeatTimer->isActive()) FRepeatTimer->start();
}

void TKelImage::StopRepeat() {
  FRepeatTimer->stop();
  // Resetting the interval makes the next repeat start slow again.
  FRepeatTimer->setInterval(kFirstInterval);
}

void TKelImage::Tick() {
  // The timer stops once the scroll button is disabled, which UpdateScrollButtons does when the
  // strip reaches its end.
  if (!FScrollButton->isEnabled()) {
    FRepeatTimer->stop();
    return;
  }
  FScrollButton->click();
  // The interval drops by kSpeedUp per tick, but only while the result stays at or above
  // kFastestInterval.
  if (FRepeatTimer->interval() - kSpeedUp >= kFastestInterval)
    FRepeatTimer->setInterval(FRepeatTimer->interval() - kSpeedUp);
}

void TKelImage::dragEnterEvent(QDragEnterEvent* event) {
  StopRepeat();
  // Only a layer button being dragged scrolls the strip.
  if (qobject_cast<TKelLayerToolButton*>(event->source())) event->acceptProposedAction();
}

void TKelImage::dragMoveEvent(QDragMoveEvent* event) {
  if (!qobject_cast<TKelLayerToolButton*>(event->source())) return;
  event->acceptProposedAction();
  StartRepeat();
}

void TKelImage::dragLeaveEvent(QDragLeaveEvent*) { StopRepeat(); }

void TKelImage::dropEvent(QDropEvent* event) {
  StopRepeat();
  // Ignoring the event rejects the drop.
  event->ignore();  // the edge is no place in the strip
}

// ---------------------------------------------------------------- toolbar

TfrmUIToolbar::TfrmUIToolbar(TfrmUIDesign* design, QWidget* owner)
    : TfrmBaseFloat(owner), FDesign(design), FDoc(design->Document()) {
  setObjectName(QStringLiteral("frmUIToolbar"));
  setWindowTitle(QStringLiteral("工作图层工具栏"));
  BuildLayout();
  BuildPopup();
  // A view change resyncs both the buttons and the start-ID boxes.
  connect(FDoc, &TSceneDocument::ViewChanged, this, [this] {
    SyncButtons();
    SyncStartIDs();
  });
  connect(FDoc, &TSceneDocument::Changed, this, [this](const TSceneChange& change) {
    if (change.Kind == TSceneChange::Reset) SyncStartIDs();
    // Names and IDs show on the buttons.
    if (change.Kind != TSceneChange::Property || change.Touches(QStringLiteral("Name")) ||
        change.Touches(QStringLiteral("IsEdited")))
      SyncButtons();
  });
  connect(FDoc, &TSceneDocument::SelectionChanged, this, &TfrmUIToolbar::SyncButtons);
  // Buttons are cleared when a reset starts, so no button keeps a layer pointer across the reset.
  connect(FDoc, &TSceneDocument::ResetStarting, this, &TfrmUIToolbar::ClearButtons);
  FinishCreate();
}

void TfrmUIToolbar::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  // 64 pixels is the 30-pixel strip panel plus the 34-pixel spirit panel.
  pnlTop->setFixedHeight(64);
  outer->addWidget(pnlTop);
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);

  pnlToolbar = new QWidget(pnlTop);
  pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
  auto* rows = new QVBoxLayout(pnlToolbar);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto* panel4 = new QWidget(pnlToolbar);
  panel4->setObjectName(QStringLiteral("Panel4"));
  panel4->setFixedHeight(30);
  auto* strip = new QHBoxLayout(panel4);
  strip->setContentsMargins(2, 1, 2, 1);
  strip->setSpacing(0);
  auto* leftColumn = new QVBoxLayout;
  leftColumn->setSpacing(0);
  btnLeftScroll = SmallButton(QStringLiteral("btnLeftScroll"), QStringLiteral("‹"), panel4);
  btnLeftPage = SmallButton(QStringLiteral("btnLeftPage"), QStringLiteral("«"), panel4);
  leftColumn->addWidget(btnLeftScroll);
  leftColumn->addWidget(btnLeftPage);
  // Each edge is given the scroll button it repeats: the left edge gets the left scroll button,
  // the right edge the right one.
  pnlLeft = new TKelImage(btnLeftScroll, panel4);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  strip->addWidget(pnlLeft);
  strip->addLayout(leftColumn);
  pnlLayerToolbar = new QWidget(panel4);
  pnlLayerToolbar->setObjectName(QStringLiteral("pnlLayerToolbar"));
  strip->addWidget(pnlLayerToolbar, 1);
  // FStrip is not in a layout. It is positioned by hand, and its x is the scroll offset, which is
  // zero or negative.
  FStrip = new QWidget(pnlLayerToolbar);
  FStrip->setObjectName(QStringLiteral("LayerStrip"));
  FStrip->setGeometry(0, 0, 0, kButtonHeight);
  auto* rightColumn = new QVBoxLayout;
  rightColumn->setSpacing(0);
  btnRightScroll = SmallButton(QStringLiteral("btnRightScroll"), QStringLiteral("›"), panel4);
  btnRightPage = SmallButton(QStringLiteral("btnRightPage"), QStringLiteral("»"), panel4);
  rightColumn->addWidget(btnRightScroll);
  rightColumn->addWidget(btnRightPage);
  strip->addLayout(rightColumn);
  pnlRight = new TKelImage(btnRightScroll, panel4);
  pnlRight->setObjectName(QStringLiteral("pnlRight"));
  strip->addWidget(pnlRight);
  rows->addWidget(panel4);
  // A positive delta moves the strip right, showing earlier buttons; the right button scrolls the
  // other way.
  connect(btnLeftScroll, &QToolButton::clicked, this, [this] { ScrollBy(kScrollStep); });
  connect(btnRightScroll, &QToolButton::clicked, this, [this] { ScrollBy(-kScrollStep); });
  // A page scrolls the visible width less one step, leaving kScrollStep of overlap between pages.
  connect(btnLeftPage, &QToolButton::clicked, this,
          [this] { ScrollBy(pnlLayerToolbar->width() - kScrollStep); });
  connect(btnRightPage, &QToolButton::clicked, this,
          [this] { ScrollBy(-(pnlLayerToolbar->width() - kScrollStep)); });

  pnlSpirit = new QWidget(pnlToolbar);
  pnlSpirit->setObjectName(QStringLiteral("pnlSpirit"));
  pnlSpirit->setFixedHeight(34);
  auto* spirits = new QHBoxLayout(pnlSpirit);
  spirits->setContentsMargins(12, 2, 0, 2);
  spirits->setSpacing(0);
  // The first entry adds a layer. The others add spirits and carry spirit=true, so a disabled one
  // shows a message instead of doing nothing.
  const struct {
    const char* name;
    const char* text;
    QAction* action;
    bool spirit;
  } panelButtons[] = {
      {"btnLayer", "图层", FDesign->actLayer_Add, false},
      {"btnImage", "图片", FDesign->actSpirit_AddImage, true},
      {"btnText", "文字", FDesign->actSpirit_AddText, true},
      {"btnFrameImage", "多帧图", FDesign->actSpirit_AddFrameImage, true},
      {"btnNumber", "数字", FDesign->actSpirit_AddNumber, true},
      {"btn9Grid", "9宫格", FDesign->actSpirit_Add9Grid, true},
      {"btnImageText", "图文", FDesign->actSpirit_AddImageText, true},
      {"btnPanel", "容器", FDesign->actSpirit_AddPanel, true},
  };
  for (const auto& entry : panelButtons) {
    auto* button = new QToolButton(pnlSpirit);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setText(QString::fromUtf8(entry.text));
    // The action's class picture; a bitmap table entry for the button
    // replaces it at the end of creation.
    button->setIcon(entry.action->icon());
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(32, 30);
    QAction* action = entry.action;
    const bool isSpirit = entry.spirit;
    // Each button captures its own action and flag by value.
    connect(button, &QToolButton::clicked, this, [this, action, isSpirit] { RunDesignAction(action, isSpirit); });
    spirits->addWidget(button);
  }
  spirits->addStretch();
  rows->addWidget(pnlSpirit);
  top->addWidget(pnlToolbar, 1);

  pnlStartID = new QWidget(pnlTop);
  pnlStartID->setObjectName(QStringLiteral("pnlStartID"));
  pnlStartID->setFixedWidth(200);
  auto* grid = new QGridLayout(pnlStartID);
  grid->setContentsMargins(4, 1, 4, 1);
  grid->setVerticalSpacing(1);
  auto addRow = [&](int row, const char* labelName, const char* caption, const char* boxName, int minimum) {
    auto* label = new QLabel(QString::fromUtf8(caption), pnlStartID);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* box = new QSpinBox(pnlStartID);
    box->setObjectName(QString::fromLatin1(boxName));
    // IDs of layers, groups and spirits run from 1 (0: no group) to 9999.
    box->setRange(minimum, KelMaxID);
    box->setValue(minimum);
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip(QStringLiteral("起始id的最小值为1，不能设置为比1更小的数"));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
  };
  speLayerStartID = addRow(0, "lblLayerStartID", "新图层的起始id", "speLayerStartID", 1);
  speSpiritStartID = addRow(1, "lblSpiritStartID", "新精灵的起始id", "speSpiritStartID", 1);
  speDefGroupID = addRow(2, "lblDefGroupID", "新精灵的群组id", "speDefGroupID", 0);
  // FSettingIDs is set while the program fills the boxes, so only the user's edits write to the
  // project.
  connect(speLayerStartID, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FSettingIDs) FDoc->Project()->SetLayerStartID(v);
  });
  connect(speSpiritStartID, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FSettingIDs) FDoc->Project()->SetSpiritStartID(v);
  });
  connect(speDefGroupID, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FSettingIDs) FDoc->Project()->SetDefaultGroupID(v);
  });
  top->addWidget(pnlStartID);
  UpdateScrollButtons();
}

void TfrmUIToolbar::BuildPopup() {
  pmLayerButton = new QMenu(this);
  pmLayerButton->setObjectName(QStringLiteral("pmLayerButton"));
  menuAllLayer = pmLayerButton->addMenu(QStringLiteral("工作图层"));
  menuAllLayer->setObjectName(QStringLiteral("menuAllLayer"));
  pmLayerButton->addSeparator();
  auto item = [this](const char* name, const char* caption, auto run) {
    QAction* action = pmLayerButton->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  menuShowOrHide = item("menuShowOrHide", "显示或隐藏", [this] {
    // Toggles the right-clicked layer; if no layer was right-clicked, nothing happens.
    if (FPopupLayer) FDoc->SetLayerShown(FPopupLayer, !FPopupLayer->Shown());
  });
  menuShowOrHide->setCheckable(true);
  menuShowOnly = item("menuShowOnly", "单独显示", [this] { ShowOnly(FPopupLayer); });
  menuShowAll = item("menuShowAll", "全部显示", [this] { ShowAll(); });
  pmLayerButton->addSeparator();
  menuClose = item("menuClose", "关闭", [this] { FDoc->SetLayerOpen(FPopupLayer, false); });
  menuCloseOther = item("menuCloseOther", "关闭其他图层", [this] { CloseOthers(FPopupLayer); });
  menuCloseAll = item("menuCloseAll", "关闭所有图层", [this] { CloseAll(); });
  pmLayerButton->addSeparator();
  // Moving is done by dragging the buttons.
  menuMoveLeft = item("menuMoveLeft", "左移", [] {});
  menuMoveRight = item("menuMoveRight", "右移", [] {});
  menuMoveLeft->setEnabled(false);
  menuMoveRight->setEnabled(false);
}

// Buttons are returned in open-layer order, and open layers that have no button yet are skipped.
QList<TKelLayerToolButton*> TfrmUIToolbar::Buttons() const {
  QList<TKelLayerToolButton*> buttons;
  for (TKelLayer* layer : FDoc->Project()->OpenLayers())
    if (TKelLayerToolButton* button = FButtons.value(layer)) buttons.append(button);
  return buttons;
}

void TfrmUIToolbar::SyncButtons() {
  const QList<TKelLayer*>& open = FDoc->Project()->OpenLayers();
  // Buttons of closed or deleted layers go after the current event: a
  // button can be closed from its own click.
  for (auto it = FButtons.begin(); it != FButtons.end();) {
    if (!open.contains(const_cast<TKelLayer*>(it.key()))) {
      it.value()->hide();
      it.value()->deleteLater();
      it = FButtons.erase(it);
    } else {
      ++it;
    }
  }
  TKelLayer* current = FDoc->CurrentLayer();
  TKelLayerToolButton* active = nullptr;
  // Buttons are placed at i*kWidth in open-layer order, and each one is refreshed with whether it
  // is the current layer.
  for (int i = 0; i < open.size(); ++i) {
    TKelLayer* layer = open[i];
    TKelLayerToolButton* button = FButtons.value(layer);
    // A new button gets all its signal connections once, when it is created.
    if (!button) {
      button = new TKelLayerToolButton(layer, FStrip);
      connect(button, &TKelLayerToolButton::Clicked, this, &TfrmUIToolbar::ClickLayer);
      connect(button, &TKelLayerToolButton::ShowHideClicked, this,
              [this](TKelLayer* l) { FDoc->SetLayerShown(l, !l->Shown()); });
      connect(button, &TKelLayerToolButton::CloseClicked, this, [this](TKelLayer* l) { FDoc->SetLayerOpen(l, false); });
      connect(button, &TKelLayerToolButton::Dropped, this, &TfrmUIToolbar::MoveButton);
      connect(button, &TKelLayerToolButton::PopupRequested, this, &TfrmUIToolbar::ShowPopup);
      FButtons.insert(layer, button);
      button->show();
    }
    button->move(i * TKelLayerToolButton::kWidth, 0);
    button->Refresh(layer == current);
    if (layer == current) active = button;
  }
  // The strip width is the number of open layers times kWidth.
  FStrip->resize(open.size() * TKelLayerToolButton::kWidth, kButtonHeight);
  // The strip never stands right of its start nor leaves space at its end.
  SetStripLeft(std::min(0, std::max(StripLeft(), pnlLayerToolbar->width() - FStrip->width())));
  if (active) ScrollIntoView(active);
}

void TfrmUIToolbar::SyncStartIDs() {
  // The flag stops the valueChanged handlers from writing the project's own values back to it.
  FSettingIDs = true;
  const TKelProject* project = FDoc->Project();
  speLayerStartID->setValue(project->LayerStartID());
  speSpiritStartID->setValue(project->SpiritStartID());
  speDefGroupID->setValue(project->DefaultGroupID());
  FSettingIDs = false;
}

// Unlike SyncStartIDs, this leaves FSettingIDs false, so any box whose value changes here writes
// the new value to the project.
void TfrmUIToolbar::DoProjectNew() {
  TfrmBaseFloat::DoProjectNew();
  speLayerStartID->setValue(1);
  speSpiritStartID->setValue(1);
  speDefGroupID->setValue(0);
}

void TfrmUIToolbar::DoProjectClose() {
  // Floating, the toolbar stays where it is; only its buttons go.
  ClearButtons();
}

// Buttons are hidden at once and deleted later, as in SyncButtons. The strip is emptied and moved
// back to 0.
void TfrmUIToolbar::ClearButtons() {
  for (TKelLayerToolButton* button : FButtons) {
    button->hide();
    button->deleteLater();
  }
  FButtons.clear();
  FStrip->resize(0, kButtonHeight);
  SetStripLeft(0);
}

// ---------------------------------------------------------------- scrolling

int TfrmUIToolbar::StripLeft() const { return FStrip->x(); }

void TfrmUIToolbar::SetStripLeft(int x) {
  FStrip->move(x, 0);
  UpdateScrollButtons();
}

void TfrmUIToolbar::UpdateScrollButtons() {
  const int x = StripLeft();
  // The left buttons are enabled while the strip is shifted left. The right buttons are enabled
  // while its right end passes the visible width.
  btnLeftScroll->setEnabled(x < 0);
  btnLeftPage->setEnabled(x < 0);
  const bool beyond = x + FStrip->width() > pnlLayerToolbar->width();
  btnRightScroll->setEnabled(beyond);
  btnRightPage->setEnabled(beyond);
}

// An overshoot to the left snaps to the first button. An overshoot to the right aligns the last
// button's right edge with the panel, but never above 0. For example, with panel 300, strip 500,
// left -150 and delta -100, x is -250, and -250+500=250<300, so left becomes min(0, 300-500)=-200.
void TfrmUIToolbar::ScrollBy(int delta) {
  const QList<TKelLayerToolButton*> buttons = Buttons();
  if (buttons.isEmpty()) return;
  const int x = StripLeft() + delta;
  if (x > 0)
    SetStripLeft(-buttons.first()->x());
  else if (x + FStrip->width() < pnlLayerToolbar->width())
    SetStripLeft(std::min(0, pnlLayerToolbar->width() - buttons.last()->x() - buttons.last()->width()));
  else
    SetStripLeft(x);
}

void TfrmUIToolbar::ScrollIntoView(TKelLayerToolButton* button) {
  const int p = button->x() + StripLeft();
  // The strip moves only when the button is partly out of view: left-aligned if cut on the left,
  // right-aligned if cut on the right.
  if (p < 0)
    SetStripLeft(-button->x());
  else if (p + button->width() > pnlLayerToolbar->width())
    SetStripLeft(std::min(0, pnlLayerToolbar->width() - button->x() - button->width()));
}

void TfrmUIToolbar::resizeEvent(QResizeEvent* event) {
  TfrmBaseFloat::resizeEvent(event);
  // A width change can change whether the right buttons are needed.
  UpdateScrollButtons();
}

// ---------------------------------------------------------------- commands

void TfrmUIToolbar::ClickLayer(TKelLayer* layer) {
  if (!layer) return;
  FDoc->SelectOnly(layer);  // the selected open layer becomes the current one
  FDoc->SetCurrentLayer(layer);
}

void TfrmUIToolbar::ShowOnly(TKelLayer* layer) {
  for (TKelLayer* other : FDoc->Project()->OpenLayers())
    if (other != layer) FDoc->SetLayerShown(other, false);
  FDoc->SetLayerShown(layer, true);
}

void TfrmUIToolbar::ShowAll() {
  for (TKelLayer* layer : FDoc->Project()->OpenLayers()) FDoc->SetLayerShown(layer, true);
}

void TfrmUIToolbar::CloseOthers(TKelLayer* layer) {
  // A copy is taken because closing layers changes the project's open list.
  const QList<TKelLayer*> open = FDoc->Project()->OpenLayers();
  for (TKelLayer* other : open)
    if (other != layer) FDoc->SetLayerOpen(other, false);
}

void TfrmUIToolbar::CloseAll() {
  while (!FDoc->Project()->OpenLayers().isEmpty()) FDoc->SetLayerOpen(FDoc->Project()->OpenLayers().first(), false);
}

void TfrmUIToolbar::MoveButton(TKelLayer* dragged, TKelLayer* target) {
  // A target that is not open gives -1, and no move is made.
  const int to = FDoc->Project()->OpenLayers().indexOf(target);
  if (to >= 0 && dragged != target) FDoc->MoveOpenLayer(dragged, to);
}

void TfrmUIToolbar::RunDesignAction(QAction* action, bool isSpirit) {
  // Enabling is refreshed first, so the check matches the current selection and project state.
  FDesign->UpdateActions();
  if (action->isEnabled())
    action->trigger();
  else if (isSpirit)
    ShowMsg({KelMsgText(QStringLiteral("Cant_AddSpirit"))});
}

// ---------------------------------------------------------------- popup

void TfrmUIToolbar::FillLayerMenu(QMenu* menu, const QList<TKelLayerToolButton*>& buttons, int from) {
  // For example, with 45 buttons the top menu gets "More ..." and then layers 0-19. That submenu
  // holds another "More ..." and layers 20-39, and the innermost submenu holds layers 40-44.
  const int end = std::min<int>(buttons.size(), from + kMenuItemsPerLevel);
  if (end < buttons.size()) {
    // Long lists go on in a "More ..." submenu at the top.
    QMenu* more = menu->addMenu(QStringLiteral("More ..."));
    menu->addSeparator();
    FillLayerMenu(more, buttons, end);
  }
  for (int i = from; i < end; ++i) {
    TKelLayer* layer = buttons[i]->Layer();
    // Asterisks are stripped from the caption, and " √" marks a shown layer.
    QString caption = layer->GetShowText().remove(QLatin1Char('*')).trimmed();
    if (layer->Shown()) caption += QStringLiteral(" √");
    QAction* action = menu->addAction(caption);
    // The current layer gets an arrow icon.
    if (buttons[i]->Active()) action->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(action, &QAction::triggered, this, [this, layer] { ClickLayer(layer); });
  }
}

void TfrmUIToolbar::ShowPopup(TKelLayer* layer, const QPoint& globalPos) {
  // The layer is kept for the menu actions, which run after popup has already returned.
  FPopupLayer = layer;
  // The layer list is rebuilt on each popup.
  menuAllLayer->clear();
  FillLayerMenu(menuAllLayer, Buttons(), 0);
  menuShowOrHide->setChecked(layer && layer->Shown());
  pmLayerButton->popup(globalPos);
}
