#pragma once
// "render": draws a project's scene as the game shows it, with the
// designer's own drawing code and no window, into a PNG file.
#include <QImage>
#include <QSize>
#include <QStringList>

// args: the words after "render". Returns the process exit code (0 drawn,
// 1 the project could not be opened or the file not written, 2 wrong usage).
int RunRenderCommand(const QStringList& args);
extern const char* const kRenderUsage;

// Opens the project folder read-only (nothing is saved or converted) and
// draws its scene into an image of `size` (the screen's size when empty).
// A null image when the folder holds no project that opens; the messages
// saying why went through the message sink.
QImage RenderProjectFolder(const QString& folder, QSize size = QSize());
