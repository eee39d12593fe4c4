#pragma once
// The web server's settings from Config.ini ("System": "HttpHost",
// "DefHttpPort", "HttpMaxBodyMB"). Whatever is missing or broken is replaced
// by the shipped value and named in Problems, so that a damaged file never
// turns the server off, and never opens it to the network by accident.
#include <QString>
#include <QStringList>

class TSettingConfig;

struct TServerConfig {
  static constexpr const char* kShippedHost = "127.0.0.1";
  static constexpr int kShippedPort = 8686;
  static constexpr int kShippedMaxBodyMB = 64;
  static constexpr int kLargestMaxBodyMB = 4096;

  QString Host = kShippedHost;  // an address, or "network" (see TWebServer::Start)
  int Port = kShippedPort;
  qint64 MaxBodyBytes = qint64(kShippedMaxBodyMB) << 20;
  QStringList Problems;  // one line for the user per missing or broken value
};

// config: the loaded Config.ini, or nullptr when it could not be read.
TServerConfig ReadServerConfig(const TSettingConfig* config);

// A message of the web server in the current language; the English text
// given when the language tables lack the key (the command-line tool, tests).
QString ServerMessage(const char* key, const char* english);
