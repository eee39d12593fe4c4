/*
 * Qt Test cases for the shell's dialogs: message-box geometry computed from line and button sizes,
 * the answer each question returns for every way of leaving it, the shared wait window's
 * lifecycle, how version notes are assembled and when the version dialog appears at start, and
 * which folders the project chooser accepts. Modal dialogs are driven by a zero-delay timer queued
 * before the blocking call. The timer finds the visible dialog among the top-level widgets and
 * acts on it. Tests that change process-wide state (program folder, App().Version, the wait
 * window) restore it before returning.
 */
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "shell/uAppContext.h"
#include "shell/uSettingVersion.h"
#include "shell/ui/uAbout.h"
#include "shell/ui/uDlgMessage.h"
#include "shell/ui/uDlgOpenPrj.h"
#include "shell/ui/uDlgVersion.h"
#include "shell/ui/uWait.h"

namespace {

// Joins the lines with CRLF and ends the last one with CRLF too. A failed open is recorded as a
// test failure but only leaves this helper, not the calling test.
void WriteLines(const QString& path, const QStringList& lines) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(lines.join("\r\n").toUtf8() + "\r\n");
}

// Runs `action` on the message dialog once it is shown.
void WhenShown(std::function<void(TdlgMessage*)> action) {
  // A zero-delay timer fires only once an event loop runs, which here is the modal loop of the
  // dialog opened right after it is queued. If no message dialog is visible at that moment, the
  // action is never run. The return stops at the first visible one.
  QTimer::singleShot(0, [action] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<TdlgMessage*>(w); dlg && dlg->isVisible()) return action(dlg);
  });
}

// Gives nullptr when no button has that object name. The caller dereferences the result directly,
// so it must pass a name the dialog really has.
QPushButton* ButtonNamed(TdlgMessage* dlg, const QString& name) {
  for (QPushButton* b : dlg->Buttons())
    if (b->objectName() == name) return b;
  return nullptr;
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT
 private slots:
  // The expected widths follow 64 plus the widest line plus 20 once that exceeds the 200 minimum:
  // 400 gives 484 and 500 gives 584. Width 106 ends at 170, which with 20 added is still under
  // 200. Height is 96 for one line and grows 16 per extra line, so three lines give 128.
  void layoutGeometry_data() {
    QTest::addColumn<QList<int>>("lineWidths");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("panelHeight");
    // Label right edge = 64 + width.
    QTest::newRow("one short line") << QList<int>{50} << 1 << 200 << 96;
    QTest::newRow("three lines are 32 taller") << QList<int>{50, 50, 50} << 1 << 200 << 128;
    QTest::newRow("30 inside keeps 200") << QList<int>{106} << 1 << 200 << 96;
    QTest::newRow("long line widens") << QList<int>{400} << 1 << 484 << 96;
    QTest::newRow("widest line counts") << QList<int>{300, 500, 100} << 2 << 584 << 128;
    QTest::newRow("three buttons fit") << QList<int>{50} << 3 << 273 << 96;
  }
  // Every line is 13 high and every button 75 by 25. The outer size adds a 4-wide and 30-high
  // frame to the panel. The button row's top sits 40 above the panel's bottom.
  void layoutGeometry() {
    QFETCH(QList<int>, lineWidths);
    QFETCH(int, buttons);
    QFETCH(int, panelWidth);
    QFETCH(int, panelHeight);
    QList<QSize> lines;
    for (int w : lineWidths) lines << QSize(w, 13);
    const QList<QSize> buttonSizes(buttons, QSize(75, 25));
    const TMessageLayout l = TMessageLayout::Compute(lines, buttonSizes);
    QCOMPARE(l.PanelWidth, panelWidth);
    QCOMPARE(l.PanelHeight, panelHeight);
    QCOMPARE(l.OuterWidth, panelWidth + 4);
    QCOMPARE(l.OuterHeight, panelHeight + 30);
    // Labels stack 16 apart from y 24, so the third line starts at (64, 56).
    for (int i = 0; i < lines.size(); ++i)
      QCOMPARE(l.Labels[i].topLeft(), QPoint(64, 24 + 16 * i));
    for (const QRect& b : l.Buttons) {
      QCOMPARE(b.top(), panelHeight - 40);
      QVERIFY(b.left() >= 0 && b.right() < panelWidth);  // the whole row is visible
    }
  }

  // One button is centred: (200 - 75) / 2 = 62. Two buttons leave 8 between them split around the
  // middle at 100, so they end at 96 and start at 104. With three buttons the middle one is
  // centred at (484 - 75) / 2 = 204, and the others sit 8 away: the first at 121 and the third at
  // 287.
  void buttonPlacement() {
    const QSize bs(75, 25);
    const TMessageLayout one = TMessageLayout::Compute({QSize(10, 13)}, {bs});
    QCOMPARE(one.Buttons[0].left(), (200 - 75) / 2);
    const TMessageLayout two = TMessageLayout::Compute({QSize(10, 13)}, {bs, bs});
    QCOMPARE(two.Buttons[0].left() + 75, 100 - 4);  // Yes ends 4 before the middle
    QCOMPARE(two.Buttons[1].left(), 100 + 4);
    const TMessageLayout three = TMessageLayout::Compute({QSize(400, 13)}, {bs, bs, bs});
    const int mid = (484 - 75) / 2;
    QCOMPARE(three.Buttons[1].left(), mid);
    QCOMPARE(three.Buttons[0].left() + 75, mid - 8);
    QCOMPARE(three.Buttons[2].left(), mid + 75 + 8);
  }

  // The second of two labels lands at y 24 + 16 = 40. The dialog itself takes the panel size, not
  // the outer size that includes the frame. After show, only the panel of the page passed to the
  // constructor is visible.
  void dialogShowsOnlyItsPage() {
    TdlgMessage dlg(TdlgMessage::pgError, TdlgMessage::btOk, {"a", "b"});
    QCOMPARE(dlg.Labels().size(), 2);
    QCOMPARE(dlg.Labels()[1]->geometry().topLeft(), QPoint(64, 40));
    QCOMPARE(dlg.size(), QSize(dlg.Layout().PanelWidth, dlg.Layout().PanelHeight));
    dlg.show();
    QVERIFY(dlg.PagePanel(TdlgMessage::pgError)->isVisible());
    QVERIFY(!dlg.PagePanel(TdlgMessage::pgInfo)->isVisible());
    QVERIFY(!dlg.PagePanel(TdlgMessage::pgQuestion)->isVisible());
  }

  // Answers of the questions for each way of leaving the dialog.
  void answers_data() {
    QTest::addColumn<int>("kind");  // 0 YesNo, 1 YesNoCancel, 2 ChangeID
    QTest::addColumn<QString>("how");  // a button name, "enter" or "close"
    QTest::addColumn<int>("expected");
    // AskYesNo returns a bool, mapped to 1 or 0 here. The other two questions return the integer
    // codes listed per row. Enter picks Yes or Exchange, and the close box answers like No, Cancel
    // or Cancel respectively.
    QTest::newRow("yes/no: Yes") << 0 << "btnYes" << 1;
    QTest::newRow("yes/no: No") << 0 << "btnNo" << 0;
    QTest::newRow("yes/no: Enter is Yes") << 0 << "enter" << 1;
    QTest::newRow("yes/no: close box is No") << 0 << "close" << 0;
    QTest::newRow("yes/no/cancel: Yes") << 1 << "btnYes" << 6;
    QTest::newRow("yes/no/cancel: No") << 1 << "btnNo" << 7;
    QTest::newRow("yes/no/cancel: Cancel") << 1 << "btnCancel" << 2;
    QTest::newRow("yes/no/cancel: close box") << 1 << "close" << 2;
    QTest::newRow("change ID: Overwrite") << 2 << "btnOverwrite" << 1;
    QTest::newRow("change ID: Exchange") << 2 << "btnExchange" << 2;
    QTest::newRow("change ID: Cancel") << 2 << "btnCancelID" << 3;
    QTest::newRow("change ID: Enter is Exchange") << 2 << "enter" << 2;
    QTest::newRow("change ID: close box changes nothing") << 2 << "close" << 3;
  }
  // The reaction must be queued before the Ask call, because the Ask call blocks in the dialog's
  // modal loop until the queued action ends it. The result stays -1 if kind matches none of the
  // three.
  void answers() {
    QFETCH(int, kind);
    QFETCH(QString, how);
    QFETCH(int, expected);
    WhenShown([how](TdlgMessage* dlg) {
      if (how == "enter")
        QTest::keyClick(dlg, Qt::Key_Return);
      else if (how == "close")
        dlg->close();
      else
        ButtonNamed(dlg, how)->click();
    });
    TDialogMessages sink;
    int result = -1;
    if (kind == 0) result = sink.AskYesNo({"question"}) ? 1 : 0;
    if (kind == 1) result = sink.AskYesNoCancel({"question"});
    if (kind == 2) result = sink.AskChangeID({"l1", "l2", "l3", "l4"});
    QCOMPARE(result, expected);
  }

  // The static calls all act on one shared window. Before it exists, SetWaitingText and
  // StepProgress do nothing and create nothing. ShowWaiting creates it at height 74, and later
  // calls reuse that window and only replace the text.
  void waitWindow() {
    TfrmWait::SetWaitingText("nobody");  // no window: nothing happens
    TfrmWait::StepProgress("nobody", 1);
    QVERIFY(!TfrmWait::Instance());

    TfrmWait::ShowWaiting("first");
    TfrmWait* w = TfrmWait::Instance();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->height(), 74);
    TfrmWait::ShowWaiting("second");
    QCOMPARE(TfrmWait::Instance(), w);  // reused
    QCOMPARE(w->Text(), QString("second"));
    TfrmWait::SetWaitingText("third");
    QCOMPARE(w->Text(), QString("third"));

    // Each Animate call steps the visible image down by one and wraps from 0 to 5, so six calls
    // from 0 give 5, 4, 3, 2, 1 and 0.
    QList<int> order{w->VisibleImage()};
    for (int i = 0; i < 6; ++i) {
      w->Animate();
      order << w->VisibleImage();
    }
    QCOMPARE(order, QList<int>({0, 5, 4, 3, 2, 1, 0}));

    // ShowProgress switches the same window to its progress page, which is 94 high. Each
    // StepProgress adds its step to the value and replaces the text, so two steps of 1 give 2.
    TfrmWait::ShowProgress("work", 3);
    QCOMPARE(TfrmWait::Instance(), w);
    QVERIFY(w->OnProgressPage());
    QCOMPARE(w->height(), 94);
    TfrmWait::StepProgress("step", 1);
    TfrmWait::StepProgress("step 2", 1);
    QCOMPARE(w->ProgressValue(), 2);
    QCOMPARE(w->Text(), QString("step 2"));
    TfrmWait::CloseWait();
    QVERIFY(!TfrmWait::Instance());
    TfrmWait::CloseWait();  // twice is harmless
  }

  // The user may close the notice while an operation still reports to it.
  void waitClosedByUser() {
    TfrmWait::ShowProgress("work", 5);
    TfrmWait::Instance()->close();
    // Delivers pending deferred deletions so that a window deleted after closing is gone before
    // Instance is checked. The later calls must then do nothing, because no window is left for
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!TfrmWait::Instance());
    TfrmWait::StepProgress("later", 1);
    TfrmWait::SetWaitingText("later");
    TfrmWait::CloseWait();
  }

  // With no VersionList.txt the result is empty and found is false. Versions are read in list
  // order and output newest first, with one blank line between notes. A version without a note
  // file, such as 1.1, is skipped.
  void versionNotesNewestFirst() {
    QTemporaryDir dir;
    const QString v = dir.path() + "/";
    QVERIFY(!TdlgVersion::NotesLines(v).size());
    bool found = true;
    TdlgVersion::NotesLines(v, &found);
    QVERIFY(!found);
    WriteLines(v + "VersionList.txt", {"1.0", "1.1", "1.2"});
    WriteLines(v + "1.0.txt", {"old"});
    WriteLines(v + "1.2.txt", {"new a", "new b"});  // 1.1 has no note file
    QCOMPARE(TdlgVersion::NotesLines(v, &found), QStringList({"new a", "new b", "", "old"}));
    QVERIFY(found);
  }

  // A note in the interface language replaces the plain note of its version;
  // versions without one keep the plain note.
  void versionNotesInTheInterfaceLanguage() {
    QTemporaryDir dir;
    const QString v = dir.path() + "/";
    WriteLines(v + "VersionList.txt", {"1.0", "1.1"});
    WriteLines(v + "1.0.txt", {"old"});
    WriteLines(v + "1.1.txt", {"new"});
    QVERIFY(QDir().mkpath(v + "Chinese"));
    WriteLines(v + "Chinese/1.1.txt", {"新"});
    QCOMPARE(TdlgVersion::NotesLines(v, nullptr, "Chinese"), QStringList({"新", "", "old"}));
    QCOMPARE(TdlgVersion::NotesLines(v, nullptr, "English"), QStringList({"new", "", "old"}));
    QCOMPARE(TdlgVersion::NotesLines(v), QStringList({"new", "", "old"}));
  }

  // Shown at start only while asked for and while the version's note
  // exists; the check box, offered only then, stops it for good.
  void versionDialogAtStart() {
    // Points the program folder at a temporary one whose Version.ini asks for AutoShow.
    // ShouldShowAtStart also needs the current version's note file. A TdlgVersion built with true
    // hides the stop box, and StoreChoice then leaves the setting alone. One built with false
    // shows the box, and a checked box clears AutoShow.
    QTemporaryDir dir;
    SetProgramDir(dir.path());
    QDir().mkpath(dir.path() + "/Version");
    WriteLines(dir.path() + "/Version/Version.ini", {"[Version]", "Version=2.1", "AutoShow=1"});
    WriteLines(dir.path() + "/Version/VersionList.txt", {"2.1"});
    TSettingVersion version(dir.path() + "/Version/Version.ini");
    App().Version = &version;
    QVERIFY(!TdlgVersion::ShouldShowAtStart());  // no note for 2.1 yet
    WriteLines(dir.path() + "/Version/2.1.txt", {"notes"});
    QVERIFY(TdlgVersion::ShouldShowAtStart());
    {
      TdlgVersion byUser(true);
      // isVisibleTo is used because the dialog is never shown; isVisible would be false either
      // way.
      QVERIFY(!byUser.StopCheck()->isVisibleTo(&byUser));
      byUser.StopCheck()->setChecked(true);
      byUser.StoreChoice();
      QVERIFY(version.GetAutoShow());  // the user's own visit changes nothing
    }
    TdlgVersion atStart(false);
    QVERIFY(atStart.StopCheck()->isVisibleTo(&atStart));
    QCOMPARE(atStart.NotesText(), QString("notes"));
    atStart.StopCheck()->setChecked(true);
    atStart.StoreChoice();
    QVERIFY(!version.GetAutoShow());
    QVERIFY(!TdlgVersion::ShouldShowAtStart());
    QCOMPARE(TfrmAbout().VersionText(), QString("V2.1"));
    // version is a local, so App().Version must not keep pointing at it after the test. The
    // program folder is reset for the tests that follow.
    App().Version = nullptr;
    SetProgramDir(QString());
  }

  // Only folders below the projects folder that hold a project (of either
  // format) can be chosen, and the tree marks them.
  void openProjectAcceptsProjectFolders_data() {
    // Projects2/Game holds a project and is marked, but it is refused because it lies outside the
    // projects folder despite sharing its name prefix. Projects/Old counts only through
    // output/quolvex_Project.json. A save folder marks the current format.
    QTest::addColumn<QString>("folder");  // below the temporary folder
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("marked");  // as a project
    QTest::newRow("the projects folder") << "Projects" << false << false;
    QTest::newRow("a project") << "Projects/Game1" << true << true;
    QTest::newRow("an older project") << "Projects/Old" << true << true;
    QTest::newRow("a plain folder") << "Projects/Plain" << false << false;
    QTest::newRow("inside a project") << "Projects/Game1/save" << false << false;
    QTest::newRow("a project beside, same prefix") << "Projects2/Game" << false << true;
    QTest::newRow("missing") << "Projects/Missing" << false << false;
  }
  void openProjectAcceptsProjectFolders() {
    QFETCH(QString, folder);
    QFETCH(bool, accepted);
    QFETCH(bool, marked);
    QTemporaryDir dir;
    for (const char* made : {"/Projects/Game1/save", "/Projects/Old/output", "/Projects/Plain",
                             "/Projects2/Game/save"})
      QDir().mkpath(dir.path() + made);
    WriteLines(dir.path() + "/Projects/Old/output/quolvex_Project.json", {"{}"});
    // The dialog is rooted at the projects folder: its tree row reads "Projects" and has no
    // siblings. PlaceBelow keeps x and puts y 30 below the rectangle's bottom, so 50 + 22 + 30 =
    // 102.
    TdlgOpenPrj dlg(dir.path() + "/Projects/");
    const QString path = dir.path() + "/" + folder;
    QCOMPARE(dlg.Accepts(path), accepted);
    QCOMPARE(!ProjectFolderHint(path).isEmpty(), marked);
    const QModelIndex root = dlg.IndexOf(dir.path() + "/Projects");
    QCOMPARE(root.data().toString(), QString("Projects"));
    QCOMPARE(dlg.Tree()->model()->rowCount(dlg.Tree()->rootIndex()), 1);  // nothing beside it
    QCOMPARE(TdlgOpenPrj::PlaceBelow(QRect(100, 50, 60, 22)), QPoint(100, 50 + 22 + 30));
  }

  // OK follows the row the user picks in the tree, not only folders chosen
  // by code; the next dialog starts at the project chosen last.
  void openProjectOkFollowsTheClickedRow() {
    QTemporaryDir dir;
    const QString root = dir.path() + "/Projects";
    QDir().mkpath(root + "/Game1/save");
    QDir().mkpath(root + "/Game2/save");
    {
      TdlgOpenPrj dlg(root + "/");
      QVERIFY(!dlg.OkButton()->isEnabled());
      QCOMPARE(dlg.SelectedFolder(), root);
      dlg.Tree()->setCurrentIndex(dlg.IndexOf(root + "/Game2"));
      QVERIFY(dlg.OkButton()->isEnabled());
      QVERIFY(dlg.IndexOf(root + "/Game2").data(Qt::FontRole).value<QFont>().bold());
      dlg.Tree()->setCurrentIndex(dlg.IndexOf(root));
      QVERIFY(!dlg.OkButton()->isEnabled());
      dlg.Tree()->setCurrentIndex(dlg.IndexOf(root + "/Game2"));
      dlg.OkButton()->click();
      QCOMPARE(dlg.Result(), int(TfrmBaseSelectDir::mrOK));
      QCOMPARE(dlg.Chosen(), root + "/Game2");
    }
    TdlgOpenPrj again(root + "/");
    QCOMPARE(again.SelectedFolder(), root + "/Game2");
    QVERIFY(again.OkButton()->isEnabled());
  }

  // "Open any folder" reaches projects kept elsewhere; its choice is the
  // dialog's result.
  void openAnyFolderChoosesProjectsElsewhere() {
    QTemporaryDir dir;
    const QString elsewhere = dir.path() + "/Elsewhere/Game";
    QDir().mkpath(elsewhere + "/save");
    QDir().mkpath(dir.path() + "/Projects");
    TdlgOpenPrj dlg(dir.path() + "/Projects/");
    QVERIFY(!dlg.Accepts(elsewhere));
    QTimer::singleShot(0, [elsewhere] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* any = qobject_cast<TdlgOpenAnyPrj*>(w); any && any->isVisible()) {
          QVERIFY(!any->Accepts(QFileInfo(elsewhere).path()));
          any->SelectFolder(elsewhere);
          QVERIFY(any->OkButton()->isEnabled());
          any->OkButton()->click();
        }
    });
    dlg.OpenAnyButton()->click();
    QCOMPARE(dlg.Result(), int(TfrmBaseSelectDir::mrOK));
    QCOMPARE(dlg.Chosen(), elsewhere);
    TdlgOpenAnyPrj next;  // starts where the last choice was
    QCOMPARE(next.SelectedFolder(), elsewhere);
  }
};

// A full QApplication is needed because these tests create widgets.
QTEST_MAIN(TestDialogs)
#include "test_dialogs_ui.moc"
