#pragma once
// Class descriptions: which properties, options and events each kind of
// design object and resource item has, how the property list shows them,
// which are saved to the scene and resource files, which go to the JSON
// output and under which key, and which are copied by copy and paste.
// They are read once at start-up from one XML file per class and are
// read-only afterwards.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class QDomElement;
struct QMetaObject;

// Captions of one row or prefix, one per interface language (Name=Display).
using TSettLangDisplays = QList<QPair<QString, QString>>;

// The Display of the entry whose language name equals `language`, or
// `fallback` when there is no such entry or its text is empty.
QString LangDisplay(const TSettLangDisplays& displays, const QString& language,
                    const QString& fallback);

// The interface language the display lookups use when none is passed in:
// the installed source when there is one (tests), else the user's language
// setting when that store exists, else empty (captions fall back to names).
QString CurrentInterfaceLanguage();
void SetInterfaceLanguageSource(std::function<QString()> source);

// DataType values of properties, options and events.
enum TSettDataType { sdtText = 0, sdtInteger = 1, sdtBoolean = 2 };
// ShowType values: how a row looks in the property list.
enum TSettShowType { sstNormal = 0, sstReadOnly = 1, sstHighlighted = 2 };

struct TSettSpir_PrefixName {
  QString DefValue;
  TSettLangDisplays Languages;
  QString Display(const QString& language) const;
  QString Display() const { return Display(CurrentInterfaceLanguage()); }
};

// What every shown row (property, option, event) has in common.
struct TSettSpir_Show_Row {
  QString Name;
  QString Parent;  // Name of the row this one is nested under; empty at top level
  int DataType = sdtInteger;
  int ShowType = sstNormal;
  int ShowTypeWhenMultiSelect = sstNormal;
  QString Rep;  // editor used for the value in the property list
  QString RepWhenMultiSelect;
  TSettLangDisplays Languages;
  QString Display(const QString& language) const;
  QString Display() const { return Display(CurrentInterfaceLanguage()); }
};

struct TSettSpir_Show_Property : TSettSpir_Show_Row {
  bool IsProperty = true;  // false: a heading row without a value
};

struct TSettSpir_Show_Option : TSettSpir_Show_Row {
  QString DefValue;  // the option's initial value
};

struct TSettSpir_Show_Event : TSettSpir_Show_Row {
  static constexpr int NoDefValue = -1;
  int DefValue = NoDefValue;  // ID of the handler's object; -1: none
  bool HasDefValue() const { return DefValue != NoDefValue; }
  // The initial event value as stored in the object: empty without DefValue.
  QString InitialValue() const { return HasDefValue() ? QString::number(DefValue) : QString(); }
  QString HeaderText;  // first line of the event template
  QString BodyText;    // the template's remaining lines
};

// An ordered list of shown rows with lookup by name.
template <class Row>
struct TSettSpir_Show_List {
  QList<Row> Items;
  int Count() const { return Items.size(); }
  bool IsEmpty() const { return Items.isEmpty(); }
  // Index of the row named `name` (exact case), -1 when absent.
  int IndexOf(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
    for (int i = 0; i < Items.size(); ++i)
      if (Items[i].Name.compare(name, cs) == 0) return i;
    return -1;
  }
  const Row* Find(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
    const int i = IndexOf(name, cs);
    return i < 0 ? nullptr : &Items[i];
  }
  QStringList Names() const {
    QStringList names;
    for (const Row& r : Items) names << r.Name;
    return names;
  }
};

using TSettSpir_Show_PropList = TSettSpir_Show_List<TSettSpir_Show_Property>;
using TSettSpir_Show_OptiList = TSettSpir_Show_List<TSettSpir_Show_Option>;

struct TSettSpir_Show_EventList : TSettSpir_Show_List<TSettSpir_Show_Event> {
  // Event names are matched ignoring letter case.
  const TSettSpir_Show_Event* FindEvent(const QString& name) const {
    return Find(name, Qt::CaseInsensitive);
  }
};

struct TSettSpir_Show {
  TSettSpir_Show_PropList PropList;
  TSettSpir_Show_EventList EventList;
  TSettSpir_Show_OptiList OptiList;
};

struct TSettSpir_Save_Property {
  QString Name;
  bool NeedAssign = true;  // false: written to the file but not assigned on load
};

struct TSettSpir_Save {
  QList<TSettSpir_Save_Property> PropList;  // in load order
  QStringList EventList;
  QStringList OptiList;
};

struct TSettSpir_Output_Property {
  QString Name;
  QString ToName;  // JSON key
  int DataType = sdtInteger;
};

struct TSettSpir_Output_Item {
  QString Name;
  QString ToName;  // JSON key
};

struct TSettSpir_Output {
  QList<TSettSpir_Output_Property> PropList;
  QList<TSettSpir_Output_Item> EventList;
  QList<TSettSpir_Output_Item> OptiList;
};

struct TSettSpir_Copy {
  QStringList PropList;
  QStringList EventList;
  QStringList OptiList;
};

struct TSettSpir_Class {
  QString FilePath;
  QString ClassName;
  int ImageIdx = -1;
  int SpiritType = -1;
  QString DblClickEnterEvent;
  TSettSpir_PrefixName PrefixName;
  TSettSpir_Show Show;
  TSettSpir_Save Save;
  TSettSpir_Output Output;
  TSettSpir_Copy Copy;
  // The option and event values ("Name=Value") an object of the class starts with.
  QStringList InitialOptionValues;
  QStringList InitialEventValues;

  // Reads one description file; on a missing or malformed file the record
  // keeps only what was read of the root and has empty lists.
  static TSettSpir_Class Load(const QString& filePath);
};

// All design-object descriptions, in the order the folder listing gave them.
class TSettingSpirit {
 public:
  // Reads ProgramDir() + "System/KelClass/KelUI/".
  TSettingSpirit();
  // Reads the "TKel*.xml" files of `folder` (tests, tools).
  explicit TSettingSpirit(const QString& folder);

  static QString DefaultFolder();

  const QList<TSettSpir_Class>& Classes() const { return FClasses; }
  int Count() const { return FClasses.size(); }
  // First description whose ClassName equals `className` exactly; null when none.
  const TSettSpir_Class* Find(const QString& className) const;
  // The description of an object's exact class. Asked for every object that
  // is made, read or written, so each class is looked up by name only once.
  const TSettSpir_Class* Find(const QMetaObject* metaObject) const;

  // Shortcuts that answer the "no description" defaults.
  int SpiritType(const QString& className) const;  // -1 without description
  int ImageIdx(const QString& className) const;    // -1 without description
  QString PrefixDisplay(const QString& className, const QString& language) const;
  QString PrefixDisplay(const QString& className) const {
    return PrefixDisplay(className, CurrentInterfaceLanguage());
  }
  // Event of a class by name, ignoring letter case; null when none.
  const TSettSpir_Show_Event* FindEvent(const QString& className, const QString& eventName) const;

 private:
  QList<TSettSpir_Class> FClasses;  // never changes after loading: lookups keep pointers into it
  mutable QHash<const QMetaObject*, const TSettSpir_Class*> FByMetaObject;
};

// Resource-item descriptions: shown, saved and output properties only, with
// no inheritance from Show.
struct TSettRes_Show {
  TSettSpir_Show_PropList PropList;
};

struct TSettRes_Save {
  QList<TSettSpir_Save_Property> PropList;
};

struct TSettRes_Output {
  QList<TSettSpir_Output_Property> PropList;
};

struct TSettRes_Class {
  QString FilePath;
  QString ClassName;
  TSettRes_Show Show;
  TSettRes_Save Save;
  TSettRes_Output Output;

  static TSettRes_Class Load(const QString& filePath);
};

class TSettingResItem {
 public:
  // Reads ProgramDir() + "System/KelClass/KelRes/".
  TSettingResItem();
  explicit TSettingResItem(const QString& folder);

  static QString DefaultFolder();

  const QList<TSettRes_Class>& Classes() const { return FClasses; }
  int Count() const { return FClasses.size(); }
  const TSettRes_Class* Find(const QString& className) const;

 private:
  QList<TSettRes_Class> FClasses;
};
