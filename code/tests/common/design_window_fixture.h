#pragma once
// The design window docked in a tab, as the main window holds it, in a
// throw-away scene. A test's own fixture docks the companions it needs and
// then shows the tabs.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QUndoStack>

#include "common/scene_fixture.h"
#include "design/ui/uUIDesign.h"
#include "model/uSceneDocument.h"

class TDesignWindowFixture : public TSceneFixture {
 public:
  explicit TDesignWindowFixture(QSize size = QSize(1100, 800)) {
    tabs.resize(size);
    page = new QWidget;
    tabs.addTab(page, "Scene");
    window = new TfrmUIDesign;
    window->EmbedInto(page);
  }

  // Docks a companion window into its panel of the design window.
  template <class TCompanion>
  TCompanion* Dock(TCompanion* companion, QWidget* panel) {
    companion->EmbedInto(panel);
    window->AddCompanion(companion);
    return companion;
  }

  // A new project, named after its folder as the project commands name it.
  bool New() {
    const bool ok = window->NewProject();
    window->Project()->SetName(QFileInfo(QDir::cleanPath(project)).fileName());
    SetProjectState(psNew);
    QCoreApplication::processEvents();
    return ok;
  }
  void Key(int key, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyPress, key, mods);
    window->CanvasKey(&event);
  }
  TKelProject& P() const { return *window->Project(); }
  TSceneDocument& D() const { return *window->Document(); }
  int Steps() const { return D().UndoStack()->count(); }

  QTabWidget tabs;
  QWidget* page;
  TfrmUIDesign* window;
};
