#pragma once
// "serve": runs the web server without a window until SIGINT or SIGTERM.
#include <QStringList>

// args: the words after "serve". Returns the process exit code.
int RunServeCommand(const QStringList& args);
extern const char* const kServeUsage;
