/*
 * Builds and runs the editor's options dialog over the main window's settings file. Editor-page
 * widgets get object names made from their settings keys ("chk" + key, "clr" + key); EditorCheck
 * and ColorBox find widgets by those names, and Ok turns the names back into keys. Each showing
 * calls Fill, which reads the file and lists the categorized actions with their shortcuts, while
 * FFilling keeps the shortcut editors from writing back into the list. Ok writes every field and
 * the Keyboard section and then applies the settings between BeginBusy and EndBusy; Recovery
 * restores the default file and refills.
 */
#include "editor/ui/uOptionsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/uEditorSettings.h"
#include "editor/uShortcutText.h"
#include "editor/uTextEncoding.h"
#include "editor/ui/uEditorDialogs.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uSettingBase.h"

namespace {
// Section of the language file for this dialog's captions, tab texts and column headers.
const char* const kSection = "OptionsDialog";
// Sections of the settings file; Keyboard holds one line per command, keyed by the action's object
// name.
const QString kEditor = QStringLiteral("Editor");
const QString kGeneral = QStringLiteral("General");
const QString kKeyboard = QStringLiteral("Keyboard");

// The check boxes of the Editor page; an absent key shows unchecked.
const char* const kChecks[] = {"AutoIndent",       "CodeFolding", "CodeFoldHint",    "HighlightActiveLine",
                               "ShowIndentGuides", "MatchSymbol", "DragDropEditing", "DropFiles",
                               "ShowGutter",       "ShowRightMargin", "ShowLineNumbers"};
// More options on the same page; an absent key shows what the editor applies.
const char* const kMoreChecks[] = {"WordWrap",     "TabsToSpaces",  "ShowSpecialChars", "TrimTrailingSpaces",
                                   "EnhanceHomeKey", "InsertMode",  "TabIndent",        "ScrollPastEOF",
                                   "ScrollPastEOL",  "ShowLeadingZeros", "ZeroStart"};
// A color setting's key and the value shown when the key is absent; the same value becomes the
// box's automatic value, which its context menu puts back.
struct TColorKey {
  const char* Key;
  quint32 Default;
};
const TColorKey kColors[] = {{"ActiveLineColor", kClYellow},
                             {"GutterColor", kClBtnFace},
                             {"FoldingBarColor", kClDefault},
                             {"FoldingBarLinesColor", kClDefault}};

// Returns the loaded TEditorOptions field for a kMoreChecks key by comparing names; any key not
// matched falls through to ZeroStart, so each new kMoreChecks entry needs its own branch here.
bool MoreDefault(const TEditorOptions& o, const QString& key) {
  if (key == QLatin1String("WordWrap")) return o.WordWrap;
  if (key == QLatin1String("TabsToSpaces")) return o.TabsToSpaces;
  if (key == QLatin1String("ShowSpecialChars")) return o.ShowSpecialChars;
  if (key == QLatin1String("TrimTrailingSpaces")) return o.TrimTrailingSpaces;
  if (key == QLatin1String("EnhanceHomeKey")) return o.EnhanceHomeKey;
  if (key == QLatin1String("InsertMode")) return o.InsertMode;
  if (key == QLatin1String("TabIndent")) return o.TabIndent;
  if (key == QLatin1String("ScrollPastEOF")) return o.ScrollPastEOF;
  if (key == QLatin1String("ScrollPastEOL")) return o.ScrollPastEOL;
  if (key == QLatin1String("ShowLeadingZeros")) return o.ShowLeadingZeros;
  return o.ZeroStart;
}
}  // namespace

// ---------------------------------------------------------------------------

TColorBox::TColorBox(quint32 automatic, QWidget* parent) : QPushButton(parent), FValue(automatic), FAutomatic(automatic) {
  setMinimumWidth(80);
  // The picker starts at ColorOfValue of the current value, with white passed as its fallback; a
  // cancelled picker gives an invalid color and the value stays.
  connect(this, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ColorOfValue(FValue, Qt::white), this);
    if (chosen.isValid()) SetValue(ValueOfColor(chosen));
  });
}

void TColorBox::SetValue(quint32 value) {
  FValue = value;
  const QColor shown = ColorOfValue(value);
  // Hex text such as "#FFFF00" is shown only for a value that maps to a color, has no top-byte
  // bits and is neither kClNone nor kClDefault; every other value is named by ColorText.
  setText(shown.isValid() && !(value & 0xFF000000u) && value != kClNone && value != kClDefault
              ? shown.name().toUpper()
              : TEditorSettings::ColorText(value));
  QPalette pal = palette();
  // Without a color the palette resets to a default QPalette and background filling turns off, so
  // the button looks plain.
  if (shown.isValid()) pal.setColor(QPalette::Button, shown);
  else pal = QPalette();
  setPalette(pal);
  setAutoFillBackground(shown.isValid());
}

void TColorBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The single entry is named after the automatic value; choosing it restores that value, while
  // dismissing the menu changes nothing.
  QAction* reset = menu.addAction(TEditorSettings::ColorText(FAutomatic));
  if (menu.exec(event->globalPos()) == reset) SetValue(FAutomatic);
}

// ---------------------------------------------------------------------------

TOptionsDialog::TOptionsDialog(TfrmMain_edit& window)
    : QDialog(&window, Qt::Dialog | Qt::WindowStaysOnTopHint), FWindow(window) {
  setObjectName(QStringLiteral("OptionsDialog"));
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  // Tab order matters: ApplyLanguage renames tabs by index 0 to 2 from kPages.
  FPages->addTab(BuildGeneral(), QStringLiteral("General"));
  FPages->addTab(BuildEditor(), QStringLiteral("Editor"));
  FPages->addTab(BuildKeyboard(), QStringLiteral("Keyboard && Mouse"));
  layout->addWidget(FPages);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  QPushButton* recovery = buttons->addButton(QStringLiteral("Recovery"), QDialogButtonBox::ResetRole);
  recovery->setObjectName(QStringLiteral("btnRecovery"));
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, &TOptionsDialog::Ok);
  // Cancel only hides; on the next show Fill reloads from the settings, so unsaved edits are lost.
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  connect(recovery, &QPushButton::clicked, this, &TOptionsDialog::Recovery);
  // Runs after the pages are built because it also sets the font button's text.
  ApplyLanguage();
}

QWidget* TOptionsDialog::BuildGeneral() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto label = [page](const char* name, const char* text) {
    auto* l = new QLabel(QLatin1String(text), page);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  FLanguage = new QComboBox(page);
  FLanguage->setObjectName(QStringLiteral("cmbLanguage"));
  FDocType = new QComboBox(page);
  FDocType->setObjectName(QStringLiteral("cmbDocType"));
  FEncoding = new QComboBox(page);
  FEncoding->setObjectName(QStringLiteral("cmbEncoding"));
  // The items follow EncodingNames order; Fill selects by the stored index, and Ok writes
  // EncodingIndex of the shown text.
  FEncoding->addItems(TEncodedText::EncodingNames());
  form->addRow(label("lblLanguage", "Language"), FLanguage);
  form->addRow(label("lblDocType", "Default document type"), FDocType);
  form->addRow(label("lblEncoding", "Default encoding"), FEncoding);
  return page;
}

QWidget* TOptionsDialog::BuildEditor() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0, col = 0;
  // Places boxes two per row: col goes 0, 1, then wraps to 0 and row grows. With 11 + 11 keys, 22
  // boxes fill rows 0 to 10, ending with row 11 and col 0.
  auto addCheck = [&](const char* key) {
    auto* box = new QCheckBox(QLatin1String(key), page);
    box->setObjectName(QStringLiteral("chk") + QLatin1String(key));
    FChecks << box;
    grid->addWidget(box, row, col);
    if (++col == 2) {
      col = 0;
      ++row;
    }
  };
  for (const char* key : kChecks) addCheck(key);
  for (const char* key : kMoreChecks) addCheck(key);
  // An odd count leaves the last row half full; this moves the color rows below it. With 22 boxes
  // col is 0 and nothing changes.
  if (col) ++row;
  auto label = [page](const QString& name, const QString& text) {
    auto* l = new QLabel(text, page);
    l->setObjectName(name);
    return l;
  };
  // Each color takes a row: label in column 0, button in column 1.
  for (const TColorKey& c : kColors) {
    auto* box = new TColorBox(c.Default, page);
    box->setObjectName(QStringLiteral("clr") + QLatin1String(c.Key));
    FColors << box;
    grid->addWidget(label(QStringLiteral("lbl") + QLatin1String(c.Key), QLatin1String(c.Key)), row, 0);
    grid->addWidget(box, row++, 1);
  }
  FFoldStyle = new QComboBox(page);
  FFoldStyle->setObjectName(QStringLiteral("cmbFoldingButtonStyle"));
  FFoldStyle->addItems({QStringLiteral("Square"), QStringLiteral("Ellipse")});
  grid->addWidget(label(QStringLiteral("lblFoldingButtonStyle"), QStringLiteral("Folding buttons")), row, 0);
  grid->addWidget(FFoldStyle, row++, 1);
  FTabWidth = new QSpinBox(page);
  FTabWidth->setObjectName(QStringLiteral("speTabWidth"));
  FTabWidth->setRange(1, 8);
  grid->addWidget(label(QStringLiteral("lblTabWidth"), QStringLiteral("Tab width")), row, 0);
  grid->addWidget(FTabWidth, row++, 1);
  FMargin = new QSpinBox(page);
  FMargin->setObjectName(QStringLiteral("speRightMargin"));
  FMargin->setRange(0, 150);
  grid->addWidget(label(QStringLiteral("lblRightMargin"), QStringLiteral("Right margin")), row, 0);
  grid->addWidget(FMargin, row++, 1);
  FFont = new QPushButton(page);
  FFont->setObjectName(QStringLiteral("btnFont"));
  connect(FFont, &QPushButton::clicked, this, &TOptionsDialog::ChooseFont);
  // The font button spans both columns; its text is set by SetEditorFont.
  grid->addWidget(FFont, row++, 0, 1, 2);
  return page;
}

QWidget* TOptionsDialog::BuildKeyboard() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FShortcuts = new QTreeWidget(page);
  FShortcuts->setObjectName(QStringLiteral("lvShortcuts"));
  FShortcuts->setColumnCount(2);
  FShortcuts->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Shortcut")});
  FShortcuts->setRootIsDecorated(false);
  FShortcuts->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(FShortcuts);
  auto* row = new QHBoxLayout;
  FCtrl = new QCheckBox(QStringLiteral("Ctrl"), page);
  FCtrl->setObjectName(QStringLiteral("chkCtrl"));
  FShift = new QCheckBox(QStringLiteral("Shift"), page);
  FShift->setObjectName(QStringLiteral("chkShift"));
  FAlt = new QCheckBox(QStringLiteral("Alt"), page);
  FAlt->setObjectName(QStringLiteral("chkAlt"));
  FKey = new QComboBox(page);
  FKey->setObjectName(QStringLiteral("cmbKey"));
  FKey->addItems(TShortcutText::KeyNames());
  for (QWidget* w : {static_cast<QWidget*>(FCtrl), static_cast<QWidget*>(FShift), static_cast<QWidget*>(FAlt),
                     static_cast<QWidget*>(FKey)})
    row->addWidget(w);
  row->addStretch();
  layout->addLayout(row);
  connect(FShortcuts, &QTreeWidget::currentItemChanged, this, &TOptionsDialog::ShortcutRowChanged);
  // Every modifier toggle and key change recomposes the current row's shortcut through
  // ShortcutBoxChanged.
  for (QCheckBox* box : {FCtrl, FShift, FAlt}) connect(box, &QCheckBox::toggled, this, &TOptionsDialog::ShortcutBoxChanged);
  connect(FKey, &QComboBox::currentIndexChanged, this, &TOptionsDialog::ShortcutBoxChanged);
  return page;
}

void TOptionsDialog::ApplyLanguage() {
  const TEditorLanguage& lang = FWindow.Language();
  ApplyDialogLanguage(this, lang, QLatin1String(kSection));
  static const char* const kPages[] = {"tsGeneral", "tsEditor", "tsKeyboard"};
  // Tab texts change only when the language has a caption; the headers change only when both
  // column captions exist.
  for (int i = 0; i < 3; ++i) {
    const QString text = lang.Caption(QLatin1String(kSection), QLatin1String(kPages[i]));
    if (!text.isEmpty()) FPages->setTabText(i, text);
  }
  const QString command = lang.Caption(QLatin1String(kSection), QStringLiteral("colCommand"));
  const QString shortcut = lang.Caption(QLatin1String(kSection), QStringLiteral("colShortcut"));
  if (!command.isEmpty() && !shortcut.isEmpty()) FShortcuts->setHeaderLabels({command, shortcut});
  // Before the first Fill, FFontName is empty and the window's editor options give the font;
  // afterwards the chosen font is kept across a language change.
  SetEditorFont(FFontName.isEmpty() ? FWindow.EditorOptions().FontName : FFontName,
                FFontName.isEmpty() ? FWindow.EditorOptions().FontSize : FFontSize);
}

QCheckBox* TOptionsDialog::EditorCheck(const QString& key) const {
  // Linear search by object name; null for a key not in kChecks or kMoreChecks, which Fill
  // dereferences without checking.
  for (QCheckBox* box : FChecks)
    if (box->objectName() == QStringLiteral("chk") + key) return box;
  return nullptr;
}

TColorBox* TOptionsDialog::ColorBox(const QString& key) const {
  for (TColorBox* box : FColors)
    if (box->objectName() == QStringLiteral("clr") + key) return box;
  return nullptr;
}

void TOptionsDialog::SetEditorFont(const QString& name, int size) {
  FFontName = name;
  FFontSize = size;
  const QString format = FWindow.Str(esFontButton);
  // A missing format falls back to "%1, %2", e.g. "Courier New" at 10 shows "Courier New, 10".
  FFont->setText((format.isEmpty() ? QStringLiteral("%1, %2") : format).arg(name).arg(size));
}

void TOptionsDialog::ChooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, QFont(FFontName, FFontSize), this, windowTitle(),
                                            QFontDialog::MonospacedFonts);
  // pointSize is -1 for a pixel-sized font, so qMax keeps the size at least 1.
  if (ok) SetEditorFont(chosen.family(), qMax(1, chosen.pointSize()));
}

void TOptionsDialog::showEvent(QShowEvent* event) {
  // Fields are refilled before the base class shows the dialog, so each showing reflects the
  // current file.
  Fill();
  QDialog::showEvent(event);
}

void TOptionsDialog::Fill() {
  // Stops the shortcut editors' signals from rewriting rows while fields are set.
  FFilling = true;
  const TEditorSettings& s = FWindow.Settings();
  const TGeneralOptions general = TGeneralOptions::Load(s);
  FLanguage->clear();
  for (const auto& language : FWindow.LanguageList()) FLanguage->addItem(language.first);
  FLanguage->setCurrentText(general.ActiveLanguage);
  FDocType->clear();
  FDocType->addItem(FWindow.Str(esUnknownType));
  for (int n = 0; n < TDocTypes::kCount; ++n) FDocType->addItem(FWindow.DocTypes().Type(n).Name);
  const int type = general.DefaultDocumentType;
  // Item 0 is the unknown-type entry and types follow from item 1. Only stored types 0 and 1 are
  // selected, as items 1 and 2; any other value, -1 included, selects item 0, which Ok writes back
  // as -1.
  FDocType->setCurrentIndex(type == 0 || type == 1 ? type + 1 : 0);
  // Clamps an out-of-range stored encoding to the first or last entry.
  FEncoding->setCurrentIndex(qBound(0, general.DefaultDocumentEncode, kEncodingCount - 1));

  const TEditorOptions options = TEditorOptions::Load(s);
  // kChecks boxes read the file with false for absent keys, while kMoreChecks boxes take the
  // loaded TEditorOptions values, so absent keys show what the editor applies.
  for (const char* key : kChecks) EditorCheck(QLatin1String(key))->setChecked(s.ReadBool(kEditor, QLatin1String(key), false));
  for (const char* key : kMoreChecks)
    EditorCheck(QLatin1String(key))->setChecked(MoreDefault(options, QLatin1String(key)));
  for (const TColorKey& c : kColors) ColorBox(QLatin1String(c.Key))->SetValue(s.ReadColor(kEditor, QLatin1String(c.Key), c.Default));
  FFoldStyle->setCurrentIndex(qBound(0, options.FoldingButtonStyle, 1));
  // Absent keys show a tab width of 4 and a margin of 80.
  FTabWidth->setValue(s.ReadInteger(kEditor, QStringLiteral("TabWidth"), 4));
  FMargin->setValue(s.ReadInteger(kEditor, QStringLiteral("RightMarginPosition"), 80));
  SetEditorFont(options.FontName, options.FontSize);

  FShortcuts->clear();
  for (QAction* action : FWindow.CategorizedActions()) {
    QString caption = action->text();
    // Mnemonic ampersands are dropped, e.g. "&Save" lists as "Save"; the object name kept in
    // UserRole is the key Ok writes.
    caption.remove(QLatin1Char('&'));
    auto* item = new QTreeWidgetItem(FShortcuts, {caption, TShortcutText::ToText(action->shortcut())});
    item->setData(0, Qt::UserRole, action->objectName());
  }
  // No row is current after clearing, so these resets change no row.
  FKey->setCurrentIndex(0);
  FCtrl->setChecked(false);
  FShift->setChecked(false);
  FAlt->setChecked(false);
  FFilling = false;
}

// Splits the row's shortcut into the editors: modifiers by substring, key as the text after the
// last '+'. "Ctrl+Shift+F3" checks Ctrl and Shift and selects "F3"; "F5" has no '+' and is looked
// up whole; an unknown key selects item 0.
void TOptionsDialog::ShortcutRowChanged() {
  QTreeWidgetItem* item = FShortcuts->currentItem();
  if (!item) return;
  const QString text = item->text(1);
  // FFilling stops the toggles below from recomposing and rewriting this row.
  FFilling = true;
  FCtrl->setChecked(text.contains(QLatin1String("Ctrl")));
  FShift->setChecked(text.contains(QLatin1String("Shift")));
  FAlt->setChecked(text.contains(QLatin1String("Alt")));
  const int index = FKey->findText(text.mid(text.lastIndexOf(QLatin1Char('+')) + 1));
  FKey->setCurrentIndex(index < 0 ? 0 : index);
  FFilling = false;
}

void TOptionsDialog::ShortcutBoxChanged() {
  QTreeWidgetItem* item = FShortcuts->currentItem();
  if (FFilling || !item) return;
  // When the key combo's text is empty the modifiers are cleared too, so a row never keeps
  // modifiers without a key.
  if (FKey->currentText().isEmpty()) {
    FFilling = true;
    FCtrl->setChecked(false);
    FShift->setChecked(false);
    FAlt->setChecked(false);
    FFilling = false;
  }
  item->setText(1, TShortcutText::Compose(FCtrl->isChecked(), FShift->isChecked(), FAlt->isChecked(), FKey->currentText()));
}

void TOptionsDialog::Ok() {
  FWindow.BeginBusy();
  TEditorSettings& s = FWindow.Settings();
  s.WriteString(kGeneral, QStringLiteral("ActiveLanguage"), FLanguage->currentText());
  // Item 0, the unknown entry, is written as -1, matching Fill's mapping.
  s.WriteInteger(kGeneral, QStringLiteral("DefaultDocumentType"), FDocType->currentIndex() - 1);
  s.WriteInteger(kGeneral, QStringLiteral("DefaultDocumentEncode"), TEncodedText::EncodingIndex(FEncoding->currentText()));
  // mid(3) strips the "chk" or "clr" prefix back to the settings key.
  for (QCheckBox* box : FChecks) s.WriteBool(kEditor, box->objectName().mid(3), box->isChecked());
  for (TColorBox* box : FColors) s.WriteColor(kEditor, box->objectName().mid(3), box->Value());
  s.WriteInteger(kEditor, QStringLiteral("FoldingButtonStyle"), FFoldStyle->currentIndex());
  s.WriteInteger(kEditor, QStringLiteral("TabWidth"), FTabWidth->value());
  s.WriteString(kEditor, QStringLiteral("FontName"), FFontName);
  s.WriteInteger(kEditor, QStringLiteral("FontSize"), FFontSize);
  s.WriteInteger(kEditor, QStringLiteral("RightMarginPosition"), FMargin->value());
  // Starts from the section's existing lines, so lines of commands not listed stay; each listed
  // command's line is then set by its object name.
  QStringList keys = s.SectionValues(kKeyboard);
  for (int i = 0; i < FShortcuts->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = FShortcuts->topLevelItem(i);
    // An empty shortcut drops the line: no key is no shortcut.
    SetValueOfKey(keys, item->data(0, Qt::UserRole).toString(), item->text(1));
  }
  s.WriteSection(kKeyboard, keys);
  // false: document types are not read again.
  FWindow.ApplySettings(false);
  FWindow.EndBusy();
}

// Fill runs after RecoverSettings so the fields show the restored file.
void TOptionsDialog::Recovery() {
  FWindow.BeginBusy();
  FWindow.RecoverSettings();
  Fill();
  FWindow.EndBusy();
}
