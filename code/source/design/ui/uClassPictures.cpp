/*
 * Draws ten 16 x 16 icons in code with QPainter, one function per class, and hands them out as
 * pixmaps at the screen's pixel ratio. kDrawings and kClassNames share one order, which is the
 * picture index. Draw renders one function onto a transparent pixmap, and DesignClassPictures
 * caches the whole set per ratio. DesignClassPicture and FillWithDesignClassPictures pick from
 * that cached set.
 */
#include "design/ui/uClassPictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <iterator>

#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/ui/uFormComponents.h"

namespace {

// One palette for all ten, so the rows and buttons read as a family.
const QColor kInk(0x34, 0x42, 0x56);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kSky(0x9C, 0xCF, 0xF4);
const QColor kHill(0x46, 0xA8, 0x62);
const QColor kSun(0xF7, 0xC1, 0x3A);
const QColor kBlue(0x2F, 0x78, 0xCF);
const QColor kOrange(0xEC, 0x84, 0x2C);
const QColor kPurple(0x7A, 0x4C, 0xC0);
const QColor kTeal(0x1F, 0x9E, 0x92);
const QColor kSlate(0x6E, 0x80, 0x98);

// The class names in built-in image-index order.
const char* const kClassNames[] = {"TKelProject",         "TKelLayer",         "TKelGroup",
                                   "TKelSpiritImage",     "TKelSpiritText",    "TKelSpiritImageText",
                                   "TKelSpiritMultiFrame", "TKelSpiritNumber", "TKelSpirit9Grid",
                                   "TKelSpiritPanel"};
// Adding a class needs its name here and its drawing in kDrawings at the same position, or the
// static_assert below fails.
constexpr int kPictureCount = int(std::size(kClassNames));

// Round joins and caps soften the corners of the small strokes.
QPen Outline(const QColor& colour, qreal width = 1.0) {
  QPen pen(colour, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// A little landscape: sky, sun and two hills inside a framed rectangle.
void Landscape(QPainter& p, const QRectF& frame, qreal radius = 1.5) {
  QPainterPath outline;
  outline.addRoundedRect(frame, radius, radius);
  p.save();
  // The clip keeps sky, sun and hills inside the rounded corners. Restore drops the clip before
  // the outline is stroked, so the stroke is not cut in half.
  p.setClipPath(outline);
  p.fillRect(frame, kSky);
  const qreal w = frame.width(), h = frame.height(), x = frame.left(), y = frame.top();
  p.setPen(Qt::NoPen);
  p.setBrush(kSun);
  // The sun radius is 17% of the height but never under 1.2: the 11-high image gives about 1.87,
  // and the 4.5-high strip would give 0.77 and gets 1.2.
  const qreal sun = std::max(1.2, h * 0.17);
  p.drawEllipse(QPointF(x + w * 0.74, y + h * 0.32), sun, sun);
  QPainterPath hills;
  hills.moveTo(x, frame.bottom());
  hills.lineTo(x, y + h * 0.78);
  hills.lineTo(x + w * 0.36, y + h * 0.36);
  hills.lineTo(x + w * 0.62, y + h * 0.72);
  hills.lineTo(x + w * 0.78, y + h * 0.56);
  hills.lineTo(frame.right(), y + h * 0.86);
  hills.lineTo(frame.right(), frame.bottom());
  hills.closeSubpath();
  p.setBrush(kHill);
  p.drawPath(hills);
  p.restore();
  // Restore brings back the caller's brush, so it is cleared here to have the outline stroked
  // only.
  p.setBrush(Qt::NoBrush);
  p.setPen(Outline(kInk));
  p.drawPath(outline);
}

// Project: a clapperboard, the scene as a whole.
void DrawProject(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(1, 7, 14, 8), 1.5, 1.5);
  p.fillRect(QRectF(3, 10, 8, 1), QColor(255, 255, 255, 190));
  p.fillRect(QRectF(3, 12, 5, 1), QColor(255, 255, 255, 190));
  // The clapper stick: dark with light slanted stripes, a gap above the board.
  const QRectF stick(1, 1, 14, 4);
  // The stick runs from y 1 to 5 and the board starts at 7, leaving a 2-pixel gap. Stripes are
  // clipped to the stick's outline, and the pen is still none, so they are filled only.
  QPainterPath stickPath;
  stickPath.addRoundedRect(stick, 1, 1);
  p.save();
  p.setClipPath(stickPath);
  p.fillRect(stick, kInk);
  p.setBrush(kPaper);
  // Stripes start at x 1.5, 6 and 10.5. The next, 15, is not left of the stick's right edge.
  for (qreal x = 1.5; x < stick.right(); x += 4.5) {
    const QPointF stripe[] = {{x + 2, stick.top()}, {x + 4, stick.top()}, {x + 2, stick.bottom()}, {x, stick.bottom()}};
    p.drawPolygon(stripe, 4);
  }
  p.restore();
}

// Layer: three stacked sheets seen at a slant.
void DrawLayer(QPainter& p) {
  const QColor fills[] = {QColor(0xB9, 0xD6, 0xF5), QColor(0x74, 0xAC, 0xEA), kBlue};
  const qreal tops[] = {7.0, 4.5, 2.0};
  // Drawn from the back sheet at y 7 to the front one at y 2, so each later, darker sheet covers
  // part of the one before.
  for (int i = 0; i < 3; ++i) {
    const qreal y = tops[i];
    const QPointF sheet[] = {{8, y}, {15, y + 3.5}, {8, y + 7}, {1, y + 3.5}};
    p.setPen(Outline(QColor(0x1E, 0x4F, 0x8E)));
    p.setBrush(fills[i]);
    p.drawPolygon(sheet, 4);
  }
}

// Group: a dashed box holding two small shapes.
void DrawGroup(QPainter& p) {
  QPen dashed(kPurple, 1.0);
  dashed.setDashPattern({2.0, 2.0});  // whole pixels: crisp dashes
  // Flat caps keep each dash at its pattern length, where round caps would stretch it into the
  // gaps.
  dashed.setCapStyle(Qt::FlatCap);
  p.setPen(dashed);
  p.setBrush(QColor(kPurple.red(), kPurple.green(), kPurple.blue(), 40));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
  p.setPen(Outline(kInk, 0.8));
  p.setBrush(kOrange);
  p.drawEllipse(QPointF(6, 6), 2.6, 2.6);
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(7.5, 7.5, 5, 5), 0.8, 0.8);
}

// Image: a framed landscape.
void DrawImage(QPainter& p) { Landscape(p, QRectF(1.5, 2.5, 13, 11)); }

// A bold letter A filling the rectangle.
void LetterA(QPainter& p, const QRectF& r, const QColor& colour) {
  const auto at = [&r](qreal fx, qreal fy) { return QPointF(r.left() + r.width() * fx, r.top() + r.height() * fy); };
  QPainterPath letter;
  // Odd-even filling turns the inner triangle into a hole in the letter.
  letter.setFillRule(Qt::OddEvenFill);
  letter.addPolygon(QPolygonF({at(0, 1), at(0.375, 0), at(0.625, 0), at(1, 1), at(0.78, 1), at(0.7, 0.78),
                               at(0.3, 0.78), at(0.22, 1), at(0, 1)}));
  letter.addPolygon(QPolygonF({at(0.37, 0.56), at(0.63, 0.56), at(0.5, 0.22), at(0.37, 0.56)}));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(letter);
}

// Text: a bold T.
void DrawText(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRect(QRectF(1, 2, 13, 3));
  p.drawRect(QRectF(6, 5, 3, 7));
  p.drawRoundedRect(QRectF(4, 12, 7, 2), 0.6, 0.6);
}

// Image text: a letter over a strip of picture.
void DrawImageText(QPainter& p) {
  LetterA(p, QRectF(2, 1, 12, 9), kBlue);
  Landscape(p, QRectF(1.5, 10.5, 13, 4.5), 1.2);
}

// Multi-frame: a strip of film with two frames.
void DrawMultiFrame(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(2, 1, 12, 14), 1.2, 1.2);
  p.setBrush(kPaper);
  // Holes at y 2.5, 5.5, 8.5 and 11.5 on each side; 14.5 is past the limit.
  for (qreal y = 2.5; y < 14; y += 3) {
    p.drawRect(QRectF(3, y, 1.5, 1.5));
    p.drawRect(QRectF(11.5, y, 1.5, 1.5));
  }
  p.fillRect(QRectF(5.5, 2, 5, 5.5), kSky);
  p.fillRect(QRectF(5.5, 8.5, 5, 5.5), QColor(0xFF, 0xE2, 0x9A));
  p.setBrush(kHill);
  const QPointF hill1[] = {{5.5, 7.5}, {7.5, 4.5}, {10.5, 7.5}};
  const QPointF hill2[] = {{5.5, 14}, {8.5, 11}, {10.5, 14}};
  p.drawPolygon(hill1, 3);
  p.setBrush(kOrange);
  p.drawPolygon(hill2, 3);
}

// Number: the digits 12 on a badge.
void DrawNumber(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kOrange);
  p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2.5, 2.5);
  QPen pen(kPaper, 1.7);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath one;
  one.moveTo(3.6, 6.2);
  one.lineTo(5.8, 4.7);
  one.lineTo(5.8, 11.2);
  p.drawPath(one);
  QPainterPath two;
  two.moveTo(8.6, 6.3);
  two.cubicTo(8.6, 4.2, 12.6, 4.2, 12.6, 6.4);
  two.cubicTo(12.6, 8.0, 9.8, 9.0, 8.6, 11.2);
  two.lineTo(12.8, 11.2);
  p.drawPath(two);
}

// Nine-grid: a square cut in three each way, corners marked.
void DrawNineGrid(QPainter& p) {
  // These edges make columns and rows 4, 5 and 4 pixels wide.
  const qreal edges[] = {1.5, 5.5, 10.5, 14.5};
  const QColor corner = kTeal, side(0x9F, 0xDB, 0xD4);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // Corners lie outside the middle row and column. The middle cell is paper, and the four side
      // cells take the light colour.
      const bool isCorner = row != 1 && column != 1, isCentre = row == 1 && column == 1;
      const QRectF cell(QPointF(edges[column], edges[row]), QPointF(edges[column + 1], edges[row + 1]));
      p.fillRect(cell, isCorner ? corner : isCentre ? kPaper : side);
    }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kInk, 1.0));
  for (int i = 1; i < 3; ++i) {
    p.drawLine(QPointF(edges[i], 1.5), QPointF(edges[i], 14.5));
    p.drawLine(QPointF(1.5, edges[i]), QPointF(14.5, edges[i]));
  }
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.0, 1.0);
}

// Panel: a rounded frame that holds other spirits.
void DrawPanel(QPainter& p) {
  QPainterPath frame;
  frame.addRoundedRect(QRectF(1.5, 2.5, 13, 11), 3, 3);
  QPainterPath inside;
  inside.addRoundedRect(QRectF(4, 5, 8, 6), 1.2, 1.2);
  p.setPen(Outline(kInk));
  p.setBrush(kSlate);
  // The subtraction leaves a ring whose stroke also outlines the hole, and the light inside is
  // then drawn into that hole.
  p.drawPath(frame.subtracted(inside));
  p.setPen(Outline(QColor(0xB8, 0xC4, 0xD3), 0.8));
  p.setBrush(QColor(0xF2, 0xF5, 0xF9));
  p.drawPath(inside);
}

using TDraw = void (*)(QPainter&);
const TDraw kDrawings[] = {DrawProject, DrawLayer,      DrawGroup,  DrawImage,    DrawText,
                           DrawImageText, DrawMultiFrame, DrawNumber, DrawNineGrid, DrawPanel};
static_assert(std::size(kDrawings) == kPictureCount);

QPixmap Draw(TDraw draw, qreal ratio) {
  // Rounded up so the pixmap covers 16 logical pixels: ratio 1.25 gives 20, and 1.5 gives 24.
  const int side = qCeil(16 * ratio);
  QPixmap picture(side, side);
  // With the ratio set, the drawing functions keep their 16 x 16 coordinates at any ratio.
  picture.setDevicePixelRatio(ratio);
  // A new pixmap's contents are undefined, so it is cleared to transparent first.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return picture;
}

qreal ScreenRatio() {
  // Without a QGuiApplication the ratio is 1, and ratios under 1 are raised to 1.
  return qGuiApp ? std::max<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

}  // namespace

QList<QPixmap> DesignClassPictures() {
  // Drawn once per pixel ratio: every row and button shares them.
  static QHash<int, QList<QPixmap>> drawn;
  const qreal ratio = ScreenRatio();
  // The key is the ratio in hundredths (1.5 gives 150), so ratios equal to two decimals share one
  // set. An empty entry means that set is not drawn yet.
  QList<QPixmap>& pictures = drawn[qRound(ratio * 100)];
  if (pictures.isEmpty())
    for (TDraw draw : kDrawings) pictures.append(Draw(draw, ratio));
  return pictures;
}

QPixmap DesignClassPicture(const QString& className) {
  // The index from the class descriptions comes first. A negative index, or no descriptions, falls
  // back to the built-in names.
  int index = App().Spirit ? App().Spirit->ImageIdx(className) : -1;
  if (index < 0)
    for (int i = 0; i < kPictureCount; ++i)
      if (className == QLatin1String(kClassNames[i])) index = i;
  // An index of -1, or one beyond the list, yields a null pixmap.
  return DesignClassPictures().value(index);
}

void FillWithDesignClassPictures(TImageList* images) {
  if (!images) return;
  // Emptied first so that repeated calls do not append a second set.
  images->Clear();
  for (const QPixmap& picture : DesignClassPictures()) images->Add(picture);
}
