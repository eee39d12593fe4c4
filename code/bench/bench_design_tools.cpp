// Times the layout tools on a big selection in the design window: copy and
// paste 1,000 spirits, paste them eight times, align them, and undo each,
// every figure including the canvas repaint that follows.
//   QT_QPA_PLATFORM=offscreen bench_design_tools [count]
#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>
#include <cstdio>
#include <ctime>
#include <functional>

#include "bench_classes.h"
#include "design/uSpiritAlign.h"
#include "design/ui/uDesignTools.h"
#include "design/ui/uUIDesign.h"
#include "model/commands/uAddObjectsCmd.h"
#include "model/commands/uSetPropertyCmd.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "model/uSpiritCopy.h"
#include "model/ui/uKelImgView.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

// Runs `work`, then lets the canvas follow and repaint; prints wall and
// processor time.
void Time(const char* what, int count, TfrmUIDesign& design, const std::function<void()>& work) {
  const std::clock_t cpu = std::clock();
  QElapsedTimer t;
  t.start();
  work();
  QCoreApplication::processEvents();
  design.Canvas()->viewport()->repaint();
  const double wall = t.nsecsElapsed() / 1e6;
  const double used = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
  std::printf("%-28s %6d spirits  wall %8.1f ms  cpu %8.1f ms\n", what, count, wall, used);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
  TBenchClasses classes;
  if (!classes.Loaded()) return 1;
  TScopedScriptedMessages messages;
  SetProjectState(psNew);

  TfrmUIDesign design;
  design.resize(1400, 900);
  design.show();
  TSceneDocument& doc = *design.Document();
  TKelProject& project = *doc.Project();
  project.SetSceneWidth(4000);
  project.SetSceneHeight(4000);
  project.NewLayer();
  project.SetCurrentLayer(project.Layers().first());
  QList<TKelUI*> sources;
  for (int i = 0; i < count; ++i) {
    TKelSpirit* s = project.NewSpirit(stText);
    s->SetX(10 + (i % 40) * 30);
    s->SetY(10 + (i / 40) * 20);
    sources << s;
  }
  doc.Select(sources);
  QCoreApplication::processEvents();
  TSpiritCopy& copier = design.Tools()->Copier();
  QUndoStack& stack = *doc.UndoStack();

  // For comparison: the bare making of as many spirits, as the toolbar adds them.
  Time("add (reference)", count, design, [&] {
    QList<TNewSpirit> wanted;
    for (int i = 0; i < count; ++i) wanted.append({stText, nullptr, {{"X", i}, {"Y", i}}, {}, {}});
    doc.Push(new TAddSpiritsCmd(doc, wanted));
  });
  Time("undo add (reference)", count, design, [&] { stack.undo(); });
  doc.Select(sources);
  Time("copy", count, design, [&] { copier.Copy(sources, QString()); });
  QList<TKelSpirit*> pasted;
  Time("paste", count, design, [&] { pasted = copier.Paste(1, QByteArray(), QString()); });
  Time("undo paste", count, design, [&] { stack.undo(); });
  Time("redo paste", count, design, [&] { stack.redo(); });
  // The first pasted spirit is the reference; spread them out first.
  for (int i = 1; i < pasted.size(); ++i) pasted[i]->SetX(pasted[i]->X() + i % 7);
  Time("align left", int(pasted.size()), design, [&] {
    doc.Push(new TSetPropertyCmd(doc, AlignEdits(pasted, TAlignKind::Left), QStringLiteral("align")));
  });
  Time("undo align", int(pasted.size()), design, [&] { stack.undo(); });
  Time("equal spacing", int(pasted.size()), design, [&] {
    doc.Push(new TSetPropertyCmd(doc, EqualSpacingEdits(SpiritsByPosition(pasted, Qt::Vertical), Qt::Vertical),
                                 QStringLiteral("space")));
  });
  Time("undo spacing", int(pasted.size()), design, [&] { stack.undo(); });
  doc.Select(QList<TKelUI*>(pasted.begin(), pasted.end()));  // an undone paste left no work layer
  int again = 0;
  Time("paste again", count, design, [&] { again = int(copier.Paste(1, QByteArray(), QString()).size()); });
  if (again != count) std::printf("pasted only %d\n", again);
  Time("undo paste again", count, design, [&] { stack.undo(); });
  // Eight generations of an eighth of them: the ID range holds 9,999.
  const QList<TKelUI*> eighth(pasted.begin(), pasted.begin() + std::max(1, count / 8));
  doc.Select(eighth);
  copier.Copy(eighth, QString());
  Time("paste eight times", 8 * int(eighth.size()), design, [&] { copier.Paste(8, QByteArray(), QString()); });
  Time("undo paste eight times", 8 * int(eighth.size()), design, [&] { stack.undo(); });
  if (!messages.Entries().isEmpty())
    std::printf("messages: %s\n", qPrintable(messages.Entries().first().lines.join(' ')));
  App().Spirit = nullptr;
  return 0;
}
