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
    "build PROJECT_FOLDER\n"
    "  Opens the project as the IDE's Open does (a folder of the first format is\n"
    "  converted), saves only what opening repaired or converted, and writes the\n"
    "  seven JSON files and both data scripts into its \"output/\" folder.\n"
    "  Messages go to stderr; questions get the answer that changes nothing.\n"
    "  Exit status: 0 built, 1 failed, 2 wrong usage.\n";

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

void PrintLine(FILE* out, const QString& text) {
  std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int BuildProjectFolder(const QString& folder) {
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
  return ok ? cbrSuccess : cbrFailure;
}

int RunBuildCommand(const QStringList& args) {
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fprintf(stdout, "usage: quolvex-cli %s", kBuildUsage);
    return cbrSuccess;
  }
  if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
    std::fprintf(stderr, "usage: quolvex-cli %s", kBuildUsage);
    return cbrUsage;
  }
  const int result = BuildProjectFolder(args.first());
  if (result == cbrSuccess)
    PrintLine(stdout, QStringLiteral("built %1output/")
                          .arg(IncludeTrailingSlash(QFileInfo(args.first()).absoluteFilePath())));
  else
    PrintLine(stderr, QStringLiteral("quolvex-cli: build of %1 failed").arg(args.first()));
  return result;
}
