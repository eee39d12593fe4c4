#pragma once
// Roots of the design-object tree: TKelBase (an owned object), TKelUI (an
// identified, named object with option and event values, an edited and a
// selected flag) and TKelLogic (the common base of layers and groups).
// Published properties are Q_PROPERTYs read and written by name; everything
// that reads or writes objects by name goes through SetPublishedProperty.
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TSettSpir_Class;
class TKelProject;

// Identifiers of layers, groups and spirits run from 1 to this value.
constexpr int KelMaxID = 9999;

class TKelBase : public QObject {
  Q_OBJECT
 public:
  explicit TKelBase(QObject* owner = nullptr) : QObject(owner) {}
};

class TKelUI : public TKelBase {
  Q_OBJECT
  Q_PROPERTY(int ID READ ID WRITE SetID)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Description READ Description WRITE SetDescription)

 public:
  // Objects are made by TKelProject (or CreateKelObject), which runs
  // ResetData once the object is complete.
  explicit TKelUI(QObject* owner = nullptr);

  // Clears the object: ID -1, no name, not edited, option and event values
  // from the class description. Subclasses extend it.
  virtual void ResetData();

  int ID() const { return FID; }
  virtual void SetID(int value);
  QString Name() const { return FName; }
  virtual void SetName(const QString& value);
  QString Description() const { return FDescription; }
  void SetDescription(const QString& value) { FDescription = value; }

  // Row text: "ID - Name", plus " *" while edited.
  virtual QString GetShowText() const;

  bool IsEdited() const { return FIsEdited; }
  // Stores the flag; true climbs to the layer, group and project.
  virtual void SetIsEdited(bool value);
  bool Selected() const { return FSelected; }
  // Only the selection list calls this.
  virtual void SetSelected(bool value);

  // Ordered Name=Value lists whose names come from the class description.
  QStringList& OptionValues() { return FOptionValues; }
  const QStringList& OptionValues() const { return FOptionValues; }
  QStringList& EventValues() { return FEventValues; }
  const QStringList& EventValues() const { return FEventValues; }
  QString OptionValue(const QString& name) const;
  void SetOptionValue(const QString& name, const QString& value);  // appends when absent
  // Event names match ignoring letter case.
  QString EventValue(const QString& name) const;
  void SetEventValue(const QString& name, const QString& value);

  // The project this object belongs to (its owner), or null.
  TKelProject* Project() const;
  // Class description of this object's exact class, or null.
  const TSettSpir_Class* ClassDesc() const;
  // Default name prefix of this object's class in the interface language.
  QString PrefixName() const;
  // Prefix followed by the decimal ID.
  QString DefaultName() const { return PrefixName() + QString::number(FID); }

  // Repaint this object's rows in the layer and group view.
  void RefreshRows();
  // Asks the property list to re-read these properties (only while selected).
  virtual void RefreshProps(const QStringList& names);
  void RefreshEvent(const QString& name);

 protected:
  friend class TKelProject;
  // The base part of SetID: keeps a default name in step, then stores.
  void StoreID(int value);
  // The objects above this one in the layer and group trees (project for layers/groups).
  virtual TKelUI* LayerParent() const { return nullptr; }
  virtual TKelUI* GroupParent() const { return nullptr; }
  // Whether notifications may reach the property list right now.
  virtual bool CanNotify() const { return FSelected; }
  // Shared ID rules of layers, groups and spirits: `taken` tells whether
  // another object of the kind holds `value`. Raises InvalidValueError for
  // values <= 0; shows the key's message and returns false for 10000 and
  // above or a taken value.
  static bool CheckNewID(int value, bool taken, const QString& oversizeKey,
                         const QString& existKey);

  int FID = -1;
  QString FName;
  QString FDescription;
  bool FIsEdited = false;
  bool FSelected = false;
  QStringList FOptionValues;
  QStringList FEventValues;
};

// Common base of layers and groups.
class TKelLogic : public TKelUI {
  Q_OBJECT
 public:
  using TKelUI::TKelUI;
};

// The current selection of the design window. Add selects, Delete and
// Clear unselect; Add does not check for duplicates.
class TKelUISelectionList {
 public:
  void Clear();
  void Add(TKelUI* object);
  void Delete(int index);
  void Remove(TKelUI* object);  // ignores an absent object
  int IndexOf(TKelUI* object) const { return FItems.indexOf(object); }
  int Count() const { return FItems.size(); }
  TKelUI* operator[](int index) const { return FItems[index]; }
  TKelUI* Items(int index) const { return FItems[index]; }
  const QList<TKelUI*>& List() const { return FItems; }

 private:
  QList<TKelUI*> FItems;
};

// Class description of an object's exact class, or null (no descriptions loaded).
const TSettSpir_Class* GetClassDesc(const QObject* object);
const TSettSpir_Class* GetClassDescByName(const QString& className);
// Default name prefix of a class: the prefix's display text for the
// interface language, else its DefValue.
QString GetPrefixName(const TSettSpir_Class* desc);

// The text of a message key in the interface language, or the key itself
// when the language tables do not know it (so a message never shows empty).
QString KelMsgText(const QString& key);
// Shows the message of a key through the message dialog (rejected values, conflicts).
void ShowKelMsg(const QString& key, const QString& suffix = QString());

// Outcome of writing a published property by name.
enum class TSetPropResult {
  Ok,              // written (the setter may still have refused with its own message)
  UnknownProperty, // no such published property
  ReadOnly,        // the property has no setter
  BadValue,        // the value cannot be converted to the property's type
  InvalidValue,    // the setter raised InvalidValueError; nothing changed
};

// Writes a published property by name, converting text to the property's
// type strictly ("12a" is not an integer). Never throws; shows nothing (the
// caller decides how to report a refusal, e.g. "Invalid_PropValue").
TSetPropResult SetPublishedProperty(QObject* object, const QString& name, const QVariant& value);
// The same for a property already looked up in the object's class (readers
// that write many objects of one class look each name up once).
TSetPropResult SetPublishedProperty(QObject* object, const QMetaProperty& prop, const QVariant& value);
// The integer an integer property takes from a text: trimmed decimal, or
// an unsigned 32-bit value (colours) taken as its signed bit pattern; false
// when the text is no such number.
bool PropertyTextToInt(const QString& text, int* value);
// Reads a published property by name as text (integers in decimal); empty
// when there is no such property.
QString GetPublishedPropertyText(const QObject* object, const QString& name);
// Whether the object's class publishes a property of this name (exact case).
bool HasPublishedProperty(const QObject* object, const QString& name);
