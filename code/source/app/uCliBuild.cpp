#include "app/uCliBuild.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "model/uKelScenePart.h"
#include "model/uKelSceneRenderInfo.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResLookup.h"
#include "resources/uKelResPart.h"
#include "resources/uKelTxtRes.h"
#include "resources/uKelVoiRes.h"
#include "app/uProjectCommands.h"
#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uTextFontFile.h"

const char* const kBuildUsage =
    "build [--strict] PROJECT_FOLDER\n"
    "  Opens the project as the IDE's Open does (a folder of the first format is\n"
    "  converted), saves only what opening repaired or converted, and writes the\n"
    "  seven JSON files and both data scripts into its \"output/\" folder.\n"
    "  Messages go to stderr; questions get the answer that changes nothing.\n"
    "  --strict  fail on any message too (what could not be loaded, a question)\n"
    "  Exit status: 0 built, 1 failed or reported an error, 2 wrong usage.\n";

namespace {

// The recent-projects list and the project settings file belong to the
// user's IDE sessions: a build from the command line neither adds the
// project to the list nor rewrites "Project.txt". Both are detached for the
// length of the build and handed back afterwards.
class TDetachedUserStores {
 public:
  TDetachedUserStores() : FHistory(App().History), FProjectSetting(App().ProjectSetting) {
    App().History = nullptr;
    App().ProjectSetting = nullptr;
  }
  ~TDetachedUserStores() {
    App().History = FHistory;
    App().ProjectSetting = FProjectSetting;
  }

 private:
  TSettingHistory* FHistory;
  TProjectSetting* FProjectSetting;
};

// The folder and state of the open project, as they were before the build.
class TProjectContextKept {
 public:
  TProjectContextKept() : FDir(ProjectDir()), FState(ProjectState()) {
    SetProjectDir(QString());
    SetProjectState(psNone);
  }
  ~TProjectContextKept() {
    SetProjectDir(FDir);
    SetProjectState(FState);
  }

 private:
  QString FDir;
  TProjectState FState;
};

// The four work parts of a project, with the resource collections they own
// and the lookup through which spirits find their images and texts.
struct TWindowFreeParts {
  TKelImgRes Images;
  TKelTxtRes Texts;
  TKelVoiRes Voices;
  TKelResPart ImagePart{Images};
  TKelResPart TextPart{Texts};
  TKelResPart VoicePart{Voices};
  TKelResCollectionsLookup Lookup{&Images, &Texts};
  TKelScenePart Scene;
};

// Passes every message on to the sink in force and counts them, so that the
// build's result can say whether anything went wrong. Wait-window texts are
// dropped: a build without a window shows no progress.
class TBuildMessageCount : public TMessageSink {
 public:
  TBuildMessageCount() : FOuter(Messages()), FInstalled(&Messages()) { SetMessages(this); }
  ~TBuildMessageCount() override { SetMessages(FInstalled); }
  TBuildMessageCount(const TBuildMessageCount&) = delete;
  TBuildMessageCount& operator=(const TBuildMessageCount&) = delete;

  int Errors() const { return FErrors; }
  // Messages and questions: what --strict fails on besides errors.
  int Notices() const { return FNotices; }

  void ShowMsg(const QStringList& lines) override {
    ++FNotices;
    FOuter.ShowMsg(lines);
  }
  void ShowError(const QStringList& lines) override {
    ++FErrors;
    FOuter.ShowError(lines);
  }
  bool AskYesNo(const QStringList& lines) override {
    ++FNotices;
    return FOuter.AskYesNo(lines);
  }
  int AskYesNoCancel(const QStringList& lines) override {
    ++FNotices;
    return FOuter.AskYesNoCancel(lines);
  }
  int AskChangeID(const QStringList& lines) override {
    ++FNotices;
    return FOuter.AskChangeID(lines);
  }
  void ShowWaiting(const QString&) override {}
  void SetWaitingText(const QString&) override {}
  void ShowProgress(const QString&, int) override {}
  void StepProgress(const QString&, int) override {}
  void CloseWait() override {}

 private:
  TMessageSink& FOuter;
  TMessageSink* FInstalled;
  int FErrors = 0;
  int FNotices = 0;
};

void PrintLine(FILE* out, const QString& text) {
  std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int BuildProjectFolder(const QString& folder, bool strict) {
  TBuildMessageCount messages;
  // Text spirits that size themselves measure with the same font as in the IDE.
  TTextFontFile font;
  TDetachedUserStores stores;
  TProjectContextKept context;
  TWindowFreeParts parts;
  parts.Lookup.Register();
  TProjectCommands commands(parts.Scene, parts.ImagePart, parts.TextPart, parts.VoicePart,
                            [&parts] { return parts.Scene.NewProjectName(); });

  const QString absolute =
      folder.isEmpty() ? folder : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // Open reports its own failures, but it also returns 0 when it stopped
  // early with nothing open (a conversion that failed): only an opened
  // project counts.
  const int opened = commands.DoOpenProject(absolute);
  bool ok = opened == 0 && ProjectState() == psOpened;
  // Saves what opening repaired or converted (nothing else is edited), then
  // builds every output and the data scripts.
  if (ok) ok = commands.BuildAll();
  if (ok) ok = TKelSceneRenderInfo::Write(parts.Scene.Project());
  // Also after a failed open: parts that had already loaded are emptied.
  commands.DoCloseProject();
  if (messages.Errors() > 0 || (strict && messages.Notices() > 0)) ok = false;
  return ok ? cbrSuccess : cbrFailure;
}

int RunBuildCommand(const QStringList& args) {
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fprintf(stdout, "usage: quolvex-cli %s", kBuildUsage);
    return cbrSuccess;
  }
  QStringList folders = args;
  const bool strict = folders.removeAll(QStringLiteral("--strict")) > 0;
  if (folders.size() != 1 || folders.first().startsWith(QLatin1Char('-'))) {
    std::fprintf(stderr, "usage: quolvex-cli %s", kBuildUsage);
    return cbrUsage;
  }
  const QString folder = folders.first();
  const int result = BuildProjectFolder(folder, strict);
  if (result == cbrSuccess)
    PrintLine(stdout, QStringLiteral("built %1output/")
                          .arg(IncludeTrailingSlash(QFileInfo(folder).absoluteFilePath())));
  else
    PrintLine(stderr, QStringLiteral("quolvex-cli: build of %1 failed").arg(folder));
  return result;
}
