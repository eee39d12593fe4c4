#pragma once
// Folder helpers for the program folder and the open project's folder.
// Every returned folder ends with "/"; an empty result means "no folder"
// (no program folder set, or no project open).
#include <QString>

// ProgramDir() + "Projects/", created when missing.
QString ProjectsDir();
// ProgramDir() + "Version/" and ProgramDir() + "Web/" (never created).
QString VersionDir();
QString WebDir();

// base + sub with a trailing "/", created (with missing parents) when create
// is set; empty when base is empty. sub may end with "/" or not.
QString ProjectSubDir(const QString& base, const QString& sub, bool create);

// Sub-folders of ProjectDir(), created when missing; empty with no project.
QString ImageAssetsDir();  // "assets/bmp/"
QString VoiceAssetsDir();  // "assets/wav/"
QString SaveDir();         // "save/"
QString OutputDir();       // "output/"

// ProjectDir() + "Project.txt"; empty with no project.
QString ProjectSettingFile();

// What a folder holds: a project of the current format (it has "save/"), a
// project of the older format (no "save/", but the engine's project file
// "output/quolvex_Project.json", which opening converts), or neither.
enum class TProjectKind { None, Current, Older };
TProjectKind ProjectKindOf(const QString& folder);
