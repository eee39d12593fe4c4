/*
 * Builds the floating tool window of alignment, spacing, distribution and same-size buttons, plus
 * the snap settings for canvas drags. Each button's action turns the selected spirits into a list
 * of property edits through the design-tool helpers. Apply pushes that list as a single
 * TSetPropertyCmd on the scene document, so one button press is one undo step. UpdateActions
 * enables the buttons by project state and selection count. It runs on selection and document
 * changes and again just before each handler. The snap controls and TDesignTools' snap settings
 * mirror each other, with signal blockers keeping the two directions from feeding back.
 */
#include "design/ui/uSpiritTool.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "design/ui/uDesignTools.h"
#include "model/commands/uSetPropertyCmd.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "shell/uAppContext.h"

namespace {

// The button pictures: drawn for the horizontal row and mirrored across
// the diagonal for the vertical one.
enum TPicture { pLeft, pRight, pCentre, pSpace, pSpace2, pCentres, pSameW, pSameH, pSameSize };

// Draws each icon once for the horizontal row. For the vertical row, the transform (0,1,1,0) swaps
// x and y, so the left bar at x=2 becomes a top bar at y=2.
QIcon Picture(TPicture picture, bool vertical) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  if (vertical) p.setTransform(QTransform(0, 1, 1, 0, 0, 0));
  const QColor box(70, 110, 180), line(40, 40, 40);
  auto rect = [&](int x, int y, int w, int h) {
    p.fillRect(x, y, w, h, box);
  };
  auto bar = [&](int x) { p.fillRect(x, 1, 1, 14, line); };
  switch (picture) {
    case pLeft: bar(2); rect(3, 3, 10, 4); rect(3, 9, 6, 4); break;
    case pRight: bar(13); rect(3, 3, 10, 4); rect(7, 9, 6, 4); break;
    case pCentre: bar(8); rect(3, 3, 11, 4); rect(5, 9, 7, 4); break;
    case pSpace: rect(1, 4, 3, 8); rect(6, 4, 4, 8); rect(12, 4, 3, 8); break;
    case pSpace2: rect(1, 4, 3, 8); rect(6, 4, 3, 8); rect(11, 4, 3, 8); p.fillRect(4, 14, 2, 1, line); p.fillRect(9, 14, 2, 1, line); break;
    case pCentres: rect(1, 5, 3, 6); rect(6, 3, 4, 10); rect(12, 6, 3, 4); p.fillRect(2, 14, 1, 2, line); p.fillRect(8, 14, 1, 2, line); p.fillRect(13, 14, 1, 2, line); break;
    case pSameW: rect(3, 2, 10, 5); rect(3, 9, 10, 5); break;
    case pSameH: rect(2, 3, 5, 10); rect(9, 3, 5, 10); break;
    case pSameSize: rect(1, 3, 6, 10); rect(9, 3, 6, 10); p.fillRect(1, 14, 14, 1, line); break;
  }
  return QIcon(pixmap);
}

// Creates the fixed-width spin boxes used for the two distances and the grid size.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  spin->setFixedWidth(56);
  return spin;
}

}  // namespace

TfrmUISpiritTool::TfrmUISpiritTool(TSceneDocument& doc, TDesignTools& tools, QWidget* owner)
    : TfrmBaseFloat(owner), FDoc(doc), FTools(tools) {
  setObjectName(QStringLiteral("frmUISpiritTool"));
  setWindowTitle(QStringLiteral("辅助设计工具栏"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  pageSpiritTool = new QTabWidget(this);
  pageSpiritTool->setObjectName(QStringLiteral("pageSpiritTool"));
  pageSpiritTool->setTabsClosable(true);
  // The close button hides the tool; the page stays.
  connect(pageSpiritTool, &QTabWidget::tabCloseRequested, this, [this] { ToggleVisible(); });
  outer->addWidget(pageSpiritTool);
  auto* page = new QWidget(pageSpiritTool);
  page->setObjectName(QStringLiteral("tabLayout"));
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(2);
  pageSpiritTool->addTab(page, QStringLiteral("对齐"));

  // Wraps each handler so that UpdateActions re-evaluates every button's enabled state before the
  // edits are computed.
  auto action = [this](const char* name, const QString& hint, TPicture picture, bool vertical, auto handler) {
    auto* a = new QAction(Picture(picture, vertical), hint, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, handler] {
      UpdateActions();
      handler();
    });
    return a;
  };
  auto button = [&](const char* name, QAction* a, int row, int column) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(a);
    b->setAutoRaise(true);
    b->setFixedSize(23, 22);
    grid->addWidget(b, row, column);
  };
  // The spacing actions need the spirits ordered along their axis, so these produce the selection
  // sorted by position.
  const auto byX = [this] { return SpiritsByPosition(SelectedSpirits(), Qt::Horizontal); };
  const auto byY = [this] { return SpiritsByPosition(SelectedSpirits(), Qt::Vertical); };
  // The undo keys are turned into the command's caption by SceneCommandText. Each family of
  // buttons shares one key.
  const QString align = QStringLiteral("Undo_Align"), space = QStringLiteral("Undo_Spacing"),
                size = QStringLiteral("Undo_SameSize");

  actAlignLeft = action("actAlignLeft", QStringLiteral("左对齐"), pLeft, false,
                        [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::Left), align); });
  actAlignRight = action("actAlignRight", QStringLiteral("右对齐"), pRight, false,
                         [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::Right), align); });
  actAlignHorzCenter = action("actAlignHorzCenter", QStringLiteral("横向中间对齐"), pCentre, false,
                              [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::HorzCenter), align); });
  actAlignHorzSameSpace = action("actAlignHorzSameSpace", QStringLiteral("横向等间距"), pSpace, false,
                                 [=, this] { Apply(EqualSpacingEdits(byX(), Qt::Horizontal), space); });
  // The distance is read from the spin box when the action fires, not when the action is built.
  actAlignHorzSameSpace2 = action("actAlignHorzSameSpace2", QStringLiteral("横向等间距？"), pSpace2, false, [=, this] {
    Apply(SpacingByDistanceEdits(byX(), Qt::Horizontal, spedtHorzSpace->value()), space);
  });
  actAlignTop = action("actAlignTop", QStringLiteral("上对齐"), pLeft, true,
                       [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::Top), align); });
  actAlignBottom = action("actAlignBottom", QStringLiteral("下对齐"), pRight, true,
                          [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::Bottom), align); });
  actAlignVertCenter = action("actAlignVertCenter", QStringLiteral("纵向中间对齐"), pCentre, true,
                              [=, this] { Apply(AlignEdits(SelectedSpirits(), TAlignKind::VertCenter), align); });
  actAlignVertSameSpace = action("actAlignVertSameSpace", QStringLiteral("纵向等间距"), pSpace, true,
                                 [=, this] { Apply(EqualSpacingEdits(byY(), Qt::Vertical), space); });
  actAlignVertSameSpace2 = action("actAlignVertSameSpace2", QStringLiteral("纵向等间距？"), pSpace2, true, [=, this] {
    Apply(SpacingByDistanceEdits(byY(), Qt::Vertical, spedtVertSpace->value()), space);
  });
  // Distributing centres orders by centre position, not by edge, so spirits of different sizes are
  // spread evenly by their middles.
  actDistributeHorzCenters = action("actDistributeHorzCenters", QStringLiteral("横向按中心均匀分布"), pCentres, false, [=, this] {
    Apply(DistributeCentresEdits(SpiritsByCentre(SelectedSpirits(), Qt::Horizontal), Qt::Horizontal), space);
  });
  actDistributeVertCenters = action("actDistributeVertCenters", QStringLiteral("纵向按中心均匀分布"), pCentres, true, [=, this] {
    Apply(DistributeCentresEdits(SpiritsByCentre(SelectedSpirits(), Qt::Vertical), Qt::Vertical), space);
  });
  actSameWidth = action("actSameWidth", QStringLiteral("相同宽度"), pSameW, false,
                        [=, this] { Apply(SameSizeEdits(SelectedSpirits(), TSizeKind::Width), size); });
  actSameHeight = action("actSameHeight", QStringLiteral("相同高度"), pSameH, false,
                         [=, this] { Apply(SameSizeEdits(SelectedSpirits(), TSizeKind::Height), size); });
  actSameSize = action("actSameSize", QStringLiteral("相同尺寸"), pSameSize, false,
                       [=, this] { Apply(SameSizeEdits(SelectedSpirits(), TSizeKind::Both), size); });

  // Whole numbers without limits: a negative distance overlaps the spirits.
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  spedtHorzSpace = MakeSpin(page, "spedtHorzSpace", lo, hi, 0);
  spedtVertSpace = MakeSpin(page, "spedtVertSpace", lo, hi, 0);
  button("btnLeft", actAlignLeft, 0, 0);
  button("btnRight", actAlignRight, 0, 1);
  button("btnHorzCenter", actAlignHorzCenter, 0, 2);
  button("btnHorzSameSpace", actAlignHorzSameSpace, 0, 3);
  grid->addWidget(spedtHorzSpace, 0, 4);
  button("btnHorzSameSpace2", actAlignHorzSameSpace2, 0, 5);
  button("btnTop", actAlignTop, 1, 0);
  button("btnBottom", actAlignBottom, 1, 1);
  button("btnVertCenter", actAlignVertCenter, 1, 2);
  button("btnVertSameSpace", actAlignVertSameSpace, 1, 3);
  grid->addWidget(spedtVertSpace, 1, 4);
  button("btnVertSameSpace2", actAlignVertSameSpace2, 1, 5);
  button("btnHorzCenters", actDistributeHorzCenters, 2, 0);
  button("btnVertCenters", actDistributeVertCenters, 2, 1);
  button("btnSameWidth", actSameWidth, 2, 2);
  button("btnSameHeight", actSameHeight, 2, 3);
  button("btnSameSize", actSameSize, 2, 5);

  // Snapping of canvas drags.
  auto* snapRow = new QHBoxLayout;
  chkSnapGrid = new QCheckBox(QStringLiteral("网格"), page);
  chkSnapGrid->setObjectName(QStringLiteral("chkSnapGrid"));
  // The lowest grid size of 2 matches the minimum that the overlay enforces in SetGrid.
  spedtGridSize = MakeSpin(page, "spedtGridSize", 2, 1000, 10);
  chkSnapSpirits = new QCheckBox(QStringLiteral("吸附精灵"), page);
  chkSnapSpirits->setObjectName(QStringLiteral("chkSnapSpirits"));
  snapRow->addWidget(chkSnapGrid);
  snapRow->addWidget(spedtGridSize);
  snapRow->addWidget(chkSnapSpirits);
  snapRow->addStretch();
  grid->addLayout(snapRow, 3, 0, 1, 7);
  grid->setColumnStretch(6, 1);
  grid->setRowStretch(4, 1);
  // The controls are filled before their change signals are connected, and ShowSnapSettings blocks
  // signals anyway. This keeps the initial fill from writing back into the settings.
  ShowSnapSettings();
  connect(chkSnapGrid, &QCheckBox::toggled, this, &TfrmUISpiritTool::SnapControlsChanged);
  connect(chkSnapSpirits, &QCheckBox::toggled, this, &TfrmUISpiritTool::SnapControlsChanged);
  connect(spedtGridSize, &QSpinBox::valueChanged, this, &TfrmUISpiritTool::SnapControlsChanged);
  // Snap settings changed elsewhere, such as by another window, are shown in these controls.
  connect(&FTools, &TDesignTools::SnapChanged, this, &TfrmUISpiritTool::ShowSnapSettings);

  // The pair actions need at least two selected objects, and the three-actions need at least
  // three. With exactly two selected, equal spacing and centre distribution stay disabled, while
  // aligning and same-size work.
  FPairActions = {actAlignLeft, actAlignRight, actAlignHorzCenter, actAlignHorzSameSpace2,
                  actAlignTop, actAlignBottom, actAlignVertCenter, actAlignVertSameSpace2,
                  actSameWidth, actSameHeight, actSameSize};
  FThreeActions = {actAlignHorzSameSpace, actAlignVertSameSpace, actDistributeHorzCenters,
                   actDistributeVertCenters};
  // Lets Enter in a distance box apply that box's spacing action directly (see eventFilter).
  spedtHorzSpace->installEventFilter(this);
  spedtVertSpace->installEventFilter(this);
  connect(&FDoc, &TSceneDocument::SelectionChanged, this, &TfrmUISpiritTool::UpdateActions);
  connect(&FDoc, &TSceneDocument::Changed, this, &TfrmUISpiritTool::UpdateActions);
  // Sets the initial enabled states, so with no project open every button starts disabled.
  UpdateActions();
  FinishCreate();
}

// Keeps only the objects that cast to TKelSpirit, in the order the document reports the selection.
// Other design objects are skipped.
QList<TKelSpirit*> TfrmUISpiritTool::SelectedSpirits() const {
  QList<TKelSpirit*> spirits;
  for (TKelUI* object : FDoc.SelectedObjects())
    if (auto* spirit = qobject_cast<TKelSpirit*>(object)) spirits.append(spirit);
  return spirits;
}

void TfrmUISpiritTool::UpdateActions() {
  const TKelUISelectionList& selection = FDoc.Selection();
  const bool open = ProjectState() == psNew || ProjectState() == psOpened;
  // Only the first selected object is tested for being a spirit. The edit helpers then receive
  // only the spirits that SelectedSpirits keeps.
  const bool ok = open && selection.Count() > 1 && qobject_cast<TKelSpirit*>(selection[0]);
  for (QAction* a : FPairActions) a->setEnabled(ok);
  for (QAction* a : FThreeActions) a->setEnabled(ok && selection.Count() > 2);
}

// An empty edit list pushes nothing, so no empty step is added to the undo history. A failed push
// is reported through ShowError instead.
void TfrmUISpiritTool::Apply(const QList<TPropertyEdit>& edits, const QString& undoKey) {
  if (edits.isEmpty()) return;
  const TSceneOutcome outcome = FDoc.Push(new TSetPropertyCmd(FDoc, edits, SceneCommandText(undoKey)));
  if (outcome.Failed()) ShowError(outcome.Message());
}

// Return or Enter in either distance spin box runs that row's distance action and consumes the
// key. All other keys and widgets go to the base class filter.
bool TfrmUISpiritTool::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QAction* distance = watched == spedtHorzSpace ? actAlignHorzSameSpace2
                          : watched == spedtVertSpace ? actAlignVertSameSpace2 : nullptr;
      if (distance) {
        // interpretText commits digits that were typed but not yet accepted, so the action uses
        // the number on screen.
        static_cast<QSpinBox*>(watched)->interpretText();
        UpdateActions();
        // The enabled state is refreshed first, so Enter does nothing when the selection no longer
        // allows the action.
        if (distance->isEnabled()) distance->trigger();
        return true;
      }
    }
  }
  return TfrmBaseFloat::eventFilter(watched, event);
}

void TfrmUISpiritTool::showEvent(QShowEvent* event) {
  // Docked, the page carries the close button; floating, the window's own does.
  pageSpiritTool->setTabsClosable(IsDocked());
  TfrmBaseFloat::showEvent(event);
}

void TfrmUISpiritTool::Float() {
  const bool wasDocked = IsDocked();
  TfrmBaseFloat::Float();
  // The window grows by 8 pixels in width and 34 in height only on a change from docked to
  // floating.
  if (wasDocked && IsFloating()) resize(width() + 8, height() + 34);
}

void TfrmUISpiritTool::SnapControlsChanged() {
  // The current settings are copied first, so any settings fields without a control here keep
  // their values.
  TSnapSettings settings = FTools.Snap();
  settings.GridOn = chkSnapGrid->isChecked();
  settings.GridSize = spedtGridSize->value();
  settings.ToSpirits = chkSnapSpirits->isChecked();
  FTools.SetSnap(settings);
}

void TfrmUISpiritTool::ShowSnapSettings() {
  const TSnapSettings& settings = FTools.Snap();
  // The blockers keep these setters from firing SnapControlsChanged, which would write the same
  // values straight back to TDesignTools.
  const QSignalBlocker a(chkSnapGrid), b(chkSnapSpirits), c(spedtGridSize);
  chkSnapGrid->setChecked(settings.GridOn);
  chkSnapSpirits->setChecked(settings.ToSpirits);
  spedtGridSize->setValue(settings.GridSize);
}

// A new or opened project always starts on the first page.
void TfrmUISpiritTool::DoProjectNew() { pageSpiritTool->setCurrentIndex(0); }

void TfrmUISpiritTool::DoProjectOpen(const QString&) { pageSpiritTool->setCurrentIndex(0); }

// After the base class handles closing, both distances return to 0, so the next project starts
// without an offset.
void TfrmUISpiritTool::DoProjectClose() {
  TfrmBaseFloat::DoProjectClose();
  spedtHorzSpace->setValue(0);
  spedtVertSpace->setValue(0);
}
