/*
 * Keeps the program's single web server in a function-local pointer created on first use and ties
 * it to the configuration. StartHttpServer applies the body limit, replaces an unusable configured
 * host with the shipped one, and reports the problems only after a successful start. The address
 * functions combine the bound host and port with the open project's web path.
 */
#include "run/uHttpServer.h"

#include <memory>

#include "run/uProjectAddress.h"
#include "run/uRunAddress.h"
#include "run/uServerConfig.h"
#include "run/uWebServer.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

std::unique_ptr<TWebServer>& Instance() {
  static std::unique_ptr<TWebServer> server;
  return server;
}

TServerConfig Configured() { return ReadServerConfig(App().Config); }

}  // namespace

TWebServer& HttpServer() {
  auto& server = Instance();
  // HttpPort and the address functions go through here, so asking them for a value creates the
  // server object without calling Start.
  if (!server) server = std::make_unique<TWebServer>(ProgramDir());
  return *server;
}

bool StartHttpServer(const QString& host, int port) {
  TServerConfig config = Configured();
  TWebServer& server = HttpServer();
  TServerLimits limits = server.Limits();
  limits.MaxBodyBytes = config.MaxBodyBytes;
  server.SetLimits(limits);

  // The configured host is checked only when no host is passed in; a passed host is used as it is.
  if (host.isEmpty() && !TWebServer::IsLocalAddress(TWebServer::HostToBind(config.Host))) {
    config.Problems << ServerMessage("Msg_HttpHostUnusable", "HttpHost names no address of this machine:") +
                           " \"" + config.Host + '"';
    config.Host = TServerConfig::kShippedHost;
  }
  const bool started = server.Start(host.isEmpty() ? config.Host : host, port > 0 ? port : config.Port);
  // The message ends with the address actually bound, so it is built only after Start succeeded.
  if (started && !config.Problems.isEmpty()) {
    QStringList lines = config.Problems;
    lines << ServerMessage("Msg_HttpFallback",
                           "The web server uses the shipped settings instead and listens at:") +
                 ' ' + server.RootAddress();
    ShowMsg(lines);
  }
  return started;
}

void StopHttpServer() {
  if (Instance()) Instance()->Stop();
}

int HttpPort() {
  TWebServer& server = HttpServer();
  return server.IsActive() ? server.Port() : Configured().Port;
}

QString HttpAddress(const QString& page) {
  return PageAddress(LocalHostFor(HttpServer().Host()), HttpPort(),
                     ProjectWebPath(ProgramDir(), ProjectDir()), page);
}

QString HttpNetworkAddress(const QString& page) {
  TWebServer& server = HttpServer();
  if (!server.IsActive()) return QString();
  const QString host = NetworkHostFor(server.Host(), TWebServer::NetworkHost());
  if (host.isEmpty()) return QString();
  return PageAddress(host, server.Port(), ProjectWebPath(ProgramDir(), ProjectDir()), page);
}
