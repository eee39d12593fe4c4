#pragma once
// The script project: the game's JavaScript in the project's "js" folder.
// It creates the two standard scripts of a new project, keeps the loading
// order ("FilesOrd.txt" and the script block of the start page), moves the
// scene's event functions out of "gamemain.js" into the event script, and
// follows identifier changes and project renames.
//
// Event functions are properties of the engine's face object, whose name is
// configured (Config.ini [System] "quolvexClassName"):
//     quolvex_face.mousedown_12 = function(x, y, s) { ... };   // object 12
//     quolvex_face.onstart = function() { ... };                // the project
// Everything here works on files and text, without a window.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TScriptAnalysis;

// ---------------------------------------------------------------------------
// Event functions

// face + "." + event, with "_" + ID for an object (ID > 0).
QString EventFunctionName(const QString& face, const QString& event, int id);
// A line that sets a function on the face object: it mentions the face and
// "function", and its first "." comes before its first "=".
bool IsFaceHeader(const QString& line, const QString& face);
// A face header of an object's event: the name between the "." and the "="
// ends with "_" and a number. *id gets the number, *idStart and *idLength
// (when given) its place in the line.
bool IsEventHeader(const QString& line, const QString& face, int* id = nullptr, int* idStart = nullptr,
                   int* idLength = nullptr);

// One replacement in a text.
struct TTextEdit {
  int Pos = 0;
  int Length = 0;
  QString Text;
  bool operator==(const TTextEdit& o) const { return Pos == o.Pos && Length == o.Length && Text == o.Text; }
};
// Applies edits that do not overlap (any order).
QString ApplyTextEdits(QString text, QList<TTextEdit> edits);

// The ID numbers of the event headers to renumber: each old ID found in
// `ids` becomes its new ID. Only the digits change, so the reverse map gives
// the text back exactly; IDs that swap places are renumbered at once.
QList<TTextEdit> EventIdEdits(const QString& text, const QString& face, const QHash<int, int>& ids);

// The object event functions of "gamemain.js" that belong in the event
// script: whole functions only, from the header line to the line that
// closes the function's body. A function whose body does not close, or
// whose closing line goes on with other code, stays.
struct TEventSplit {
  QString Kept;      // the text without the moved functions
  QString Moved;     // the moved functions, in their order, each ending with a line break
  int Functions = 0; // how many moved
};
TEventSplit SplitEventFunctions(const QString& text, const QString& face);

// ---------------------------------------------------------------------------
// The start page's script block: the lines between the last line naming
// the engine ("quolvex.min.js") and the last naming the data script
// ("quolvex_data.min.js") load the game's scripts. False when the page lacks
// them in that order; else *edit replaces the block with one script line per
// path (relative to the project, "/" separated), in the page's line breaks.
bool ScriptBlockEdit(const QString& page, const QStringList& relativePaths, TTextEdit* edit);
QString ScriptLine(const QString& relativePath);

// ---------------------------------------------------------------------------
// Paths, compared by whole segments without regard to letter case: "/a/Game"
// holds "/a/game/js/x.js" but not "/a/Game2/x.js".
bool PathIsWithin(const QString& path, const QString& dir);
bool SamePath(const QString& a, const QString& b);
// The path moved from below oldDir to below newDir; unchanged when it is not within oldDir.
QString RebasePath(const QString& path, const QString& oldDir, const QString& newDir);

// ---------------------------------------------------------------------------

class TProject {
 public:
  explicit TProject(TScriptAnalysis& analysis);

  // Name of the face object (Config.ini [System] "quolvexClassName").
  void SetFaceName(const QString& face) { FFace = face; }
  const QString& FaceName() const { return FFace; }
  // Extension of the script files, with its dot (".js").
  void SetScriptExtension(const QString& extension) { FExtension = extension; }

  bool IsOpen() const { return !FProjectDir.isEmpty(); }
  const QString& ProjectDir() const { return FProjectDir; }  // without trailing "/"
  const QString& ScriptDir() const { return FScriptDir; }
  QString MainFile() const;   // js/gamemain.js
  QString EventFile() const;  // js/ + project folder name + "_Event.js"
  QString StartPage() const;  // index.html
  QString OrderFile() const;  // FilesOrd.txt
  const QStringList& FileOrder() const { return FFileOrder; }
  void SetFileOrder(const QStringList& order) { FFileOrder = order; }
  const QStringList& MovedLines() const { return FMovedLines; }

  // Steps of opening a project's scripts, before SetProjectDir: creates the
  // "js" folder and each missing standard script, from the editor folder's
  // template ("quolvex_face.js", "Sprite.js") or empty, in the default
  // encoding. Existing scripts are left exactly as they are. False when
  // something could not be created.
  static bool PrepareScripts(const QString& projectDir, const QString& editDir, int defaultEncoding);
  // Moves the object event functions out of "gamemain.js" into the event
  // script: the event script is written first, "gamemain.js" only when
  // that succeeded, both atomically and each in its own encoding. False
  // (and *error) when a file could not be read or written; true when there
  // was nothing to move.
  bool MoveEventFunctions(QString* error = nullptr);

  // A new folder (or empty: no project) is scanned; the same folder again does nothing.
  void SetProjectDir(const QString& dir);
  void Clear();
  // Lists the script files again and re-reads every one.
  void ScanProjectFiles();
  const QStringList& ScriptFiles() const { return FScriptFiles; }
  bool IsProjectFile(const QString& path) const;
  // Re-reads one project file (empty path: all).
  void ReloadFile(const QString& path);

  // Reads "FilesOrd.txt"; without one the order is "gamemain.js", the event
  // script and the other scripts: then true (the order must be written).
  bool LoadFileOrder();
  // Drops entries that are no scripts of the project, appends the new ones.
  void SyncFileOrder();
  // Writes "FilesOrd.txt".
  bool SaveFileOrder(QString* error = nullptr) const;
  // The order's paths relative to the project folder.
  QStringList RelativeOrder() const;
  // After the project folder was renamed (and its event script with it):
  // the new folder is scanned, and the user's order follows, the event
  // script named after the old folder becoming the new one's.
  void FollowRename(const QString& oldDir, const QString& newDir);

 private:
  TScriptAnalysis& FAnalysis;
  QString FFace = QStringLiteral("quolvex_face");
  QString FExtension = QStringLiteral(".js");
  QString FProjectDir;
  QString FScriptDir;
  QStringList FScriptFiles;
  QStringList FMovedLines;
  QStringList FFileOrder;
};
