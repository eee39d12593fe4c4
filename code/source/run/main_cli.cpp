/*
 * Prints the usage line to stderr and exits with code 2 without running any command.
 */
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::fprintf(stderr, "usage: quolvex-cli build PROJECT_FOLDER | serve [--host H] [--port P] [--project FOLDER]\n");
  return 2;
}
