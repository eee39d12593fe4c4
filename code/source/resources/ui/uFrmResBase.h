#pragma once
// What the three resource windows share: the start-ID box and the toolbar,
// the canvas, the property window docked at the right, the project
// lifecycle (through TKelResPart), the commands Add, Delete, Destroy,
// Forward and Backward by a distance, Select all, show and hide the
// property window, the option menus and the enabling of every command.
#include <QHash>
#include <QPointer>
#include <memory>

#include "resources/uKelResPart.h"
#include "shell/ui/uBaseFloat.h"

class QAction;
class QMenu;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TResCanvas;
class TSceneDocument;
class TfrmResProp;

class TfrmResBase : public TfrmBaseChild {
  Q_OBJECT
 public:
  // Takes `res` over. `prefix`: the action name prefix ("actResImg_"); the
  // property window is created by the kind with CreatePropWindow.
  TfrmResBase(TKelRes* res, const QString& prefix, QWidget* owner = nullptr);
  ~TfrmResBase() override;

  TKelRes& Res() const { return FRes; }
  TKelResPart& Part() { return FPart; }
  TResCanvas* Canvas() const { return FCanvas; }
  TfrmResProp* PropWindow() const { return FProp; }
  QSpinBox* StartIDBox() const { return speStartID; }
  QAction* Action(const QString& suffix) const { return FActions.value(suffix); }

  // Work-window contract.
  bool NewProject() override;
  bool OpenProject(const QString& folder) override;
  bool SaveProject() override;
  bool CloseProject() override;
  bool BuildOutput() override;
  void ActivateView() override;
  void CommitEdits() override;

  // Whether commands are available: a project is open and this window is
  // shown (the image and text windows also inside the pick dialog).
  virtual bool IsActive() const;
  // Sets the enabled state of every action.
  virtual void UpdateActions();
  // Marks the project part edited (tab caption " *").
  void MarkEdited();

  // Shared commands.
  virtual void Add() = 0;
  void Delete();
  virtual void Destroy();
  void Forward(int count);
  void Backward(int count);
  void ForwardAsk();
  void BackwardAsk();

  // Selects the item alone, makes it the anchor and scrolls it into view.
  void SelectByID(int id);

  // The scene document whose undo stack takes this window's ID changes
  // (spirits follow resource items); without one they are not undoable.
  void SetSceneDocument(TSceneDocument* doc);
  // Moves an item to another ID, first asking whether to overwrite or
  // exchange when the ID holds content; false when nothing moved.
  bool ChangeItemID(TKelResItem* item, int id);

  // Options of the local settings section of the kind.
  bool Option(const QString& key) const;
  void SetOption(const QString& key, bool value);

 protected:
  QAction* AddAction(const QString& suffix, const QString& text, QKeySequence key = {});
  void AddToolButton(QAction* action, QMenu* dropDown = nullptr);
  void AddMoveMenus();
  void CreatePropWindow(TfrmResProp* prop);
  // The canvas and anything around it go into this page (the image and
  // text windows put it on the list page of their page control).
  QWidget* CanvasHost() const { return FCanvasHost; }
  QVBoxLayout* MainColumn() const { return FMainColumn; }
  QToolBar* ToolBar() const { return FToolBar; }
  QMenu* PopupMenu() const { return FPopup; }
  // Refreshes the property window and focuses the canvas after a change.
  void AfterChange(bool edited);
  // The first selected file's folder is the project's own folder of the kind.
  static bool InFolder(const QString& file, const QString& folder);
  void contextMenuEvent(QContextMenuEvent* event) override;

  QString FDialogFolder;  // folder of the last accepted file choice

 private:
  void ConnectEvents();

  std::unique_ptr<TKelRes> FOwned;
  TKelRes& FRes;
  QPointer<TSceneDocument> FDoc;
  TKelResPart FPart;
  QString FPrefix;
  QHash<QString, QAction*> FActions;
  QVBoxLayout* FMainColumn;
  QToolBar* FToolBar;
  QSpinBox* speStartID;
  QWidget* FCanvasHost;
  TResCanvas* FCanvas;
  QSplitter* spProp;
  QWidget* pnlProp;
  TfrmResProp* FProp = nullptr;
  QMenu* FPopup;
  QTimer* FUpdateTimer;
};
