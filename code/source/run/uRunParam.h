#pragma once
// What the run parameter dialog offers and checks, without the window: the
// start pages of a project and the browser files a user may choose.
#include <QString>
#include <QStringList>

// The ".html" and ".htm" files below the project folder, each as its path
// relative to the folder with "/" separators: the folder's own files first,
// in name order, then each sub-folder's in the same way. Symbolic links and
// special entries are not followed.
QStringList FindStartPages(const QString& projectDir);

// The path of `file` relative to the project folder with "/" separators; a
// null string when the file is not inside the folder.
QString StartPageOf(const QString& projectDir, const QString& file);

// Whether the file can be chosen as a browser: an executable program or a
// desktop entry.
bool IsBrowserFile(const QString& path);

// The browser text stored for what the user typed: a bare program name
// ("firefox") becomes the program's full path when it is on the search path;
// anything else stays as typed (blanks around it trimmed).
QString BrowserPathOf(const QString& text);
