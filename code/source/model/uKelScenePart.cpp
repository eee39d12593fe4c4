#include "model/uKelScenePart.h"

#include <QDir>
#include <QFileInfo>

#include "model/uKelProject.h"
#include "model/uKelSceneJson.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"

TKelScenePart::TKelScenePart()
    : FOwned(std::make_unique<TKelProject>()), FProject(FOwned.get()), FScene(*FProject) {}

TKelScenePart::TKelScenePart(TKelProject& project) : FProject(&project), FScene(project) {}

TKelScenePart::~TKelScenePart() = default;

QString TKelScenePart::NewProjectName() const { return FProject->Name(); }

bool TKelScenePart::NewProject() {
  SetSaveFailed(false);
  return FScene.NewProject(ProjectsDir());
}

bool TKelScenePart::OpenProject(const QString& folder) {
  SetSaveFailed(false);
  return FScene.OpenProject(folder);
}

bool TKelScenePart::SaveProject() {
  if (!IsEdited()) return true;
  const bool ok = RenameFolderToName() && FScene.SaveProject(ProjectDir());
  SetSaveFailed(!ok);
  return ok;
}

// The project's name is its folder's name: a renamed project takes its
// folder along when it is saved.
bool TKelScenePart::RenameFolderToName() {
  const QString oldDir = ProjectDir();
  const QString name = FProject->Name();
  if (oldDir.isEmpty() || QFileInfo(QDir::cleanPath(oldDir)).fileName() == name) return true;
  auto fail = [](const char* key) {
    ShowError({KelMsgText(QString::fromLatin1(key))});
    return false;
  };
  const QString invalid = TKelProject::InvalidNameKey(name);
  if (!invalid.isEmpty()) {
    ShowError({KelMsgText(invalid)});
    return false;
  }
  if (!QFileInfo(oldDir).isDir()) return fail("RenamePrj_NoPrjPath");
  const QString newPath = QFileInfo(QDir::cleanPath(oldDir)).absolutePath() + QLatin1Char('/') + name;
  if (name.trimmed().isEmpty() || QFileInfo::exists(newPath) ||
      !QDir().rename(QDir::cleanPath(oldDir), newPath))
    return fail("RenamePrj_RenDirFail");
  SetProjectDir(newPath + QLatin1Char('/'));
  return true;
}

bool TKelScenePart::CloseProject() {
  if (!FScene.CloseProject()) return false;
  SetSaveFailed(false);
  return true;
}

bool TKelScenePart::BuildOutput() {
  const QString output = ProjectSubDir(ProjectDir(), QStringLiteral("output/"), true);
  // Without an open project there is no folder to build into (and an empty
  // path would write into the working directory).
  if (output.isEmpty()) {
    ShowError({KelMsgText(QStringLiteral("Err_BuildJS_Project"))});
    return false;
  }
  return TKelSceneJson::BuildAll(*FProject, output);
}

// The edited flag of every layer, group and spirit climbs to the project.
bool TKelScenePart::IsEdited() const { return FProject->IsEdited() || FSaveFailed; }
