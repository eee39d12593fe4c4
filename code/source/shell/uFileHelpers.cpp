/*
 * Implements the shared file helpers. Each directory entry is reduced by EntryAttributes to one
 * attribute value that the IsFolderAttr and IsFileAttr tables accept or reject, and
 * DeleteFolderTree and CopyFolderTree recurse only through accepted entries. Number parsing feeds
 * the XML attribute readers: XmlAttrBool builds on XmlAttrInt, and that on StrToIntDef. Text is
 * decoded as UTF-8, or as Latin-1 when that fails, and split at any line end; the TTextForm
 * recorded on reading can be passed back when writing. The JSON, XML and line writers all end in
 * WriteFileAtomic.
 */
#include "shell/uFileHelpers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>
#include <nlohmann/json.hpp>

// ---------------------------------------------------------------------------
// Directory entries

quint32 EntryAttributes(const QFileInfo& info) {
  quint32 attr = 0;
  if (info.isSymLink()) {
    // Judged by what it points at, but always marked as a link so that the
    // tables reject it: a linked folder is never followed.
    attr = faReparsePoint | (info.isDir() ? faDirectory : faArchive);
  } else if (info.isDir()) {
    attr = faDirectory;
  } else if (info.isFile()) {
    attr = faArchive;
  } else {
    attr = faSysFile | faReparsePoint;  // socket, pipe, device
  }
  if (!info.isWritable()) attr |= faReadOnly;
  if (info.fileName().startsWith(QLatin1Char('.'))) attr |= faHidden;
  return attr;
}

TSearchEntry SearchEntryOf(const QFileInfo& info) {
  return TSearchEntry{info.fileName(), EntryAttributes(info)};
}

QList<TSearchEntry> ListFolderEntries(const QString& folder) {
  QList<TSearchEntry> entries;
  QDir dir(folder);
  if (!dir.exists()) return entries;
  // Hidden and System are needed for dot files and special entries to be listed at all;
  // NoDotAndDotDot drops "." and "..".
  const QFileInfoList infos = dir.entryInfoList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
      QDir::Name);
  entries.reserve(infos.size());
  for (const QFileInfo& info : infos) entries.append(SearchEntryOf(info));
  return entries;
}

// Example: a writable folder named ".cache" gets 0x10|0x2 = 0x12 (18), inside 16..31, so it is a
// folder; a link to a folder gets 0x410, which neither table accepts.
bool IsFolderAttr(quint32 a) {
  if ((a >= 16 && a <= 31) || (a >= 48 && a <= 50)) return true;
  switch (a) {
    case 0x810: case 0x812: case 0x830: case 0x832:
    case 0x2010: case 0x2012: case 0x2030: case 0x2032:
    case 0x2810: case 0x2812: case 0x2830: case 0x2832:
    case 0x4010: case 0x4012: case 0x4030: case 0x4032:
    case 0x6030: case 0x6032:
      return true;
    default:
      return false;
  }
}

bool IsFileAttr(quint32 a) {
  // Example: a writable regular file gives 0x20 (32) and a read-only hidden one 0x23 (35), both
  // accepted; a socket gives 0x404, which is rejected here and by IsFolderAttr.
  if ((a >= 1 && a <= 15) || (a >= 32 && a <= 39)) return true;
  switch (a) {
    case 0x80: case 0x801: case 0x820: case 0x823: case 0x826:
    case 0x2000: case 0x2001: case 0x2003: case 0x2020: case 0x2023:
    case 0x2801: case 0x3126: case 0x4020: case 0x4023: case 0x6001:
      return true;
    default:
      return false;
  }
}

namespace {
bool IsDotName(const QString& name) {
  return name == QLatin1String(".") || name == QLatin1String("..");
}
}  // namespace

// The dot-name check matters for entries built by hand, since ListFolderEntries never returns "."
// or "..".
bool IsFolderEntry(const TSearchEntry& e) { return !IsDotName(e.Name) && IsFolderAttr(e.Attr); }
bool IsFileEntry(const TSearchEntry& e) { return !IsDotName(e.Name) && IsFileAttr(e.Attr); }
bool IsFolderEntry(const QFileInfo& info) { return IsFolderEntry(SearchEntryOf(info)); }
bool IsFileEntry(const QFileInfo& info) { return IsFileEntry(SearchEntryOf(info)); }

void DeleteFolderTree(const QString& folder) {
  // An empty path is ignored outright, instead of the entry paths below becoming relative to the
  // working folder.
  if (folder.isEmpty()) return;
  const QString base = IncludeTrailingSlash(folder);
  for (const TSearchEntry& entry : ListFolderEntries(base)) {
    if (IsFolderEntry(entry)) {
      DeleteFolderTree(base + entry.Name + QLatin1Char('/'));
    } else if (IsFileEntry(entry)) {
      QFile::remove(base + entry.Name);
    }
  }
  // QDir::rmdir removes only an empty folder, so the folder stays when a skipped or undeletable
  // entry remains.
  QDir().rmdir(base);
}

bool CopyFolderTree(const QString& source, const QString& target) {
  // Both paths are made absolute and cleaned so that the prefix test compares like with like; the
  // trailing slash keeps /a/bc from counting as inside /a/b.
  const QString from = IncludeTrailingSlash(QDir::cleanPath(QFileInfo(source).absoluteFilePath()));
  const QString to = IncludeTrailingSlash(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
  // A copy into the source itself would never end.
  if (source.isEmpty() || target.isEmpty() || to.startsWith(from)) return false;
  if (!QFileInfo(from).isDir() || !QDir().mkpath(to)) return false;
  bool ok = true;
  for (const TSearchEntry& entry : ListFolderEntries(from)) {
    if (IsFolderEntry(entry)) {
      // The call comes before "&& ok", so an earlier failure does not short-circuit the copying of
      // the remaining entries.
      ok = CopyFolderTree(from + entry.Name, to + entry.Name) && ok;
    } else if (IsFileEntry(entry)) {
      // A copy is the user's own: writable even when the source is not.
      const bool copied = QFile::copy(from + entry.Name, to + entry.Name);
      if (copied)
        QFile::setPermissions(to + entry.Name, QFile::permissions(to + entry.Name) |
                                                   QFileDevice::WriteOwner | QFileDevice::ReadOwner);
      // The same order as above: a failed file still lets the loop copy the rest.
      ok = copied && ok;
    }
  }
  return ok;
}

// ---------------------------------------------------------------------------
// XML attributes

QString XmlAttrStr(const QDomElement& element, const QString& name, const QString& def) {
  // Only the value is trimmed; an attribute that is present but blank yields an empty string, not
  // the default.
  if (element.isNull() || !element.hasAttribute(name)) return def;
  return element.attribute(name).trimmed();
}

int XmlAttrInt(const QDomElement& element, const QString& name, int def) {
  // A missing attribute becomes an empty string, which TryStrToInt rejects, so the default
  // applies; "$10" or "0x10" give 16.
  return StrToIntDef(XmlAttrStr(element, name, QString()), def);
}

bool XmlAttrBool(const QDomElement& element, const QString& name, bool def) {
  // -1 marks absence, so an attribute written as "-1" also yields the default; "2" gives true and
  // "0" false.
  const int value = XmlAttrInt(element, name, -1);
  return value == -1 ? def : value != 0;
}

// ---------------------------------------------------------------------------
// Numbers and dates

bool TryStrToInt(const QString& text, int* value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  qlonglong v = 0;
  // Besides decimal, "$1F" and "0x1F" are accepted as hexadecimal, as the
  // files written by earlier versions may hold them.
  if (t.startsWith(QLatin1Char('$'))) {
    v = t.mid(1).toLongLong(&ok, 16);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    v = t.mid(2).toLongLong(&ok, 16);
  } else {
    v = t.toLongLong(&ok, 10);
  }
  // Parsing as 64-bit first lets a value such as 3000000000 be rejected by the range check instead
  // of wrapping to a negative int.
  if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  if (value) *value = static_cast<int>(v);
  return true;
}

int StrToIntDef(const QString& text, int def) {
  int value = def;
  return TryStrToInt(text, &value) ? value : def;
}

QString FormatDateTime(const QDateTime& when) {
  // The C locale keeps digits and the fixed pattern independent of the default locale.
  return QLocale::c().toString(when, QString::fromLatin1(kFixedDateTimeFormat));
}

QString NowText() { return FormatDateTime(QDateTime::currentDateTime()); }

void SetFixedDateFormats() { QLocale::setDefault(QLocale::c()); }

// ---------------------------------------------------------------------------
// Text

QString DecodeText8(const QByteArray& bytes, TTextForm* form) {
  TTextForm found;
  QByteArray data = bytes;
  if (data.startsWith("\xEF\xBB\xBF")) {
    data.remove(0, 3);
    found.Bom = true;
  }
  // A stateless decoder treats a multibyte sequence cut off at the end as an error, so such a file
  // also falls back to Latin-1.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(data);
  if (decoder.hasError()) {
    found.Latin1 = true;
    // fromLatin1 maps each byte to one character, so EncodeText8 with Latin1 set gives the same
    // bytes back.
    text = QString::fromLatin1(data);
  }
  if (form) *form = found;
  return text;
}

QByteArray EncodeText8(const QString& text, const TTextForm& form) {
  QByteArray data = form.Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  return data + (form.Latin1 ? text.toLatin1() : text.toUtf8());
}

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    // Example: "a\r\nb\rc\n" gives "a", "b", "c"; "\n\n" gives two empty lines.
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QStringList ReadTextLines(const QString& file, bool* ok, TTextForm* form) {
  if (ok) *ok = false;
  if (form) *form = TTextForm{};
  // Only regular files: opening a pipe would wait for a writer forever.
  if (file.isEmpty() || !QFileInfo(file).isFile()) return {};
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  // An empty file reads as ok with no lines; ok is false only for a read error after opening.
  if (ok) *ok = f.error() == QFileDevice::NoError;
  return SplitTextLines(DecodeText8(bytes, form));
}

bool WriteTextLines(const QString& file, const QStringList& lines, QString* error,
                    const TTextForm& form) {
  QByteArray data = form.Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  // The body form clears Bom so that the mark is written once at the start, not before every line.
  const TTextForm body{form.Latin1, false};
  for (const QString& line : lines) {
    data += EncodeText8(line, body);
    // Every line gets CR LF, the last one included, so the file ends with a line break.
    data += "\r\n";
  }
  return WriteFileAtomic(file, data, error);
}

bool WriteTextFile(const QString& file, const QString& text, bool replace, bool lineBreak) {
  QFileInfo info(file);
  // isSymLink is checked as well because exists() follows the link and is false for a dangling
  // one, which still has to be removed.
  if (replace && (info.exists() || info.isSymLink())) {
    if (!QFile::remove(file)) return false;
  }
  if (!QDir().mkpath(info.absolutePath())) return false;
  QFile f(file);
  // Append keeps the existing content when replace is false.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  QByteArray data = EncodeText8(text);
  if (lineBreak) data += "\r\n";
  const bool written = f.write(data) == data.size();
  // Closing flushes the buffered data, so the error state is read only afterwards.
  f.close();
  return written && f.error() == QFileDevice::NoError;
}

// ---------------------------------------------------------------------------
// Safe whole-file writers

bool WriteFileAtomic(const QString& file, const QByteArray& data, QString* error) {
  const QFileInfo info(file);
  if (file.isEmpty() || info.isDir()) {
    if (error) *error = QStringLiteral("Not a file name: %1").arg(file);
    return false;
  }
  if (!QDir().mkpath(info.absolutePath())) {
    if (error) *error = QStringLiteral("Cannot create the folder %1").arg(info.absolutePath());
    return false;
  }
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  if (f.write(data) != data.size()) {
    if (error) *error = f.errorString();
    // cancelWriting marks the save as failed, so the temporary file is discarded and the old file
    // keeps its content.
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

QByteArray JsonFileBytes(const nlohmann::ordered_json& json) {
  // Strings that are not valid UTF-8 get U+FFFD instead of failing the file.
  const std::string text =
      json.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
  // The size is passed explicitly, so the bytes are copied as they are, whatever they hold.
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool WriteJsonFile(const nlohmann::ordered_json& json, const QString& file, QString* error) {
  return WriteFileAtomic(file, JsonFileBytes(json), error);
}

QByteArray XmlFileBytes(const QDomDocument& doc) {
  QByteArray data;
  const QDomNode first = doc.firstChild();
  const bool hasDeclaration =
      first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml");
  if (!hasDeclaration) data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  data += doc.toByteArray(2);
  return data;
}

bool WriteXmlFile(const QDomDocument& doc, const QString& file, QString* error) {
  return WriteFileAtomic(file, XmlFileBytes(doc), error);
}

QString IncludeTrailingSlash(const QString& folder) {
  // Empty stays empty, as in WithSlash; "a/b" becomes "a/b/".
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}
