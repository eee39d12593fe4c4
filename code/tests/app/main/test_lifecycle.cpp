#include <QAction>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "design/ui/uUIDesign.h"
#include "model/uKelProject.h"
#include "app/main/uMain.h"
#include "app/main/uMainController.h"
#include "app/main/uWorkWindows.h"
#include "app/uGlobals.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingHistory.h"

// The IDE end to end on a copy of the shipped program folder: the start-up
// project, edit, save, close, reopen from the history, refresh, and quitting.
namespace {

bool CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + path.mid(from.size());
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// Runs a command as the user would: only when it is enabled.
void Run(TfrmMain& main, const char* action) {
  main.UpdateActions();
  QAction* a = main.Action(action);
  QVERIFY2(a && a->isEnabled(), action);
  a->trigger();
}

QStringList ProjectFolders() {
  return QDir(ProgramDir() + "Projects").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

class TestMainLifecycle : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FProgram;
  TScopedScriptedMessages* FMsgs = nullptr;

 private slots:
  void initTestCase() {
    QVERIFY(CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE"), FProgram.path()));
    SetProgramDir(FProgram.path());
    CreateGlobals();
  }
  void cleanupTestCase() { FreeGlobals(); }
  void init() { FMsgs = new TScopedScriptedMessages; }
  void cleanup() { delete FMsgs; }

  void quittingAnUntouchedStartLeavesNothing() {
    {
      TfrmMain main;
      CreateWorkWindows(main);
      TMainController controller(main, NewProjectNameOf(main));
      main.show();
      QTRY_COMPARE(ProjectState(), psNew);
      QVERIFY(ProjectDir().startsWith(ProgramDir() + "Projects/"));
      QVERIFY(QDir(ProjectDir()).exists());
      QVERIFY(main.close());
    }
    QVERIFY(ProjectFolders().isEmpty());
    QCOMPARE(FMsgs->Count(TScriptedMessages::kYesNoCancel), 0);
  }

  void editSaveCloseReopenRefresh() {
    TfrmMain main;
    CreateWorkWindows(main);
    TMainController controller(main, NewProjectNameOf(main));
    main.show();
    QTRY_COMPARE(ProjectState(), psNew);
    auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
    QVERIFY(design);

    design->UpdateActions();
    design->actLayer_Add->trigger();
    QVERIFY(design->IsEdited());
    const QString dir = ProjectDir();
    Run(main, "actFile_Save");
    QCOMPARE(ProjectState(), psOpened);
    QVERIFY(QFile::exists(dir + "save/Project.xml"));
    QVERIFY(QFile::exists(dir + "index.html"));
    QCOMPARE(App().History->Folders().value(0), dir);

    Run(main, "actFile_Close");
    QCOMPARE(ProjectState(), psNone);
    QVERIFY(QDir(dir).exists());  // a saved project stays

    emit main.OpenProjectRequested(dir);
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), dir);
    QCOMPARE(design->Project()->OpenLayers().size(), 1);  // as it was open at close

    Run(main, "actRun_Refresh");
    for (const char* file : {"quolvex_Project.json", "quolvex_Layer.json", "quolvex_GroupList.json",
                             "quolvex_Object.json", "quolvex_data.js", "quolvex_data.min.js"})
      QVERIFY2(QFile::exists(dir + "output/" + file), file);
    QVERIFY(FMsgs->Errors().isEmpty());

    // An edit left unsaved: Cancel keeps the program running.
    design->UpdateActions();
    design->actLayer_Add->trigger();
    FMsgs->QueueAnswer(mrCancel);
    QVERIFY(!main.close());
    QCOMPARE(ProjectState(), psOpened);
    FMsgs->QueueAnswer(mrNo);
    QVERIFY(main.close());
    QCOMPARE(ProjectState(), psNone);
  }
};

QTEST_MAIN(TestMainLifecycle)
#include "test_lifecycle.moc"
