#include "run/uDataCommand.h"

#include <QDir>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "run/uContentTypes.h"
#include "run/uServedFile.h"
#include "shell/uFileHelpers.h"

namespace {

enum TCommand { cmRead = 0, cmWrite = 1 };

// "cmm" as an integer: 0 when missing; integer numbers and integer texts are
// taken, anything else yields -1 (a command that does nothing).
int CommandOf(const nlohmann::json& data) {
  const auto it = data.find("cmm");
  if (it == data.end() || it->is_null()) return cmRead;
  if (it->is_number_integer()) {
    const auto value = it->get<long long>();
    return (value == cmRead || value == cmWrite) ? int(value) : -1;
  }
  if (it->is_string()) {
    bool ok = false;
    const int value = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
    return ok ? value : -1;
  }
  return -1;
}

// A field as text: strings as they are, other values as their JSON text,
// empty when missing.
QByteArray TextOf(const nlohmann::json& data, const char* name) {
  const auto it = data.find(name);
  if (it == data.end() || it->is_null()) return QByteArray();
  const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
  return QByteArray::fromStdString(text);
}

}  // namespace

QString ResolveBelow(const QString& root, const QString& relative, bool allowRoot) {
  if (relative.contains(QChar(0))) return QString();
  QString rel = relative;
  rel.replace('\\', '/');
  QString base = QDir::cleanPath(root);
  if (!base.endsWith('/')) base += '/';
  const QString path = QDir::cleanPath(base + rel);
  if (path.startsWith(base) && path.size() > base.size()) return path;
  if (allowRoot && (path == base || path + '/' == base)) return path;
  return QString();
}

namespace {

// The project's "WebFile" folder (without "/") in the project's real
// folder; empty without a project folder. Every file the game reads or
// writes must lie really below this path, so a "WebFile" that is itself a
// link leads nowhere.
QString RealWebFileFolder(const QString& projectDir) {
  const QString realProject = RealFolder(projectDir);
  if (realProject.isEmpty()) return QString();
  return realProject + QString(TDataCommand::kWebFileDir).chopped(1);
}

TServerReply StatusReply(int status) {
  TServerReply reply;
  reply.Status = status;
  return reply;
}

TServerReply Refused() { return StatusReply(403); }

TServerReply Read(const QString& webFile, const QString& target) {
  TServerReply reply;
  switch (reply.File.Open(target, {webFile + '/'})) {
    case TServedFile::Opened:
      reply.ContentType = TContentTypes::TypeOf(target);
      return reply;
    case TServedFile::Missing:  // nothing saved yet
      return reply;
    case TServedFile::Outside:
    case TServedFile::Unreadable:
      break;
  }
  return Refused();
}

// The folders missing on the way are created only when the deepest existing
// one really lies below "WebFile", and the file is written where it really
// lies: a link may lead within "WebFile", never out of it.
TServerReply Write(const QString& webFile, const QString& target, const QByteArray& text) {
  if (!QDir().mkpath(webFile)) return StatusReply(500);  // also when another write just made it
  const QStringList allowed{webFile + '/'};
  const QString folder = QFileInfo(target).path();
  QString existing = folder;
  for (QFileInfo info(existing); !info.exists() && !info.isSymLink(); info.setFile(existing))
    existing = info.path();
  if (!IsBelowRealFolders(RealPath(existing), allowed)) return Refused();
  QDir().mkpath(folder);
  const QString realFolder = RealFolder(folder);
  if (realFolder.isEmpty()) return StatusReply(500);
  if (!IsBelowRealFolders(realFolder, allowed)) return Refused();

  QString file = realFolder + QFileInfo(target).fileName();
  if (QFileInfo(file).isSymLink()) {
    file = RealPath(file);
    if (!IsBelowRealFolders(file, allowed)) return Refused();
  }
  return StatusReply(WriteFileAtomic(file, text) ? 200 : 500);
}

}  // namespace

TServerReply TDataCommand::Run(const QByteArray& data, const QString& projectDir) {
  const nlohmann::json json =
      nlohmann::json::parse(data.constData(), data.constData() + data.size(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return StatusReply(400);
  const int command = CommandOf(json);
  if (command != cmRead && command != cmWrite) return StatusReply(200);

  QString file = QString::fromUtf8(TextOf(json, "file"));
  file.replace('\\', '/');
  if (projectDir.isEmpty() || file.startsWith('/')) return Refused();
  // First by the text of the name, then by where it really leads.
  const QString named = ResolveBelow(projectDir + kWebFileDir, file, false);
  const QString webFile = RealWebFileFolder(projectDir);
  if (named.isEmpty() || webFile.isEmpty()) return Refused();
  const QString target = webFile + named.mid(QDir::cleanPath(projectDir + kWebFileDir).size());

  if (command == cmRead) return Read(webFile, target);
  return Write(webFile, target, TextOf(json, "text"));
}
