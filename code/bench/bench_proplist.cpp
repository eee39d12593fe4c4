// The property list at scale: in a scene of 100 layers and 9,999 spirits of
// all seven kinds, selecting one spirit should update the list in at most
// 30 ms, and selecting all (about 100) spirits of a layer in at most 100 ms.
// The time is the whole selection change as the IDE does it: the design
// window's refresh and the rebuild of both trees of the list. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_proplist [PROGRAM_FOLDER]
// PROGRAM_FOLDER holds "System/KelClass/KelUI/" (default: the staged
// program folder beside the build, or $QX_PROGRAM_SOURCE).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

#include "bench_classes.h"
#include "bench_scene_fill.h"
#include "design/ui/uUIDesign.h"
#include "design/ui/uPropList.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBenchClasses classes(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (!classes.Loaded()) return 2;
  QTemporaryDir tmp;
  SetProgramDir(tmp.path() + "/");
  QDir().mkpath(tmp.path() + "/Projects/Bench/save");
  SetProjectDir(tmp.path() + "/Projects/Bench/");
  TScopedScriptedMessages messages;

  TfrmUIDesign design;
  auto* list = new TfrmPropList(&design);
  list->EmbedInto(design.PanelPropList());
  design.AddCompanion(list);
  design.resize(1200, 800);
  design.NewProject();
  SetProjectState(psNew);
  QElapsedTimer fillTimer;
  fillTimer.start();
  FillBenchScene(*design.Project(), 9999);
  std::printf("scene of %d spirits made in %.2f s\n", design.Project()->RealSpiritCount(),
              fillTimer.nsecsElapsed() / 1e9);
  design.show();
  QCoreApplication::processEvents();

  TSceneDocument& doc = *design.Document();
  const QList<TKelLayer*> layers = design.Project()->Layers();
  QList<double> one, many;
  int rows = 0, layerSpirits = 0, manyRows = 0, selected = 0;
  for (int round = 0; round < 15; ++round) {
    TKelLayer* layer = layers[(round * 13) % layers.size()];
    TKelControl* spirit = layer->Spirits().value(round % layer->SpiritCount());
    QElapsedTimer t;
    t.start();
    doc.SelectOnly(spirit);
    one << t.nsecsElapsed() / 1e6;
    rows = list->TreeProp()->topLevelItemCount();
    QList<TKelUI*> all;
    for (TKelControl* control : layer->Spirits()) all << control;
    layerSpirits = all.size();
    t.start();
    doc.Select(all);
    many << t.nsecsElapsed() / 1e6;
    manyRows = list->TreeProp()->topLevelItemCount();
    selected = doc.Selection().Count();
    QCoreApplication::processEvents();
  }
  // The heaviest case: 100 spirits of one kind share every row.
  QList<TKelUI*> images;
  for (TKelLayer* layer : layers)
    for (TKelControl* control : layer->Spirits())
      if (control->SpiritType() == stImage && images.size() < 100) images << control;
  QList<double> same;
  for (int round = 0; round < 15; ++round) {
    doc.SelectOnly(design.Project());
    QElapsedTimer t;
    t.start();
    doc.Select(images);
    same << t.nsecsElapsed() / 1e6;
  }
  const int sameRows = list->TreeProp()->topLevelItemCount();
  QElapsedTimer direct;
  direct.start();
  list->Rebuild();
  std::printf("(a direct rebuild for %lld selected: %.2f ms, \"Width\" reads \"%s\")\n",
              static_cast<long long>(doc.Selection().Count()), direct.nsecsElapsed() / 1e6,
              qPrintable(list->ValueOf("Width")));
  const double oneMs = Median(one), manyMs = Median(many), sameMs = Median(same);
  std::printf("select one spirit: median %.2f ms (target 30 ms), %d top rows\n", oneMs, rows);
  std::printf("select all %d spirits of a layer (%d selected, %d top rows): median %.2f ms (target 100 ms)\n",
              layerSpirits, selected, manyRows, manyMs);
  App().Spirit = nullptr;
  std::printf("select 100 image spirits (%d top rows): median %.2f ms (target 100 ms)\n", sameRows, sameMs);
  return oneMs <= 30 && manyMs <= 100 && sameMs <= 100 ? 0 : 1;
}
