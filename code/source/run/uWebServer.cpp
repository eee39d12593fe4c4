#include "run/uWebServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QUrl>
#include <httplib.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "run/uContentTypes.h"
#include "run/uDataCommand.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingLanguage.h"

namespace {

const char kAccessDenied[] =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\r"
    "You do not have sufficient priviligies to access this document.</body></html>";
const char kNotFound[] =
    "<html><head><title>Error</title></head><body><h1>Not found</h1>\r"
    "The requested document does not exist.</body></html>";

// Files up to this size are read whole; larger ones (sounds, videos) are
// streamed in pieces.
constexpr qint64 kWholeFileLimit = 1 << 20;
constexpr size_t kStreamPiece = 64 * 1024;
constexpr size_t kMaxRequestBody = 64u << 20;

QString MsgOr(const char* key, const QString& fallback) {
  const QString text = GetMsg(key);
  return text.isEmpty() ? fallback : text;
}

// Whether the address belongs to this machine: binding it on any port works.
bool IsBindableAddress(const QString& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.toUtf8().constData(), "0", &hints, &found) != 0 || !found) return false;
  bool ok = false;
  const int fd = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
  if (fd >= 0) {
    ok = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0;
    ::close(fd);
  }
  freeaddrinfo(found);
  return ok;
}

QString UrlHost(const QString& host) {
  return host.contains(':') ? '[' + host + ']' : host;
}

// Hands a reply decided by the server's rules to the HTTP layer.
void Send(const TServerReply& reply, httplib::Response& res) {
  res.status = reply.Status;
  if (reply.File.isEmpty()) {
    if (!reply.ContentType.isEmpty() || !reply.Body.isEmpty())
      res.set_content(reply.Body.toStdString(), reply.ContentType.toStdString());
    return;
  }
  auto file = std::make_shared<QFile>(reply.File);
  if (!file->open(QIODevice::ReadOnly)) {
    res.status = 500;
    res.set_content(file->errorString().toStdString(), "text/plain");
    return;
  }
  const std::string type = reply.ContentType.toStdString();
  const qint64 size = file->size();
  if (size <= kWholeFileLimit) {
    const QByteArray bytes = file->readAll();
    res.set_content(bytes.constData(), size_t(bytes.size()), type);
    return;
  }
  res.set_content_provider(size_t(size), type,
                           [file](size_t offset, size_t length, httplib::DataSink& sink) {
                             if (!file->seek(qint64(offset))) return false;
                             const QByteArray piece = file->read(qint64(std::min(length, kStreamPiece)));
                             if (piece.isEmpty()) return false;
                             sink.write(piece.constData(), size_t(piece.size()));
                             return true;
                           });
}

// The "data" parameter from the query or a form body, plain or multipart.
std::string DataParameter(const httplib::Request& req) {
  if (req.has_param("data")) return req.get_param_value("data");
  if (req.has_file("data")) return req.get_file_value("data").content;
  return std::string();
}

// Reads a POST body through the content reader, so that form bodies are not
// held to the HTTP layer's small limit for forms (game saves are larger),
// and fills the request's parameters and form fields from it.
httplib::Request WithBody(const httplib::Request& req, const httplib::ContentReader& reader) {
  httplib::Request full = req;
  if (req.is_multipart_form_data()) {
    httplib::MultipartFormDataItems items;
    reader(
        [&](const httplib::MultipartFormData& item) {
          items.push_back(item);
          return true;
        },
        [&](const char* data, size_t length) {
          items.back().content.append(data, length);
          return true;
        });
    for (auto& item : items) full.files.emplace(item.name, std::move(item));
    return full;
  }
  reader([&](const char* data, size_t length) {
    full.body.append(data, length);
    return true;
  });
  if (req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == 0) {
    for (const QByteArray& pair : QByteArray::fromStdString(full.body).split('&')) {
      const qsizetype eq = pair.indexOf('=');
      const QByteArray key = eq < 0 ? pair : pair.left(eq);
      const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
      if (key.isEmpty()) continue;
      full.params.emplace(httplib::detail::decode_url(key.toStdString(), true),
                          httplib::detail::decode_url(value.toStdString(), true));
    }
  }
  return full;
}

// Only SO_REUSEADDR: the HTTP layer's default also sets SO_REUSEPORT, which
// would let two servers share one port and split the requests between them,
// defeating the search for a free port. The socket is remembered so that its
// queue of waiting connections can be enlarged after binding.
httplib::SocketOptions RememberSocket(int* socket) {
  return [socket](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    *socket = sock;
  };
}

}  // namespace

struct TWebServer::TImpl {
  QString programDir;
  mutable QMutex lock;  // guards the fields below against Start/Stop
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  QString host;
  int port = 0;
  bool active = false;

  void Handle(const TWebServer& owner, const httplib::Request& req, httplib::Response& res) const {
    const std::string data = DataParameter(req);
    if (!data.empty()) {
      Send(TDataCommand::Run(QByteArray::fromStdString(data), ProjectDir()), res);
      return;
    }
    Send(owner.FileReply(QString::fromStdString(req.path)), res);
  }
};

TWebServer::TWebServer(const QString& programDir) : FImpl(std::make_unique<TImpl>()) {
  QString root = QDir::cleanPath(QFileInfo(programDir).absoluteFilePath());
  if (!root.endsWith('/')) root += '/';
  FImpl->programDir = root;
}

TWebServer::~TWebServer() { Stop(); }

QString TWebServer::DefaultHost() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
      return address.toString();
  }
  return QStringLiteral("127.0.0.1");
}

bool TWebServer::Start(const QString& hostAsked, int firstPort) {
  Stop();
  const QString host = hostAsked.trimmed().isEmpty() ? DefaultHost() : hostAsked.trimmed();
  {
    QMutexLocker guard(&FImpl->lock);
    FImpl->host = host;
    FImpl->port = firstPort;
  }
  const QString portRange = QStringLiteral("%1:%2-%3").arg(host).arg(firstPort).arg(kLastPort);
  if (firstPort < 1 || firstPort > kLastPort || !IsBindableAddress(host)) {
    ShowError({MsgOr("Err_HttpNoPort", "The web server could not start: no usable address or port."),
               portRange});
    return false;
  }

  auto server = std::make_unique<httplib::Server>();
  server->set_keep_alive_max_count(1);
  server->set_payload_max_length(kMaxRequestBody);
  server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    res.status = 500;
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      res.set_content(e.what(), "text/plain");
    } catch (...) {
    }
  });
  // HEAD is answered by the GET route without body.
  server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    FImpl->Handle(*this, req, res);
  });
  server->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
    FImpl->Handle(*this, WithBody(req, reader), res);
  });
  int listening = -1;
  server->set_socket_options(RememberSocket(&listening));

  const std::string hostText = host.toStdString();
  int port = firstPort;
  while (port <= kLastPort && !server->bind_to_port(hostText, port)) ++port;
  // The HTTP layer listens with a queue of only five waiting connections;
  // a browser loading a game opens more at once.
  if (port <= kLastPort) ::listen(listening, SOMAXCONN);
  if (port > kLastPort) {
    ShowError({MsgOr("Err_HttpNoPort", "The web server could not start: no usable address or port."),
               portRange});
    return false;
  }

  QMutexLocker guard(&FImpl->lock);
  FImpl->port = port;
  FImpl->server = std::move(server);
  httplib::Server* running = FImpl->server.get();
  FImpl->thread = std::thread([running] { running->listen_after_bind(); });
  // Stop() only reaches a server whose accept loop has begun.
  while (!running->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FImpl->active = true;
  return true;
}

void TWebServer::Stop() {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  {
    QMutexLocker guard(&FImpl->lock);
    if (!FImpl->active) return;
    FImpl->active = false;
    server = std::move(FImpl->server);
    thread = std::move(FImpl->thread);
  }
  server->stop();
  if (thread.joinable()) thread.join();
}

bool TWebServer::IsActive() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->active;
}

QString TWebServer::Host() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->host.isEmpty() ? DefaultHost() : FImpl->host;
}

int TWebServer::Port() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->port;
}

QString TWebServer::Address(const QString& page) const {
  QString projectPath = ProjectDir();
  projectPath.remove(FImpl->programDir);
  const QByteArray encoded = QUrl::toPercentEncoding(projectPath + page, "/");
  return RootAddress() + QString::fromLatin1(encoded);
}

QString TWebServer::RootAddress() const {
  return QStringLiteral("http://%1:%2/").arg(UrlHost(Host())).arg(Port());
}

TServerReply TWebServer::FileReply(const QString& urlPath) const {
  TServerReply reply;
  QString path = ResolveBelow(FImpl->programDir, urlPath, true);
  if (path.isEmpty()) {
    reply.Status = 403;
    reply.ContentType = "text/html";
    reply.Body = kAccessDenied;
    return reply;
  }
  if (QFileInfo(path).isDir()) path += "/index.html";
  if (!QFileInfo(path).isFile()) {
    reply.Status = 404;
    reply.ContentType = "text/html";
    reply.Body = kNotFound;
    return reply;
  }
  reply.File = path;
  reply.ContentType = TContentTypes::TypeOf(path);
  return reply;
}
