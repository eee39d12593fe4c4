#include "run/uDataScript.h"

#include <QFile>
#include <QFileInfo>

#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingLanguage.h"
#include "shell/uWorkPart.h"

namespace {

const QByteArray kCrLf = "\r\n";

// Lines of a file's bytes, split at CR LF, LF or a lone CR; a final line
// break does not add an empty line. No decoding: the bytes stay as they are.
QList<QByteArray> SplitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    lines.append(bytes.mid(start, i - start));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(bytes.mid(start));
  return lines;
}

QByteArray VariableOf(const QString& fileName) {
  return QFileInfo(fileName).completeBaseName().toUtf8();
}

// Closes the wait window however the build ends.
class TWaitGuard {
 public:
  explicit TWaitGuard(const QString& text) { ShowWaiting(text); }
  ~TWaitGuard() { CloseWait(); }
  TWaitGuard(const TWaitGuard&) = delete;
  TWaitGuard& operator=(const TWaitGuard&) = delete;
};

}  // namespace

const QList<QString>& DataScriptInputs() {
  static const QList<QString> inputs = {
      "quolvex_Project.json", "quolvex_Layer.json", "quolvex_GroupList.json",
      "quolvex_Object.json",  "quolvex_Image.json", "quolvex_GameTxt.json",
      "quolvex_Voice.json",
  };
  return inputs;
}

TDataScripts JoinDataScripts(const QList<QByteArray>& jsonFiles) {
  TDataScripts out;
  QByteArray min;
  const QList<QString>& inputs = DataScriptInputs();
  for (int i = 0; i < inputs.size() && i < jsonFiles.size(); ++i) {
    const QByteArray head = "var " + VariableOf(inputs[i]) + " = ";
    out.Full += head + kCrLf;
    min += head;
    for (const QByteArray& line : SplitLines(jsonFiles[i])) {
      out.Full += line + kCrLf;
      min += line;
    }
    out.Full += ";" + kCrLf;
    min += ";";
  }
  out.Min = min + kCrLf;
  return out;
}

bool BuildDataScript() {
  if (ProjectDir().isEmpty()) return false;
  TWaitGuard wait(GetMsg("Wait_BuildJS_DataJs"));

  const QString outputDir = OutputDir();
  QList<QByteArray> jsonFiles;
  for (const QString& name : DataScriptInputs()) {
    QFile file(outputDir + name);
    if (!file.open(QIODevice::ReadOnly)) {
      ShowError({file.fileName(), file.errorString()});
      return false;
    }
    jsonFiles.append(file.readAll());
  }

  const TDataScripts scripts = JoinDataScripts(jsonFiles);
  const QString assetsDir = ImageAssetsDir();
  const struct {
    const char* name;
    const QByteArray& bytes;
  } outputs[] = {{"quolvex_data.js", scripts.Full}, {"quolvex_data.min.js", scripts.Min}};
  for (const auto& script : outputs) {
    QString error;
    if (!WriteFileAtomic(outputDir + script.name, script.bytes, &error)) {
      ShowError({outputDir + script.name, error});
      return false;
    }
    // The copy next to the images is a convenience; its failure goes unreported.
    WriteFileAtomic(assetsDir + script.name, script.bytes);
  }
  return true;
}

bool BuildAll(const std::function<int()>& saveProject, const QList<TWorkPart*>& parts) {
  if (saveProject && saveProject() != 0) return false;
  TWindowsDisabled disabled;
  for (TWorkPart* part : parts) {
    if (!part->BuildOutput()) return false;
  }
  return BuildDataScript();
}

void CopyStartPages() {
  const QString projectDir = ProjectDir();
  if (projectDir.isEmpty()) return;
  for (const char* page : {"index.html", "server.html"}) {
    QFile source(WebDir() + page);
    if (!source.open(QIODevice::ReadOnly)) continue;
    WriteFileAtomic(projectDir + page, source.readAll());
  }
}
