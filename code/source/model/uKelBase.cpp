/*
 * Implements the base design objects and the by-name property layer. Each TKelUI setter calls
 * Touch before changing a stored field, so the project can capture the object's state before the
 * change. The selection list keeps each object's selected flag in step with its membership.
 * Property writes go from a name lookup in the object's QMetaObject through ConvertForProperty to
 * QMetaProperty::write. SetPublishedProperty wraps WritePublishedProperty and turns setter
 * exceptions into results. Class descriptions and name prefixes come from App().Spirit and are
 * null or empty while it is unset.
 */
#include "model/uKelBase.h"

#include <QMetaProperty>

#include "model/uKelProject.h"
#include "model/uKelState.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uSettingLanguage.h"

// ---------------------------------------------------------------- helpers

QString KelMsgText(const QString& key) {
  // An empty text from GetMsg is taken as an unknown key, so an unknown key such as "Ask_X" is
  // shown as "Ask_X".
  const QString text = GetMsg(key);
  return text.isEmpty() ? key : text;
}

TKelRefusal::TKelRefusal(const QString& key, const QString& suffix)
    : InvalidValueError(key + suffix), Key(key), Suffix(suffix) {}

QStringList TKelRefusal::Lines() const { return {KelMsgText(Key) + Suffix}; }

const TSettSpir_Class* GetClassDescByName(const QString& className) {
  // While App().Spirit is null, every class lookup yields null, and callers fall back to empty
  // prefixes and lists.
  return App().Spirit ? App().Spirit->Find(className) : nullptr;
}

const TSettSpir_Class* GetClassDesc(const QObject* object) {
  return object && App().Spirit ? App().Spirit->Find(object->metaObject()) : nullptr;
}

QString GetPrefixName(const TSettSpir_Class* desc) {
  return desc ? desc->PrefixName.Display() : QString();
}

namespace {

// Index of the entry "name=..." in a Name=Value list, -1 when absent.
int IndexOfName(const QStringList& list, const QString& name, Qt::CaseSensitivity cs) {
  // The first match wins, so a later duplicate of a name is never read or written.
  for (int i = 0; i < list.size(); ++i) {
    const QStringView entry = list[i];
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    // An entry without '=' is compared whole, so a bare "Caption" matches the name "Caption".
    if ((eq < 0 ? entry : entry.left(eq)).compare(name, cs) == 0) return i;
  }
  return -1;
}

QString ValueAt(const QStringList& list, int index) {
  if (index < 0) return QString();
  const QString& entry = list[index];
  const int eq = entry.indexOf(QLatin1Char('='));
  // The value is split at the first '=': "A=b=c" reads "b=c", while a bare "A" or "A=" reads
  // empty, the same as an absent name.
  return eq < 0 ? QString() : entry.mid(eq + 1);
}

void SetValue(QStringList& list, const QString& name, const QString& value,
              Qt::CaseSensitivity cs) {
  const int i = IndexOfName(list, name, cs);
  if (i < 0) {
    // An absent name is appended at the end, after all the class's initial entries.
    list.append(name + QLatin1Char('=') + value);
    return;
  }
  const int eq = list[i].indexOf(QLatin1Char('='));
  const QString storedName = eq < 0 ? list[i] : list[i].left(eq);  // keep the stored spelling
  list[i] = storedName + QLatin1Char('=') + value;
}

}  // namespace

// ---------------------------------------------------------------- TKelUI

TKelUI::TKelUI(QObject* owner) : TKelBase(owner) {}

// Fields are written directly rather than through the setters, so no Touch happens and the reset
// is not recorded for undo.
void TKelUI::ResetData() {
  FID = -1;
  FName.clear();
  FDescription.clear();
  FIsEdited = false;
  // The class's initial lists, shared by every object until it changes a value.
  const TSettSpir_Class* desc = ClassDesc();
  FOptionValues = desc ? desc->InitialOptionValues : QStringList();
  FEventValues = desc ? desc->InitialEventValues : QStringList();
}

void TKelUI::SetID(int value) { StoreID(value); }

void TKelUI::StoreID(int value) {
  // Setting the same ID returns before Touch, so nothing is recorded and the name is not touched.
  if (value == FID) return;
  Touch();
  const QString prefix = PrefixName();
  // Example: prefix "Button", FID 3, name "Button3"; SetID(7) renames the object to "Button7",
  // while a name the user changed stays as it is. The comparison has to use the old FID, so it
  // runs before the store.
  if (FName == prefix + QString::number(FID)) SetName(prefix + QString::number(value));
  FID = value;
}

void TKelUI::SetName(const QString& value) {
  Touch();
  FName = value;
}

void TKelUI::SetDescription(const QString& value) {
  Touch();
  FDescription = value;
}

// FIsEdited and FSelected are not visited, so capturing and restoring state leaves those flags as
// they are.
void TKelUI::VisitFields(TKelFieldVisitor& v) {
  v.Field("ID", FID);
  v.Field("Name", FName);
  v.Field("Description", FDescription);
  v.Field("OptionValues", FOptionValues);
  v.Field("EventValues", FEventValues);
}

void TKelUI::Touch() {
  // An object without a project, for example one not yet parented, changes without being recorded.
  if (TKelProject* project = Project()) project->Touch(this);
}

QString TKelUI::GetShowText() const {
  QString text = QString::number(FID) + QStringLiteral(" - ") + FName;
  if (FIsEdited) text += QStringLiteral(" *");
  return text;
}

void TKelUI::SetIsEdited(bool value) {
  FIsEdited = value;
  // Clearing the flag touches only this object; the parents keep their edited mark.
  if (!value) return;
  // Climb: a layer or group marks the project; a spirit its layer and group.
  for (TKelUI* up : EditedParents()) up->SetIsEdited(true);
}

QList<TKelUI*> TKelUI::EditedParents() const {
  QList<TKelUI*> parents;
  // The layer parent comes before the group parent; each parent then climbs further through its
  // own SetIsEdited.
  if (TKelUI* up = LayerParent()) parents.append(up);
  if (TKelUI* up = GroupParent()) parents.append(up);
  return parents;
}

void TKelUI::SetSelected(bool value) { FSelected = value; }

QString TKelUI::OptionValue(const QString& name) const {
  return ValueAt(FOptionValues, IndexOfName(FOptionValues, name, Qt::CaseSensitive));
}

void TKelUI::SetOptionValue(const QString& name, const QString& value) {
  Touch();
  SetValue(FOptionValues, name, value, Qt::CaseSensitive);
}

void TKelUI::SetOptionValues(const QStringList& values) {
  Touch();
  FOptionValues = values;
}

void TKelUI::SetEventValues(const QStringList& values) {
  Touch();
  FEventValues = values;
}

QString TKelUI::EventValue(const QString& name) const {
  return ValueAt(FEventValues, IndexOfName(FEventValues, name, Qt::CaseInsensitive));
}

void TKelUI::SetEventValue(const QString& name, const QString& value) {
  Touch();
  SetValue(FEventValues, name, value, Qt::CaseInsensitive);
}

TKelProject* TKelUI::Project() const {
  // A project is its own project; any other object counts only when its direct QObject parent is
  // the project, and otherwise gets null.
  if (auto* self = qobject_cast<TKelProject*>(const_cast<TKelUI*>(this))) return self;
  return qobject_cast<TKelProject*>(parent());
}

const TSettSpir_Class* TKelUI::ClassDesc() const { return GetClassDesc(this); }

QString TKelUI::PrefixName() const { return GetPrefixName(ClassDesc()); }

void TKelUI::CheckNewID(int value, bool taken, const QString& oversizeKey,
                        const QString& existKey) {
  // The checks run in this order, so 0 raises InvalidValueError even when it is taken, and 10000
  // gives the oversize refusal rather than the taken one.
  if (value <= 0) throw InvalidValueError(QStringLiteral("ID must be positive"));
  if (value > KelMaxID) throw TKelRefusal(oversizeKey);
  if (taken) throw TKelRefusal(existKey);
}

// ---------------------------------------------------------------- selection

void TKelUISelectionList::Clear() {
  while (!FItems.isEmpty()) Delete(FItems.size() - 1);
}

void TKelUISelectionList::Add(TKelUI* object) {
  FItems.append(object);
  object->SetSelected(true);
}

void TKelUISelectionList::Delete(int index) {
  // An out-of-range index is ignored, which is how Remove of an absent object (IndexOf returns -1)
  // does nothing.
  if (index < 0 || index >= FItems.size()) return;
  TKelUI* object = FItems.takeAt(index);
  object->SetSelected(false);
}

void TKelUISelectionList::Remove(TKelUI* object) { Delete(IndexOf(object)); }

// ---------------------------------------------------------------- properties by name

bool PropertyTextToInt(const QString& text, int* value) {
  // Examples: " 12 " gives 12, "-1" gives -1, and "12a" or "" return false with *value left
  // unchanged.
  const QString trimmed = text.trimmed();
  bool ok = false;
  qlonglong v = trimmed.toLongLong(&ok);
  if (!ok) {
    // Large unsigned values such as colours written as 32-bit numbers.
    const qulonglong u = trimmed.toULongLong(&ok);
    if (!ok || u > 0xFFFFFFFFull) return false;
    v = static_cast<qlonglong>(static_cast<qint32>(static_cast<quint32>(u)));
  }
  // The accepted range runs from INT_MIN up to UINT_MAX, and values above INT_MAX wrap to their
  // 32-bit bit pattern: "4294967295" gives -1, while "4294967296" fails.
  if (v < INT_MIN || v > UINT_MAX) return false;
  *value = static_cast<int>(static_cast<qint32>(v));
  return true;
}

namespace {

// Converts text or another variant to the property's type; false when the
// value does not fit (no silent zero for "abc").
bool ConvertForProperty(const QMetaProperty& prop, const QVariant& in, QVariant& out) {
  // Only int and QString properties get special handling; every other type relies on QVariant's
  // conversion.
  const int type = prop.metaType().id();
  if (type == QMetaType::Int) {
    if (in.typeId() == QMetaType::Int) {
      out = in;
      return true;
    }
    if (in.typeId() == QMetaType::Bool) {
      // A bool becomes 1 or 0.
      out = in.toBool() ? 1 : 0;
      return true;
    }
    if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float) {
      const double d = in.toDouble();
      // Only whole doubles are accepted: 2.0 becomes 2 and 2.5 fails.
      if (d != static_cast<double>(static_cast<int>(d))) return false;
      out = static_cast<int>(d);
      return true;
    }
    int number = 0;
    // Strings and other variants go through the strict text parse, so "abc" fails instead of
    // becoming 0.
    if (!PropertyTextToInt(in.toString(), &number)) return false;
    out = number;
    return true;
  }
  if (type == QMetaType::QString) {
    if (in.typeId() == QMetaType::Bool) {
      // A bool is written as "1" or "0", not QVariant's "true" or "false".
      out = QString(in.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
      return true;
    }
    out = in.toString();
    return true;
  }
  QVariant copy = in;
  if (!copy.convert(prop.metaType())) return false;
  out = copy;
  return true;
}

}  // namespace

TSetPropResult WritePublishedProperty(QObject* object, const QMetaProperty& prop, const QVariant& value) {
  // Read-only is reported before any conversion, so a read-only property never reports BadValue.
  if (!prop.isWritable()) return TSetPropResult::ReadOnly;
  QVariant converted;
  if (!ConvertForProperty(prop, value, converted)) return TSetPropResult::BadValue;
  // The result of write is not inspected; exceptions thrown by the setter leave this function
  // uncaught.
  prop.write(object, converted);
  return TSetPropResult::Ok;
}

TSetPropResult WritePublishedProperty(QObject* object, const QString& name, const QVariant& value) {
  if (!object) return TSetPropResult::UnknownProperty;
  const QMetaObject* meta = object->metaObject();
  // The lookup is exact-case, and names outside Latin-1 cannot match any property.
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return TSetPropResult::UnknownProperty;
  return WritePublishedProperty(object, meta->property(index), value);
}

TSetPropResult SetPublishedProperty(QObject* object, const QMetaProperty& prop, const QVariant& value,
                                    QStringList* refusal) {
  // TKelRefusal must be caught before its base InvalidValueError; in the reverse order every
  // refusal would come back as InvalidValue without its lines.
  try {
    return WritePublishedProperty(object, prop, value);
  } catch (const TKelRefusal& e) {
    if (refusal) *refusal = e.Lines();
    return TSetPropResult::Refused;
  } catch (const InvalidValueError&) {
    return TSetPropResult::InvalidValue;
  }
}

TSetPropResult SetPublishedProperty(QObject* object, const QString& name, const QVariant& value,
                                    QStringList* refusal) {
  if (!object) return TSetPropResult::UnknownProperty;
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return TSetPropResult::UnknownProperty;
  return SetPublishedProperty(object, meta->property(index), value, refusal);
}

QString GetPublishedPropertyText(const QObject* object, const QString& name) {
  if (!object) return QString();
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfProperty(name.toLatin1().constData());
  if (index < 0) return QString();
  // QVariant::toString renders ints in decimal; types it cannot convert read as an empty string.
  return meta->property(index).read(object).toString();
}

bool HasPublishedProperty(const QObject* object, const QString& name) {
  return object && object->metaObject()->indexOfProperty(name.toLatin1().constData()) >= 0;
}
