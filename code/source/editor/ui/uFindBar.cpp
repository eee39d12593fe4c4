/*
 * A find bar below the editor tabs that searches the main window's current document as the user
 * types. Edits and option toggles call Search with fromSelectionStart, so the match under the
 * cursor is refined in place. Enter, the arrow buttons and Shift+Enter call FindNext, which
 * searches on from the caret. Search builds a fresh TTextSearch from the text and the three check
 * boxes and runs TEditorSearch::FindNext with wrapping. ShowState then records the outcome in
 * FFound and colours the line edit.
 */
#include "editor/ui/uFindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "editor/uTextSearch.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uEditorSearch.h"
#include "editor/ui/uFrmMainEdit.h"

TFindBar::TFindBar(TfrmMain_edit& window, QWidget* parent) : QWidget(parent), FWindow(window) {
  setObjectName(QStringLiteral("FindBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(QStringLiteral("edtFindBar"));
  FEdit->setClearButtonEnabled(true);
  FPrev = new QToolButton(this);
  FPrev->setArrowType(Qt::UpArrow);
  FNext = new QToolButton(this);
  FNext->setArrowType(Qt::DownArrow);
  FCase = new QCheckBox(this);
  FCase->setObjectName(QStringLiteral("chkBarCase"));
  FWhole = new QCheckBox(this);
  FWhole->setObjectName(QStringLiteral("chkBarWhole"));
  FRegExp = new QCheckBox(this);
  FRegExp->setObjectName(QStringLiteral("chkBarRegExp"));
  FClose = new QToolButton(this);
  FClose->setText(QStringLiteral("x"));
  FClose->setAutoRaise(true);
  layout->addWidget(FEdit, 1);
  for (QWidget* w : {static_cast<QWidget*>(FPrev), static_cast<QWidget*>(FNext), static_cast<QWidget*>(FCase),
                     static_cast<QWidget*>(FWhole), static_cast<QWidget*>(FRegExp), static_cast<QWidget*>(FClose)})
    layout->addWidget(w);
  // textEdited fires only for user edits, not for the setText calls in Open, so opening the bar
  // does not start a search by itself.
  connect(FEdit, &QLineEdit::textEdited, this, [this] { Search(true, false); });
  connect(FEdit, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
  connect(FNext, &QToolButton::clicked, this, [this] { FindNext(false); });
  connect(FPrev, &QToolButton::clicked, this, [this] { FindNext(true); });
  // Changing an option re-runs the search from the selection start, just as typing does.
  for (QCheckBox* box : {FCase, FWhole, FRegExp})
    connect(box, &QCheckBox::toggled, this, [this] { Search(true, false); });
  // Closing gives focus back to the current editor, if there is one.
  connect(FClose, &QToolButton::clicked, this, [this] {
    hide();
    if (TDocument* doc = FWindow.CurrentDocument()) doc->Editor()->setFocus();
  });
  // The bar starts hidden; Open shows it.
  ApplyLanguage();
  hide();
}

void TFindBar::ApplyLanguage() {
  const TEditorLanguage& lang = FWindow.Language();
  // A caption missing from the language file falls back to a short symbol, so the check boxes
  // never go blank; the placeholder and the tooltips have no fallback.
  auto caption = [&](const char* control, const QString& fallback) {
    const QString text = lang.Caption(QStringLiteral("FindBar"), QLatin1String(control));
    return text.isEmpty() ? fallback : text;
  };
  FCase->setText(caption("chkBarCase", QStringLiteral("Aa")));
  FWhole->setText(caption("chkBarWhole", QStringLiteral("\"ab\"")));
  FRegExp->setText(caption("chkBarRegExp", QStringLiteral(".*")));
  FEdit->setPlaceholderText(lang.Caption(QStringLiteral("FindBar"), QStringLiteral("edtFindBar")));
  FPrev->setToolTip(lang.Caption(QStringLiteral("FindBar"), QStringLiteral("btnBarPrev")));
  FNext->setToolTip(lang.Caption(QStringLiteral("FindBar"), QStringLiteral("btnBarNext")));
}

void TFindBar::Open() {
  if (TDocument* doc = FWindow.CurrentDocument()) {
    TEditorEx* e = doc->Editor();
    // A selection within one line fills the field. With no selection and an empty field, the word
    // at the caret fills it instead. In any other case the previous text stays.
    const QString selected = e->SelectedLineText();
    if (!selected.isEmpty()) FEdit->setText(selected);
    else if (!e->HasSelection() && FEdit->text().isEmpty()) FEdit->setText(e->WordAtCaret());
  }
  show();
  FEdit->setFocus();
  // Selecting all lets the next keystroke replace the old search text.
  FEdit->selectAll();
}

void TFindBar::keyPressEvent(QKeyEvent* event) {
  // Escape acts like the close button, including handing focus back to the editor.
  if (event->key() == Qt::Key_Escape) {
    FClose->click();
    return;
  }
  // Shift with Return or Enter searches backwards; other keys go to the base handler.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
    FindNext(true);
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returns the outcome Search left in FFound; an empty field or no document counts as found.
bool TFindBar::FindNext(bool backwards) {
  Search(false, backwards);
  return FFound;
}

void TFindBar::Search(bool fromSelectionStart, bool backwards) {
  TDocument* doc = FWindow.CurrentDocument();
  // An empty field or no document clears the not-found look without showing a message.
  if (!doc || FEdit->text().isEmpty()) {
    ShowState(true, QString());
    return;
  }
  TTextSearch engine;
  QString error;
  // The engine is built anew on each search from the current text and option boxes. A pattern that
  // fails to prepare shows the error text and leaves the selection untouched.
  if (!engine.Prepare(FEdit->text(), {FCase->isChecked(), FWhole->isChecked(), FRegExp->isChecked()}, &error)) {
    ShowState(false, FWindow.Str(esBadRegExp).arg(FEdit->text(), error));
    return;
  }
  TEditorEx* e = doc->Editor();
  if (fromSelectionStart) {
    // Typing refines the match where it stands instead of moving on.
    const int start = static_cast<int>(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    // With the selection collapsed to its start, a forward search finds the same place again while
    // it still matches. For example, typing c after ab keeps the selection on abc instead of
    // jumping past it.
    e->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, start);
  }
  // The search always wraps, so a match anywhere in the document is found.
  const bool found = TEditorSearch::FindNext(e, engine, backwards, true);
  ShowState(found, found ? QString() : FWindow.Str(esNotFound).arg(FEdit->text()));
}

void TFindBar::ShowState(bool found, const QString& message) {
  FFound = found;
  // An empty style sheet restores the default look; a failed search gets a coloured background.
  FEdit->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
  // A message stays for 4000 ms. Successful searches pass an empty message and leave the status
  // bar as it was.
  if (!message.isEmpty()) FWindow.ShowStatusMessage(message, QColor(), false, 4000, QColor(221, 0, 0));
}
