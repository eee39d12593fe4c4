#pragma once
// Which installed fonts can draw a text. The interface takes a font that
// covers the language in use (a Latin font shows Chinese as boxes), and
// scene texts fall back to such a font for the characters their own font
// cannot draw.
#include <QFontDatabase>
#include <QList>
#include <QString>
#include <QStringList>

struct TSettLang_Language;

// The writing systems `text` needs beyond Latin, in order of first use.
QList<QFontDatabase::WritingSystem> WritingSystemsOf(const QString& text);

// True when the installed `family` supports every writing system `text` needs.
bool FamilyCovers(const QString& family, const QString& text);

// `preferred` when it covers `text`; else the first installed family that
// does (a few well-drawn ones first); `preferred` when none does.
QString FamilyCovering(const QString& text, const QString& preferred);

// The font family for the interface in `language`: FamilyCovering over the
// language's own texts.
QString InterfaceFamilyFor(const TSettLang_Language& language, const QString& preferred);

// The families scene texts fall back to, in this order, for characters
// their own font cannot draw: installed families that draw Chinese
// (computed once; empty without a GUI application).
QStringList TextFallbackFamilies();
