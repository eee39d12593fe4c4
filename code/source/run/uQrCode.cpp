/*
 * Encodes the text as UTF-8 bytes with libqrencode and paints the module matrix into an image. The
 * unique_ptr's deleter frees the symbol on every return path; each function encodes afresh.
 */
#include "run/uQrCode.h"

#include <qrencode.h>

#include <memory>

namespace {

struct TQrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

std::unique_ptr<QRcode, TQrFree> Encode(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // Version 0: the smallest symbol that holds the text; medium error
  // correction still reads from a screen photographed at an angle.
  return std::unique_ptr<QRcode, TQrFree>(
      QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
}

}  // namespace

int QrCodeModules(const QString& text) {
  const auto code = Encode(text);
  return code ? code->width : 0;
}

QImage QrCodeImage(const QString& text, int moduleSize) {
  const auto code = Encode(text);
  if (!code || moduleSize < 1) return QImage();
  // A 25-module symbol at 4 pixels per module gives (25 + 8) * 4 = 132 pixels a side, quiet zone
  // included.
  const int side = (code->width + 2 * kQrQuietZone) * moduleSize;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRgb black = qRgb(0, 0, 0);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if (!(code->data[y * code->width + x] & 1)) continue;  // bit 0: dark module
      const int left = (x + kQrQuietZone) * moduleSize, top = (y + kQrQuietZone) * moduleSize;
      for (int py = top; py < top + moduleSize; ++py) {
        // Pixels are written straight into each scan line, which holds one QRgb per pixel in the
        // RGB32 format.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = left; px < left + moduleSize; ++px) line[px] = black;
      }
    }
  }
  return image;
}
