#pragma once
// Roots of the design-object tree: TKelBase (an owned object), TKelUI (an
// identified, named object with option and event values, an edited and a
// selected flag) and TKelLogic (the common base of layers and groups).
// Published properties are Q_PROPERTYs read and written by name; everything
// that reads or writes objects by name goes through SetPublishedProperty.
//
// Objects never talk to windows: they change, and the scene document
// (uSceneDocument.h) tells the views what changed. Before an object changes a
// stored field it calls Touch(), so that the edit being recorded for undo
// captures its state first.
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/uMessages.h"

struct TSettSpir_Class;
class TKelProject;
class TKelFieldVisitor;

// Identifiers of layers, groups and spirits run from 1 to this value.
constexpr int KelMaxID = 9999;

// A value a setter refuses because of the state of the scene (a taken ID, a
// missing parent), as opposed to a value outside its domain, which raises
// the base class. Nothing changed; the caller shows Lines(): the text of the
// message key followed by the suffix.
class TKelRefusal : public InvalidValueError {
 public:
  explicit TKelRefusal(const QString& key, const QString& suffix = QString());
  QStringList Lines() const;
  QString Key;
  QString Suffix;
};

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
  void SetDescription(const QString& value);

  // Row text: "ID - Name", plus " *" while edited.
  virtual QString GetShowText() const;

  bool IsEdited() const { return FIsEdited; }
  // Stores the flag; true climbs to the layer, group and project.
  virtual void SetIsEdited(bool value);
  bool Selected() const { return FSelected; }
  // Only the selection list calls this.
  virtual void SetSelected(bool value);
  // The layer, group or project whose edited flag this object's flag climbs to.
  QList<TKelUI*> EditedParents() const;

  // The stored fields, in one list for capturing and restoring (see
  // uKelState.h). Subclasses call the base first and add their own.
  virtual void VisitFields(TKelFieldVisitor& visitor);
  // Called before a stored field changes: the edit being recorded, if any,
  // captures this object's state at its first touch.
  void Touch();

  // Ordered Name=Value lists whose names come from the class description.
  const QStringList& OptionValues() const { return FOptionValues; }
  const QStringList& EventValues() const { return FEventValues; }
  void SetOptionValues(const QStringList& values);
  void SetEventValues(const QStringList& values);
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


 protected:
  friend class TKelProject;
  // The base part of SetID: keeps a default name in step, then stores.
  void StoreID(int value);
  // The objects above this one in the layer and group trees (project for layers/groups).
  virtual TKelUI* LayerParent() const { return nullptr; }
  virtual TKelUI* GroupParent() const { return nullptr; }
  // Shared ID rules of layers, groups and spirits: `taken` tells whether
  // another object of the kind holds `value`. Raises InvalidValueError for
  // values <= 0 and TKelRefusal with the key's message for 10000 and above
  // or a taken value.
  static void CheckNewID(int value, bool taken, const QString& oversizeKey,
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

// Outcome of writing a published property by name.
enum class TSetPropResult {
  Ok,              // written
  UnknownProperty, // no such published property
  ReadOnly,        // the property has no setter
  BadValue,        // the value cannot be converted to the property's type
  InvalidValue,    // the setter raised InvalidValueError; nothing changed
  Refused,         // the setter refused with a message of its own; nothing changed
};

// Writes a published property by name, converting text to the property's
// type strictly ("12a" is not an integer). Never throws; shows nothing: the
// caller reports a refusal ("Invalid_PropValue" for InvalidValue, the lines
// stored in `refusal` for Refused).
TSetPropResult SetPublishedProperty(QObject* object, const QString& name, const QVariant& value,
                                    QStringList* refusal = nullptr);
// The same, for callers that handle the setter's exceptions themselves
// (commands): InvalidValueError and TKelRefusal pass through; BadValue and
// the other results are returned.
TSetPropResult WritePublishedProperty(QObject* object, const QString& name, const QVariant& value);
// The same two for a property already looked up in the object's class
// (readers that write many objects of one class look each name up once).
TSetPropResult SetPublishedProperty(QObject* object, const QMetaProperty& prop, const QVariant& value,
                                    QStringList* refusal = nullptr);
TSetPropResult WritePublishedProperty(QObject* object, const QMetaProperty& prop, const QVariant& value);
// The integer an integer property takes from a text: trimmed decimal, or
// an unsigned 32-bit value (colours) taken as its signed bit pattern; false
// when the text is no such number.
bool PropertyTextToInt(const QString& text, int* value);
// Reads a published property by name as text (integers in decimal); empty
// when there is no such property.
QString GetPublishedPropertyText(const QObject* object, const QString& name);
// Whether the object's class publishes a property of this name (exact case).
bool HasPublishedProperty(const QObject* object, const QString& name);
