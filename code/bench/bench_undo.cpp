// Undo and redo timings: deleting 1,000 spirits of every kind from an open
// layer as one step, then undoing and redoing it; and deleting 1,400 docked
// panels of one layer, as one step and one by one. One step lays out the
// panels left behind once, so it grows linearly with the count; one by one
// each deletion re-docks the panels after it, which no layout can avoid.
// Each figure is the median of five runs.
// Usage: bench_undo [spirit count] [panel count]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "model/commands/uSceneCommands.h"
#include "model/uKelLayer.h"
#include "model/uKelProject.h"
#include "model/uKelSpiritKinds.h"
#include "model/uSceneDocument.h"
#include "shell/uMessages.h"

namespace {

double Ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

void Report(const char* what, std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  std::printf("%-44s %9.1f ms\n", what, runs[runs.size() / 2]);
}

// A document whose current (open) layer holds `count` spirits of the kinds given.
std::unique_ptr<TSceneDocument> Scene(int count, const std::function<int(int)>& kind) {
  auto doc = std::make_unique<TSceneDocument>();
  TKelProject& project = *doc->Project();
  project.SetScreenWidth(1280);
  project.SetScreenHeight(720);
  for (int i = 0; i < count; ++i) {
    TKelSpirit* spirit = project.NewSpirit(kind(i));
    if (kind(i) != stPanel) {
      spirit->SetX(i % 1200);
      spirit->SetY(i % 700);
    }
  }
  return doc;
}

QList<TKelUI*> SpiritsOf(TKelProject& project) {
  QList<TKelUI*> spirits;
  for (TKelSpirit* spirit : project.SpiritTable())
    if (spirit) spirits << spirit;
  return spirits;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // text spirits measure with fonts
  const int count = argc > 1 ? std::clamp(atoi(argv[1]), 1, KelMaxID) : 1000;
  const int panels = argc > 2 ? std::clamp(atoi(argv[2]), 1, KelMaxID) : 1400;
  TScriptedMessages messages;
  SetMessages(&messages);
  constexpr int kRuns = 5;

  std::vector<double> del, undo, redo;
  for (int run = 0; run < kRuns; ++run) {
    auto doc = Scene(count, [](int i) { return i % 7; });
    const QList<TKelUI*> spirits = SpiritsOf(*doc->Project());
    del.push_back(Ms([&] { doc->Push(new TDeleteObjectsCmd(*doc, spirits)); }));
    undo.push_back(Ms([&] { doc->UndoStack()->undo(); }));
    redo.push_back(Ms([&] { doc->UndoStack()->redo(); }));
  }
  std::printf("%d spirits of every kind in one open layer:\n", count);
  Report("  delete them (one step)", del);
  Report("  undo the deletion", undo);
  Report("  redo the deletion", redo);

  std::vector<double> together, oneByOne, undoPanels;
  for (int run = 0; run < kRuns; ++run) {
    auto doc = Scene(panels, [](int) { return stPanel; });
    const QList<TKelUI*> spirits = SpiritsOf(*doc->Project());
    together.push_back(Ms([&] { doc->Push(new TDeleteObjectsCmd(*doc, spirits)); }));
    undoPanels.push_back(Ms([&] { doc->UndoStack()->undo(); }));
    oneByOne.push_back(Ms([&] {
      for (TKelUI* spirit : spirits) doc->Project()->DeleteSpirit(qobject_cast<TKelSpirit*>(spirit));
    }));
  }
  std::printf("%d docked panels in one open layer:\n", panels);
  Report("  delete them (one step)", together);
  Report("  undo the deletion", undoPanels);
  Report("  delete them one by one", oneByOne);
  SetMessages(nullptr);
  return 0;
}
