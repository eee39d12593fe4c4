// Code analysis timings on a project of 20,000 lines of JavaScript in 40
// files plus an engine list: opening the project's analysis, re-analysing the
// current 2,000-line file after an edit, and completion after typing "." (the
// document re-parsed from its text, then its tree, the engine list and the 39
// other files queried, as the editor does on every popup).
// Every figure is the processor time of this thread (CLOCK_THREAD_CPUTIME_ID),
// so that other programs on a shared machine do not distort it; the wall-clock
// time of the same step is printed beside it.
// Usage: bench_analysis [samples]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "editor/analysis/uScriptAnalysis.h"
#include "shell/uFileHelpers.h"

namespace {

// One "module" of about 50 lines in the styles games are written in.
QString Module(int n) {
  return QStringLiteral(
             "// Module %1: a constructor with prototype methods.\n"
             "function Enemy%1(x, y, speed) {\n"
             "  this.x = x;\n"
             "  this.y = y;\n"
             "  this.speed = speed || 1;\n"
             "  this.alive = true;\n"
             "}\n"
             "Enemy%1.prototype.update = function(dt) {\n"
             "  var step = this.speed * dt;\n"
             "  if (this.x > 100) { this.x -= step; } else { this.x += step; }\n"
             "  return this.alive;\n"
             "};\n"
             "Enemy%1.prototype.draw = function(ctx) {\n"
             "  ctx.fillRect(this.x, this.y, 10, 10);\n"
             "};\n"
             "var config%1 = {\n"
             "  width: 800,\n"
             "  height: 600,\n"
             "  colors: ['#fff', '#000'],\n"
             "  onStart: function(game) { game.score = 0; },\n"
             "  onEnd(game) { return game.score; }\n"
             "};\n"
             "class Level%1 extends Base {\n"
             "  constructor(name, size) {\n"
             "    super(name);\n"
             "    this.size = size;\n"
             "    this.items = [];\n"
             "  }\n"
             "  add(item) { this.items.push(item); }\n"
             "  get count() { return this.items.length; }\n"
             "  static make(n) { return new Level%1('l' + n, n); }\n"
             "}\n"
             "const helpers%1 = (function() {\n"
             "  var cache = {};\n"
             "  function key(a, b) { return a + ':' + b; }\n"
             "  return {\n"
             "    get: function(a, b) { return cache[key(a, b)]; },\n"
             "    put: (a, b, v) => { cache[key(a, b)] = v; }\n"
             "  };\n"
             "})();\n"
             "quolvex_face.onclick_%1 = function(e) {\n"
             "  var hits = [1, 2, 3].filter(v => v > e.x).map(function(v) { return v * 2; });\n"
             "  if (/^[a-z]+$/.test(e.name)) { console.log(`clicked ${e.name} at ${e.x}`); }\n"
             "  return hits;\n"
             "};\n"
             "var total%1 = 0, limit%1 = 10;\n"
             "for (var i%1 = 0; i%1 < limit%1; i%1++) { total%1 += i%1; }\n"
             "\n")
      .arg(n);
}

QString Script(int firstModule, int lines) {
  QString text;
  for (int n = firstModule; text.count(u'\n') < lines; ++n) text += Module(n);
  return text;
}

QString EngineList() {
  QString text = QStringLiteral("var quolvex = {\n");
  for (int i = 0; i < 300; ++i)
    text += QStringLiteral("  // Engine function %1.\n  func%1: function(a, b, c) {},\n").arg(i);
  return text + QStringLiteral("};\nvar quolvex_face = {};\n");
}

// Processor time and wall-clock time of one step, in ms.
class TTimer {
 public:
  TTimer() { Restart(); }
  void Restart() {
    FWall.start();
    FCpu = CpuNow();
  }
  double Cpu() const { return CpuNow() - FCpu; }
  double Wall() const { return FWall.nsecsElapsed() / 1e6; }

 private:
  static double CpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
  }
  QElapsedTimer FWall;
  double FCpu = 0;
};

struct TStats {
  double Median = 0, P95 = 0, Max = 0;
};

TStats Stats(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

struct TSamples {
  std::vector<double> Cpu, Wall;
  void Add(const TTimer& timer) {
    Cpu.push_back(timer.Cpu());
    Wall.push_back(timer.Wall());
  }
};

void Print(const char* what, const TSamples& samples) {
  const TStats cpu = Stats(samples.Cpu), wall = Stats(samples.Wall);
  std::printf("%-52s median %7.2f   p95 %7.2f   max %7.2f ms   (wall: median %7.2f, p95 %7.2f)\n", what,
              cpu.Median, cpu.P95, cpu.Max, wall.Median, wall.P95);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int samples = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
  QTemporaryDir dir;
  const QString editDir = dir.filePath("Edit");
  const QString js = dir.filePath("Game/js/");
  WriteFileAtomic(editDir + "/quolvex_func.js", EngineList().toUtf8());
  // The current document: 2,000 lines; 39 others share the other 18,000.
  QStringList paths;
  int lines = 0;
  const QString current = Script(0, 2000);
  paths << js + "file00.js";
  WriteFileAtomic(paths.first(), current.toUtf8());
  lines += int(current.count(u'\n'));
  for (int f = 1; f < 40; ++f) {
    const QString text = Script(f * 1000, 18000 / 39);
    paths << js + QStringLiteral("file%1.js").arg(f, 2, 10, QChar('0'));
    WriteFileAtomic(paths.last(), text.toUtf8());
    lines += int(text.count(u'\n'));
  }
  std::printf("project: %d files, %d lines; current file %lld lines; engine list %lld lines\n\n",
              int(paths.size()), lines, current.count(u'\n'), EngineList().count(u'\n'));

  TSamples open;
  for (int i = 0; i < 10; ++i) {
    TScriptAnalysis analysis;
    TTimer t;
    analysis.LoadEngine(editDir);
    analysis.SetProjectFiles(paths);
    open.Add(t);
  }
  Print("open the project's analysis (read + parse 41 files)", open);

  TScriptAnalysis analysis;
  analysis.LoadEngine(editDir);
  analysis.SetProjectFiles(paths);
  TFileSyn document(analysis.Types());
  document.SetFileName(paths.first());
  QRandomGenerator random(7);

  // An edit: one character typed somewhere, then the whole file re-parsed.
  TSamples reparse;
  QString text = current;
  for (int i = 0; i < samples; ++i) {
    text.insert(int(random.bounded(text.size())), u' ');
    TTimer t;
    document.Parse(text);
    reparse.Add(t);
  }
  Print("re-analyse the 2,000-line file after an edit", reparse);

  // "." typed after "this" or after an object's name inside a method body.
  TSamples dot, word;
  std::vector<int> places;
  for (qsizetype at = current.indexOf("this.x = x;"); at >= 0; at = current.indexOf("this.x = x;", at + 1))
    places.push_back(int(at));
  size_t offered = 0;
  for (int i = 0; i < samples; ++i) {
    const int at = places[random.bounded(int(places.size()))];
    const bool engine = i % 2;
    const QString typed = engine ? QStringLiteral("quolvex.") : QStringLiteral("this.");
    QString edited = current;
    edited.insert(at, typed + u'\n');
    const int caret = at + int(typed.size());
    TTimer t;
    document.Parse(edited);
    const TSynResults results = QueryDocument(qkComplete, typed, analysis.SourcesFor(document, caret));
    dot.Add(t);
    offered += results.size();
    // A partial word: every visible name of every file is a candidate.
    t.Restart();
    document.Parse(edited);
    QueryDocument(qkComplete, QStringLiteral("c"), analysis.SourcesFor(document, caret));
    word.Add(t);
  }
  Print("completion after \".\" (re-parse + all trees)", dot);
  Print("completion of a partial word (re-parse + all trees)", word);
  std::printf("\n(%zu names offered after \".\" on average)\n", offered / samples);
  return 0;
}
