#pragma once
// The model side of the property and event list: which rows the
// selected objects share according to their class descriptions, the value a
// row shows for them, the input checks of a value, and applying a value to
// the selection as one undo step. The window (design/ui/uPropList.h) only
// shows and edits what these functions give.
#include <QList>
#include <QString>
#include <QStringList>

class TKelUI;
class TSceneDocument;

// One row of the list, as the class descriptions give it.
struct TPropRow {
  enum TKind { rkProperty = 0, rkOption = 1, rkEvent = 2 };
  TKind Kind = rkProperty;
  QString Name;
  QString Parent;
  QString Caption;  // in the interface language
  int DataType = 1;
  int ShowType = 0;
  int ShowTypeWhenMultiSelect = 0;
  QString Rep;
  QString RepWhenMultiSelect;
  bool IsProperty = true;  // false: a heading row without a value

  // The editor and the look for a selection of `count` objects.
  QString EditorFor(int count) const;
  int LookFor(int count) const { return count > 1 ? ShowTypeWhenMultiSelect : ShowType; }
};

// The property and option rows (in that order, each in list order) present
// in the descriptions of every selected class, with the same Name and
// Parent; none when a class has no description or nothing is selected.
// When the project is selected together with other objects, its identity
// rows ("ID", "Name") are left out: a name typed for a mixed selection must
// never reach the project (whose name is its folder's).
QList<TPropRow> CommonPropRows(const QList<TKelUI*>& objects);
// The event rows of a single selected object; none for two or more.
QList<TPropRow> EventRows(const QList<TKelUI*>& objects);

// The stored value of a row for one object (empty for a heading row).
QString RowValueOf(const TKelUI* object, const TPropRow& row);
// The value of the first object, or empty when another one differs.
QString RowValue(const QList<TKelUI*>& objects, const TPropRow& row);

// The text an event row shows for a value: "Name_Value", empty for none.
QString EventCellText(const QString& eventName, const QString& value);

// Colours of the er_Prop_Color editor: the HTML 4 names and "none". A colour
// value is the model's 0xBBGGRR integer.
QStringList HtmlColorNames();
// The colour a text names: an HTML 4 name (any letter case), "#RRGGBB" or a
// decimal integer; false for anything else (also for "none").
bool ColorFromText(const QString& text, int* value);
// The text a colour value is shown with: its HTML 4 name, else "#RRGGBB".
QString ColorText(int value);
bool IsNoColorText(const QString& text);  // "none", any letter case

// What applying a value did.
struct TPropApplyResult {
  bool Changed = false;  // something changed: one undo step
  QStringList Error;     // the message to show, empty when none
};

// Applies a typed value to the objects of the selection (already in the
// order the row needs: see TfrmUIDesign's orderings). `oldText` is the text
// the cell showed: when the new text equals it nothing happens. The value is
// checked against the row first (integer rows take integers; sizes and IDs
// of events are never negative; boolean options take 0 or 1). Each object
// whose value differs gets it through one command; all of them are one undo
// step. A value the model normalises (trims, clamps) counts as applied and
// the loop goes on; a refusal stops it, keeping what was applied before.
// Colour rows take a colour (name, "#RRGGBB", number); "none" sets the
// colour's alpha row (Name + "A") to 0 and keeps its RGB.
TPropApplyResult ApplyRowText(TSceneDocument& doc, const QList<TKelUI*>& ordered, const TPropRow& row,
                              const QString& oldText, const QString& newText);

// Jumps to an event's handler: finds the event in the object's class
// (ignoring letter case; nothing happens without one), sets the event value
// to the object's ID when it is not (one undo step), and hands the request
// to OpenEventCodeFor (design/uEventCode.h). False when the class has no
// such event.
bool JumpToEventCode(TSceneDocument& doc, TKelUI* object, const QString& eventName);
