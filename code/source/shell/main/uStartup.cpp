/*
 * Tells whether the program was started with "run" as its first argument, and at start-up deletes
 * the System/Bitmap folder under the program folder unless System/notdel.txt exists.
 */
#include "shell/main/uStartup.h"

#include <QFileInfo>
#include <cstring>

#include "shell/uFileHelpers.h"

bool IsRunArgument(int argc, const char* const* argv) {
  return argc >= 2 && argv[1] && std::strcmp(argv[1], "run") == 0;
}

void CleanBitmapFolder(const QString& programDir) {
  const QString bitmaps = programDir + QStringLiteral("System/Bitmap/");
  const QString marker = programDir + QStringLiteral("System/notdel.txt");
  // The folder is removed only when it exists and the marker is absent, so creating the marker
  // file keeps the folder.
  if (QFileInfo(bitmaps).isDir() && !QFileInfo::exists(marker)) DeleteFolderTree(bitmaps);
}
