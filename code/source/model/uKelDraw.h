#pragma once
// Pure drawing operations on 32-bit premultiplied pictures. They take plain
// values (pictures, sizes, colours with red in the lowest byte plus a separate
// alpha byte) so that the spirits, the resource cells and the tests all share
// one implementation, and they never need a widget.
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace KelDraw {

// The pixel format of every layer bitmap and source picture.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Mark of a picture that could not be shown (opaque magenta, ARGB FFFF00FF).
constexpr QRgb kPlaceholder = 0xFFFF00FF;
// Handle colour of a frame that only moves (ARGB FFB0B0B0).
constexpr QRgb kGreyHandle = 0xFFB0B0B0;

// A colour stored as red in the lowest byte, green, then blue, with a separate
// alpha byte (0 transparent, 255 opaque); alpha outside 0..255 is clamped.
QColor KelColor(quint32 color, int alpha);
// The same colour as a premultiplied pixel value.
QRgb KelPixel(quint32 color, int alpha);
// "#RRGGBB" with upper-case digits.
QString KelColorStr(quint32 color);

// Makes `image` a w x h picture of kFormat (a null picture when either side is
// not positive), keeping nothing of the old pixels.
void ResizeImage(QImage& image, int w, int h);
// Fills the whole picture with one premultiplied pixel value.
void FillImage(QImage& image, QRgb pixel);
// Clears to fully transparent (the "transparent white" of the frame drawing:
// a premultiplied pixel with alpha 0 carries no colour).
void ClearTransparent(QImage& image);
// Fills with the opaque magenta placeholder.
void FillPlaceholder(QImage& image);

// Source cell of a frame sheet. Frame numbers count from 1; k = (number - 1)
// mod total gives column k mod perRow and row k div perRow. Returns an empty
// rectangle when the arguments cannot describe a cell (number 0, total 1,
// non-positive counts or sizes): the caller then uses the whole sheet.
QRect FrameCell(int frameNumber, int framesPerRow, int frameHeight, int frameWidth,
                int totalCount);

// One frame of a sheet into `target`: the target becomes one frame in size and
// shows that cell; with frame number 0, total count 1 or unusable sheet values
// it becomes a copy of the whole sheet.
void DrawFrame(QImage& target, const QImage& sheet, int frameNumber, int framesPerRow,
               int frameHeight, int frameWidth, int totalCount);

// Maps each character of `text` to a frame number: its 1-based position in
// `content` when `content` is not empty, otherwise 0-9 -> 1-10, a-z -> 11-36,
// A-Z -> 37-62. Returns the characters with a positive number, in order, and
// puts their numbers into `frames` when given.
QString MapTextFrames(const QString& text, const QString& content, QList<int>* frames);

// A row of frames side by side (frame n at x = frameWidth * (n - 1)); an empty
// list makes the target a copy of the whole sheet.
void DrawFrameRow(QImage& target, const QImage& sheet, const QList<int>& frames,
                  int framesPerRow, int frameHeight, int frameWidth, int totalCount);

// Two-pixel dashes, opaque black then opaque white from the low end, on the
// top row, bottom row, left column and right column. Nothing on a null picture.
void DrawDashedBorder(QImage& image);

// Nine-grid: the top-left cell of the sheet (frameWidth x frameHeight) is cut
// by the edges left, top, right, bottom and stretched to width x height with
// unscaled corners. Without any edge the cell is simply stretched.
void DrawNineGrid(QImage& target, const QImage& sheet, int frameWidth, int frameHeight,
                  int width, int height, int left, int top, int right, int bottom);

// A layer's picture stretched into its place on a canvas, nearest pixel,
// blended over what is below.
void PaintLayer(QPainter& painter, const QRectF& target, const QImage& picture);

// Panel body: width x height, transparent or the button-face colour, with the
// dashed border.
void DrawPanel(QImage& target, int width, int height, bool transparent);
QRgb ButtonFaceColor();

// How a text is laid out and coloured.
struct TKelTextStyle {
  QString FontName;
  int FontSize = 20;  // points, shown at 96 dots per inch
  bool FontBold = false;
  int TextStyle = 0;  // 0 plain, 1 input, 2 password (masked), 3 multi-line, 4 number
  quint32 FontColor = 0;
  int FontColorA = 255;
  quint32 BackColor = 0xFFFFFF;
  int BackColorA = 0;
  int AlignHorz = 0;  // 0 left, 1 centre, 2 right
  int AlignVert = 0;  // 0 top, 1 centre, 2 bottom
  bool WordWrap = false;
  int LineSpace = 0;
};

// The font of a text: given family, size in points at 96 dpi (as pixels),
// bold, no antialiasing; style 1, 2 and 4 underline, 3 strikes out.
QFont KelTextFont(const QString& name, int sizePoints, bool bold, int textStyle = 0);
// Text split at line breaks (CR LF, LF or CR; a final break adds no line).
QStringList SplitLines(const QString& text);
// The lines as drawn: split, and masked with '*' for the password style.
QStringList TextLines(const QString& text, int textStyle);
// Breaks each line that is not blank into pieces no wider than `width`
// (a piece holds at least one character); blank lines stay as they are.
QStringList WrapLines(const QStringList& lines, const QFont& font, int width);
// Size for auto-sizing: widest line x (lines * line height + LineSpace between
// lines). No wrapping. An empty text measures 0 x 0.
QSize MeasureText(const QString& text, const TKelTextStyle& style);
// Draws the text into `target` (already sized): background, lines placed by
// the alignment rules, wrapping when the style asks for it.
void DrawText(QImage& target, const QString& text, const TKelTextStyle& style);

}  // namespace KelDraw
