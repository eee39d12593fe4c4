#pragma once
// What a project's new folder name does to its scripts: the event script is
// named after the project folder ("js/" + folder name + "_Event.js"), so it
// follows the folder, and the start pages' script lines and the loading
// order ("FilesOrd.txt") name the renamed file. The script project of the
// code editor takes this over once it follows project renames itself.
#include <QString>

// `oldDir` is the project's folder before the rename, `newDir` the folder
// that now holds the project (both with or without a trailing "/"). The
// script keeps its name when the folder names are equal, when it is missing
// and when a script named after the new folder exists already (which is
// never overwritten); the loading order follows the folder in every case.
// False when the script could not be renamed or a file not rewritten.
bool RenameEventScript(const QString& oldDir, const QString& newDir);
