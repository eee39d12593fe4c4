/*
 * Builds the property grid's rows for a selection and writes typed text back through scene
 * commands. CommonPropRows keeps only the properties and options that every distinct selected
 * class describes with the same Name and Parent. EventRows lists events only for a single object,
 * and RowValue shows a value only when all objects agree. ApplyRowText checks and normalises the
 * text. It then pushes one list-value command for options and events, or one property command per
 * object inside one edit step. Colours are typed as HTML names, #RRGGBB or a plain number, and
 * stored with red and blue swapped.
 */
#include "design/uPropRows.h"

#include "design/uEventCode.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "model/commands/uSceneCommands.h"
#include "model/uKelBase.h"
#include "model/uKelProject.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "shell/uAppContext.h"
#include "shell/uSettingConfig.h"

namespace {

// The Rep of a property row that is edited as a colour; ApplyRowText handles such rows apart.
const QString kColorEditor = QStringLiteral("er_Prop_Color");

// Rows that name another object: an empty value means "none" (0).
bool EmptyMeansZero(const QString& name) {
  // TimerInterval is here as well, so a blank interval is stored as 0.
  static const QSet<QString> names = {QStringLiteral("CoordParentID"), QStringLiteral("SizeParentID"),
                                      QStringLiteral("BelongGroupID"), QStringLiteral("TimerInterval")};
  return names.contains(name);
}

// Sizes and counts: a negative value is refused with the row's message.
bool NeverNegative(const QString& name) {
  static const QSet<QString> names = {
      QStringLiteral("Width"),         QStringLiteral("Height"),        QStringLiteral("SizeRelaWidth"),
      QStringLiteral("SizeRelaHeight"), QStringLiteral("SceneWidth"),   QStringLiteral("SceneHeight"),
      QStringLiteral("ScreenWidth"),   QStringLiteral("ScreenHeight"),  QStringLiteral("FontSize"),
      QStringLiteral("TimerInterval"), QStringLiteral("CoordParentID"), QStringLiteral("SizeParentID"),
      QStringLiteral("BelongGroupID"), QStringLiteral("BelongLayerID"), QStringLiteral("ImgResID"),
      QStringLiteral("TxtResID")};
  return names.contains(name);
}

bool IsProject(const TKelUI* object) { return qobject_cast<const TKelProject*>(object) != nullptr; }

// Identity rows never go to the project as part of a larger selection.
bool IsIdentityRow(const QString& name) {
  return name == QLatin1String("ID") || name == QLatin1String("Name");
}

template <class Row>
void FillRow(TPropRow& out, const Row& in, TPropRow::TKind kind) {
  out.Kind = kind;
  out.Name = in.Name;
  out.Parent = in.Parent;
  out.Caption = in.Display();
  out.DataType = in.DataType;
  out.ShowType = in.ShowType;
  out.ShowTypeWhenMultiSelect = in.ShowTypeWhenMultiSelect;
  out.Rep = in.Rep;
  out.RepWhenMultiSelect = in.RepWhenMultiSelect;
}

// The descriptions of the distinct classes of the objects, in selection
// order; empty when one of them has none.
QList<const TSettSpir_Class*> DistinctClasses(const QList<TKelUI*>& objects) {
  // Classes are told apart by their meta-object, so several objects of one class add a single
  // description.
  QList<const QMetaObject*> seen;
  QList<const TSettSpir_Class*> classes;
  for (const TKelUI* object : objects) {
    if (!object) continue;
    const QMetaObject* meta = object->metaObject();
    if (seen.contains(meta)) continue;
    seen.append(meta);
    const TSettSpir_Class* desc = object->ClassDesc();
    // One object without a description empties the whole result, and the grid then shows no rows.
    if (!desc) return {};
    classes.append(desc);
  }
  return classes;
}

// Entries of `lists` (one per class) present in all of them with the same
// Name and Parent, in the order of the first.
template <class Row>
QList<const Row*> Common(const QList<const QList<Row>*>& lists) {
  QList<const Row*> result;
  if (lists.isEmpty()) return result;
  // The separator keeps "ab"+"c" apart from "a"+"bc", as long as neither part contains U+001F.
  auto key = [](const Row& r) { return r.Name + QChar(0x1F) + r.Parent; };
  QHash<QString, int> count;
  for (const QList<Row>* list : lists) {
    QSet<QString> once;
    for (const Row& r : *list) {
      const QString k = key(r);
      // A row listed twice in one class counts once, so a count can reach the number of classes
      // only when every class has that row.
      if (once.contains(k)) continue;
      once.insert(k);
      ++count[k];
    }
  }
  for (const Row& r : *lists.first())
    if (count.value(key(r)) == lists.size()) result.append(&r);
  return result;
}

QStringList ErrorFor(const TPropRow& row) {
  return {KelMsgText(row.Kind == TPropRow::rkEvent ? QStringLiteral("Invalid_EventValue")
                                                    : QStringLiteral("Invalid_PropValue"))};
}

// The object's row text without the edited marker, for messages about one
// object of several.
QString PlainShowText(const TKelUI* object) {
  QString text = object->GetShowText();
  if (text.endsWith(QLatin1String(" *"))) text.chop(2);
  return text;
}

struct THtmlColor {
  const char* Name;
  int Rgb;  // 0xRRGGBB
};

const THtmlColor kHtmlColors[] = {
    {"Black", 0x000000}, {"Silver", 0xC0C0C0}, {"Gray", 0x808080},    {"White", 0xFFFFFF},
    {"Maroon", 0x800000}, {"Red", 0xFF0000},   {"Purple", 0x800080},  {"Fuchsia", 0xFF00FF},
    {"Green", 0x008000}, {"Lime", 0x00FF00},   {"Olive", 0x808000},   {"Yellow", 0xFFFF00},
    {"Navy", 0x000080},  {"Blue", 0x0000FF},   {"Teal", 0x008080},    {"Aqua", 0x00FFFF},
};

// Swaps the lowest and highest byte: Red 0xFF0000 becomes 0x0000FF. Applying it twice gives the
// input back.
int RgbToModel(int rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

}  // namespace

QString TPropRow::EditorFor(int count) const {
  // With one object, or with no multi-select editor given, the row's own editor is used.
  if (count > 1 && !RepWhenMultiSelect.isEmpty()) return RepWhenMultiSelect;
  return Rep;
}

QList<TPropRow> CommonPropRows(const QList<TKelUI*>& objects) {
  QList<TPropRow> rows;
  const QList<const TSettSpir_Class*> classes = DistinctClasses(objects);
  if (classes.isEmpty()) return rows;
  bool mixedWithProject = false;
  // Only a selection of several objects counts as mixed; the project on its own still shows its ID
  // and Name.
  if (objects.size() > 1)
    for (const TKelUI* object : objects)
      if (IsProject(object)) mixedWithProject = true;

  QList<const QList<TSettSpir_Show_Property>*> props;
  QList<const QList<TSettSpir_Show_Option>*> options;
  for (const TSettSpir_Class* desc : classes) {
    props.append(&desc->Show.PropList.Items);
    options.append(&desc->Show.OptiList.Items);
  }
  for (const TSettSpir_Show_Property* p : Common(props)) {
    if (mixedWithProject && IsIdentityRow(p->Name)) continue;
    TPropRow row;
    FillRow(row, *p, TPropRow::rkProperty);
    row.IsProperty = p->IsProperty;
    rows.append(row);
  }
  for (const TSettSpir_Show_Option* o : Common(options)) {
    TPropRow row;
    FillRow(row, *o, TPropRow::rkOption);
    rows.append(row);
  }
  return rows;
}

QList<TPropRow> EventRows(const QList<TKelUI*>& objects) {
  QList<TPropRow> rows;
  // Events are listed only for exactly one non-null object.
  if (objects.size() != 1 || !objects.first()) return rows;
  const TSettSpir_Class* desc = objects.first()->ClassDesc();
  if (!desc) return rows;
  for (const TSettSpir_Show_Event& e : desc->Show.EventList.Items) {
    TPropRow row;
    FillRow(row, e, TPropRow::rkEvent);
    rows.append(row);
  }
  return rows;
}

QString RowValueOf(const TKelUI* object, const TPropRow& row) {
  if (!object) return QString();
  switch (row.Kind) {
    case TPropRow::rkOption: return object->OptionValue(row.Name);
    case TPropRow::rkEvent: return object->EventValue(row.Name);
    // A property row that is not a published property has no value and shows empty.
    default: return row.IsProperty ? GetPublishedPropertyText(object, row.Name) : QString();
  }
}

QString RowValue(const QList<TKelUI*>& objects, const TPropRow& row) {
  if (objects.isEmpty()) return QString();
  const QString first = RowValueOf(objects.first(), row);
  // Any disagreement gives an empty cell: widths 10 and 20 show blank, the same as an empty value.
  for (int i = 1; i < objects.size(); ++i)
    if (RowValueOf(objects[i], row) != first) return QString();
  return first;
}

QString EventCellText(const QString& eventName, const QString& value) {
  // Value 5 for event "Click" shows "Click_5"; an empty value shows nothing.
  return value.isEmpty() ? QString() : eventName + QLatin1Char('_') + value;
}

QStringList HtmlColorNames() {
  QStringList names;
  for (const THtmlColor& c : kHtmlColors) names << QString::fromLatin1(c.Name);
  // "none" is offered last, after the sixteen named colours.
  names << QStringLiteral("none");
  return names;
}

bool IsNoColorText(const QString& text) { return text.trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0; }

bool ColorFromText(const QString& text, int* value) {
  const QString t = text.trimmed();
  for (const THtmlColor& c : kHtmlColors)
    if (t.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      *value = RgbToModel(c.Rgb);
      return true;
    }
  // Only exactly six hex digits after "#" match. "#ABC" falls through to the number test and is
  // refused there.
  static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
  const QRegularExpressionMatch m = hex.match(t);
  if (m.hasMatch()) {
    *value = RgbToModel(m.captured(1).toInt(nullptr, 16));
    return true;
  }
  bool ok = false;
  const int number = t.toInt(&ok);
  // A plain decimal number is taken as the stored value itself, without swapping, and must lie in
  // 0 to 0xFFFFFF.
  if (!ok || number < 0 || number > 0xFFFFFF) return false;
  *value = number;
  return true;
}

QString ColorText(int value) {
  // Bits above 24 are dropped first. A stored 0x0000FF turns into 0xFF0000 and shows "Red", while
  // 0x123456 shows "#563412".
  const int rgb = RgbToModel(value & 0xFFFFFF);
  for (const THtmlColor& c : kHtmlColors)
    if (c.Rgb == rgb) return QString::fromLatin1(c.Name);
  return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

TPropApplyResult ApplyRowText(TSceneDocument& doc, const QList<TKelUI*>& ordered, const TPropRow& row,
                              const QString& oldText, const QString& newText) {
  TPropApplyResult result;
  // A property row that is not published cannot be set; the result stays unchanged and carries no
  // error.
  if (row.Kind == TPropRow::rkProperty && !row.IsProperty) return result;
  if (newText == oldText) return result;  // nothing typed: nothing changes
  QString text = newText;
  const bool isColor = row.Kind == TPropRow::rkProperty && row.Rep == kColorEditor;

  // ---- options and events: checked, then one command for all
  if (row.Kind != TPropRow::rkProperty) {
    // Option and event text is trimmed; an empty value skips all checks and is pushed as it is.
    text = text.trimmed();
    if (!text.isEmpty()) {
      bool ok = false;
      const int number = text.toInt(&ok);
      // Integer rows need a number and boolean rows exactly "0" or "1"; other data types pass
      // unchecked here.
      if ((row.DataType == sdtInteger && !ok) || (row.DataType == sdtBoolean && text != QLatin1String("0") &&
                                                  text != QLatin1String("1"))) {
        result.Error = ErrorFor(row);
        return result;
      }
      // Event values must be non-negative integers, whatever their DataType.
      if (row.Kind == TPropRow::rkEvent && (!ok || number < 0)) {
        result.Error = ErrorFor(row);
        return result;
      }
      // The number is stored in plain form: "007" is stored as "7".
      if (ok) text = QString::number(number);
    }
    const TSceneOutcome outcome = doc.Push(new TSetListValueCmd(
        doc, ordered, row.Kind == TPropRow::rkOption ? TSetListValueCmd::lvOption : TSetListValueCmd::lvEvent,
        row.Name, text));
    result.Changed = outcome.Changed;
    return result;
  }

  // ---- properties: checked, then one object after the other in one step
  if (text.trimmed().isEmpty() && EmptyMeansZero(row.Name)) text = QStringLiteral("0");
  QString alphaName;   // colour rows: the alpha row that "none" sets to 0
  int alphaValue = -1;  // -1: alpha stays
  if (isColor) {
    alphaName = row.Name + QLatin1Char('A');
    int color = 0;
    // "none" leaves the colour value as it is and only asks for alpha 0. The text is emptied so
    // the colour row itself gets no edit.
    if (IsNoColorText(text)) {
      alphaValue = 0;
      text.clear();
    } else if (ColorFromText(text, &color)) {
      text = QString::number(color);
    } else {
      result.Error = ErrorFor(row);
      return result;
    }
  } else if (row.DataType == sdtInteger || row.DataType == sdtBoolean) {
    int number = 0;
    if (!PropertyTextToInt(text, &number) || (NeverNegative(row.Name) && number < 0) ||
        (row.DataType == sdtBoolean && number != 0 && number != 1)) {
      result.Error = ErrorFor(row);
      return result;
    }
    // The value is written back as a plain decimal, whatever form PropertyTextToInt accepted.
    text = QString::number(number);
  }

  // BeginEdit and EndEdit group the commands of every object into one step named after the row.
  doc.BeginEdit(SceneCommandText(QStringLiteral("Undo_SetProperty"), row.Name));
  for (TKelUI* object : ordered) {
    if (!object) continue;
    if (ordered.size() > 1 && IsProject(object) && IsIdentityRow(row.Name)) continue;
    QList<TPropertyEdit> edits;
    // For colours, empty text means "none", so only the alpha edit can follow. Other rows push
    // even empty text.
    if (!text.isEmpty() || !isColor) {
      // Objects that already hold the value get no edit.
      if (RowValueOf(object, row) != text) edits.append({object, row.Name, text});
    }
    if (isColor && HasPublishedProperty(object, alphaName)) {
      const QString alpha = GetPublishedPropertyText(object, alphaName);
      if (alphaValue == 0 && alpha != QLatin1String("0"))
        edits.append({object, alphaName, 0});
      else if (alphaValue < 0 && alpha == QLatin1String("0"))
        edits.append({object, alphaName, 255});  // a colour chosen after "none" shows again
    }
    if (edits.isEmpty()) continue;
    const TSceneOutcome outcome = doc.Push(new TSetPropertyCmd(doc, edits));
    if (outcome.Failed()) {
      result.Error = outcome.Message();
      // With several objects the message starts with the name of the refused object.
      if (ordered.size() > 1) result.Error.prepend(PlainShowText(object));
      break;  // a refusal stops the loop; a normalised value does not
    }
  }
  // EndEdit runs after a break too, so objects changed before the refusal stay changed within the
  // step.
  result.Changed = doc.EndEdit().Changed;
  return result;
}

bool JumpToEventCode(TSceneDocument& doc, TKelUI* object, const QString& eventName) {
  if (!object) return false;
  const TSettSpir_Class* desc = object->ClassDesc();
  const TSettSpir_Show_Event* event = desc ? desc->Show.EventList.FindEvent(eventName) : nullptr;
  if (!event) return false;
  const QString id = QString::number(object->ID());
  // The event is first set to the object's own ID, so its handler lives in that object's script;
  // an equal value pushes nothing.
  if (object->EventValue(event->Name) != id)
    doc.Push(new TSetListValueCmd(doc, {object}, TSetListValueCmd::lvEvent, event->Name, id));
  // The editor gets the lower-case event name and the template's header and body. Whether an
  // opener was registered is not checked.
  OpenEventCodeFor(App().Config ? App().Config->quolvexClassName() : QString(), object->ID(),
                   event->Name.toLower(), event->HeaderText, event->BodyText);
  return true;
}
