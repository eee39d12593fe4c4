#pragma once
// Where the open project's pages live on the built-in web server. A project
// below the program folder is served at its own path ("/Projects/Name/"); a
// project saved anywhere else is served under kProjectWebPrefix, so that
// every project runs wherever it is saved.
#include <QString>

// The address prefix of a project outside the program folder.
inline constexpr char kProjectWebPrefix[] = "/~project/";

// The path, starting and ending with "/", at which the server serves
// projectDir: its path below programDir with every segment percent-encoded,
// or kProjectWebPrefix when it does not lie below programDir. "/" when
// projectDir is empty or is the program folder itself. Both folders are
// absolute, with or without a trailing "/"; the file system is not asked.
QString ProjectWebPath(const QString& programDir, const QString& projectDir);
