/*
 * Drawing helpers for 32-bit premultiplied pictures that take plain values and no widget.
 * StretchCopy is the nearest-pixel core that frame, frame-row and nine-grid drawing all go
 * through. Sheets are converted to kFormat by SheetCopy before it reads them. Colours are stored
 * with red in the lowest byte and a separate alpha byte. Text drawing builds its font through
 * KelTextFont, which keeps the last font it made for each thread, then splits, masks and
 * optionally wraps the lines before painting them.
 */
#include "model/uKelDraw.h"

#include <QFontMetrics>
#include <QHash>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "shell/uFontCoverage.h"

namespace KelDraw {

namespace {

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// Positive remainder, so that frame numbers below 1 still name a real cell.
int PositiveMod(int a, int b) {
  // The C++ remainder keeps the sign of `a`, so -2 % 10 is -2, and adding b gives 8.
  const int r = a % b;
  return r < 0 ? r + b : r;
}

// Copies the part `from` of `sheet` stretched onto the part `to` of
// `target`, nearest pixel, replacing what was there: the sheet's alpha is
// kept, not blended. Sheet pixels outside the sheet count as transparent.
// (A plain loop: several times faster than a painter for these small copies,
// which matters when thousands of spirits draw at once.)
void StretchCopy(QImage& target, const QRect& to, const QImage& sheet, const QRect& from) {
  if (target.isNull() || sheet.isNull() || to.isEmpty() || from.isEmpty()) return;
  Q_ASSERT(target.format() == kFormat && sheet.format() == kFormat);
  // Only target pixels inside both `to` and the target are written, but the scale still comes from
  // the whole of `to`, so a clipped copy samples the same source pixels as an unclipped one.
  const QRect clipped = to & target.rect();
  if (clipped.isEmpty()) return;
  const qint64 tw = to.width(), th = to.height(), fw = from.width(), fh = from.height();
  // Source column of each target column: the source pixel under its centre.
  std::vector<int> column(size_t(clipped.width()));
  // Integer midpoint rule: target column x takes source column from.left() + floor((2*dx + 1) * fw
  // / (2 * tw)). Stretching 2 columns onto 4 gives dx 0..3 → 2/8, 6/8, 10/8, 14/8 → source offsets
  // 0, 0, 1, 1.
  for (int x = clipped.left(); x <= clipped.right(); ++x)
    column[size_t(x - clipped.left())] =
        from.left() + int(((2 * qint64(x - to.left()) + 1) * fw) / (2 * tw));
  const int sw = sheet.width(), sh = sheet.height();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    const int sy = from.top() + int(((2 * qint64(y - to.top()) + 1) * fh) / (2 * th));
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(y)) + clipped.left();
    // A whole source row outside the sheet becomes a transparent target row.
    if (sy < 0 || sy >= sh) {
      std::fill(out, out + clipped.width(), QRgb(0));
      continue;
    }
    const auto* in = reinterpret_cast<const QRgb*>(sheet.constScanLine(sy));
    for (size_t i = 0; i < column.size(); ++i) {
      const int sx = column[i];
      out[i] = sx >= 0 && sx < sw ? in[sx] : 0;
    }
  }
}

QImage SheetCopy(const QImage& sheet) {
  // Returns the sheet itself when it is already in kFormat, and a converted picture otherwise, so
  // StretchCopy's format assertion holds.
  return sheet.format() == kFormat ? sheet : sheet.convertToFormat(kFormat);
}

}  // namespace

QColor KelColor(quint32 color, int alpha) {
  // Red is taken from the lowest byte and blue from bits 16 to 23. For example 0x0000FF is opaque
  // red when alpha is 255.
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF),
                ClampByte(alpha));
}

QRgb KelPixel(quint32 color, int alpha) {
  return qPremultiply(KelColor(color, alpha).rgba());
}

QString KelColorStr(quint32 color) {
  // The bytes come out red first, so 0x336699 gives "#996633". Each byte is padded to two hex
  // digits.
  return QStringLiteral("#%1%2%3")
      .arg(color & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

void ResizeImage(QImage& image, int w, int h) {
  if (w <= 0 || h <= 0) {
    image = QImage();
    return;
  }
  // The picture is rebuilt only when its size or format differs. The pixels of a new picture are
  // left unset, so callers fill it afterwards.
  if (image.width() != w || image.height() != h || image.format() != kFormat)
    image = QImage(w, h, kFormat);
}

void FillImage(QImage& image, QRgb pixel) {
  if (!image.isNull()) image.fill(pixel);
}

void ClearTransparent(QImage& image) { FillImage(image, 0); }

void FillPlaceholder(QImage& image) {
  if (image.isNull()) return;
  // Every empty spirit of a size shows the same pixels: they share one
  // picture (a copy is made only when one of them draws into it).
  static QHash<QPair<int, int>, QImage> shared;
  const QPair<int, int> size(image.width(), image.height());
  auto it = shared.find(size);
  if (it == shared.end()) {
    // Clearing the cache only drops the cached copies. Pictures already handed out stay valid. The
    // cap keeps many different sizes from growing the table without limit.
    if (shared.size() >= 256) shared.clear();  // pictures in use stay alive with their users
    QImage filled(size.first, size.second, kFormat);
    filled.fill(kPlaceholder);
    it = shared.insert(size, filled);
  }
  // The layer picture is replaced by the cached one, whatever pixels it held before.
  image = *it;
}

QRect FrameCell(int frameNumber, int framesPerRow, int frameHeight, int frameWidth,
                int totalCount) {
  // Number 0 or a one-frame sheet means the whole sheet. Otherwise, with total 10 and 4 per row,
  // frame 7 gives k = 6, which is column 2 and row 1. Frame -1 gives k = 8, which is column 0 and
  // row 2.
  if (frameNumber == 0 || totalCount == 1) return {};
  if (totalCount <= 0 || framesPerRow <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  const int k = PositiveMod(frameNumber - 1, totalCount);
  return QRect((k % framesPerRow) * frameWidth, (k / framesPerRow) * frameHeight, frameWidth,
               frameHeight);
}

void DrawFrame(QImage& target, const QImage& sheet, int frameNumber, int framesPerRow,
               int frameHeight, int frameWidth, int totalCount) {
  QRect from = FrameCell(frameNumber, framesPerRow, frameHeight, frameWidth, totalCount);
  if (from.isEmpty()) {
    // The whole sheet, pixel for pixel.
    target = SheetCopy(sheet);
    return;
  }
  // The target is sized to one cell, so the cell is copied 1:1, and StretchCopy only rescales when
  // the cell lies partly outside the sheet.
  ResizeImage(target, frameWidth, frameHeight);
  StretchCopy(target, target.rect(), SheetCopy(sheet), from);
}

QString MapTextFrames(const QString& text, const QString& content, QList<int>* frames) {
  QString result;
  if (frames) frames->clear();
  for (const QChar c : text) {
    int n = 0;
    if (!content.isEmpty()) {
      // With content given, a character not in it gets indexOf -1 + 1 = 0 and is dropped. Repeated
      // characters map to their first position.
      n = content.indexOf(c) + 1;
    } else if (c >= u'0' && c <= u'9') {
      // Digits are frames 1 to 10, lower case letters 11 to 36 and upper case letters 37 to 62.
      // Any other character is dropped.
      n = c.unicode() - u'0' + 1;
    } else if (c >= u'a' && c <= u'z') {
      n = c.unicode() - u'a' + 11;
    } else if (c >= u'A' && c <= u'Z') {
      n = c.unicode() - u'A' + 37;
    }
    if (n > 0) {
      result.append(c);
      if (frames) frames->append(n);
    }
  }
  return result;
}

void DrawFrameRow(QImage& target, const QImage& sheet, const QList<int>& frames,
                  int framesPerRow, int frameHeight, int frameWidth, int totalCount) {
  // Unusable sizes fall back to the whole sheet, the same as an empty list.
  if (frames.isEmpty() || totalCount <= 0 || framesPerRow <= 0 || frameWidth <= 0 ||
      frameHeight <= 0) {
    target = SheetCopy(sheet);
    return;
  }
  ResizeImage(target, frameWidth * int(frames.size()), frameHeight);
  const QImage source = SheetCopy(sheet);
  for (int i = 0; i < frames.size(); ++i) {
    // Each entry wraps like FrameCell, but 0 and total 1 are not special here. Entry 0 with total
    // 10 gives k = 9, the last cell.
    const int k = PositiveMod(frames[i] - 1, totalCount);
    const QRect from((k % framesPerRow) * frameWidth, (k / framesPerRow) * frameHeight,
                     frameWidth, frameHeight);
    StretchCopy(target, QRect(frameWidth * i, 0, frameWidth, frameHeight), source, from);
  }
}

void DrawDashedBorder(QImage& image) {
  if (image.isNull()) return;
  if (image.format() != kFormat) image = image.convertToFormat(kFormat);
  const int w = image.width(), h = image.height();
  // The dash colour changes every two pixels: offsets 0 and 1 are black, 2 and 3 are white, and so
  // on. Left and right columns use the row index, so corners follow the horizontal pattern.
  auto dash = [](int i) -> QRgb { return (i / 2) % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF; };
  auto* top = reinterpret_cast<QRgb*>(image.scanLine(0));
  // The raw pixel writes below expect a non-empty picture, which the isNull check guarantees.
  auto* bottom = reinterpret_cast<QRgb*>(image.scanLine(h - 1));
  for (int x = 0; x < w; ++x) top[x] = dash(x);
  for (int x = 0; x < w; ++x) bottom[x] = dash(x);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    line[0] = dash(y);
    line[w - 1] = dash(y);
  }
}

void DrawNineGrid(QImage& target, const QImage& sheet, int frameWidth, int frameHeight,
                  int width, int height, int left, int top, int right, int bottom) {
  ResizeImage(target, width, height);
  ClearTransparent(target);
  if (target.isNull() || sheet.isNull()) return;
  // The cell is clipped to the sheet, so a frame larger than the sheet uses the whole sheet.
  const int fw = std::min(frameWidth, sheet.width());
  const int fh = std::min(frameHeight, sheet.height());
  if (fw <= 0 || fh <= 0) return;
  const QImage cell = SheetCopy(sheet).copy(0, 0, fw, fh);
  const int W = width, H = height, L = left, T = top, R = right, B = bottom;
  struct Piece {
    int sl, st, sr, sb, tl, tt, tr, tb;
  };
  // Each piece maps a source rectangle of the cell to a target rectangle as half-open left, top,
  // right, bottom. Corners keep their size and the middle parts stretch. With fw = 30, L = R = 10
  // and W = 100, the centre columns 10..20 stretch onto 10..90.
  const Piece pieces[] = {
      {0, 0, L, T, 0, 0, L, T},                              // top-left
      {0, fh - B, L, fh, 0, H - B, L, H},                    // bottom-left
      {fw - R, 0, fw, T, W - R, 0, W, T},                    // top-right
      {fw - R, fh - B, fw, fh, W - R, H - B, W, H},          // bottom-right
      {0, T, L, fh - B, 0, T, L, H - B},                     // left side
      {L, 0, fw - R, T, L, 0, W - R, T},                     // top side
      {fw - R, T, fw, fh - B, W - R, T, W, H - B},           // right side
      {L, fh - B, fw - R, fh, L, H - B, W - R, H},           // bottom side
      {L, T, fw - R, fh - B, L, T, W - R, H - B},            // centre
  };
  for (const Piece& s : pieces) {
    // An empty source or target has nothing to show.
    if (s.sl >= s.sr || s.st >= s.sb || s.tl >= s.tr || s.tt >= s.tb) continue;
    // The half-open edges are turned into QRect corner points, which is why 1 is subtracted from
    // right and bottom.
    StretchCopy(target, QRect(QPoint(s.tl, s.tt), QPoint(s.tr - 1, s.tb - 1)), cell,
                QRect(QPoint(s.sl, s.st), QPoint(s.sr - 1, s.sb - 1)));
  }
}

QRgb ButtonFaceColor() {
  QColor c(0xF0, 0xF0, 0xF0);
  // The palette is read only when a GUI application exists. Without one, the light grey set above
  // is used.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    c = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
  c.setAlpha(255);
  return c.rgba();
}

void PaintLayer(QPainter& painter, const QRectF& target, const QImage& picture) {
  if (picture.isNull() || target.isEmpty()) return;
  // Turning smoothing off makes the scaled picture use the nearest pixel rather than filtering.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, picture);
}

void DrawPanel(QImage& target, int width, int height, bool transparent) {
  ResizeImage(target, width, height);
  FillImage(target, transparent ? 0 : ButtonFaceColor());
  DrawDashedBorder(target);
}

QFont KelTextFont(const QString& name, int sizePoints, bool bold, int textStyle) {
  // Scenes draw thousands of texts in one font: keep the last one made.
  struct TKey {
    QString name;
    int size;
    bool bold;
    int style;
    bool operator==(const TKey&) const = default;
  };
  thread_local std::optional<std::pair<TKey, QFont>> last;
  const TKey key{name, sizePoints, bold, textStyle};
  // Only the single most recent key is remembered, so alternating between two fonts rebuilds each
  // time.
  if (last && last->first == key) return last->second;

  QFont font;
  // Characters the chosen font cannot draw (Chinese in a Latin font) come
  // from a font that can, instead of showing as boxes.
  font.setFamilies(QStringList{name.isEmpty() ? font.family() : name} + TextFallbackFamilies());
  // Points at 96 dots per inch, so that the size does not depend on the
  // device the picture is drawn on.
  font.setPixelSize(std::max(1, int(std::lround(sizePoints * 96.0 / 72.0))));
  font.setBold(bold);
  // Style values follow TKelTextStyle: 1 input, 2 password and 4 number are underlined, and 3
  // multi-line is struck out.
  font.setUnderline(textStyle == 1 || textStyle == 2 || textStyle == 4);
  font.setStrikeOut(textStyle == 3);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setKerning(false);
  last.emplace(key, font);
  return font;
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  QString line;
  const int n = text.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(line);
      line.clear();
      // A CR directly followed by LF counts as one break, so "a\r\nb" gives two lines, not three.
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    } else {
      line.append(c);
    }
  }
  // A text ending in a break, or an empty text, adds no final empty line. An empty line between
  // two breaks is kept.
  if (!line.isEmpty()) lines.append(line);
  return lines;
}

QStringList TextLines(const QString& text, int textStyle) {
  QStringList lines = SplitLines(text);
  if (textStyle == 2)
    for (QString& l : lines) l = QString(l.size(), u'*');
  return lines;
}

QStringList WrapLines(const QStringList& lines, const QFont& font, int width) {
  const QFontMetrics fm(font);
  QStringList out;
  for (const QString& line : lines) {
    // Lines of only whitespace pass through unwrapped, as does an empty line, which would have no
    // first character to start from.
    if (line.trimmed().isEmpty()) {
      out.append(line);
      continue;
    }
    QString piece(line[0]);
    for (int i = 1; i < line.size(); ++i) {
      const QString longer = piece + line[i];
      // Wrapping is greedy, one character at a time. A single character wider than `width` still
      // forms its own piece, so no piece is ever empty.
      if (fm.horizontalAdvance(longer) > width) {
        out.append(piece);
        piece = QString(line[i]);
      } else {
        piece = longer;
      }
    }
    out.append(piece);
  }
  return out;
}

QSize MeasureText(const QString& text, const TKelTextStyle& style) {
  const QStringList lines = TextLines(text, style.TextStyle);
  if (lines.isEmpty()) return {0, 0};
  const QFontMetrics fm(KelTextFont(style.FontName, style.FontSize, style.FontBold,
                                    style.TextStyle));
  int w = 0;
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
  const int n = int(lines.size());
  const int h = n * fm.height() + (n - 1) * style.LineSpace;
  // The max guard keeps the height at 0 or more when LineSpace is negative.
  return {w, std::max(0, h)};
}

void DrawText(QImage& target, const QString& text, const TKelTextStyle& style) {
  if (target.isNull()) return;
  // The background covers the whole target before the lines are painted, even when the text is
  // empty.
  FillImage(target, KelPixel(style.BackColor, style.BackColorA));
  const QFont font = KelTextFont(style.FontName, style.FontSize, style.FontBold, style.TextStyle);
  QStringList lines = TextLines(text, style.TextStyle);
  if (style.WordWrap) lines = WrapLines(lines, font, target.width());
  const QFontMetrics fm(font);
  const int lineHeight = fm.height();
  const int n = int(lines.size());
  const int block = n * lineHeight + (n - 1) * style.LineSpace;
  int top = 0;
  // The block may be taller than the target, and then `top` goes negative. Centred text loses
  // lines equally above and below, and bottom-aligned text loses lines at the top.
  if (style.AlignVert == 1) top = (target.height() - block) / 2;
  else if (style.AlignVert == 2) top = target.height() - block;

  QPainter p(&target);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(font);
  p.setPen(KelColor(style.FontColor, style.FontColorA));
  for (int b = 0; b < n; ++b) {
    const QString& line = lines[b];
    const int lw = fm.horizontalAdvance(line);
    int x = 0;
    if (style.AlignHorz == 1) x = (target.width() - lw) / 2;
    else if (style.AlignHorz == 2) x = target.width() - lw;
    const int y = top + b * (lineHeight + style.LineSpace);
    // drawText takes a baseline, so the ascent is added to move each line's top edge to y.
    p.drawText(x, y + fm.ascent(), line);
  }
}

}  // namespace KelDraw
