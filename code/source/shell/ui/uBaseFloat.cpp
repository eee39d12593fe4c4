/*
 * Tool windows that sit docked in a tab page or panel of the main window, float above it as tool
 * windows, or hide. The work windows derived from them add an edited marker to their tab caption
 * and answer the project commands. EmbedInto records the home container and optional splitter;
 * Dock, Float and HideByUser then move the window and keep the container's tab, host panel and
 * splitter shown only while something is in them. FWantVisible records whether the user wants the
 * window shown. One context menu holds the three docking actions, and it is refreshed each time it
 * opens.
 */
#include "shell/ui/uBaseFloat.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/ui/uApplyTables.h"

namespace {

const QString kEditedMarker = QStringLiteral(" *");

// True as soon as one tab is visible; SetContainerVisible hides the host panel and splitter only
// when this is false.
bool AnyTabVisible(const QTabWidget* tabs) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) return true;
  return false;
}

// The object name lets lookups by name, such as QObject::findChild, reach the action.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption) {
  auto* a = new QAction(caption, parent);
  a->setObjectName(QLatin1String(name));
  a->setCheckable(false);
  return a;
}

}  // namespace

// With an owner the window starts as a tool window kept above it; without one it gets default
// flags. The captions stored at the end are the untranslated texts that ApplyLanguage restores
// before each language switch.
TfrmBaseFloat::TfrmBaseFloat(QWidget* owner)
    : TfrmBase(owner, owner ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::WindowFlags()),
      FActDock(MakeAction(this, "actDock", tr("Dock"))),
      FActFloat(MakeAction(this, "actFloat", tr("Float"))),
      FActHide(MakeAction(this, "actHide", tr("Hide"))),
      FPmDock(new QMenu(this)) {
  FPmDock->setObjectName(QStringLiteral("pmDock"));
  FPmDock->addAction(FActDock);
  FPmDock->addAction(FActFloat);
  FPmDock->addAction(FActHide);
  connect(FActDock, &QAction::triggered, this, &TfrmBaseFloat::Dock);
  connect(FActFloat, &QAction::triggered, this, &TfrmBaseFloat::Float);
  connect(FActHide, &QAction::triggered, this, &TfrmBaseFloat::HideByUser);
  connect(FPmDock, &QMenu::aboutToShow, this, &TfrmBaseFloat::UpdateActions);
  FDockCaption = FActDock->text();
  FFloatCaption = FActFloat->text();
  FHideCaption = FActHide->text();
}

// The home must be stored before Dock, which does nothing while FHomeContainer is null.
void TfrmBaseFloat::EmbedInto(QWidget* container, QWidget* splitter) {
  FHomeContainer = container;
  FHomeSplitter = splitter;
  Dock();
}

// For a tab page, only its tab is shown or hidden. For example, with two visible tabs, hiding one
// leaves the host and splitter up; hiding the second hides them too. Showing always raises the
// host and splitter and selects the tab.
void TfrmBaseFloat::SetContainerVisible(QWidget* container, bool visible) {
  if (!container) return;
  int index = -1;
  // TabOfPage reports the tab control that holds the container as a page, and its page index.
  if (QTabWidget* tabs = TabOfPage(container, &index)) {
    tabs->setTabVisible(index, visible);
    // The panel holding the tab control follows its tabs; a top-level window
    // holding it directly is shown and hidden by its own commands only.
    QWidget* host = tabs->parentWidget();
    if (host && host->isWindow()) host = nullptr;
    if (visible) {
      if (host) host->show();
      if (FHomeSplitter) FHomeSplitter->show();
      tabs->setCurrentIndex(index);
    } else if (!AnyTabVisible(tabs)) {
      if (host) host->hide();
      if (FHomeSplitter) FHomeSplitter->hide();
    }
    return;
  }
  // A container that is not a tab page is shown or hidden directly, with its splitter.
  container->setVisible(visible);
  if (FHomeSplitter) FHomeSplitter->setVisible(visible);
}

// The container is touched only when docked; Float already hid it, so a floating window's home
// stays hidden.
void TfrmBaseFloat::ToggleVisible() {
  const bool visible = !isVisible();
  setVisible(visible);
  FWantVisible = visible;
  if (!IsFloating()) SetContainerVisible(parentWidget(), visible);
}

// Only a floating window is hidden at project close; a docked one stays in its container.
void TfrmBaseFloat::DoProjectClose() {
  if (IsFloating() && isVisible()) hide();
}

// setParent turns the window into a plain child and hides it, so the call to show below is
// required. A layout with no margins or spacing is created on demand so that the window fills the
// container.
void TfrmBaseFloat::Dock() {
  if (!FHomeContainer) return;
  setParent(FHomeContainer, Qt::Widget);
  if (!FHomeContainer->layout()) {
    auto* layout = new QVBoxLayout(FHomeContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  FHomeContainer->layout()->addWidget(this);
  show();
  SetContainerVisible(FHomeContainer, true);
}

// The container's screen rectangle is taken before the widget leaves its layout, so the floating
// window opens exactly where it sat. A second call while floating does nothing.
void TfrmBaseFloat::Float() {
  if (!FHomeContainer || IsFloating()) return;
  const QRect area(FHomeContainer->mapToGlobal(QPoint(0, 0)), FHomeContainer->size());
  if (FHomeContainer->layout()) FHomeContainer->layout()->removeWidget(this);
  // A tool window of the main window stays above it while floating.
  setParent(FHomeContainer->window(), Qt::Tool | Qt::WindowStaysOnTopHint);
  setGeometry(area);
  show();
  SetContainerVisible(FHomeContainer, false);
}

// hide() raises no close event, so the wish is cleared here explicitly.
void TfrmBaseFloat::HideByUser() {
  hide();
  FWantVisible = false;
  SetContainerVisible(FHomeContainer, false);
}

// Dock is enabled only when floating or undocked with a home, Float only when docked, and Hide
// only while visible. The check marks show the current state.
void TfrmBaseFloat::UpdateActions() {
  const bool docked = IsDocked();
  FActDock->setEnabled(!docked && FHomeContainer);
  FActFloat->setEnabled(docked);
  FActHide->setEnabled(isVisible());
  FActDock->setCheckable(true);
  FActFloat->setCheckable(true);
  FActDock->setChecked(docked);
  FActFloat->setChecked(IsFloating());
}

// Example: the plain "Dock" plus window title "Layers" becomes "Dock Layers". The next switch
// restores "Dock" first, so the base table sees plain texts and the title is never appended twice.
void TfrmBaseFloat::ApplyLanguage() {
  // Start from the plain captions so that repeated switches don't pile up.
  FActDock->setText(FDockCaption);
  FActFloat->setText(FFloatCaption);
  FActHide->setText(FHideCaption);
  TfrmBase::ApplyLanguage();
  FDockCaption = FActDock->text();
  FFloatCaption = FActFloat->text();
  FHideCaption = FActHide->text();
  // The suffix is built after the base call, so it carries the window title in the new language.
  const QString suffix = QStringLiteral(" ") + windowTitle();
  FActDock->setText(FDockCaption + suffix);
  FActFloat->setText(FFloatCaption + suffix);
  FActHide->setText(FHideCaption + suffix);
}

void TfrmBaseFloat::showEvent(QShowEvent* event) {
  FWantVisible = true;
  TfrmBase::showEvent(event);
}

void TfrmBaseFloat::closeEvent(QCloseEvent* event) {
  FWantVisible = false;
  TfrmBase::closeEvent(event);
}

// The menu opens at the cursor with the actions' states brought up to date.
void TfrmBaseFloat::contextMenuEvent(QContextMenuEvent* event) {
  UpdateActions();
  FPmDock->popup(event->globalPos());
}

TfrmBaseChild::TfrmBaseChild(QWidget* owner) : TfrmBaseFloat(owner) {}

// Uses the tab text when the home is a tab page, otherwise the container's window title; empty
// when there is no home.
QString TfrmBaseChild::ContainerCaption() const {
  int index = -1;
  if (QTabWidget* tabs = TabOfPage(HomeContainer(), &index)) return tabs->tabText(index);
  return HomeContainer() ? HomeContainer()->windowTitle() : QString();
}

void TfrmBaseChild::SetContainerCaption(const QString& text) {
  int index = -1;
  if (QTabWidget* tabs = TabOfPage(HomeContainer(), &index))
    tabs->setTabText(index, text);
  else if (HomeContainer())
    HomeContainer()->setWindowTitle(text);
}

// Example: "Scene" becomes "Scene *". The contains check keeps a repeated true from giving "Scene
// * *", and false removes every " *".
void TfrmBaseChild::SetIsEdited(bool flag) {
  FIsEdited = flag;
  const QString caption = ContainerCaption();
  if (flag) {
    if (!caption.contains(kEditedMarker)) SetContainerCaption(caption + kEditedMarker);
  } else {
    QString plain = caption;
    SetContainerCaption(plain.remove(kEditedMarker));
  }
}

bool TfrmBaseChild::NewProject() {
  show();
  return true;
}

// The folder is not used here; the window is only shown.
bool TfrmBaseChild::OpenProject(const QString& folder) {
  Q_UNUSED(folder);
  show();
  return true;
}

bool TfrmBaseChild::SaveProject() {
  SetIsEdited(false);
  return true;
}

// Hides the window and drops the edited marker from its caption.
bool TfrmBaseChild::CloseProject() {
  hide();
  SetIsEdited(false);
  return true;
}
