#include "run/uDataCommand.h"

#include <QDir>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "run/uContentTypes.h"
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

TServerReply TDataCommand::Run(const QByteArray& data, const QString& projectDir) {
  TServerReply reply;
  const nlohmann::json json = nlohmann::json::parse(data.constData(), data.constData() + data.size(),
                                                    nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    reply.Status = 400;
    return reply;
  }
  const int command = CommandOf(json);
  if (command != cmRead && command != cmWrite) return reply;

  QString file = QString::fromUtf8(TextOf(json, "file"));
  file.replace('\\', '/');
  const QString target = (projectDir.isEmpty() || file.startsWith('/'))
                             ? QString()
                             : ResolveBelow(projectDir + kWebFileDir, file, false);
  if (target.isEmpty()) {
    reply.Status = 403;
    return reply;
  }

  if (command == cmRead) {
    if (QFileInfo(target).isFile()) {
      reply.File = target;
      reply.ContentType = TContentTypes::TypeOf(target);
    }
    return reply;
  }
  if (!WriteFileAtomic(target, TextOf(json, "text"))) reply.Status = 500;
  return reply;
}
