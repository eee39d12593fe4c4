#pragma once
// The property window of a resource window: one row per property of the
// class description's Show list, showing the selected items' common value
// (blank where they differ). An edited value is assigned by name to each
// taking part selected item in selection order; the first refusal stops the
// loop with a message. Image and text windows add a page listing the
// spirits that use the anchor item.
#include <QList>
#include <functional>

#include "shell/ui/uBaseFloat.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TKelRes;
class TKelResItem;
class TKelSpirit;

class TfrmResProp : public TfrmBaseFloat {
  Q_OBJECT
 public:
  TfrmResProp(TKelRes& res, bool usedByPage, QWidget* owner = nullptr);

  // Which selected items take part in an edit of `prop`.
  std::function<bool(TKelResItem* item, const QString& prop)> TakesPart;
  // Message lines for a refusal of `prop` by item `id` (multi: several selected).
  std::function<QStringList(const QString& prop, int id, bool multi)> RefusalLines;
  // The spirits that use an item (used-by page).
  std::function<QList<TKelSpirit*>(TKelResItem* item)> UsersOf;
  // Moves an item to another ID (the ID row); returns whether it moved. The
  // host asks whether to overwrite or exchange and pushes the change.
  std::function<bool(TKelResItem* item, int id)> ChangeID;

  // Re-reads the selection (keeps the focused row).
  void Rebuild();
  // Re-reads the used-by page (the spirits of the scene changed).
  void RefreshUsers() { FillUsers(); }
  // Applies a value typed into the row of `prop`; returns whether every
  // taking part item took it.
  bool ApplyValue(const QString& prop, const QString& text);

  QTreeWidget* Grid() const { return treeProp; }
  QTreeWidget* SpiritList() const { return treeSpirit; }
  QTabWidget* Pages() const { return pageProp; }
  // The used-by page's goto buttons; off while a dialog borrows the window
  // to pick an ID, since leaving for the scene would strand the dialog.
  bool GotoEnabled() const { return FGotoEnabled; }
  void SetGotoEnabled(bool enabled);
  // Room under the grid for the frame test of the image window.
  QVBoxLayout* PropPageLayout() const { return FPropLayout; }

  void DoProjectNew() override { Rebuild(); }
  // A value still being typed into a row is applied (before a save).
  void CommitEdits() override;
  void DoProjectClose() override;
  void ApplyLanguage() override;

 signals:
  void Edited();                       // at least one item took a value
  void ValueApplied(const QString&);   // after an edit, with the property name
  void GotoSpirit(TKelSpirit* spirit);  // the used-by page's goto button

 private:
  // The value shown for an item: empty for what a deleted item no longer has.
  QString ShownValue(TKelResItem* item, const QString& prop) const;
  void FillUsers();
  void RowDoubleClicked(QTreeWidgetItem* row, int column);

  TKelRes& FRes;
  QTabWidget* pageProp;
  QTreeWidget* treeProp;
  QTreeWidget* treeSpirit = nullptr;
  QVBoxLayout* FPropLayout;
  bool FFilling = false;
  bool FGotoEnabled = true;
};
