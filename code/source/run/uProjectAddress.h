#pragma once
// The path under which the built-in web server serves a project folder.
#include <QString>

// The server serves the open project under this path when its folder lies
// outside the program folder.
inline constexpr char kOutsideProjectPath[] = "/~project/";

// "/" + the project folder's path below the program folder + "/", each
// segment percent-encoded ("/Projects/My%20Game/"); "/~project/" for a
// project elsewhere, also when a symbolic link on the way leads out of the
// program folder. Both folders are absolute, with or without a trailing "/".
QString ProjectWebPath(const QString& programDir, const QString& projectDir);
