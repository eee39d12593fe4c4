#include <QAction>
#include <QDirIterator>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>
#include <memory>

#include "design/ui/uUIDesign.h"
#include "model/uKelProject.h"
#include "model/uSceneDocument.h"
#include "resources/ui/uFrmResProp.h"
#include "resources/ui/uFrmResText.h"
#include "shell/uSettingLanguage.h"
#include "app/main/uMain.h"
#include "app/main/uMainController.h"
#include "app/main/uWorkWindows.h"
#include "app/uGlobals.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingHistory.h"
#include "common/copy_tree.h"

// The IDE end to end on a copy of the shipped program folder: the start-up
// project, edit, save, close, reopen from the history, refresh, and quitting.
namespace {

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

// The main window as start-up makes it: work windows, controller, shown.
struct TStudio {
  TStudio() {
    CreateWorkWindows(main);
    controller = std::make_unique<TMainController>(main, NewProjectNameOf(main));
    main.show();
  }
  TfrmUIDesign* Design() const {
    return qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
  }
  TfrmMain main;
  std::unique_ptr<TMainController> controller;
};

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

  // A demo opens as the user's copy in the projects folder, ready to run,
  // with its menu item checked; the shipped demo stays as it was. When the
  // user keeps the open project (Cancel), no copy is left behind.
  void demoOpensAsACopy() {
    TfrmMain main;
    CreateWorkWindows(main);
    TMainController controller(main, NewProjectNameOf(main));
    main.show();
    QTRY_COMPARE(ProjectState(), psNew);
    const QString started = ProjectDir();
    QAction* demo = nullptr;
    for (QAction* item : main.MenuDemo()->actions())
      if (item->isVisible() && item->isEnabled()) demo = item;
    QVERIFY(demo);
    const QString shipped = demo->toolTip();
    const QByteArray shippedSettings = [&] {
      QFile f(shipped + "Project.txt");
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList before = ProjectFolders();

    auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
    design->UpdateActions();
    design->actLayer_Add->trigger();
    FMsgs->QueueAnswer(mrCancel);
    demo->trigger();
    QCOMPARE(ProjectDir(), started);
    QCOMPARE(ProjectFolders(), before);

    FMsgs->QueueAnswer(mrNo);
    demo->trigger();
    const QString copy = ProgramDir() + "Projects/" + QDir(shipped).dirName() + "/";
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), copy);
    emit main.MenuDemo()->aboutToShow();
    QVERIFY(demo->isChecked());
    Run(main, "actRun_Refresh");
    QVERIFY(QFile::exists(copy + "output/quolvex_data.js"));
    QVERIFY2(FMsgs->Errors().isEmpty(), qPrintable(FMsgs->Errors().join('\n')));
    main.UpdateActions();
    QVERIFY(main.Action("actRun_Run")->isEnabled());
    QFile settings(shipped + "Project.txt");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), shippedSettings);

    Run(main, "actFile_Close");
    emit main.MenuDemo()->aboutToShow();
    QVERIFY(!demo->isChecked());
    QVERIFY(QDir(copy).exists());  // the copy is the user's project now
  }

  // "run FOLDER" opens that project instead of a new one; a folder that
  // cannot be opened is reported and the user still gets a new project.
  void commandLineFolderOpensAtStart() {
    QTemporaryDir outside;
    const QString game = outside.path() + "/Game/";
    QVERIFY(QDir().mkpath(game));
    QVERIFY(CopyTree(ProgramDir() + "Demos/StarCatch", game));
    {
      TfrmMain main;
      CreateWorkWindows(main);
      TMainController controller(main, NewProjectNameOf(main));
      controller.SetStartFolder(game);
      main.show();
      QTRY_COMPARE(ProjectState(), psOpened);
      QCOMPARE(ProjectDir(), game);
      FMsgs->QueueAnswer(mrNo);
      QVERIFY(main.close());
    }
    {
      TfrmMain main;
      CreateWorkWindows(main);
      TMainController controller(main, NewProjectNameOf(main));
      controller.SetStartFolder(outside.path() + "/Missing");
      main.show();
      QTRY_COMPARE(ProjectState(), psNew);
      QCOMPARE(FMsgs->Count(TScriptedMessages::kError), 1);
      QVERIFY(main.close());
    }
  }

  // Undo and Redo: in the Edit menu, on the tool bar and in the canvas popup,
  // on Ctrl+Z and Ctrl+Y, enabled only with something to undo, saying what.
  void undoAndRedoFollowTheSavedStep() {
    TStudio studio;
    TfrmMain& main = studio.main;
    QTRY_COMPARE(ProjectState(), psNew);
    auto* design = studio.Design();
    QAction* undo = design->actEdit_Undo;
    QAction* redo = design->actEdit_Redo;
    for (QMenu* menu : {main.MenuEdit(), design->pmUIDesign})
      QVERIFY(menu->actions().contains(undo) && menu->actions().contains(redo));
    QVERIFY(main.ShortcutToolBar()->findChild<QToolButton*>("btnUndo"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->text(), GetMsg("Edit_Undo"));

    design->UpdateActions();
    design->actLayer_Add->trigger();
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), GetMsg("Edit_Undo") + " " + GetMsg("Undo_AddLayer"));
    Run(main, "actFile_Save");
    QVERIFY(!design->IsEdited());
    QVERIFY(!main.IsProjectEdited());

    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier);  // back before the saved step
    QCOMPARE(design->Project()->RealLayerCount(), 0);
    QVERIFY(design->IsEdited());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), GetMsg("Edit_Redo") + " " + GetMsg("Undo_AddLayer"));
    QTest::keyClick(&main, Qt::Key_Y, Qt::ControlModifier);  // the saved step again
    QCOMPARE(design->Project()->RealLayerCount(), 1);
    QVERIFY(!design->IsEdited());
    QTest::keyClick(&main, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing to redo
    QCOMPARE(design->Project()->RealLayerCount(), 1);

    Run(main, "actFile_Close");
    QCOMPARE(design->Document()->UndoStack()->count(), 0);
    QVERIFY(!undo->isEnabled());
  }

  // Save takes a value still being typed into a property row.
  void saveTakesTheValueBeingTyped() {
    TStudio studio;
    TfrmMain& main = studio.main;
    QTRY_COMPARE(ProjectState(), psNew);
    auto* texts = qobject_cast<TfrmResText*>(main.WorkWindow(TfrmMain::wtText));
    main.ActivateTab(TfrmMain::wtText);
    texts->Add();
    TfrmResProp* prop = texts->PropWindow();
    prop->Rebuild();
    QTreeWidgetItem* row = nullptr;
    for (QTreeWidgetItemIterator it(prop->Grid()); *it; ++it)
      if ((*it)->text(2) == "Text") row = *it;
    QVERIFY(row);
    prop->Grid()->editItem(row, 1);
    auto* editor = prop->Grid()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("Typed but not yet entered");
    const QString dir = ProjectDir();
    Run(main, "actFile_Save");
    QFile file(dir + "save/ResText.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Typed but not yet entered"));
    FMsgs->QueueAnswer(mrNo);
    QVERIFY(main.close());
  }
};

QTEST_MAIN(TestMainLifecycle)
#include "test_lifecycle.moc"
