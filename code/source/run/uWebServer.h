#pragma once
// The built-in web server. It serves the files below the program folder (so
// a project in "Projects/" is reachable at a predictable address), the open
// project's folder when that lies elsewhere (uProjectAddress.h), and the data
// command of uDataCommand.h. Files are served only where their real path
// lies, after every symbolic link: below the program folder or the open
// project's folder.
//
// Connections are kept alive and served by a few event-driven threads, so an
// idle or slow client costs a little memory and no thread; the limits below
// keep any one client from holding the server or its memory.
#include <QByteArray>
#include <QString>
#include <memory>

#include "run/uServerReply.h"

struct TServerLimits {
  qint64 MaxBodyBytes = qint64(64) << 20;  // a larger body gets 413 and is not kept
  int MaxHeaderCount = 100;                // more request headers get 431
  int MaxHeaderBytes = 16 * 1024;          // a larger request head gets 431
  // A client must send the complete head of a request within this time of
  // connecting or of its previous reply; otherwise the connection is closed.
  // This is also how long an idle kept-alive connection stays open.
  int HeadTimeoutMs = 10000;
  // A connection on which a body or a reply makes no progress for this long
  // is closed.
  int StallTimeoutSec = 30;
  int MaxConnections = 600;
};

class TWebServer {
 public:
  // programDir: the document root, an existing folder.
  explicit TWebServer(const QString& programDir);
  ~TWebServer();  // stops the server
  TWebServer(const TWebServer&) = delete;
  TWebServer& operator=(const TWebServer&) = delete;

  // Take effect at the next Start.
  void SetLimits(const TServerLimits& limits);
  TServerLimits Limits() const;

  // Binds host on firstPort, or on the next port when that one is taken, up
  // to 65535, and starts serving. host is an address of this machine,
  // kNetworkHost for NetworkHost(), or empty for 127.0.0.1. When no port can
  // be bound, or the address is not one of this machine, the failure is
  // reported and the server stays off.
  bool Start(const QString& host, int firstPort);
  void Stop();
  bool IsActive() const;

  QString Host() const;  // the bound address; while off, the one Start would use
  int Port() const;      // the bound port; while off, the first port asked for
  // "http://" + host + ":" + port + "/".
  QString RootAddress() const;
  // RootAddress() + the open project's path on this server (ProjectWebPath)
  // + page (a path relative to the project folder), percent-encoded.
  QString Address(const QString& page) const;

  // The machine's first IPv4 address other than loopback; "127.0.0.1" when
  // it has none.
  static QString NetworkHost();
  static constexpr const char* kNetworkHost = "network";
  // The address Start binds for host: 127.0.0.1 for an empty one,
  // NetworkHost() for kNetworkHost, otherwise host itself.
  static QString HostToBind(const QString& host);
  // Whether host names an address of this machine (one a server can bind).
  static bool IsLocalAddress(const QString& host);

  // The answer to a file request for the URL path as sent (percent-encoded,
  // without the query): 403 with a fixed page outside the served folders, a
  // redirect to the path with "/" for a folder named without it, a folder's
  // "index.html" for a folder, 404 for a missing file, otherwise the file
  // with the content type of its extension.
  TServerReply FileReply(const QByteArray& urlPath) const;

  static constexpr int kLastPort = 65535;

 private:
  TServedFile::TOutcome OpenServed(const QString& target, const QString& projectDir, TServedFile& file,
                                   QString* scope) const;

  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
