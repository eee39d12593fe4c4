/*
 * Tests TProjectCommands against four fake work parts that each append "name.op" to one shared
 * log, so a test can check which parts were called and in what order. Before each test, init
 * points the program folder and setting history at a temporary folder and resets the fakes. It
 * then builds fresh commands whose name source yields Game1, Game2 and so on, and clears the
 * project state, project folder and log. Tests open a TScopedScriptedMessages scope to queue
 * answers to prompts and count them. cleanup deletes the history that init created.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/app/uProjectCommands.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingHistory.h"
#include "shell/uWorkPart.h"

// The project commands drive four work parts in fixed orders; fakes record
// the calls and can be told to fail or to be edited.
namespace {

struct FakePart : TWorkPart {
  FakePart(QString name, QStringList* log) : name(std::move(name)), log(log) {}
  // Writes the log entry before deciding the result, so a failed call still shows up in the log.
  // The call fails only when failOn equals op, and init sets failOn to empty.
  bool Call(const QString& op) {
    *log << name + "." + op;
    return failOn != op;
  }
  bool NewProject() override { return Call("New"); }
  bool OpenProject(const QString&) override { return Call("Open"); }
  // Save and Close clear edited before logging, so after either call the part reports no unsaved
  // edits, even if the call fails.
  bool SaveProject() override { edited = false; return Call("Save"); }
  bool CloseProject() override { edited = false; return Call("Close"); }
  bool BuildOutput() override { return Call("Build"); }
  bool IsEdited() const override { return edited; }
  QString name;
  // Not owned; it points at the test's log_, which all four parts share.
  QStringList* log;
  QString failOn;
  bool edited = false;
};

}  // namespace

class TestProjectCommands : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir program_;
  QStringList log_;
  // Because all four parts write to the same list, the log order is the call order across parts.
  FakePart scene_{"scene", &log_}, image_{"image", &log_}, text_{"text", &log_},
      voice_{"voice", &log_};
  // Rebuilt in every init, so no command state carries from one test to the next.
  std::unique_ptr<TProjectCommands> cmds_;
  // Not reset in init, so project names keep counting across tests and each new project gets a
  // folder name no earlier test used.
  int counter_ = 0;

 private slots:
  void init() {
    SetProgramDir(program_.path());
    // The history file lives in the temporary program folder. cleanup deletes the object.
    App().History = new TSettingHistory(program_.path() + "/History.txt");
    for (FakePart* p : {&scene_, &image_, &text_, &voice_}) { p->failOn.clear(); p->edited = false; }
    cmds_ = std::make_unique<TProjectCommands>(scene_, image_, text_, voice_,
                                               [this] { return QString("Game%1").arg(++counter_); });
    SetProjectState(psNone);
    ::SetProjectDir(QString());
    // Cleared last, so each test's log holds only the calls the test itself causes.
    log_.clear();
  }
  void cleanup() {
    delete App().History;
    App().History = nullptr;
  }

  // A new project with no edits gets a folder under Projects/Game…. Closing it removes that folder
  // without a yes/no/cancel prompt and leaves no project and an empty project folder.
  void newProjectWithoutEditsLeavesNothingBehind() {
    TScopedScriptedMessages msgs;
    QCOMPARE(cmds_->DoNewProject(), 0);
    QCOMPARE(ProjectState(), psNew);
    const QString dir = ProjectDir();
    QVERIFY(dir.startsWith(program_.path() + "/Projects/Game"));
    QVERIFY(QDir(dir).exists());
    QCOMPARE(cmds_->DoCloseProject(), 0);
    QVERIFY(!QDir(dir).exists());
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 0);
    QCOMPARE(ProjectState(), psNone);
    QVERIFY(ProjectDir().isEmpty());
  }

  // Each row holds the user's answer to the save prompt, the result DoCloseProject must return,
  // whether the new project's folder must survive, and the project state afterwards.
  void closeAsksWhenEdited_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("folderKept");
    QTest::addColumn<int>("state");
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
    QCOMPARE(cmds_->DoNewProject(), 0);
    const QString dir = ProjectDir();
    // One edited part is enough to make closing ask exactly once.
    text_.edited = true;
    msgs.QueueAnswer(answer);
    QCOMPARE(cmds_->DoCloseProject(), result);
    QCOMPARE(msgs.Count(TScriptedMessages::kYesNoCancel), 1);
    QCOMPARE(QDir(dir).exists(), folderKept);
    QCOMPARE(int(ProjectState()), state);
  }

  // If the image part fails to save after the user chooses Yes, closing returns -2, the project
  // stays new and the scene part is never closed.
  void failedSaveKeepsTheProjectOpen() {
    TScopedScriptedMessages msgs;
    QCOMPARE(cmds_->DoNewProject(), 0);
    // Cleared after DoNewProject, so the Close check below sees only calls made while closing.
    log_.clear();
    scene_.edited = true;
    image_.failOn = "Save";
    msgs.QueueAnswer(mrYes);
    QCOMPARE(cmds_->DoCloseProject(), -2);
    QCOMPARE(ProjectState(), psNew);
    QVERIFY(!log_.contains("scene.Close"));
  }

  // Opening a folder that has a save subfolder opens image, text and voice before scene, marks the
  // project opened and stores the folder with a trailing slash. It also puts that folder first in
  // the history.
  void openRunsResourcesBeforeTheScene() {
    TScopedScriptedMessages msgs;
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/save");
    QCOMPARE(cmds_->DoOpenProject(project.path()), 0);
    // Keeping only the Open entries ignores the other operations the open may log.
    QCOMPARE(log_.filter(".Open"), (QStringList{"image.Open", "text.Open", "voice.Open", "scene.Open"}));
    QCOMPARE(ProjectState(), psOpened);
    QCOMPARE(ProjectDir(), project.path() + "/");
    QCOMPARE(App().History->Folders().value(0), project.path() + "/");
  }

  // Maps each part name to the code DoOpenProject returns when that part fails: scene 1, image 2,
  // text 3, voice 4.
  void openReportsTheFailingPart_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("code");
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
    for (FakePart* p : {&scene_, &image_, &text_, &voice_})
      if (p->name == part) p->failOn = "Open";
    QCOMPARE(cmds_->DoOpenProject(project.path()), code);
    // After any failed part, no project is left open.
    QCOMPARE(ProjectState(), psNone);
  }

  // Opening a folder that does not exist returns -1 and shows one error, and the current new
  // project keeps its folder and state.
  void openingAMissingFolderKeepsTheCurrentProject() {
    TScopedScriptedMessages msgs;
    QCOMPARE(cmds_->DoNewProject(), 0);
    const QString dir = ProjectDir();
    QCOMPARE(cmds_->DoOpenProject(program_.path() + "/nowhere"), -1);
    QCOMPARE(msgs.Count(TScriptedMessages::kError), 1);
    QCOMPARE(ProjectDir(), dir);
    QCOMPARE(ProjectState(), psNew);
  }

  // Saving with no part edited calls no part and adds nothing to the history. Once one part is
  // edited, all four parts save, in the order scene, image, text, voice.
  void saveWithNothingEditedWritesNothing() {
    TScopedScriptedMessages msgs;
    QTemporaryDir project;
    QDir().mkpath(project.path() + "/save");
    QCOMPARE(cmds_->DoOpenProject(project.path()), 0);
    // The open above recorded the folder in the history, so it is cleared here for the empty check
    // to concern the save alone.
    App().History->Clear();
    log_.clear();
    QCOMPARE(cmds_->DoSaveProject(), 0);
    QVERIFY(log_.isEmpty());
    QVERIFY(App().History->Folders().isEmpty());
    voice_.edited = true;
    QCOMPARE(cmds_->DoSaveProject(), 0);
    QCOMPARE(log_, (QStringList{"scene.Save", "image.Save", "text.Save", "voice.Save"}));
  }
};

QTEST_GUILESS_MAIN(TestProjectCommands)
#include "test_app_projectcommands.moc"
