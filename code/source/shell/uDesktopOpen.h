#pragma once
// Hands a folder, a document or a web address to the desktop's own programs
// (the file manager, the program of the document's type, the browser)
// through "xdg-open". The hand-off runs in the background; when it fails
// (nothing on this desktop opens the target, or the opener itself is
// missing) the user is told what could not be opened and where to open it
// by hand. Nothing fails silently, and the opener's own complaints never
// reach standard error.
#include <QString>
#include <functional>

// Opens `target`: a web address (it has "://") or a local folder or file.
// A local path that does not exist is reported at once, a failed hand-off
// when the opener ends.
void OpenOnDesktop(const QString& target);

// For tests, which must never start the real opener: `opener` receives the
// targets instead (empty restores), and `program` replaces "xdg-open"
// (for example "false", which fails every hand-off; empty restores).
void SetDesktopOpener(std::function<void(const QString&)> opener);
void SetDesktopOpenProgram(const QString& program);
