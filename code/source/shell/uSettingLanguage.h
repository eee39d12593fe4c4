#pragma once
// The language tables: every caption, hint and message text the user sees
// is looked up here by key, one XML file per language in
// ProgramDir + "System/Language/".
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QDomElement;

struct TSettLang_UI_Control {
  QString Name;      // component objectName, or "Self" for the window
  QString Property;  // "Caption", "Hint", ...
  QString Value;
};

struct TSettLang_UI_TreeColumn {
  int Idx = 0;
  QString Caption;
};

struct TSettLang_UI_Tree {
  QString Name;
  QList<TSettLang_UI_TreeColumn> Columns;
};

struct TSettLang_UI_RepItem {
  int Idx = 0;
  QString Description;
};

struct TSettLang_UI_Rep {
  QString Name;
  QList<TSettLang_UI_RepItem> Items;
};

struct TSettLang_UI_FormClass {
  QString ClassName;
  QList<TSettLang_UI_Control> Controls;
  QList<TSettLang_UI_Tree> Trees;
  QList<TSettLang_UI_Rep> Reps;
};

class TSettLang_UI {
 public:
  QList<TSettLang_UI_FormClass> FormClasses;
  // First entry whose class name equals `className` exactly, or nullptr.
  const TSettLang_UI_FormClass* FindFormClass(const QString& className) const;
  void Load(const QDomElement& ui);
};

// Hints of the four buttons a layer gets on the work-layer tool bar.
struct TSettLang_LayerButton {
  QString ShowHint = QStringLiteral("show or hide");
  QString CloseHint = QStringLiteral("close");
  QString LeftHint = QStringLiteral("left move");
  QString RightHint = QStringLiteral("right move");
  // With the element present every hint comes from it (missing ones empty).
  void Load(const QDomElement& element);
};

// Words the property list puts in brackets behind an ID.
struct TSettLang_ShowName {
  QString Screen = QStringLiteral("screen");
  QString Spirit = QStringLiteral("spirit");
  QString Resource = QStringLiteral("resource");
  void Load(const QDomElement& element);
};

// The message lines key=text, in file order.
class TSettLang_Msg {
 public:
  void Add(const QString& key, const QString& text) { FLines.append({key, text}); }
  // Text of the first line whose key matches without regard to letter case;
  // empty when there is none.
  QString Find(const QString& key) const;
  int Count() const { return FLines.size(); }
  const QList<QPair<QString, QString>>& Lines() const { return FLines; }

 private:
  QList<QPair<QString, QString>> FLines;
};

struct TSettLang_Language {
  QString FileName;
  QString Name;
  QString Display;  // caption in the language menu; the Name when not given
  TSettLang_UI UI;
  TSettLang_LayerButton LayerButton;
  TSettLang_ShowName ShowName;
  TSettLang_Msg Msg;

  // Reads one language file. A file that cannot be parsed still gives a
  // language (empty tables, default words) named by whatever its root
  // element carried before the error.
  static TSettLang_Language LoadFile(const QString& fileName);
};

class TSettingLanguage {
 public:
  static inline const QString kFallbackName = QStringLiteral("Chinese");

  // Loads every "*.xml" file of `folder` (normally
  // ProgramDir() + "System/Language/"), in directory order.
  explicit TSettingLanguage(const QString& folder = QString());

  void LoadFolder(const QString& folder);
  void AddLanguage(const TSettLang_Language& language) { FLanguages.append(language); }
  const QList<TSettLang_Language>& Languages() const { return FLanguages; }

  // First language whose Name equals `name` exactly, or nullptr.
  const TSettLang_Language* FindLanguage(const QString& name) const;

  // The language Local.ini names, read at every call so that a switch takes
  // effect at once. When Local.ini names no loaded language, the "Chinese"
  // language stands in, and failing that the first one loaded.
  const TSettLang_Language* CurrentLanguage() const;
  QString CurrentName() const;

  // Message text for `key` in the current language, falling back to the
  // "Chinese" language when the current one has no (or an empty) text.
  QString GetMsg(const QString& key) const;

  // Where the current language's name comes from; by default the user's
  // settings (Local.ini). Tests and tools may set their own.
  void SetCurrentNameSource(std::function<QString()> source) { FNameSource = std::move(source); }

 private:
  QList<TSettLang_Language> FLanguages;
  std::function<QString()> FNameSource;
};

// Text of a message key in the current language (see TSettingLanguage::GetMsg);
// empty when the language tables are not loaded.
QString GetMsg(const QString& key);
