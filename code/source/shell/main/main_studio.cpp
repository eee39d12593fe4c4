#include <QApplication>
#include <QCoreApplication>
#include <cstring>

#include "shell/uAppContext.h"

int main(int argc, char** argv) {
  // Started by anything but the exact word "run": end silently.
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) return 0;
  QApplication app(argc, argv);
  SetProgramDir(QCoreApplication::applicationDirPath());
  CreateGlobals();
  int rc = 0;
  FreeGlobals();
  return rc;
}
