#pragma once
// Applies the language and bitmap tables to a window's components, which
// are found by objectName. The table's property names ("Caption", "Hint",
// ...) are mapped onto the matching Qt properties of each kind of component.
#include <QString>

class QObject;
class QTabWidget;
class QWidget;
struct TSettLang_UI_FormClass;
struct TSettLang_Bmp_FormClass;

// The window's component named `name` ("Self" is the window itself). The
// search covers the window's children but not other windows embedded in it.
QObject* FindComponent(QWidget* form, const QString& name);

// The tab widget that shows `page` as one of its tabs, and the page's index
// there; null when the widget is no tab page.
QTabWidget* TabOfPage(QWidget* page, int* index);

// Sets the component property the table names from its text, converted to
// the property's type. False when the component has no such property.
bool SetComponentProperty(QObject* component, const QString& property, const QString& value);

// Runs the language entries of one window class over the window; unknown
// components, properties, columns and items are skipped.
void ApplyLanguageEntries(QWidget* form, const TSettLang_UI_FormClass& entries);

// Runs the bitmap entries of one window class over the window; bitmap file
// names are relative to `bitmapDir`; missing files are skipped.
void ApplyBitmapEntries(QWidget* form, const TSettLang_Bmp_FormClass& entries,
                        const QString& bitmapDir);
