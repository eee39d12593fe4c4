#pragma once
// A QR code of a text (an address to open on a phone), as a picture.
#include <QImage>
#include <QString>

// Black modules on white, each `moduleSize` pixels square, with the quiet
// zone of four modules around the symbol. A null image when the text does
// not fit into a QR code.
QImage QrCodeImage(const QString& text, int moduleSize);

// The number of modules along one side of the symbol for the text (without
// the quiet zone); 0 when it does not fit.
int QrCodeModules(const QString& text);

inline constexpr int kQrQuietZone = 4;
