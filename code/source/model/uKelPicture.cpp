/*
 * Decodes picture files or in-memory bytes into premultiplied ARGB32 images for the canvas. Read
 * and ReadData both refuse metafile extensions first. Both then hand a device to Decode, which
 * lets QImageReader pick the format from the content and reads the first image. Pictures with
 * alpha are premultiplied pixel by pixel with rounding to nearest. Pictures without alpha are made
 * fully opaque. ReadSize asks the reader for the size and falls back to a full decode when the
 * reader cannot tell.
 */
#include "model/uKelPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace KelPicture {

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// c * a / 255 rounded to nearest, in integers.
inline int MulDiv255(int c, int a) {
  // Integer rounding without a division. For example, c = 255 and a = 128 give t = 32768, then
  // (32768 + 128) >> 8 = 128, which matches 255 * 128 / 255. c = 1 and a = 128 give t = 256, then
  // 257 >> 8 = 1, which is 0.502 rounded.
  const int t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Straight alpha to premultiplied with exact rounding, one pixel at a time.
QImage PremultiplyExact(const QImage& straight) {
  // Normalising to straight ARGB32 first lets the loop read every pixel as one QRgb, whatever the
  // source format was.
  const QImage src = straight.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), kFormat);
  for (int y = 0; y < src.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = in[x];
      const int a = qAlpha(p);
      // Opaque pixels are copied unchanged; alpha 0 gives zero colour channels through MulDiv255.
      to[x] = a == 255 ? p
                       : qRgba(MulDiv255(qRed(p), a), MulDiv255(qGreen(p), a),
                               MulDiv255(qBlue(p), a), a);
    }
  }
  return out;
}

// A picture without alpha data, laid on magenta: the result is opaque.
QImage OnMagenta(const QImage& image) {
  // Going through RGB32 sets alpha to 255 in every pixel before the premultiplied conversion, so
  // the result has no transparency.
  QImage out = image.convertToFormat(QImage::Format_RGB32);
  return out.convertToFormat(kFormat);
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

bool Decode(QIODevice* device, const QString& ext, QImage& image, QString* error) {
  // Cleared first so that every failure path leaves a null image, as callers expect.
  image = QImage();
  if (IsUnreadableExt(ext)) {
    SetError(error, QStringLiteral("no reader for %1 pictures").arg(ext));
    return false;
  }
  QImageReader reader(device);
  // The format comes from the bytes, not from the extension, so a mislabelled file still decodes.
  reader.setDecideFormatFromContent(true);
  // Pixels stay as stored; no orientation data in the file rotates or flips them.
  reader.setAutoTransform(false);
  // The reader starts at the first image, which is what a GIF shows here.
  QImage read;
  // A read that reports success but yields a null image is also treated as a failure with the
  // reader's message.
  if (!reader.read(&read) || read.isNull()) {
    SetError(error, reader.errorString());
    return false;
  }
  const QByteArray format = reader.format().toLower();
  // PNG uses the same alpha rule as ToCanvasFormat: with an alpha channel it is premultiplied,
  // without it is made opaque.
  if (format == "png")
    image = read.hasAlphaChannel() ? PremultiplyExact(read) : OnMagenta(read);
  else
    image = ToCanvasFormat(read);
  // A conversion that returns a null image is reported as out of memory.
  if (image.isNull()) {
    SetError(error, QStringLiteral("out of memory"));
    return false;
  }
  return true;
}

}  // namespace

bool IsUnreadableExt(const QString& ext) {
  const QString e = ext.toLower();
  // The comparison is case-insensitive, so ".EMF" is refused as well.
  return e == u".emf" || e == u".wmf" || e == u".tee";
}

QImage ToCanvasFormat(const QImage& image) {
  if (image.isNull()) return {};
  if (!image.hasAlphaChannel()) return OnMagenta(image);
  return PremultiplyExact(image);
}

bool Read(const QString& path, QImage& image, QString* error) {
  image = QImage();
  QFile file(path);
  // A missing path or a directory gets its own message before any open is tried.
  if (!QFileInfo(path).isFile()) {
    SetError(error, QStringLiteral("file not found"));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(error, file.errorString());
    return false;
  }
  // The extension is built as a dot plus the lower-cased suffix, so "a.PNG" passes ".png"; a path
  // without a suffix passes ".".
  return Decode(&file, QLatin1Char('.') + QFileInfo(path).suffix().toLower(), image, error);
}

bool ReadData(const QByteArray& data, const QString& ext, QImage& image, QString* error) {
  QBuffer buffer;
  buffer.setData(data);
  // The buffer reads a copy of the bytes, so the caller's array is not changed by decoding.
  buffer.open(QIODevice::ReadOnly);
  return Decode(&buffer, ext.toLower(), image, error);
}

QSize ReadSize(const QString& path) {
  // The suffix is not lower-cased here, but IsUnreadableExt lower-cases it itself.
  if (IsUnreadableExt(QLatin1Char('.') + QFileInfo(path).suffix())) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  // QImageReader::size returns an invalid size when the reader cannot read the header alone.
  QSize s = reader.size();
  if (!s.isValid()) {
    // Some readers only know the size after decoding.
    QImage image;
    // If the full decode fails too, the invalid size from the reader is returned.
    if (Read(path, image)) s = image.size();
  }
  return s;
}

}  // namespace KelPicture
