/*
 * Writes the stamp file into the output folder. The new stamp is the current time in milliseconds,
 * raised when needed so that it is always above the stamp already in the file.
 */
#include "run/uBuildStamp.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "shell/uAppContext.h"
#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"
#include "shell/uSettingConfig.h"

namespace {

qint64 PreviousStamp(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // Parsing does not throw. A missing file, bad JSON, or a missing or non-string Stamp all give 0,
  // and so does a string that is not a number.
  const auto json = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
  if (!json.is_object() || !json.contains("Stamp") || !json["Stamp"].is_string()) return 0;
  return QString::fromStdString(json["Stamp"].get<std::string>()).toLongLong();
}

}  // namespace

bool TBuildStamp::Write() {
  const QString output = OutputDir();
  if (output.isEmpty()) return false;
  const QString file = output + kFile;
  // Example: if the previous stamp is 1000 and the clock reads 995, the new stamp is 1001.
  const qint64 stamp = std::max(QDateTime::currentMSecsSinceEpoch(), PreviousStamp(file) + 1);
  nlohmann::ordered_json json;
  json["Stamp"] = std::to_string(stamp);
  // Reload is 1 when there is no config, or when ReloadOnRefresh is on.
  json["Reload"] = !App().Config || App().Config->ReloadOnRefresh() ? 1 : 0;
  return WriteJsonFile(json, file);
}
