#include "run/uDataScript.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "shell/uAppContext.h"
#include "shell/uBusyHooks.h"
#include "shell/uFileHelpers.h"
#include "shell/uMessages.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingLanguage.h"
#include "shell/uWorkPart.h"

namespace {

const QByteArray kCrLf = "\r\n";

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

namespace {

// Appends raw bytes at a write position inside a buffer sized in advance.
class TByteSink {
 public:
  explicit TByteSink(qsizetype capacity) : FBytes(capacity, Qt::Uninitialized), FAt(FBytes.data()) {}
  void Add(const char* bytes, qsizetype count) {
    std::memcpy(FAt, bytes, size_t(count));
    FAt += count;
  }
  void Add(const QByteArray& bytes) { Add(bytes.constData(), bytes.size()); }
  QByteArray Take() {
    FBytes.truncate(FAt - FBytes.constData());
    return std::move(FBytes);
  }

 private:
  QByteArray FBytes;
  char* FAt;
};

}  // namespace

TDataScripts JoinDataScripts(const QList<QByteArray>& jsonFiles) {
  // Both scripts in one pass over the bytes: every line break (CR LF, LF or
  // a lone CR) becomes CR LF in the full script and disappears from the
  // minified one; everything else is copied as it is, in whole runs.
  const QList<QString>& inputs = DataScriptInputs();
  const qsizetype count = std::min(inputs.size(), jsonFiles.size());
  QList<QByteArray> heads;
  qsizetype size = 2;
  for (qsizetype i = 0; i < count; ++i) {
    heads << "var " + VariableOf(inputs[i]) + " = ";
    size += heads[i].size() + 7;
    // A line of the full script grows by at most one byte: a lone break becomes two.
    for (const char c : jsonFiles[i]) size += (c == '\n' || c == '\r') ? 2 : 1;
  }
  TByteSink full(size + 2), min(size);
  for (qsizetype i = 0; i < count; ++i) {
    full.Add(heads[i]);
    full.Add(kCrLf);
    min.Add(heads[i]);
    const char* p = jsonFiles[i].constData();
    const char* const end = p + jsonFiles[i].size();
    while (p < end) {
      const char* lineEnd = p;
      while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
      full.Add(p, lineEnd - p);
      full.Add(kCrLf);  // a final line without a break gets one too
      min.Add(p, lineEnd - p);
      if (lineEnd < end && *lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ++lineEnd;
      p = lineEnd + 1;
    }
    full.Add(";\r\n", 3);
    min.Add(";", 1);
  }
  min.Add(kCrLf);
  return {full.Take(), min.Take()};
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
