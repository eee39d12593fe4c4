#pragma once
// The built-in web server. It serves the files below the program folder
// (so a project in "Projects/" is reachable at a predictable address) and
// the data command of uDataCommand.h. Each connection is served on a pool
// thread and closed after one reply.
#include <QString>
#include <memory>

#include "run/uServerReply.h"

class TWebServer {
 public:
  // programDir: the document root, an existing folder.
  explicit TWebServer(const QString& programDir);
  ~TWebServer();  // stops the server
  TWebServer(const TWebServer&) = delete;
  TWebServer& operator=(const TWebServer&) = delete;

  // Binds host (empty: DefaultHost()) on firstPort, or on the next port when
  // that one is taken, up to 65535, and starts serving. When no port can be
  // bound, or the address is not one of this machine, the failure is
  // reported and the server stays off.
  bool Start(const QString& host, int firstPort);
  void Stop();
  bool IsActive() const;

  QString Host() const;  // the bound address; while off, the one Start would use
  int Port() const;      // the bound port; while off, the first port asked for
  // "http://" + host + ":" + port + "/".
  QString RootAddress() const;
  // RootAddress() + the project's path below the
  // program folder + page (a path relative to the project folder).
  QString Address(const QString& page) const;

  // The machine's first IPv4 address other than loopback; "127.0.0.1" when
  // it has none.
  static QString DefaultHost();

  // The answer to a file request for the decoded URL path: 403 with a fixed
  // page outside the program folder, a folder's "index.html" for a folder,
  // 404 for a missing file, otherwise the file with the content type of its
  // extension.
  TServerReply FileReply(const QString& urlPath) const;

  static constexpr int kLastPort = 65535;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
