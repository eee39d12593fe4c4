#pragma once
// The scene: its sizes and page settings, the three identifier tables that
// own every layer, group and spirit, the open layers in toolbar order, the
// current layer, and the scene image (background tiles and the dotted screen
// rectangle) the canvas shows.
//
// The project changes only what it holds: the selection, the questions and
// the messages belong to the scene document and its views.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include "model/uKelBase.h"
#include "model/uKelBitmap.h"

class TKelLayer;
class TKelGroup;
class TKelSpirit;
class TKelControl;
class TKelSpiritPanel;
class TKelEditRecord;
struct TKelObjectState;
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

  // ---- lifecycle
  void Reset() { ResetData(); }
  void ResetData() override;
  void VisitFields(TKelFieldVisitor& visitor) override;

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
  void SetWebTitle(const QString& value);
  int ScreenFitMode() const { return FScreenFitMode; }
  void SetScreenFitMode(int value);
  int RealLayerCount() const;
  int RealGroupCount() const;
  int RealSpiritCount() const;
  QString TcpIP() const { return FTcpIP; }
  void SetTcpIP(const QString& value);
  QString TcpPort() const { return FTcpPort; }
  void SetTcpPort(const QString& value);
  QString Http() const { return FHttp; }
  void SetHttp(const QString& value);

  // The project's name is the name its folder takes at the next save.
  // Refuses (TKelRefusal) a name no folder may have, except while loading,
  // when the name is the folder's own.
  void SetName(const QString& value) override;
  // The message key of a name no project folder may have, or empty.
  static QString InvalidNameKey(const QString& name);
  // The project's ID (0 once loaded) never renames it.
  void SetID(int value) override;
  QString GetShowText() const override;
  void SetIsEdited(bool value) override;

  // ---- scene geometry
  int ScreenLeft() const { return FScreenLeft; }
  int ScreenTop() const { return FScreenTop; }
  // Screen rectangle in scene coordinates.
  QRect ScreenRect() const { return QRect(FScreenLeft, FScreenTop, FScreenWidth, FScreenHeight); }
  bool AutoRebuild() const { return FAutoRebuild; }
  void SetAutoRebuild(bool value);  // true rebuilds
  // Redraws the scene image and re-derives screen-relative geometry. False
  // when the canvas cannot take the scene size: the size of the previous
  // scene image was put back.
  bool Rebuild();
  // The picture tiled over the scene; the magenta-free default is plain grey.
  void SetBackgroundTile(const QImage& tile) { FBackgroundTile = tile; }
  const QImage& BackgroundTile() const { return FBackgroundTile; }
  // The scene background with the screen rectangle (built by Rebuild).
  const QImage& SceneImage() const { return FSceneImage; }
  // Counts the scene-image rebuilds, so a view can tell when to take the new image.
  int SceneImageVersion() const { return FSceneImageVersion; }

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
  // These are the designer's view of the scene, not part of it: the scene
  // document changes them and tells the views.
  const QList<TKelLayer*>& OpenLayers() const { return FOpenLayers; }
  // Opens (toolbar position by ID, canvas items) or closes a layer.
  void SetLayerOpen(TKelLayer* layer, bool value);
  // Moves an open layer's button to `index` (0 leftmost), restacking the canvas.
  void MoveOpenLayer(TKelLayer* layer, int index);
  TKelLayer* CurrentLayer() const { return FCurrentLayer; }
  void SetCurrentLayer(TKelLayer* layer);

  // While a scene is being read: values come from the files, which hold the
  // user's earlier choices, so nothing is questioned (see LoadAdjusted).
  bool Loading() const { return FLoading; }
  void SetLoading(bool value);
  // The spirits whose stored size a load had to change to follow their
  // resource (Resource size mode with a resource of another size now); they
  // are marked edited. Cleared when a load starts.
  const QList<TKelSpirit*>& LoadAdjusted() const { return FLoadAdjusted; }
  void NoteLoadAdjusted(TKelSpirit* spirit);

  // ---- creation and deletion
  TKelLayer* NewLayer();
  TKelGroup* NewGroup(int id);
  // A spirit of a SpiritType code (0..6), numbered, named and placed at the
  // end of `layer` and in the default group. Without a layer it goes into
  // the current layer, and without one into the last open layer or a new
  // layer, which becomes current.
  TKelSpirit* NewSpirit(int spiritType, TKelLayer* layer = nullptr);
  // Bare objects for loading and pasting: reset, without ID, layer or row.
  TKelLayer* CreateLayer();
  TKelSpirit* CreateSpirit(int spiritType);                // null for an unknown code
  TKelSpirit* CreateSpiritByClass(const QString& className);  // null for an unknown class
  // Deletes spirits and layers (a layer with all its spirits) in one pass:
  // spirits placed or sized relative to a deleted spirit keep their place
  // and size and take the screen as their parent; groups left empty go;
  // panels are laid out once per layer. While an edit is recorded the
  // objects are only taken out of the scene (the record keeps them for
  // undo); otherwise they are freed.
  void DeleteObjects(const QList<TKelUI*>& objects);
  void DeleteLayer(TKelLayer* layer);
  void DeleteSpirit(TKelSpirit* spirit);
  QString SpiritDefaultName(const TKelSpirit* spirit) const;
  // Gives objects new IDs all at once, so IDs may also be swapped among
  // them. Each kind (layers, groups, spirits) keeps its own numbers. The
  // whole change is refused when an ID is 0 or less (InvalidValueError),
  // above 9999 or given twice, or held by an object that keeps it
  // (TKelRefusal with the kind's message). Default names, event values and
  // the parent IDs of dependants follow as with SetID.
  void Renumber(const QList<QPair<TKelUI*, int>>& ids);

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

  // ---- recording edits for undo (see uKelState.h)
  // While a record is open, every object about to change is handed to it.
  void BeginRecord(TKelEditRecord* record) { FRecord = record; }
  void EndRecord() { FRecord = nullptr; }
  TKelEditRecord* Record() const { return FRecord; }
  using TKelUI::Touch;
  void Touch(TKelUI* object);
  // Whether the object is in the scene: the project itself, or the entry of
  // its table at its ID.
  bool IsAttached(const TKelUI* object) const;
  // Puts objects into recorded states: in or out of the scene, stored
  // fields, then everything derived from them (tables, memberships,
  // relations, resource users, canvas items).
  void RestoreStates(const QList<QPair<TKelUI*, const TKelObjectState*>>& states);

 signals:
  // Any object of the project was marked edited (the flag climbs here).
  void MarkedEdited();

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
  // An object being destroyed: no table or list keeps pointing at it.
  void Forget(TKelUI* object);
  // Takes an object out of the scene: out of its table, its layer and group,
  // the relation and resource lists and the canvas; held by the open record
  // or freed.
  void Detach(TKelUI* object);
  void DetachSpirits(const QList<TKelControl*>& spirits);
  void Release(TKelUI* object);  // frees it unless a record holds it
  void ClearTableEntry(TKelUI* object);
  void SetTableEntry(TKelUI* object);
  void OpenLayer(TKelLayer* layer);
  void CloseLayer(TKelLayer* layer);
  void SortOpenLayerIntoIdOrder(TKelLayer* layer);
  void RebuildOnce();
  void UpdateSceneImage();
  bool DrawSceneImage();

  TKelLayerCollection FCanvasLayers;
  int FSceneWidth = 0, FSceneHeight = 0, FScreenWidth = 0, FScreenHeight = 0;
  QString FWebTitle;
  int FScreenFitMode = 0;
  QString FTcpIP, FTcpPort, FHttp;
  bool FAutoRebuild = true;
  int FScreenLeft = 0, FScreenTop = 0;
  QImage FBackgroundTile;
  QImage FSceneImage;
  int FSceneImageVersion = 0;
  QList<TKelLayer*> FLayerTable;
  QList<TKelGroup*> FGroupTable;
  QList<TKelSpirit*> FSpiritTable;
  int FLayerStartID = 1, FSpiritStartID = 1, FDefaultGroupID = 0;
  QList<TKelLayer*> FOpenLayers;
  TKelLayer* FCurrentLayer = nullptr;
  bool FResetting = false;
  bool FLoading = false;
  QList<TKelSpirit*> FLoadAdjusted;
  TKelEditRecord* FRecord = nullptr;
};

// Makes a design object from its class name alone (TKelLayer, TKelGroup or
// a spirit kind), reset and owned by the project; null for an unknown name.
TKelUI* CreateKelObject(const QString& className, TKelProject* project);
