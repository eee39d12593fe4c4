/*
 * Builds the Go to Line and encoding dialogs in code and fills their texts from a language file by
 * object name. Each dialog gets named OK and Cancel buttons. Each also has an Execute method that
 * resets its control, runs the dialog modally and turns the answer into a number, 0 or -1 when
 * cancelled.
 */
#include "editor/ui/uEditorDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/uEditorLanguage.h"
#include "editor/uTextEncoding.h"

void ApplyDialogLanguage(QWidget* dialog, const TEditorLanguage& language, const QString& section) {
  const QString title = language.Text(section, QStringLiteral("Caption"));
  if (!title.isEmpty()) dialog->setWindowTitle(title);
  // Only named widgets take a text. An empty entry keeps the built-in text. Only buttons (check
  // and radio boxes included), labels and group boxes are set; other widgets are passed over.
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    if (child->objectName().isEmpty()) continue;
    const QString text = language.Caption(section, child->objectName());
    if (text.isEmpty()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(child)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(child)) label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(child)) group->setTitle(text);
  }
}

namespace {
// OK and Cancel, named so that the language file reaches them.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // These object names are the keys the language file uses for the two buttons.
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
}  // namespace

// ---------------------------------------------------------------------------

TdlgGoToLine::TdlgGoToLine(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("dlgGoToLine"));
  auto* layout = new QVBoxLayout(this);
  FLabel = new QLabel(QStringLiteral("Line:"), this);
  FLabel->setObjectName(QStringLiteral("lblLine"));
  FEdit = new QLineEdit(QStringLiteral("1"), this);
  FEdit->setObjectName(QStringLiteral("edtLine"));
  FButtons = OkCancel(this);
  layout->addWidget(FLabel);
  layout->addWidget(FEdit);
  layout->addWidget(FButtons);
  setModal(true);
}

void TdlgGoToLine::ApplyLanguage(const TEditorLanguage& language) {
  ApplyDialogLanguage(this, language, QStringLiteral("GoToLineDialog"));
}

int TdlgGoToLine::Line() const {
  bool ok = false;
  const int line = FEdit->text().trimmed().toInt(&ok);
  // Surrounding blanks are ignored: " 12 " gives 12, while "abc" or an empty field gives 1.
  // Negative numbers pass through as typed.
  return ok ? line : 1;
}

int TdlgGoToLine::Execute() {
  FEdit->setText(QStringLiteral("1"));
  // Selected so that the first digit typed replaces the default "1".
  FEdit->selectAll();
  FEdit->setFocus();
  return exec() == QDialog::Accepted ? Line() : 0;
}

// ---------------------------------------------------------------------------

TdlgEncode::TdlgEncode(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("dlgEncode"));
  auto* layout = new QVBoxLayout(this);
  FLabel = new QLabel(QStringLiteral("Encoding:"), this);
  FLabel->setObjectName(QStringLiteral("lblEncode"));
  FCombo = new QComboBox(this);
  FCombo->setObjectName(QStringLiteral("cmbEncode"));
  FCombo->addItems(TEncodedText::EncodingNames());
  FButtons = OkCancel(this);
  layout->addWidget(FLabel);
  layout->addWidget(FCombo);
  layout->addWidget(FButtons);
  setModal(true);
}

void TdlgEncode::ApplyLanguage(const TEditorLanguage& language) {
  ApplyDialogLanguage(this, language, QStringLiteral("EncodeDialog"));
}

int TdlgEncode::Execute(int current) {
  // Out of range, -1 included, shows no choice; OK with no choice then returns -1.
  FCombo->setCurrentIndex(current >= 0 && current < kEncodingCount ? current : -1);
  if (exec() != QDialog::Accepted || FCombo->currentIndex() < 0) return -1;
  // The chosen name is turned back into an index by EncodingIndex rather than taken from the combo
  // row.
  return TEncodedText::EncodingIndex(FCombo->currentText());
}
