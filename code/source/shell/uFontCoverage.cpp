/*
 * Picks a font family that can draw a given text. WritingSystemsOf reduces the text to the
 * non-Latin writing systems it uses. FamilyCovers checks those systems against what the font
 * database reports for one family, and FamilyCovering walks a candidate list until some family
 * passes. InterfaceFamilyFor and TextFallbackFamilies both build on FamilyCovering: the first
 * samples a language's texts, the second a fixed Chinese sample. Every database query first checks
 * that a GUI application exists; without one, FamilyCovering hands back the preferred family
 * unchanged.
 */
#include "shell/uFontCoverage.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "shell/uSettingLanguage.h"

namespace {

// Families that draw Chinese well, tried before any other installed one.
// The first is the one scripts/setup installs.
const char* const kWellDrawnCjk[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                     "Source Han Sans SC", "WenQuanYi Zen Hei",
                                     "Droid Sans Fallback"};

// The cast yields null under a plain QCoreApplication or with no application at all, so the font
// database is only consulted under a QGuiApplication.
bool HaveFontDatabase() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// Han maps to Simplified Chinese, so a Japanese text holding both kanji and kana needs
// SimplifiedChinese and Japanese.
QFontDatabase::WritingSystem SystemOf(QChar::Script script) {
  switch (script) {
    case QChar::Script_Han: return QFontDatabase::SimplifiedChinese;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return QFontDatabase::Japanese;
    case QChar::Script_Hangul: return QFontDatabase::Korean;
    case QChar::Script_Cyrillic: return QFontDatabase::Cyrillic;
    case QChar::Script_Greek: return QFontDatabase::Greek;
    case QChar::Script_Arabic: return QFontDatabase::Arabic;
    case QChar::Script_Hebrew: return QFontDatabase::Hebrew;
    case QChar::Script_Thai: return QFontDatabase::Thai;
    case QChar::Script_Devanagari: return QFontDatabase::Devanagari;
    default: return QFontDatabase::Any;  // Latin, digits, punctuation, symbols
  }
}

}  // namespace

// Example: "Привет 中文" gives Cyrillic then SimplifiedChinese; spaces and Latin letters add
// nothing, and a system that repeats is listed once.
QList<QFontDatabase::WritingSystem> WritingSystemsOf(const QString& text) {
  QList<QFontDatabase::WritingSystem> systems;
  for (const QChar c : text) {
    if (c.unicode() < 0x0370) continue;  // Latin and its marks: every font has them
    const QFontDatabase::WritingSystem system = SystemOf(c.script());
    if (system != QFontDatabase::Any && !systems.contains(system)) systems.append(system);
  }
  return systems;
}

bool FamilyCovers(const QString& family, const QString& text) {
  const QList<QFontDatabase::WritingSystem> needed = WritingSystemsOf(text);
  // A text that needs no writing system counts as covered by any family, even an empty one and
  // even without a GUI application.
  if (needed.isEmpty()) return true;
  if (!HaveFontDatabase() || family.isEmpty()) return false;
  const QList<QFontDatabase::WritingSystem> has = QFontDatabase::writingSystems(family);
  for (QFontDatabase::WritingSystem system : needed)
    if (!has.contains(system)) return false;
  return true;
}

QString FamilyCovering(const QString& text, const QString& preferred) {
  // Past this line the database exists and needed is non-empty, because FamilyCovers returns true
  // for an empty list; that makes needed.first() below safe.
  if (FamilyCovers(preferred, text) || !HaveFontDatabase()) return preferred;
  const QList<QFontDatabase::WritingSystem> needed = WritingSystemsOf(text);
  QStringList candidates;
  for (const char* family : kWellDrawnCjk) candidates << QLatin1String(family);
  // The well-drawn names come first, then every family the database lists for the first needed
  // system. Each candidate must still cover all needed systems, so for a Greek-and-Chinese text a
  // family with only one of them is skipped.
  candidates += QFontDatabase::families(needed.first());
  for (const QString& family : candidates)
    if (QFontDatabase::hasFamily(family) && FamilyCovers(family, text)) return family;
  return preferred;
}

QString InterfaceFamilyFor(const TSettLang_Language& language, const QString& preferred) {
  // The texts of the language are what the interface shows.
  QString sample = language.Display;
  // The sample joins the display name, every message text and every control value, so the chosen
  // family must cover every system any of them uses.
  for (const auto& line : language.Msg.Lines()) sample += line.second;
  for (const TSettLang_UI_FormClass& form : language.UI.FormClasses)
    for (const TSettLang_UI_Control& control : form.Controls) sample += control.Value;
  return FamilyCovering(sample, preferred);
}

QStringList TextFallbackFamilies() {
  // The list and the flag last for the whole program. known is set only once a GUI application
  // exists, so an early call returns an empty list and a later call still computes it.
  static QStringList families;
  static bool known = false;
  if (!known && HaveFontDatabase()) {
    known = true;
    // An empty preferred family never covers the Han sample, so this yields the first installed
    // candidate that does, or empty when none does.
    const QString chinese = FamilyCovering(QStringLiteral("中文"), QString());
    if (!chinese.isEmpty()) families << chinese;
  }
  return families;
}
