// The layer view on a large scene: 9,999 spirits in 100 open layers (the
// first layer holds 1,000 of them, every spirit is in one of 50 groups).
// Timed: the view ready (built, shown, every layer row expanded and
// painted); deleting the 1,000-spirit layer through the view's command and
// undoing it, with both trees following. Targets: 150 ms ready, 0.2 s each
// for delete and undo. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_layerview
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "bench_classes.h"
#include "design/uSceneTreeModels.h"
#include "design/ui/uLayerView.h"
#include "model/commands/uSceneCommands.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

double Seconds(const std::function<void()>& step) {
  QElapsedTimer timer;
  timer.start();
  step();
  QCoreApplication::processEvents();
  return timer.nsecsElapsed() / 1e9;
}

void FillScene(TSceneDocument& doc) {
  TKelProject& p = *doc.Project();
  doc.BeginReset();
  p.SetName("Bench");
  QList<TKelLayer*> layers;
  for (int i = 0; i < 100; ++i) layers << p.NewLayer();
  const int kinds[] = {stImage, stText, stImageText, stMultiFrame, stNumber, st9Grid};
  for (int i = 0; i < 9999; ++i) {
    // 1,000 spirits in the first layer, the rest spread over the others.
    p.SetCurrentLayer(i < 1000 ? layers[0] : layers[1 + i % 99]);
    auto* s = qobject_cast<TKelControl*>(p.NewSpirit(kinds[i % 6]));
    s->SetX(i % 600);
    s->SetY(i % 400);
    s->SetBelongGroupID(i % 50 + 1);
  }
  p.SetCurrentLayer(layers.last());
  doc.EndReset();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBenchClasses classes;
  if (!classes.Loaded()) return 1;
  TScriptedMessages messages;
  SetMessages(&messages);
  QTemporaryDir tmp;
  SetProgramDir(tmp.path() + "/");
  SetProjectDir(tmp.path() + "/Bench/");
  SetProjectState(psNew);

  TSceneDocument doc;
  QElapsedTimer fillTimer;
  fillTimer.start();
  FillScene(doc);
  const double fill = fillTimer.nsecsElapsed() / 1e9;

  TfrmUILayerView* view = nullptr;
  const double ready = Seconds([&] {
    view = new TfrmUILayerView(&doc);
    view->resize(300, 900);
    view->show();
    view->LayerTree()->expandAll();
    view->GroupTree()->expandAll();
    view->repaint();
  });

  TKelLayer* big = doc.Project()->LayerByID(1);
  const int before = doc.Project()->RealSpiritCount();
  messages.QueueAnswer(mrYes);
  const double remove = Seconds([&] { view->DeleteLayers({big}); });
  const int after = doc.Project()->RealSpiritCount();
  const double undo = Seconds([&] { doc.UndoStack()->undo(); });
  const bool ok = before == 9999 && after == 8999 && doc.Project()->RealSpiritCount() == 9999 &&
                  view->LayerModel()->rowCount(view->LayerModel()->index(0, 0)) == 100;

  std::printf("scene of 9,999 spirits in 100 open layers (made in %.3f s)\n", fill);
  std::printf("layer view ready (both trees expanded, painted): %.3f s (target 0.150)\n", ready);
  std::printf("delete the 1,000-spirit layer: %.3f s, undo: %.3f s (target 0.2 each)\n", remove, undo);
  if (!ok) std::printf("unexpected counts: %d before, %d after delete\n", before, after);
  delete view;
  SetMessages(nullptr);
  App().Spirit = nullptr;
  return ok ? 0 : 1;
}
