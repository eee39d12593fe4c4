#pragma once
// The five file encodings of the code editor's documents. Text is held as
// Unicode in memory; the encoding says only how the file is stored. "ANSI"
// is the Chinese code page GBK, decoded and encoded through Qt's ICU-backed
// converters.
#include <QByteArray>
#include <QString>
#include <QStringList>

enum TTextEncoding {
  teAnsi = 0,         // GBK bytes, no mark
  teUnicode = 1,      // FF FE, then UTF-16 little-endian
  teUnicodeBE = 2,    // FE FF, then UTF-16 big-endian
  teUtf8Bom = 3,      // EF BB BF, then UTF-8
  teUtf8 = 4,         // UTF-8, no mark
};
inline constexpr int kEncodingCount = 5;

// What reading a file gave.
struct TDecodedText {
  QString Text;
  int Encoding = teUtf8;  // the encoding to save in
  // The bytes are valid in no encoding we could hold them in: Text shows
  // them with replacement characters and must never be written back.
  bool Damaged = false;
  bool Exists = true;     // false: the file was missing (Text empty)
  bool ReadFailed = false;  // the file exists but could not be read
};

class TEncodedText {
 public:
  // "ANSI", "Unicode", "Unicode Big Endian", "UTF-8+BOM", "UTF-8"; an index
  // outside 0..4 gives "ANSI".
  static QString EncodingName(int index);
  // Exact comparison; an unknown name gives 0.
  static int EncodingIndex(const QString& name);
  static QStringList EncodingNames();

  // A byte order mark decides; plain ASCII (or no bytes) gives the fallback;
  // bytes that are valid UTF-8 from the first to the last give 4; anything
  // else is taken for GBK (0).
  static int DetectEncoding(const QByteArray& bytes, int fallback);

  // Decodes the bytes as detected. Text without any non-ASCII byte reads as
  // it is whatever the fallback, and then takes the fallback as its
  // encoding. Bytes that are not valid in the detected encoding are tried
  // as GBK (encoding 0); when that fails too the result is Damaged.
  static TDecodedText Decode(const QByteArray& bytes, int fallback);
  // Reads and decodes the file; a missing file gives an empty text in the
  // fallback encoding.
  static TDecodedText ReadTextFile(const QString& path, int fallback);

  // The bytes of the text in the encoding (with its mark). False when the
  // encoding cannot hold every character of the text (*badChar, when given,
  // is the first such character).
  static bool Encode(const QString& text, int encoding, QByteArray* bytes, QString* badChar = nullptr);
  // Writes the text in the encoding through a temporary file that replaces
  // the old one only when it is complete, so a failed write leaves the file
  // as it was. The folder must exist. On failure *detail holds the character
  // the encoding refused (wsUnencodable) or the system's reason (wsFailed).
  enum TWriteStatus { wsOk, wsUnencodable, wsFailed };
  static TWriteStatus WriteTextFile(const QString& path, const QString& text, int encoding,
                                    QString* detail = nullptr);
  // Writes bytes the same way.
  static bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

  // True when the bytes are valid UTF-8 throughout.
  static bool IsValidUtf8(const QByteArray& bytes);
};
