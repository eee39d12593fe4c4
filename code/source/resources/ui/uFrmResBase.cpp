/*
 * Builds the shared frame of a resource window and wires its commands to the collection. The
 * constructor lays out a splitter with the start-ID box, toolbar and canvas on the left and a
 * property panel on the right. It then creates the shared actions, keyed by suffix in FActions,
 * and connects them to their handlers; derived windows add buttons, menus and the property window
 * through the protected helpers. Collection callbacks set in ConnectEvents route insert, selection
 * and bulk changes into AfterChange, which marks the part edited, repaints and rebuilds the
 * property window. A 250 ms timer and every context menu refresh the enabled state of the actions.
 */
#include "resources/ui/uFrmResBase.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/uSceneDocument.h"
#include "resources/commands/uResIDChangeCmd.h"
#include "resources/ui/uDlgMoveOffset.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uResCanvas.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingLocal.h"

namespace {
// Step sizes for the ForwardN and BackwardN actions; AddMoveMenus puts 1 on the toolbar directly
// and the rest into drop-down menus.
const int kDistances[] = {1, 3, 5, 10, 20, 50, 100};
}

// FOwned takes ownership and FRes refers to the same object, so FRes stays valid for the window's
// whole lifetime; FPart is built on that collection.
TfrmResBase::TfrmResBase(TKelRes* res, const QString& prefix, QWidget* owner)
    : TfrmBaseChild(owner), FOwned(res), FRes(*res), FPart(*res), FPrefix(prefix) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  spProp = new QSplitter(Qt::Horizontal, this);
  spProp->setObjectName("spProp");
  outer->addWidget(spProp);

  auto* main = new QWidget(spProp);
  FMainColumn = new QVBoxLayout(main);
  FMainColumn->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QHBoxLayout;
  auto* pnlBeginID = new QWidget(main);
  pnlBeginID->setObjectName("pnlBeginID");
  auto* beginRow = new QHBoxLayout(pnlBeginID);
  beginRow->setContentsMargins(4, 0, 4, 0);
  auto* label = new QLabel(tr("Start ID"), pnlBeginID);
  label->setObjectName("lblBeginID");
  speStartID = new QSpinBox(pnlBeginID);
  speStartID->setObjectName("speStartID");
  // IDs start at 1; the file windows pass this value to AddFromFile for each new item.
  speStartID->setRange(1, 9999);
  speStartID->setValue(1);
  beginRow->addWidget(label);
  beginRow->addWidget(speStartID);
  FToolBar = new QToolBar(main);
  FToolBar->setObjectName("ToolBar");
  strip->addWidget(pnlBeginID);
  strip->addWidget(FToolBar, 1);
  FMainColumn->addLayout(strip);

  FCanvasHost = new QWidget(main);
  auto* hostLayout = new QVBoxLayout(FCanvasHost);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  FCanvas = new TResCanvas(FRes, FCanvasHost);
  hostLayout->addWidget(FCanvas);
  FMainColumn->addWidget(FCanvasHost, 1);

  pnlProp = new QWidget(spProp);
  pnlProp->setObjectName("pnlProp");
  auto* propLayout = new QVBoxLayout(pnlProp);
  propLayout->setContentsMargins(0, 0, 0, 0);
  spProp->addWidget(main);
  spProp->addWidget(pnlProp);
  spProp->setStretchFactor(0, 1);
  // Wide enough for the property names and the used-by page's tabs.
  pnlProp->setMinimumWidth(260);
  // Initial widths only; the property panel's minimum width still applies.
  spProp->setSizes({600, 320});

  FPopup = new QMenu(this);
  FPopup->setObjectName("pmImgView");

  AddAction("Add", tr("Add"));  // Insert reaches it through the canvas
  AddAction("Del", tr("Delete"));
  AddAction("Destroy", tr("Remove empty items at the end"));
  // Names are built as Forward1 to Forward100 and Backward1 to Backward100; UpdateActions and
  // AddMoveMenus look them up by the same strings, so a renamed action must change there too.
  for (int d : kDistances) {
    AddAction(QString("Forward%1").arg(d), tr("Forward %1").arg(d));
    AddAction(QString("Backward%1").arg(d), tr("Backward %1").arg(d));
  }
  AddAction("Forward", tr("Forward by ..."));
  AddAction("Backward", tr("Backward by ..."));
  AddAction("SelectAll", tr("Select all"));
  AddAction("ShowProp", tr("Show properties"));
  AddAction("HideProp", tr("Hide properties"));

  connect(Action("Del"), &QAction::triggered, this, [this] { Delete(); });
  connect(Action("Destroy"), &QAction::triggered, this, [this] { Destroy(); });
  for (int d : kDistances) {
    connect(Action(QString("Forward%1").arg(d)), &QAction::triggered, this, [this, d] { Forward(d); });
    connect(Action(QString("Backward%1").arg(d)), &QAction::triggered, this, [this, d] { Backward(d); });
  }
  connect(Action("Forward"), &QAction::triggered, this, [this] { ForwardAsk(); });
  connect(Action("Backward"), &QAction::triggered, this, [this] { BackwardAsk(); });
  connect(Action("SelectAll"), &QAction::triggered, this, [this] { FRes.SelectAll(); });
  connect(Action("ShowProp"), &QAction::triggered, this, [this] {
    if (FProp) FProp->EmbedInto(pnlProp, spProp);
    UpdateActions();
  });
  connect(Action("HideProp"), &QAction::triggered, this, [this] {
    if (FProp) FProp->HideByUser();
    UpdateActions();
  });
  connect(speStartID, qOverload<int>(&QSpinBox::valueChanged), this, [](int) {});

  // The part's edited state drives the tab caption through SetIsEdited.
  FPart.OnEditedChanged = [this](bool edited) { SetIsEdited(edited); };
  ConnectEvents();
  // Polling catches changes that raise no event here, such as the project state or the window's
  // visibility, both of which IsActive reads.
  FUpdateTimer = new QTimer(this);
  FUpdateTimer->setInterval(250);
  connect(FUpdateTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  FUpdateTimer->start();
}

TfrmResBase::~TfrmResBase() {
  // The canvas and the property window watch the collection: they go first.
  delete FProp;
  delete FCanvas;
  // ClearAll runs while FRes is still valid; FOwned deletes the collection later, when the members
  // are destroyed.
  FRes.ClearAll();
}

// Actions are keyed by suffix without the prefix, while the object name carries the prefix; a
// repeated suffix replaces the hash entry. A shortcut works only while focus is inside this
// window.
QAction* TfrmResBase::AddAction(const QString& suffix, const QString& text, QKeySequence key) {
  auto* action = new QAction(text, this);
  action->setObjectName(FPrefix + suffix);
  if (!key.isEmpty()) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  FActions.insert(suffix, action);
  addAction(action);
  return action;
}

void TfrmResBase::AddToolButton(QAction* action, QMenu* dropDown) {
  FToolBar->addAction(action);
  if (dropDown) {
    // Only a button the toolbar created for the action gets the menu; MenuButtonPopup keeps a
    // click on the action and opens the menu from the arrow.
    if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action))) {
      button->setMenu(dropDown);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

void TfrmResBase::AddMoveMenus() {
  auto* forward = new QMenu(this);
  forward->setObjectName("pmForward");
  auto* backward = new QMenu(this);
  backward->setObjectName("pmBackward");
  for (int d : kDistances) {
    // Distance 1 is the toolbar button itself, so the menus list 3 to 100, then the
    // ask-for-a-number action.
    if (d == 1) continue;
    forward->addAction(Action(QString("Forward%1").arg(d)));
    backward->addAction(Action(QString("Backward%1").arg(d)));
  }
  forward->addAction(Action("Forward"));
  backward->addAction(Action("Backward"));
  AddToolButton(Action("Forward1"), forward);
  AddToolButton(Action("Backward1"), backward);
  FPopup->addAction(Action("Forward1"));
  FPopup->addAction(Action("Backward1"));
  FPopup->addMenu(forward)->setText(tr("More forward"));
  FPopup->addMenu(backward)->setText(tr("More backward"));
}

void TfrmResBase::CreatePropWindow(TfrmResProp* prop) {
  FProp = prop;
  // ID changes from the property window go through ChangeItemID, so the overwrite-or-exchange
  // question, undo and scrolling apply.
  FProp->ChangeID = [this](TKelResItem* item, int id) { return ChangeItemID(item, id); };
  FProp->EmbedInto(pnlProp, spProp);
  connect(FProp, &TfrmResProp::Edited, this, [this] { MarkEdited(); });
  // An ID change moves cells: the canvas follows every edit.
  connect(FProp, &TfrmResProp::ValueApplied, this, [this] { FRes.PaintVisible(); });
  FToolBar->addAction(Action("HideProp"));
  FToolBar->addAction(Action("ShowProp"));
}

void TfrmResBase::ConnectEvents() {
  FRes.OnInsertKey = [this](TKelRes*) { Add(); };
  FRes.OnPropKey = [this](TKelRes*) {
    // Triggers whichever of Show and Hide fits the current visibility, so that action's handler,
    // including UpdateActions, runs.
    QAction* toggle = FProp && FProp->isVisible() ? Action("HideProp") : Action("ShowProp");
    toggle->trigger();
  };
  FRes.OnSelChange = [this](TKelRes*) {
    if (FProp) FProp->Rebuild();
    UpdateActions();
  };
  // Clearing, destroying the tail and moving mark the project edited; select all only refreshes.
  auto changed = [this](TKelRes*) { AfterChange(true); };
  FRes.OnItemsCleared = changed;
  FRes.OnTailDestroyed = changed;
  FRes.OnItemsMoved = changed;
  FRes.OnSelectAll = [this](TKelRes*) { AfterChange(false); };
}

void TfrmResBase::AfterChange(bool edited) {
  if (edited) MarkEdited();
  FCanvas->FocusView();
  FRes.PaintVisible();
  if (FProp) FProp->Rebuild();
  UpdateActions();
}

void TfrmResBase::MarkEdited() { FPart.SetEdited(true); }

bool TfrmResBase::IsActive() const {
  // Commands need an open project and a visible window; inside the pick dialog the borrowed window
  // counts as visible.
  return ProjectState() != psNone && isVisible();
}

void TfrmResBase::UpdateActions() {
  const bool active = IsActive();
  const int count = FRes.Selection().size();
  const bool selected = active && count > 0;
  Action("Add")->setEnabled(active);
  for (const char* name : {"Del", "Destroy", "Forward", "Backward"})
    Action(name)->setEnabled(selected);
  for (int d : kDistances) {
    Action(QString("Backward%1").arg(d))->setEnabled(selected);
    // Forward by d is offered only when the first selected item's ID exceeds d: with a first ID of
    // 5, Forward1 and Forward3 are enabled, but Forward5 and up are not. The check on selected
    // runs first, so first() never runs on an empty selection.
    Action(QString("Forward%1").arg(d))
        ->setEnabled(selected && FRes.Selection().first()->ID() > d);
  }
  // Select all also needs MultiSelect, which the pick dialog turns off for single picks.
  Action("SelectAll")->setEnabled(active && FRes.MultiSelect && FRes.Count() > 0);
  const bool shown = FProp && FProp->isVisible();
  // Show and Hide are both enabled whenever the window is active; only their visibility follows
  // the property window.
  Action("ShowProp")->setEnabled(active);
  Action("HideProp")->setEnabled(active);
  Action("ShowProp")->setVisible(!shown);
  Action("HideProp")->setVisible(shown);
}

bool TfrmResBase::Option(const QString& key) const {
  // Without local settings every option reads false, and SetOption does nothing.
  return App().Local && App().Local->GetBool(FRes.Kind().Section, key);
}

void TfrmResBase::SetOption(const QString& key, bool value) {
  if (App().Local) App().Local->SetBool(FRes.Kind().Section, key, value);
}

// canonicalFilePath resolves links and dot parts, and returns an empty string for a path that does
// not exist. Callers pass folder + "x" to test a folder itself.
bool TfrmResBase::InFolder(const QString& file, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString dir = QFileInfo(file).absolutePath() + "/";
  return QFileInfo(dir).canonicalFilePath() == QFileInfo(folder).canonicalFilePath();
}

void TfrmResBase::Delete() {
  // The question is asked only while the DelResAsk option is on; answering No leaves the selection
  // untouched.
  if (Option("DelResAsk") && !AskYesNo({ResMsg(FRes.Kind().DelAskKey)})) return;
  FRes.ClearSelected();
}

void TfrmResBase::Destroy() { FRes.DestroyTail(); }

void TfrmResBase::Forward(int count) {
  // The kind's WaitStem picks the waiting text, the same stem the add dialog's caption uses.
  FRes.MoveForward(count, ResMsg("Wait_Move" + FRes.Kind().WaitStem));
}

void TfrmResBase::Backward(int count) {
  FRes.MoveBackward(count, ResMsg("Wait_Move" + FRes.Kind().WaitStem));
}

void TfrmResBase::ForwardAsk() {
  // The move runs only when the offset dialog is accepted.
  int value = 0;
  if (TdlgMoveOffset::Execute(value, this)) Forward(value);
}

void TfrmResBase::BackwardAsk() {
  int value = 0;
  if (TdlgMoveOffset::Execute(value, this)) Backward(value);
}

void TfrmResBase::contextMenuEvent(QContextMenuEvent* event) {
  UpdateActions();
  FPopup->popup(event->globalPos());
}

// ---------------------------------------------------------------- lifecycle

bool TfrmResBase::NewProject() {
  // A new project starts at ID 1 before the part and the property window reset.
  speStartID->setValue(1);
  if (FProp) FProp->DoProjectNew();
  FPart.NewProject();
  return TfrmBaseChild::NewProject();
}

bool TfrmResBase::OpenProject(const QString& folder) {
  // The part opens first; if it fails, the start ID, the property window and the base child are
  // left untouched.
  if (!FPart.OpenProject(folder)) return false;
  if (App().ProjectSetting) speStartID->setValue(App().ProjectSetting->StartID(FRes.Kind().StartIDKey));
  if (FProp) FProp->DoProjectOpen(folder);
  return TfrmBaseChild::OpenProject(folder);
}

bool TfrmResBase::SaveProject() {
  // The start ID is stored in the project settings before the part saves.
  if (App().ProjectSetting) App().ProjectSetting->SetStartID(FRes.Kind().StartIDKey, speStartID->value());
  if (!FPart.SaveProject()) return false;
  return TfrmBaseChild::SaveProject();
}

bool TfrmResBase::CloseProject() {
  if (!FPart.CloseProject()) return false;
  // Forgetting the last file-dialog folder makes the next project's first file choice start at the
  // desktop or home folder.
  FDialogFolder.clear();
  if (FProp) FProp->DoProjectClose();
  return TfrmBaseChild::CloseProject();
}

bool TfrmResBase::BuildOutput() { return FPart.BuildOutput(); }

void TfrmResBase::ActivateView() { FCanvas->FocusView(); }

void TfrmResBase::CommitEdits() {
  if (FProp) FProp->CommitEdits();
}

void TfrmResBase::SetSceneDocument(TSceneDocument* doc) {
  // Drops every connection from the previous document to this window before switching.
  if (FDoc) disconnect(FDoc, nullptr, this, nullptr);
  FDoc = doc;
  if (!doc) return;
  // The used-by page lists spirits: it follows their changes.
  connect(doc, &TSceneDocument::Changed, this, [this] {
    if (FProp) FProp->RefreshUsers();
  });
}

bool TfrmResBase::ChangeItemID(TKelResItem* item, int id) {
  // Exchange is the default; the question is asked only when the target ID holds content, and any
  // answer other than overwrite or exchange cancels.
  auto how = TKelResItem::icExchange;
  if (item->TargetHasContent(id)) {
    switch (AskChangeID({ResMsg("Ask_ChangeID1"), ResMsg("Ask_ChangeID2"), ResMsg("Ask_ChangeID3"),
                         ResMsg("Ask_ChangeID4")})) {
      case mrOverwrite: how = TKelResItem::icOverwrite; break;
      case mrExchange: break;
      default: return false;
    }
  }
  if (FDoc) {
    // With a scene document the change goes through its undo stack; a failure shows its message,
    // and an unchanged outcome returns false.
    const TSceneOutcome outcome = FDoc->Push(new TResIDChangeCmd(*FDoc, FPart, item, id, how));
    if (outcome.Failed()) ShowError(outcome.Message());
    if (!outcome.Changed) return false;
  } else {
    item->ChangeID(id, how);  // raises what the property window reports
    MarkEdited();
  }
  // An ID change moves cells, so the anchor is scrolled back into view.
  if (FRes.AnchorItem) FRes.ScrollToItem(FRes.AnchorItem);
  return true;
}

void TfrmResBase::SelectByID(int id) {
  TKelResItem* item = Res().ItemByID(id);
  // An unknown ID leaves the selection as it was.
  if (!item) return;
  Res().ClearSelection();
  Res().SelectItem(item);
  Res().AnchorItem = item;
  Res().ScrollToItem(item);
  if (PropWindow()) PropWindow()->Rebuild();
}
