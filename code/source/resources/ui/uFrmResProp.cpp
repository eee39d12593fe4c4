/*
 * Runs the property window: a tree of property rows built from the item class description of the
 * resource, and an optional page listing the spirits that use the anchor item. Rebuild fills the
 * rows from the selection and keeps each row's name, show types and editor kind in hidden columns.
 * An edit comes in through the tree's itemChanged for inline editing, or through RowDoubleClicked
 * for the memo dialog, the boolean toggle and the colour dialog. Both paths end in ApplyValue,
 * which writes to the items, rebuilds the tree and emits the signals. FFilling marks the times the
 * code itself writes to the tree, so itemChanged ignores those writes.
 */
#include "resources/ui/uFrmResProp.h"

#include <QColorDialog>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/uKelBase.h"
#include "model/uKelSpirit.h"
#include "model/uSettingSpirit.h"
#include "resources/uKelRes.h"
#include "resources/ui/uDlgMemo.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

// Only caption and value are visible. Every column from colName up to colCount is hidden and
// stores data per row.
enum TPropColumn { colCaption, colValue, colName, colShowType, colShowTypeMulti, colDataType,
                   colRep, colRepMulti, colCount };

// These keys are compared with a row's stored rep to choose the editor for a double-click. The
// read-only key also withholds the editable flag.
const QString kReadOnlyRep = QStringLiteral("er_Prop_ReadOnly");
const QString kMemoRep = QStringLiteral("er_Prop_Memo");
const QString kBoolRep = QStringLiteral("er_Prop_Boolean");
const QString kColorRep = QStringLiteral("er_Prop_Color");

// The language's text for a message key; the built-in one without it.
QString TextOr(const QString& key, const QString& builtIn) {
  const QString text = GetMsg(key);
  return text.isEmpty() ? builtIn : text;
}

}  // namespace

TfrmResProp::TfrmResProp(TKelRes& res, bool usedByPage, QWidget* owner)
    : TfrmBaseFloat(owner), FRes(res) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pageProp = new QTabWidget(this);
  pageProp->setObjectName("pageProp");
  pageProp->setTabsClosable(true);
  layout->addWidget(pageProp);

  auto* propPage = new QWidget(pageProp);
  propPage->setObjectName("tabProp");
  FPropLayout = new QVBoxLayout(propPage);
  FPropLayout->setContentsMargins(0, 0, 0, 0);
  treeProp = new QTreeWidget(propPage);
  treeProp->setObjectName("treeProp");
  treeProp->setColumnCount(colCount);
  treeProp->setHeaderLabels({tr("Property"), tr("Value")});
  for (int c = colName; c < colCount; ++c) treeProp->hideColumn(c);
  // The names are short and known: they stay whole in every language, and
  // the values take the rest of the width.
  treeProp->header()->setSectionResizeMode(colCaption, QHeaderView::ResizeToContents);
  // Editing opens only through RowDoubleClicked. That method checks for the special editors before
  // it falls back to editItem.
  treeProp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeProp->setRootIsDecorated(true);
  FPropLayout->addWidget(treeProp);
  pageProp->addTab(propPage, tr("Property"));

  if (usedByPage) {
    treeSpirit = new QTreeWidget(pageProp);
    treeSpirit->setObjectName("treeSpirit");
    treeSpirit->setHeaderLabels({tr("Layer"), tr("Spirit"), QString()});
    pageProp->addTab(treeSpirit, tr("Used by"));
    // The used-by page is filled only when it becomes current, not on every selection.
    connect(pageProp, &QTabWidget::currentChanged, this, [this] { FillUsers(); });
  }

  // The close button hides the window instead of closing it.
  connect(pageProp, &QTabWidget::tabCloseRequested, this, [this] { HideByUser(); });
  connect(treeProp, &QTreeWidget::itemDoubleClicked, this, &TfrmResProp::RowDoubleClicked);
  // Rebuild's own setText calls also fire itemChanged, and FFilling turns them away.
  connect(treeProp, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
    if (FFilling || column != colValue) return;
    ApplyValue(row->text(colName), row->text(colValue));
  });
  // FinishCreate runs in each concrete window, which the tables know by its
  // own class name.
}

// The focused row is found again by its property name after the clear. A row whose parent name has
// not appeared earlier in the list goes to the top level, because rows.value returns null for a
// name it has not seen.
void TfrmResProp::Rebuild() {
  const QString focused = treeProp->currentItem() ? treeProp->currentItem()->text(colName) : QString();
  FFilling = true;
  treeProp->clear();
  const QList<TKelResItem*>& selection = FRes.Selection();
  const TSettRes_Class* desc = FRes.ItemClass();
  const bool multi = selection.size() > 1;
  if (desc && !selection.isEmpty()) {
    QHash<QString, QTreeWidgetItem*> rows;
    for (const TSettSpir_Show_Property& prop : desc->Show.PropList.Items) {
      QTreeWidgetItem* parent = rows.value(prop.Parent);
      auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeProp);
      rows.insert(prop.Name, row);
      row->setText(colCaption, prop.Display());
      row->setText(colName, prop.Name);
      row->setText(colShowType, QString::number(prop.ShowType));
      row->setText(colShowTypeMulti, QString::number(prop.ShowTypeWhenMultiSelect));
      row->setText(colDataType, QString::number(prop.DataType));
      row->setText(colRep, prop.Rep);
      row->setText(colRepMulti, prop.RepWhenMultiSelect);
      // Rows that are not properties are group headings: they have no value and no editable flag.
      if (!prop.IsProperty) continue;
      // The common value; blank where the items differ.
      QString value = ShownValue(selection.first(), prop.Name);
      for (int i = 1; i < selection.size(); ++i)
        if (ShownValue(selection[i], prop.Name) != value) {
          value.clear();
          break;
        }
      row->setText(colValue, value);
      const int showType = multi ? prop.ShowTypeWhenMultiSelect : prop.ShowType;
      const QString rep = multi ? prop.RepWhenMultiSelect : prop.Rep;
      if (showType == sstReadOnly) row->setForeground(colValue, Qt::gray);
      if (showType == sstHighlighted) {
        QFont font = row->font(colCaption);
        font.setBold(true);
        row->setFont(colCaption, font);
      }
      // A row becomes editable only when neither its rep nor its show type is read-only for the
      // current selection size.
      if (rep != kReadOnlyRep && showType != sstReadOnly)
        row->setFlags(row->flags() | Qt::ItemIsEditable);
      if (prop.Name == focused) treeProp->setCurrentItem(row);
    }
    treeProp->expandAll();
  }
  FFilling = false;
  // FillUsers runs after FFilling is cleared, and it returns at once unless the used-by page is
  // current.
  FillUsers();
}

// The ID is always shown. Other values are blanked only for empty items that a TakesPart hook
// leaves out; with no hook, PropText is shown.
QString TfrmResProp::ShownValue(TKelResItem* item, const QString& prop) const {
  // A deleted item keeps its ID only: what it held before is not shown.
  if (item->Empty() && prop != QLatin1String("ID") && TakesPart && !TakesPart(item, prop))
    return QString();
  return item->PropText(prop);
}

// Items are tried in selection order, and the first refusal stops the loop, so earlier items keep
// the new value. For example, if the second of three items refuses, the first one is changed,
// Edited is emitted, and false is returned. The tree is rebuilt in every case, so a refused row
// shows the stored value again.
bool TfrmResProp::ApplyValue(const QString& prop, const QString& text) {
  const QList<TKelResItem*> selection = FRes.Selection();
  const bool multi = selection.size() > 1;
  bool all = true, any = false;
  for (TKelResItem* item : selection) {
    if (TakesPart && !TakesPart(item, prop)) continue;
    try {
      if (prop == QLatin1String("ID") && ChangeID) {
        bool ok = false;
        // ID text that is not a whole number takes the same message path as any other invalid
        // value.
        const int id = text.trimmed().toInt(&ok);
        if (!ok) throw InvalidValueError(text);
        // A false result from ChangeID stops the loop without a message here; the host has already
        // asked the user.
        if (!ChangeID(item, id)) {
          all = false;
          break;
        }
      } else {
        item->SetProp(prop, text);
      }
    } catch (const TKelRefusal& e) {
      ShowError(e.Lines());
      all = false;
      break;
    } catch (const InvalidValueError&) {
      ShowError(RefusalLines ? RefusalLines(prop, item->ID(), multi)
                             : QStringList{ResMsg("Invalid_PropValue") +
                                           (multi ? " ID:" + QString::number(item->ID()) : QString())});
      all = false;
      break;
    }
    any = true;
  }
  if (any) emit Edited();
  Rebuild();
  emit ValueApplied(prop);
  return all;
}

// A row without the editable flag ignores double-clicks. A cancelled memo or colour dialog applies
// nothing.
void TfrmResProp::RowDoubleClicked(QTreeWidgetItem* row, int column) {
  if (!(row->flags() & Qt::ItemIsEditable)) return;
  const bool multi = FRes.Selection().size() > 1;
  const QString rep = row->text(multi ? colRepMulti : colRep);
  if (rep == kMemoRep) {
    QString text = row->text(colValue);
    if (TdlgMemo::Execute(row->text(colCaption), text, this)) {
      const QString name = row->text(colName);
      ApplyValue(name, text);
    }
    return;
  }
  Q_UNUSED(column);
  const QString name = row->text(colName);
  if (rep == kBoolRep) {
    // A list of two choices: a double-click steps to the other one.
    ApplyValue(name, row->text(colValue) == QLatin1String("1") ? "0" : "1");
    return;
  }
  if (rep == kColorRep) {
    // Colours hold red in the lowest byte.
    const quint32 value = row->text(colValue).toUInt();
    // For example, 255 unpacks to pure red, and the chosen colour is packed back the same way.
    const QColor chosen = QColorDialog::getColor(
        QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF), this);
    if (chosen.isValid())
      ApplyValue(name, QString::number(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
    return;
  }
  treeProp->editItem(row, colValue);
}

// Buttons that already exist are updated here. Buttons made later by FillUsers take FGotoEnabled
// when they are created.
void TfrmResProp::SetGotoEnabled(bool enabled) {
  FGotoEnabled = enabled;
  if (!treeSpirit) return;
  for (auto* go : treeSpirit->findChildren<QPushButton*>()) go->setEnabled(enabled);
}

void TfrmResProp::FillUsers() {
  if (!treeSpirit || pageProp->currentWidget() != treeSpirit) return;
  treeSpirit->clear();
  // The page lists users only for a single selected item that is also the anchor, and only when
  // the host gave UsersOf.
  if (FRes.Selection().size() != 1 || !FRes.AnchorItem || !UsersOf) return;
  QList<TKelSpirit*> users = UsersOf(FRes.AnchorItem);
  auto layerOf = [](TKelSpirit* s) {
    auto* control = qobject_cast<TKelControl*>(s);
    return control ? control->BelongLayerID() : 0;
  };
  // Spirits that are not controls count as layer 0 with index 0, so they sort first.
  auto indexOf = [](TKelSpirit* s) {
    auto* control = qobject_cast<TKelControl*>(s);
    return control ? control->IndexOfLayer() : 0;
  };
  // The rows are sorted by layer, and by their index within the layer when the layers are equal.
  std::sort(users.begin(), users.end(), [&](TKelSpirit* a, TKelSpirit* b) {
    return layerOf(a) != layerOf(b) ? layerOf(a) < layerOf(b) : indexOf(a) < indexOf(b);
  });
  for (TKelSpirit* spirit : users) {
    auto* row = new QTreeWidgetItem(treeSpirit);
    row->setText(0, QString::number(layerOf(spirit)));
    row->setText(1, spirit->GetShowText());
    auto* go = new QPushButton(TextOr(QStringLiteral("Btn_GotoSpirit"), tr("Go")), treeSpirit);
    go->setObjectName(QStringLiteral("btnGotoSpirit"));
    go->setToolTip(GetMsg(QStringLiteral("Hint_GotoSpirit")));
    go->setEnabled(FGotoEnabled);
    // Each button captures its own spirit pointer and only passes it on through GotoSpirit.
    connect(go, &QPushButton::clicked, this, [this, spirit] { emit GotoSpirit(spirit); });
    treeSpirit->setItemWidget(row, 2, go);
  }
}

void TfrmResProp::ApplyLanguage() {
  TfrmBaseFloat::ApplyLanguage();
  FillUsers();  // the goto buttons carry a text of their own
}

void TfrmResProp::CommitEdits() {
  // An open row editor is the one visible widget on the grid's viewport; the
  // view's own slots hand its text to the row (which applies it) and close it.
  const QList<QWidget*> editors =
      treeProp->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* editor : editors) {
    if (!editor->isVisible()) continue;
    QPointer<QWidget> alive(editor);
    // The QPointer shows whether the editor still exists after commitData, since applying the
    // value rebuilds the tree.
    QMetaObject::invokeMethod(treeProp, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    if (alive && alive->isVisible())
      QMetaObject::invokeMethod(treeProp, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

// FFilling keeps itemChanged from acting while the rows are cleared.
void TfrmResProp::DoProjectClose() {
  TfrmBaseFloat::DoProjectClose();
  FFilling = true;
  treeProp->clear();
  if (treeSpirit) treeSpirit->clear();
  FFilling = false;
}
