/*
 * Reads the web server's host, port and request-body limit from the loaded configuration. Each
 * value that is missing or out of range keeps its TServerConfig default and adds a localized
 * problem line.
 */
#include "run/uServerConfig.h"

#include "shell/uSettingConfig.h"
#include "shell/uSettingLanguage.h"

QString ServerMessage(const char* key, const char* english) {
  const QString text = GetMsg(key);
  return text.isEmpty() ? QString::fromUtf8(english) : text;
}

TServerConfig ReadServerConfig(const TSettingConfig* config) {
  TServerConfig result;
  // Without a readable file, all shipped values stand and only this one problem is reported.
  if (!config || !config->FileExisted()) {
    result.Problems << ServerMessage("Msg_HttpConfigMissing", "System/Config.ini could not be read.");
    return result;
  }
  const QString section = TSettingConfig::kSection;

  const QString host = config->HttpHost().trimmed();
  if (host.isEmpty())
    result.Problems << ServerMessage("Msg_HttpHostEmpty",
                                     "HttpHost is empty. Write an address of this machine, or \"network\" to "
                                     "be reachable from other devices.");
  else
    result.Host = host;

  // The message quotes the raw text of the key, since a value that failed to parse would not show
  // what was written.
  const int port = config->DefHttpPort();
  if (port < 1 || port > 65535)
    result.Problems << ServerMessage("Msg_HttpPortInvalid",
                                     "DefHttpPort is not a port number from 1 to 65535:") +
                           " \"" + config->GetStr(section, "DefHttpPort") + '"';
  else
    result.Port = port;

  // Older configuration files lack the key: the shipped limit holds quietly.
  const QString bodyText = config->GetStr(section, "HttpMaxBodyMB").trimmed();
  const int bodyMB = config->HttpMaxBodyMB();
  // The value is widened before the shift: 64 gives 67108864 bytes, 4096 gives 4294967296. An
  // absent or blank key keeps the default without a problem.
  if (bodyMB >= 1 && bodyMB <= TServerConfig::kLargestMaxBodyMB)
    result.MaxBodyBytes = qint64(bodyMB) << 20;
  else if (!bodyText.isEmpty())
    result.Problems << ServerMessage("Msg_HttpMaxBodyInvalid",
                                     "HttpMaxBodyMB is not a number of megabytes from 1 to 4096:") +
                           " \"" + bodyText + '"';
  return result;
}
