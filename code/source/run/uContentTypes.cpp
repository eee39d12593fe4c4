#include "run/uContentTypes.h"

#include <QHash>

namespace {

// What a game page loads: pages, styles, scripts, data, pictures, sounds and
// fonts. Script and JSON types carry no charset: the page decides.
const QHash<QString, QByteArray>& Table() {
  static const QHash<QString, QByteArray> table = {
      {"html", "text/html"},         {"htm", "text/html"},
      {"css", "text/css"},           {"js", "text/javascript"},
      {"mjs", "text/javascript"},    {"json", "application/json"},
      {"map", "application/json"},   {"txt", "text/plain"},
      {"xml", "application/xml"},    {"csv", "text/csv"},
      {"png", "image/png"},          {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},        {"gif", "image/gif"},
      {"bmp", "image/bmp"},          {"ico", "image/x-icon"},
      {"svg", "image/svg+xml"},      {"webp", "image/webp"},
      {"wav", "audio/wav"},          {"mp3", "audio/mpeg"},
      {"ogg", "audio/ogg"},          {"oga", "audio/ogg"},
      {"m4a", "audio/mp4"},          {"aac", "audio/aac"},
      {"mid", "audio/midi"},         {"midi", "audio/midi"},
      {"mp4", "video/mp4"},          {"webm", "video/webm"},
      {"woff", "font/woff"},         {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},           {"otf", "font/otf"},
      {"wasm", "application/wasm"},  {"zip", "application/zip"},
  };
  return table;
}

}  // namespace

QByteArray TContentTypes::TypeOf(const QString& fileName) {
  // The extension follows the last "." of the last path segment.
  const qsizetype dot = fileName.lastIndexOf('.');
  const QString ext = dot > fileName.lastIndexOf('/') ? fileName.mid(dot + 1).toLower() : QString();
  return Table().value(ext, QByteArrayLiteral("application/octet-stream"));
}
