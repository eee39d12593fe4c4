#pragma once
// The notifications the design model sends to the windows that show it.
// Every method has an empty default body, so a window (or a test recorder)
// overrides only what it shows. The project holds one pointer of each kind
// (TKelProject::Observers()); a null pointer means nobody listens.
#include <QPointF>
#include <QString>
#include <QStringList>

class TKelUI;
class TKelLayer;
class TKelGroup;
class TKelSpirit;
class TKelImgResRef;
class TKelTxtResRef;

// The property and event list. The model calls it only for a selected
// object whose notifications are enabled.
class TKelPropListObserver {
 public:
  virtual ~TKelPropListObserver() = default;
  // Re-read the named properties of the selection.
  virtual void RefreshProps(TKelUI* object, const QStringList& names) { (void)object, (void)names; }
  // Re-read one event row.
  virtual void RefreshEvent(TKelUI* object, const QString& name) { (void)object, (void)name; }
  // Read-only rows depend on a value that changed: rebuild the editors.
  virtual void RebuildEditors(TKelUI* object) { (void)object; }
};

// The layer and group view. Membership and order live in the model
// (TKelLayer::Spirits, TKelGroup::Spirits, the tables); the view mirrors them.
class TKelTreeObserver {
 public:
  virtual ~TKelTreeObserver() = default;
  // The object's row text (GetShowText) or look (visible, open) changed.
  virtual void RowChanged(TKelUI* object) { (void)object; }
  // Layers were added, removed or renumbered: rebuild the layer rows.
  virtual void LayersChanged() {}
  // Spirits joined, left or moved inside this layer.
  virtual void LayerSpiritsChanged(TKelLayer* layer) { (void)layer; }
  // Groups were created, freed or renumbered.
  virtual void GroupsChanged() {}
  // Spirits joined or left this group.
  virtual void GroupSpiritsChanged(TKelGroup* group) { (void)group; }
  // Expand the row of a layer or group after a spirit joined it.
  virtual void ExpandRow(TKelUI* object) { (void)object; }
};

// The work-layer toolbar: one button per open layer, in TKelProject::OpenLayers order.
class TKelToolbarObserver {
 public:
  virtual ~TKelToolbarObserver() = default;
  // A layer was opened or closed, or the button order changed.
  virtual void OpenLayersChanged() {}
  // The button caption (Name) or hint (GetShowText without "*") of a layer changed.
  virtual void LayerButtonChanged(TKelLayer* layer) { (void)layer; }
  // The current layer changed (null: none).
  virtual void CurrentLayerChanged(TKelLayer* layer) { (void)layer; }
};

// The design window and its canvas.
class TKelDesignObserver {
 public:
  virtual ~TKelDesignObserver() = default;
  // The project's edited flag, mirrored to the tab caption (" *").
  virtual void DesignEditedChanged(bool edited) { (void)edited; }
  // The selection changed: refresh the design window.
  virtual void SelectionChanged() {}
  // The user accepted a change that the saved files must record on next save.
  virtual void LoadChanged() {}
  // The scene image (background and screen rectangle) was rebuilt.
  virtual void SceneRebuilt() {}
  // Scroll the canvas so that this scene point is at the centre of the viewport.
  virtual void CenterOn(const QPointF& scenePoint) { (void)scenePoint; }
};

// The code editor's script project.
class TKelScriptObserver {
 public:
  virtual ~TKelScriptObserver() = default;
  // A spirit's identifier changed: event functions follow.
  virtual void SpiritIdChanged(int oldId, int newId) { (void)oldId, (void)newId; }
  // The project folder was renamed; ProjectDir() already holds the new folder.
  virtual void ProjectPathChanged(const QString& oldDir, const QString& newDir) {
    (void)oldDir, (void)newDir;
  }
};

// The resource property windows: an item shown there has users whose state changed.
class TKelResWindowObserver {
 public:
  virtual ~TKelResWindowObserver() = default;
  virtual void ImageItemUsersChanged(TKelImgResRef* item) { (void)item; }
  virtual void TextItemUsersChanged(TKelTxtResRef* item) { (void)item; }
};

// The listeners of one project.
struct TKelObservers {
  TKelPropListObserver* PropList = nullptr;
  TKelTreeObserver* Tree = nullptr;
  TKelToolbarObserver* Toolbar = nullptr;
  TKelDesignObserver* Design = nullptr;
  TKelScriptObserver* Script = nullptr;
  TKelResWindowObserver* ResWindow = nullptr;
};
