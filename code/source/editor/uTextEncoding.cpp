/*
 * Reads and writes text files in one of five encodings, where "ANSI" means GBK. Decode picks the
 * encoding from a byte-order mark, else tries strict UTF-8, else GBK, and marks text damaged when
 * no candidate reads the bytes exactly; pure ASCII takes the caller's fallback. Encode reverses
 * this with the matching mark and can report the first character it cannot store. WriteTextFile
 * joins Encode with an atomic write and tells unencodable text apart from a failed write.
 */
#include "editor/uTextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "shell/uFileHelpers.h"

namespace {
// Indexed by encoding number: EncodingName and EncodingIndex map between positions in this array
// and the encoding values.
const char* const kNames[kEncodingCount] = {"ANSI", "Unicode", "Unicode Big Endian", "UTF-8+BOM",
                                            "UTF-8"};
const char kGbk[] = "GBK";

const QByteArray kMarkUtf8("\xEF\xBB\xBF", 3);
const QByteArray kMarkUtf16LE("\xFF\xFE", 2);
const QByteArray kMarkUtf16BE("\xFE\xFF", 2);

// Any out-of-range index, such as -1 or kEncodingCount, becomes teAnsi.
int ValidEncoding(int index) { return index >= 0 && index < kEncodingCount ? index : teAnsi; }

// Decodes strictly; *ok tells whether every byte was valid.
QString DecodeWith(QStringDecoder decoder, QByteArrayView bytes, bool* ok) {
  // The decoder is taken by value, so each call starts fresh, and hasError covers every invalid
  // byte of the whole input.
  QString text = decoder.decode(bytes);
  *ok = !decoder.hasError();
  return text;
}

QString DecodeUtf8(QByteArrayView bytes, bool* ok) {
  return DecodeWith(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless), bytes, ok);
}

// GBK text is accepted only when it also encodes back to the same bytes, so
// that saving an unchanged document never alters the file.
QString DecodeGbk(QByteArrayView bytes, bool* ok) {
  QString text = DecodeWith(QStringDecoder(kGbk, QStringDecoder::Flag::Stateless), bytes, ok);
  if (*ok) {
    QStringEncoder encoder(kGbk, QStringEncoder::Flag::Stateless);
    const QByteArray back = encoder.encode(text);
    *ok = !encoder.hasError() && back == bytes;
  }
  return text;
}

// UTF-16 of either byte order: an odd final byte or an unpaired surrogate
// makes the text damaged.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian, bool* ok) {
  QString text = DecodeWith(QStringDecoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                                           QStringDecoder::Flag::Stateless),
                            bytes, ok);
  // The editor holds UTF-8, which has no place for an unpaired surrogate.
  if (bytes.size() % 2 != 0 || !text.isValidUtf16()) *ok = false;
  return text;
}

TDecodedText Result(QString text, int encoding, bool damaged) {
  TDecodedText result;
  result.Text = std::move(text);
  result.Encoding = encoding;
  result.Damaged = damaged;
  return result;
}

// Bytes that are not valid in their own encoding: GBK when they read
// cleanly as GBK, else damaged text shown in the encoding it claimed.
TDecodedText GbkOrDamaged(QByteArrayView bytes, int claimed, QString lossy) {
  bool ok = false;
  QString gbk = DecodeGbk(bytes, &ok);
  if (ok) return Result(std::move(gbk), teAnsi, false);
  return Result(std::move(lossy), claimed, true);
}
}  // namespace

QString TEncodedText::EncodingName(int index) { return QString::fromLatin1(kNames[ValidEncoding(index)]); }

int TEncodedText::EncodingIndex(const QString& name) {
  for (int i = 0; i < kEncodingCount; ++i)
    if (name == QLatin1String(kNames[i])) return i;
  return teAnsi;
}

QStringList TEncodedText::EncodingNames() {
  QStringList names;
  for (const char* name : kNames) names << QString::fromLatin1(name);
  return names;
}

bool TEncodedText::IsValidUtf8(const QByteArray& bytes) {
  bool ok = false;
  DecodeUtf8(bytes, &ok);
  return ok;
}

int TEncodedText::DetectEncoding(const QByteArray& bytes, int fallback) {
  if (bytes.startsWith(kMarkUtf8)) return teUtf8Bom;
  if (bytes.startsWith(kMarkUtf16LE)) return teUnicode;
  if (bytes.startsWith(kMarkUtf16BE)) return teUnicodeBE;
  bool ok = false;
  const QString text = DecodeUtf8(bytes, &ok);
  // Invalid UTF-8 without a mark is reported as ANSI without checking that it decodes as GBK.
  if (!ok) return teAnsi;
  // UTF-8 gives one UTF-16 unit per byte only for ASCII: "abc" gives 3 units for 3 bytes and the
  // fallback, while "é" gives 1 unit for 2 bytes and teUtf8. An empty file also takes the
  // fallback.
  return text.size() == bytes.size() ? ValidEncoding(fallback) : teUtf8;
}

TDecodedText TEncodedText::Decode(const QByteArray& bytes, int fallback) {
  bool ok = false;
  if (bytes.startsWith(kMarkUtf8)) {
    const QByteArrayView body = QByteArrayView(bytes).sliced(3);
    QString text = DecodeUtf8(body, &ok);
    // A UTF-8 mark over invalid UTF-8 may still be GBK; otherwise the lossy UTF-8 text is kept,
    // flagged damaged, under teUtf8Bom.
    return ok ? Result(std::move(text), teUtf8Bom, false) : GbkOrDamaged(body, teUtf8Bom, text);
  }
  if (bytes.startsWith(kMarkUtf16LE) || bytes.startsWith(kMarkUtf16BE)) {
    const bool bigEndian = bytes.startsWith(kMarkUtf16BE);
    QString text = DecodeUtf16(QByteArrayView(bytes).sliced(2), bigEndian, &ok);
    // UTF-16 gets no GBK retry; bad bytes only set Damaged.
    return Result(std::move(text), bigEndian ? teUnicodeBE : teUnicode, !ok);
  }
  // One pass: valid UTF-8 with one unit per byte is plain ASCII.
  QString text = DecodeUtf8(bytes, &ok);
  if (ok) {
    const int encoding = text.size() == bytes.size() ? ValidEncoding(fallback) : teUtf8;
    return Result(std::move(text), encoding, false);
  }
  bool gbkOk = false;
  QString gbk = DecodeGbk(bytes, &gbkOk);
  // Neither UTF-8 nor round-tripping GBK: the GBK reading is returned as damaged ANSI text.
  return Result(std::move(gbk), teAnsi, !gbkOk);
}

TDecodedText TEncodedText::ReadTextFile(const QString& path, int fallback) {
  QFile file(path);
  if (!QFileInfo::exists(path)) {
    // A missing file is not a failure: empty text, the fallback encoding and Exists false, so a
    // caller can treat it as a new empty file.
    TDecodedText missing = Result(QString(), ValidEncoding(fallback), false);
    missing.Exists = false;
    return missing;
  }
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    TDecodedText failed = Result(QString(), ValidEncoding(fallback), false);
    failed.ReadFailed = true;
    return failed;
  }
  return Decode(file.readAll(), fallback);
}

bool TEncodedText::Encode(const QString& text, int encoding, QByteArray* bytes, QString* badChar) {
  QByteArray out;
  bool ok = true;
  // Appending keeps the byte-order mark put into out first in front.
  auto encodeWith = [&](QStringEncoder encoder) {
    out += encoder.encode(text);
    ok = !encoder.hasError();
  };
  switch (ValidEncoding(encoding)) {
    case teAnsi:
      encodeWith(QStringEncoder(kGbk, QStringEncoder::Flag::Stateless));
      break;
    case teUnicode:
      out = kMarkUtf16LE;
      encodeWith(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless));
      break;
    case teUnicodeBE:
      out = kMarkUtf16BE;
      encodeWith(QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless));
      break;
    case teUtf8Bom:
      out = kMarkUtf8;
      [[fallthrough]];
    default:
      encodeWith(QStringEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless));
      break;
  }
  if (!ok && badChar) {
    // Find the first character the encoding refused, for the message.
    badChar->clear();
    // Each character, a surrogate pair taken together, is encoded alone. The recursive call passes
    // no badChar, so it never searches again.
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QByteArray ignored;
      if (!Encode(text.mid(i, n), encoding, &ignored)) {
        *badChar = text.mid(i, n);
        break;
      }
      i += n;
    }
  }
  // On failure *bytes is left untouched.
  if (ok && bytes) *bytes = std::move(out);
  return ok;
}

bool TEncodedText::WriteBytes(const QString& path, const QByteArray& bytes, QString* error) {
  // A folder that has gone is a failed save, not one to create again.
  const QString folder = QFileInfo(path).absolutePath();
  // Example: saving into a deleted project folder fails here with "<folder>: no such folder".
  if (!QFileInfo(folder).isDir()) {
    if (error) *error = QStringLiteral("%1: no such folder").arg(folder);
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

TEncodedText::TWriteStatus TEncodedText::WriteTextFile(const QString& path, const QString& text,
                                                        int encoding, QString* detail) {
  QByteArray bytes;
  // detail receives the refused character on wsUnencodable and the write error on wsFailed.
  if (!Encode(text, encoding, &bytes, detail)) return wsUnencodable;
  return WriteBytes(path, bytes, detail) ? wsOk : wsFailed;
}
