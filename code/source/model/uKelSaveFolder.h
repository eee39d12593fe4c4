#pragma once
// File-system steps on the entries of a project's "save/" folder, shared by
// the scene and resource files. Symbolic links are renamed or removed
// themselves, never followed.
//
// What the program cannot load is never deleted: when it is in the way (a
// second file of a layer, a file a save would overwrite with less than it
// holds) it is moved into "save/Unloaded/", under a name not used there yet.
#include <QString>

// The folder of "save/" that receives files moved aside.
QString UnloadedFolderName();

// Whether the entry exists (a dangling link counts).
bool SaveEntryExists(const QString& path);
// A folder that is not a link to one.
bool IsRealFolder(const QString& path);
// Renames, replacing an existing file in one step.
bool RenameSaveEntry(const QString& from, const QString& to);
// Removes a file or link; true also when there was none.
bool RemoveSaveEntry(const QString& path);
// Moves the entry `name` of saveDir (ending with "/") into its "Unloaded/"
// folder; returns where it went as messages name it ("save/Unloaded/x"), or
// an empty text when it could not be moved.
QString MoveAside(const QString& saveDir, const QString& name);
// The same, copying: the entry stays where it is.
QString CopyAside(const QString& saveDir, const QString& name);
// The message line saying where a file went ("The file was moved to ...");
// empty for an empty `where`.
QString MovedAsideText(const QString& where);
