// The code editor at scale, each figure the median of several runs:
//   - opening a 5 MB script (read, detect, decode, show, first paint): at most 0.3 s;
//   - Find in Files over 2,000 scripts of 1,000 lines each: at most 1 s;
//   - one key typed into a 50,000-line script, painted: under 16 ms.
// Run by hand (the shipped "Edit/" folder comes from the source tree):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor [source program folder [open|find|keys]]
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "editor/uFindInFiles.h"
#include "editor/uTextSearch.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

// This counts every thread of the process, so work that other threads do during a step is
// included. ThreadCpuSeconds counts only the calling thread and is used for the key timings.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

struct TFigure {
  double Wall = 0;
  double Cpu = 0;
};

// Median wall time (and the processor time of that run) of `runs` runs.
TFigure Median(int runs, const std::function<void()>& step) {
  QList<TFigure> figures;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    const double cpu = CpuSeconds();
    timer.start();
    step();
    figures.append({timer.nsecsElapsed() / 1e9, CpuSeconds() - cpu});
  }
  // The runs are sorted by wall time and the middle one is taken, which is the third fastest of
  // five. The processor figure comes from that same run, not from a separate median. runs must be
  // at least 1, or at() has no element to return.
  std::sort(figures.begin(), figures.end(), [](const TFigure& a, const TFigure& b) { return a.Wall < b.Wall; });
  return figures.at(figures.size() / 2);
}

// The ok or OVER verdict compares only the wall time with limit. Both are in seconds and are
// printed as milliseconds.
void Report(const char* what, const TFigure& f, double limit) {
  std::printf("%-58s %8.1f ms (processor %7.1f ms)  limit %6.1f ms  %s\n", what, f.Wall * 1000, f.Cpu * 1000,
              limit * 1000, f.Wall <= limit ? "ok" : "OVER");
}

// Each target path swaps the from prefix for to. Copying stops at the first directory or file that
// fails. QFile::copy does not overwrite an existing file, so the target must be new.
bool CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + path.mid(from.size());
    if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target)) return false;
  }
  return true;
}

// A script line of about 40 characters, some of them Chinese.
QString ScriptLine(int n) {
  // Lines come in a cycle of four, and the third line uses the variable the second one defined.
  // For example, n = 6 prints score5, which was declared at n = 5. A search for score5 therefore
  // also matches names such as score50 or score501.
  switch (n % 4) {
    case 0: return QStringLiteral("function step%1(game) { // 第%1步\r\n").arg(n);
    case 1: return QStringLiteral("\tvar score%1 = game.score + %1;\r\n").arg(n);
    case 2: return QStringLiteral("\tgame.show(\"分数\", score%1);\r\n").arg(n - 1);
    default: return QStringLiteral("}\r\n");
  }
}

QByteArray Script(int lines) {
  QString text;
  // This reserves an estimated 36 characters per line, so the loop seldom reallocates.
  text.reserve(lines * 36);
  for (int i = 0; i < lines; ++i) text += ScriptLine(i);
  return text.toUtf8();
}

// Lets the window settle: pending events and paints.
void Settle() {
  // Five rounds of event processing, each followed by a 10 ms pause, let work that earlier events
  // posted or deferred run before any timing starts.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

// The press and the release are delivered at once through sendEvent, not queued. Callers pass the
// uppercase character as the key code, so 'v' becomes Qt::Key_V.
void Press(QWidget* widget, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // A file that cannot be opened is skipped without any message.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // With no argument, the source program folder is taken two levels above the benchmark's own
  // folder.
  const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir(QCoreApplication::applicationDirPath() + "/../../program").absolutePath();
  QTemporaryDir tmp;
  const QString program = tmp.path() + "/program/";
  // Only the Edit folder is copied into a temporary program folder, and SetProgramDir then points
  // the application at that copy.
  if (!CopyTree(source + "/Edit", program + "Edit")) {
    std::fprintf(stderr, "no Edit folder below %s\n", qPrintable(source));
    return 1;
  }
  SetProgramDir(program);
  TScriptedMessages quiet;
  SetMessages(&quiet);

  const QString only = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
  // An empty second argument runs all three parts, while open, find or keys runs only that part.
  auto runs = [&only](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
  TfrmMain_edit window;
  window.resize(1200, 800);
  window.show();
  Settle();

  // --- opening a 5 MB script -------------------------------------------------
  if (runs("open")) {
  QByteArray big;
  int lines = 0;
  while (big.size() < 5 * 1024 * 1024) big += ScriptLine(lines++).toUtf8();
  const QString bigFile = tmp.path() + "/big.js";
  WriteFile(bigFile, big);
  QList<TFigure> opens;
  for (int run = 0; run < 5; ++run) {
    // Each open is timed once, and the close sits outside the timing so every run opens afresh.
    // Sorting the five results and taking index 2 gives their median.
    opens << Median(1, [&] {
      window.OpenFile(bigFile);
      window.CurrentDocument()->Editor()->repaint();  // the first paint
    });
    window.Documents().CloseDocument(window.CurrentDocument(), false, false);
  }
  std::sort(opens.begin(), opens.end(), [](const TFigure& a, const TFigure& b) { return a.Wall < b.Wall; });
  const TFigure open = opens.at(2);
  Report("open a 5 MB script (5 runs)", open, 0.3);
  }

  // --- find in files -------------------------------------------------------------
  if (runs("find")) {
  const QString folder = tmp.path() + "/files/";
  const QByteArray file = Script(1000);
  // This writes 2,000 copies, 100 per folder, across folders d0 to d19. For example, i = 1234 goes
  // to d12/f1234.js.
  for (int i = 0; i < 2000; ++i) WriteFile(folder + QStringLiteral("d%1/f%2.js").arg(i / 100).arg(i), file);
  TTextSearch engine;
  engine.Prepare(QStringLiteral("score5"), {false, true, false});
  int hits = 0;
  const TFigure find = Median(5, [&] {
    const QStringList files = TFindInFiles::FilesInFolder(folder, ".js", true);
    hits = TFindInFiles::Search(files, engine, {}, 4).size();
  });
  Report(qPrintable(QStringLiteral("find in 2,000 files of 1,000 lines (%1 hits, 5 runs)").arg(hits)), find, 1.0);
  TTextSearch caseless;
  caseless.Prepare(QStringLiteral("SHOW"), {false, false, false});
  const TFigure findAny = Median(5, [&] {
    hits = TFindInFiles::Search(TFindInFiles::FilesInFolder(folder, ".js", true), caseless, {}, 4).size();
  });
  Report(qPrintable(QStringLiteral("the same, any case, %1 hits (5 runs)").arg(hits)), findAny, 1.0);
  }

  // --- typing in a 50,000-line script -------------------------------------------
  if (runs("keys")) {
  const QString longFile = tmp.path() + "/long.js";
  WriteFile(longFile, Script(50000));
  window.OpenFile(longFile);
  TEditorEx* editor = window.CurrentDocument()->Editor();
  editor->setFocus();
  // This puts the caret at the middle line of the 50,000 lines.
  editor->GoToLine(25000, 1);
  Settle();
  QList<double> keys;
  QList<double> keysCpu;
  // The text is 21 characters including '\r', and ten rounds make the 210 keys named in the
  // report.
  const char* typed = "var x = (a + b) * c;\r";
  for (int round = 0; round < 10; ++round)
    for (const char* c = typed; *c; ++c) {
      QElapsedTimer timer;
      const double cpu = ThreadCpuSeconds();
      timer.start();
      if (*c == '\r') Press(editor, Qt::Key_Return, QStringLiteral("\r"));
      else Press(editor, QChar(*c).toUpper().unicode(), QString(QChar(*c)));
      // Event processing happens inside the timing, so the paint and other work caused by each key
      // are counted.
      QCoreApplication::processEvents();  // the paint it causes, status bar, commands
      keys.append(timer.nsecsElapsed() / 1e9);
      keysCpu.append(ThreadCpuSeconds() - cpu);
    }
  // Wall and processor times are sorted separately, so the pair reported may come from different
  // keys.
  std::sort(keys.begin(), keys.end());
  std::sort(keysCpu.begin(), keysCpu.end());
  Report("one key in a 50,000-line script, median of 210", {keys.at(keys.size() / 2), keysCpu.at(keysCpu.size() / 2)},
         0.016);
  Report("the same, slowest key", {keys.last(), keysCpu.last()}, 0.016);
  window.CurrentDocument()->SetModified(false);
  }
  // This clears the message pointer before quiet goes out of scope, so no pointer to a destroyed
  // object is left installed.
  SetMessages(nullptr);
  return 0;
}
