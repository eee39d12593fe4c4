#pragma once
// The property and event list: the companion window of the scene
// design window through which the user reads and edits the selected design
// objects. Rows, captions, nesting, editors, looks and input checks come
// from the class descriptions (design/uPropRows.h); every commit is one
// command of the scene document, so one undo step for the whole selection.
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "design/uPropRows.h"
#include "shell/ui/uBaseFloat.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmUIDesign;
class TPropListDelegate;
struct TSceneChange;

class TfrmPropList : public TfrmBaseFloat {
  Q_OBJECT
 public:
  // Columns of both trees (only the first two are visible).
  enum TColumn { colCaption = 0, colValue, colName, colShowType, colShowTypeMulti, colDataType,
                 colRep, colRepMulti, colProOrOpt, colCount };

  explicit TfrmPropList(TfrmUIDesign* design, QWidget* owner = nullptr);

  QTabWidget* PageControl() const { return pcProp; }
  QTreeWidget* TreeProp() const { return treeProp; }
  QTreeWidget* TreeEvent() const { return treeEvent; }

  // Rebuilds both trees from the selection of the design window.
  void Rebuild();
  // Re-reads the named rows (properties and options; events) from the selection.
  void RefreshProps(const QStringList& names);
  void RefreshEvent(const QStringList& names);
  void RefreshAll();
  // Switches the relative-size rows between editable and read-only.
  void UpdateSizeEditors();

  // The row of a property, option or event by name (null when not shown).
  QTreeWidgetItem* PropItem(const QString& name) const { return FPropItems.value(name); }
  QTreeWidgetItem* EventItem(const QString& name) const { return FEventItems.value(name); }
  // The stored value text of a row ("" when mixed), as applied.
  QString ValueOf(const QString& name) const;
  // The text the value cell shows (event names, parent words, colours, lists).
  QString DisplayText(const QTreeWidgetItem* item) const;
  // The row's description with the looks and editors in force.
  TPropRow RowOf(const QTreeWidgetItem* item) const;
  // The editor of a row for the current selection ("" = plain text).
  QString EditorOf(const QTreeWidgetItem* item) const;
  bool IsReadOnly(const QTreeWidgetItem* item) const;

  // Commits a value typed or picked for a row, as the user leaving the cell
  // does; the row then shows what was really applied. False when nothing changed.
  bool CommitValue(QTreeWidgetItem* item, const QString& text);
  bool SetValue(const QString& name, const QString& text);  // a property or option row by name

  // Double-click on a value: picture lists step to their next item, event
  // rows jump to their code, other rows start editing.
  void ValueDoubleClicked(QTreeWidgetItem* item);
  // The button of a row's editor (memo text, resource choosers, event code).
  void EditorButton(QTreeWidgetItem* item);
  // Jumps to an event's code for the first selected object.
  void JumpToEventCode(TKelUI* object, const QString& eventName);

  // The pick button of the resource-ID rows: `resourceKind` is "image" or
  // "text"; true with the chosen `id`. Without a picker the button does nothing.
  using TResourceIdPicker = std::function<bool(const QString& resourceKind, int& id, QWidget* parent)>;
  void SetResourceIdPicker(TResourceIdPicker picker) { FResourceIdPicker = std::move(picker); }

  // The canvas popup's check items.
  bool GetBoolRow(const QString& name, bool* value) const;
  void SetBoolRow(const QString& name, bool value);

  // Picture-list editors: the item captions and their values, in list order.
  // The captions come from the current language's table for this window
  // (image-combo definitions named after the editor, items by place in the
  // list); the built-in ones stand in where it has none.
  static QList<QPair<QString, int>> PictureList(const QString& editor);
  static QList<QPair<QString, int>> BuiltInPictureList(const QString& editor);
  static bool IsPictureList(const QString& editor);

  void CommitEdits() override;
  void DoProjectNew() override;
  void DoProjectOpen(const QString& folder) override;
  void DoProjectClose() override;
  void ApplyLanguage() override;

 private:
  void Clear();
  void FillTree(QTreeWidget* tree, const QList<TPropRow>& rows, QHash<QString, QTreeWidgetItem*>& items);
  void RefreshItems(const QHash<QString, QTreeWidgetItem*>& items, const QStringList& names);
  void SceneChanged(const TSceneChange& change);
  QList<TKelUI*> Selected() const;
  QList<TKelUI*> OrderedFor(const TPropRow& row) const;
  QString ShowWord(int which) const;  // 0 screen, 1 spirit, 2 resource

  TfrmUIDesign* FDesign;
  QTabWidget* pcProp;
  QTreeWidget* treeProp;
  QTreeWidget* treeEvent;
  TPropListDelegate* FPropDelegate;
  TPropListDelegate* FEventDelegate;
  QHash<QString, QTreeWidgetItem*> FPropItems;
  QHash<QString, QTreeWidgetItem*> FEventItems;
  TResourceIdPicker FResourceIdPicker;
  int FSelectedCount = 0;
  bool FUpdating = false;
};
