// Pixel checks of the drawing operations: frame sheets, text frames, dashed
// border, nine-grid, panel body and text layout.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

#include "model/uKelDraw.h"

using namespace KelDraw;

namespace {

// A sheet of `cols` x `rows` cells of w x h, each filled with its own opaque
// colour: cell k gets the value CellColor(k).
QRgb CellColor(int k) { return qRgba(10 + 20 * k, 200 - 10 * k, 5 * k, 255); }

QImage MakeSheet(int cols, int rows, int w, int h) {
  QImage sheet(cols * w, rows * h, kFormat);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sheet.setPixel(c * w + x, r * h + y, CellColor(r * cols + c));
  return sheet;
}

bool AllPixels(const QImage& image, const QRect& area, QRgb value) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != value) return false;
  return true;
}

// The smallest rectangle holding every pixel that differs from `background`.
QRect InkBox(const QImage& image, QRgb background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

TKelTextStyle BlackOnWhite() {
  TKelTextStyle s;
  s.FontName = QStringLiteral("DejaVu Sans");
  s.FontSize = 12;
  s.FontColor = 0x000000;
  s.FontColorA = 255;
  s.BackColor = 0xFFFFFF;
  s.BackColorA = 255;
  return s;
}

}  // namespace

class TestKelDraw : public QObject {
  Q_OBJECT
 private slots:
  void colours_data();
  void colours();
  void mapTextFrames_data();
  void mapTextFrames();
  void drawFrame_data();
  void drawFrame();
  void drawFrameRow();
  void dashedBorder();
  void nineGridKeepsCornersAndStretchesCentre();
  void nineGridWithoutEdgesOrRoom();
  void panel();
  void splitLines_data();
  void splitLines();
  void passwordIsDrawnAndMeasuredAsAsterisks();
  void measureLines();
  void wrapLines_data();
  void wrapLines();
  void wordWrapMovesPiecesToNextLines();
  void alignment_data();
  void alignment();
  void colourAlphaWithoutAntialiasing();
  void textFontFallsBackForChinese();
};

void TestKelDraw::colours_data() {
  QTest::addColumn<quint32>("color");
  QTest::addColumn<int>("alpha");
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("pixel");
  // Red lives in the lowest byte.
  QTest::newRow("red") << quint32(0x0000FF) << 255 << "#FF0000" << uint(0xFFFF0000);
  QTest::newRow("orange") << quint32(0x0080FF) << 255 << "#FF8000" << uint(0xFFFF8000);
  QTest::newRow("blue") << quint32(0xFF0000) << 255 << "#0000FF" << uint(0xFF0000FF);
  QTest::newRow("half white, premultiplied") << quint32(0xFFFFFF) << 128 << "#FFFFFF"
                                             << uint(0x80808080);
  QTest::newRow("transparent") << quint32(0xFFFFFF) << 0 << "#FFFFFF" << uint(0);
  QTest::newRow("alpha clamped") << quint32(0x000000) << 999 << "#000000" << uint(0xFF000000);
  QTest::newRow("high byte ignored") << quint32(0xAB00FF00) << 255 << "#00FF00"
                                     << uint(0xFF00FF00);
}

void TestKelDraw::colours() {
  QFETCH(quint32, color);
  QFETCH(int, alpha);
  QFETCH(QString, text);
  QFETCH(uint, pixel);
  QCOMPARE(KelColorStr(color), text);
  QCOMPARE(uint(KelPixel(color, alpha)), pixel);
}

void TestKelDraw::mapTextFrames_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("content");
  QTest::addColumn<QString>("result");
  QTest::addColumn<QList<int>>("frames");
  QTest::newRow("digits and letter") << "12a" << "" << "12a" << QList<int>{2, 3, 11};
  QTest::newRow("content string") << "x-" << "x" << "x" << QList<int>{1};
  QTest::newRow("range ends") << "09azAZ" << "" << "09azAZ" << QList<int>{1, 10, 11, 36, 37, 62};
  QTest::newRow("others dropped") << "a b-c!" << "" << "abc" << QList<int>{11, 12, 13};
  QTest::newRow("first position wins") << "bab" << "aba" << "bab" << QList<int>{2, 1, 2};
  QTest::newRow("content replaces defaults") << "1x" << "x" << "x" << QList<int>{1};
  QTest::newRow("non-latin content") << "金币" << "币金" << "金币" << QList<int>{2, 1};
  QTest::newRow("empty") << "" << "" << "" << QList<int>{};
}

void TestKelDraw::mapTextFrames() {
  QFETCH(QString, text);
  QFETCH(QString, content);
  QFETCH(QString, result);
  QFETCH(QList<int>, frames);
  QList<int> got{99};
  QCOMPARE(MapTextFrames(text, content, &got), result);
  QCOMPARE(got, frames);
  QCOMPARE(MapTextFrames(text, content, nullptr), result);
}

void TestKelDraw::drawFrame_data() {
  // Sheet of 3 x 2 cells, 4 x 3 pixels each.
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("perRow");
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("cell");  // -1: the whole sheet
  QTest::newRow("first") << 1 << 3 << 6 << 0;
  QTest::newRow("end of first row") << 3 << 3 << 6 << 2;
  QTest::newRow("second row") << 4 << 3 << 6 << 3;
  QTest::newRow("last") << 6 << 3 << 6 << 5;
  QTest::newRow("wraps past total") << 7 << 3 << 6 << 0;
  QTest::newRow("total smaller than sheet") << 5 << 3 << 4 << 0;
  QTest::newRow("number 0 shows sheet") << 0 << 3 << 6 << -1;
  QTest::newRow("single frame shows sheet") << 2 << 3 << 1 << -1;
  QTest::newRow("negative wraps backward") << -1 << 3 << 6 << 4;
  // Values a damaged resource could carry: no division by zero.
  QTest::newRow("zero total") << 2 << 3 << 0 << -1;
  QTest::newRow("zero per row") << 2 << 0 << 6 << -1;
}

void TestKelDraw::drawFrame() {
  QFETCH(int, number);
  QFETCH(int, perRow);
  QFETCH(int, total);
  QFETCH(int, cell);
  const QImage sheet = MakeSheet(3, 2, 4, 3);
  QImage target(50, 50, kFormat);
  target.fill(0xFF123456);
  DrawFrame(target, sheet, number, perRow, 3, 4, total);
  if (cell < 0) {
    QCOMPARE(target, sheet);
  } else {
    QCOMPARE(target.size(), QSize(4, 3));
    QVERIFY(AllPixels(target, target.rect(), CellColor(cell)));
  }
}

void TestKelDraw::drawFrameRow() {
  const QImage sheet = MakeSheet(3, 2, 4, 3);
  QImage target;
  DrawFrameRow(target, sheet, {5, 1, 8}, 3, 3, 4, 6);
  QCOMPARE(target.size(), QSize(12, 3));
  QVERIFY(AllPixels(target, QRect(0, 0, 4, 3), CellColor(4)));
  QVERIFY(AllPixels(target, QRect(4, 0, 4, 3), CellColor(0)));
  QVERIFY(AllPixels(target, QRect(8, 0, 4, 3), CellColor(1)));  // 8 wraps to 2

  DrawFrameRow(target, sheet, {}, 3, 3, 4, 6);
  QCOMPARE(target, sheet);
}

void TestKelDraw::dashedBorder() {
  QImage image(7, 5, kFormat);
  image.fill(0xFF00FF00);
  DrawDashedBorder(image);
  const QRgb B = 0xFF000000, W = 0xFFFFFFFF, G = 0xFF00FF00;
  const QList<QRgb> top{B, B, W, W, B, B, B};  // last pixel: the right column's y = 0
  for (int x = 0; x < 6; ++x) {
    QCOMPARE(image.pixel(x, 0), top[x]);
  }
  // Left and right columns count from the top; the bottom row from the left.
  const QList<QRgb> column{B, B, W, W, B};
  for (int y = 0; y < 5; ++y) {
    QCOMPARE(image.pixel(0, y), column[y]);
    QCOMPARE(image.pixel(6, y), column[y]);
  }
  for (int x = 1; x < 6; ++x) QCOMPARE(image.pixel(x, 4), ((x / 2) % 2 == 0) ? B : W);
  QVERIFY(AllPixels(image, QRect(1, 1, 5, 3), G));

  QImage none;
  DrawDashedBorder(none);  // nothing to draw, nothing to break
  QVERIFY(none.isNull());
  QImage dot(1, 1, kFormat);
  DrawDashedBorder(dot);
  QCOMPARE(dot.pixel(0, 0), B);
}

void TestKelDraw::nineGridKeepsCornersAndStretchesCentre() {
  // A 30 x 30 frame cut in nine 10 x 10 pieces, each a colour of its own, with
  // one marked pixel in the top-left and bottom-right corners.
  QImage sheet = MakeSheet(3, 3, 10, 10);
  const QRgb mark = 0xFF0000FF;
  sheet.setPixel(2, 7, mark);
  sheet.setPixel(27, 21, mark);
  // A second frame beside the first must not leak into the drawing.
  QImage wide(60, 30, kFormat);
  wide.fill(0xFFFFFF00);
  QPainter(&wide).drawImage(0, 0, sheet);

  QImage target;
  DrawNineGrid(target, wide, 30, 30, 200, 100, 10, 10, 10, 10);
  QCOMPARE(target.size(), QSize(200, 100));
  QCOMPARE(target.pixel(2, 7), mark);          // corners unscaled
  QCOMPARE(target.pixel(200 - 3, 100 - 9), mark);
  // Pieces are numbered row by row: 0 1 2 / 3 4 5 / 6 7 8.
  QVERIFY(AllPixels(target, QRect(3, 0, 7, 7), CellColor(0)));       // top-left beside the mark
  QVERIFY(AllPixels(target, QRect(190, 0, 10, 10), CellColor(2)));   // top-right
  QVERIFY(AllPixels(target, QRect(0, 90, 10, 10), CellColor(6)));    // bottom-left
  QVERIFY(AllPixels(target, QRect(10, 10, 180, 80), CellColor(4)));  // centre stretched
  QVERIFY(AllPixels(target, QRect(10, 0, 180, 10), CellColor(1)));   // top side
  QVERIFY(AllPixels(target, QRect(0, 10, 10, 80), CellColor(3)));    // left side
  QVERIFY(AllPixels(target, QRect(190, 10, 10, 80), CellColor(5)));  // right side
  QVERIFY(AllPixels(target, QRect(10, 90, 180, 10), CellColor(7)));  // bottom side
}

void TestKelDraw::nineGridWithoutEdgesOrRoom() {
  const QImage sheet = MakeSheet(3, 3, 10, 10);
  QImage target;
  // Without edges the whole frame is stretched: the middle piece lands in the middle.
  DrawNineGrid(target, sheet, 30, 30, 60, 60, 0, 0, 0, 0);
  QCOMPARE(target.pixel(30, 30), CellColor(4));
  QCOMPARE(target.pixel(0, 0), CellColor(0));
  // Edges wider than the spirit, or than the frame: drawn as far as they fit.
  DrawNineGrid(target, sheet, 30, 30, 15, 8, 10, 10, 10, 10);
  QCOMPARE(target.size(), QSize(15, 8));
  DrawNineGrid(target, sheet, 30, 30, 50, 50, 20, 20, 20, 20);
  QCOMPARE(target.size(), QSize(50, 50));
  DrawNineGrid(target, sheet, 30, 30, 0, 50, 1, 1, 1, 1);
  QVERIFY(target.isNull());
  DrawNineGrid(target, QImage(), 30, 30, 20, 20, 1, 1, 1, 1);
  QCOMPARE(target.size(), QSize(20, 20));
  QCOMPARE(target.pixel(5, 5), QRgb(0));
}

void TestKelDraw::panel() {
  QImage target;
  DrawPanel(target, 9, 6, true);
  QCOMPARE(target.size(), QSize(9, 6));
  QCOMPARE(qAlpha(target.pixel(4, 3)), 0);
  QCOMPARE(target.pixel(0, 0), QRgb(0xFF000000));
  QCOMPARE(target.pixel(2, 0), QRgb(0xFFFFFFFF));
  DrawPanel(target, 9, 6, false);
  QCOMPARE(qAlpha(target.pixel(4, 3)), 255);
  QCOMPARE(target.pixel(4, 3), ButtonFaceColor());
}

void TestKelDraw::splitLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("empty") << "" << QStringList{};
  QTest::newRow("one") << "abc" << QStringList{"abc"};
  QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
  QTest::newRow("lf and cr") << "a\nb\rc" << QStringList{"a", "b", "c"};
  QTest::newRow("final break adds nothing") << "a\r\n" << QStringList{"a"};
  QTest::newRow("blank lines kept") << "\n\nb" << QStringList{"", "", "b"};
}

void TestKelDraw::splitLines() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QCOMPARE(SplitLines(text), lines);
}

void TestKelDraw::passwordIsDrawnAndMeasuredAsAsterisks() {
  TKelTextStyle s = BlackOnWhite();
  s.TextStyle = 2;
  QCOMPARE(TextLines("Wim\nab", 2), (QStringList{"***", "**"}));
  QCOMPARE(MeasureText("Wim", s), MeasureText("***", s));
  s.TextStyle = 0;
  const QSize plain = MeasureText("Wim", s);
  s.TextStyle = 2;
  QVERIFY(MeasureText("Wim", s) != plain);

  const QSize size = MeasureText("Wim", s);
  QImage a(size, kFormat), b(size, kFormat);
  DrawText(a, "Wim", s);
  DrawText(b, "***", s);
  QCOMPARE(a, b);
}

void TestKelDraw::measureLines() {
  TKelTextStyle s = BlackOnWhite();
  const QFontMetrics fm(KelTextFont(s.FontName, s.FontSize, false));
  const int lh = fm.height();
  QCOMPARE(MeasureText("", s), QSize(0, 0));
  QCOMPARE(MeasureText("ab", s), QSize(fm.horizontalAdvance("ab"), lh));
  // Widest line, all line heights (an empty line too) and the spacing between.
  s.LineSpace = 7;
  QCOMPARE(MeasureText("ab\n\nabcdef", s), QSize(fm.horizontalAdvance("abcdef"), 3 * lh + 2 * 7));
  // Wrapping does not change the measured size.
  s.WordWrap = true;
  QCOMPARE(MeasureText("ab\n\nabcdef", s), QSize(fm.horizontalAdvance("abcdef"), 3 * lh + 2 * 7));
  // Bigger and bolder fonts measure bigger; 20 points are 27 pixels at 96 dpi.
  QCOMPARE(KelTextFont("", 20, false).pixelSize(), 27);
  s = BlackOnWhite();
  TKelTextStyle big = s;
  big.FontSize = 24;
  QVERIFY(MeasureText("abc", big).width() > MeasureText("abc", s).width());
}

void TestKelDraw::wrapLines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("widthOf");  // the bitmap is as wide as this text
  QTest::addColumn<QStringList>("wrapped");
  QTest::newRow("even pieces") << QStringList{"iiiiii"} << "iii" << QStringList{"iii", "iii"};
  QTest::newRow("rest piece") << QStringList{"iiiii"} << "ii" << QStringList{"ii", "ii", "i"};
  QTest::newRow("fits") << QStringList{"ab"} << "abc" << QStringList{"ab"};
  QTest::newRow("blank lines stay") << QStringList{"   ", "", "ii"} << "i"
                                    << QStringList{"   ", "", "i", "i"};
  QTest::newRow("too narrow for one char") << QStringList{"WW"} << "" << QStringList{"W", "W"};
}

void TestKelDraw::wrapLines() {
  QFETCH(QStringList, lines);
  QFETCH(QString, widthOf);
  QFETCH(QStringList, wrapped);
  const QFont font = KelTextFont("DejaVu Sans Mono", 12, false);
  QCOMPARE(WrapLines(lines, font, QFontMetrics(font).horizontalAdvance(widthOf)), wrapped);
}

void TestKelDraw::wordWrapMovesPiecesToNextLines() {
  TKelTextStyle s = BlackOnWhite();
  s.FontName = QStringLiteral("DejaVu Sans Mono");
  const QFontMetrics fm(KelTextFont(s.FontName, s.FontSize, false));
  const int lh = fm.height();
  QImage image(fm.horizontalAdvance("iii"), 3 * lh, kFormat);
  auto inkInLine = [&](int b) {
    return !InkBox(image.copy(0, b * lh, image.width(), lh), 0xFFFFFFFF).isEmpty();
  };
  DrawText(image, "iiiiii", s);
  QVERIFY(inkInLine(0));
  QVERIFY(!inkInLine(1));  // without wrapping the rest is cut off
  s.WordWrap = true;
  DrawText(image, "iiiiii", s);
  QVERIFY(inkInLine(0));
  QVERIFY(inkInLine(1));
  QVERIFY(!inkInLine(2));
}

void TestKelDraw::alignment_data() {
  QTest::addColumn<int>("horz");
  QTest::addColumn<int>("vert");
  QTest::newRow("left top") << 0 << 0;
  QTest::newRow("centre centre") << 1 << 1;
  QTest::newRow("right bottom") << 2 << 2;
  QTest::newRow("right top") << 2 << 0;
  QTest::newRow("left bottom") << 0 << 2;
}

void TestKelDraw::alignment() {
  QFETCH(int, horz);
  QFETCH(int, vert);
  TKelTextStyle s = BlackOnWhite();
  s.AlignHorz = horz;
  s.AlignVert = vert;
  s.LineSpace = 4;
  const QString text = "H\nHHH";
  const QFontMetrics fm(KelTextFont(s.FontName, s.FontSize, false));
  const int lh = fm.height();
  const QSize area(120, 90);
  const int block = 2 * lh + 4;
  const int top = vert == 0 ? 0 : vert == 1 ? (area.height() - block) / 2 : area.height() - block;

  QImage image(area, kFormat);
  DrawText(image, text, s);
  // Each line's ink must lie in the slot the rules give it.
  for (int b = 0; b < 2; ++b) {
    const QString line = b == 0 ? "H" : "HHH";
    const int lw = fm.horizontalAdvance(line);
    const int left = horz == 0 ? 0 : horz == 1 ? (area.width() - lw) / 2 : area.width() - lw;
    const QRect slot(left, top + b * (lh + 4), lw, lh);
    const QRect ink = InkBox(image.copy(slot), 0xFFFFFFFF);
    QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("line %1 has no ink").arg(b)));
    // Nothing of this line outside its slot, in its row band.
    const QRect band(0, slot.top(), area.width(), lh);
    QCOMPARE(InkBox(image.copy(band), 0xFFFFFFFF).width(), ink.width());
  }
}

void TestKelDraw::colourAlphaWithoutAntialiasing() {
  TKelTextStyle s = BlackOnWhite();
  s.FontColor = 0x0000FF;  // red
  s.FontColorA = 128;
  s.BackColorA = 0;
  s.FontSize = 20;
  QImage image(MeasureText("Ragged", s), kFormat);
  DrawText(image, "Ragged", s);
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
  // Transparent background and one half-transparent red: no blended edges.
  QCOMPARE(seen, (QSet<QRgb>{0, qPremultiply(qRgba(255, 0, 0, 128))}));

  // An opaque background keeps its own colour where there is no ink.
  s.BackColor = 0xFF0000;  // blue
  s.BackColorA = 255;
  DrawText(image, "Ragged", s);
  QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), QRgb(0xFF0000FF));
}

// Scene texts in a Latin font draw Chinese with a font that has it, not as
// boxes.
void TestKelDraw::textFontFallsBackForChinese() {
  const QFont font = KelTextFont("DejaVu Sans", 12, false, 0);
  QCOMPARE(font.families().value(0), QString("DejaVu Sans"));
  QVERIFY2(font.families().size() > 1, "no font for Chinese is installed");
  QVERIFY(QFontDatabase::writingSystems(font.families().last())
              .contains(QFontDatabase::SimplifiedChinese));
  QVERIFY(QFontMetrics(font).inFontUcs4(0x4E2D));
}

QTEST_MAIN(TestKelDraw)
#include "test_keldraw.moc"
