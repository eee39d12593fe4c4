#pragma once
// The code editor's own interface languages: one ".ini" file per language in
// "Edit/Languages/", named by its [Language] "Name". A window reads its
// captions from its section ("frmMain", "SearchDialog", ...) by the key
// formed from a control's name and ".Caption"; section "Strings" holds the
// editor's messages as "String0", "String1", ...
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The message texts of section "Strings", by number.
enum TEditorString {
  esModified = 0,        // status: document modified
  esInsert = 1,          // status: insert mode
  esOverwrite = 2,       // status: overwrite mode
  esReadOnly = 3,        // status: read-only
  esCapsLock = 4,
  esNumLock = 5,
  esUnknownType = 6,     // name of a document of no type
  esNewDocument = 7,     // name of a new document; %1 the number
  esFileMissing = 8,     // %1 path
  esSaveCaption = 9,
  esAskSave = 10,        // %1 file name
  esNotFound = 11,       // %1 search text
  esReadOnlyReplace = 12,  // %1 path
  esFontButton = 13,     // %1 font name, %2 size
  esFindRoot = 14,       // %1 search text, %2 number of hits
  // Messages of this program beyond the classic fifteen.
  esSaveFailed = 15,        // %1 path, %2 reason
  esUnencodable = 16,       // %1 path, %2 character, %3 encoding name
  esDamaged = 17,           // %1 path: opened read-only, not decodable
  esReadFailed = 18,        // %1 path: could not be read
  esBadRegExp = 19,         // %1 pattern, %2 reason
  esChangedOnDisk = 20,     // %1 path: reload and lose the edits?
  esReloaded = 21,          // %1 path: reloaded after an outside change
  esEngineMissing = 22,     // %1 path of the engine function list
  esReplacedInFiles = 23,   // %1 replacements, %2 files
  esReplaceSkipped = 24,    // %1 path: left alone by replace in files
  esReplaceFilesAsk = 25,   // %1 replacements, %2 files: go ahead?
  esGoneFromDisk = 26,      // %1 path: deleted or moved by another program
  esReplacedCount = 27,     // %1 replacements in the document
  esEventMoveFailed = 28,   // %1 path: event functions could not be moved there
  esStringCount
};

class TEditorLanguage {
 public:
  // Every language file directly in the folder, as (name, path), sorted by
  // name; files without a [Language] "Name" are left out.
  static QList<QPair<QString, QString>> ListLanguages(const QString& folder);

  // Loads the file; a missing file leaves every text empty.
  void Load(const QString& name, const QString& path);
  const QString& Name() const { return FName; }

  // The value of the key in the section; empty when absent.
  QString Text(const QString& section, const QString& key) const;
  // Text(section, control + ".Caption").
  QString Caption(const QString& section, const QString& control) const;
  QString String(TEditorString n) const { return FStrings.value(n); }

 private:
  QString FName;
  QHash<QString, QHash<QString, QString>> FSections;  // lower-case section and key
  QStringList FStrings;
};
