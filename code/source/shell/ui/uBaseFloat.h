#pragma once
// Tool windows that live docked in a tab or panel of the main window and can
// be floated above it or hidden; and, derived from them, the work windows
// that each own one part of the project.
#include <QPointer>
#include <QString>

#include "shell/uWorkPart.h"
#include "shell/ui/uBaseForm.h"

class QAction;
class QMenu;

class TfrmBaseFloat : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmBaseFloat(QWidget* owner = nullptr);

  // The tab page or panel the window docks into, and the splitter shown and
  // hidden with it (may be null).
  QWidget* HomeContainer() const { return FHomeContainer; }
  QWidget* HomeSplitter() const { return FHomeSplitter; }
  void SetHomeSplitter(QWidget* splitter) { FHomeSplitter = splitter; }
  // True after the window was shown, false after the user closed or hid it.
  bool WantVisible() const { return FWantVisible; }
  void SetWantVisible(bool want) { FWantVisible = want; }

  bool IsDocked() const { return FHomeContainer && !isWindow(); }
  bool IsFloating() const { return isWindow(); }

  // Docks the window into `container` (filling it) and shows it; the part
  // of CreateEmbedded every docked window class shares.
  void EmbedInto(QWidget* container, QWidget* splitter = nullptr);

  // Shows or hides the container together with its tab and splitter.
  void SetContainerVisible(QWidget* container, bool visible);
  void ToggleVisible();

  // Posts pending in-place edits of the window's grids.
  virtual void CommitEdits() {}
  // Called by the owning work window at the matching project command.
  virtual void DoProjectNew() {}
  virtual void DoProjectOpen(const QString& folder) { Q_UNUSED(folder); }
  virtual void DoProjectSave() {}
  virtual void DoProjectClose();

  void Dock();
  // Virtual: a window may size itself differently once it floats.
  virtual void Float();
  void HideByUser();

  QAction* ActDock() const { return FActDock; }
  QAction* ActFloat() const { return FActFloat; }
  QAction* ActHide() const { return FActHide; }
  QMenu* DockMenu() const { return FPmDock; }

  // Appends the window's caption to the three docking actions.
  void ApplyLanguage() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void UpdateActions();
  QPointer<QWidget> FHomeContainer;
  QPointer<QWidget> FHomeSplitter;
  bool FWantVisible = false;
  QAction* FActDock;
  QAction* FActFloat;
  QAction* FActHide;
  QMenu* FPmDock;
  QString FDockCaption, FFloatCaption, FHideCaption;  // before the window caption was added
};

// A work window: owns one part of the project and takes part in the project
// commands. Each lifecycle operation returns true on success; on failure the
// window has shown its own message. Overrides call the base after their own
// successful work.
class TfrmBaseChild : public TfrmBaseFloat, public TWorkPart {
  Q_OBJECT
  Q_PROPERTY(bool IsEdited READ IsEdited WRITE SetIsEdited)
 public:
  explicit TfrmBaseChild(QWidget* owner = nullptr);

  bool IsEdited() const override { return FIsEdited; }
  // Stores the flag; the tab caption carries " *" exactly while it is set.
  void SetIsEdited(bool flag);

  bool NewProject() override;                       // shows the window
  bool OpenProject(const QString& folder) override;  // shows the window
  bool SaveProject() override;                      // clears IsEdited
  bool CloseProject() override;                     // hides, clears IsEdited
  bool BuildOutput() override { return true; }
  virtual void ActivateView() {}
  void CommitEdits() override {}

  // Text of the tab (or container) the window docks into.
  QString ContainerCaption() const;
  void SetContainerCaption(const QString& text);

 private:
  bool FIsEdited = false;
};
