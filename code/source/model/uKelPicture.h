#pragma once
// Reading picture files into 32-bit premultiplied pictures. The reader is
// chosen by the file's content; the extension only rules out the formats no
// reader here understands (metafiles and chart pictures), which fail cleanly
// so that the caller shows its placeholder.
#include <QImage>
#include <QSize>
#include <QString>

namespace KelPicture {

// Reads `path`. On success `image` holds the picture in
// QImage::Format_ARGB32_Premultiplied and true is returned. On failure
// `image` is null, false is returned and `error` (when given) says why.
// PNG pictures: with alpha data (an alpha channel or a transparency chunk)
// each pixel keeps its alpha and its colour is multiplied by alpha / 255,
// rounded to nearest; without, the picture is laid on magenta and is opaque.
// GIF: the first image. BMP, JPEG, ICO and anything else Qt reads: as read.
bool Read(const QString& path, QImage& image, QString* error = nullptr);

// The same from bytes already in memory; `ext` is the lower-case extension
// with its dot (".png"), used only to refuse the unreadable formats.
bool ReadData(const QByteArray& data, const QString& ext, QImage& image,
              QString* error = nullptr);

// Size of the picture in pixels without decoding it all; an invalid size when
// it cannot be read.
QSize ReadSize(const QString& path);

// Extensions (lower case, with dot) no reader here understands: ".emf",
// ".wmf", ".tee".
bool IsUnreadableExt(const QString& ext);

// Converts any picture to the canvas format under the PNG alpha rule: a
// picture with an alpha channel keeps it, others are made opaque.
QImage ToCanvasFormat(const QImage& image);

}  // namespace KelPicture
