/*
 * Runs the scene design window, which owns the scene document, the canvas view, the docked side
 * windows ("companions") and the canvas input. The constructor builds the layout and actions and
 * creates the document. The document's Changed, SelectionChanged and ViewChanged signals then
 * drive repaints and action state. Every edit, whether a key, a drag, a menu item or a drop,
 * becomes a command pushed through FDoc->Push, so each is one undo step. Canvas input reaches the
 * window in two ways: an event filter on the view's viewport handles drops, panning and the rubber
 * band, and callbacks on the project's canvas layers report spirit presses and drags. Panel
 * visibility and splitter sizes are kept in the local settings under one section, saved through a
 * debounce timer and restored once on first show.
 */
#include "design/ui/uUIDesign.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QDropEvent>
#include <QGraphicsItem>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QTransform>
#include <QSplitter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "design/ui/uClassPictures.h"
#include "design/ui/uDesignTools.h"
#include "design/ui/uPropList.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelBitmap.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelScenePart.h"
#include "model/uKelSceneRenderInfo.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "model/ui/uKelImgView.h"
#include "model/ui/uUndoActions.h"
#include "resources/ui/uResCanvas.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingLocal.h"

namespace {

// The user settings section of the design window's layout.
const char* const kLayoutSection = "UIDesign";

// The carried scene tile: a neutral grey checker.
QImage DefaultBackgroundTile() {
  // Sixteen pixels square, with two opposite 8x8 quarters darker than the rest, so the tile
  // repeats as a checker of 8-pixel cells.
  QImage tile(16, 16, QImage::Format_ARGB32_Premultiplied);
  tile.fill(QColor(0xE0, 0xE0, 0xE0));
  QPainter p(&tile);
  p.fillRect(0, 0, 8, 8, QColor(0xC8, 0xC8, 0xC8));
  p.fillRect(8, 8, 8, 8, QColor(0xC8, 0xC8, 0xC8));
  return tile;
}

// Zero margins let the single docked window fill the panel. UpdateCompanionLayout later reads the
// layout's item count to tell whether a window is docked here at all.
QWidget* MakePanel(const QString& name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  return panel;
}

// qobject_cast yields null for any other class, so these helpers double as type tests. IsPanel is
// false for a null spirit.
TKelSpirit* AsSpirit(TKelUI* object) { return qobject_cast<TKelSpirit*>(object); }
TKelControl* AsControl(TKelUI* object) { return qobject_cast<TKelControl*>(object); }
bool IsPanel(const TKelSpirit* spirit) { return spirit && spirit->SpiritType() == stPanel; }

// Orders objects by a key; objects without one keep their selection order after the others.
template <class Key>
QList<TKelUI*> OrderedBy(const QList<TKelUI*>& selected, const std::function<bool(TKelUI*, Key&)>& keyOf) {
  // Example: a selection of A (key 5), B (no key), C (key 2) and D (key 5) gives C, A, D, B. The
  // stable sort keeps A before D because A was selected first, and B goes last.
  QList<QPair<Key, TKelUI*>> keyed;
  QList<TKelUI*> rest;
  for (TKelUI* object : selected) {
    // The key starts default-initialised and is ignored when keyOf returns false.
    Key key{};
    if (keyOf(object, key))
      keyed.append({key, object});
    else
      rest.append(object);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<TKelUI*> result;
  for (const auto& pair : keyed) result.append(pair.second);
  return result + rest;
}

}  // namespace

// The order matters here. FView exists only after BuildLayout, the background must be loaded
// before it is handed to the project and the view, and FDoc must exist before anything asks it for
// the project.
TfrmUIDesign::TfrmUIDesign(QWidget* owner) : TfrmBaseChild(owner) {
  setObjectName(QStringLiteral("frmUIDesign"));
  BuildLayout();
  LoadBackground();
  FDoc = new TSceneDocument(this);
  TKelProject* project = FDoc->Project();
  project->SetBackgroundTile(FBackground);
  FView->SetBackgroundTile(FBackground);
  FPart = new TKelScenePart(*project);
  FView->SetLayers(&project->CanvasLayers());
  // The scene picture is a bitmap item on the same canvas layers, placed under every other item by
  // the minimum Z order. Hit testing is off so presses fall through to spirits or to the empty
  // canvas.
  FSceneLayer = new TKelBitmap(&project->CanvasLayers(), this);
  FSceneLayer->SetHitTest(false);
  FSceneLayer->SetZOrder(std::numeric_limits<int>::min());
  // The spirits' items report presses and drags here.
  project->CanvasLayers().OnLayerMouseDown = [this](TKelBitmap* layer, Qt::MouseButton button,
                                                    Qt::KeyboardModifiers modifiers, QPointF) {
    // Only left presses on items bound to a spirit count; the modifiers decide how the selection
    // changes in SpiritPressed.
    if (button == Qt::LeftButton && layer->Spirit()) SpiritPressed(layer->Spirit(), modifiers);
  };
  // Called for each move of an item, so a single drag produces many SpiritDragged calls, which
  // merge into one undo step through FDragSerial.
  project->CanvasLayers().OnLayerMoved = [this](TKelBitmap* layer) {
    if (layer->Spirit()) SpiritDragged(layer->Spirit(), layer->Location());
  };
  // SceneChanged resyncs the scene picture, and RefreshSelection repaints and re-enables actions
  // before telling listeners.
  connect(FDoc, &TSceneDocument::Changed, this, &TfrmUIDesign::SceneChanged);
  connect(FDoc, &TSceneDocument::SelectionChanged, this, &TfrmUIDesign::RefreshSelection);
  connect(FDoc, &TSceneDocument::ViewChanged, this, [this] {
    FView->viewport()->update();
    UpdateActions();
  });
  connect(FDoc, &TSceneDocument::EditedChanged, this, [this](bool edited) { SetIsEdited(edited); });
  // The undo and redo actions must exist before BuildActions, because RebuildPopup places them in
  // the menu and UpdateActions reads the document's undo stack through them.
  FUndoActions = new TUndoActions(FDoc->UndoStack(), this);
  actEdit_Undo = FUndoActions->Undo();
  actEdit_Redo = FUndoActions->Redo();
  BuildActions();
  // Created after the actions. UpdateActions checks FTools for null because BuildActions already
  // runs it before this line.
  FTools = new TDesignTools(*this);
  // Actions follow the state the way an idle update would: a short interface timer.
  auto* idle = new QTimer(this);
  // Action states are polled every 200 ms rather than tracked event by event, so for up to one
  // interval they may lag the selection. RunActionByKey refreshes them before it acts.
  idle->setInterval(200);
  connect(idle, &QTimer::timeout, this, &TfrmUIDesign::UpdateActions);
  idle->start();
  // No companion is docked yet at this point, so every side panel with an empty layout is hidden
  // until AddCompanion docks one.
  UpdateCompanionLayout();
  FinishCreate();
}

// Teardown order matters. The tools go first, then the document's signals are cut so that objects
// destroyed later fire no slots into a half-destroyed window. The view drops its reference to the
// canvas layers before the scene layer and the document built on them are deleted.
TfrmUIDesign::~TfrmUIDesign() {
  delete FTools;  // it holds the canvas and the document
  FTools = nullptr;
  disconnect(FDoc, nullptr, this, nullptr);
  delete FPart;
  FView->SetLayers(nullptr);
  delete FSceneLayer;
  FSceneLayer = nullptr;
  delete FDoc;  // before the view, whose layers the spirits own
  FDoc = nullptr;
}

TKelProject* TfrmUIDesign::Project() const { return FDoc->Project(); }

const TKelUISelectionList& TfrmUIDesign::SelectionList() const { return FDoc->Selection(); }

TKelLayer* TfrmUIDesign::CurrLayer() const { return FDoc->CurrentLayer(); }

// ---------------------------------------------------------------- layout

void TfrmUIDesign::BuildLayout() {
  // The widget tree is spLayerView [pnlLayerView | pnlClient]. pnlClient stacks the 100-pixel
  // toolbar panel over spPropAndTool [pnlUIDesign (canvas and zoom label) | pnlPropAndTool].
  // pnlPropAndTool holds spSpiritTool [pnlPropList / pnlSpiritTool].
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  spLayerView = new QSplitter(Qt::Horizontal, this);
  spLayerView->setObjectName(QStringLiteral("spLayerView"));
  outer->addWidget(spLayerView);

  pnlLayerView = MakePanel(QStringLiteral("pnlLayerView"), spLayerView);
  pnlClient = MakePanel(QStringLiteral("pnlClient"), spLayerView);
  spLayerView->addWidget(pnlLayerView);
  spLayerView->addWidget(pnlClient);
  // Starting split of 200 and 800. The stretch factor sends any extra width to the client side,
  // not to the layer view.
  spLayerView->setSizes({200, 800});
  spLayerView->setStretchFactor(1, 1);

  pnlToolbar = MakePanel(QStringLiteral("pnlToolbar"), pnlClient);
  pnlToolbar->setFixedHeight(100);
  pnlClient->layout()->addWidget(pnlToolbar);

  spPropAndTool = new QSplitter(Qt::Horizontal, pnlClient);
  spPropAndTool->setObjectName(QStringLiteral("spPropAndTool"));
  pnlClient->layout()->addWidget(spPropAndTool);

  pnlUIDesign = MakePanel(QStringLiteral("pnlUIDesign"), spPropAndTool);
  FView = new TKelImgView(pnlUIDesign);
  FView->setObjectName(QStringLiteral("imgUIDesign"));
  // The view does not scroll on the wheel itself; CanvasWheel decides between zooming and
  // scrolling. Mouse tracking delivers moves with no button held, which the pointer hint needs,
  // and the viewport filter handles drops, panning and the rubber band.
  FView->SetWheelScrolls(false);
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  FView->viewport()->setMouseTracking(true);
  FView->viewport()->installEventFilter(this);
  FView->viewport()->setAcceptDrops(true);
  pnlUIDesign->layout()->addWidget(FView);
  // The status strip of the canvas: the zoom.
  lblZoom = new QLabel(QStringLiteral("100%"), pnlUIDesign);
  lblZoom->setObjectName(QStringLiteral("lblZoom"));
  lblZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblZoom->setContentsMargins(4, 1, 6, 1);
  pnlUIDesign->layout()->addWidget(lblZoom);

  pnlPropAndTool = MakePanel(QStringLiteral("pnlPropAndTool"), spPropAndTool);
  spSpiritTool = new QSplitter(Qt::Vertical, pnlPropAndTool);
  spSpiritTool->setObjectName(QStringLiteral("spSpiritTool"));
  // Watched for resize, show and layout requests so that a deferred FitSpiritToolHeight and the
  // re-show of unmapped panels can run.
  spSpiritTool->installEventFilter(this);
  pnlPropAndTool->layout()->addWidget(spSpiritTool);
  pnlPropList = MakePanel(QStringLiteral("pnlPropList"), spSpiritTool);
  pnlSpiritTool = MakePanel(QStringLiteral("pnlSpiritTool"), spSpiritTool);
  spSpiritTool->addWidget(pnlPropList);
  spSpiritTool->addWidget(pnlSpiritTool);
  // The property list takes any extra height, so the spirit tool keeps the height the user last
  // left it.
  spSpiritTool->setSizes({400, FSpiritToolHeight});
  spSpiritTool->setStretchFactor(0, 1);

  spPropAndTool->addWidget(pnlUIDesign);
  spPropAndTool->addWidget(pnlPropAndTool);
  spPropAndTool->setSizes({560, 240});
  spPropAndTool->setStretchFactor(0, 1);

  connect(FView, &TKelImgView::Clicked, this, [this](QPointF, Qt::KeyboardModifiers) { CanvasClicked(); });
  connect(FView, &TKelImgView::DoubleClicked, this, [this](QPointF) { CanvasDoubleClicked(); });
  connect(FView, &TKelImgView::KeyDown, this, &TfrmUIDesign::CanvasKey);
  // The wheel signal carries no position, so the pointer's current position is mapped into the
  // viewport and used as the zoom anchor.
  connect(FView, &TKelImgView::WheelTurned, this, [this](int delta, Qt::KeyboardModifiers modifiers) {
    CanvasWheel(delta, modifiers, FView->viewport()->mapFromGlobal(QCursor::pos()));
  });
  // Each splitter move restarts a single-shot 400 ms timer, so a whole drag saves once, 400 ms
  // after the last move.
  FSaveLayoutTimer = new QTimer(this);
  FSaveLayoutTimer->setSingleShot(true);
  FSaveLayoutTimer->setInterval(400);
  connect(FSaveLayoutTimer, &QTimer::timeout, this, &TfrmUIDesign::SaveLayout);
  for (QSplitter* splitter : {spLayerView, spPropAndTool, spSpiritTool})
    connect(splitter, &QSplitter::splitterMoved, FSaveLayoutTimer, qOverload<>(&QTimer::start));
  connect(FView, &TKelImgView::Resized, this, &TfrmUIDesign::CanvasResized);
  connect(FView, &QWidget::customContextMenuRequested, this, &TfrmUIDesign::OnPopupMenu);
}

// The grey checker is the fallback. A readable bitmap from the program folder replaces it,
// converted to the same pixel format. The check for an empty ProgramDir keeps the path from
// turning relative to the working directory.
void TfrmUIDesign::LoadBackground() {
  FBackground = DefaultBackgroundTile();
  const QString file = ProgramDir() + QStringLiteral("System/Bitmap/Background_Scene.bmp");
  if (!ProgramDir().isEmpty() && QFileInfo::exists(file)) {
    QImage picture(file);
    if (!picture.isNull()) FBackground = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
}

void TfrmUIDesign::BuildActions() {
  // Each action is parented to the window, and its handler uses the window as the connection
  // context, so the handler goes away with the window.
  auto make = [this](const char* name, const QString& caption, auto handler) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  // The captions carry their keys; the canvas's key handler runs them.
  actLayer_Add = make("actLayer_Add", QStringLiteral("新建图层  Alt+L"), [this] { DoAddLayer(); });
  actSpirit_AddImage = make("actSpirit_AddImage", QStringLiteral("图片        Alt+I"),
                            [this] { DoAddResourceSpirits(stImage, FChooseImages); });
  actSpirit_AddText = make("actSpirit_AddText", QStringLiteral("文字        Alt+T"),
                           [this] { DoAddSpirit(stText); });
  actSpirit_AddImageText = make("actSpirit_AddImageText", QStringLiteral("图文        Alt+R"),
                                [this] { DoAddResourceSpirits(stImageText, FChooseTexts); });
  actSpirit_AddFrameImage = make("actSpirit_AddFrameImage", QStringLiteral("多帧图      Alt+M"),
                                 [this] { DoAddResourceSpirits(stMultiFrame, FChooseImages); });
  actSpirit_AddNumber = make("actSpirit_AddNumber", QStringLiteral("数字多帧图  Alt+N"),
                             [this] { DoAddResourceSpirits(stNumber, FChooseImages); });
  actSpirit_Add9Grid = make("actSpirit_Add9Grid", QStringLiteral("9宫格       Alt+G"),
                            [this] { DoAddResourceSpirits(st9Grid, FChooseImages); });
  actSpirit_AddPanel = make("actSpirit_AddPanel", QStringLiteral("布局        Alt+P"),
                            [this] { DoAddSpirit(stPanel); });
  // The menu items show the picture of the class they add.
  const QPair<QAction*, const char*> pictured[] = {
      {actLayer_Add, "TKelLayer"},           {actSpirit_AddImage, "TKelSpiritImage"},
      {actSpirit_AddText, "TKelSpiritText"}, {actSpirit_AddImageText, "TKelSpiritImageText"},
      {actSpirit_AddFrameImage, "TKelSpiritMultiFrame"}, {actSpirit_AddNumber, "TKelSpiritNumber"},
      {actSpirit_Add9Grid, "TKelSpirit9Grid"}, {actSpirit_AddPanel, "TKelSpiritPanel"}};
  // Each icon comes from the class picture looked up by the class name in the table above.
  for (const auto& [action, className] : pictured)
    action->setIcon(QIcon(DesignClassPicture(QString::fromLatin1(className))));

  // Integer steps of a quarter in and a fifth out: 100 goes to 125 and back to 100, and 25 goes to
  // 31. SetZoomPercent clamps the result to the range 25 to 800.
  actView_ZoomIn = make("actView_ZoomIn", QStringLiteral("放大  Ctrl++"), [this] { SetZoomPercent(FZoom * 5 / 4); });
  actView_ZoomOut = make("actView_ZoomOut", QStringLiteral("缩小  Ctrl+-"), [this] { SetZoomPercent(FZoom * 4 / 5); });
  actView_Zoom100 = make("actView_Zoom100", QStringLiteral("原始大小  Ctrl+0"), [this] { SetZoomPercent(100); });
  // Each scene dimension is taken as at least 1 to avoid division by zero. Example: a viewport of
  // 800x600 and a scene of 1600x900 give min(0.5, 0.667), which is 50%.
  actView_ZoomFit = make("actView_ZoomFit", QStringLiteral("适合窗口"), [this] {
    const TKelProject* p = Project();
    const double w = std::max(1, p->SceneWidth()), h = std::max(1, p->SceneHeight());
    SetZoomPercent(int(std::min(FView->viewport()->width() / w, FView->viewport()->height() / h) * 100));
  });

  pmUIDesign = new QMenu(this);
  pmUIDesign->setObjectName(QStringLiteral("pmUIDesign"));
  // Checkable, so Qt has already flipped the check mark when triggered fires, and TogglePopupFlag
  // reads that new state.
  menuVisible = new QAction(QStringLiteral("是否可见"), this);
  menuVisible->setObjectName(QStringLiteral("menuVisible"));
  menuVisible->setCheckable(true);
  connect(menuVisible, &QAction::triggered, this, [this] { TogglePopupFlag(QStringLiteral("IsVisible")); });
  menuCanDragSize = new QAction(QStringLiteral("可拖动大小"), this);
  menuCanDragSize->setObjectName(QStringLiteral("menuCanDragSize"));
  menuCanDragSize->setCheckable(true);
  connect(menuCanDragSize, &QAction::triggered, this,
          [this] { TogglePopupFlag(QStringLiteral("CanDragSize")); });
  // The menu and the enabled states are set up once here; RebuildPopup runs again whenever the
  // layer view registers or drops an action.
  RebuildPopup();
  UpdateActions();
}

// Rebuilt from scratch each time. The new-spirit submenu stays a child object of pmUIDesign across
// clear(), so it is found by object name and filled only once.
void TfrmUIDesign::RebuildPopup() {
  pmUIDesign->clear();
  pmUIDesign->addAction(actEdit_Undo);
  pmUIDesign->addAction(actEdit_Redo);
  pmUIDesign->addSeparator();
  pmUIDesign->addAction(actLayer_Add);
  QMenu* spirits = pmUIDesign->findChild<QMenu*>(QStringLiteral("menuNewSpirit"));
  if (!spirits) {
    spirits = new QMenu(QStringLiteral("新建精灵"), pmUIDesign);
    spirits->setObjectName(QStringLiteral("menuNewSpirit"));
    for (QAction* a : {actSpirit_AddImage, actSpirit_AddText, actSpirit_AddFrameImage, actSpirit_AddNumber,
                       actSpirit_Add9Grid, actSpirit_AddImageText, actSpirit_AddPanel})
      spirits->addAction(a);
  }
  pmUIDesign->addMenu(spirits);
  // Layer-view actions are looked up by name. Any that are not registered are skipped, and each
  // group is preceded by a separator.
  const QList<QStringList> groups = {
      {"actLayer_SpiritCopy", "actLayer_SpiritPaste", "actLayer_SpiritPasteX"},
      {"actLayer_SpiritDelete"},
      {"actLayer_SpiritLookRes", "actLayer_Find", "actLayer_NullID"},
      {"actLayer_SpiritToTop", "actLayer_SpiritToUp", "actLayer_SpiritToDown", "actLayer_SpiritToBottom"}};
  for (const QStringList& group : groups) {
    pmUIDesign->addSeparator();
    for (const QString& name : group)
      if (QAction* action = LayerViewAction(name)) pmUIDesign->addAction(action);
  }
  pmUIDesign->addSeparator();
  pmUIDesign->addAction(actView_ZoomIn);
  pmUIDesign->addAction(actView_ZoomOut);
  pmUIDesign->addAction(actView_Zoom100);
  pmUIDesign->addAction(actView_ZoomFit);
  pmUIDesign->addSeparator();
  pmUIDesign->addAction(menuVisible);
  pmUIDesign->addAction(menuCanDragSize);
}

// Passing a null action unregisters the name. The popup is rebuilt at once in both cases.
void TfrmUIDesign::SetLayerViewAction(const QString& name, QAction* action) {
  if (action)
    FLayerViewActions.insert(name, action);
  else
    FLayerViewActions.remove(name);
  RebuildPopup();
}

QAction* TfrmUIDesign::LayerViewAction(const QString& name) const { return FLayerViewActions.value(name); }

// Returns true whenever the named action is registered, even if it is disabled and nothing runs.
// Only an unregistered name falls back to emitting the command text and returns false, which
// CanvasKey's Delete handling uses to delete directly.
bool TfrmUIDesign::RunLayerViewAction(const QString& name, const QString& command) {
  if (QAction* action = LayerViewAction(name)) {
    if (action->isEnabled()) action->trigger();
    return true;
  }
  if (!command.isEmpty()) emit LayerViewCommand(command);
  return false;
}

// Null windows and windows already added are ignored. The filters on the window and its home panel
// send their show and hide events to eventFilter, which relays them into the layout and the save
// timer.
void TfrmUIDesign::AddCompanion(TfrmBaseFloat* window) {
  if (!window || FCompanions.contains(window)) return;
  FCompanions.append(window);
  // Shown or hidden (F8 to F11, the dock menu): the column follows, the layout is kept.
  window->installEventFilter(this);
  QWidget* panel = window->HomeContainer();
  if (panel) panel->installEventFilter(this);
  // Hidden by the user last time: hidden again.
  const QString key = PanelKey(panel) + QStringLiteral("Visible");
  // The window is hidden again only when a value was stored for this panel and it reads false. A
  // panel with no key, or no stored value, keeps its default. FRestoringLayout stops the resulting
  // hide event from saving over the stored value.
  if (App().Local && !PanelKey(panel).isEmpty() && !App().Local->GetStr(QString::fromLatin1(kLayoutSection), key).isEmpty() &&
      !App().Local->GetBool(QString::fromLatin1(kLayoutSection), key)) {
    FRestoringLayout = true;
    window->HideByUser();
    FRestoringLayout = false;
  }
  UpdateCompanionLayout();
  emit CompanionAdded(window, panel);
}

// Gives the settings prefix for each side panel, for example "PropListVisible". Any other widget
// gets an empty key, and callers skip it.
QString TfrmUIDesign::PanelKey(const QWidget* panel) const {
  if (panel == pnlLayerView) return QStringLiteral("LayerView");
  if (panel == pnlToolbar) return QStringLiteral("Toolbar");
  if (panel == pnlPropList) return QStringLiteral("PropList");
  if (panel == pnlSpiritTool) return QStringLiteral("SpiritTool");
  return QString();
}

// The restore runs on the first show only, and is deferred one event-loop turn so the splitters
// have their real widths, which RestoreLayout uses to split the space.
void TfrmUIDesign::showEvent(QShowEvent* event) {
  TfrmBaseChild::showEvent(event);
  if (FLayoutRestored) return;
  FLayoutRestored = true;
  // Once laid out, the panels take the sizes the user left.
  QTimer::singleShot(0, this, &TfrmUIDesign::RestoreLayout);
}

// This only hides panels. A panel with content is never shown here, so one the user hid stays
// hidden. isHidden reads the panel's own flag, which stays meaningful while an ancestor column is
// hidden, unlike isVisible.
void TfrmUIDesign::UpdateCompanionLayout() {
  // A panel whose side window is not docked in it keeps out of the way.
  for (QWidget* panel : {pnlLayerView, pnlToolbar, pnlPropList, pnlSpiritTool})
    if (panel->layout()->count() == 0) panel->hide();
  // The panels' own flags: the column may be hidden right now.
  const bool propList = !pnlPropList->isHidden() && pnlPropList->layout()->count() > 0;
  const bool spiritTool = !pnlSpiritTool->isHidden() && pnlSpiritTool->layout()->count() > 0;
  pnlPropAndTool->setVisible(propList || spiritTool);
  if (propList && spiritTool) FitSpiritToolHeight();
}

// The stored height is applied only when the column has room for it plus 40. For example, a
// 600-pixel column with a stored height of 200 splits into 400 and 200. A 220-pixel column is left
// as it is.
void TfrmUIDesign::FitSpiritToolHeight() {
  const int height = spSpiritTool->height();
  if (height > FSpiritToolHeight + 40) spSpiritTool->setSizes({height - FSpiritToolHeight, FSpiritToolHeight});
  // A column without its real height, or panels not shown yet, take no
  // sizes: the split would squeeze the property list to nothing. Try again
  // when the column is resized or shown.
  FSpiritToolFitPending = spSpiritTool->sizes().value(0) < 40;
}

// Returns the first companion docked in that panel, or null when none is. Null entries in the list
// are skipped.
TfrmBaseFloat* TfrmUIDesign::CompanionIn(QWidget* panel) const {
  for (const auto& companion : FCompanions)
    if (companion && companion->HomeContainer() == panel) return companion;
  return nullptr;
}

// Visibility is saved for every panel that has a companion, using WantVisible (the state the user
// asked for) rather than whether it is on screen now.
void TfrmUIDesign::SaveLayout() {
  if (FRestoringLayout || !App().Local) return;
  TSettingLocal* local = App().Local;
  const QString section = QString::fromLatin1(kLayoutSection);
  for (QWidget* panel : {pnlLayerView, pnlToolbar, pnlPropList, pnlSpiritTool})
    if (TfrmBaseFloat* companion = CompanionIn(panel))
      local->SetBool(section, PanelKey(panel) + QStringLiteral("Visible"), companion->WantVisible());
  if (!FLayoutRestored || !isVisible()) return;  // sizes only as the user sees them
  // Each size is saved only while its panel is visible, so a collapsed or hidden panel cannot
  // overwrite the size the user set.
  if (pnlLayerView->isVisible()) local->SetInt(section, QStringLiteral("LayerViewWidth"), spLayerView->sizes().value(0));
  if (pnlPropAndTool->isVisible())
    local->SetInt(section, QStringLiteral("PropAndToolWidth"), spPropAndTool->sizes().value(1));
  if (pnlSpiritTool->isVisible() && pnlPropList->isVisible()) {
    // Kept in memory as well, so the next FitSpiritToolHeight uses it without reading the settings
    // again.
    FSpiritToolHeight = spSpiritTool->sizes().value(1);
    local->SetInt(section, QStringLiteral("SpiritToolHeight"), FSpiritToolHeight);
  }
}

// Stored sizes of 20 or less are ignored. For example, a 1000-pixel splitter with a stored width
// of 250 splits into 250 and 750, and a stored 950 gives 950 and 100, because the other side keeps
// at least 100.
void TfrmUIDesign::RestoreLayout() {
  if (!App().Local) return;
  TSettingLocal* local = App().Local;
  const QString section = QString::fromLatin1(kLayoutSection);
  FRestoringLayout = true;
  if (const int w = local->GetInt(section, QStringLiteral("LayerViewWidth")); w > 20)
    spLayerView->setSizes({w, std::max(100, spLayerView->width() - w)});
  if (const int w = local->GetInt(section, QStringLiteral("PropAndToolWidth")); w > 20)
    spPropAndTool->setSizes({std::max(100, spPropAndTool->width() - w), w});
  // Only remembered here. UpdateCompanionLayout applies it through FitSpiritToolHeight, and only
  // when both the property list and the spirit tool are shown.
  if (const int h = local->GetInt(section, QStringLiteral("SpiritToolHeight")); h > 20) FSpiritToolHeight = h;
  UpdateCompanionLayout();
  FRestoringLayout = false;
}

// ---------------------------------------------------------------- project operations

bool TfrmUIDesign::ProjectIsOpen() const {
  return ProjectState() == psNew || ProjectState() == psOpened;
}

// The companions reset while the other windows are disabled. The scope ends the guard before the
// document reset begins. EndReset runs even when NewProject fails, so the reset bracket is always
// closed.
bool TfrmUIDesign::NewProject() {
  {
    TWindowsDisabled disabled;
    for (const auto& companion : FCompanions)
      if (companion) companion->DoProjectNew();
  }
  FDoc->BeginReset();
  const bool ok = FPart->NewProject();
  if (ok) FDoc->SelectOnly(Project());
  FDoc->EndReset();
  if (!ok) return false;
  TfrmBaseChild::NewProject();
  SetIsEdited(false);
  CenterView();
  return true;
}

// Painting is held off during the load. The companions hear of the folder only after the load
// succeeded and the reset has ended, so they see the finished document.
bool TfrmUIDesign::OpenProject(const QString& folder) {
  FView->setUpdatesEnabled(false);
  FDoc->BeginReset();
  const bool ok = FPart->OpenProject(folder);
  if (ok) FDoc->SelectOnly(Project());
  FDoc->EndReset();
  if (ok)
    for (const auto& companion : FCompanions)
      if (companion) companion->DoProjectOpen(folder);
  FView->setUpdatesEnabled(true);
  if (!ok) return false;
  TfrmBaseChild::OpenProject(folder);
  // Taken from the document rather than forced to false, since the document decides whether the
  // loaded project already counts as edited.
  SetIsEdited(FDoc->IsEdited());
  CenterView();
  return true;
}

// An unedited project counts as saved without touching disk. On success the document is marked
// saved before the companions save their own parts.
bool TfrmUIDesign::SaveProject() {
  if (!IsEdited()) return true;
  if (!FPart->SaveProject()) {
    // What was not written must still be saved: the tab keeps its marker.
    SetIsEdited(true);
    return false;
  }
  FDoc->MarkSaved();
  for (const auto& companion : FCompanions)
    if (companion) companion->DoProjectSave();
  return TfrmBaseChild::SaveProject();
}

// The companions are closed first and are not reopened if the part then refuses to close.
bool TfrmUIDesign::CloseProject() {
  {
    TWindowsDisabled disabled;
    for (const auto& companion : FCompanions)
      if (companion) companion->DoProjectClose();
  }
  FDoc->BeginReset();
  const bool ok = FPart->CloseProject();
  FDoc->EndReset();
  if (!ok) return false;
  return TfrmBaseChild::CloseProject();
}

// The render info is written only after the output build succeeds, because && short-circuits.
bool TfrmUIDesign::BuildOutput() {
  return FPart->BuildOutput() && TKelSceneRenderInfo::Write(FPart->Project());
}

// A hidden design window leaves its companions' pending edits alone.
void TfrmUIDesign::CommitEdits() {
  if (!isVisible()) return;
  for (const auto& companion : FCompanions)
    if (companion) companion->CommitEdits();
}

// Cycling hide and show on each visible panel makes it lay out again. Focus then goes to the
// canvas so that its key handler, CanvasKey, receives keys.
void TfrmUIDesign::ActivateView() {
  for (QWidget* panel : {pnlLayerView, pnlToolbar, pnlPropAndTool}) {
    if (!panel->isVisibleTo(this)) continue;
    panel->hide();
    panel->show();
  }
  UpdateCompanionLayout();
  FView->setFocus();
}

// ---------------------------------------------------------------- the document

void TfrmUIDesign::SceneChanged(const TSceneChange& change) {
  if (change.Kind == TSceneChange::Reset || change.Contains(Project())) SyncSceneImage();
  FView->viewport()->update();
}

// The version check avoids handing the same picture to the layer again on every change.
void TfrmUIDesign::SyncSceneImage() {
  TKelProject* project = Project();
  if (project->SceneImageVersion() != FSceneImageVersion) {
    FSceneImageVersion = project->SceneImageVersion();
    const QImage& scene = project->SceneImage();
    FSceneLayer->SetBitmap(scene);
    FSceneLayer->SetLocation(QRectF(0, 0, scene.width(), scene.height()));
  }
  // The game's scene keeps the size the user set; the canvas shows at
  // least the view, with the scene in its middle.
  const int w = project->SceneWidth(), h = project->SceneHeight();
  // Example: a 1000x700 viewport and an 800x600 scene give padding of 100 and 50 and a content
  // rect of (-100, -50, 1000, 700), which puts the scene in the middle. For a scene 1200 wide, the
  // x padding is 0 and the rect is 1200 wide.
  const int padX = std::max(0, FView->ViewportWidth() - w) / 2;
  const int padY = std::max(0, FView->ViewportHeight() - h) / 2;
  FView->SetContentRect(QRectF(-padX, -padY, std::max(w, FView->ViewportWidth()),
                               std::max(h, FView->ViewportHeight())));
}

// Centres on the scene. When the view is shorter than the screen area, it centres so that the
// screen's top edge sits at the view's top. For example, with viewH 500 and ScreenTop 100, the
// centre y is 350 and the scroll y is 100.
void TfrmUIDesign::CenterView() {
  const TKelProject* project = Project();
  const int viewW = FView->ViewportWidth(), viewH = FView->ViewportHeight();
  QPointF centre(project->SceneWidth() / 2, project->SceneHeight() / 2);
  if (viewH < project->ScreenHeight()) centre.setY(viewH / 2 + project->ScreenTop());
  FView->SetScrollPosition(QPoint(int(centre.x()) - viewW / 2, int(centre.y()) - viewH / 2));
}

void TfrmUIDesign::ApplyLanguage() {
  TfrmBaseChild::ApplyLanguage();
  if (FUndoActions) FUndoActions->Retranslate();
}

// Success is silent; only a failed outcome reaches the user, as an error message.
void TfrmUIDesign::ShowOutcome(const TSceneOutcome& outcome) {
  if (outcome.Failed()) ShowError(outcome.Message());
}

// ---------------------------------------------------------------- selection

void TfrmUIDesign::RefreshSelection() {
  FView->viewport()->update();
  UpdateActions();
  emit SelectionRefreshed();
}

QList<TKelUI*> TfrmUIDesign::SelectedAsSelected() const { return FDoc->SelectedObjects(); }

// Project row: (0,0,0). A layer: (1, its ID, 0). A spirit: (1, its layer's ID, its index in the
// layer). For example, a spirit at index 2 in layer 3 sorts after layer 3's row and before layer
// 4. Controls with no layer go last.
QList<TKelUI*> TfrmUIDesign::SelectedByLayerOrder() const {
  // Layer tree: the project row, then each layer (ascending ID) with its spirits.
  using TKey = std::tuple<int, int, int>;
  return OrderedBy<TKey>(SelectedAsSelected(), [](TKelUI* object, TKey& key) {
    if (qobject_cast<TKelProject*>(object)) {
      key = {0, 0, 0};
      return true;
    }
    if (auto* layer = qobject_cast<TKelLayer*>(object)) {
      key = {1, layer->ID(), 0};
      return true;
    }
    if (TKelControl* control = AsControl(object); control && control->Layer()) {
      key = {1, control->Layer()->ID(), control->IndexOfLayer()};
      return true;
    }
    return false;
  });
}

QList<TKelUI*> TfrmUIDesign::SelectedByGroupOrder() const {
  // Group tree: the project row, then each group (ascending ID) with its spirits.
  using TKey = std::tuple<int, int, int>;
  return OrderedBy<TKey>(SelectedAsSelected(), [](TKelUI* object, TKey& key) {
    if (qobject_cast<TKelProject*>(object)) {
      key = {0, 0, 0};
      return true;
    }
    if (auto* group = qobject_cast<TKelGroup*>(object)) {
      key = {1, group->ID(), 0};
      return true;
    }
    if (TKelControl* control = AsControl(object); control && control->Group()) {
      // The +1 keeps a group's first spirit (list index 0) after the group's own row key of (1,
      // ID, 0).
      key = {1, control->Group()->ID(), int(control->Group()->Spirits().indexOf(control)) + 1};
      return true;
    }
    return false;
  });
}

// Each object is inserted before the first control already placed that depends on it; otherwise it
// goes at the end. Example: select C, then P, where DependsOn(C, P) holds. The list is [C], then P
// goes in at 0, giving [P, C].
QList<TKelUI*> TfrmUIDesign::SelectedParentsFirst() const {
  QList<TKelUI*> placed;
  for (TKelUI* object : SelectedAsSelected()) {
    TKelControl* candidate = AsControl(object);
    int at = placed.size();
    if (candidate)
      for (int i = 0; i < placed.size(); ++i)
        if (TKelControl* other = AsControl(placed[i]); other && TKelControl::DependsOn(other, candidate)) {
          at = i;
          break;
        }
    placed.insert(at, object);
  }
  return placed;
}

// Spirits are sorted by X, or by Y or ID in the two below. Other selected objects keep their
// selection order at the end.
QList<TKelUI*> TfrmUIDesign::SelectedByX() const {
  return OrderedBy<int>(SelectedAsSelected(), [](TKelUI* object, int& key) {
    TKelSpirit* spirit = AsSpirit(object);
    if (spirit) key = spirit->X();
    return spirit != nullptr;
  });
}

QList<TKelUI*> TfrmUIDesign::SelectedByY() const {
  return OrderedBy<int>(SelectedAsSelected(), [](TKelUI* object, int& key) {
    TKelSpirit* spirit = AsSpirit(object);
    if (spirit) key = spirit->Y();
    return spirit != nullptr;
  });
}

QList<TKelUI*> TfrmUIDesign::SelectedByID() const {
  return OrderedBy<int>(SelectedAsSelected(), [](TKelUI* object, int& key) {
    TKelSpirit* spirit = AsSpirit(object);
    if (spirit) key = spirit->ID();
    return spirit != nullptr;
  });
}

// ---------------------------------------------------------------- actions

void TfrmUIDesign::UpdateActions() {
  // Adding a layer needs the window shown and a project open. Adding a spirit also needs a current
  // layer, or a project with no real layers, in which case DoAddSpirit gets no layer for the
  // spirit.
  const bool layerAllowed = isVisible() && ProjectIsOpen();
  actLayer_Add->setEnabled(layerAllowed);
  const bool spiritAllowed = layerAllowed && (CurrLayer() || Project()->RealLayerCount() == 0);
  actEdit_Undo->setEnabled(FDoc->UndoStack()->canUndo());
  actEdit_Redo->setEnabled(FDoc->UndoStack()->canRedo());
  for (QAction* a : {actSpirit_AddText, actSpirit_AddPanel}) a->setEnabled(spiritAllowed);
  // Spirits that show resources are added only when resources can be chosen.
  for (QAction* a : {actSpirit_AddImage, actSpirit_AddFrameImage, actSpirit_AddNumber,
                     actSpirit_Add9Grid})
    a->setEnabled(spiritAllowed && FChooseImages);
  actSpirit_AddImageText->setEnabled(spiritAllowed && FChooseTexts);
  if (FTools) FTools->UpdateActions();
}

// The enabled states are refreshed first, since the idle timer may be up to 200 ms behind the
// selection.
bool TfrmUIDesign::RunActionByKey(QAction* action) {
  UpdateActions();
  if (!action->isEnabled()) return false;
  action->trigger();
  return true;
}

// The scroll position is mapped through the zoom, so this is in scene pixels.
QPoint TfrmUIDesign::VisibleScreenCorner() const {
  // A negative scroll, which comes from the padding SyncSceneImage adds around a small scene,
  // counts as 0. Example: scroll (300, 120) with ScreenLeft 100 and ScreenTop 20 gives (200, 100).
  const QPoint scroll = FView->ScrollPosition();
  return QPoint(std::max(0, scroll.x()) - Project()->ScreenLeft(),
                std::max(0, scroll.y()) - Project()->ScreenTop());
}

void TfrmUIDesign::DoAddLayer() {
  // The new layer becomes the sole selection when the command reports one added.
  const TSceneOutcome outcome = FDoc->Push(new TAddLayerCmd(*FDoc));
  ShowOutcome(outcome);
  if (!outcome.Added.isEmpty()) FDoc->SelectOnly(outcome.Added.first());
  FView->setFocus();
}

namespace {

// The spirits among objects that came into the scene.
QList<TKelUI*> SpiritsOf(const QList<TKelUI*>& objects) {
  QList<TKelUI*> spirits;
  for (TKelUI* object : objects)
    if (AsSpirit(object)) spirits.append(object);
  return spirits;
}

}  // namespace

void TfrmUIDesign::DoAddSpirit(int spiritType) {
  TNewSpirit wanted;
  wanted.SpiritType = spiritType;
  wanted.Layer = CurrLayer();  // none: the spirit comes with a new layer
  if (spiritType != stPanel) {  // panels are placed by their layer
    const QPoint corner = VisibleScreenCorner();
    wanted.Values = {{QStringLiteral("X"), corner.x()}, {QStringLiteral("Y"), corner.y()}};
  }
  // Only the spirits among the added objects are selected, since the command may also have added a
  // layer.
  const TSceneOutcome outcome = FDoc->Push(new TAddSpiritsCmd(*FDoc, {wanted}));
  ShowOutcome(outcome);
  FDoc->Select(SpiritsOf(outcome.Added));
}

void TfrmUIDesign::DoAddResourceSpirits(int spiritType, const TResourceChooser& chooser) {
  // Without a chooser nothing happens. An empty choice also ends in AddResourceSpiritsAt, which
  // returns early.
  if (!chooser) return;
  AddResourceSpirits(spiritType, chooser());
}

void TfrmUIDesign::AddResourceSpirits(int spiritType, const QList<int>& resourceIds) {
  AddResourceSpiritsAt(spiritType, resourceIds, VisibleScreenCorner());
}

void TfrmUIDesign::DropResources(const QString& resourceKind, const QList<int>& resourceIds,
                                 const QPointF& canvasPoint) {
  if (!ProjectIsOpen() || resourceIds.isEmpty()) return;
  // "text" resources become image-text spirits, and every other kind becomes an image spirit. The
  // drop point moves from canvas to screen coordinates, truncating toward zero.
  const int type = resourceKind == QLatin1String("text") ? stImageText : stImage;
  AddResourceSpiritsAt(type, resourceIds,
                       QPoint(int(std::trunc(canvasPoint.x())) - Project()->ScreenLeft(),
                              int(std::trunc(canvasPoint.y())) - Project()->ScreenTop()));
  FView->setFocus();
}

// One spirit is made for each resource, each 20 pixels further down and right: the third, with i
// of 2, lands 40 and 40 from the corner. All of them go in one command, so one undo removes the
// whole drop.
void TfrmUIDesign::AddResourceSpiritsAt(int spiritType, const QList<int>& resourceIds, const QPoint& corner) {
  if (resourceIds.isEmpty()) return;
  QList<TNewSpirit> newSpirits;
  for (int i = 0; i < resourceIds.size(); ++i) {
    TNewSpirit wanted;
    wanted.SpiritType = spiritType;
    wanted.Layer = CurrLayer();
    wanted.Values = {{QStringLiteral("X"), corner.x() + 20 * i}, {QStringLiteral("Y"), corner.y() + 20 * i}};
    if (spiritType == stImageText) {
      wanted.Values.append({QStringLiteral("TxtResID"), resourceIds[i]});
    } else {
      wanted.Values.append({QStringLiteral("SizeCalcMode"), 2});
      wanted.Values.append({QStringLiteral("ImgResID"), resourceIds[i]});
    }
    newSpirits.append(wanted);
  }
  const TSceneOutcome outcome = FDoc->Push(new TAddSpiritsCmd(*FDoc, newSpirits));
  ShowOutcome(outcome);
  FDoc->Select(SpiritsOf(outcome.Added));
}

void TfrmUIDesign::OnPopupMenu(const QPoint& pos) {
  // With a property list, each check item appears only when the list has that boolean row, and
  // mirrors its value. Otherwise the first selected object that has the property decides, and it
  // counts as checked when its text is "1".
  auto flagState = [this](const QString& name, QAction* item) {
    bool value = false;
    if (FPropList) {  // the check items mirror the property list's rows
      item->setVisible(FPropList->GetBoolRow(name, &value));
      item->setChecked(value);
      return;
    }
    TKelUI* first = nullptr;
    for (TKelUI* object : FDoc->SelectedObjects())
      if (HasPublishedProperty(object, name)) {
        first = object;
        break;
      }
    item->setVisible(first != nullptr);
    item->setChecked(first && GetPublishedPropertyText(first, name) == QLatin1String("1"));
  };
  flagState(QStringLiteral("IsVisible"), menuVisible);
  flagState(QStringLiteral("CanDragSize"), menuCanDragSize);
  UpdateActions();
  pmUIDesign->popup(FView->mapToGlobal(pos));
}

void TfrmUIDesign::TogglePopupFlag(const QString& name) {
  // Through the property list the toggle is an edit of its row: the same undo
  // step and the same refusals as a value committed there.
  bool current = false;
  // When the property list has the row, the toggle goes through it, so the list refreshes, and the
  // rest of this method is skipped.
  if (FPropList && FPropList->GetBoolRow(name, &current)) {
    FPropList->SetBoolRow(name, !current);
    return;
  }
  QAction* item = name == QLatin1String("IsVisible") ? menuVisible : menuCanDragSize;
  // Uses the new check state Qt set when the item was triggered, and applies it to every selected
  // object that has the property, in one command.
  const QString value = item->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  QList<TKelUI*> objects;
  for (TKelUI* object : FDoc->SelectedObjects())
    if (HasPublishedProperty(object, name)) objects.append(object);
  ShowOutcome(FDoc->Push(new TSetPropertyCmd(*FDoc, objects, name, value)));
}

// ---------------------------------------------------------------- canvas input

QString TfrmUIDesign::PointerHint(const QPointF& canvasPoint) const {
  // Shows the pointer in screen coordinates, the same ones the spirits' X and Y properties use.
  return QStringLiteral("X:%1 Y:%2")
      .arg(int(std::trunc(canvasPoint.x())) - Project()->ScreenLeft())
      .arg(int(std::trunc(canvasPoint.y())) - Project()->ScreenTop());
}

bool TfrmUIDesign::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Three kinds of watched object arrive here: the spirit-tool splitter, the companions and their
  // panels, and the canvas viewport.
  if (watched == spSpiritTool) {
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest) {
      // A panel shown again while the column was hidden can stay unmapped
      // inside the splitter: show it once more now that the column is up.
      if (spSpiritTool->isVisible())
        for (QWidget* panel : {pnlPropList, pnlSpiritTool})
          if (!panel->isHidden() && !panel->isVisible() && panel->layout()->count() > 0) {
            panel->setVisible(false);
            panel->setVisible(true);
          }
      // Completes a fit that FitSpiritToolHeight put off because the column had no usable height
      // yet.
      if (FSpiritToolFitPending) FitSpiritToolHeight();
    }
    return TfrmBaseChild::eventFilter(watched, event);
  }
  if (watched != FView->viewport()) {
    // A companion or its panel was shown or hidden.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::HideToParent ||
         type == QEvent::ShowToParent) && !FRestoringLayout) {
      UpdateCompanionLayout();
      if (FSaveLayoutTimer) FSaveLayoutTimer->start();
    }
    return TfrmBaseChild::eventFilter(watched, event);
  }
  // Resources dragged from their windows land on the canvas as spirits.
  if (type == QEvent::DragEnter || type == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // Only drags carrying the resource format are accepted; anything else falls through to the
    // base filter.
    if (drag->mimeData()->hasFormat(QLatin1String(TResCanvas::kResourceMime))) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (type == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    QString kind;
    QList<int> ids;
    // A payload that ReadDragData cannot parse is not accepted and falls through to the base
    // filter.
    if (TResCanvas::ReadDragData(drop->mimeData()->data(QLatin1String(TResCanvas::kResourceMime)), &kind, &ids)) {
      drop->acceptProposedAction();
      DropResources(kind, ids, FView->mapToScene(drop->position().toPoint()));
      return true;
    }
  }
  if (type == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    const QPoint pos = press->position().toPoint();
    // Middle presses are consumed, so the view never sees them; the pan runs entirely in this
    // filter.
    if (press->button() == Qt::MiddleButton) {  // middle-button drag scrolls
      FPanning = true;
      FPanOrigin = pos;
      FView->viewport()->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    FBandPressed = false;
    if (press->button() == Qt::LeftButton) {
      bool onItem = false;
      // A press counts as on an item when any visible item under it accepts mouse buttons. The
      // scene layer has hit testing off, so a press over it alone can still start a band.
      for (QGraphicsItem* item : FView->items(pos))
        if (item->isVisible() && item->acceptedMouseButtons() != Qt::NoButton) onItem = true;
      if (!onItem) {
        FBandPressed = true;
        FBandOrigin = pos;
      }
    }
  } else if (type == QEvent::MouseMove) {
    auto* move = static_cast<QMouseEvent*>(event);
    const QPoint pos = move->position().toPoint();
    if (FPanning) {
      // The origin moves with each event, so every delta is the step since the last move. The
      // scroll bars move against the pointer, which drags the canvas with it.
      const QPoint delta = pos - FPanOrigin;
      FPanOrigin = pos;
      FView->horizontalScrollBar()->setValue(FView->horizontalScrollBar()->value() - delta.x());
      FView->verticalScrollBar()->setValue(FView->verticalScrollBar()->value() - delta.y());
      return true;
    }
    // The band appears only after a Manhattan distance of at least the platform's drag distance,
    // so a plain click never draws one.
    if (FBandPressed && (pos - FBandOrigin).manhattanLength() >= QApplication::startDragDistance()) {
      if (!FBand) FBand = new QRubberBand(QRubberBand::Rectangle, FView->viewport());
      FBand->setGeometry(QRect(FBandOrigin, pos).normalized());
      FBand->show();
    }
    const QString hint = PointerHint(FView->mapToScene(pos));
    FView->setToolTip(hint);
    // The tooltip is refreshed on every move but not shown while a band is being drawn.
    if (!FBand || !FBand->isVisible()) QToolTip::showText(move->globalPosition().toPoint(), hint, FView);
  } else if (type == QEvent::MouseButtonRelease) {
    auto* release = static_cast<QMouseEvent*>(event);
    if (FPanning && release->button() == Qt::MiddleButton) {
      FPanning = false;
      FView->viewport()->unsetCursor();
      return true;
    }
    if (FBandPressed && release->button() == Qt::LeftButton) {
      FBandPressed = false;
      if (FBand && FBand->isVisible()) {
        const QRect band = FBand->geometry();
        FBand->hide();
        // The click that ends the drag does not select the project.
        FClickTaken = true;
        SelectInRect(FView->mapToScene(band).boundingRect(), release->modifiers());
      }
    }
  }
  return TfrmBaseChild::eventFilter(watched, event);
}

// Only items on open layers that are visible count, and a partial overlap with the band is enough.
void TfrmUIDesign::SelectInRect(const QRectF& canvasRect, Qt::KeyboardModifiers modifiers) {
  QList<TKelUI*> hit;
  for (TKelLayer* layer : Project()->OpenLayers())
    for (TKelControl* control : layer->Spirits()) {
      TKelBitmap* item = control->BitmapItem();
      if (!item || !item->Visible()) continue;
      if (item->Location().intersects(canvasRect)) hit.append(control);
    }
  // With Ctrl or Shift the hits are added to the current selection: the project is taken out, and
  // objects already selected are not added twice.
  if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
    QList<TKelUI*> selection = FDoc->SelectedObjects();
    selection.removeAll(Project());
    for (TKelUI* object : hit)
      if (!selection.contains(object)) selection.append(object);
    hit = selection;
  }
  // An empty band, with no modifier, selects the project alone.
  if (hit.isEmpty())
    SelectProjectAlone();
  else
    FDoc->Select(hit);
}

void TfrmUIDesign::SelectAllInLayer() {
  TKelLayer* layer = CurrLayer();
  // With no current layer, or an empty one, the selection is left unchanged.
  if (!layer || layer->Spirits().isEmpty()) return;
  QList<TKelUI*> all;
  for (TKelControl* control : layer->Spirits()) all.append(control);
  FDoc->Select(all);
}

void TfrmUIDesign::SelectProjectAlone() {
  if (!ProjectIsOpen()) return;
  const TKelUISelectionList& selection = FDoc->Selection();
  // Skipped when the project is already the only selection, so no needless selection change is
  // signalled.
  if (!(selection.Count() == 1 && selection[0] == Project())) FDoc->SelectOnly(Project());
}

// Only spirits and layers are deleted; a selected project is left out. When the command leaves
// nothing selected, the project is selected so the selection is never empty.
void TfrmUIDesign::DeleteSelection() {
  QList<TKelUI*> doomed;
  for (TKelUI* object : FDoc->SelectedObjects())
    if (AsSpirit(object) || qobject_cast<TKelLayer*>(object)) doomed.append(object);
  if (doomed.isEmpty()) return;
  ShowOutcome(FDoc->Push(new TDeleteObjectsCmd(*FDoc, doomed)));
  if (FDoc->Selection().Count() == 0) FDoc->SelectOnly(Project());
  FView->viewport()->update();
}

void TfrmUIDesign::ReorderSelection(int where) {
  QList<TKelControl*> spirits;
  for (TKelUI* object : SelectedByLayerOrder())
    if (TKelControl* control = AsControl(object); control && control->Layer()) spirits.append(control);
  if (spirits.isEmpty()) return;
  // One layer at a time: the first selected spirit's.
  TKelLayer* layer = spirits.first()->Layer();
  for (int i = spirits.size() - 1; i >= 0; --i)
    if (spirits[i]->Layer() != layer) spirits.removeAt(i);
  int index = where;  // 0-based start of the block, or ToBack / ToFront
  // The checks here treat IndexOfLayer as counting from 1. Example: spirits at 3 and 4 in a layer
  // of 6 move forward with a 0-based start of 3, giving positions 4 and 5. Moving back gives a
  // start of 1, giving positions 2 and 3. A block already at the front or back is left alone.
  if (where == -2) {  // one place towards the front
    if (spirits.last()->IndexOfLayer() >= layer->SpiritCount()) return;
    index = spirits.first()->IndexOfLayer();
  } else if (where == -3) {  // one place towards the back
    if (spirits.first()->IndexOfLayer() <= 1) return;
    index = spirits.first()->IndexOfLayer() - 2;
  }
  auto* command = new TReorderCmd(*FDoc, spirits, index);
  ShowOutcome(FDoc->Push(command));
  FView->viewport()->update();
}

void TfrmUIDesign::SetZoomPercent(int percent, const QPoint& viewAnchor) {
  // A change that the clamp turns back into the current zoom returns before anything moves.
  percent = std::clamp(percent, 25, 800);
  if (percent == FZoom) return;
  // The canvas point under the anchor (the pointer, else the centre) stays put.
  const QPoint anchor = viewAnchor.x() >= 0 ? viewAnchor : FView->viewport()->rect().center();
  const QPointF fixed = FView->mapToScene(anchor);
  FZoom = percent;
  FView->setTransform(QTransform::fromScale(FZoom / 100.0, FZoom / 100.0));
  // The content rect depends on the visible area, which changes with the scale, so it is
  // recomputed before the scroll correction.
  SyncSceneImage();
  // Scroll so that the fixed point is back under the anchor.
  const QPoint delta = FView->mapFromScene(fixed) - anchor;
  FView->horizontalScrollBar()->setValue(FView->horizontalScrollBar()->value() + delta.x());
  FView->verticalScrollBar()->setValue(FView->verticalScrollBar()->value() + delta.y());
  lblZoom->setText(QStringLiteral("%1%").arg(FZoom));
  FView->viewport()->update();
}

void TfrmUIDesign::CanvasClicked() {
  // Set by SpiritPressed and by the band release; it swallows exactly one click, so a press on a
  // spirit does not also select the project.
  if (FClickTaken) {
    FClickTaken = false;
    return;
  }
  const TKelUISelectionList& selection = FDoc->Selection();
  if (selection.Count() > 0 && !(selection.Count() == 1 && selection[0] == Project()))
    FDoc->SelectOnly(Project());
}

void TfrmUIDesign::SpiritPressed(TKelSpirit* spirit, Qt::KeyboardModifiers modifiers) {
  FClickTaken = true;
  // Each press starts a new drag number, so all the moves in one drag merge into one undo step and
  // the next drag makes a separate step.
  ++FDragSerial;
  const TKelUISelectionList& selection = FDoc->Selection();
  const bool selected = spirit->Selected();
  // Alt selects only this spirit. Ctrl or Shift toggles it, but never removes the last selected
  // spirit.
  if (modifiers & Qt::AltModifier) {
    if (!(selection.Count() == 1 && selected)) FDoc->SelectOnly(spirit);
  } else if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (!selected)
      FDoc->AddToSelection(spirit);
    else if (selection.Count() > 1)
      FDoc->RemoveFromSelection(spirit);
  } else if (!selected) {
    // A selected spirit stays selected with the others, so they drag together.
    FDoc->SelectOnly(spirit);
  }
}

void TfrmUIDesign::SpiritDragged(TKelSpirit* spirit, const QRectF& canvasRect) {
  // Panels are put back where their layer places them instead of following the drag.
  if (IsPanel(spirit)) {  // panels are placed by their layer
    spirit->PositionCanvasItem();
    return;
  }
  // The snapped canvas rect is turned into screen coordinates, the ones the X, Y, Width and Height
  // properties use.
  const QRect r = spirit->ScreenRectOf(FTools->SnapDrag(spirit, canvasRect));
  QList<TPropertyEdit> edits;
  const bool resized = r.size() != QSize(spirit->Width(), spirit->Height());
  // A size change resizes only the dragged spirit. Width and Height are written before X and Y,
  // for the anchoring reason given in MoveSelection.
  if (resized)
    edits += {{spirit, QStringLiteral("Width"), r.width()}, {spirit, QStringLiteral("Height"), r.height()}};
  edits += {{spirit, QStringLiteral("X"), r.x()}, {spirit, QStringLiteral("Y"), r.y()}};
  if (!resized) {
    // The other selected spirits move along by the same offset.
    const int dx = r.x() - spirit->X(), dy = r.y() - spirit->Y();
    for (TKelUI* object : FDoc->SelectedObjects()) {
      TKelSpirit* other = AsSpirit(object);
      if (!other || other == spirit || IsPanel(other)) continue;
      edits += {{other, QStringLiteral("X"), other->X() + dx}, {other, QStringLiteral("Y"), other->Y() + dy}};
    }
  }
  auto* command = new TSetPropertyCmd(
      *FDoc, edits, SceneCommandText(resized ? QStringLiteral("Undo_Resize") : QStringLiteral("Undo_Move")));
  command->SetMergeKey(TSetPropertyCmd::DragMergeKey(FDragSerial));
  const TSceneOutcome outcome = FDoc->Push(command);
  // The push may refuse or adjust the values, so the item is placed again from the spirit's own
  // values.
  spirit->PositionCanvasItem();  // the item shows what the spirit took
  ShowOutcome(outcome);
}

void TfrmUIDesign::CanvasDoubleClicked() {
  if (FDoc->Selection().Count() == 0) return;
  TKelUI* first = FDoc->Selection()[0];
  // A class with a double-click event opens that event's code. Otherwise the plain code editor is
  // requested.
  const TSettSpir_Class* desc = first->ClassDesc();
  if (desc && !desc->DblClickEnterEvent.isEmpty())
    emit OpenEventCodeRequested(first, desc->DblClickEnterEvent);
  else
    emit ShowCodeEditorRequested();
}

void TfrmUIDesign::CanvasWheel(int angleDelta, Qt::KeyboardModifiers modifiers, const QPoint& viewPos) {
  if (modifiers & Qt::ControlModifier) {  // zoom around the pointer
    // Example: 100 goes to 125 and 125 back to 100, anchored at the pointer, with SetZoomPercent
    // clamping the result.
    if (angleDelta > 0) SetZoomPercent(std::max(FZoom + 1, FZoom * 5 / 4), viewPos);
    if (angleDelta < 0) SetZoomPercent(std::min(FZoom - 1, FZoom * 4 / 5), viewPos);
    return;
  }
  // 120 units make one notch. Smaller deltas, as from touchpads, still count as one notch in their
  // direction. So 240 scrolls 20 pixels up, and 30 scrolls 10 pixels up.
  const int notches = angleDelta / 120 != 0 ? angleDelta / 120 : (angleDelta > 0 ? 1 : -1);
  if (angleDelta != 0) FView->ScrollBy(0, -10 * notches);
}

// The canvas shows at least the view; the scene keeps its own size.
void TfrmUIDesign::CanvasResized() { SyncSceneImage(); }

void TfrmUIDesign::MoveSelection(int dx, int dy, int dw, int dh) {
  // Size before position, and the position as the absolute value wanted: a
  // width change re-anchors X (a spirit anchored right or centre moves with
  // it), so setting X last leaves both edges where the key puts them.
  QList<TPropertyEdit> edits;
  for (TKelUI* object : FDoc->SelectedObjects()) {
    TKelSpirit* spirit = AsSpirit(object);
    if (!spirit || IsPanel(spirit)) continue;  // panels are placed by their layer
    // X and Y are read before any edit, so the position written is the old value plus the step,
    // whatever the width edit did to X.
    const int x = spirit->X(), y = spirit->Y();
    if (dw) edits.append({spirit, QStringLiteral("Width"), spirit->Width() + dw});
    if (dh) edits.append({spirit, QStringLiteral("Height"), spirit->Height() + dh});
    if (dx || (dw && dx)) edits.append({spirit, QStringLiteral("X"), x + dx});
    if (dy || (dh && dy)) edits.append({spirit, QStringLiteral("Y"), y + dy});
  }
  if (edits.isEmpty()) return;
  auto* command = new TSetPropertyCmd(
      *FDoc, edits, SceneCommandText(dw || dh ? QStringLiteral("Undo_Resize") : QStringLiteral("Undo_Move")));
  // Successive nudges share one merge key, so a run of arrow presses can merge into a single undo
  // step.
  command->SetMergeKey(TSetPropertyCmd::NudgeMergeKey());
  ShowOutcome(FDoc->Push(command));
  FView->viewport()->update();
}

void TfrmUIDesign::CanvasKey(QKeyEvent* event) {
  // Only Ctrl, Shift and Alt are kept, so other modifier flags, such as the keypad flag, do not
  // block a match.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = event->key();
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  const int h = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
  const int v = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;

  // The layer view's delete action comes first; the window deletes directly only when no such
  // action is registered.
  if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
    if (!RunLayerViewAction(QStringLiteral("actLayer_SpiritDelete"), QString())) DeleteSelection();
  } else if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    SelectProjectAlone();
  } else if (mods == Qt::ControlModifier && key == Qt::Key_A) {
    SelectAllInLayer();
  } else if ((mods & ~Qt::ShiftModifier) == Qt::ControlModifier && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
    actView_ZoomIn->trigger();
  } else if (mods == Qt::ControlModifier && key == Qt::Key_Minus) {
    actView_ZoomOut->trigger();
  } else if (mods == Qt::ControlModifier && key == Qt::Key_0) {
    actView_Zoom100->trigger();
  } else if (mods == Qt::ControlModifier && key == Qt::Key_F) {
    RunLayerViewAction(QStringLiteral("actLayer_Find"), QStringLiteral("find"));
  } else if (mods == Qt::ControlModifier && key == Qt::Key_C) {
    RunLayerViewAction(QStringLiteral("actLayer_SpiritCopy"), QStringLiteral("copy"));
  } else if (mods == Qt::ControlModifier && key == Qt::Key_V) {
    RunLayerViewAction(QStringLiteral("actLayer_SpiritPaste"), QStringLiteral("paste"));
  } else if (mods == Qt::ControlModifier && key == Qt::Key_B) {
    RunLayerViewAction(QStringLiteral("actLayer_SpiritPasteX"), QStringLiteral("pasteX"));
  } else if (mods == Qt::ControlModifier && key == Qt::Key_D) {
    RunActionByKey(FTools->actSpirit_Duplicate);
  } else if (arrow && mods == Qt::ControlModifier) {
    MoveSelection(h, v, 0, 0);
  } else if (arrow && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    MoveSelection(4 * h, 4 * v, 0, 0);
  } else if (arrow && mods == Qt::ShiftModifier) {
    MoveSelection(0, 0, h, v);
  } else if (arrow && mods == Qt::AltModifier) {
    // The near edge moves: Left/Up grow the spirit outwards, Right/Down shrink it.
    MoveSelection(h, v, -h, -v);
  } else if (mods == Qt::AltModifier) {
    QAction* action = nullptr;
    switch (key) {
      case Qt::Key_L: action = actLayer_Add; break;
      case Qt::Key_I: action = actSpirit_AddImage; break;
      case Qt::Key_T: action = actSpirit_AddText; break;
      case Qt::Key_R: action = actSpirit_AddImageText; break;
      case Qt::Key_M: action = actSpirit_AddFrameImage; break;
      case Qt::Key_N: action = actSpirit_AddNumber; break;
      case Qt::Key_G: action = actSpirit_Add9Grid; break;
      case Qt::Key_P: action = actSpirit_AddPanel; break;
      // Unmapped Alt keys leave the event unaccepted for other handlers.
      default: return;
    }
    RunActionByKey(action);
  } else {
    return;
  }
  // Only keys handled above are accepted; every other branch returns first.
  event->accept();
}

