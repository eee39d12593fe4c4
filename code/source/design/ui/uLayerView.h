#pragma once
// The layer view: the scene as two trees on two tabs, the layer tree
// (project, layers, their spirits in drawing order) and the group tree
// (project, groups, their spirits). Its row selection and the document's
// selection follow each other; its commands open, close and delete layers,
// delete and reorder spirits, renumber objects, show and hide groups, and
// reach the tools other windows supply (copy, paste, find, free IDs).
//
// Every change of the scene is a command pushed on the document; the view
// never changes an object itself, and redraws from the document's signals.
#include <QHash>
#include <QList>
#include <QTreeView>
#include <functional>

#include "shell/ui/uBaseFloat.h"

class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TGroupTreeModel;
class TImageList;
class TKelLayer;
class TKelSpirit;
class TKelUI;
class TLayerTreeModel;
class TSceneDocument;
class TSceneTreeModel;

// A tree of the layer view: rows of one level only in its selection, and no
// keyboard multi-selection.
class TSceneTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit TSceneTreeView(QWidget* parent = nullptr);
  TSceneTreeModel* SceneModel() const;
  int FocusLevel() const;
  // The level of the selected rows; the focused row's without a selection.
  int SelectedLevel() const;

 signals:
  // A key the window handles (Delete, Enter, Ctrl+A, Ctrl+C ...).
  void KeyPressed(QKeyEvent* event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
};

class TfrmUILayerView : public TfrmBaseFloat {
  Q_OBJECT
 public:
  explicit TfrmUILayerView(TSceneDocument* doc, QWidget* owner = nullptr);

  TSceneDocument* Document() const { return FDoc; }
  TSceneTreeView* LayerTree() const { return treeLayer; }
  TSceneTreeView* GroupTree() const { return treeGroup; }
  TLayerTreeModel* LayerModel() const { return FLayerModel; }
  TGroupTreeModel* GroupModel() const { return FGroupModel; }
  QTabWidget* Tabs() const { return tabLayerView; }
  QLineEdit* FilterBox() const { return edtFilter; }

  // The behaviour of a command another window supplies ("actLayer_SpiritCopy",
  // "actLayer_SpiritPaste", "actLayer_SpiritPasteX", "actLayer_Find",
  // "actLayer_NullID"); an action without one stays disabled.
  void SetToolCommand(const QString& actionName, std::function<void()> run);
  // Runs a command named by the canvas keys ("delete", "find", "copy",
  // "paste", "pasteX") when it is enabled.
  void RunCanvasCommand(const QString& command);

  // ---- commands (also for tests and other windows)
  // Opens the layers on the canvas in this order; the last becomes current
  // when there is none.
  void OpenLayers(const QList<TKelLayer*>& layers);
  void CloseLayers(const QList<TKelLayer*>& layers);
  // Asks, then deletes through the document (one undo step).
  void DeleteLayers(const QList<TKelLayer*>& layers);
  void DeleteSpirits(const QList<TKelSpirit*>& spirits);
  // Renumbers objects of one kind by an offset, one undo step; checks every
  // new ID in order first and shows the first failure (nothing changes).
  // Returns whether the IDs changed.
  bool ShiftIDs(const QList<TKelUI*>& objects, int offset);
  // Selects the spirits whose ID or name matches the text (the filter box).
  void FindSpirits(const QString& text);
  // Updates the enabled state of every action.
  void UpdateActions();

  // The objects of the selected rows of the active tree, in selection order.
  QList<TKelUI*> SelectedObjects() const;

  // ---- actions (object names as the member names)
  QAction* actLayer_ExpandLayer;
  QAction* actLayer_ExpandSpirit;
  QAction* actLayer_SelectAllLayer;
  QAction* actLayer_SelectAllSpirit;
  QAction* actLayer_SelectAllChild;
  QAction* actLayer_OpenLayer;
  QAction* actLayer_CloseLayer;
  QAction* actLayer_DeleteLayer;
  QAction* actLayer_SpiritDelete;
  QAction* actLayer_SpiritCopy;
  QAction* actLayer_SpiritPaste;
  QAction* actLayer_SpiritPasteX;
  QAction* actLayer_SpiritLookRes;
  QAction* actLayer_SpiritToTop;
  QAction* actLayer_SpiritToUp;
  QAction* actLayer_SpiritToDown;
  QAction* actLayer_SpiritToBottom;
  QAction* actLayer_Find;
  QAction* actLayer_NullID;
  QAction* actGroup_ExpandGroup;
  QAction* actGroup_ExpandSpirit;
  QAction* actGroup_SelectAllGroup;
  QAction* actGroup_SelectAllSpirit;
  QAction* actGroup_SelectAllChild;
  QAction* actGroup_SpiritDelete;
  QAction* actGroup_Show;
  QAction* actGroup_Hide;
  QAction* actGroup_ShowAll;
  QAction* actGroup_HideAll;
  QAction* act_AllLayerOffset;
  QAction* act_AllGroupOffset;
  QAction* act_AllSpiritOffset;
  QAction* act_SelectLayerOffset;
  QAction* act_SelectGroupOffset;
  QAction* act_SelectSpiritOffset;

  void DoProjectClose() override;
  void ApplyLanguage() override;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  // The user asked to see the resource a spirit shows (image or text tab).
  void LookResourceRequested(TKelSpirit* spirit);

 private:
  void BuildActions();
  void BuildLayout();
  QAction* MakeAction(const char* name, const QString& caption, std::function<void()> run);
  bool ProjectIsOpen() const;
  TSceneTreeView* ActiveTree() const;
  void TreeKey(TSceneTreeView* tree, QKeyEvent* event);
  void ShowPopup(TSceneTreeView* tree, const QPoint& pos);
  void FocusChanged(TSceneTreeView* tree);
  // Row selection to the document (deferred so a click finishes first) and back.
  void ApplyTreeSelection(TSceneTreeView* tree);
  void SyncTreeSelection();
  void SyncTree(TSceneTreeView* tree);
  void SelectLevel1(TSceneTreeView* tree);
  void SelectAllSpirits(TSceneTreeView* tree);
  void SelectChildren(TSceneTreeView* tree);
  void ExpandLevel1(TSceneTreeView* tree);
  void SelectRows(TSceneTreeView* tree, const QModelIndexList& rows);
  QList<TKelLayer*> SelectedLayers() const;
  QList<TKelSpirit*> SelectedSpirits() const;
  void Reorder(int where);
  void SetGroupsVisible(bool all, bool visible);
  void ShiftAsked(const QList<TKelUI*>& objects);
  void RunTool(const QString& actionName);
  // Keeps expanded rows expanded across a re-read of the tree.
  void RememberExpanded(TSceneTreeView* tree);
  void RestoreExpanded(TSceneTreeView* tree);

  TSceneDocument* FDoc;
  TLayerTreeModel* FLayerModel;
  TGroupTreeModel* FGroupModel;
  QHash<QString, std::function<void()>> FTools;
  QHash<TSceneTreeView*, QList<TKelUI*>> FExpanded;
  bool FSyncing = false;        // selection comes from the document: do not send it back
  bool FApplyPending = false;

  TImageList* imglstTree;  // class pictures of the rows, by the class's image index
  QTabWidget* tabLayerView;
  QWidget* tsLayer;
  QWidget* tsGroup;
  QToolBar* tbLayer;
  QToolButton* btnLayerDelete;
  QLineEdit* edtFilter = nullptr;
  TSceneTreeView* treeLayer;
  TSceneTreeView* treeGroup;
  QMenu* pmLayer_Project;
  QMenu* pmLayer_Layer;
  QMenu* pmLayer_Spirit;
  QMenu* pmGroup_Project;
  QMenu* pmGroup_Group;
  QMenu* pmGroup_Spirit;
};
