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

bool AnyTabVisible(const QTabWidget* tabs) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) return true;
  return false;
}

QAction* MakeAction(QObject* parent, const char* name, const QString& caption) {
  auto* a = new QAction(caption, parent);
  a->setObjectName(QLatin1String(name));
  a->setCheckable(false);
  return a;
}

}  // namespace

TfrmBaseFloat::TfrmBaseFloat(QWidget* owner)
    : TfrmBase(owner, owner ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::WindowFlags()),
      actDock_(MakeAction(this, "actDock", tr("Dock"))),
      actFloat_(MakeAction(this, "actFloat", tr("Float"))),
      actHide_(MakeAction(this, "actHide", tr("Hide"))),
      pmDock_(new QMenu(this)) {
  pmDock_->setObjectName(QStringLiteral("pmDock"));
  pmDock_->addAction(actDock_);
  pmDock_->addAction(actFloat_);
  pmDock_->addAction(actHide_);
  connect(actDock_, &QAction::triggered, this, &TfrmBaseFloat::Dock);
  connect(actFloat_, &QAction::triggered, this, &TfrmBaseFloat::Float);
  connect(actHide_, &QAction::triggered, this, &TfrmBaseFloat::HideByUser);
  connect(pmDock_, &QMenu::aboutToShow, this, &TfrmBaseFloat::UpdateActions);
  dockCaption_ = actDock_->text();
  floatCaption_ = actFloat_->text();
  hideCaption_ = actHide_->text();
}

void TfrmBaseFloat::EmbedInto(QWidget* container, QWidget* splitter) {
  homeContainer_ = container;
  homeSplitter_ = splitter;
  Dock();
}

void TfrmBaseFloat::SetContainerVisible(QWidget* container, bool visible) {
  if (!container) return;
  int index = -1;
  if (QTabWidget* tabs = TabOfPage(container, &index)) {
    tabs->setTabVisible(index, visible);
    // The panel holding the tab control follows its tabs; a top-level window
    // holding it directly is shown and hidden by its own commands only.
    QWidget* host = tabs->parentWidget();
    if (host && host->isWindow()) host = nullptr;
    if (visible) {
      if (host) host->show();
      if (homeSplitter_) homeSplitter_->show();
      tabs->setCurrentIndex(index);
    } else if (!AnyTabVisible(tabs)) {
      if (host) host->hide();
      if (homeSplitter_) homeSplitter_->hide();
    }
    return;
  }
  container->setVisible(visible);
  if (homeSplitter_) homeSplitter_->setVisible(visible);
}

void TfrmBaseFloat::ToggleVisible() {
  const bool visible = !isVisible();
  setVisible(visible);
  wantVisible_ = visible;
  if (!IsFloating()) SetContainerVisible(parentWidget(), visible);
}

void TfrmBaseFloat::DoProjectClose() {
  if (IsFloating() && isVisible()) hide();
}

void TfrmBaseFloat::Dock() {
  if (!homeContainer_) return;
  setParent(homeContainer_, Qt::Widget);
  if (!homeContainer_->layout()) {
    auto* layout = new QVBoxLayout(homeContainer_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  homeContainer_->layout()->addWidget(this);
  show();
  SetContainerVisible(homeContainer_, true);
}

void TfrmBaseFloat::Float() {
  if (!homeContainer_ || IsFloating()) return;
  const QRect area(homeContainer_->mapToGlobal(QPoint(0, 0)), homeContainer_->size());
  if (homeContainer_->layout()) homeContainer_->layout()->removeWidget(this);
  // A tool window of the main window stays above it while floating.
  setParent(homeContainer_->window(), Qt::Tool | Qt::WindowStaysOnTopHint);
  setGeometry(area);
  show();
  SetContainerVisible(homeContainer_, false);
}

void TfrmBaseFloat::HideByUser() {
  hide();
  wantVisible_ = false;
  SetContainerVisible(homeContainer_, false);
}

void TfrmBaseFloat::UpdateActions() {
  const bool docked = IsDocked();
  actDock_->setEnabled(!docked && homeContainer_);
  actFloat_->setEnabled(docked);
  actHide_->setEnabled(isVisible());
  actDock_->setCheckable(true);
  actFloat_->setCheckable(true);
  actDock_->setChecked(docked);
  actFloat_->setChecked(IsFloating());
}

void TfrmBaseFloat::ApplyLanguage() {
  // Start from the plain captions so that repeated switches don't pile up.
  actDock_->setText(dockCaption_);
  actFloat_->setText(floatCaption_);
  actHide_->setText(hideCaption_);
  TfrmBase::ApplyLanguage();
  dockCaption_ = actDock_->text();
  floatCaption_ = actFloat_->text();
  hideCaption_ = actHide_->text();
  const QString suffix = QStringLiteral(" ") + windowTitle();
  actDock_->setText(dockCaption_ + suffix);
  actFloat_->setText(floatCaption_ + suffix);
  actHide_->setText(hideCaption_ + suffix);
}

void TfrmBaseFloat::showEvent(QShowEvent* event) {
  wantVisible_ = true;
  TfrmBase::showEvent(event);
}

void TfrmBaseFloat::closeEvent(QCloseEvent* event) {
  wantVisible_ = false;
  TfrmBase::closeEvent(event);
}

void TfrmBaseFloat::contextMenuEvent(QContextMenuEvent* event) {
  UpdateActions();
  pmDock_->popup(event->globalPos());
}

TfrmBaseChild::TfrmBaseChild(QWidget* owner) : TfrmBaseFloat(owner) {}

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

void TfrmBaseChild::SetIsEdited(bool flag) {
  isEdited_ = flag;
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

bool TfrmBaseChild::OpenProject(const QString& folder) {
  Q_UNUSED(folder);
  show();
  return true;
}

bool TfrmBaseChild::SaveProject() {
  SetIsEdited(false);
  return true;
}

bool TfrmBaseChild::CloseProject() {
  hide();
  SetIsEdited(false);
  return true;
}
