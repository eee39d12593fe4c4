/*
 * A modal editor for a block of text: a title label above a plain-text editor with no wrapping and
 * both scroll bars always shown, plus Clear, OK and Cancel buttons. Execute builds the dialog,
 * fills it, runs it, and copies the text back only when it closes with OK.
 */
#include "resources/ui/uDlgMemo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgMemo::TdlgMemo(QWidget* parent) : TfrmBaseDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  lblTitle = new QLabel(this);
  lblTitle->setObjectName("lblTitle");
  memo = new QPlainTextEdit(this);
  memo->setObjectName("memo");
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(lblTitle);
  layout->addWidget(memo);
  auto* buttons = new QHBoxLayout;
  auto* clear = new QPushButton(tr("Clear"), this);
  clear->setObjectName("btnClear");
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("btnOK");
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(clear);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Clear empties the editor without closing the dialog.
  connect(clear, &QPushButton::clicked, memo, &QPlainTextEdit::clear);
  // Execute treats only result 1 as acceptance. Cancel's 2, like any other result, leaves the
  // caller's text as it was.
  connect(ok, &QPushButton::clicked, this, [this] { Done(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { Done(2); });
  resize(420, 300);
  FinishCreate();
}

void TdlgMemo::SetContent(const QString& title, const QString& text) {
  lblTitle->setText(title);
  memo->setPlainText(text);
  // The whole text is selected and focused, so typing replaces it.
  memo->selectAll();
  memo->setFocus();
}

bool TdlgMemo::Execute(const QString& title, QString& text, QWidget* parent) {
  TdlgMemo dlg(parent);
  dlg.SetContent(title, text);
  if (dlg.Exec() != 1) return false;
  // The memo's lines joined with line breaks.
  text = dlg.memo->toPlainText();
  return true;
}
