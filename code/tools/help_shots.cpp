// help_shots: pictures of the IDE's real windows for the help pages, taken
// without a screen. It builds the main window as the IDE does, opens a copy
// of a demo project and grabs each page, window and dialog into PNG files.
// A window that this build does not have is skipped with a line on stdout,
// so the same run works before and after new windows arrive.
//
//   help_shots OUT_FOLDER [--language NAME] [--program FOLDER] [--demo FOLDER]
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/main/uMain.h"
#include "app/main/uStudioWindows.h"
#include "app/uDemoProject.h"
#include "app/uGlobals.h"
#include "design/ui/uUIDesign.h"
#include "editor/ui/uFrmMainEdit.h"
#include "model/uKelProject.h"
#include "model/uKelSpirit.h"
#include "model/uSceneDocument.h"
#include "resources/ui/uFrmResBase.h"
#include "resources/ui/uFrmResProp.h"
#include "run/ui/uDlgQrCode.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"
#include "shell/uMessages.h"
#include "shell/uSettingLocal.h"
#include "shell/ui/uInterfaceFont.h"

namespace {

void Say(const QString& line) {
  std::fprintf(stdout, "%s\n", qPrintable(line));
  std::fflush(stdout);
}

// Lets queued work (layouts, deferred timers, painting) run for a while.
void Settle(int milliseconds = 250) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The files the IDE writes into its program folder while it runs (language,
// history, editor layout); they are put back afterwards, so taking pictures
// leaves the folder as it was.
class TProgramFilesKeeper {
 public:
  explicit TProgramFilesKeeper(const QStringList& files) {
    for (const QString& name : files) {
      QFile file(ProgramDir() + name);
      FContents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
      FExisted.insert(name, file.exists());
    }
  }
  ~TProgramFilesKeeper() {
    for (auto it = FContents.cbegin(); it != FContents.cend(); ++it) {
      const QString path = ProgramDir() + it.key();
      if (!FExisted.value(it.key())) {
        QFile::remove(path);
        continue;
      }
      QFile file(path);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(it.value());
    }
  }

 private:
  QHash<QString, QByteArray> FContents;
  QHash<QString, bool> FExisted;
};

class TShotTaker {
 public:
  explicit TShotTaker(const QString& folder) : FFolder(folder) { QDir().mkpath(folder); }

  void Take(QWidget* widget, const QString& name) {
    if (!widget) return Skip(name, QStringLiteral("the window does not exist in this build"));
    Settle();
    const QString file = QDir(FFolder).filePath(name + QStringLiteral(".png"));
    if (widget->grab().save(file)) {
      Say(QStringLiteral("wrote %1 (%2x%3)").arg(file).arg(widget->width()).arg(widget->height()));
      ++FWritten;
    } else {
      Skip(name, QStringLiteral("could not write ") + file);
    }
  }

  void Skip(const QString& name, const QString& why) {
    Say(QStringLiteral("skipped %1: %2").arg(name, why));
    ++FSkipped;
  }

  // Triggers the action found by `actionName` below `root` and grabs what it
  // opens: a modal dialog from inside its own event loop (then cancels it),
  // or a new top-level window (then hides it).
  void TakeOpened(QObject* root, const QString& actionName, const QString& name) {
    TakeOpened(root, QStringList{actionName}, name);
  }
  // The same with the first of several actions that exists.
  void TakeOpened(QObject* root, const QStringList& actionNames, const QString& name) {
    QAction* action = nullptr;
    for (const QString& candidate : actionNames)
      if (!action && root) action = root->findChild<QAction*>(candidate);
    if (!action) return Skip(name, QStringLiteral("no action ") + actionNames.join(QStringLiteral(" or ")));
    const QString actionName = action->objectName();
    if (!action->isEnabled()) return Skip(name, actionName + QStringLiteral(" is disabled"));
    const QList<QWidget*> before = VisibleTopLevels();
    bool grabbed = false;
    bool busy = false;  // the grab lets events run, this timer's among them
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || busy) return;
      busy = true;
      if (!grabbed) Take(modal, name);
      grabbed = true;
      // Any dialog that the first one leads to is closed too, so that no
      // question is left waiting for an answer.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
      busy = false;
    });
    watch.start();
    action->trigger();
    watch.stop();
    if (grabbed) return;
    Settle();
    for (QWidget* window : VisibleTopLevels()) {
      if (before.contains(window)) continue;
      Take(window, name);
      window->hide();
      return;
    }
    Skip(name, actionName + QStringLiteral(" opened no window"));
  }

  int Written() const { return FWritten; }
  int Skipped() const { return FSkipped; }

 private:
  static QList<QWidget*> VisibleTopLevels() {
    QList<QWidget*> list;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && !window->inherits("QMenu")) list << window;
    return list;
  }

  QString FFolder;
  int FWritten = 0;
  int FSkipped = 0;
};

QString OptionValue(const QStringList& args, const QString& option, const QString& fallback) {
  const int at = args.indexOf(option);
  return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// The first spirit of the scene, so that the property list has something to show.
TKelSpirit* FirstSpirit(TfrmUIDesign* design) {
  if (!design || !design->Project()) return nullptr;
  for (TKelSpirit* spirit : design->Project()->SpiritTable())
    if (spirit) return spirit;
  return nullptr;
}

void TakeResourceTab(TShotTaker& shots, TfrmMain& main, TfrmMain::TWorkTab tab, const QString& name) {
  main.ActivateTab(tab);
  auto* window = qobject_cast<TfrmResBase*>(main.WorkWindow(tab));
  // The second item shows more than the first in the demo (the star that
  // several spirits use); a collection with one item shows that one.
  if (window) window->SelectByID(2);
  Settle(400);
  shots.Take(&main, name);
  TfrmResProp* prop = window ? window->PropWindow() : nullptr;
  if (prop && prop->isVisible() && prop->isWindow()) shots.Take(prop, name + QStringLiteral("-properties"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty() || args.first().startsWith(QLatin1String("-"))) {
    std::fprintf(stderr,
                 "usage: help_shots OUT_FOLDER [--language NAME] [--program FOLDER] [--demo FOLDER]\n"
                 "  Takes pictures of the IDE's windows into OUT_FOLDER, in the interface\n"
                 "  language NAME (as the language files name it; default: the current one).\n"
                 "  FOLDER defaults to the staged program folder beside this tool; the demo\n"
                 "  (default Demos/StarCatch) is opened as a copy and left unchanged.\n");
    return 2;
  }
  const QString outFolder = QDir(args.first()).absolutePath();
  SetProgramDir(QDir::cleanPath(OptionValue(args, QStringLiteral("--program"),
                                            QApplication::applicationDirPath() + QStringLiteral("/../program"))));
  if (!QFileInfo(ProgramDir() + QStringLiteral("System/Config.ini")).isFile()) {
    std::fprintf(stderr, "help_shots: no program folder at %s\n", qPrintable(ProgramDir()));
    return 1;
  }
  TProgramFilesKeeper keeper({QStringLiteral("Local.ini"), QStringLiteral("History.txt"),
                              QStringLiteral("Edit/Settings.ini"), QStringLiteral("Edit/DockWindows.ini")});
  CreateGlobals();
  const QString language = OptionValue(args, QStringLiteral("--language"), QString());
  if (!language.isEmpty() && (!App().Local || !App().Local->SetLanguage(language))) {
    std::fprintf(stderr, "help_shots: unknown language %s\n", qPrintable(language));
    FreeGlobals();
    return 1;
  }
  ApplyInterfaceFont();
  TScriptedMessages messages;  // answers every question with "change nothing"
  messages.SetEchoToStderr(true);
  SetMessages(&messages);

  // The copy goes where a user's copy goes, so the dialogs and addresses in
  // the pictures are the usual ones; it is removed again at the end.
  const QString demo = OptionValue(args, QStringLiteral("--demo"), QStringLiteral("Demos/StarCatch"));
  const QString copy =
      CopyDemoProject(QDir(ProgramDir()).absoluteFilePath(demo) + QLatin1Char('/'), ProjectsDir());
  int rc = 0;
  {
    TStudioWindows studio(copy);
    TfrmMain& main = studio.Main();
    TfrmMain_edit* editor = studio.CodeEditor();
    if (!language.isEmpty()) editor->UseLanguage(language);  // as choosing it from the menu does
    main.resize(1280, 800);
    main.show();
    if (copy.isEmpty() || !WaitFor([] { return ProjectState() == psOpened; }, 15000)) {
      std::fprintf(stderr, "help_shots: the demo %s did not open\n", qPrintable(demo));
      rc = 1;
    } else {
      TShotTaker shots(outFolder);
      auto* design = qobject_cast<TfrmUIDesign*>(main.WorkWindow(TfrmMain::wtScene));
      main.ActivateTab(TfrmMain::wtScene);
      if (TKelSpirit* spirit = FirstSpirit(design)) design->Document()->SelectOnly(spirit);
      Settle(500);
      shots.Take(&main, QStringLiteral("scene-design"));
      // The resource selection dialog opens from the image button of the scene.
      shots.TakeOpened(design, QStringLiteral("actSpirit_AddImage"), QStringLiteral("select-resource"));

      TakeResourceTab(shots, main, TfrmMain::wtImage, QStringLiteral("image-resources"));
      TakeResourceTab(shots, main, TfrmMain::wtVoice, QStringLiteral("voice-resources"));
      TakeResourceTab(shots, main, TfrmMain::wtText, QStringLiteral("text-resources"));
      main.ActivateTab(TfrmMain::wtScene);

      // Windows and dialogs of the design tools, where this build has them.
      shots.TakeOpened(&main, {QStringLiteral("actSpirit_Find"), QStringLiteral("actLayer_Find")},
                       QStringLiteral("find-window"));
      shots.TakeOpened(&main, {QStringLiteral("actSpirit_NullID"), QStringLiteral("actLayer_NullID")},
                       QStringLiteral("free-ids"));

      shots.TakeOpened(&main, QStringLiteral("actFile_Open"), QStringLiteral("open-project"));
      shots.TakeOpened(&main, QStringLiteral("actRun_Param"), QStringLiteral("run-parameters"));
      shots.TakeOpened(&main, QStringLiteral("actHelp_HotKey"), QStringLiteral("shortcut-keys"));
      shots.TakeOpened(&main, QStringLiteral("actHelp_Version"), QStringLiteral("version-notes"));
      if (TdlgQrCode* qr = TdlgQrCode::ShowAddress(QStringLiteral("http://192.168.1.20:8686/Projects/StarCatch/index.html"))) {
        shots.Take(qr, QStringLiteral("qr-code"));
        qr->close();
      }

      if (editor) {
        editor->ShowEditor();
        editor->resize(1200, 760);
        editor->OpenFileAt(ProjectDir() + QStringLiteral("js/gamemain.js"), 1);
        Settle(500);
        shots.Take(editor, QStringLiteral("code-editor"));
        editor->hide();
      } else {
        shots.Skip(QStringLiteral("code-editor"), QStringLiteral("the code editor does not exist in this build"));
      }
      Say(QStringLiteral("%1 pictures written, %2 skipped").arg(shots.Written()).arg(shots.Skipped()));
    }
    main.hide();
  }
  if (!copy.isEmpty()) DeleteFolderTree(copy);
  SetMessages(nullptr);
  FreeGlobals();
  return rc;
}
