/*
 * Keeps an in-memory copy of the editor's INI sections, read from the TIniFile at construction and
 * on Reload, and answers every read from that copy, while each write updates the copy and then the
 * file. Section and key names match without regard to letter case. All numeric reads share one
 * parser that accepts decimal, "$" hexadecimal and "0x" hexadecimal. The option records, the two
 * document types and the filter helpers load their fields through these typed readers, so an
 * absent or unparsable key leaves a field's default in place. Colors convert between the stored
 * 0x00BBGGRR form and QColor, and some high-byte values map to palette roles.
 */
#include "editor/uEditorSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include "shell/uAppContext.h"

// The three paths below append a file name straight onto this result, so they rely on the trailing
// "/" added here.
QString EditDir() { return ProgramDir() + QStringLiteral("Edit/"); }
QString EditSettingsFile() { return EditDir() + QStringLiteral("Settings.ini"); }
QString EditDefaultSettingsFile() { return EditDir() + QStringLiteral("SettingsDefault.ini"); }
QString EngineFunctionFile() { return EditDir() + QStringLiteral("quolvex_func.js"); }

// ---------------------------------------------------------------------------
// TEditorSettings

TEditorSettings::TEditorSettings(const QString& fileName) : FFileName(fileName), FFile(fileName) {
  // Loading here makes the object readable right after construction; FSections is declared after
  // FFile, so it already exists when this call fills it.
  Reload();
}

// Replaces the cache wholesale, so a value that only memory held because its file write failed is
// dropped here.
void TEditorSettings::Reload() { FSections = FFile.ReadAll(); }

// Returns a pointer into FSections that is valid only until the list grows; with duplicate section
// names the first one wins.
TIniSection* TEditorSettings::Find(const QString& section) {
  for (TIniSection& s : FSections)
    if (s.Name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

const TIniSection* TEditorSettings::Find(const QString& section) const {
  // Shares the search with the non-const overload, which does not modify anything.
  return const_cast<TEditorSettings*>(this)->Find(section);
}

namespace {
// Index of the key's line in "key=value" lines (letter case ignored); -1 when absent.
int IndexOf(const QStringList& lines, const QString& key) {
  for (int i = 0; i < lines.size(); ++i) {
    const int eq = lines.at(i).indexOf(QLatin1Char('='));
    // Only the text before the first '=' is compared, and it must equal the whole key: "Size=1"
    // matches "size" but not "siz". The first matching line wins.
    if (QStringView(lines.at(i)).left(eq).compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// Decimal, or "$" / "0x" hexadecimal, as a 32-bit pattern.
bool ParseNumber(QString text, qint64* value) {
  text = text.trimmed();
  bool ok = false;
  qint64 v = 0;
  // For example "$1F" and "0x1f" both give 31, and " 42 " gives 42 after trimming; an empty text
  // fails, so an absent key falls back to the caller's default.
  if (text.startsWith(QLatin1Char('$')))
    v = text.mid(1).toLongLong(&ok, 16);
  else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    v = text.mid(2).toLongLong(&ok, 16);
  else
    v = text.toLongLong(&ok, 10);
  // On failure *value keeps whatever the caller put there.
  if (ok) *value = v;
  return ok;
}
}  // namespace

bool TEditorSettings::ValueExists(const QString& section, const QString& key) const {
  const TIniSection* s = Find(section);
  // True even when the value after '=' is empty.
  return s && IndexOf(s->Values, key) >= 0;
}

QString TEditorSettings::ReadString(const QString& section, const QString& key, const QString& def) const {
  const TIniSection* s = Find(section);
  if (!s) return def;
  const int i = IndexOf(s->Values, key);
  if (i < 0) return def;
  const QString& line = s->Values.at(i);
  // Everything after the first '=' is returned untrimmed, so "a=b=c" gives "b=c".
  return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

int TEditorSettings::ReadInteger(const QString& section, const QString& key, int def) const {
  qint64 v = 0;
  // The range check rejects 32-bit patterns: "$FFFFFFFF" parses to 4294967295, which is above
  // INT_MAX, so the default is returned, whereas ReadColor accepts the same text.
  if (!ParseNumber(ReadString(section, key), &v) || v < INT_MIN || v > INT_MAX) return def;
  return static_cast<int>(v);
}

bool TEditorSettings::ReadBool(const QString& section, const QString& key, bool def) const {
  qint64 v = 0;
  if (!ParseNumber(ReadString(section, key), &v)) return def;
  // Any nonzero number counts as true: "2" gives true and "0" false, while "true" is not a number
  // and gives def.
  return v != 0;
}

quint32 TEditorSettings::ReadColor(const QString& section, const QString& key, quint32 def) const {
  qint64 v = 0;
  if (!ParseNumber(ReadString(section, key), &v)) return def;
  // Keeps the low 32 bits, so "$FF00000F" gives kClBtnFace.
  return static_cast<quint32>(v);
}

QStringList TEditorSettings::SectionValues(const QString& section) const {
  const TIniSection* s = Find(section);
  return s ? s->Values : QStringList();
}

// Creates a missing section at the end and replaces an existing line in place, so the cached lines
// keep their file order.
void TEditorSettings::SetCached(const QString& section, const QString& key, const QString& value) {
  TIniSection* s = Find(section);
  if (!s) {
    FSections.append(TIniSection{section, {}});
    s = &FSections.last();
  }
  const QString line = key + QLatin1Char('=') + value.trimmed();
  const int i = IndexOf(s->Values, key);
  if (i >= 0)
    s->Values[i] = line;
  else
    s->Values.append(line);
}

bool TEditorSettings::WriteString(const QString& section, const QString& key, const QString& value) {
  SetCached(section, key, value);
  // Memory is updated first, so the new value can be read back even when this returns false.
  return FFile.WriteString(section, key, value);
}

bool TEditorSettings::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TEditorSettings::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TEditorSettings::ColorText(quint32 color) {
  // 0xFFFF becomes "FFFF", is padded to "0000FFFF" and is returned as "$0000FFFF"; a 32-bit value
  // never needs more than 8 digits.
  return QLatin1Char('$') + QString::number(color, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

bool TEditorSettings::WriteColor(const QString& section, const QString& key, quint32 color) {
  return WriteString(section, key, ColorText(color));
}

bool TEditorSettings::WriteSection(const QString& section, const QStringList& keyValues) {
  TIniSection* s = Find(section);
  if (!s) {
    FSections.append(TIniSection{section, {}});
    s = &FSections.last();
  }
  // The lines are taken as given and are not checked for '='.
  s->Values = keyValues;
  return FFile.WriteSection(section, keyValues);
}

// ---------------------------------------------------------------------------
// Colors

QColor ColorOfValue(quint32 value, const QColor& automatic) {
  // Both special values have nonzero high bytes, so they must be caught before the palette branch
  // below.
  if (value == kClNone || value == kClDefault) return automatic;
  // Any nonzero high byte marks a system color. Only two are mapped, and reading the palette needs
  // a QGuiApplication, so without one the result is `automatic`.
  if (value & 0xFF000000u) {
    if (!qGuiApp) return automatic;
    const QPalette palette = QGuiApplication::palette();
    if (value == kClBtnFace) return palette.color(QPalette::Button);
    if (value == kClWindowText) return palette.color(QPalette::WindowText);
    return automatic;
  }
  // The low byte is red: 0x0000FFFF gives R=255, G=255, B=0, which is yellow.
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

quint32 ValueOfColor(const QColor& color) {
  // The inverse of ColorOfValue for plain colors. Alpha is dropped, so
  // ValueOfColor(ColorOfValue(v)) == v when the high byte of v is zero.
  return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
         (static_cast<quint32>(color.blue()) << 16);
}

// ---------------------------------------------------------------------------
// Option records

TEditorOptions TEditorOptions::Load(const TEditorSettings& s) {
  const QString e = QStringLiteral("Editor");
  TEditorOptions o;
  // Each helper passes the field's current value as the default, so an absent or unparsable key
  // keeps the member initializer.
  auto b = [&](const char* key, bool& field) { field = s.ReadBool(e, QLatin1String(key), field); };
  auto i = [&](const char* key, int& field) { field = s.ReadInteger(e, QLatin1String(key), field); };
  auto c = [&](const char* key, quint32& field) { field = s.ReadColor(e, QLatin1String(key), field); };
  b("HighlightActiveLine", o.HighlightActiveLine);
  c("ActiveLineColor", o.ActiveLineColor);
  b("CodeFolding", o.CodeFolding);
  b("CodeFoldHint", o.CodeFoldHint);
  b("ShowIndentGuides", o.ShowIndentGuides);
  b("MatchSymbol", o.MatchSymbol);
  c("FoldingBarColor", o.FoldingBarColor);
  c("FoldingBarLinesColor", o.FoldingBarLinesColor);
  i("FoldingButtonStyle", o.FoldingButtonStyle);
  o.FontName = s.ReadString(e, QStringLiteral("FontName"), o.FontName);
  // A key that is present but empty reads as "", which is replaced here.
  if (o.FontName.isEmpty()) o.FontName = QStringLiteral("Courier New");
  i("FontSize", o.FontSize);
  b("ShowGutter", o.ShowGutter);
  b("ShowLineNumbers", o.ShowLineNumbers);
  b("ShowRightMargin", o.ShowRightMargin);
  i("RightMarginPosition", o.RightMarginPosition);
  b("WordWrap", o.WordWrap);
  i("InsertCaret", o.InsertCaret);
  b("InsertMode", o.InsertMode);
  b("ShowLeadingZeros", o.ShowLeadingZeros);
  i("MaxUndo", o.MaxUndo);
  i("OverwriteCaret", o.OverwriteCaret);
  b("ZeroStart", o.ZeroStart);
  i("TabWidth", o.TabWidth);
  c("GutterColor", o.GutterColor);
  // A stored "default" gutter color resolves to the button face color.
  if (o.GutterColor == kClDefault) o.GutterColor = kClBtnFace;
  b("AutoIndent", o.AutoIndent);
  b("GroupUndo", o.GroupUndo);
  b("ScrollPastEOF", o.ScrollPastEOF);
  b("ScrollPastEOL", o.ScrollPastEOL);
  b("ShowSpecialChars", o.ShowSpecialChars);
  b("TabsToSpaces", o.TabsToSpaces);
  b("TrimTrailingSpaces", o.TrimTrailingSpaces);
  b("EnhanceHomeKey", o.EnhanceHomeKey);
  b("DragDropEditing", o.DragDropEditing);
  b("DropFiles", o.DropFiles);
  b("TabIndent", o.TabIndent);
  // Values a hand-edited file may carry that the editor cannot show.
  if (o.FontSize < 4) o.FontSize = 10;
  if (o.TabWidth < 1) o.TabWidth = 4;
  return o;
}

TGeneralOptions TGeneralOptions::Load(const TEditorSettings& s) {
  const QString g = QStringLiteral("General");
  TGeneralOptions o;
  o.DefaultDocumentType = s.ReadInteger(g, QStringLiteral("DefaultDocumentType"), o.DefaultDocumentType);
  o.DefaultDocumentEncode = s.ReadInteger(g, QStringLiteral("DefaultDocumentEncode"), o.DefaultDocumentEncode);
  o.ActiveLanguage = s.ReadString(g, QStringLiteral("ActiveLanguage"), o.ActiveLanguage);
  o.MRUFilesCount = s.ReadInteger(g, QStringLiteral("MRUFilesCount"), o.MRUFilesCount);
  return o;
}

// ---------------------------------------------------------------------------
// Document types

QStringList trDocType::ExtensionList() const {
  QStringList list;
  // ".js; .mjs;;" gives [".js", ".mjs"]; parts holding only blanks are dropped as well.
  for (const QString& part : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!part.trimmed().isEmpty()) list << part.trimmed();
  return list;
}

// value(0) gives an empty string when no extension is listed.
QString trDocType::DefaultExtension() const { return ExtensionList().value(0); }

bool trDocType::HasExtension(const QString& extensionWithDot) const {
  if (extensionWithDot.isEmpty()) return false;
  for (const QString& ext : ExtensionList())
    if (ext.compare(extensionWithDot, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TDocTypes TDocTypes::Load(const TEditorSettings& s) {
  TDocTypes types;
  const QString section = QStringLiteral("DocumentTypes");
  // Keys are numbered 0 and 1, e.g. "DocumentTypeName0"; a missing key leaves that field empty.
  for (int n = 0; n < kCount; ++n) {
    trDocType& t = types.FTypes[n];
    const QString num = QString::number(n);
    t.Name = s.ReadString(section, QStringLiteral("DocumentTypeName") + num);
    t.Extensions = s.ReadString(section, QStringLiteral("DocumentTypeExtensions") + num);
    t.SyntaxFile = s.ReadString(section, QStringLiteral("DocumentTypeSyntaxFile") + num);
    t.AutoCPFile = s.ReadString(section, QStringLiteral("DocumentTypeAutoCPFile") + num);
    t.KeyWordsFile = s.ReadString(section, QStringLiteral("DocumentTypeKeyWordsFile") + num);
    t.FunctionRegExp = s.ReadString(section, QStringLiteral("DocumentTypeFunctionRegExp") + num);
  }
  return types;
}

int TDocTypes::TypeOfFile(const QString& path) const {
  // Only the file name is examined, so dots in folder names do not count; "a.min.js" yields ".js".
  const QString name = QFileInfo(path).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return -1;
  const QString ext = name.mid(dot);
  // When both types list the same extension, type 0 wins.
  for (int n = 0; n < kCount; ++n)
    if (FTypes[n].HasExtension(ext)) return n;
  return -1;
}

QString TDocTypes::NameOf(int index, const QString& unknownName) const {
  return IsValid(index) ? FTypes[index].Name : unknownName;
}

QString TDocTypes::DefaultExtension(int index) const {
  return IsValid(index) ? FTypes[index].DefaultExtension() : QString();
}

// ---------------------------------------------------------------------------
// File filters

QString ReadFileFilter(const TEditorSettings& settings) {
  QString filter;
  const QString section = QStringLiteral("Filters");
  // Reading stops at the first missing number: with Filter0, Filter1 and Filter3, Filter3 is
  // ignored. The values are joined without a separator, so each one must carry its own '|'.
  for (int n = 0;; ++n) {
    const QString key = QStringLiteral("Filter") + QString::number(n);
    if (!settings.ValueExists(section, key)) break;
    filter += settings.ReadString(section, key);
  }
  return filter;
}

QStringList DialogFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  // Parts are taken in caption/patterns pairs, and an odd trailing caption is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts.at(i + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString caption = parts.at(i).trimmed();
    // Qt reads the patterns from the last parentheses of the entry.
    if (!caption.endsWith(QLatin1Char(')'))) caption += QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    else caption = caption.left(caption.lastIndexOf(QLatin1Char('('))) + QLatin1Char('(') + patterns.trimmed() + QLatin1Char(')');
    result << caption;
  }
  return result;
}

QString ExtensionOfFilter(const QString& filter, int selectedIndex) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  // An index outside the entries gives an empty pattern text and therefore "".
  const QString patterns = parts.value(selectedIndex * 2 + 1);
  const int marker = patterns.indexOf(QLatin1String("*."));
  if (marker < 0) return QString();
  // "*.txt;*.log" leaves "txt;*.log", which is cut to "txt" and returned as ".txt"; "*.*" leaves
  // "*" and returns "".
  QString ext = patterns.mid(marker + 2);
  const int end = ext.indexOf(QLatin1Char(';'));
  if (end >= 0) ext = ext.left(end);
  ext = ext.trimmed();
  if (ext.isEmpty() || ext == QLatin1String("*")) return QString();
  return QLatin1Char('.') + ext;
}
