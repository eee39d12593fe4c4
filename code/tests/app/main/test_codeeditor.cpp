#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main/uCodeEditorWindow.h"
#include "app/main/uMain.h"
#include "app/main/uMainController.h"
#include "app/main/uStudioWindows.h"
#include "app/main/uWorkWindows.h"
#include "app/uGlobals.h"
#include "common/editor_fixture.h"
#include "design/ui/uUIDesign.h"
#include "model/commands/uChangeIDCmd.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "editor/ui/uDocument.h"
#include "editor/ui/uDocumentFactory.h"
#include "editor/ui/uFrmMainEdit.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

// The code editor beside the main window: shown on demand, part of the
// project's unsaved edits, and asked about every modified script when the
// project closes.
namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

class TestCodeEditor : public QObject {
  Q_OBJECT
  QTemporaryDir FProgram;

 private slots:
  void initTestCase() {
    QVERIFY(CopyTree(qEnvironmentVariable("QX_PROGRAM_SOURCE"), FProgram.path()));
    SetProgramDir(FProgram.path());
    CreateGlobals();
  }
  void cleanupTestCase() { FreeGlobals(); }

  // A double-click on a spirit in the designer opens its event function in
  // the project's event script; the function follows the spirit's new ID
  // and the scene's undo.
  void sceneEventsReachTheEditor() {
    TScopedScriptedMessages msgs;
    TStudioWindows studio{QString()};
    TfrmMain& main = studio.Main();
    TfrmMain_edit* editor = studio.CodeEditor();
    TMainController& controller = studio.Controller();
    main.show();
    QTRY_COMPARE(ProjectState(), psNew);
    auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
    TKelSpirit* spirit = design->Project()->NewSpirit(0);
    QVERIFY(spirit);
    spirit->SetEventValue("MouseDown", "");
    const int id = spirit->ID();
    emit design->OpenEventCodeRequested(spirit, "MouseDown");
    TDocument* events = editor->CurrentDocument();
    QVERIFY(events);
    QCOMPARE(QFileInfo(events->FileName()).fileName(), QDir(ProjectDir()).dirName() + "_Event.js");
    const QString header = QString("quolvex_face.mousedown_%1 = function(x, y)").arg(id);
    QVERIFY2(events->Text().contains(header), qPrintable(events->Text()));
    QVERIFY(design->Document()->Push(new TChangeIDCmd(*design->Document(), spirit, 77)).Changed);
    QVERIFY(events->Text().contains("quolvex_face.mousedown_77 = function(x, y)"));
    design->Document()->UndoStack()->undo();
    QVERIFY(events->Text().contains(header));
    msgs.QueueAnswer(mrNo);  // save the project?
    msgs.QueueAnswer(mrNo);  // save the event script?
    QCOMPARE(controller.Commands().DoCloseProject(), 0);
  }

  // Choosing the program's language shows the code editor in it too and
  // keeps it as the editor's own setting; a language the editor lacks
  // changes nothing there.
  void theEditorFollowsTheProgramsLanguage() {
    TScopedScriptedMessages msgs;
    TStudioWindows studio{QString()};
    TfrmMain& main = studio.Main();
    TfrmMain_edit* editor = studio.CodeEditor();
    QAction* save = editor->Action("actFileSave");
    QVERIFY(save);
    main.SwitchLanguage("Chinese");
    QCOMPARE(save->text(), QString("保存"));
    QCOMPARE(editor->Settings().ReadString("General", "ActiveLanguage"), QString("Chinese"));
    main.SwitchLanguage("English");
    QCOMPARE(save->text(), QString("Save"));
    QVERIFY(!editor->UseLanguage("Klingon"));
    QCOMPARE(save->text(), QString("Save"));
    QCOMPARE(editor->Settings().ReadString("General", "ActiveLanguage"), QString("English"));
  }

  void closingTheProjectAsksAboutEveryScript() {
    TScopedScriptedMessages msgs;
    TStudioWindows studio{QString()};
    TfrmMain& main = studio.Main();
    TfrmMain_edit* editor = studio.CodeEditor();
    TMainController& controller = studio.Controller();
    main.show();
    QTRY_COMPARE(ProjectState(), psNew);
    QVERIFY(!editor->isVisible());

    // The command of the main window brings the editor up.
    main.Action("actView_CodeEdit")->trigger();
    QTRY_VERIFY(editor->isVisible());

    // Where both windows bind a key, the active editor's own command runs:
    // Ctrl+S there saves the script, not the project.
    QTRY_VERIFY(editor->isActiveWindow());
    const QString loose = ProgramDir() + "loose.js";
    WriteFile(loose, "a();\r\n");
    QVERIFY(editor->OpenFile(loose));
    editor->CurrentDocument()->Editor()->insertAt("b();\r\n", 0, 0);
    QTRY_VERIFY(editor->Action("actFileSave")->isEnabled());
    QSignalSpy projectSaves(main.Action("actFile_Save"), &QAction::triggered);
    QTest::keyClick(editor->CurrentDocument()->Editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(projectSaves.count(), 0);
    QVERIFY(!editor->CurrentDocument()->IsModified());
    QFile looseFile(loose);
    QVERIFY(looseFile.open(QIODevice::ReadOnly));
    QCOMPARE(looseFile.readAll(), QByteArray("b();\r\na();\r\n"));
    QCOMPARE(editor->Documents().CloseDocument(editor->CurrentDocument(), false, true), 7);

    // A project opened with its main script shows it in the editor.
    const QString project = ProgramDir() + "Projects/Scripts/";
    WriteFile(project + "save/.keep", "");
    WriteFile(project + "js/gamemain.js", "start();\r\n");
    QCOMPARE(controller.Commands().DoOpenProject(project), 0);
    TDocument* script = editor->CurrentDocument();
    QVERIFY(script);
    QCOMPARE(script->FileName(), project + "js/gamemain.js");

    // An unsaved script makes the project edited. Closing asks about the
    // project, then about the script even after No; Cancel keeps all open.
    script->Editor()->insertAt("edit();\r\n", 0, 0);
    QVERIFY(controller.Commands().IsProjectEdited());
    msgs.QueueAnswer(mrNo);      // save the project?
    msgs.QueueAnswer(mrCancel);  // save gamemain.js?
    QCOMPARE(controller.Commands().DoCloseProject(), -1);
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 2);
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), project);
    QCOMPARE(editor->Documents().Count(), 1);
    QVERIFY(script->IsModified());

    msgs.QueueAnswer(mrNo);
    msgs.QueueAnswer(mrYes);  // this time the script is saved
    QCOMPARE(controller.Commands().DoCloseProject(), 0);
    QCOMPARE(ProjectState(), psNone);
    QCOMPARE(editor->Documents().Count(), 0);
    QVERIFY(!editor->isVisible());
    QFile saved(project + "js/gamemain.js");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("edit();\r\nstart();\r\n"));
  }
};

QTEST_MAIN(TestCodeEditor)
#include "test_codeeditor.moc"
