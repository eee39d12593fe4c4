#pragma once
// The message and question dialog through which the program talks to the
// user, and the message sink that routes the program's messages to it and
// to the wait window.
#include <QList>
#include <QRect>
#include <QStringList>

#include "shell/uMessages.h"
#include "shell/ui/uBaseDialog.h"

class QLabel;
class QPushButton;
class QStackedWidget;

// Geometry of the message dialog for a given text and button row; kept
// apart from the widgets so that it can be checked on its own.
struct TMessageLayout {
  int PanelWidth = 200;
  int PanelHeight = 0;
  int OuterWidth = 0;   // panel + the frame of the window
  int OuterHeight = 0;  // panel + the frame and title bar
  QList<QRect> Labels;  // one per text line
  QList<QRect> Buttons;  // left to right

  // `lineSizes` are the text sizes of the lines; `buttonSizes` the buttons,
  // left to right (one, two or three).
  static TMessageLayout Compute(const QList<QSize>& lineSizes, const QList<QSize>& buttonSizes);
};

class TdlgMessage : public TfrmBaseDialog {
  Q_OBJECT
 public:
  enum TPage { pgInfo, pgError, pgQuestion, pgChangeID };
  // Button sets, left to right; the first one is the default.
  enum TButtons { btOk, btYesNo, btYesNoCancel, btChangeID };

  TdlgMessage(TPage page, TButtons buttons, const QStringList& lines, QWidget* parent = nullptr);

  // The five questions; each shows the dialog modally.
  static void ShowMsg(const QStringList& lines);
  static void ShowError(const QStringList& lines);
  static bool AskYesNo(const QStringList& lines);
  static int AskYesNoCancel(const QStringList& lines);  // 6 Yes, 7 No, 2 Cancel
  static int AskChangeID(const QStringList& lines);     // 1 Overwrite, 2 Exchange, 3 Cancel

  TPage Page() const { return FPage; }
  const TMessageLayout& Layout() const { return FLayout; }
  QList<QPushButton*> Buttons() const { return FButtons; }
  QList<QLabel*> Labels() const { return FLabels; }
  QWidget* PagePanel(TPage page) const;

 private:
  QPushButton* AddButton(QWidget* panel, const char* name, const QString& caption, int result);
  TPage FPage;
  QStackedWidget* FPages;
  QList<QPushButton*> FButtons;
  QList<QLabel*> FLabels;
  TMessageLayout FLayout;
};

// The IDE's message sink: questions through TdlgMessage, wait notices
// through TfrmWait.
class TDialogMessages : public TMessageSink {
 public:
  void ShowMsg(const QStringList& lines) override { TdlgMessage::ShowMsg(lines); }
  void ShowError(const QStringList& lines) override { TdlgMessage::ShowError(lines); }
  bool AskYesNo(const QStringList& lines) override { return TdlgMessage::AskYesNo(lines); }
  int AskYesNoCancel(const QStringList& lines) override { return TdlgMessage::AskYesNoCancel(lines); }
  int AskChangeID(const QStringList& lines) override { return TdlgMessage::AskChangeID(lines); }
  void ShowWaiting(const QString& text) override;
  void SetWaitingText(const QString& text) override;
  void ShowProgress(const QString& text, int maximum) override;
  void StepProgress(const QString& text, int step) override;
  void CloseWait() override;
};
