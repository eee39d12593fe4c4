/*
 * Drives TProjectCommands through new, open, save and close using four fake work parts. Each fake
 * logs its calls as "part.Op" into one shared list, so the tests can check the order of calls, the
 * codes returned, the project state and folder, and the history. A fake fails on the operation
 * named in failOn, reports edits through edited, and can run onSave in the middle of a save. init
 * gives every case a fresh history, command object and name source, and resets the fakes, which
 * persist as members across cases. Scripted messages supply the answers to the Yes/No/Cancel
 * question.
 */
#include <QDir>
#include <functional>
#include <QTemporaryDir>
#include <QtTest>

#include "app/uProjectCommands.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingHistory.h"
#include "shell/uWorkPart.h"

// The project commands drive four work parts in fixed orders; fakes record
// the calls and can be told to fail or to be edited.
namespace {

struct FakePart : TWorkPart {
  FakePart(QString name, QStringList* log) : name(std::move(name)), log(log) {}
  // Logs the call, then returns false only when op equals failOn; while failOn is empty, every
  // call succeeds.
  bool Call(const QString& op) {
    *log << name + "." + op;
    return failOn != op;
  }
  bool NewProject() override { return Call("New"); }
  bool OpenProject(const QString&) override { return Call("Open"); }
  // The edit mark is cleared before onSave runs and whatever Call returns, so even a failed save
  // leaves the part unedited.
  bool SaveProject() override {
    edited = false;
    if (onSave) onSave();
    return Call("Save");
  }
  bool CloseProject() override { edited = false; return Call("Close"); }
  bool BuildOutput() override { return Call("Build"); }
  bool IsEdited() const override { return edited; }
  QString name;
  QStringList* log;
  QString failOn;
  bool edited = false;
  std::function<void()> onSave;
};

// Records what the commands pass on to the script project.
struct RecordingHooks : TProjectHooks {
  // Logs both folders exactly as passed, so the test sees whether they end in a slash.
  void ProjectFolderRenamed(const QString& oldDir, const QString& newDir) override {
    log << "renamed " + oldDir + " -> " + newDir;
  }
  void SaveProjectScripts() override { log << "scripts saved"; }
  QStringList log;
};

}  // namespace

class TestProjectCommands : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir FProgram;
  QStringList FLog;
  // These fakes live as long as the test object; init must reset failOn, edited and onSave, or one
  // case's settings would leak into the next.
  FakePart FScene{"scene", &FLog}, FImage{"image", &FLog}, FText{"text", &FLog},
      FVoice{"voice", &FLog};
  std::unique_ptr<TProjectCommands> FCmds;
  int FCounter = 0;

 private slots:
  void init() {
    SetProgramDir(FProgram.path());
    // The commands record opened folders in App().History; cleanup deletes this history and sets
    // the pointer back to null after each case.
    App().History = new TSettingHistory(FProgram.path() + "/History.txt");
    for (FakePart* p : {&FScene, &FImage, &FText, &FVoice}) { p->failOn.clear(); p->edited = false; p->onSave = nullptr; }
    // The name source for new projects yields Game1, Game2 and so on, one number per call, so
    // successive new projects get distinct folders.
    FCmds = std::make_unique<TProjectCommands>(FScene, FImage, FText, FVoice,
                                               [this] { return QString("Game%1").arg(++FCounter); });
    SetProjectState(psNone);
    ::SetProjectDir(QString());
    FLog.clear();
  }
  void cleanup() {
    delete App().History;
    App().History = nullptr;
  }

  // The scene moves the folder of a renamed project while it saves; the
  // script project hears of it before its documents are saved.
  void renamedFolderIsPassedOnBeforeTheScriptsSave() {
    TScopedScriptedMessages msgs;
    QTemporaryDir projects;
    QDir().mkpath(projects.path() + "/Game/save");
    // Opening first makes this folder the project directory, stored with a trailing slash, so the
    // scene's save can rename it.
    QCOMPARE(FCmds->DoOpenProject(projects.path() + "/Game"), 0);
    RecordingHooks hooks;
    FCmds->SetHooks(&hooks);
    FScene.edited = true;
    // Runs inside the scene's save: moves the folder on disk and points the project directory at
    // the new place.
    FScene.onSave = [&] {
      QDir().rename(projects.path() + "/Game", projects.path() + "/Racer");
      ::SetProjectDir(projects.path() + "/Racer/");
    };
    QCOMPARE(FCmds->DoSaveProject(), 0);
    // The rename must be passed on once, with both paths ending in a slash, and before the scripts
    // are saved.
    QCOMPARE(hooks.log, (QStringList{"renamed " + projects.path() + "/Game/ -> " + projects.path() + "/Racer/",
                                     "scripts saved"}));
    FCmds->SetHooks(nullptr);
  }

  void newProjectWithoutEditsLeavesNothingBehind() {
    TScopedScriptedMessages msgs;
    QCOMPARE(FCmds->DoNewProject(), 0);
    QCOMPARE(ProjectState(), psNew);
    const QString dir = ProjectDir();
    QVERIFY(dir.startsWith(FProgram.path() + "/Projects/Game"));
    QVERIFY(QDir(dir).exists());
    QCOMPARE(FCmds->DoCloseProject(), 0);
    // Closing a new project with nothing edited deletes its folder without asking.
    QVERIFY(!QDir(dir).exists());
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 0);
    QCOMPARE(ProjectState(), psNone);
    QVERIFY(ProjectDir().isEmpty());
  }

  void closeAsksWhenEdited_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("folderKept");
    QTest::addColumn<int>("state");
    // Each row gives the queued answer, the close's return code, whether the new folder survives,
    // and the state afterwards; cancel returns -1 and leaves the project new.
    QTest::newRow("yes saves and keeps the folder") << int(mrYes) << 0 << true << int(psNone);
    QTest::newRow("no throws the new project away") << int(mrNo) << 0 << false << int(psNone);
    QTest::newRow("cancel changes nothing") << int(mrCancel) << -1 << true << int(psNew);
  }
  void closeAsksWhenEdited() {
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(bool, folderKept);
    QFETCH(int, state);
    TScopedScriptedMessages msgs;
    QCOMPARE(FCmds->DoNewProject(), 0);
    const QString dir = ProjectDir();
    FText.edited = true;
    msgs.QueueAnswer(answer);
    QCOMPARE(FCmds->DoCloseProject(), result);
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 1);
    QCOMPARE(QDir(dir).exists(), folderKept);
    QCOMPARE(int(ProjectState()), state);
  }

  void failedSaveKeepsTheProjectOpen() {
    TScopedScriptedMessages msgs;
    QCOMPARE(FCmds->DoNewProject(), 0);
    FLog.clear();
    FScene.edited = true;
    FImage.failOn = "Save";
    msgs.QueueAnswer(mrYes);
    // The image part fails its save, so close returns -2, the project stays new, and the scene is
    // never closed.
    QCOMPARE(FCmds->DoCloseProject(), -2);
    QCOMPARE(ProjectState(), psNew);
    QVERIFY(!FLog.contains("scene.Close"));
  }

  void openRunsResourcesBeforeTheScene() {
    TScopedScriptedMessages msgs;
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/save");
    QCOMPARE(FCmds->DoOpenProject(project.path()), 0);
    // Only the Open calls are compared: image, text and voice must open before the scene.
    QCOMPARE(FLog.filter(".Open"), (QStringList{"image.Open", "text.Open", "voice.Open", "scene.Open"}));
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), project.path() + "/");
    QCOMPARE(App().History->Folders().value(0), project.path() + "/");
  }

  void openReportsTheFailingPart_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("code");
    // Each part has its own failure code (scene 1, image 2, text 3, voice 4), and after any of
    // these failures no project is open.
    QTest::newRow("scene") << "scene" << 1;
    QTest::newRow("image") << "image" << 2;
    QTest::newRow("text") << "text" << 3;
    QTest::newRow("voice") << "voice" << 4;
  }
  void openReportsTheFailingPart() {
    QFETCH(QString, part);
    QFETCH(int, code);
    TScopedScriptedMessages msgs;
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/save");
    for (FakePart* p : {&FScene, &FImage, &FText, &FVoice})
      if (p->name == part) p->failOn = "Open";
    QCOMPARE(FCmds->DoOpenProject(project.path()), code);
    QCOMPARE(ProjectState(), psNone);
  }

  void openingAMissingFolderKeepsTheCurrentProject() {
    TScopedScriptedMessages msgs;
    QCOMPARE(FCmds->DoNewProject(), 0);
    const QString dir = ProjectDir();
    // A missing folder returns -1 with one error message, and the project already open stays as it
    // was.
    QCOMPARE(FCmds->DoOpenProject(FProgram.path() + "/nowhere"), -1);
    QCOMPARE(msgs.Count(TScriptedMessages::kError), 1);
    QCOMPARE(ProjectDir(), dir);
    QCOMPARE(ProjectState(), psNew);
  }

  void saveWithNothingEditedWritesNothing() {
    TScopedScriptedMessages msgs;
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/save");
    QCOMPARE(FCmds->DoOpenProject(project.path()), 0);
    App().History->Clear();
    FLog.clear();
    QCOMPARE(FCmds->DoSaveProject(), 0);
    // With no part edited, save calls no part and adds nothing to the cleared history.
    QVERIFY(FLog.isEmpty());
    QVERIFY(App().History->Folders().isEmpty());
    FVoice.edited = true;
    QCOMPARE(FCmds->DoSaveProject(), 0);
    // A single edited part makes all four parts save, the scene first.
    QCOMPARE(FLog, (QStringList{"scene.Save", "image.Save", "text.Save", "voice.Save"}));
  }
};

QTEST_GUILESS_MAIN(TestProjectCommands)
#include "test_projectcommands.moc"
