/*
 * Shows the properties and events of the design's selected objects as two tree lists on two tabs,
 * and turns edits into changes through the document. Rebuild fills both trees from the selection's
 * row lists and stores each row's metadata in hidden columns and item roles, so RowOf can read the
 * row back from an item. FPropItems and FEventItems map row names to items for every later lookup.
 * A delegate picks the editor for each row and hands changed text to CommitValue, which applies it
 * with ApplyRowText and re-reads the rows. The document's Changed signal refreshes values in
 * place, or rebuilds on a reset, and FUpdating blocks commits while items are rewritten.
 */
#include "design/ui/uPropList.h"

#include <QApplication>
#include <QSet>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "design/ui/uUIDesign.h"
#include "model/uKelProject.h"
#include "model/uSceneChange.h"
#include "model/uSceneDocument.h"
#include "model/uSettingSpirit.h"
#include "resources/ui/uDlgMemo.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

// Item data roles on the caption column: the row's kind, whether it is a real property, and its
// parent row's name. FillTree writes them and RowOf reads them back.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIsPropertyRole = Qt::UserRole + 1;
constexpr int kParentRole = Qt::UserRole + 2;

// Colours set in initStyleOption: the value text of read-only and heading rows, the background of
// the highlighted look, and the selection highlight, which is drawn with white text.
const QColor kReadOnlyText(125, 123, 111);
const QColor kHighlighted(255, 255, 128);
const QColor kFocused(63, 117, 207);

// Editors that get a text field with a "..." button; the button's click reaches
// TfrmPropList::EditorButton.
bool IsButtonEditor(const QString& editor) {
  return editor == QLatin1String("er_Prop_Memo") || editor == QLatin1String("er_Prop_ImgResID") ||
         editor == QLatin1String("er_Prop_TxtResID") || editor == QLatin1String("er_Event") ||
         editor == QLatin1String("er_Event_ReadOnly");
}

// Rows with these editors are read-only. er_Event_ReadOnly is also a button editor, and
// createEditor still gives it a read-only field so its button can reach the event code.
bool IsReadOnlyEditor(const QString& editor) {
  return editor == QLatin1String("er_Prop_ReadOnly") || editor == QLatin1String("er_Prop_SpiritType") ||
         editor == QLatin1String("er_Prop_WidthHeightCalcModeReadOnly") ||
         editor == QLatin1String("er_Event_ReadOnly");
}

// A text field with a button beside it.
class TButtonEdit : public QWidget {
 public:
  // The line edit is the focus proxy, so focusing the editor focuses the text. The button never
  // takes focus, so the field keeps it while the button is clicked. The filled background hides
  // the cell's own painting under the editor.
  explicit TButtonEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Edit = new QLineEdit(this);
    Edit->setFrame(false);
    Button = new QToolButton(this);
    Button->setObjectName(QStringLiteral("btnEditor"));
    Button->setText(QStringLiteral("..."));
    Button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Edit, 1);
    layout->addWidget(Button);
    setFocusProxy(Edit);
    setAutoFillBackground(true);
  }
  QLineEdit* Edit;
  QToolButton* Button;
};

}  // namespace

// Editors by the row's editor name, the looks of the rows and the display
// text of the value cells. Editors never write the model: a commit goes
// through the list (CommitValue), and only when the text was changed.
class TPropListDelegate : public QStyledItemDelegate {
 public:
  // One delegate per tree: FList supplies the row data and the commits, and FTree maps indexes
  // back to items.
  TPropListDelegate(TfrmPropList* list, QTreeWidget* tree)
      : QStyledItemDelegate(tree), FList(list), FTree(tree) {}

  // Any column's index maps to its row's item through column 0, where the row's data roles are
  // kept.
  QTreeWidgetItem* ItemOf(const QModelIndex& index) const {
    return FTree->itemFromIndex(index.siblingAtColumn(0));
  }

  // Colours each cell by the row's look, as LookFor gives it for the selection count, which is
  // never taken below 1. Headings (rows that are not real properties) and read-only rows get the
  // button colour and grey value text. The value column shows DisplayText instead of the stored
  // value, so a picture-list row storing "1" shows that entry's caption.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    QTreeWidgetItem* item = ItemOf(index);
    if (!item) return;
    const int look = FList->RowOf(item).LookFor(std::max(1, Count()));
    const bool heading = !item->data(TfrmPropList::colCaption, kIsPropertyRole).toBool();
    if (index.column() == TfrmPropList::colValue) option->text = FList->DisplayText(item);
    option->palette.setColor(QPalette::Highlight, kFocused);
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
    if (look == sstReadOnly || heading) {
      option->backgroundBrush = QApplication::palette().button();
      if (index.column() == TfrmPropList::colValue) option->palette.setColor(QPalette::Text, kReadOnlyText);
    } else if (look == sstHighlighted) {
      option->backgroundBrush = kHighlighted;
    } else {
      option->backgroundBrush = QBrush(Qt::white);
    }
  }

  // Builds the editor named by the row, and only in the value column. Read-only rows get none,
  // except er_Event_ReadOnly. The widget keeps its starting text in "qxInitial" for setModelData's
  // change test, and FEditor keeps the widget for CommitCurrent.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    QTreeWidgetItem* item = ItemOf(index);
    if (!item || index.column() != TfrmPropList::colValue) return nullptr;
    const QString editor = FList->EditorOf(item);
    const bool readOnly = FList->IsReadOnly(item);
    if (readOnly && editor != QLatin1String("er_Event_ReadOnly")) return nullptr;
    const TPropRow row = FList->RowOf(item);
    const QString value = item->text(TfrmPropList::colValue);
    QWidget* widget = nullptr;
    QString initial = value;
    if (TfrmPropList::IsPictureList(editor)) {
      auto* combo = new QComboBox(parent);
      for (const auto& entry : TfrmPropList::PictureList(editor)) combo->addItem(entry.first, entry.second);
      combo->setCurrentIndex(combo->findData(value.toInt()));
      // An empty value converts to 0, which could pick the entry numbered 0; clear the pick
      // instead.
      if (value.isEmpty()) combo->setCurrentIndex(-1);
      // A pick is a commit.
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, combo] {
        // createEditor is const, but emitting the signals needs a non-const delegate.
        auto* self = const_cast<TPropListDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      widget = combo;
    } else if (editor == QLatin1String("er_Prop_Color")) {
      // Colour rows use an editable combo of HTML colour names. It starts from the display text,
      // for example "none" when the alpha row is "0", so setModelData compares the typed text with
      // what the cell showed.
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      combo->addItems(HtmlColorNames());
      const QTreeWidgetItem* alpha = FList->PropItem(row.Name + QLatin1Char('A'));
      initial = FList->DisplayText(item);
      combo->setCurrentText(initial);
      Q_UNUSED(alpha);
      QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, combo] {
        auto* self = const_cast<TPropListDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      widget = combo;
    } else if (IsButtonEditor(editor)) {
      // Button field: the text is read-only on read-only event rows, and only the button acts
      // there.
      auto* edit = new TButtonEdit(parent);
      edit->Edit->setText(value);
      edit->Edit->setReadOnly(readOnly);
      // Integer rows that are not of kind rkProperty accept only an optional minus sign and
      // digits.
      if (row.DataType == sdtInteger && row.Kind != TPropRow::rkProperty)
        edit->Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
      // By name: the row may be rebuilt before the button's work runs.
      const QString name = row.Name;
      const bool isEvent = row.Kind == TPropRow::rkEvent;
      TfrmPropList* list = FList;
      // The click closes the editor without committing it and runs the button's work on the next
      // pass of the event loop. By then the item is fetched again from the event or property map,
      // chosen by the row's kind.
      QObject::connect(edit->Button, &QToolButton::clicked, edit, [this, list, name, isEvent, edit] {
        auto* self = const_cast<TPropListDelegate*>(this);
        emit self->closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
        QTimer::singleShot(0, list, [list, name, isEvent] {
          list->EditorButton(isEvent ? list->EventItem(name) : list->PropItem(name));
        });
      });
      // The text field has the focus, not the editor: it posts the value itself.
      QObject::connect(edit->Edit, &QLineEdit::editingFinished, edit, [this, edit] {
        emit const_cast<TPropListDelegate*>(this)->commitData(edit);
      });
      widget = edit;
    } else {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      edit->setText(value);
      // Integer rows take digits and the minus sign only.
      if (row.DataType == sdtInteger || row.DataType == sdtBoolean)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
      widget = edit;
    }
    // setModelData compares the edited text with this value to decide whether anything changed.
    widget->setProperty("qxInitial", initial);
    widget->setProperty("qxItem", QVariant::fromValue(static_cast<void*>(item)));
    // FEditor is a QPointer, so it becomes null when the editor is destroyed, and CommitCurrent
    // then does nothing.
    const_cast<TPropListDelegate*>(this)->FEditor = widget;
    return widget;
  }

  void setEditorData(QWidget*, const QModelIndex&) const override {}  // filled at creation

  // The text to commit. An editable combo gives its text. A picture list gives the number of the
  // picked entry, or an empty string when none is picked; picking "Center" in er_Prop_RelaPos
  // gives "4". A line edit or button field gives its text.
  static QString EditorText(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      if (combo->isEditable()) return combo->currentText();
      return combo->currentIndex() < 0 ? QString() : QString::number(combo->currentData().toInt());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
    if (auto* buttonEdit = dynamic_cast<TButtonEdit*>(editor)) return buttonEdit->Edit->text();
    return QString();
  }

  // A non-editable combo is compared with the item's current value instead of the saved start. For
  // example, on an er_Prop_Boolean row holding "1", picking True gives "1" and nothing is
  // committed.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QTreeWidgetItem* item = ItemOf(index);
    if (!item) return;
    QString text = EditorText(editor);
    QString initial = editor->property("qxInitial").toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
      initial = item->text(TfrmPropList::colValue);
    }
    if (text == initial) return;  // unchanged: nothing is committed
    // At once: a click elsewhere (another spirit) commits before it selects.
    FList->CommitValue(item, text);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The editor covers the whole cell.
    editor->setGeometry(option.rect);
  }

  // Commits and closes this tree's open editor, if there is one. FEditor is cleared first, so a
  // repeated call does nothing. The commit passes through setModelData, so unchanged text commits
  // nothing.
  void CommitCurrent() {
    if (!FEditor) return;
    QWidget* editor = FEditor;
    FEditor = nullptr;
    emit commitData(editor);
    emit closeEditor(editor);
  }

  // The selection count used for the row looks in initStyleOption; Rebuild sets it.
  int Count() const { return FCount; }
  void SetCount(int count) { FCount = count; }

 private:
  TfrmPropList* FList;
  QTreeWidget* FTree;
  QPointer<QWidget> FEditor;
  int FCount = 1;
};

namespace {

// Columns after the first two hold the row metadata that RowOf reads and are hidden. The header
// list is cut to the column count, so the event tree, built with colProOrOpt columns, has no
// property-or-option column. Editing starts on a click in a selected cell, on the edit key, or on
// any typed key.
QTreeWidget* MakeTree(QWidget* parent, const char* name, const QString& caption, const QString& valueCaption,
                      int columns) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(QLatin1String(name));
  tree->setColumnCount(columns);
  QStringList headers = {caption, valueCaption, QStringLiteral("Name"), QStringLiteral("ShowType"),
                         QStringLiteral("ShowTypeWhenMultiSelect"), QStringLiteral("DataType"),
                         QStringLiteral("Rep"), QStringLiteral("RepWhenMultiSelect"), QStringLiteral("ProOrOpt")};
  tree->setHeaderLabels(headers.mid(0, columns));
  for (int c = 2; c < columns; ++c) tree->setColumnHidden(c, true);
  // The captions keep their width (the user may drag it); the values take the rest.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  tree->setColumnWidth(0, 130);
  tree->setAlternatingRowColors(false);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  tree->setStyleSheet(QStringLiteral("QTreeWidget { gridline-color: #c0c0c0; }"));
  return tree;
}

}  // namespace

// Builds two tabs, each holding one tree with its own delegate. A double-click in a value cell
// goes to ValueDoubleClicked. With a design, a refreshed selection rebuilds the lists and every
// document change reaches SceneChanged. Without a design, Selected is empty and no commit runs.
TfrmPropList::TfrmPropList(TfrmUIDesign* design, QWidget* owner) : TfrmBaseFloat(owner), FDesign(design) {
  setObjectName(QStringLiteral("frmPropList"));
  setWindowTitle(QStringLiteral("属性与事件"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pcProp = new QTabWidget(this);
  pcProp->setObjectName(QStringLiteral("pcProp"));
  pcProp->setDocumentMode(true);
  layout->addWidget(pcProp);
  auto* tsProp = new QWidget;
  tsProp->setObjectName(QStringLiteral("tsProp"));
  auto* tsEvent = new QWidget;
  tsEvent->setObjectName(QStringLiteral("tsEvent"));
  // Margin-free layouts for both pages; the trees are added to them below.
  for (QWidget* page : {tsProp, tsEvent}) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
  }
  treeProp = MakeTree(tsProp, "treeProp", QStringLiteral("属性名"), QStringLiteral("属性值"), colCount);
  treeEvent = MakeTree(tsEvent, "treeEvent", QStringLiteral("事件名"), QStringLiteral("事件值"), colProOrOpt);
  tsProp->layout()->addWidget(treeProp);
  tsEvent->layout()->addWidget(treeEvent);
  pcProp->addTab(tsProp, QStringLiteral("属性"));
  pcProp->addTab(tsEvent, QStringLiteral("事件"));
  // Closing a tab hides the window; offered only while docked.
  connect(pcProp, &QTabWidget::tabCloseRequested, this, [this] { HideByUser(); });
  FPropDelegate = new TPropListDelegate(this, treeProp);
  FEventDelegate = new TPropListDelegate(this, treeEvent);
  treeProp->setItemDelegate(FPropDelegate);
  treeEvent->setItemDelegate(FEventDelegate);
  for (QTreeWidget* tree : {treeProp, treeEvent})
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
      if (column == colValue) ValueDoubleClicked(item);
    });
  if (FDesign) {
    connect(FDesign, &TfrmUIDesign::SelectionRefreshed, this, &TfrmPropList::Rebuild);
    connect(FDesign->Document(), &TSceneDocument::Changed, this, &TfrmPropList::SceneChanged);
  }
  FinishCreate();
}

// ---------------------------------------------------------------- rows

QList<TKelUI*> TfrmPropList::Selected() const {
  // Without a design the selection is empty.
  return FDesign ? FDesign->SelectedAsSelected() : QList<TKelUI*>();
}

// Rebuilds the row description from an item: kind, property flag and parent come from the caption
// column's roles, and the rest from the hidden columns. A null item gives a default row. The
// numbers are parsed from text, so the hidden columns must hold the numbers FillTree and
// UpdateSizeEditors wrote.
TPropRow TfrmPropList::RowOf(const QTreeWidgetItem* item) const {
  TPropRow row;
  if (!item) return row;
  row.Kind = static_cast<TPropRow::TKind>(item->data(colCaption, kKindRole).toInt());
  row.IsProperty = item->data(colCaption, kIsPropertyRole).toBool();
  row.Parent = item->data(colCaption, kParentRole).toString();
  row.Caption = item->text(colCaption);
  row.Name = item->text(colName);
  row.ShowType = item->text(colShowType).toInt();
  row.ShowTypeWhenMultiSelect = item->text(colShowTypeMulti).toInt();
  row.DataType = item->text(colDataType).toInt();
  row.Rep = item->text(colRep);
  row.RepWhenMultiSelect = item->text(colRepMulti);
  return row;
}

// The editor name for the current selection count. An event row without one gets er_Event, so it
// still gets a button field that jumps to its code.
QString TfrmPropList::EditorOf(const QTreeWidgetItem* item) const {
  const TPropRow row = RowOf(item);
  QString editor = row.EditorFor(FSelectedCount);
  if (editor.isEmpty() && row.Kind == TPropRow::rkEvent) editor = QStringLiteral("er_Event");
  return editor;
}

// Property-kind rows that are not real properties (headings) are read-only, as are rows whose
// editor is in the read-only set.
bool TfrmPropList::IsReadOnly(const QTreeWidgetItem* item) const {
  const TPropRow row = RowOf(item);
  if (row.Kind == TPropRow::rkProperty && !row.IsProperty) return true;
  return IsReadOnlyEditor(EditorOf(item));
}

// Only editors with a built-in table are picture lists; the language tables can rename the
// captions but add no entries.
bool TfrmPropList::IsPictureList(const QString& editor) { return !BuiltInPictureList(editor).isEmpty(); }

// Each table pairs a caption with the number that is stored. The list position is what
// translations index and what ValueDoubleClicked steps through: er_Prop_TextStyle cycles 0, 1, 4,
// 2, 3. An unknown editor gives an empty list.
QList<QPair<QString, int>> TfrmPropList::BuiltInPictureList(const QString& editor) {
  using L = QList<QPair<QString, int>>;
  static const QHash<QString, L> lists = {
      {QStringLiteral("er_Prop_Boolean"), L{{"False", 0}, {"True", 1}}},
      {QStringLiteral("er_Prop_RelaPos"),
       L{{"LeftTop", 0}, {"LeftCenter", 1}, {"LeftBottom", 2}, {"CenterTop", 3}, {"Center", 4},
         {"CenterBottom", 5}, {"RightTop", 6}, {"RightCenter", 7}, {"RightBottom", 8}}},
      {QStringLiteral("er_Prop_SizeCalcMode"), L{{"Absolute", 0}, {"Relative", 1}, {"Resource", 2}}},
      {QStringLiteral("er_Prop_SizeCalcMode_Text"), L{{"Absolute", 0}, {"Relative", 1}}},
      {QStringLiteral("er_Prop_WidthHeightCalcMode"), L{{"Absolute", 0}, {"Relative", 1}}},
      {QStringLiteral("er_Prop_WidthHeightCalcModeReadOnly"), L{{"Absolute", 0}, {"Relative", 1}}},
      {QStringLiteral("er_Prop_SpiritType"),
       L{{"Image", 0}, {"Text", 1}, {"ImageText", 2}, {"MultiFrame", 3}, {"Number", 4}, {"9Grid", 5},
         {"Layout", 6}}},
      {QStringLiteral("er_Prop_TextStyle"),
       L{{QStringLiteral("普通文本"), 0}, {QStringLiteral("输入框"), 1}, {QStringLiteral("数字输入框"), 4},
         {QStringLiteral("密码输入框"), 2}, {QStringLiteral("多行文本框"), 3}}},
      {QStringLiteral("er_Prop_AlignHorz"),
       L{{QStringLiteral("居左"), 0}, {QStringLiteral("居中"), 1}, {QStringLiteral("居右"), 2}}},
      {QStringLiteral("er_Prop_AlignVert"),
       L{{QStringLiteral("居上"), 0}, {QStringLiteral("居中"), 1}, {QStringLiteral("居下"), 2}}},
      {QStringLiteral("er_Prop_Panel_Align"), L{{"alTop", 1}, {"alLeft", 0}, {"alRight", 2}, {"alBottom", 3}}},
      {QStringLiteral("er_Prop_Panel_SizeMode"), L{{"smAbsolute", 0}, {"smScreen", 1}, {"smBlank", 2}}},
      {QStringLiteral("er_Prop_ScreenFitMode"),
       L{{QStringLiteral("平铺拉伸"), 0}, {QStringLiteral("按屏幕大小适配"), 1},
         {QStringLiteral("按场景大小适配"), 2}}},
  };
  return lists.value(editor);
}

QList<QPair<QString, int>> TfrmPropList::PictureList(const QString& editor) {
  QList<QPair<QString, int>> list = BuiltInPictureList(editor);
  // Translations come from the current language's entries for this form class, picked by the
  // editor name.
  const TSettLang_Language* language = App().Language ? App().Language->CurrentLanguage() : nullptr;
  const TSettLang_UI_FormClass* entries =
      language ? language->UI.FindFormClass(QLatin1String(staticMetaObject.className())) : nullptr;
  // With no language or no entries, the built-in captions stay.
  if (!entries) return list;
  // The table names the captions by their place in the list; a caption it
  // lacks keeps the built-in one.
  for (const TSettLang_UI_Rep& rep : entries->Reps) {
    if (rep.Name != editor) continue;
    for (const TSettLang_UI_RepItem& item : rep.Items)
      if (item.Idx >= 0 && item.Idx < list.size() && !item.Description.isEmpty())
        list[item.Idx].first = item.Description;
  }
  return list;
}

// 0 gives the screen word, 1 the spirit word and any other value the resource word. Without a
// language, a default-constructed name set is used.
QString TfrmPropList::ShowWord(int which) const {
  const TSettLang_Language* language = App().Language ? App().Language->CurrentLanguage() : nullptr;
  const TSettLang_ShowName names = language ? language->ShowName : TSettLang_ShowName();
  return which == 0 ? names.Screen : which == 1 ? names.Spirit : names.Resource;
}

// Event rows show EventCellText. Empty values and rows that are not properties show their value,
// or the matching picture-list caption. CoordParentID shows "0 (screen word)" for 0 and the spirit
// word otherwise. SizeParentID shows the resource word when SizeCalcMode is "2", for example "5
// (resource word)". Colour rows show "none" when their alpha row (the name plus "A") holds "0",
// and ColorText otherwise.
QString TfrmPropList::DisplayText(const QTreeWidgetItem* item) const {
  if (!item) return QString();
  const QString value = item->text(colValue);
  const TPropRow row = RowOf(item);
  if (row.Kind == TPropRow::rkEvent) return EventCellText(row.Name, value);
  if (value.isEmpty() || row.Kind != TPropRow::rkProperty) {
    if (!value.isEmpty() && IsPictureList(EditorOf(item)))
      for (const auto& entry : PictureList(EditorOf(item)))
        if (QString::number(entry.second) == value) return entry.first;
    return value;
  }
  if (row.Name == QLatin1String("CoordParentID"))
    return QStringLiteral("%1 (%2)").arg(value, ShowWord(value == QLatin1String("0") ? 0 : 1));
  if (row.Name == QLatin1String("SizeParentID")) {
    const QString mode = ValueOf(QStringLiteral("SizeCalcMode"));
    const int word = mode == QLatin1String("2") ? 2 : value == QLatin1String("0") ? 0 : 1;
    return QStringLiteral("%1 (%2)").arg(value, ShowWord(word));
  }
  const QString editor = EditorOf(item);
  if (row.Rep == QLatin1String("er_Prop_Color")) {
    if (ValueOf(row.Name + QLatin1Char('A')) == QLatin1String("0")) return QStringLiteral("none");
    return ColorText(value.toInt());
  }
  if (IsPictureList(editor))
    for (const auto& entry : PictureList(editor))
      if (QString::number(entry.second) == value) return entry.first;
  return value;
}

// Looks in the properties first, then the events. A missing name gives an empty string, so tests
// such as mode == "2" are false.
QString TfrmPropList::ValueOf(const QString& name) const {
  const QTreeWidgetItem* item = FPropItems.value(name);
  if (!item) item = FEventItems.value(name);
  return item ? item->text(colValue) : QString();
}

// The maps are emptied together with the trees because they point at the items the trees delete.
void TfrmPropList::Clear() {
  treeProp->clear();
  treeEvent->clear();
  FPropItems.clear();
  FEventItems.clear();
}

// Adds the rows in order. A parent row must come before its children, because the parent is looked
// up in items; a missing parent puts the row at the top level. A repeated non-event name is
// skipped and the first row is kept. Event rows are always added, and a later one replaces the map
// entry. Values come from RowValue for the current selection.
void TfrmPropList::FillTree(QTreeWidget* tree, const QList<TPropRow>& rows,
                              QHash<QString, QTreeWidgetItem*>& items) {
  const QList<TKelUI*> objects = Selected();
  for (const TPropRow& row : rows) {
    if (row.Kind != TPropRow::rkEvent && items.contains(row.Name)) continue;
    QTreeWidgetItem* parent = row.Parent.isEmpty() ? nullptr : items.value(row.Parent);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(colCaption, row.Caption);
    item->setText(colValue, RowValue(objects, row));
    item->setText(colName, row.Name);
    item->setText(colShowType, QString::number(row.ShowType));
    item->setText(colShowTypeMulti, QString::number(row.ShowTypeWhenMultiSelect));
    item->setText(colDataType, QString::number(row.DataType));
    item->setText(colRep, row.Rep);
    item->setText(colRepMulti, row.RepWhenMultiSelect);
    if (tree == treeProp) item->setText(colProOrOpt, row.Kind == TPropRow::rkOption ? "1" : "0");
    item->setData(colCaption, kKindRole, int(row.Kind));
    item->setData(colCaption, kIsPropertyRole, row.IsProperty);
    item->setData(colCaption, kParentRole, row.Parent);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    items.insert(row.Name, item);
  }
}

// Rebuilds both trees from the current selection. The expanded rows and the focused row are
// remembered by name and restored after the refill. Painting is off while the items are replaced,
// and FUpdating blocks commits from editors closing during the clear.
void TfrmPropList::Rebuild() {
  pcProp->setTabsClosable(IsDocked());  // closing a tab hides the docked list
  FUpdating = true;
  // Remember the open rows and the focus of both trees.
  auto remember = [](QTreeWidget* tree, const QHash<QString, QTreeWidgetItem*>& items, QSet<QString>& expanded,
                     QString& focused) {
    for (auto it = items.cbegin(); it != items.cend(); ++it)
      if (it.value()->isExpanded()) expanded.insert(it.key());
    if (tree->currentItem()) focused = tree->currentItem()->text(colName);
  };
  QSet<QString> propOpen, eventOpen;
  QString propFocus, eventFocus;
  // The maps are empty before the first fill and after a project close. Then every property row
  // opens; otherwise only top-level property rows and previously open rows open.
  const bool first = FPropItems.isEmpty() && FEventItems.isEmpty();
  remember(treeProp, FPropItems, propOpen, propFocus);
  remember(treeEvent, FEventItems, eventOpen, eventFocus);
  treeProp->setUpdatesEnabled(false);
  treeEvent->setUpdatesEnabled(false);
  Clear();
  const QList<TKelUI*> objects = Selected();
  FSelectedCount = objects.size();
  FPropDelegate->SetCount(FSelectedCount);
  FEventDelegate->SetCount(FSelectedCount);
  FillTree(treeProp, CommonPropRows(objects), FPropItems);
  FillTree(treeEvent, EventRows(objects), FEventItems);
  for (auto it = FPropItems.cbegin(); it != FPropItems.cend(); ++it)
    if (first || propOpen.contains(it.key()) || it.value()->parent() == nullptr) it.value()->setExpanded(true);
  for (auto it = FEventItems.cbegin(); it != FEventItems.cend(); ++it)
    if (eventOpen.contains(it.key())) it.value()->setExpanded(true);
  if (QTreeWidgetItem* item = FPropItems.value(propFocus)) treeProp->setCurrentItem(item, colValue);
  if (QTreeWidgetItem* item = FEventItems.value(eventFocus)) treeEvent->setCurrentItem(item, colValue);
  UpdateSizeEditors();
  treeProp->setUpdatesEnabled(true);
  treeEvent->setUpdatesEnabled(true);
  FUpdating = false;
}

// With SizeCalcMode "1" (relative), the size-parent and relative-size rows and the width and
// height modes get the normal look and editable editors; otherwise they become read-only. Both the
// single and multi-select columns are overwritten, so EditorFor gives the same editor for any
// count. This runs after each fill and whenever SizeCalcMode is re-read or committed.
void TfrmPropList::UpdateSizeEditors() {
  QTreeWidgetItem* mode = FPropItems.value(QStringLiteral("SizeCalcMode"));
  if (!mode) return;
  const bool relative = mode->text(colValue) == QLatin1String("1");
  auto set = [this](const char* name, int look, const QString& editor) {
    QTreeWidgetItem* item = FPropItems.value(QLatin1String(name));
    if (!item) return;
    item->setText(colShowType, QString::number(look));
    item->setText(colShowTypeMulti, QString::number(look));
    item->setText(colRep, editor);
    item->setText(colRepMulti, editor);
  };
  const int look = relative ? sstNormal : sstReadOnly;
  const QString number = relative ? QStringLiteral("er_Prop_Integer") : QStringLiteral("er_Prop_ReadOnly");
  const QString calc = relative ? QStringLiteral("er_Prop_WidthHeightCalcMode")
                                : QStringLiteral("er_Prop_WidthHeightCalcModeReadOnly");
  for (const char* name : {"SizeParentID", "SizeRelaWidth", "SizeRelaHeight"}) set(name, look, number);
  for (const char* name : {"WidthCalcMode", "HeightCalcMode"}) set(name, look, calc);
}

// Re-reads the named rows' values for the current selection and skips unknown names. Only changed
// text is written. FUpdating is restored to its earlier value, so a call nested inside Rebuild
// leaves it set.
void TfrmPropList::RefreshItems(const QHash<QString, QTreeWidgetItem*>& items, const QStringList& names) {
  const QList<TKelUI*> objects = Selected();
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  for (const QString& name : names) {
    QTreeWidgetItem* item = items.value(name);
    if (!item) continue;
    const QString value = RowValue(objects, RowOf(item));
    if (item->text(colValue) != value) item->setText(colValue, value);
  }
  FUpdating = wasUpdating;
}

void TfrmPropList::RefreshProps(const QStringList& names) {
  RefreshItems(FPropItems, names);
  if (names.contains(QLatin1String("SizeCalcMode"))) UpdateSizeEditors();
  // A repaint is needed because display text depends on other rows, such as a colour's alpha or
  // SizeCalcMode.
  treeProp->viewport()->update();
}

void TfrmPropList::RefreshEvent(const QStringList& names) {
  RefreshItems(FEventItems, names);
  treeEvent->viewport()->update();
}

void TfrmPropList::RefreshAll() {
  // Re-reads every row in both maps without rebuilding the trees, so the set of rows stays as it
  // is.
  RefreshProps(FPropItems.keys());
  RefreshEvent(FEventItems.keys());
}

void TfrmPropList::SceneChanged(const TSceneChange& change) {
  // A reset can change the whole set of rows, so only a rebuild matches it.
  if (change.Kind == TSceneChange::Reset) {
    Rebuild();
    return;
  }
  const QList<TKelUI*> objects = Selected();
  bool touchesSelection = false;
  for (TKelUI* object : change.Objects)
    if (objects.contains(object)) {
      touchesSelection = true;
      break;
    }
  // Layers and groups in a change touch their spirits' rows (layer IDs, orders).
  if (!touchesSelection && change.Kind == TSceneChange::Property) return;
  // Setters move values along (dependants, colours and their parts), and IDs
  // and orders change with structure: re-read every row shown.
  RefreshAll();
}

// ---------------------------------------------------------------- editing

QList<TKelUI*> TfrmPropList::OrderedFor(const TPropRow& row) const {
  // The order in which the objects receive a value. Rows that are not properties, and ImgResID,
  // use selection order; BelongLayerID uses layer order; every other property goes parents first.
  if (!FDesign) return {};
  if (row.Kind != TPropRow::rkProperty) return FDesign->SelectedAsSelected();
  if (row.Name == QLatin1String("BelongLayerID")) return FDesign->SelectedByLayerOrder();
  if (row.Name == QLatin1String("ImgResID")) return FDesign->SelectedAsSelected();
  return FDesign->SelectedParentsFirst();
}

bool TfrmPropList::CommitValue(QTreeWidgetItem* item, const QString& text) {
  // Does nothing while values are being rewritten, without a design, or on read-only rows.
  if (!item || !FDesign || FUpdating) return false;
  if (IsReadOnly(item)) return false;
  const TPropRow row = RowOf(item);
  const QString name = row.Name;
  const bool isEvent = row.Kind == TPropRow::rkEvent;
  // The row's current text is passed as the old value with the new text, and result.Changed is
  // what the method returns.
  const TPropApplyResult result =
      ApplyRowText(*FDesign->Document(), OrderedFor(row), row, item->text(colValue), text);
  // An error is shown, but the rows are still re-read below, so they show whatever was applied.
  if (!result.Error.isEmpty()) ShowError(result.Error);
  // The row shows what was really applied (the item may have been rebuilt).
  if (isEvent)
    RefreshEvent({name});
  else
    RefreshAll();
  if (name == QLatin1String("SizeCalcMode")) UpdateSizeEditors();
  return result.Changed;
}

// Sets a row by name, looking in the properties first, then the events; an unknown name returns
// false.
bool TfrmPropList::SetValue(const QString& name, const QString& text) {
  QTreeWidgetItem* item = FPropItems.value(name);
  if (!item) item = FEventItems.value(name);
  return item && CommitValue(item, text);
}

// Event rows jump to the code of the first selected object. Picture lists step to the next entry
// and wrap: Boolean "1" sits at index 1, and (1+1)%2 gives index 0, so "0" is committed. A value
// with no entry (at = -1) picks the first entry. The list is never empty here, since IsPictureList
// required entries. Other editable rows open the editor.
void TfrmPropList::ValueDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const TPropRow row = RowOf(item);
  if (row.Kind == TPropRow::rkEvent) {
    const QList<TKelUI*> objects = Selected();
    if (!objects.isEmpty()) JumpToEventCode(objects.first(), row.Name);
    return;
  }
  const QString editor = EditorOf(item);
  if (IsPictureList(editor) && !IsReadOnly(item)) {
    const QList<QPair<QString, int>> list = PictureList(editor);
    int at = -1;
    for (int i = 0; i < list.size(); ++i)
      if (QString::number(list[i].second) == item->text(colValue)) at = i;
    CommitValue(item, QString::number(list[(at + 1) % list.size()].second));
    return;
  }
  if (!IsReadOnly(item)) item->treeWidget()->editItem(item, colValue);
}

// Runs a button editor's work. Event editors jump to the first selected object's code. Memo opens
// a text dialog and commits the edited text. Resource IDs ask FResourceIdPicker for an image or
// text ID and commit only a different ID. Without a picker nothing happens.
void TfrmPropList::EditorButton(QTreeWidgetItem* item) {
  if (!item || !FDesign) return;
  const TPropRow row = RowOf(item);
  const QString editor = EditorOf(item);
  const QString value = item->text(colValue);
  if (row.Kind == TPropRow::rkEvent || editor.startsWith(QLatin1String("er_Event"))) {
    const QList<TKelUI*> objects = Selected();
    if (!objects.isEmpty()) JumpToEventCode(objects.first(), row.Name);
  } else if (editor == QLatin1String("er_Prop_Memo")) {
    QString text = value;
    if (TdlgMemo::Execute(row.Caption, text, this)) CommitValue(item, text);
  } else if (editor == QLatin1String("er_Prop_ImgResID") || editor == QLatin1String("er_Prop_TxtResID")) {
    if (!FResourceIdPicker) return;
    int id = value.toInt();
    const QString kind = editor == QLatin1String("er_Prop_ImgResID") ? QStringLiteral("image") : QStringLiteral("text");
    if (FResourceIdPicker(kind, id, this) && QString::number(id) != value) CommitValue(item, QString::number(id));
  }
}

// Jumps through the document, then re-reads every event row so the cells show the document's
// values afterwards.
void TfrmPropList::JumpToEventCode(TKelUI* object, const QString& eventName) {
  if (!FDesign || !object) return;
  ::JumpToEventCode(*FDesign->Document(), object, eventName);
  RefreshEvent(FEventItems.keys());
}

// Returns whether the row exists; *value is true only when the row holds "1".
bool TfrmPropList::GetBoolRow(const QString& name, bool* value) const {
  const QTreeWidgetItem* item = FPropItems.value(name);
  if (value) *value = item && item->text(colValue) == QLatin1String("1");
  return item != nullptr;
}

// Makes the row current before committing "1" or "0"; a missing row is ignored.
void TfrmPropList::SetBoolRow(const QString& name, bool value) {
  QTreeWidgetItem* item = FPropItems.value(name);
  if (!item) return;
  treeProp->setCurrentItem(item, colValue);
  CommitValue(item, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Commits any editor open in either tree; unchanged text commits nothing.
void TfrmPropList::CommitEdits() {
  FPropDelegate->CommitCurrent();
  FEventDelegate->CommitCurrent();
}

// A new or opened project starts on the properties tab with freshly built lists.
void TfrmPropList::DoProjectNew() {
  pcProp->setCurrentIndex(0);
  Rebuild();
}

void TfrmPropList::DoProjectOpen(const QString&) {
  pcProp->setCurrentIndex(0);
  Rebuild();
}

// The maps are emptied here, so the next rebuild counts as a first fill and opens every property
// row.
void TfrmPropList::DoProjectClose() {
  TfrmBaseFloat::DoProjectClose();
  Clear();
}

// Tabs can be closed only while the window is docked. The lists are rebuilt only after creation,
// so picture-list captions pick up the new language.
void TfrmPropList::ApplyLanguage() {
  TfrmBaseFloat::ApplyLanguage();
  pcProp->setTabsClosable(IsDocked());
  if (Created()) Rebuild();
}
