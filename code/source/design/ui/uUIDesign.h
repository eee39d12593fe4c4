#pragma once
// The scene design window: the work window that owns the scene document
// (the one TKelProject, its selection and its undo stack), hosts the scene
// canvas and the docking panels of its four companion windows (layer view,
// work-layer toolbar, property list, spirit tool), and carries the scene's
// project operations (files and JSON). Mouse and keys on the canvas become
// selections and pushed commands; the canvas follows the document's
// changes like every other view.
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>

#include "model/uKelBase.h"
#include "model/uSceneChange.h"
#include "shell/ui/uBaseFloat.h"

class QAction;
class QKeyEvent;
class QLabel;
class QRubberBand;
class QTimer;
class TfrmPropList;
class QMenu;
class QSplitter;
class TKelBitmap;
class TKelImgView;
class TKelLayer;
class TKelProject;
class TKelScenePart;
class TKelSpirit;
class TKelUI;
class TSceneDocument;
class TUndoActions;
class TDesignTools;
struct TSceneOutcome;

class TfrmUIDesign : public TfrmBaseChild {
  Q_OBJECT
 public:
  explicit TfrmUIDesign(QWidget* owner = nullptr);
  ~TfrmUIDesign() override;

  TSceneDocument* Document() const { return FDoc; }
  TKelProject* Project() const;
  TKelImgView* Canvas() const { return FView; }
  const TKelUISelectionList& SelectionList() const;
  // Copy and paste, duplicate, find, free IDs and snapping.
  TDesignTools* Tools() const { return FTools; }
  TKelLayer* CurrLayer() const;

  // ---- companion windows and their panels
  QWidget* PanelLayerView() const { return pnlLayerView; }
  QWidget* PanelToolbar() const { return pnlToolbar; }
  QWidget* PanelPropList() const { return pnlPropList; }
  QWidget* PanelSpiritTool() const { return pnlSpiritTool; }
  // Companions hear the project commands (DoProject...) and CommitEdits.
  void AddCompanion(TfrmBaseFloat* window);
  // Shows the right-hand column while the property list or spirit tool is
  // visible, giving the spirit tool its remembered height.
  void UpdateCompanionLayout();
  // The companion docked in a panel (null when none is).
  TfrmBaseFloat* CompanionIn(QWidget* panel) const;
  // The property list, for the popup's check items (null until docked).
  void SetPropList(TfrmPropList* list) { FPropList = list; }
  TfrmPropList* PropList() const { return FPropList; }
  // The layout of the companions (which are shown, panel widths, the spirit
  // tool's height) is kept in the user settings (section "UIDesign") at
  // every change. A companion the user had hidden is hidden again when it is
  // added; RestoreLayout (run at the window's first show) gives the panels
  // their sizes.
  void RestoreLayout();
  void SaveLayout();

  // ---- project operations (work-window contract)
  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  bool SaveProject() override;
  bool CloseProject() override;
  bool BuildOutput() override;
  void CommitEdits() override;
  void ActivateView() override;

  // ---- selection
  // The canvas, the actions and the companions follow the selection.
  void RefreshSelection();
  // The selection in the orders the property list, spirit tool and copy use.
  QList<TKelUI*> SelectedAsSelected() const;
  QList<TKelUI*> SelectedByLayerOrder() const;
  QList<TKelUI*> SelectedByGroupOrder() const;
  QList<TKelUI*> SelectedParentsFirst() const;
  QList<TKelUI*> SelectedByX() const;
  QList<TKelUI*> SelectedByY() const;
  QList<TKelUI*> SelectedByID() const;

  // ---- actions
  QAction* actLayer_Add;
  QAction* actSpirit_AddImage;
  QAction* actSpirit_AddText;
  QAction* actSpirit_AddImageText;
  QAction* actSpirit_AddFrameImage;
  QAction* actSpirit_AddNumber;
  QAction* actSpirit_Add9Grid;
  QAction* actSpirit_AddPanel;
  QMenu* pmUIDesign;
  // The layer view's actions in the popup: "actLayer_SpiritCopy",
  // "actLayer_SpiritPaste", "actLayer_SpiritPasteX", "actLayer_SpiritDelete",
  // "actLayer_SpiritLookRes", "actLayer_Find", "actLayer_NullID",
  // "actLayer_SpiritToTop", "actLayer_SpiritToUp", "actLayer_SpiritToDown",
  // "actLayer_SpiritToBottom". An action not set is left out of the menu; the
  // canvas keys (Del, Ctrl+F, Ctrl+C, Ctrl+V, Ctrl+B) run the set action,
  // else LayerViewCommand (Del with no action: DeleteSelection).
  void SetLayerViewAction(const QString& name, QAction* action);
  QAction* LayerViewAction(const QString& name) const;  // null when not set
  // Zoom of the canvas, 25 to 800 percent (Ctrl+wheel around the pointer).
  QAction* actView_ZoomIn;
  QAction* actView_ZoomOut;
  QAction* actView_Zoom100;
  QAction* actView_ZoomFit;
  int ZoomPercent() const { return FZoom; }
  void SetZoomPercent(int percent, const QPoint& viewAnchor = QPoint(-1, -1));
  QLabel* ZoomLabel() const { return lblZoom; }
  QAction* menuVisible;
  QAction* menuCanDragSize;
  // Undo and redo of the scene document (also in the main window's Edit menu).
  QAction* actEdit_Undo;
  QAction* actEdit_Redo;
  // Enables the actions for the current state (also run before a key runs one).
  void UpdateActions();

  // Resource selection (the image or text resource dialog): the IDs chosen,
  // empty when cancelled. Unset choosers add nothing.
  using TResourceChooser = std::function<QList<int>()>;
  void SetImageChooser(TResourceChooser chooser) { FChooseImages = std::move(chooser); }
  void SetTextChooser(TResourceChooser chooser) { FChooseTexts = std::move(chooser); }
  // Adds spirits of an image kind (or image-text) for resource IDs, cascaded
  // 20 pixels apart from the visible top-left corner, all selected.
  void AddResourceSpirits(int spiritType, const QList<int>& resourceIds);
  // Resources dragged from a resource window ("image" or "text") and dropped
  // on the canvas: image (image-text) spirits from the drop point on.
  void DropResources(const QString& resourceKind, const QList<int>& resourceIds, const QPointF& canvasPoint);

  // ---- selection and spirit commands of the canvas
  void DeleteSelection();       // the selected layers and spirits, one undo step
  void SelectAllInLayer();      // Ctrl+A: every spirit of the work layer
  void SelectProjectAlone();    // Esc
  // Marquee: selects the spirits of the open layers whose canvas rectangle
  // meets `canvasRect` (added to the selection with Ctrl or Shift).
  void SelectInRect(const QRectF& canvasRect, Qt::KeyboardModifiers modifiers);
  void ReorderSelection(int where);  // TReorderCmd::ToBack, ToFront, or -2 up / -3 down

  // The scene tile picture (carried default or the program's bitmap file).
  const QImage& SceneBackground() const { return FBackground; }

  // Canvas input, also reachable without real mouse events (tests, tools).
  void CanvasClicked();
  void CanvasDoubleClicked();
  void CanvasKey(QKeyEvent* event);
  void CanvasWheel(int angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   const QPoint& viewPos = QPoint(-1, -1));
  void CanvasResized();
  // A press on a spirit's item (left button): selection by the keys held.
  void SpiritPressed(TKelSpirit* spirit, Qt::KeyboardModifiers modifiers);
  // The user moved or resized a spirit's item on the canvas: the spirit and
  // the other selected spirits follow, one undo step per drag.
  void SpiritDragged(TKelSpirit* spirit, const QRectF& canvasRect);
  // The hint text for a canvas (scene) point: screen coordinates.
  QString PointerHint(const QPointF& canvasPoint) const;
  // Scrolls the canvas to its start position: the scene's centre, or the
  // top of the screen rectangle when the view is lower than the screen.
  void CenterView();

  void ApplyLanguage() override;

 signals:
  // The double-clicked object's class opens this event's code.
  void OpenEventCodeRequested(TKelUI* object, const QString& eventName);
  // Double-click on an object whose class names no event: show the code editor.
  void ShowCodeEditorRequested();
  // Keys of the layer view's commands on the canvas ("delete", "find",
  // "copy", "paste", "pasteX").
  void LayerViewCommand(const QString& command);
  // A companion window was docked into one of the four panels (the main
  // window's view commands F8 to F11 take it).
  void CompanionAdded(TfrmBaseFloat* window, QWidget* panel);
  // After every RefreshSelection (layer view, toolbar and property list follow).
  void SelectionRefreshed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void FitSpiritToolHeight();
  void BuildActions();
  void LoadBackground();
  void OnPopupMenu(const QPoint& pos);
  void TogglePopupFlag(const QString& name);
  QPoint VisibleScreenCorner() const;
  void AddResourceSpiritsAt(int spiritType, const QList<int>& resourceIds, const QPoint& corner);
  bool RunActionByKey(QAction* action);
  void DoAddLayer();
  void DoAddSpirit(int spiritType);
  void DoAddResourceSpirits(int spiritType, const TResourceChooser& chooser);
  void MoveSelection(int dx, int dy, int dw, int dh);
  bool ProjectIsOpen() const;
  void SceneChanged(const TSceneChange& change);
  // Takes a new scene image and sizes the canvas: at least as large as the
  // view, the scene centred in it.
  void SyncSceneImage();
  void ShowOutcome(const TSceneOutcome& outcome);

  TSceneDocument* FDoc;
  TKelScenePart* FPart;  // the scene files and JSON of the project, shared with the command-line build
  TUndoActions* FUndoActions;
  TDesignTools* FTools = nullptr;
  TKelImgView* FView;
  TKelBitmap* FSceneLayer;  // the background and screen rectangle, below every spirit
  int FSceneImageVersion = -1;
  QImage FBackground;
  QList<QPointer<TfrmBaseFloat>> FCompanions;
  TResourceChooser FChooseImages, FChooseTexts;
  TfrmPropList* FPropList = nullptr;
  QHash<QString, QAction*> FLayerViewActions;   // set by the layer view
  int FZoom = 100;
  QLabel* lblZoom = nullptr;
  QRubberBand* FBand = nullptr;
  QPoint FBandOrigin;
  bool FBandPressed = false;
  QPoint FPanOrigin;
  bool FPanning = false;
  QTimer* FSaveLayoutTimer = nullptr;
  bool FRestoringLayout = false;
  bool FLayoutRestored = false;
  QString PanelKey(const QWidget* panel) const;  // "LayerView", "Toolbar", "PropList", "SpiritTool"
  void RebuildPopup();
  // Runs the layer view's action when set (true), else emits LayerViewCommand(command).
  bool RunLayerViewAction(const QString& name, const QString& command);
  bool FClickTaken = false;  // a press on a spirit: the click that follows does not select the project
  int FDragSerial = 0;       // one per press on a spirit: the moves of one drag are one undo step
  int FSpiritToolHeight = 120;
  bool FSpiritToolFitPending = false;  // the column had no real height yet when both companions came

  QSplitter* spLayerView;
  QSplitter* spPropAndTool;
  QSplitter* spSpiritTool;
  QWidget* pnlLayerView;
  QWidget* pnlClient;
  QWidget* pnlToolbar;
  QWidget* pnlPropAndTool;
  QWidget* pnlPropList;
  QWidget* pnlSpiritTool;
  QWidget* pnlUIDesign;
};
