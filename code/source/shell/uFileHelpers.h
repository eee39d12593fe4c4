#pragma once
// Small file and folder helpers shared by every part of the program:
// directory entries judged by their attribute value, folder-tree deletion,
// attribute reads of XML elements, the fixed date format, and the writers of
// text, JSON and XML files.
//
// Text files of the program (ini, Name=Value lists, scripts) are 8-bit text
// in the system's encoding, which is UTF-8 here. They are read with either
// line end (CR LF, LF or a lone CR) and written with CR LF, so that project
// folders and settings files stay interchangeable with the Windows build.
#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

// ---------------------------------------------------------------------------
// Directory entries
//
// Entries are judged by one attribute value in the Windows layout, because the
// accepted combinations are a fixed table of values rather than single bits.
// A Linux entry is given that value by EntryAttributes():
//   directory 0x10, regular file 0x20 (archive), read-only 0x1 when the
//   entry is not writable, hidden 0x2 for names starting with ".",
//   reparse point 0x400 for symbolic links (so a linked folder is neither
//   followed nor deleted), system 0x4 for anything that is neither a file nor
//   a folder (sockets, devices, pipes) together with 0x400, so that such an
//   entry is never read or deleted as a file.
enum TFileAttr : quint32 {
  faReadOnly = 0x1,
  faHidden = 0x2,
  faSysFile = 0x4,
  faDirectory = 0x10,
  faArchive = 0x20,
  faNormal = 0x80,
  faReparsePoint = 0x400,
  faNotIndexed = 0x2000,
};

struct TSearchEntry {
  QString Name;      // file name without folder ("." and ".." included)
  quint32 Attr = 0;  // attribute value as described above
};

quint32 EntryAttributes(const QFileInfo& info);
TSearchEntry SearchEntryOf(const QFileInfo& info);

// Every entry of a folder except "." and "..", in name order (hidden entries,
// symbolic links and special files included). Empty when the folder can't be
// read.
QList<TSearchEntry> ListFolderEntries(const QString& folder);

// The tables of accepted attribute values; both are false for "." and "..".
bool IsFolderAttr(quint32 attr);
bool IsFileAttr(quint32 attr);
bool IsFolderEntry(const TSearchEntry& entry);
bool IsFileEntry(const TSearchEntry& entry);
bool IsFolderEntry(const QFileInfo& info);
bool IsFileEntry(const QFileInfo& info);

// Deletes the folder (path with or without trailing "/") with every folder
// and file entry in it; entries the tables do not accept are left alone, and
// then the folder itself stays too. Failures are not reported.
void DeleteFolderTree(const QString& folder);

// Copies the folder and every folder and file entry in it (the same entries
// DeleteFolderTree accepts; symbolic links and special files are left out)
// to `target`, which is created. False when an entry could not be copied or
// `target` is inside `source`; what was copied stays.
bool CopyFolderTree(const QString& source, const QString& target);

// ---------------------------------------------------------------------------
// XML attributes
//
// The attribute text with blanks trimmed; the default when the element or the
// attribute is missing.
QString XmlAttrStr(const QDomElement& element, const QString& name,
                   const QString& def = QString());
// The trimmed text as a decimal integer; the default when empty or not an
// integer.
int XmlAttrInt(const QDomElement& element, const QString& name, int def = 0);
// XmlAttrInt with default -1: -1 gives the default, any other value is true
// when non-zero.
bool XmlAttrBool(const QDomElement& element, const QString& name, bool def = false);

// ---------------------------------------------------------------------------
// Numbers and dates

// Trimmed decimal integer with optional sign; false (and *value untouched)
// when the text is empty or not an integer in range.
bool TryStrToInt(const QString& text, int* value);
int StrToIntDef(const QString& text, int def);

// Every date and time the program writes has this form.
inline constexpr const char* kFixedDateTimeFormat = "yyyy-MM-dd hh:mm:ss";
inline constexpr const char* kFixedDateFormat = "yyyy-MM-dd";
inline constexpr const char* kFixedTimeFormat = "hh:mm:ss";
QString FormatDateTime(const QDateTime& when);
QString NowText();  // FormatDateTime of the current local time
// Makes the process independent of the user's regional settings: the default
// locale becomes the C locale, so numbers and dates written through QLocale
// are the same on every machine.
void SetFixedDateFormats();

// ---------------------------------------------------------------------------
// Text

// How an 8-bit text file was stored, so that rewriting it keeps the bytes of
// every line that did not change.
struct TTextForm {
  bool Latin1 = false;  // not valid UTF-8: one character per byte
  bool Bom = false;     // started with a UTF-8 byte order mark
};

// Decodes 8-bit text: a UTF-8 byte order mark is skipped; text that is not
// valid UTF-8 is read as Latin-1 so that no byte is lost.
QString DecodeText8(const QByteArray& bytes, TTextForm* form = nullptr);
QByteArray EncodeText8(const QString& text, const TTextForm& form = {});
// Splits at CR LF, LF or CR. A final line break does not add an empty line.
QStringList SplitTextLines(const QString& text);
// The file's lines; empty when it is missing or not a regular file. *ok
// (when given) tells whether the file could be read; *form how it was stored.
QStringList ReadTextLines(const QString& file, bool* ok = nullptr, TTextForm* form = nullptr);
// Writes the lines, each followed by CR LF, in the given form, through
// WriteFileAtomic.
bool WriteTextLines(const QString& file, const QStringList& lines, QString* error = nullptr,
                    const TTextForm& form = {});

// Appends text to a file: with replace set, an existing file is deleted
// first (false when that fails). Missing folders are created. A CR LF follows
// the text when lineBreak is set. False when the file can't be written.
bool WriteTextFile(const QString& file, const QString& text, bool replace,
                   bool lineBreak);

// ---------------------------------------------------------------------------
// Safe whole-file writers
//
// The data goes to a temporary file in the same folder, which then replaces
// the old file in one rename: a failed write never leaves a half-written file
// and keeps the previous content. Missing folders are created. On failure
// *error (when given) says why.
bool WriteFileAtomic(const QString& file, const QByteArray& data,
                     QString* error = nullptr);
// JSON indented by two blanks, every character outside ASCII written as a
// \u escape (UTF-16 code units); no line break after the closing bracket.
QByteArray JsonFileBytes(const nlohmann::ordered_json& json);
bool WriteJsonFile(const nlohmann::ordered_json& json, const QString& file,
                   QString* error = nullptr);
// XML with the declaration version "1.0" encoding "UTF-8" (added when the
// document has none), elements indented by two blanks, UTF-8.
QByteArray XmlFileBytes(const QDomDocument& doc);
bool WriteXmlFile(const QDomDocument& doc, const QString& file,
                  QString* error = nullptr);

// Folder path with a trailing "/" (unchanged when empty).
QString IncludeTrailingSlash(const QString& folder);
