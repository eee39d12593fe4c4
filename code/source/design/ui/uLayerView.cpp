/*
 * A window with two pages, each a tree over the scene document: layers with their spirits, and
 * groups with their spirits. Selection runs both ways. A user's change in a tree is sent to the
 * document once, a moment later, through ApplyTreeSelection. A document change comes back through
 * SyncTree, and the FSyncing flag keeps that change from being sent to the document again. The
 * actions are built once, shared by the toolbar and six popup menus, and UpdateActions recomputes
 * whether each is enabled whenever the document, undo stack, focus, tab or a menu changes. Edits
 * go to the document as undo commands, and copy, paste, find and free-ID run functions registered
 * by name through SetToolCommand.
 */
#include "design/ui/uLayerView.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "design/uSceneTreeModels.h"
#include "design/ui/uClassPictures.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelGroup.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "resources/ui/uDlgMoveOffset.h"
#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/ui/uFormComponents.h"

namespace {

// Stands for "no row" wherever a level is asked for: no current index, or no selected rows to
// follow, so any row may then join a selection.
constexpr int kRowLevelNone = -1;

// Selection of many rows as few ranges: consecutive rows under one parent join.
QItemSelection RangesOf(QModelIndexList rows, int lastColumn) {
  // Sorting by parent, then by row, brings the rows under one parent together in ascending order,
  // so the loop below can join neighbours.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
    if (a.parent() != b.parent()) return a.parent() < b.parent();
    return a.row() < b.row();
  });
  QItemSelection selection;
  for (int i = 0; i < rows.size();) {
    int j = i;
    // A row joins the open range while it has the same parent and is at most one past the last.
    // For example, rows 2, 3, 4 and 7 under one layer become the ranges 2..4 and 7..7, and a
    // repeated row joins too.
    while (j + 1 < rows.size() && rows[j + 1].parent() == rows[i].parent() && rows[j + 1].row() <= rows[j].row() + 1)
      ++j;
    // Each range runs from column 0 of its first row to the last column of its last row, so whole
    // rows are selected.
    selection.select(rows[i], rows[j].siblingAtColumn(lastColumn));
    i = j + 1;
  }
  return selection;
}

}  // namespace

// ---------------------------------------------------------------- tree

TSceneTreeView::TSceneTreeView(QWidget* parent) : QTreeView(parent) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Uniform row heights mean rows are measured once, so large scenes stay quick.
  setUniformRowHeights(true);  // rows are measured once: large scenes stay quick
  // Rows can be dragged and dropped; FocusChanged turns dragging on only while a spirit row has
  // the focus.
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setDropIndicatorShown(true);
  // With a custom menu policy, a right click only emits customContextMenuRequested, and the window
  // picks the menu by the level of the row.
  setContextMenuPolicy(Qt::CustomContextMenu);
}

// The cast is unchecked: a view of this class must only be given a TSceneTreeModel.
TSceneTreeModel* TSceneTreeView::SceneModel() const { return static_cast<TSceneTreeModel*>(model()); }

int TSceneTreeView::FocusLevel() const {
  // The level of the current row, even when that row is not selected; kRowLevelNone when there is
  // no current index.
  return currentIndex().isValid() ? SceneModel()->LevelOf(currentIndex()) : kRowLevelNone;
}

void TSceneTreeView::keyPressEvent(QKeyEvent* event) {
  const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  // Ctrl or Shift with Up or Down is swallowed, so the keyboard can never extend a selection
  // across levels.
  if (vertical && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    event->accept();  // no keyboard multi-selection
    return;
  }
  // The event is marked ignored before it goes to KeyPressed listeners. If a listener (TreeKey)
  // accepts it, the tree's own handling is skipped; otherwise the tree handles the key as usual.
  event->ignore();
  emit KeyPressed(event);
  if (!event->isAccepted()) QTreeView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags TSceneTreeView::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
  // A row joins the selection only on the level of the rows selected already.
  const QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
  // "adds" is true for a click that adds to the selection without clearing it first, such as a
  // Ctrl-click or a Shift-click.
  const bool adds = !flags.testFlag(QItemSelectionModel::Clear) &&
                    flags.testAnyFlags(QItemSelectionModel::Select | QItemSelectionModel::Toggle);
  const int level = SelectedLevel();
  // For example, with spirit rows selected, a Ctrl-click on a layer row returns NoUpdate and the
  // selection stays as it was. A plain click clears first, so it may still select any level.
  if (adds && index.isValid() && level != kRowLevelNone && SceneModel()->LevelOf(index) != level)
    return QItemSelectionModel::NoUpdate;
  return flags;
}

int TSceneTreeView::SelectedLevel() const {
  // The level comes from the first selected row; with no rows selected it is the focus level, and
  // with neither it is kRowLevelNone, so no restriction applies.
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
  return rows.isEmpty() ? FocusLevel() : SceneModel()->LevelOf(rows.first());
}

// ---------------------------------------------------------------- window

TfrmUILayerView::TfrmUILayerView(TSceneDocument* doc, QWidget* owner) : TfrmBaseFloat(owner), FDoc(doc) {
  setObjectName(QStringLiteral("frmUILayerView"));
  setWindowTitle(QStringLiteral("图层和群组"));
  // Both models are built over the one document; the trees below only show them.
  FLayerModel = new TLayerTreeModel(*doc, this);
  FGroupModel = new TGroupTreeModel(*doc, this);
  // The built-in class pictures, unless the bitmap table (applied at the end
  // of creation) names others; the rows follow whenever it is filled again.
  imglstTree = new TImageList(this, QStringLiteral("imglstTree"));
  FillWithDesignClassPictures(imglstTree);
  // A class picture is found by the object's meta-object in the spirit settings. With no settings
  // or no matching class, the row gets an empty pixmap. The lambda reads imglstTree when called,
  // so it always uses the table's current images.
  const auto pictures = [this](const TKelUI* object) {
    const TSettSpir_Class* cls = App().Spirit ? App().Spirit->Find(object->metaObject()) : nullptr;
    return cls ? imglstTree->Image(cls->ImageIdx) : QPixmap();
  };
  FLayerModel->SetClassPictures(pictures);
  FGroupModel->SetClassPictures(pictures);
  // When the image list changes, both models are given the same function again.
  connect(imglstTree, &TImageList::Changed, this, [this, pictures] {
    FLayerModel->SetClassPictures(pictures);
    FGroupModel->SetClassPictures(pictures);
  });
  // The actions must exist before BuildLayout, which puts them on the toolbar and makes one of
  // them the delete button's default action.
  BuildActions();
  BuildLayout();
  // A selection made elsewhere (canvas, find) reaches both trees through SyncTreeSelection.
  connect(doc, &TSceneDocument::SelectionChanged, this, &TfrmUILayerView::SyncTreeSelection);
  connect(doc, &TSceneDocument::ViewChanged, this, &TfrmUILayerView::UpdateActions);
  connect(doc, &TSceneDocument::Changed, this, &TfrmUILayerView::UpdateActions);
  // Undo and redo can change the IDs, order and counts that the enabled states depend on.
  connect(doc->UndoStack(), &QUndoStack::indexChanged, this, &TfrmUILayerView::UpdateActions);
  // The enabled states are set once before the window is first shown.
  UpdateActions();
  FinishCreate();
}

// The object name lets an action be found by its name. The triggered signal's checked argument is
// dropped, and the action is owned by the window.
QAction* TfrmUILayerView::MakeAction(const char* name, const QString& caption, std::function<void()> run) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return action;
}

void TfrmUILayerView::BuildActions() {
  actLayer_ExpandLayer = MakeAction("actLayer_ExpandLayer", QStringLiteral("展开图层"), [this] { ExpandLevel1(treeLayer); });
  actLayer_ExpandSpirit = MakeAction("actLayer_ExpandSpirit", QStringLiteral("展开精灵"), [this] { treeLayer->expandAll(); });
  actLayer_SelectAllLayer = MakeAction("actLayer_SelectAllLayer", QStringLiteral("选择所有图层"), [this] { SelectLevel1(treeLayer); });
  actLayer_SelectAllSpirit = MakeAction("actLayer_SelectAllSpirit", QStringLiteral("选择所有精灵"), [this] { SelectAllSpirits(treeLayer); });
  actLayer_SelectAllChild = MakeAction("actLayer_SelectAllChild", QStringLiteral("选择图层的精灵"), [this] { SelectChildren(treeLayer); });
  actLayer_OpenLayer = MakeAction("actLayer_OpenLayer", QStringLiteral("打开图层"), [this] { OpenLayers(SelectedLayers()); });
  actLayer_CloseLayer = MakeAction("actLayer_CloseLayer", QStringLiteral("关闭图层"), [this] { CloseLayers(SelectedLayers()); });
  actLayer_DeleteLayer = MakeAction("actLayer_DeleteLayer", QStringLiteral("删除图层"), [this] { DeleteLayers(SelectedLayers()); });
  actLayer_SpiritDelete = MakeAction("actLayer_SpiritDelete", QStringLiteral("删除精灵"), [this] { DeleteSpirits(SelectedSpirits()); });
  // Copy, paste, paste-eight-times, find and free-ID run functions registered through
  // SetToolCommand. Until one is registered its action does nothing, and UpdateActions keeps it
  // disabled.
  actLayer_SpiritCopy = MakeAction("actLayer_SpiritCopy", QStringLiteral("复制"), [this] { RunTool("actLayer_SpiritCopy"); });
  actLayer_SpiritPaste = MakeAction("actLayer_SpiritPaste", QStringLiteral("粘贴"), [this] { RunTool("actLayer_SpiritPaste"); });
  actLayer_SpiritPasteX = MakeAction("actLayer_SpiritPasteX", QStringLiteral("粘贴8次"), [this] { RunTool("actLayer_SpiritPasteX"); });
  // Looking up a resource needs exactly one spirit selected; otherwise nothing is emitted.
  actLayer_SpiritLookRes = MakeAction("actLayer_SpiritLookRes", QStringLiteral("查看资源"), [this] {
    const QList<TKelSpirit*> spirits = SelectedSpirits();
    if (spirits.size() == 1) emit LookResourceRequested(spirits.first());
  });
  // Reorder takes 0 for top, 1 for up, 2 for down and 3 for bottom; these codes match its switch.
  actLayer_SpiritToTop = MakeAction("actLayer_SpiritToTop", QStringLiteral("置顶"), [this] { Reorder(0); });
  actLayer_SpiritToUp = MakeAction("actLayer_SpiritToUp", QStringLiteral("上移"), [this] { Reorder(1); });
  actLayer_SpiritToDown = MakeAction("actLayer_SpiritToDown", QStringLiteral("下移"), [this] { Reorder(2); });
  actLayer_SpiritToBottom = MakeAction("actLayer_SpiritToBottom", QStringLiteral("置底"), [this] { Reorder(3); });
  actLayer_Find = MakeAction("actLayer_Find", QStringLiteral("查找"), [this] { RunTool("actLayer_Find"); });
  actLayer_NullID = MakeAction("actLayer_NullID", QStringLiteral("空闲ID"), [this] { RunTool("actLayer_NullID"); });
  actGroup_ExpandGroup = MakeAction("actGroup_ExpandGroup", QStringLiteral("展开群组"), [this] { ExpandLevel1(treeGroup); });
  actGroup_ExpandSpirit = MakeAction("actGroup_ExpandSpirit", QStringLiteral("展开精灵"), [this] { treeGroup->expandAll(); });
  actGroup_SelectAllGroup = MakeAction("actGroup_SelectAllGroup", QStringLiteral("选择所有群组"), [this] { SelectLevel1(treeGroup); });
  actGroup_SelectAllSpirit = MakeAction("actGroup_SelectAllSpirit", QStringLiteral("选择所有精灵"), [this] { SelectAllSpirits(treeGroup); });
  actGroup_SelectAllChild = MakeAction("actGroup_SelectAllChild", QStringLiteral("选择群组的精灵"), [this] { SelectChildren(treeGroup); });
  actGroup_SpiritDelete = MakeAction("actGroup_SpiritDelete", QStringLiteral("删除精灵"), [this] { DeleteSpirits(SelectedSpirits()); });
  // The first argument chooses all groups of the project or only the selected groups; the second
  // shows or hides them.
  actGroup_Show = MakeAction("actGroup_Show", QStringLiteral("显示"), [this] { SetGroupsVisible(false, true); });
  actGroup_Hide = MakeAction("actGroup_Hide", QStringLiteral("隐藏"), [this] { SetGroupsVisible(false, false); });
  actGroup_ShowAll = MakeAction("actGroup_ShowAll", QStringLiteral("全部显示"), [this] { SetGroupsVisible(true, true); });
  actGroup_HideAll = MakeAction("actGroup_HideAll", QStringLiteral("全部隐藏"), [this] { SetGroupsVisible(true, false); });
  // A project table may hold null slots; only non-null objects are collected.
  auto all = [](auto table) {
    QList<TKelUI*> objects;
    for (auto* object : table)
      if (object) objects.append(object);
    return objects;
  };
  // Keeps the document's selected objects that pass the given kind test, in selection order.
  auto selectedOf = [this](auto kindCheck) {
    QList<TKelUI*> objects;
    for (TKelUI* object : FDoc->SelectedObjects())
      if (kindCheck(object)) objects.append(object);
    return objects;
  };
  // The helper lambdas are copied into each action's function, so they outlive this method.
  act_AllLayerOffset = MakeAction("act_AllLayerOffset", QStringLiteral("所有图层ID偏移"),
                                  [=, this] { ShiftAsked(all(FDoc->Project()->LayerTable())); });
  act_AllGroupOffset = MakeAction("act_AllGroupOffset", QStringLiteral("所有群组ID偏移"),
                                  [=, this] { ShiftAsked(all(FDoc->Project()->GroupTable())); });
  act_AllSpiritOffset = MakeAction("act_AllSpiritOffset", QStringLiteral("所有精灵ID偏移"),
                                   [=, this] { ShiftAsked(all(FDoc->Project()->SpiritTable())); });
  act_SelectLayerOffset = MakeAction("act_SelectLayerOffset", QStringLiteral("选中图层ID偏移"), [=, this] {
    ShiftAsked(selectedOf([](TKelUI* o) { return qobject_cast<TKelLayer*>(o) != nullptr; }));
  });
  act_SelectGroupOffset = MakeAction("act_SelectGroupOffset", QStringLiteral("选中群组ID偏移"), [=, this] {
    ShiftAsked(selectedOf([](TKelUI* o) { return qobject_cast<TKelGroup*>(o) != nullptr; }));
  });
  act_SelectSpiritOffset = MakeAction("act_SelectSpiritOffset", QStringLiteral("选中精灵ID偏移"), [=, this] {
    ShiftAsked(selectedOf([](TKelUI* o) { return qobject_cast<TKelSpirit*>(o) != nullptr; }));
  });

  // A null entry becomes a separator. Each menu runs UpdateActions just before it shows, so its
  // items reflect the current selection.
  auto menu = [this](const char* name, const QList<QAction*>& items) {
    auto* m = new QMenu(this);
    m->setObjectName(QString::fromLatin1(name));
    for (QAction* a : items) {
      if (a)
        m->addAction(a);
      else
        m->addSeparator();
    }
    connect(m, &QMenu::aboutToShow, this, &TfrmUILayerView::UpdateActions);
    return m;
  };
  // One action can sit in several menus and on the toolbar. Enabling or disabling it once changes
  // it everywhere.
  pmLayer_Project = menu("pmLayer_Project", {actLayer_ExpandLayer, actLayer_ExpandSpirit, nullptr, actLayer_SelectAllLayer,
                                             actLayer_SelectAllSpirit, nullptr, actLayer_SpiritPaste, actLayer_SpiritPasteX,
                                             nullptr, actLayer_Find, actLayer_NullID, nullptr, act_AllLayerOffset,
                                             act_AllGroupOffset, act_AllSpiritOffset});
  pmLayer_Layer = menu("pmLayer_Layer", {actLayer_OpenLayer, actLayer_CloseLayer, actLayer_DeleteLayer, nullptr,
                                         actLayer_ExpandLayer, actLayer_ExpandSpirit, nullptr, actLayer_SelectAllLayer,
                                         actLayer_SelectAllSpirit, actLayer_SelectAllChild, nullptr, actLayer_SpiritPaste,
                                         actLayer_SpiritPasteX, nullptr, actLayer_Find, actLayer_NullID, nullptr,
                                         act_SelectLayerOffset});
  pmLayer_Spirit = menu("pmLayer_Spirit", {actLayer_SpiritCopy, actLayer_SpiritPaste, actLayer_SpiritPasteX,
                                           actLayer_SpiritDelete, nullptr, actLayer_SpiritLookRes, nullptr,
                                           actLayer_SpiritToTop, actLayer_SpiritToUp, actLayer_SpiritToDown,
                                           actLayer_SpiritToBottom, nullptr, actLayer_SelectAllSpirit,
                                           actLayer_SelectAllChild, nullptr, actLayer_Find, actLayer_NullID, nullptr,
                                           act_SelectSpiritOffset});
  pmGroup_Project = menu("pmGroup_Project", {actGroup_ExpandGroup, actGroup_ExpandSpirit, nullptr, actGroup_SelectAllGroup,
                                             actGroup_SelectAllSpirit, nullptr, actGroup_ShowAll, actGroup_HideAll,
                                             nullptr, act_AllGroupOffset});
  pmGroup_Group = menu("pmGroup_Group", {actGroup_Show, actGroup_Hide, actGroup_ShowAll, actGroup_HideAll, nullptr,
                                         actGroup_ExpandGroup, actGroup_ExpandSpirit, nullptr, actGroup_SelectAllGroup,
                                         actGroup_SelectAllSpirit, actGroup_SelectAllChild, nullptr,
                                         act_SelectGroupOffset});
  pmGroup_Spirit = menu("pmGroup_Spirit", {actLayer_SpiritCopy, actGroup_SpiritDelete, nullptr, actLayer_SpiritLookRes,
                                           nullptr, actLayer_SpiritToTop, actLayer_SpiritToUp, actLayer_SpiritToDown,
                                           actLayer_SpiritToBottom, nullptr, actGroup_SelectAllSpirit,
                                           actGroup_SelectAllChild, nullptr, act_SelectSpiritOffset});
}

void TfrmUILayerView::showEvent(QShowEvent* event) {
  // Docked, the pages carry the close button; floating, the window's own does.
  tabLayerView->setTabsClosable(IsDocked());
  TfrmBaseFloat::showEvent(event);
}

void TfrmUILayerView::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  tabLayerView = new QTabWidget(this);
  tabLayerView->setObjectName(QStringLiteral("tabLayerView"));
  // The close button hides the window; both pages stay.
  connect(tabLayerView, &QTabWidget::tabCloseRequested, this, [this] { ToggleVisible(); });
  outer->addWidget(tabLayerView);

  tsLayer = new QWidget(tabLayerView);
  tsLayer->setObjectName(QStringLiteral("tsLayer"));
  auto* layerColumn = new QVBoxLayout(tsLayer);
  layerColumn->setContentsMargins(0, 0, 0, 0);
  layerColumn->setSpacing(0);
  tbLayer = new QToolBar(tsLayer);
  tbLayer->setObjectName(QStringLiteral("tbLayer"));
  tbLayer->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbLayer->addAction(actLayer_Find);
  tbLayer->addAction(actLayer_NullID);
  btnLayerDelete = new QToolButton(tbLayer);
  btnLayerDelete->setObjectName(QStringLiteral("btnLayerDelete"));
  // FocusChanged switches this button between deleting layers and deleting spirits, following the
  // focused row's level.
  btnLayerDelete->setDefaultAction(actLayer_SpiritDelete);
  tbLayer->addWidget(btnLayerDelete);
  tbLayer->addSeparator();
  for (QAction* a : {actLayer_SpiritToTop, actLayer_SpiritToUp, actLayer_SpiritToDown, actLayer_SpiritToBottom})
    tbLayer->addAction(a);
  layerColumn->addWidget(tbLayer);
  edtFilter = new QLineEdit(tsLayer);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setClearButtonEnabled(true);
  // textEdited fires only on the user's typing, so clearing the box from code (DoProjectClose)
  // does not start a search.
  connect(edtFilter, &QLineEdit::textEdited, this, &TfrmUILayerView::FindSpirits);
  layerColumn->addWidget(edtFilter);
  treeLayer = new TSceneTreeView(tsLayer);
  treeLayer->setObjectName(QStringLiteral("treeLayer"));
  treeLayer->setModel(FLayerModel);
  treeLayer->header()->setStretchLastSection(false);
  // The text column takes the spare width; the eye and lock columns stay 24 pixels wide.
  treeLayer->header()->setSectionResizeMode(TLayerTreeModel::colText, QHeaderView::Stretch);
  treeLayer->header()->setSectionResizeMode(TLayerTreeModel::colEye, QHeaderView::Fixed);
  treeLayer->header()->setSectionResizeMode(TLayerTreeModel::colLock, QHeaderView::Fixed);
  treeLayer->header()->resizeSection(TLayerTreeModel::colEye, 24);
  treeLayer->header()->resizeSection(TLayerTreeModel::colLock, 24);
  layerColumn->addWidget(treeLayer);
  tabLayerView->addTab(tsLayer, QStringLiteral("图层"));

  tsGroup = new QWidget(tabLayerView);
  tsGroup->setObjectName(QStringLiteral("tsGroup"));
  auto* groupColumn = new QVBoxLayout(tsGroup);
  groupColumn->setContentsMargins(0, 0, 0, 0);
  treeGroup = new TSceneTreeView(tsGroup);
  treeGroup->setObjectName(QStringLiteral("treeGroup"));
  treeGroup->setModel(FGroupModel);
  treeGroup->setAlternatingRowColors(true);
  treeGroup->header()->setSectionResizeMode(QHeaderView::Stretch);
  groupColumn->addWidget(treeGroup);
  tabLayerView->addTab(tsGroup, QStringLiteral("群组"));

  // Both trees get the same key, menu, focus, selection and reset wiring.
  for (TSceneTreeView* tree : {treeLayer, treeGroup}) {
    connect(tree, &TSceneTreeView::KeyPressed, this, [this, tree](QKeyEvent* e) { TreeKey(tree, e); });
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& p) { ShowPopup(tree, p); });
    // Focus moves change the drag state, the delete button and the enabled actions.
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, tree] { FocusChanged(tree); });
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, tree](const QItemSelection& selected) {
              // Changes made by SyncTree, SelectRows or this handler's own deselect are not fed
              // back.
              if (FSyncing) return;
              // Rows of another level than the rows selected before leave the selection again.
              int level = kRowLevelNone;
              // The level to keep is that of any row that was selected before this change. If
              // every selected row is new, the focus level is used instead.
              for (const QModelIndex& index : tree->selectionModel()->selectedRows(0))
                if (!selected.contains(index)) {
                  level = tree->SceneModel()->LevelOf(index);
                  break;
                }
              if (level == kRowLevelNone) level = tree->FocusLevel();
              QItemSelection foreign;
              // For example, with layer rows selected, a Shift-click that stretches the range over
              // spirit rows gets those spirit rows deselected again.
              for (const QModelIndex& index : selected.indexes())
                if (index.column() == 0 && level != kRowLevelNone && tree->SceneModel()->LevelOf(index) != level)
                  foreign.select(index, index.siblingAtColumn(tree->model()->columnCount() - 1));
              if (!foreign.isEmpty()) {
                FSyncing = true;
                tree->selectionModel()->select(foreign, QItemSelectionModel::Deselect);
                FSyncing = false;
              }
              // Several selection changes in one burst are merged into one pending apply. It runs
              // 1 ms later and reads the tree's final selection.
              if (FApplyPending) return;
              FApplyPending = true;
              QTimer::singleShot(1, this, [this, tree] {
                FApplyPending = false;
                ApplyTreeSelection(tree);
              });
            });
    TSceneTreeModel* model = tree->SceneModel();
    // A reset drops expansion and selection, so the expanded rows are remembered before it and
    // restored, with the selection, after it.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this, tree] { RememberExpanded(tree); });
    connect(model, &QAbstractItemModel::modelReset, this, [this, tree] {
      RestoreExpanded(tree);
      SyncTree(tree);
    });
    // The row at (0, 0) is the tree's single top row; it starts open so its children show.
    tree->expand(model->index(0, 0));
  }
  // Switching pages changes ActiveTree, which the reorder actions depend on.
  connect(tabLayerView, &QTabWidget::currentChanged, this, &TfrmUILayerView::UpdateActions);
}

// Only a new or opened project counts as open; every other state disables the actions.
bool TfrmUILayerView::ProjectIsOpen() const { return ProjectState() == psNew || ProjectState() == psOpened; }

TSceneTreeView* TfrmUILayerView::ActiveTree() const {
  // Any page other than the groups page counts as the layer tree.
  return tabLayerView->currentWidget() == tsGroup ? treeGroup : treeLayer;
}

// An empty function removes the registration. UpdateActions runs straight away, so the actions
// that depend on the tool turn on or off at once.
void TfrmUILayerView::SetToolCommand(const QString& actionName, std::function<void()> run) {
  if (run)
    FTools.insert(actionName, std::move(run));
  else
    FTools.remove(actionName);
  UpdateActions();
}

void TfrmUILayerView::RunTool(const QString& actionName) {
  // An unregistered name finds an empty function and does nothing.
  const auto tool = FTools.value(actionName);
  if (tool) tool();
}

void TfrmUILayerView::RunCanvasCommand(const QString& command) {
  // Enabled states are refreshed first, so the checks below see the current selection.
  UpdateActions();
  QAction* action = command == QLatin1String("find")     ? actLayer_Find
                    : command == QLatin1String("copy")   ? actLayer_SpiritCopy
                    : command == QLatin1String("paste")  ? actLayer_SpiritPaste
                    : command == QLatin1String("pasteX") ? actLayer_SpiritPasteX
                                                         : nullptr;
  // Delete does not go through an action's enabled state. When spirits and layers are both
  // selected, only the spirits are deleted.
  if (command == QLatin1String("delete")) {
    // The canvas selects spirits; a layer selected there is deleted as one.
    if (!SelectedSpirits().isEmpty())
      DeleteSpirits(SelectedSpirits());
    else if (!SelectedLayers().isEmpty())
      DeleteLayers(SelectedLayers());
    return;
  }
  // An unknown command, or a disabled action, does nothing.
  if (action && action->isEnabled()) action->trigger();
}

// ---------------------------------------------------------------- selection

QList<TKelUI*> TfrmUILayerView::SelectedObjects() const { return FDoc->SelectedObjects(); }

QList<TKelLayer*> TfrmUILayerView::SelectedLayers() const {
  // Filters the document's selection by kind, keeping the document's order.
  QList<TKelLayer*> layers;
  for (TKelUI* object : FDoc->SelectedObjects())
    if (auto* layer = qobject_cast<TKelLayer*>(object)) layers.append(layer);
  return layers;
}

// Filters the document's selection by kind, keeping the document's order.
QList<TKelSpirit*> TfrmUILayerView::SelectedSpirits() const {
  QList<TKelSpirit*> spirits;
  for (TKelUI* object : FDoc->SelectedObjects())
    if (auto* spirit = qobject_cast<TKelSpirit*>(object)) spirits.append(spirit);
  return spirits;
}

void TfrmUILayerView::ApplyTreeSelection(TSceneTreeView* tree) {
  QList<TKelUI*> objects;
  // Rows for which the model gives no object are left out.
  for (const QModelIndex& index : tree->selectionModel()->selectedRows(0))
    if (TKelUI* object = tree->SceneModel()->ObjectOf(index)) objects.append(object);
  // An emptied selection (a click beside the rows) keeps the document's.
  if (objects.isEmpty()) return;
  FDoc->Select(objects);
}

void TfrmUILayerView::SyncTreeSelection() {
  // Each tree selects the rows it holds of the document's selection.
  SyncTree(treeLayer);
  SyncTree(treeGroup);
  UpdateActions();
}

void TfrmUILayerView::SyncTree(TSceneTreeView* tree) {
  TSceneTreeModel* model = tree->SceneModel();
  // Objects this tree has no row for (an invalid index) are skipped.
  const QList<TKelUI*> selected = FDoc->SelectedObjects();
  QModelIndexList rows;
  rows.reserve(selected.size());
  for (TKelUI* object : selected) {
    const QModelIndex index = model->IndexOf(object);
    if (index.isValid()) rows.append(index);
  }
  // The guard keeps the selection set below from being sent back to the document as a new user
  // selection.
  FSyncing = true;
  if (!rows.isEmpty()) {
    // The rows' parents open so that every selected row can be seen.
    QModelIndex parent = rows.first().parent();
    while (parent.isValid()) {
      tree->expand(parent);
      parent = parent.parent();
    }
    for (const QModelIndex& row : rows)
      if (row.parent().isValid() && !tree->isExpanded(row.parent())) tree->expand(row.parent());
    // The current row moves without changing the selection, so the focus level follows the
    // document's selection.
    tree->selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    tree->scrollTo(rows.first());
  }
  // When no selected object is in this tree, ClearAndSelect with no ranges empties the tree's
  // selection.
  tree->selectionModel()->select(RangesOf(rows, model->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
  FSyncing = false;
}

void TfrmUILayerView::SelectRows(TSceneTreeView* tree, const QModelIndexList& rows) {
  // With no rows, the tree and the document both keep their selection.
  if (rows.isEmpty()) return;
  // The tree selection is set under the guard and then pushed to the document directly, without
  // the deferred apply.
  FSyncing = true;
  tree->selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
  tree->selectionModel()->select(RangesOf(rows, tree->model()->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
  FSyncing = false;
  ApplyTreeSelection(tree);
}

void TfrmUILayerView::ExpandLevel1(TSceneTreeView* tree) {
  // Opens the top row and collapses each child, so only the layers (or groups) are listed.
  const QModelIndex root = tree->model()->index(0, 0);
  tree->expand(root);
  for (int i = 0; i < tree->model()->rowCount(root); ++i) tree->collapse(tree->model()->index(i, 0, root));
}

void TfrmUILayerView::SelectLevel1(TSceneTreeView* tree) {
  QAbstractItemModel* model = tree->model();
  const QModelIndex root = model->index(0, 0);
  tree->expand(root);
  QModelIndexList rows;
  // Every direct child of the top row, that is every layer or group.
  for (int i = 0; i < model->rowCount(root); ++i) rows.append(model->index(i, 0, root));
  SelectRows(tree, rows);
}

// Collects every grandchild of the top row, the spirits under each layer or group. expandAll first
// makes them visible.
void TfrmUILayerView::SelectAllSpirits(TSceneTreeView* tree) {
  QAbstractItemModel* model = tree->model();
  const QModelIndex root = model->index(0, 0);
  tree->expandAll();
  QModelIndexList rows;
  for (int i = 0; i < model->rowCount(root); ++i) {
    const QModelIndex level1 = model->index(i, 0, root);
    for (int j = 0; j < model->rowCount(level1); ++j) rows.append(model->index(j, 0, level1));
  }
  SelectRows(tree, rows);
}

void TfrmUILayerView::SelectChildren(TSceneTreeView* tree) {
  QAbstractItemModel* model = tree->model();
  QModelIndexList rows;
  for (const QModelIndex& index : tree->selectionModel()->selectedRows(0)) {
    // Only selected layer or group rows give children; other selected rows are ignored. If none
    // qualify, the list is empty and nothing changes.
    if (tree->SceneModel()->LevelOf(index) != TSceneTreeModel::lvLogic) continue;
    tree->expand(index);
    for (int j = 0; j < model->rowCount(index); ++j) rows.append(model->index(j, 0, index));
  }
  SelectRows(tree, rows);
}

void TfrmUILayerView::RememberExpanded(TSceneTreeView* tree) {
  // Objects are remembered by pointer, one list per tree. A collapsed top row leaves the list
  // empty, and only the top row and its direct children are recorded.
  QList<TKelUI*>& expanded = FExpanded[tree];
  expanded.clear();
  TSceneTreeModel* model = tree->SceneModel();
  const QModelIndex root = model->index(0, 0);
  if (!tree->isExpanded(root)) return;
  expanded.append(model->Project());
  for (int i = 0; i < model->rowCount(root); ++i)
    if (tree->isExpanded(model->index(i, 0, root))) expanded.append(model->ObjectOf(model->index(i, 0, root)));
}

void TfrmUILayerView::RestoreExpanded(TSceneTreeView* tree) {
  TSceneTreeModel* model = tree->SceneModel();
  // take removes the entry, so remembered pointers do not outlast one reset.
  const QList<TKelUI*> expanded = FExpanded.take(tree);
  // The top row always opens after a reset, even if it was collapsed before.
  tree->expand(model->index(0, 0));
  // The remembered pointers are only compared with the rows of the new tree.
  QSet<TKelUI*> wanted(expanded.begin(), expanded.end());
  const QModelIndex root = model->index(0, 0);
  for (int i = 0; i < model->rowCount(root); ++i) {
    const QModelIndex row = model->index(i, 0, root);
    // A child reopens only if its object was open before the reset.
    if (wanted.contains(model->ObjectOf(row))) tree->expand(row);
  }
}

// ---------------------------------------------------------------- focus, keys, menus

void TfrmUILayerView::FocusChanged(TSceneTreeView* tree) {
  const int level = tree->FocusLevel();
  // Only spirit rows can be dragged.
  tree->setDragEnabled(level == TSceneTreeModel::lvSpirit);
  // On the layer tree, Delete removes layers when a layer row has the focus and spirits otherwise.
  if (tree == treeLayer)
    btnLayerDelete->setDefaultAction(level == TSceneTreeModel::lvLogic ? actLayer_DeleteLayer : actLayer_SpiritDelete);
  UpdateActions();
}

void TfrmUILayerView::TreeKey(TSceneTreeView* tree, QKeyEvent* event) {
  // Enabled states are refreshed before run checks them.
  UpdateActions();
  // Only Ctrl, Shift and Alt count; other modifiers, such as keypad, do not change the match.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = event->key();
  const int level = tree->FocusLevel();
  // The key is accepted even when the action is disabled, so the tree's own handling never gets
  // it.
  auto run = [event](QAction* action) {
    if (action->isEnabled()) action->trigger();
    event->accept();
  };
  if (mods == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_F: return run(actLayer_Find);
      case Qt::Key_V: return run(actLayer_SpiritPaste);
      case Qt::Key_B: return run(actLayer_SpiritPasteX);
      case Qt::Key_C:
        // Ctrl+C copies only from a spirit row; elsewhere the key is left to the tree.
        if (level == TSceneTreeModel::lvSpirit) run(actLayer_SpiritCopy);
        return;
      case Qt::Key_A:
        // Ctrl+A is always taken, so the tree's own select-all, which would cross levels, never
        // runs.
        event->accept();
        if (level == TSceneTreeModel::lvProject) {
          SelectAllSpirits(tree);
        } else if (level == TSceneTreeModel::lvLogic) {
          SelectLevel1(tree);
        } else if (level == TSceneTreeModel::lvSpirit) {
          // All spirits of the layers (groups) of the selected spirits.
          QModelIndexList parents;
          for (const QModelIndex& index : tree->selectionModel()->selectedRows(0))
            if (!parents.contains(index.parent())) parents.append(index.parent());
          // For example, with spirits selected in layers A and B, the two layer rows are selected
          // under the guard, without telling the document. SelectChildren then reads them and
          // selects every spirit of A and B, which does reach the document.
          FSyncing = true;
          tree->selectionModel()->setCurrentIndex(parents.value(0), QItemSelectionModel::NoUpdate);
          tree->selectionModel()->select(RangesOf(parents, tree->model()->columnCount() - 1),
                                         QItemSelectionModel::ClearAndSelect);
          FSyncing = false;
          SelectChildren(tree);
        }
        return;
      default:
        // Other Ctrl keys are not accepted and go on to the tree.
        return;
    }
  }
  // Any other modifier combination leaves the key to the tree.
  if (mods != Qt::NoModifier) return;
  if (key == Qt::Key_Delete) {
    // Delete removes layers only from a layer row in the layer tree, and spirits from a spirit row
    // in either tree. Other rows leave the key to the tree.
    if (tree == treeLayer && level == TSceneTreeModel::lvLogic) return run(actLayer_DeleteLayer);
    if (level == TSceneTreeModel::lvSpirit) return run(tree == treeLayer ? actLayer_SpiritDelete : actGroup_SpiritDelete);
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && tree == treeLayer &&
             level == TSceneTreeModel::lvLogic) {
    // Return or Enter on a layer row opens the selected layers.
    run(actLayer_OpenLayer);
  }
}

void TfrmUILayerView::ShowPopup(TSceneTreeView* tree, const QPoint& pos) {
  const QModelIndex at = tree->indexAt(pos);
  // The row under the pointer decides the menu. On empty space the focus level decides, and no
  // level or the project level gives the project menu.
  const int level = at.isValid() ? tree->SceneModel()->LevelOf(at) : tree->FocusLevel();
  QMenu* menu = nullptr;
  if (tree == treeLayer)
    menu = level == TSceneTreeModel::lvSpirit ? pmLayer_Spirit : level == TSceneTreeModel::lvLogic ? pmLayer_Layer : pmLayer_Project;
  else
    menu = level == TSceneTreeModel::lvSpirit ? pmGroup_Spirit : level == TSceneTreeModel::lvLogic ? pmGroup_Group : pmGroup_Project;
  UpdateActions();
  // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
  // the tree.
  menu->popup(tree->viewport()->mapToGlobal(pos));
}

void TfrmUILayerView::UpdateActions() {
  const bool open = ProjectIsOpen();
  TKelProject* project = FDoc->Project();
  const QList<TKelUI*> selected = FDoc->SelectedObjects();
  const int layerLevel = treeLayer ? treeLayer->FocusLevel() : kRowLevelNone;
  const int activeLevel = ActiveTree() ? ActiveTree()->FocusLevel() : kRowLevelNone;
  // These actions need nothing more than an open project.
  for (QAction* a : {actLayer_ExpandLayer, actGroup_ExpandGroup, actLayer_ExpandSpirit, actGroup_ExpandSpirit,
                     actLayer_SelectAllLayer, actGroup_SelectAllGroup, actLayer_SelectAllSpirit,
                     actGroup_SelectAllSpirit, actLayer_SelectAllChild, actGroup_SelectAllChild, actLayer_OpenLayer,
                     actLayer_CloseLayer, actGroup_SpiritDelete, actGroup_Show, actGroup_Hide, actGroup_ShowAll,
                     actGroup_HideAll, act_SelectLayerOffset, act_SelectGroupOffset, act_SelectSpiritOffset})
    a->setEnabled(open);
  // Deleting layers needs the layer tree's focus on a layer row.
  actLayer_DeleteLayer->setEnabled(open && layerLevel == TSceneTreeModel::lvLogic);
  // Deleting spirits needs the layer tree's focus on a spirit row, or any spirit in the document's
  // selection.
  actLayer_SpiritDelete->setEnabled(open && (layerLevel == TSceneTreeModel::lvSpirit ||
                                             std::any_of(selected.begin(), selected.end(), [](TKelUI* o) {
                                               return qobject_cast<TKelSpirit*>(o) != nullptr;
                                             })));
  const bool hasSpirit = std::any_of(selected.begin(), selected.end(),
                                     [](TKelUI* o) { return qobject_cast<TKelSpirit*>(o) != nullptr; });
  // Copy needs its tool to be registered and at least one spirit selected.
  actLayer_SpiritCopy->setEnabled(open && FTools.contains("actLayer_SpiritCopy") && hasSpirit);
  actLayer_SpiritPaste->setEnabled(open && FTools.contains("actLayer_SpiritPaste"));
  actLayer_SpiritPasteX->setEnabled(open && FTools.contains("actLayer_SpiritPasteX"));
  const bool hasLayers = project->RealLayerCount() > 0;
  actLayer_Find->setEnabled(open && hasLayers && FTools.contains("actLayer_Find"));
  actLayer_NullID->setEnabled(open && hasLayers && FTools.contains("actLayer_NullID"));
  // Resource lookup and reordering need exactly one selected object that is a TKelControl.
  TKelControl* single = selected.size() == 1 ? qobject_cast<TKelControl*>(selected.first()) : nullptr;
  const int type = single ? single->SpiritType() : -1;
  actLayer_SpiritLookRes->setEnabled(open && single && type != stText && type != stPanel);
  const bool orderable = open && single && single->Layer() &&
                         (activeLevel == TSceneTreeModel::lvSpirit || layerLevel == TSceneTreeModel::lvSpirit);
  // The position counts from 1 at the bottom. For example, with 5 spirits, position 5 disables top
  // and up, and position 1 disables down and bottom.
  const int position = single ? single->IndexOfLayer() : 0;
  const int count = single && single->Layer() ? single->Layer()->SpiritCount() : 0;
  actLayer_SpiritToTop->setEnabled(orderable && position < count);
  actLayer_SpiritToUp->setEnabled(orderable && position < count);
  actLayer_SpiritToDown->setEnabled(orderable && position > 1);
  actLayer_SpiritToBottom->setEnabled(orderable && position > 1);
  // The project-wide shifts need at least one real object of their kind.
  act_AllLayerOffset->setEnabled(open && project->RealLayerCount() > 0);
  act_AllGroupOffset->setEnabled(open && project->RealGroupCount() > 0);
  act_AllSpiritOffset->setEnabled(open && project->RealSpiritCount() > 0);
}

// ---------------------------------------------------------------- commands

void TfrmUILayerView::OpenLayers(const QList<TKelLayer*>& layers) {
  if (layers.isEmpty()) return;
  const QString text = KelMsgText(QStringLiteral("Wait_OpenLayer"));
  {
    // Windows stay disabled and the progress shows only inside this block. TCloseWait's destructor
    // closes the wait when the block ends, however it ends.
    TWindowsDisabled disabled;
    ShowProgress(text, layers.size());
    struct TCloseWait {
      ~TCloseWait() { CloseWait(); }
    } closeWait;
    for (TKelLayer* layer : layers) {
      // The step text is the layer's shown text with every '*' removed.
      StepProgress(text + QLatin1Char(' ') + layer->GetShowText().remove(QLatin1Char('*')), 1);
      FDoc->SetLayerOpen(layer, true);
    }
  }
  // With no current layer yet, the last listed layer becomes current, provided it did open.
  if (!FDoc->CurrentLayer() && layers.last()->IsOpen()) FDoc->SetCurrentLayer(layers.last());
}

void TfrmUILayerView::CloseLayers(const QList<TKelLayer*>& layers) {
  // Closing asks no question and shows no progress.
  for (TKelLayer* layer : layers) FDoc->SetLayerOpen(layer, false);
}

void TfrmUILayerView::DeleteLayers(const QList<TKelLayer*>& layers) {
  // Nothing happens with no layers or when the user declines.
  if (layers.isEmpty() || !AskYesNo({KelMsgText(QStringLiteral("AskDelAsk_Layer"))})) return;
  QList<TKelUI*> objects(layers.begin(), layers.end());
  TWindowsDisabled disabled;
  // The selection is cleared before the delete, so it never holds a deleted object.
  FDoc->ClearSelection();
  // The delete is one undo command covering every chosen layer.
  const TSceneOutcome outcome = FDoc->Push(new TDeleteObjectsCmd(*FDoc, objects));
  if (outcome.Failed()) ShowError(outcome.Message());
  // The designer refreshes for the layer that is current now.
  FDoc->SelectOnly(FDoc->CurrentLayer() ? static_cast<TKelUI*>(FDoc->CurrentLayer()) : FDoc->Project());
}

void TfrmUILayerView::DeleteSpirits(const QList<TKelSpirit*>& spirits) {
  // Nothing happens with no spirits or when the user declines.
  if (spirits.isEmpty() || !AskYesNo({KelMsgText(QStringLiteral("AskDelAsk_Spirit"))})) return;
  QList<TKelUI*> objects(spirits.begin(), spirits.end());
  {
    TWindowsDisabled disabled;
    FDoc->ClearSelection();
    const TSceneOutcome outcome = FDoc->Push(new TDeleteObjectsCmd(*FDoc, objects));
    if (outcome.Failed()) ShowError(outcome.Message());
  }
  // With no current layer, the selection stays empty after the delete.
  if (FDoc->CurrentLayer()) FDoc->SelectOnly(FDoc->CurrentLayer());
}

void TfrmUILayerView::Reorder(int where) {
  const QList<TKelUI*> selected = FDoc->SelectedObjects();
  auto* spirit = selected.size() == 1 ? qobject_cast<TKelControl*>(selected.first()) : nullptr;
  if (!spirit || !spirit->Layer()) return;
  const int position = spirit->IndexOfLayer() - 1;  // 0-based, 0 is drawn lowest
  const int count = spirit->Layer()->SpiritCount();
  int index = TReorderCmd::ToFront;
  switch (where) {
    case 0: index = TReorderCmd::ToFront; break;
    // For example, a spirit at IndexOfLayer 3 of 5 has position 2: up gives index 3, capped at 4,
    // and down gives 1, floored at 0.
    case 1: index = std::min(position + 1, count - 1); break;
    case 2: index = std::max(position - 1, 0); break;
    default: index = TReorderCmd::ToBack; break;
  }
  // The reorder is a single undoable command on the document's stack.
  const TSceneOutcome outcome = FDoc->Push(new TReorderCmd(*FDoc, {spirit}, index));
  if (outcome.Failed()) ShowError(outcome.Message());
}

void TfrmUILayerView::SetGroupsVisible(bool all, bool visible) {
  QList<TKelUI*> groups;
  if (all) {
    for (TKelGroup* group : FDoc->Project()->GroupTable())
      if (group) groups.append(group);
  } else {
    for (TKelUI* object : FDoc->SelectedObjects())
      if (qobject_cast<TKelGroup*>(object)) groups.append(object);
  }
  // All the groups change in one undoable Visible command; with no groups, nothing is pushed.
  if (!groups.isEmpty()) {
    const TSceneOutcome outcome =
        FDoc->Push(new TSetPropertyCmd(*FDoc, groups, QStringLiteral("Visible"), QVariant(visible)));
    if (outcome.Failed()) ShowError(outcome.Message());
  }
  // Only show-all and hide-all go on to the spirits that are in no group.
  if (!all) return;
  // Spirits in no group follow Show all and Hide all on the canvas only:
  // their own IsVisible stays as the user set it.
  for (TKelSpirit* object : FDoc->Project()->SpiritTable()) {
    auto* spirit = qobject_cast<TKelControl*>(object);
    // Skips objects that are not TKelControl, spirits in a group and spirits with nothing on the
    // canvas.
    if (!spirit || spirit->Group() || !spirit->HasCanvasItems()) continue;
    // Showing re-applies the spirit's own canvas flags, and hiding only hides its bitmap item.
    // Neither change is in the undo command.
    if (visible)
      spirit->ApplyCanvasFlags();
    else
      spirit->BitmapItem()->SetVisible(false);
  }
}

void TfrmUILayerView::ShiftAsked(const QList<TKelUI*>& objects) {
  if (objects.isEmpty()) return;
  int offset = 0;
  // A cancelled dialog or a zero offset changes nothing.
  if (!TdlgMoveOffset::Execute(offset, this) || offset == 0) return;
  ShiftIDs(objects, offset);
}

bool TfrmUILayerView::ShiftIDs(const QList<TKelUI*>& objects, int offset) {
  // Every object is checked before anything changes. The first failure shows an error and returns
  // false with no ID changed.
  if (objects.isEmpty() || offset == 0) return false;
  TKelProject* project = FDoc->Project();
  // A target ID held by another moving object is allowed, since that object moves too. For
  // example, shifting spirits 5 and 6 by +1: 5 to 6 passes because 6 is moving, and 6 to 7 fails
  // only if a spirit 7 stays.
  const QSet<TKelUI*> moving(objects.begin(), objects.end());
  QList<QPair<TKelUI*, int>> ids;
  for (TKelUI* object : objects) {
    const bool layer = qobject_cast<TKelLayer*>(object) != nullptr;
    const bool group = qobject_cast<TKelGroup*>(object) != nullptr;
    // The kind chooses the message keys, such as Layer in InvLayer_IdOversize, and the table in
    // which the new ID is checked.
    const QString kind = layer ? QStringLiteral("Layer") : group ? QStringLiteral("Group") : QStringLiteral("Spirit");
    const int id = object->ID() + offset;
    const QString idLine = QStringLiteral("ID:") + QString::number(object->ID());
    // New IDs must lie in 1..KelMaxID; the message shows the object's old ID.
    if (id < 1 || id > KelMaxID) {
      ShowError({KelMsgText(QStringLiteral("Inv%1_IdOversize").arg(kind)), idLine});
      return false;
    }
    TKelUI* holder = layer ? static_cast<TKelUI*>(project->LayerByID(id))
                     : group ? static_cast<TKelUI*>(project->GroupByID(id))
                             : static_cast<TKelUI*>(project->SpiritByID(id));
    if (holder && !moving.contains(holder)) {
      ShowError({KelMsgText(QStringLiteral("Inv%1_IDExist").arg(kind)), idLine});
      return false;
    }
    ids.append({object, id});
  }
  // All IDs change at once: no object holds another's ID at any moment.
  const TSceneOutcome outcome = FDoc->Push(new TChangeIDCmd(*FDoc, ids));
  if (outcome.Failed()) ShowError(outcome.Message());
  // True only when the pushed command reports a change.
  return outcome.Changed;
}

void TfrmUILayerView::FindSpirits(const QString& text) {
  const QString wanted = text.trimmed();
  // Blank text, including text of spaces only, changes nothing.
  if (wanted.isEmpty()) return;
  bool isNumber = false;
  const int id = wanted.toInt(&isNumber);
  QList<TKelUI*> found;
  for (TKelSpirit* spirit : FDoc->Project()->SpiritTable()) {
    if (!spirit) continue;
    // A spirit matches by exact ID when the text is a whole number, or by a name containing the
    // text in any case. For example, "12" finds spirit 12 and every name with "12" in it.
    if ((isNumber && spirit->ID() == id) || spirit->Name().contains(wanted, Qt::CaseInsensitive))
      found.append(spirit);
  }
  // The exact ID first: it gets the focus.
  std::stable_sort(found.begin(), found.end(), [&](TKelUI* a, TKelUI* b) {
    // true > false puts exact ID matches first. The stable sort keeps table order within each
    // part.
    return (isNumber && a->ID() == id) > (isNumber && b->ID() == id);
  });
  // When nothing matches, the selection stays as it was.
  if (!found.isEmpty()) FDoc->Select(found);
}

void TfrmUILayerView::ApplyLanguage() {
  TfrmBaseFloat::ApplyLanguage();
  // The filter box says what it finds.
  if (edtFilter) edtFilter->setPlaceholderText(edtFilter->toolTip());
}

void TfrmUILayerView::DoProjectClose() {
  TfrmBaseFloat::DoProjectClose();
  // clear() does not emit textEdited, so no search runs on the emptied box.
  edtFilter->clear();
}
