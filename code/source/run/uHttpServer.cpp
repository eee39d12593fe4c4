#include "run/uHttpServer.h"

#include <memory>

#include "run/uProjectAddress.h"
#include "run/uRunAddress.h"
#include "run/uWebServer.h"
#include "shell/uAppContext.h"
#include "shell/uSettingConfig.h"

namespace {

std::unique_ptr<TWebServer>& Instance() {
  static std::unique_ptr<TWebServer> server;
  return server;
}

QString ConfiguredHost() { return App().Config ? App().Config->HttpHost().trimmed() : QString(); }
int ConfiguredPort() { return App().Config ? App().Config->DefHttpPort() : 0; }

}  // namespace

TWebServer& HttpServer() {
  auto& server = Instance();
  if (!server) server = std::make_unique<TWebServer>(ProgramDir());
  return *server;
}

bool StartHttpServer(const QString& host, int port) {
  return HttpServer().Start(host.isEmpty() ? ConfiguredHost() : host,
                            port > 0 ? port : ConfiguredPort());
}

void StopHttpServer() {
  if (Instance()) Instance()->Stop();
}

int HttpPort() {
  TWebServer& server = HttpServer();
  return server.IsActive() ? server.Port() : ConfiguredPort();
}

QString HttpAddress(const QString& page) {
  return PageAddress(LocalHostFor(HttpServer().Host()), HttpPort(),
                     ProjectWebPath(ProgramDir(), ProjectDir()), page);
}

QString HttpNetworkAddress(const QString& page) {
  TWebServer& server = HttpServer();
  if (!server.IsActive()) return QString();
  const QString host = NetworkHostFor(server.Host(), TWebServer::DefaultHost());
  if (host.isEmpty()) return QString();
  return PageAddress(host, server.Port(), ProjectWebPath(ProgramDir(), ProjectDir()), page);
}
