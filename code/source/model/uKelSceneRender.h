#pragma once
// The scene as the game shows it, drawn with the designer's own drawing
// code and no window: every layer opened in ID order, every shown spirit's
// bitmap stretched into its place, the screen white, the rest black, fitted
// into the output the way the browser runtime fits it into its window. The
// command-line "render" writes it to a file; the browser tests compare the
// runtime's screenshots with it.
#include <QImage>
#include <QRectF>
#include <QSize>

class TKelProject;

// Where the screen's top-left corner lands in an output of `size` and the
// scale on each axis, by the project's fit mode: 0 stretches the screen over
// the output; 1 shows the whole screen as large as fits, keeping its
// proportions; 2 does the same with the whole scene.
struct TKelScreenFit {
  double X = 0, Y = 0, ScaleX = 1, ScaleY = 1;
};
TKelScreenFit FitScreen(int fitMode, QSize screen, QSize scene, QSize output);

// Opens every layer of the project (creating its spirits' bitmaps) and draws
// the scene into an image of `size` (the screen's size when empty).
QImage RenderScene(TKelProject& project, QSize size = QSize());
