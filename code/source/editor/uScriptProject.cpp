/*
 * Handles the project's scripts as plain text and paths. Event headers are found line by line, and
 * SplitEventFunctions uses TokenizeJs brace tokens to lift whole top-level object event functions
 * out of the main script, which MoveEventFunctions then writes to the event script. Paths are
 * cleaned to "/" form and compared case-insensitively. TProject holds the folders, the scanned
 * script list it passes to the shared TScriptAnalysis, and the load order. SetProjectDir clears
 * the order, LoadFileOrder or FollowRename rebuild it, and SyncFileOrder reconciles it with the
 * scan.
 */
#include "editor/uScriptProject.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "editor/analysis/uJsLexer.h"
#include "editor/analysis/uScriptAnalysis.h"
#include "editor/uFindInFiles.h"
#include "editor/uTextEncoding.h"
#include "shell/uFileHelpers.h"

namespace {

const QString kEventSuffix = QStringLiteral("_Event.js");

// A text's lines with their offsets; End excludes the line break, Next is
// where the following line starts.
struct TLine {
  int Start = 0;
  int End = 0;
  int Next = 0;
};

// Example: "a\r\nb" gives {0,1,3} and {3,4,4}. A CRLF counts as one break, a text ending in a
// break gets no empty last line, and empty text gives no lines.
QList<TLine> LinesOf(const QString& text) {
  QList<TLine> lines;
  int start = 0;
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    const int end = i;
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    lines.append({start, end, i + 1});
    start = i + 1;
  }
  if (start < n) lines.append({start, n, n});
  return lines;
}

// The first LF decides: CRLF when a CR precedes it, else LF. With no LF, a lone CR counts, and a
// text without any break defaults to CRLF.
QString LineBreakOf(const QString& text) {
  const qsizetype lf = text.indexOf(u'\n');
  if (lf > 0 && text[lf - 1] == u'\r') return QStringLiteral("\r\n");
  if (lf >= 0) return QStringLiteral("\n");
  return text.contains(u'\r') ? QStringLiteral("\r") : QStringLiteral("\r\n");
}

bool EndsWithLineBreak(const QString& text) { return text.endsWith(u'\n') || text.endsWith(u'\r'); }

int LeadingBlanks(const QString& line) {
  int i = 0;
  while (i < line.size() && line[i].isSpace()) ++i;
  return i;
}

bool IsDigits(QStringView text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (!c.isDigit()) return false;
  return true;
}

// Separators become "/" and redundant segments go; an empty path is returned as it is, so
// emptiness checks on the result still mean "no path".
QString Clean(const QString& path) {
  QString p = QDir::fromNativeSeparators(path);
  return p.isEmpty() ? p : QDir::cleanPath(p);
}

QString FolderName(const QString& dir) { return QFileInfo(Clean(dir)).fileName(); }

bool IsBrace(const QString& text, const TJsToken& t, QChar brace) {
  return t.Kind == TJsTokenKind::Symbol && t.Len == 1 && text[t.Pos] == brace;
}

}  // namespace

// ---------------------------------------------------------------------------
// Event functions

QString EventFunctionName(const QString& face, const QString& event, int id) {
  // Example: face "f", event "click", id 12 gives "f.click_12"; id 0 gives "f.click".
  return face + u'.' + event + (id != 0 ? u'_' + QString::number(id) : QString());
}

bool IsFaceHeader(const QString& lineIn, const QString& face) {
  const QString line = lineIn.trimmed();
  if (face.isEmpty() || !(line.contains(QStringLiteral("function")) || line.contains(QStringLiteral("=>"))))
    return false;
  const qsizetype dot = line.indexOf(u'.');
  const qsizetype eq = line.indexOf(u'=');
  // The object left of the first "." is the face itself, not a name that
  // merely contains it ("my_quolvex_face.x").
  return dot > 0 && eq > dot && QStringView(line).left(dot).trimmed() == face;
}

bool IsEventHeader(const QString& line, const QString& face, int* id, int* idStart, int* idLength) {
  if (!IsFaceHeader(line, face)) return false;
  const int lead = LeadingBlanks(line);
  const QString trimmed = line.trimmed();
  const qsizetype dot = trimmed.indexOf(u'.');
  const qsizetype eq = trimmed.indexOf(u'=');
  // Example: "  f.mousedown_12 = function" with face "f" takes "mousedown_12 " here; the trailing
  // blank is then cut off by nameEnd.
  const QString name = trimmed.mid(dot + 1, eq - dot - 1);
  int nameEnd = int(name.size());
  while (nameEnd > 0 && name[nameEnd - 1].isSpace()) --nameEnd;
  // The last "_": event names may hold one of their own.
  const qsizetype underscore = QStringView(name).left(nameEnd).lastIndexOf(u'_');
  // No "_", or one as the name's first character, means no object ID: "onstart" is a face header
  // but not an event header.
  if (underscore <= 0) return false;
  const QStringView digits = QStringView(name).mid(underscore + 1, nameEnd - underscore - 1);
  if (!IsDigits(digits)) return false;
  bool ok = false;
  const int number = digits.toInt(&ok);
  if (!ok) return false;
  if (id) *id = number;
  // Offset in the untrimmed line: in the example, 2 leading blanks + dot at 1 + 1 + underscore at
  // 9 + 1 gives 14, where "12" starts.
  if (idStart) *idStart = lead + int(dot) + 1 + int(underscore) + 1;
  if (idLength) *idLength = int(digits.size());
  return true;
}

QString ApplyTextEdits(QString text, QList<TTextEdit> edits) {
  // Replacing from the highest position down keeps the offsets of the edits still to come valid.
  std::sort(edits.begin(), edits.end(), [](const TTextEdit& a, const TTextEdit& b) { return a.Pos > b.Pos; });
  for (const TTextEdit& e : edits) text.replace(e.Pos, e.Length, e.Text);
  return text;
}

QList<TTextEdit> EventIdEdits(const QString& text, const QString& face, const QHash<int, int>& ids) {
  QList<TTextEdit> edits;
  // Every edit is computed against the original text before any is applied, which is why swapping
  // IDs 1 and 2 works in one pass.
  for (const TLine& l : LinesOf(text)) {
    int id = 0, start = 0, length = 0;
    const QString line = text.mid(l.Start, l.End - l.Start);
    if (!IsEventHeader(line, face, &id, &start, &length)) continue;
    const auto it = ids.constFind(id);
    if (it == ids.constEnd() || it.value() == id) continue;
    edits.append({l.Start + start, length, QString::number(it.value())});
  }
  return edits;
}

TEventSplit SplitEventFunctions(const QString& text, const QString& face) {
  TEventSplit split;
  const QList<TLine> lines = LinesOf(text);
  const TJsTokens tokens = TokenizeJs(text);
  const std::vector<TJsToken>& t = tokens.Tokens;
  std::vector<bool> moved(lines.size(), false);
  size_t k = 0;   // first token not before the current line
  int depth = 0;  // brace depth at the start of the current line
  for (int i = 0; i < lines.size(); ++i) {
    // The braces of all tokens before this line give the depth at its start; a stray "}" cannot
    // push it below 0.
    for (; k < t.size() && t[k].Pos < lines[i].Start; ++k) {
      if (IsBrace(text, t[k], u'{')) ++depth;
      else if (IsBrace(text, t[k], u'}')) depth = std::max(0, depth - 1);
    }
    // Only headers at depth 0 are considered, so a matching line nested inside another block stays
    // where it is.
    if (depth != 0 || !IsEventHeader(text.mid(lines[i].Start, lines[i].End - lines[i].Start), face)) continue;
    // The function's body: the first "{" of the statement, after "function"
    // or "=>", before any ";".
    size_t open = k;
    bool sawFunction = false;
    for (; open < t.size(); ++open) {
      const QStringView word = QStringView(text).mid(t[open].Pos, t[open].Len);
      if (word == u"function" || word == u"=>") sawFunction = true;
      // The scan stops at the statement's ";" or its first "{". A body counts only when "function"
      // or "=>" came first, so an object literal assigned to the face is skipped.
      if (word == u";" || IsBrace(text, t[open], u'{')) break;
    }
    if (open >= t.size() || !sawFunction || !IsBrace(text, t[open], u'{')) continue;
    size_t close = open;
    int inner = 0;
    for (; close < t.size(); ++close) {
      if (IsBrace(text, t[close], u'{')) ++inner;
      else if (IsBrace(text, t[close], u'}') && --inner == 0) break;
    }
    if (close >= t.size()) continue;  // never closes: the rest of the file is not one function
    int last = i;
    while (last + 1 < lines.size() && lines[last + 1].Start <= t[close].Pos) ++last;
    // The closing line may end the statement with ";" and nothing else.
    size_t after = close + 1;
    // Example: a closing line "};" lets the function move, while "}, 5);" or "} foo();" leaves
    // other tokens on that line and the function stays.
    if (after < t.size() && t[after].Pos < lines[last].Next && QStringView(text).mid(t[after].Pos, t[after].Len) == u";")
      ++after;
    if (after < t.size() && t[after].Pos < lines[last].Next) continue;
    for (int m = i; m <= last; ++m) moved[m] = true;
    ++split.Functions;
    i = last;  // the lines inside were taken; depth stays 0 after a closed function
    while (k < t.size() && t[k].Pos < lines[last].Next) ++k;
  }
  // Used only for a moved last line that had no break, so every moved function ends with one.
  const QString lineBreak = LineBreakOf(text);
  for (int i = 0; i < lines.size(); ++i) {
    const QString whole = text.mid(lines[i].Start, lines[i].Next - lines[i].Start);
    if (!moved[i]) {
      split.Kept += whole;
      continue;
    }
    split.Moved += whole;
    if (!EndsWithLineBreak(whole)) split.Moved += lineBreak;
  }
  return split;
}

// ---------------------------------------------------------------------------
// Script block

QString ScriptLine(const QString& relativePath) {
  return QStringLiteral("<script type=\"text/javascript\" src=\"") + relativePath + QStringLiteral("\"></script>");
}

bool ScriptBlockEdit(const QString& page, const QStringList& relativePaths, TTextEdit* edit) {
  const QList<TLine> lines = LinesOf(page);
  int engine = -1, data = -1;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringView line = QStringView(page).mid(lines[i].Start, lines[i].End - lines[i].Start);
    if (line.contains(u"quolvex.min.js", Qt::CaseInsensitive)) engine = i;
    if (line.contains(u"quolvex_data.min.js", Qt::CaseInsensitive)) data = i;
  }
  // Without both marker lines, or with the data line not after the engine line, the page is left
  // alone.
  if (engine < 0 || data <= engine) return false;
  QString lineBreak = page.mid(lines[engine].End, lines[engine].Next - lines[engine].End);
  if (lineBreak.isEmpty()) lineBreak = LineBreakOf(page);
  const QString indent = page.mid(lines[engine].Start, LeadingBlanks(page.mid(lines[engine].Start, lines[engine].End - lines[engine].Start)));
  edit->Pos = lines[engine].Next;
  edit->Length = lines[data].Start - lines[engine].Next;
  edit->Text.clear();
  for (const QString& path : relativePaths) edit->Text += indent + ScriptLine(path) + lineBreak;
  return true;
}

// ---------------------------------------------------------------------------
// Paths

bool SamePath(const QString& a, const QString& b) { return Clean(a).compare(Clean(b), Qt::CaseInsensitive) == 0; }

bool PathIsWithin(const QString& path, const QString& dir) {
  const QString p = Clean(path), d = Clean(dir);
  // Example with dir "/a/Game": "/a/game/js/x.js" passes because "/" follows the prefix, and
  // "/a/Game2/x.js" fails on "2". A dir that itself ends in "/" needs no separator.
  if (d.isEmpty() || p.size() < d.size() || !p.startsWith(d, Qt::CaseInsensitive)) return false;
  return p.size() == d.size() || p[d.size()] == u'/' || d.endsWith(u'/');
}

QString RebasePath(const QString& path, const QString& oldDir, const QString& newDir) {
  if (!PathIsWithin(path, oldDir)) return path;
  // Example: "/a/Old/js/x.js" moved from "/a/Old" to "/b/New" gives "/b/New/js/x.js"; the tail is
  // cut at the old folder's length because the match ignored case.
  return Clean(Clean(newDir) + Clean(path).mid(Clean(oldDir).size()));
}

// ---------------------------------------------------------------------------
// TProject

TProject::TProject(TScriptAnalysis& analysis) : FAnalysis(analysis) {}

QString TProject::MainFile() const { return IsOpen() ? FScriptDir + QStringLiteral("/gamemain.js") : QString(); }
QString TProject::EventFile() const {
  return IsOpen() ? FScriptDir + u'/' + FolderName(FProjectDir) + kEventSuffix : QString();
}
QString TProject::StartPage() const { return IsOpen() ? FProjectDir + QStringLiteral("/index.html") : QString(); }
QString TProject::OrderFile() const { return IsOpen() ? FProjectDir + QStringLiteral("/FilesOrd.txt") : QString(); }

bool TProject::PrepareScripts(const QString& projectDir, const QString& editDir, int defaultEncoding) {
  const QString dir = Clean(projectDir);
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
  const QString js = dir + QStringLiteral("/js");
  if (!QDir().mkpath(js)) return false;
  const QString scripts[2][2] = {{js + QStringLiteral("/gamemain.js"), QStringLiteral("quolvex_face.js")},
                                 {js + u'/' + FolderName(dir) + kEventSuffix, QStringLiteral("Sprite.js")}};
  bool ok = true;
  for (const auto& script : scripts) {
    if (QFileInfo::exists(script[0])) continue;  // the user's file, never rewritten here
    const QString source = QDir(editDir).filePath(script[1]);
    const QString text = QFileInfo(source).isFile() ? TEncodedText::ReadTextFile(source, teUtf8).Text : QString();
    TEncodedText::TWriteStatus status = TEncodedText::WriteTextFile(script[0], text, defaultEncoding);
    // A template the default encoding cannot hold is stored in UTF-8 instead of losing characters.
    if (status == TEncodedText::wsUnencodable) status = TEncodedText::WriteTextFile(script[0], text, teUtf8);
    // Both scripts are always attempted; a failure of either makes the result false without
    // stopping the other.
    ok = status == TEncodedText::wsOk && ok;
  }
  return ok;
}

bool TProject::MoveEventFunctions(QString* error) {
  FMovedLines.clear();
  auto fail = [error](const QString& path) {
    if (error) *error = path;
    return false;
  };
  const QString main = MainFile(), event = EventFile();
  if (main.isEmpty() || !QFileInfo(main).isFile()) return true;
  const TDecodedText mainText = TEncodedText::ReadTextFile(main, teUtf8);
  if (mainText.ReadFailed || mainText.Damaged) return fail(main);
  const TEventSplit split = SplitEventFunctions(mainText.Text, FFace);
  if (split.Functions == 0) return true;
  // The main script's encoding is the fallback, so a missing or ASCII-only event script takes it.
  // A missing file reads as empty, not as failed, and is then created.
  TDecodedText eventText = TEncodedText::ReadTextFile(event, mainText.Encoding);
  if (eventText.ReadFailed || eventText.Damaged) return fail(event);
  QString joined = eventText.Text;
  // The file's own break is added when its last line lacks one, so the first moved header starts
  // on a fresh line.
  if (!joined.isEmpty() && !EndsWithLineBreak(joined)) joined += LineBreakOf(joined);
  joined += split.Moved;
  // The event script first: until "gamemain.js" is written the functions
  // are in both files, never in neither.
  if (TEncodedText::WriteTextFile(event, joined, eventText.Encoding) != TEncodedText::wsOk) return fail(event);
  if (TEncodedText::WriteTextFile(main, split.Kept, mainText.Encoding) != TEncodedText::wsOk) return fail(main);
  FMovedLines = SplitTextLines(split.Moved);
  return true;
}

void TProject::SetProjectDir(const QString& dirIn) {
  const QString dir = Clean(dirIn);
  if (dir.isEmpty()) {
    Clear();
    return;
  }
  if (dir == FProjectDir) return;
  FProjectDir = dir;
  FScriptDir = dir + QStringLiteral("/js");
  // The old order belongs to the previous folder; callers rebuild it with LoadFileOrder or
  // FollowRename.
  FFileOrder.clear();
  ScanProjectFiles();
}

void TProject::Clear() {
  FProjectDir.clear();
  FScriptDir.clear();
  FScriptFiles.clear();
  FFileOrder.clear();
  FMovedLines.clear();
  FAnalysis.SetProjectFiles({});
}

void TProject::ScanProjectFiles() {
  FScriptFiles = IsOpen() ? TFindInFiles::FilesInFolder(FScriptDir, FExtension, true) : QStringList();
  for (QString& path : FScriptFiles) path = Clean(path);
  FAnalysis.SetProjectFiles(FScriptFiles);
}

bool TProject::IsProjectFile(const QString& path) const {
  for (const QString& file : FScriptFiles)
    if (SamePath(file, path)) return true;
  return false;
}

void TProject::ReloadFile(const QString& path) {
  if (path.isEmpty()) FAnalysis.SetProjectFiles(FScriptFiles);
  else FAnalysis.ReloadFile(path);
}

bool TProject::LoadFileOrder() {
  FFileOrder.clear();
  if (!IsOpen()) return false;
  if (QFileInfo(OrderFile()).isFile()) {
    for (const QString& line : ReadTextLines(OrderFile())) {
      QString entry = Clean(line.trimmed());
      if (entry.isEmpty()) continue;
      // A list written before the project moved: its scripts are still below "js".
      if (!PathIsWithin(entry, FProjectDir)) {
        const qsizetype js = entry.lastIndexOf(QStringLiteral("/js/"), -1, Qt::CaseInsensitive);
        // Example: "/old/Game/js/lib/a.js" with script folder "/new/Game/js" becomes
        // "/new/Game/js/lib/a.js". Entries without a "/js/" segment are kept as read.
        if (js >= 0) entry = FScriptDir + entry.mid(js + 3);
      }
      FFileOrder << entry;
    }
    // An order read from the file is not checked against the scan here, and false tells the caller
    // there is nothing to write.
    return false;
  }
  for (const QString& first : {MainFile(), EventFile()})
    if (IsProjectFile(first)) FFileOrder << first;
  SyncFileOrder();
  return true;
}

void TProject::SyncFileOrder() {
  QStringList order;
  // The first of duplicate entries is kept in its own spelling, and entries that are not scanned
  // scripts are dropped.
  for (const QString& entry : FFileOrder) {
    bool listed = false;
    for (const QString& o : order) listed = listed || SamePath(o, entry);
    if (IsProjectFile(entry) && !listed) order << entry;
  }
  for (const QString& file : FScriptFiles) {
    bool listed = false;
    for (const QString& o : order) listed = listed || SamePath(o, file);
    if (!listed) order << file;
  }
  FFileOrder = order;
}

bool TProject::SaveFileOrder(QString* error) const {
  return IsOpen() && WriteTextLines(OrderFile(), FFileOrder, error);
}

QStringList TProject::RelativeOrder() const {
  QStringList paths;
  const QDir project(FProjectDir);
  for (const QString& entry : FFileOrder) paths << project.relativeFilePath(entry);
  return paths;
}

void TProject::FollowRename(const QString& oldDir, const QString& newDir) {
  // Copied before SetProjectDir, which clears FFileOrder.
  QStringList order = FFileOrder;
  SetProjectDir(newDir);
  const QString oldEvent = Clean(newDir) + QStringLiteral("/js/") + FolderName(oldDir) + kEventSuffix;
  const QString newEvent = Clean(newDir) + QStringLiteral("/js/") + FolderName(newDir) + kEventSuffix;
  for (QString& entry : order) {
    entry = RebasePath(entry, oldDir, newDir);
    // Example from "/p/A" to "/p/B": "/p/A/js/A_Event.js" rebases to "/p/B/js/A_Event.js", and if
    // no such file exists it becomes "/p/B/js/B_Event.js". SyncFileOrder then drops stale entries
    // and adds new scripts.
    if (SamePath(entry, oldEvent) && !QFileInfo::exists(oldEvent)) entry = newEvent;
  }
  FFileOrder = order;
  SyncFileOrder();
}
