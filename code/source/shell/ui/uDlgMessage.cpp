/*
 * Modal message boxes for information, errors, yes/no questions and the ID-change question. The
 * constructor builds one page per kind, each with its standard picture, and adds the text lines
 * and buttons to the chosen page. After FinishCreate it measures them and places them by hand with
 * TMessageLayout::Compute, a pure function of the line and button sizes. Static helpers run a
 * dialog and return its button result. TDialogMessages forwards the wait and progress calls to
 * TfrmWait.
 */
#include "shell/ui/uDlgMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

#include "shell/ui/uWait.h"

namespace {

// Lines start right of the 32-pixel picture at x 16, the first at y 24, each 16 pixels below the
// one before.
constexpr int kLabelLeft = 64;
constexpr int kLabelTop = 24;
constexpr int kLineStep = 16;
constexpr int kButtonGap = 8;
constexpr int kButtonMargin = 16;  // least air between the button row and the panel edge
const QSize kButtonSize(75, 25);

// Indexed by TPage value, so the order must follow the enum.
const char* const kPageNames[] = {"tabInfo", "tabError", "tabQuestion", "tabChangeID"};

QStyle::StandardPixmap PictureOf(TdlgMessage::TPage page) {
  switch (page) {
    case TdlgMessage::pgInfo: return QStyle::SP_MessageBoxInformation;
    case TdlgMessage::pgError: return QStyle::SP_MessageBoxCritical;
    case TdlgMessage::pgQuestion: return QStyle::SP_MessageBoxQuestion;
    case TdlgMessage::pgChangeID: return QStyle::SP_MessageBoxWarning;
  }
  return QStyle::SP_MessageBoxInformation;
}

// Builds the dialog on the stack and returns the result of the button that closed it.
int Run(TdlgMessage::TPage page, TdlgMessage::TButtons buttons, const QStringList& lines) {
  TdlgMessage dialog(page, buttons, lines);
  return dialog.Exec();
}

}  // namespace

TMessageLayout TMessageLayout::Compute(const QList<QSize>& lineSizes,
                                       const QList<QSize>& buttonSizes) {
  TMessageLayout l;
  l.PanelWidth = 200;
  l.PanelHeight = int(lineSizes.size()) * kLineStep + 80;
  for (int i = 0; i < lineSizes.size(); ++i) {
    const QRect label(QPoint(kLabelLeft, kLabelTop + kLineStep * i), lineSizes.at(i));
    l.Labels.append(label);
    const int right = label.x() + label.width();
    if (right + 30 > l.PanelWidth) l.PanelWidth = right + 20;
  }
  // The button row must fit as well: three standard buttons need more than
  // the 200 pixels a short message starts with.
  int row = 2 * kButtonMargin + kButtonGap * qMax(0, int(buttonSizes.size()) - 1);
  for (const QSize& size : buttonSizes) row += size.width();
  if (l.PanelWidth < row) l.PanelWidth = row;
  l.OuterWidth = l.PanelWidth + 4;
  l.OuterHeight = l.PanelHeight + 30;
  const int top = l.PanelHeight - 40;
  const int half = l.PanelWidth / 2;
  auto at = [top](int left, const QSize& size) { return QRect(QPoint(left, top), size); };
  if (buttonSizes.size() == 1) {
    l.Buttons.append(at((l.PanelWidth - buttonSizes[0].width()) / 2, buttonSizes[0]));
  } else if (buttonSizes.size() == 2) {
    l.Buttons.append(at(half - 4 - buttonSizes[0].width(), buttonSizes[0]));
    l.Buttons.append(at(half + 4, buttonSizes[1]));
  } else if (buttonSizes.size() == 3) {
    const int midLeft = (l.PanelWidth - buttonSizes[1].width()) / 2;
    l.Buttons.append(at(midLeft - kButtonGap - buttonSizes[0].width(), buttonSizes[0]));
    l.Buttons.append(at(midLeft, buttonSizes[1]));
    l.Buttons.append(at(midLeft + buttonSizes[1].width() + kButtonGap, buttonSizes[2]));
  }
  return l;
}

TdlgMessage::TdlgMessage(TPage page, TButtons buttons, const QStringList& lines, QWidget* parent)
    : TfrmBaseDialog(parent), FPage(page), FPages(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("dlgMessage"));
  // One page per kind, each with its picture; only the chosen one is shown.
  for (int i = 0; i <= pgChangeID; ++i) {
    auto* panel = new QWidget(FPages);
    panel->setObjectName(QLatin1String(kPageNames[i]));
    auto* picture = new QLabel(panel);
    // Skipping the first three characters turns "tabInfo" into "imgInfo".
    picture->setObjectName(QStringLiteral("img") + QLatin1String(kPageNames[i] + 3));
    picture->setPixmap(style()->standardIcon(PictureOf(TPage(i))).pixmap(32, 32));
    picture->setGeometry(16, 20, 32, 32);
    FPages->addWidget(panel);
  }
  // TPage values index the stack directly, in the order the pages were added.
  QWidget* panel = FPages->widget(page);
  FPages->setCurrentWidget(panel);

  for (const QString& line : lines) {
    auto* label = new QLabel(line, panel);
    label->setTextFormat(Qt::PlainText);
    // Paths and addresses in a message can be copied to open them by hand.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Labels are kept in line order, so FLayout.Labels[i] belongs to line i.
    FLabels.append(label);
  }

  switch (buttons) {
    case btOk:
      AddButton(panel, "btnOK", tr("OK"), 0);
      break;
    case btYesNo:
      AddButton(panel, "btnYes", tr("Yes"), mrYes);
      AddButton(panel, "btnNo", tr("No"), mrNo);
      break;
    case btYesNoCancel:
      AddButton(panel, "btnYes", tr("Yes"), mrYes);
      AddButton(panel, "btnNo", tr("No"), mrNo);
      AddButton(panel, "btnCancel", tr("Cancel"), mrCancel);
      break;
    case btChangeID:
      AddButton(panel, "btnExchange", tr("Exchange"), mrExchange);
      AddButton(panel, "btnOverwrite", tr("Overwrite"), mrOverwrite);
      AddButton(panel, "btnCancelID", tr("Cancel"), mrCancelID);
      // Dismissing the question must not change anything: the close box
      // and Escape mean Cancel here, not Exchange.
      SetCloseResult(mrCancelID);
      break;
  }
  SetDefaultButton(FButtons.first());
  FinishCreate();  // button captions may come from the language table

  // Sizes are taken after FinishCreate so that the measured label texts are the final ones.
  QList<QSize> lineSizes, buttonSizes;
  for (QLabel* label : FLabels) lineSizes.append(label->sizeHint());
  for (QPushButton* button : FButtons) buttonSizes.append(button->size());
  FLayout = TMessageLayout::Compute(lineSizes, buttonSizes);
  for (int i = 0; i < FLabels.size(); ++i) FLabels[i]->setGeometry(FLayout.Labels[i]);
  for (int i = 0; i < FButtons.size(); ++i) FButtons[i]->setGeometry(FLayout.Buttons[i]);
  FPages->setGeometry(0, 0, FLayout.PanelWidth, FLayout.PanelHeight);
  // Qt sizes the client area; the frame around it belongs to the window system.
  setFixedSize(FLayout.PanelWidth, FLayout.PanelHeight);
}

// Each button closes the dialog with its own result; buttons are placed later by FLayout, so only
// the size is set here.
QPushButton* TdlgMessage::AddButton(QWidget* panel, const char* name, const QString& caption,
                                    int result) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(QLatin1String(name));
  button->resize(kButtonSize);
  connect(button, &QPushButton::clicked, this, [this, result] { Done(result); });
  FButtons.append(button);
  return button;
}

QWidget* TdlgMessage::PagePanel(TPage page) const { return FPages->widget(page); }

void TdlgMessage::ShowMsg(const QStringList& lines) { Run(pgInfo, btOk, lines); }
void TdlgMessage::ShowError(const QStringList& lines) { Run(pgError, btOk, lines); }
// Every result other than Yes, including closing the window, gives false.
bool TdlgMessage::AskYesNo(const QStringList& lines) {
  return Run(pgQuestion, btYesNo, lines) == mrYes;
}
int TdlgMessage::AskYesNoCancel(const QStringList& lines) {
  return Run(pgQuestion, btYesNoCancel, lines);
}
int TdlgMessage::AskChangeID(const QStringList& lines) {
  return Run(pgChangeID, btChangeID, lines);
}

void TDialogMessages::ShowWaiting(const QString& text) { TfrmWait::ShowWaiting(text); }
void TDialogMessages::SetWaitingText(const QString& text) { TfrmWait::SetWaitingText(text); }
void TDialogMessages::ShowProgress(const QString& text, int maximum) {
  TfrmWait::ShowProgress(text, maximum);
}
void TDialogMessages::StepProgress(const QString& text, int step) {
  TfrmWait::StepProgress(text, step);
}
void TDialogMessages::CloseWait() { TfrmWait::CloseWait(); }
