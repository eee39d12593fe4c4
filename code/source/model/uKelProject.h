#pragma once
// The scene: its sizes and page settings, the three identifier tables that
// own every layer, group and spirit, the open layers in toolbar order, the
// current layer, the selection, and the scene image (background tiles and
// the dotted screen rectangle) the canvas shows.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include "model/uKelBase.h"
#include "model/uKelBitmap.h"
#include "model/uKelObservers.h"

class TKelLayer;
class TKelGroup;
class TKelSpirit;
class TKelControl;
class TKelSpiritPanel;

class TKelProject : public TKelUI {
  Q_OBJECT
  Q_PROPERTY(int SceneWidth READ SceneWidth WRITE SetSceneWidth)
  Q_PROPERTY(int SceneHeight READ SceneHeight WRITE SetSceneHeight)
  Q_PROPERTY(int ScreenWidth READ ScreenWidth WRITE SetScreenWidth)
  Q_PROPERTY(int ScreenHeight READ ScreenHeight WRITE SetScreenHeight)
  Q_PROPERTY(QString WebTitle READ WebTitle WRITE SetWebTitle)
  Q_PROPERTY(int ScreenFitMode READ ScreenFitMode WRITE SetScreenFitMode)
  Q_PROPERTY(int RealLayerCount READ RealLayerCount)
  Q_PROPERTY(int RealGroupCount READ RealGroupCount)
  Q_PROPERTY(int RealSpiritCount READ RealSpiritCount)
  Q_PROPERTY(QString TcpIP READ TcpIP WRITE SetTcpIP)
  Q_PROPERTY(QString TcpPort READ TcpPort WRITE SetTcpPort)
  Q_PROPERTY(QString Http READ Http WRITE SetHttp)

 public:
  explicit TKelProject(QObject* owner = nullptr);
  ~TKelProject() override;

  TKelObservers& Observers() { return FObservers; }

  // ---- lifecycle
  void Reset() { ResetData(); }
  void ResetData() override;

  // ---- published properties
  int SceneWidth() const { return FSceneWidth; }
  void SetSceneWidth(int value);
  int SceneHeight() const { return FSceneHeight; }
  void SetSceneHeight(int value);
  int ScreenWidth() const { return FScreenWidth; }
  void SetScreenWidth(int value);
  int ScreenHeight() const { return FScreenHeight; }
  void SetScreenHeight(int value);
  QString WebTitle() const { return FWebTitle; }
  void SetWebTitle(const QString& value) { FWebTitle = value; }
  int ScreenFitMode() const { return FScreenFitMode; }
  void SetScreenFitMode(int value) { FScreenFitMode = value; }
  int RealLayerCount() const;
  int RealGroupCount() const;
  int RealSpiritCount() const;
  QString TcpIP() const { return FTcpIP; }
  void SetTcpIP(const QString& value) { FTcpIP = value; }
  QString TcpPort() const { return FTcpPort; }
  void SetTcpPort(const QString& value) { FTcpPort = value; }
  QString Http() const { return FHttp; }
  void SetHttp(const QString& value) { FHttp = value; }

  // The project's name is its folder's name: renames the folder while a
  // project is open (see ProjectState()).
  void SetName(const QString& value) override;
  // The project's ID (0 once loaded) never renames it.
  void SetID(int value) override { FID = value; }
  QString GetShowText() const override;
  void SetIsEdited(bool value) override;

  // ---- scene geometry
  int ScreenLeft() const { return FScreenLeft; }
  int ScreenTop() const { return FScreenTop; }
  // Screen rectangle in scene coordinates.
  QRect ScreenRect() const { return QRect(FScreenLeft, FScreenTop, FScreenWidth, FScreenHeight); }
  bool AutoRebuild() const { return FAutoRebuild; }
  void SetAutoRebuild(bool value);  // true rebuilds
  // Redraws the scene image and re-derives screen-relative geometry.
  void Rebuild();
  // Scrolls the canvas to its start position (through the design observer).
  void CenterView();
  // The size of the visible canvas area, told by the view.
  int ViewportWidth() const { return FViewportWidth; }
  int ViewportHeight() const { return FViewportHeight; }
  void SetViewportSize(int width, int height);
  // The picture tiled over the scene; the magenta-free default is plain grey.
  void SetBackgroundTile(const QImage& tile) { FBackgroundTile = tile; }
  // The scene background with the screen rectangle (built by Rebuild).
  const QImage& SceneImage() const { return FSceneImage; }
  // Set by a spirit's mouse-down so that the following canvas click does not select the project.
  bool ClickTaken() const { return FClickTaken; }
  void SetClickTaken(bool value) { FClickTaken = value; }

  // The bitmap layers of the spirits of open layers; the canvas view observes it.
  TKelLayerCollection& CanvasLayers() { return FCanvasLayers; }

  // ---- identifier tables (index = ID - 1; empty entries are null)
  const QList<TKelLayer*>& LayerTable() const { return FLayerTable; }
  const QList<TKelGroup*>& GroupTable() const { return FGroupTable; }
  const QList<TKelSpirit*>& SpiritTable() const { return FSpiritTable; }
  TKelLayer* LayerByID(int id) const;
  TKelGroup* GroupByID(int id) const;
  TKelSpirit* SpiritByID(int id) const;
  TKelControl* ControlByID(int id) const;  // null when absent or not a control
  // Layers in ascending ID order (the layer-tree order).
  QList<TKelLayer*> Layers() const;

  // Toolbar numbers new objects take their IDs from.
  int LayerStartID() const { return FLayerStartID; }
  void SetLayerStartID(int value) { FLayerStartID = value; }
  int SpiritStartID() const { return FSpiritStartID; }
  void SetSpiritStartID(int value) { FSpiritStartID = value; }
  int DefaultGroupID() const { return FDefaultGroupID; }
  void SetDefaultGroupID(int value) { FDefaultGroupID = value; }
  int NextLayerID() const;
  int NextSpiritID() const;

  // ---- open layers (toolbar button order = drawing order) and current layer
  const QList<TKelLayer*>& OpenLayers() const { return FOpenLayers; }
  // Moves an open layer's button to `index` (0 leftmost), restacking the canvas.
  void MoveOpenLayer(TKelLayer* layer, int index);
  TKelLayer* CurrentLayer() const { return FCurrentLayer; }
  void SetCurrentLayer(TKelLayer* layer);

  // While a scene is being read: questions a setter would ask are answered
  // yes (the file already holds the user's choice).
  bool Loading() const { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }

  // ---- selection of the design window
  TKelUISelectionList& Selection() { return FSelection; }
  const TKelUISelectionList& Selection() const { return FSelection; }
  // Clears the selection and selects only this object (null: nothing).
  void SelectOnly(TKelUI* object);

  // ---- creation and deletion
  TKelLayer* NewLayer();
  TKelGroup* NewGroup(int id);
  TKelSpirit* NewImage();
  TKelSpirit* NewText();
  TKelSpirit* NewImageText();
  TKelSpirit* NewMultiFrame();
  TKelSpirit* NewNumber();
  TKelSpirit* New9Grid();
  TKelSpirit* NewPanel();
  // A spirit of a SpiritType code (0..6), numbered, named, placed in the
  // current layer (a layer is added when there is none) and default group.
  TKelSpirit* NewSpirit(int spiritType);
  // Bare objects for loading and pasting: reset, without ID, layer or row.
  TKelLayer* CreateLayer();
  TKelSpirit* CreateSpirit(int spiritType);                // null for an unknown code
  TKelSpirit* CreateSpiritByClass(const QString& className);  // null for an unknown class
  void DeleteLayer(TKelLayer* layer);
  void DeleteSpirit(TKelSpirit* spirit);
  QString SpiritDefaultName(const TKelSpirit* spirit) const;

  // Docks the panel spirits of a layer; only `onlyPanel` is moved when given.
  void LayoutPanels(TKelLayer* layer, TKelSpiritPanel* onlyPanel = nullptr);

  // Drawing index of a spirit's bitmap item: layers stack in toolbar order,
  // spirits in layer order, two places per spirit; -1 when not on the canvas.
  int DrawIndexOf(const TKelControl* control) const;
  // Puts canvas items in drawing order after order changes (all, or one layer's).
  void RestackCanvas();
  void RestackLayer(TKelLayer* layer);
  // The stacking value of a spirit's item: orders like DrawIndexOf; -1 when not on the canvas.
  int ZKeyOf(const TKelControl* control) const;
  bool Resetting() const { return FResetting; }

  // Class name of a SpiritType code, empty for an unknown code.
  static QString SpiritClassName(int spiritType);

 private:
  friend class TKelUI;
  friend class TKelLayer;
  friend class TKelGroup;
  friend class TKelSpirit;
  friend class TKelControl;

  void RegisterLayer(TKelLayer* layer, int oldId, int newId);
  void RegisterGroup(TKelGroup* group, int oldId, int newId);
  void RegisterSpirit(TKelSpirit* spirit, int oldId, int newId);
  void FreeGroupIfEmpty(TKelGroup* group);
  // An object being destroyed: no table, list or selection keeps pointing at it.
  void Forget(TKelUI* object);
  void OpenLayer(TKelLayer* layer);
  void CloseLayer(TKelLayer* layer);
  void SortOpenLayerIntoIdOrder(TKelLayer* layer);
  void RebuildOnce();
  bool DrawSceneImage();
  void RenameProjectFolder(const QString& value);

  TKelObservers FObservers;
  TKelLayerCollection FCanvasLayers;
  int FSceneWidth = 0, FSceneHeight = 0, FScreenWidth = 0, FScreenHeight = 0;
  QString FWebTitle;
  int FScreenFitMode = 0;
  QString FTcpIP, FTcpPort, FHttp;
  bool FAutoRebuild = true;
  int FScreenLeft = 0, FScreenTop = 0;
  bool FClickTaken = false;
  int FViewportWidth = 0, FViewportHeight = 0;
  QImage FBackgroundTile;
  QImage FSceneImage;
  QList<TKelLayer*> FLayerTable;
  QList<TKelGroup*> FGroupTable;
  QList<TKelSpirit*> FSpiritTable;
  int FLayerStartID = 1, FSpiritStartID = 1, FDefaultGroupID = 0;
  QList<TKelLayer*> FOpenLayers;
  TKelLayer* FCurrentLayer = nullptr;
  TKelUISelectionList FSelection;
  bool FResetting = false;
  bool FLoading = false;
};

// Makes a design object from its class name alone (TKelLayer, TKelGroup or
// a spirit kind), reset and owned by the project; null for an unknown name.
TKelUI* CreateKelObject(const QString& className, TKelProject* project);
