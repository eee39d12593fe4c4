#pragma once
// The code editor's settings: the folder "Edit/" below the program folder
// and its "Settings.ini", read once into memory and written through key by
// key, with the defaults the editor applies when a key is absent.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "shell/uSettingIniFile.h"

// The program folder's "Edit/" folder (with trailing "/").
QString EditDir();
QString EditSettingsFile();         // EditDir() + "Settings.ini"
QString EditDefaultSettingsFile();  // EditDir() + "SettingsDefault.ini"
// The engine function list, opened read-only and never written.
QString EngineFunctionFile();       // EditDir() + "quolvex_func.js"

class TEditorSettings {
 public:
  explicit TEditorSettings(const QString& fileName);
  TEditorSettings(const TEditorSettings&) = delete;
  TEditorSettings& operator=(const TEditorSettings&) = delete;

  const QString& FileName() const { return FFileName; }
  // Reads the file again (after it was replaced on disk).
  void Reload();

  bool ValueExists(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
  // A value that is absent, empty or not a number gives the default.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  // Colors are stored as "$" and 8 hexadecimal digits in the platform's form
  // 0x00BBGGRR; decimal values are read too. Absent or not a number: def.
  quint32 ReadColor(const QString& section, const QString& key, quint32 def) const;
  // The section's "key=value" lines in file order.
  QStringList SectionValues(const QString& section) const;

  // Every write goes to the file at once; false when it could not be
  // written (memory holds the new value anyway).
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, int value);
  bool WriteBool(const QString& section, const QString& key, bool value);
  bool WriteColor(const QString& section, const QString& key, quint32 color);
  // Replaces the whole section by these "key=value" lines.
  bool WriteSection(const QString& section, const QStringList& keyValues);

  static QString ColorText(quint32 color);  // "$0000FFFF"

 private:
  TIniSection* Find(const QString& section);
  const TIniSection* Find(const QString& section) const;
  void SetCached(const QString& section, const QString& key, const QString& value);

  QString FFileName;
  TIniFile FFile;
  QList<TIniSection> FSections;
};

// Special color values of the platform's color encoding.
inline constexpr quint32 kClNone = 0x1FFFFFFF;
inline constexpr quint32 kClDefault = 0x20000000;
inline constexpr quint32 kClBtnFace = 0xFF00000F;
inline constexpr quint32 kClWindowText = 0xFF000008;
inline constexpr quint32 kClYellow = 0x0000FFFF;

// The color a stored value stands for; `automatic` for "no color" and
// "default color".
QColor ColorOfValue(quint32 value, const QColor& automatic = QColor());
// The stored value of a plain color (0x00BBGGRR).
quint32 ValueOfColor(const QColor& color);

// The [Editor] section, with the defaults the editor applies.
struct TEditorOptions {
  bool HighlightActiveLine = true;
  quint32 ActiveLineColor = kClYellow;
  bool CodeFolding = true;
  bool CodeFoldHint = true;
  bool ShowIndentGuides = true;
  bool MatchSymbol = true;
  quint32 FoldingBarColor = kClDefault;
  quint32 FoldingBarLinesColor = kClDefault;
  int FoldingButtonStyle = 0;  // 0 square, 1 ellipse
  QString FontName = QStringLiteral("Courier New");
  int FontSize = 10;
  bool ShowGutter = true;
  bool ShowLineNumbers = true;
  bool ShowRightMargin = false;
  int RightMarginPosition = 80;
  bool WordWrap = false;
  int InsertCaret = 0;  // 0 vertical line, 1 horizontal line, 2 half block, 3 block
  bool InsertMode = true;
  bool ShowLeadingZeros = false;
  int MaxUndo = 1024;
  int OverwriteCaret = 3;
  bool ZeroStart = false;
  int TabWidth = 4;
  quint32 GutterColor = kClBtnFace;
  bool AutoIndent = true;
  bool GroupUndo = true;
  bool ScrollPastEOF = false;
  bool ScrollPastEOL = false;
  bool ShowSpecialChars = false;
  bool TabsToSpaces = false;
  bool TrimTrailingSpaces = false;
  bool EnhanceHomeKey = false;
  bool DragDropEditing = true;
  bool DropFiles = true;
  bool TabIndent = true;

  static TEditorOptions Load(const TEditorSettings& settings);
};

// [General]
struct TGeneralOptions {
  int DefaultDocumentType = 0;
  int DefaultDocumentEncode = 0;
  QString ActiveLanguage = QStringLiteral("Chinese");
  int MRUFilesCount = 5;

  static TGeneralOptions Load(const TEditorSettings& settings);
};

// One of the two document types of [DocumentTypes].
struct trDocType {
  QString Name;
  QString Extensions;  // ".js;.mjs": with the dot, the first one is the default
  QString SyntaxFile;
  QString AutoCPFile;
  QString KeyWordsFile;
  QString FunctionRegExp;  // kept for the settings file; nothing uses it

  QStringList ExtensionList() const;
  QString DefaultExtension() const;  // "" when none
  bool HasExtension(const QString& extensionWithDot) const;  // letter case ignored
};

class TDocTypes {
 public:
  static constexpr int kCount = 2;
  static TDocTypes Load(const TEditorSettings& settings);

  const trDocType& Type(int index) const { return FTypes[index]; }
  bool IsValid(int index) const { return index >= 0 && index < kCount; }
  // 0 or 1 by the file's extension; -1 when it matches neither.
  int TypeOfFile(const QString& path) const;
  // The type's name; `unknownName` for -1.
  QString NameOf(int index, const QString& unknownName) const;
  // The default extension of a type ("" for -1 or none).
  QString DefaultExtension(int index) const;

 private:
  trDocType FTypes[kCount];
};

// The open and save dialogs' filter: the values of [Filters] "Filter0",
// "Filter1", ... joined, up to the first missing number. The stored form is
// "caption|pattern;pattern|caption|pattern...".
QString ReadFileFilter(const TEditorSettings& settings);
// The same filter as Qt's dialogs take it: one entry per caption.
QStringList DialogFilters(const QString& filter);
// The extension (with its dot) a name without one gets when saved with the
// selected filter entry: "." and the text after that entry's "*." up to ";"
// or "|"; "" for "*" or when the entry has no "*." pattern.
QString ExtensionOfFilter(const QString& filter, int selectedIndex);
