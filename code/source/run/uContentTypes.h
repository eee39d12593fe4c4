#pragma once
// The content types the web server sends, by file extension. The table is
// fixed and read-only, so the server's connection threads share it freely.
#include <QByteArray>
#include <QString>

class TContentTypes {
 public:
  // Content type for the file name's extension (letter case ignored);
  // "application/octet-stream" for an unknown or missing extension.
  static QByteArray TypeOf(const QString& fileName);
};
