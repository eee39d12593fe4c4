#include "run/uWebServer.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QUrl>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "run/uConnectionDeadlines.h"
#include "run/uContentTypes.h"
#include "run/uDataCommand.h"
#include "run/uFileCache.h"
#include "run/uProjectAddress.h"
#include "run/uRequestOrigin.h"
#include "run/uServerConfig.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

const char kAccessDenied[] =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\r"
    "You do not have sufficient priviligies to access this document.</body></html>";
const char kNotFound[] =
    "<html><head><title>Error</title></head><body><h1>Not found</h1>\r"
    "The requested document does not exist.</body></html>";

// Files up to this size (pictures, sounds, scripts) are kept in memory once
// served, up to this total: each goes out in one write. Larger ones are sent
// by the kernel straight from the file.
constexpr qint64 kCachedFileBytes = 2 << 20;
constexpr qint64 kCacheBytes = 64 << 20;

QString UrlHost(const QString& host) {
  // A server on every address is reached on this machine through loopback.
  if (host == "0.0.0.0") return QStringLiteral("127.0.0.1");
  if (host == "::") return QStringLiteral("[::1]");
  return host.contains(':') ? '[' + host + ']' : host;
}

TServerReply PageReply(int status, const QByteArray& page) {
  TServerReply reply;
  reply.Status = status;
  reply.ContentType = "text/html";
  reply.Body = page;
  return reply;
}

TServerReply ErrorReply(int status, const char* title) {
  return PageReply(status, QByteArray("<html><head><title>Error</title></head><body><h1>") + title +
                               "</h1></body></html>");
}

// A listening socket on host:port. Only SO_REUSEADDR: SO_REUSEPORT would let
// two servers share one port and split the requests between them, defeating
// the search for a free port. errno tells why it failed.
int OpenListener(const QString& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.toUtf8().constData(), service.c_str(), &hints, &found) != 0 || !found) {
    errno = EADDRNOTAVAIL;
    return -1;
  }
  // IPv4 first: "localhost" then means the address browsers try first.
  addrinfo* chosen = found;
  for (addrinfo* a = found; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      chosen = a;
      break;
    }
  int fd = socket(chosen->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, chosen->ai_addr, chosen->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      const int error = errno;
      ::close(fd);
      fd = -1;
      errno = error;
    }
  }
  freeaddrinfo(found);
  return fd;
}

// The value of a query parameter, decoded as a form value. The HTTP layer
// has turned each "+" into a blank and left the rest encoded.
std::string QueryValue(MHD_Connection* c, const char* name) {
  const char* raw = MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, name);
  if (!raw || !*raw) return std::string();
  return QByteArray::fromPercentEncoding(QByteArray(raw)).toStdString();
}

// The query string as sent, rebuilt from its parameters (for redirects).
// The HTTP layer has turned each "+" into a blank, which goes back.
QByteArray QueryString(MHD_Connection* c) {
  QByteArray query;
  MHD_get_connection_values(
      c, MHD_GET_ARGUMENT_KIND,
      [](void* cls, MHD_ValueKind, const char* key, const char* value) {
        QByteArray& out = *static_cast<QByteArray*>(cls);
        if (!out.isEmpty()) out += '&';
        out += key;
        if (value) out += QByteArray("=") + value;
        return MHD_YES;
      },
      &query);
  return query.replace(' ', '+');
}

QByteArray Header(MHD_Connection* c, const char* name) {
  return QByteArray(MHD_lookup_connection_value(c, MHD_HEADER_KIND, name));
}

// Leaves the URL path and query parameters as sent, so that the server's own
// rules decode them exactly once (a decoded NUL or "/" never slips by).
size_t KeepEscaped(void*, MHD_Connection*, char* text) { return std::strlen(text); }

// One request's state, kept by the HTTP layer between the calls for its body.
struct TRequest {
  qint64 BodyBytes = 0;
  bool TooLarge = false;
  MHD_PostProcessor* Form = nullptr;
  int DataFields = 0;  // only the first "data" field of a form counts
  std::string Data;

  ~TRequest() { DropForm(); }
  void DropForm() {
    if (Form) MHD_destroy_post_processor(Form);
    Form = nullptr;
  }
};

// The state of every request without a body: there is nothing to keep.
TRequest kWithoutBody;

MHD_Result CollectData(void* cls, MHD_ValueKind, const char* key, const char*, const char*, const char*,
                       const char* data, uint64_t offset, size_t size) {
  auto* request = static_cast<TRequest*>(cls);
  if (std::strcmp(key, "data") != 0) return MHD_YES;
  if (offset == 0) ++request->DataFields;
  if (request->DataFields == 1) request->Data.append(data, size);
  return MHD_YES;
}

}  // namespace

// Connections are served by event loops, each on a thread of its own, one
// per core and more for the overflow: the acceptor hands every new
// connection to the loop with the fewest. A loop holds at most
// kConnectionsPerLoop: the HTTP layer takes at most 128 events from epoll at
// once, and when exactly 128 come it waits for more before serving any.
constexpr int kConnectionsPerLoop = 120;
// Beyond this many connections a loop a core shares with others is taken
// into use: the clients of a loop much fuller than the rest wait longest
// (with 256 clients on two full loops and a nearly empty third, the slowest
// replies took half as long again as nginx's).
constexpr int kConnectionsBeforeAnotherLoop = 64;

struct TWebServer::TImpl {
  struct TLoop {
    MHD_Daemon* daemon = nullptr;
    std::atomic<int> connections{0};  // handed to it and not yet closed
    TImpl* owner = nullptr;
  };

  QString programDir;  // as given, ending with "/"
  const TWebServer* owner = nullptr;
  TFileCache cache{kCachedFileBytes, kCacheBytes};

  // Set by Start while no server thread runs; those threads read them
  // without a lock.
  QString realProgram;  // the program folder's real path
  TServerLimits limits;
  std::unique_ptr<TConnectionDeadlines> deadlines;

  // The running server, changed by Start and Stop only.
  std::vector<std::unique_ptr<TLoop>> loops;
  int cores = 2;  // the first loops, one per core, take the connections
  int listener = -1;
  std::thread acceptor;
  std::atomic<bool> stopping{false};

  mutable QMutex lock;       // guards the fields below, which any thread may ask for
  TServerLimits nextLimits;  // for the next Start
  QString host;
  int port = 0;
  bool active = false;

  QString BoundHost() const {
    QMutexLocker guard(&lock);
    return host;
  }

  // Only ever called by the HTTP layer's threads, which run only while the
  // server is active: limits and deadlines do not change meanwhile.
  static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                              const char* upload, size_t* uploadSize, void** context) {
    auto* self = static_cast<TImpl*>(cls);
    auto* request = static_cast<TRequest*>(*context);
    if (request == &kWithoutBody) return self->Answer(c, url, std::string());
    if (request) return self->OnBody(c, url, upload, uploadSize, *request);

    self->deadlines->Pause(c);
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0 &&
        std::strcmp(method, MHD_HTTP_METHOD_POST) != 0) {
      TServerReply reply = ErrorReply(MHD_HTTP_METHOD_NOT_ALLOWED, "Method not allowed");
      return Queue(c, reply, "GET, HEAD, POST");
    }
    if (self->HeadTooLarge(c)) {
      TServerReply reply = ErrorReply(MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE, "Request header too large");
      return Queue(c, reply);
    }
    const QByteArray length = Header(c, MHD_HTTP_HEADER_CONTENT_LENGTH).trimmed();
    const bool chunked = Header(c, MHD_HTTP_HEADER_TRANSFER_ENCODING).toLower().contains("chunked");
    if (!length.isEmpty() && length.toLongLong() > self->limits.MaxBodyBytes) {
      TServerReply reply = ErrorReply(MHD_HTTP_CONTENT_TOO_LARGE, "Request body too large");
      return Queue(c, reply);
    }
    // The answer comes with the next call, once the HTTP layer holds the
    // whole request: an answer given now would close the connection.
    if (!chunked && length.toLongLong() <= 0) {
      *context = &kWithoutBody;
      return MHD_YES;
    }
    request = new TRequest;
    *context = request;
    // Null unless the body is a form (URL-encoded or multipart).
    if (std::strcmp(method, MHD_HTTP_METHOD_POST) == 0)
      request->Form = MHD_create_post_processor(c, 16 * 1024, &CollectData, request);
    return MHD_YES;
  }

  // The body arrives in pieces, then one last call without data. It is
  // counted while it arrives, so a chunked body is held to the limit too;
  // beyond the limit it is read and dropped, and the answer is 413.
  MHD_Result OnBody(MHD_Connection* c, const char* url, const char* upload, size_t* uploadSize,
                    TRequest& request) {
    if (*uploadSize > 0) {
      request.BodyBytes += qint64(*uploadSize);
      if (request.BodyBytes > limits.MaxBodyBytes && !request.TooLarge) {
        request.TooLarge = true;
        request.DropForm();
        std::string().swap(request.Data);
      }
      if (request.Form && MHD_post_process(request.Form, upload, *uploadSize) != MHD_YES) request.DropForm();
      *uploadSize = 0;
      return MHD_YES;
    }
    if (request.TooLarge) {
      TServerReply reply = ErrorReply(MHD_HTTP_CONTENT_TOO_LARGE, "Request body too large");
      return Queue(c, reply);
    }
    return Answer(c, url, request.Data);
  }

  bool HeadTooLarge(MHD_Connection* c) const {
    struct TCount {
      int headers = 0;
      qint64 bytes = 0;
    } count;
    MHD_get_connection_values(
        c, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) {
          auto& n = *static_cast<TCount*>(cls);
          ++n.headers;
          n.bytes += qint64(std::strlen(key)) + (value ? qint64(std::strlen(value)) : 0) + 4;
          return MHD_YES;
        },
        &count);
    return count.headers > limits.MaxHeaderCount || count.bytes > limits.MaxHeaderBytes;
  }

  // The data command when the request carries one ("data" in the query or
  // in a form body), otherwise a file.
  MHD_Result Answer(MHD_Connection* c, const char* url, const std::string& formData) {
    std::string data = QueryValue(c, "data");
    if (data.empty()) data = formData;
    if (!data.empty()) {
      const TRequestSource source{Header(c, MHD_HTTP_HEADER_HOST), Header(c, "Origin"),
                                  Header(c, MHD_HTTP_HEADER_REFERER), Header(c, "Sec-Fetch-Site")};
      if (!IsFromOwnPages(source, BoundHost())) {
        TServerReply refused;
        refused.Status = MHD_HTTP_FORBIDDEN;
        return Queue(c, refused);
      }
      TServerReply reply = TDataCommand::Run(QByteArray::fromStdString(data), ProjectDir());
      return Queue(c, reply);
    }
    TServerReply reply = owner->FileReply(QByteArray::fromRawData(url, qsizetype(std::strlen(url))));
    if (!reply.Location.isEmpty()) {
      const QByteArray query = QueryString(c);
      if (!query.isEmpty()) reply.Location += '?' + query;
    }
    return Queue(c, reply);
  }

  static MHD_Result Queue(MHD_Connection* c, TServerReply& reply, const char* allow = nullptr) {
    MHD_Response* response = nullptr;
    if (reply.File.IsOpen() && reply.File.Size() > 0) {
      // The kernel sends the file straight from the page cache.
      const qint64 size = reply.File.Size();
      response = MHD_create_response_from_fd64(uint64_t(size), reply.File.TakeDescriptor());
    } else {
      // The response shares the bytes (of the cache, often) instead of
      // copying them, and lets go of them when it is done.
      auto* body = new QByteArray(reply.Body);
      response = MHD_create_response_from_buffer_with_free_callback_cls(
          size_t(body->size()), const_cast<char*>(body->constData()),
          [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, body);
      if (!response) delete body;
    }
    if (!response) return MHD_NO;
    if (!reply.ContentType.isEmpty())
      MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.ContentType.constData());
    if (!reply.Location.isEmpty())
      MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, reply.Location.constData());
    if (allow) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
    const MHD_Result queued = MHD_queue_response(c, unsigned(reply.Status), response);
    MHD_destroy_response(response);
    return queued;
  }

  bool StartLoops() {
    // Each connection takes a file descriptor; some are left for the rest of
    // the program.
    int connections = limits.MaxConnections;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
      connections = int(std::min<rlim_t>(connections, std::max<rlim_t>(16, files.rlim_cur / 2)));
    cores = int(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    const int count = std::max(cores, (connections + kConnectionsPerLoop - 1) / kConnectionsPerLoop);
    // The head and the read buffer share this memory, which the HTTP layer
    // clears for every request: a little room above the header limit, no more.
    const size_t connectionMemory = size_t(limits.MaxHeaderBytes + 8 * 1024);
    for (int i = 0; i < count; ++i) {
      auto loop = std::make_unique<TLoop>();
      loop->owner = this;
      loop->daemon = MHD_start_daemon(
          MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TURBO | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC, 0,
          nullptr, nullptr, &OnRequest, this,
          MHD_OPTION_CONNECTION_LIMIT, unsigned(kConnectionsPerLoop + 4),
          MHD_OPTION_CONNECTION_TIMEOUT, unsigned(limits.StallTimeoutSec),
          MHD_OPTION_CONNECTION_MEMORY_LIMIT, connectionMemory,
          MHD_OPTION_UNESCAPE_CALLBACK, &KeepEscaped, nullptr,
          MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, loop.get(),
          MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, this,
          MHD_OPTION_END);
      if (!loop->daemon) return false;
      loops.push_back(std::move(loop));
    }
    return true;
  }

  // Stops accepting, then closes every connection and joins the threads;
  // the deadlines go last, because closing connections still reports to them.
  void StopLoops() {
    stopping = true;
    if (listener >= 0) ::shutdown(listener, SHUT_RDWR);  // wakes the acceptor
    if (acceptor.joinable()) acceptor.join();
    if (listener >= 0) ::close(listener);
    listener = -1;
    for (const auto& loop : loops) MHD_stop_daemon(loop->daemon);
    loops.clear();
    deadlines.reset();
  }

  // The loop for a new connection: the one with the fewest among those in
  // use (one per core, and one more for every kConnectionsBeforeAnotherLoop
  // connections beyond) while it has room; otherwise any with room.
  TLoop* LoopWithRoom() const {
    int open = 0;
    for (const auto& loop : loops) open += loop->connections;
    const size_t inUse = size_t(std::max(cores, open / kConnectionsBeforeAnotherLoop + 1));
    TLoop* best = nullptr;
    for (size_t i = 0; i < loops.size(); ++i) {
      if (i == inUse && best && best->connections < kConnectionsPerLoop) break;
      if (!best || loops[i]->connections < best->connections) best = loops[i].get();
    }
    return best && best->connections < kConnectionsPerLoop ? best : nullptr;
  }

  void Accept() {
    while (!stopping) {
      // With every loop full, waiting clients stay in the listening queue.
      TLoop* loop = LoopWithRoom();
      if (!loop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      sockaddr_storage peer{};
      socklen_t length = sizeof peer;
      const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        ++loop->connections;
        // On failure the HTTP layer has closed the socket and will not report it.
        if (MHD_add_connection(loop->daemon, fd, reinterpret_cast<sockaddr*>(&peer), length) != MHD_YES)
          --loop->connections;
        continue;
      }
      // Out of file descriptors: the waiting connections keep until some
      // are free. Any other failure concerns one connection only.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  static int SocketOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    return info ? info->connect_fd : -1;
  }

  static void OnConnection(void* cls, MHD_Connection* c, void**, MHD_ConnectionNotificationCode code) {
    auto* loop = static_cast<TLoop*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      loop->owner->deadlines->Add(c, SocketOf(c));
    } else {
      loop->owner->deadlines->Remove(c);  // before the socket is closed
      --loop->connections;
    }
  }

  static void OnCompleted(void* cls, MHD_Connection* c, void** context, MHD_RequestTerminationCode code) {
    auto* self = static_cast<TImpl*>(cls);
    if (*context != &kWithoutBody) delete static_cast<TRequest*>(*context);
    *context = nullptr;
    // The connection stays open for the next request, which must come in time.
    if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK) self->deadlines->Restart(c);
  }
};

TWebServer::TWebServer(const QString& programDir) : FImpl(std::make_unique<TImpl>()) {
  QString root = QDir::cleanPath(QFileInfo(programDir).absoluteFilePath());
  if (!root.endsWith('/')) root += '/';
  FImpl->programDir = root;
  FImpl->realProgram = RealFolder(root);
  FImpl->owner = this;
}

TWebServer::~TWebServer() { Stop(); }

void TWebServer::SetLimits(const TServerLimits& limits) {
  QMutexLocker guard(&FImpl->lock);
  FImpl->nextLimits = limits;
}

TServerLimits TWebServer::Limits() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->nextLimits;
}

QString TWebServer::NetworkHost() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
      return address.toString();
  }
  return QStringLiteral("127.0.0.1");
}

QString TWebServer::HostToBind(const QString& host) {
  const QString trimmed = host.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("127.0.0.1");
  if (trimmed.compare(kNetworkHost, Qt::CaseInsensitive) == 0) return NetworkHost();
  return trimmed;
}

bool TWebServer::IsLocalAddress(const QString& host) {
  const int fd = OpenListener(host, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool TWebServer::Start(const QString& hostAsked, int firstPort) {
  Stop();
  const QString host = HostToBind(hostAsked);
  TServerLimits limits;
  {
    QMutexLocker guard(&FImpl->lock);
    FImpl->host = host;
    FImpl->port = firstPort;
    limits = FImpl->nextLimits;
  }
  const QString portRange = QStringLiteral("%1:%2-%3").arg(host).arg(firstPort).arg(kLastPort);
  const auto fail = [&] {
    ShowError({ServerMessage("Err_HttpNoPort", "The web server could not start: no usable address or port."),
               portRange});
    return false;
  };
  if (firstPort < 1 || firstPort > kLastPort) return fail();

  int port = firstPort;
  int listener = -1;
  for (; port <= kLastPort; ++port) {
    listener = OpenListener(host, port);
    // A taken port (or one reserved for the system) is skipped; any other
    // failure means the address itself cannot be used.
    if (listener >= 0 || (errno != EADDRINUSE && errno != EACCES)) break;
  }
  if (listener < 0) return fail();

  // No server thread runs now: what they read without the lock is set here.
  FImpl->realProgram = RealFolder(FImpl->programDir);
  FImpl->deadlines = std::make_unique<TConnectionDeadlines>(std::chrono::milliseconds(limits.HeadTimeoutMs));
  FImpl->limits = limits;
  FImpl->listener = listener;
  FImpl->stopping = false;
  if (!FImpl->StartLoops()) {
    FImpl->StopLoops();
    return fail();
  }
  FImpl->acceptor = std::thread([impl = FImpl.get()] { impl->Accept(); });

  QMutexLocker guard(&FImpl->lock);
  FImpl->port = port;
  FImpl->active = true;
  return true;
}

void TWebServer::Stop() {
  {
    QMutexLocker guard(&FImpl->lock);
    if (!FImpl->active) return;
    FImpl->active = false;
  }
  FImpl->StopLoops();
}

bool TWebServer::IsActive() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->active;
}

QString TWebServer::Host() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->host.isEmpty() ? QStringLiteral("127.0.0.1") : FImpl->host;
}

int TWebServer::Port() const {
  QMutexLocker guard(&FImpl->lock);
  return FImpl->port;
}

QString TWebServer::Address(const QString& page) const {
  const QString projectPath = ProjectWebPath(FImpl->programDir, ProjectDir());
  return RootAddress() + projectPath.mid(1) + QString::fromLatin1(QUrl::toPercentEncoding(page, "/"));
}

QString TWebServer::RootAddress() const {
  return QStringLiteral("http://%1:%2/").arg(UrlHost(Host())).arg(Port());
}

// Where a file really lies decides: a link below the program folder may lead
// into the open project, wherever that is saved, and nowhere else. *scope
// becomes the project folder when that is what allowed the file.
TServedFile::TOutcome TWebServer::OpenServed(const QString& target, const QString& projectDir,
                                             TServedFile& file, QString* scope) const {
  TServedFile::TOutcome outcome = file.Open(target, {FImpl->realProgram});
  if (outcome == TServedFile::Outside && !projectDir.isEmpty()) {
    *scope = projectDir;
    outcome = file.Open(target, {RealFolder(projectDir)});
  }
  return outcome;
}

TServerReply TWebServer::FileReply(const QByteArray& urlPath) const {
  TServerReply reply;
  TFileCache::THit hit;
  if (FImpl->cache.Find(urlPath, &hit) && (hit.Scope.isEmpty() || hit.Scope == ProjectDir())) {
    reply.Body = hit.Content;
    reply.ContentType = hit.ContentType;
    return reply;
  }

  const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(urlPath));
  // The open project, when it lies outside the program folder, has a prefix
  // of its own; everything else is below the program folder.
  QString servedPrefix = QStringLiteral("/");
  QString root = FImpl->programDir;
  QString relative = path;
  QString scope;
  const QString projectDir = ProjectDir();
  const QString projectPrefix = QString::fromLatin1(kProjectWebPrefix);
  if (path.startsWith(projectPrefix) || path + '/' == projectPrefix) {
    scope = projectDir;  // what the prefix means depends on the open project
    if (ProjectWebPath(FImpl->programDir, projectDir) == projectPrefix) {
      servedPrefix = projectPrefix;
      root = projectDir;
      relative = path.mid(projectPrefix.size());
    }
  }
  QString target = ResolveBelow(root, relative, true);
  if (target.isEmpty()) return PageReply(403, kAccessDenied);

  TServedFile::TOutcome outcome = OpenServed(target, projectDir, reply.File, &scope);
  if (outcome == TServedFile::Missing && QFileInfo(target).isDir()) {
    // A folder named without its "/" would break the page's relative
    // addresses: send the browser to the folder's own address.
    if (!path.endsWith('/')) {
      TServerReply redirect;
      redirect.Status = 301;
      const QString below = target.mid(QDir::cleanPath(root).size() + 1);
      redirect.Location = servedPrefix.toUtf8() + QUrl::toPercentEncoding(below, "/");
      if (!below.isEmpty()) redirect.Location += '/';
      return redirect;
    }
    target = QDir::cleanPath(target) + "/index.html";
    outcome = OpenServed(target, projectDir, reply.File, &scope);
  }
  switch (outcome) {
    case TServedFile::Opened:
      reply.ContentType = TContentTypes::TypeOf(target);
      // Small files are kept for the next request of the same address.
      if (reply.File.Size() <= FImpl->cache.MaxFileBytes() && reply.File.ReadAll(&reply.Body)) {
        FImpl->cache.Add(urlPath, target, reply.File.Status(), {reply.Body, reply.ContentType, scope});
        reply.File = TServedFile();
      }
      return reply;
    case TServedFile::Missing:
      return PageReply(404, kNotFound);
    case TServedFile::Outside:
    case TServedFile::Unreadable:
      break;
  }
  return PageReply(403, kAccessDenied);
}
