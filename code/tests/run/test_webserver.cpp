/*
 * Tests TWebServer end to end over real loopback sockets: static files from the program folder,
 * the /~project/ prefix and the data command that reads and writes below the open project's
 * WebFile folder. It also tests the limits on connections, heads and bodies. initTestCase builds a
 * temporary tree with a program folder, a project inside it, one outside it, secret files beside
 * it and symbolic links that lead in and out. It then starts one shared server. Requests are raw
 * HTTP/1.1 text built and parsed by the helpers below. init opens the Demo project before each
 * test, tests needing other limits start a second server with StartWith, and several tests send
 * from many threads at once.
 */
#include <QtTest>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/uProjectAddress.h"
#include "run/uWebServer.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

// The fixed 403 page sent for any path that leads out of what is served; rows compare it byte for
// byte.
const QByteArray kAccessDenied =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\r"
    "You do not have sufficient priviligies to access this document.</body></html>";
// The limit for each connect, write and read wait, in milliseconds.
constexpr int kWaitMs = 5000;

struct THttpAnswer {
  int status = 0;  // 0: no answer
  QMap<QByteArray, QByteArray> headers;  // names lower-cased
  QByteArray body;
};

// Reads one reply: the head, then as many body bytes as Content-Length says
// (none for HEAD), or everything up to the end of the connection without it.
THttpAnswer ReadAnswer(QTcpSocket& socket, bool headRequest) {
  THttpAnswer answer;
  // more is true while bytes are buffered or new ones arrive within kWaitMs; a timeout or a close
  // makes it false.
  const auto more = [&] { return socket.bytesAvailable() > 0 || socket.waitForReadyRead(kWaitMs); };
  QByteArray raw;
  qsizetype split = -1;
  // Collects bytes until the empty line that ends the head. If it never comes, status stays 0,
  // which no expected status equals.
  while ((split = raw.indexOf("\r\n\r\n")) < 0) {
    if (!more()) return answer;
    raw += socket.readAll();
  }
  const QList<QByteArray> head = raw.left(split).split('\n');
  // The status is the second word of the first line, e.g. 200 from "HTTP/1.1 200 OK".
  answer.status = head.value(0).split(' ').value(1).toInt();
  for (qsizetype i = 1; i < head.size(); ++i) {
    const qsizetype colon = head[i].indexOf(':');
    // Lines were split on \n only, so trimmed removes the \r left at the end of each value.
    answer.headers[head[i].left(colon).trimmed().toLower()] = head[i].mid(colon + 1).trimmed();
  }
  answer.body = raw.mid(split + 4);
  // A HEAD reply announces a length but sends no body, so 0 is expected. Without Content-Length,
  // the default -1 means reading until the server stops sending.
  const qint64 length = headRequest ? 0 : answer.headers.value("content-length", "-1").toLongLong();
  while ((length < 0 || answer.body.size() < length) && more()) answer.body += socket.readAll();
  return answer;
}

QByteArray RawRequest(const QByteArray& method, const QByteArray& target, const QByteArray& host,
                      const QByteArray& body = QByteArray(), const QByteArray& headers = QByteArray()) {
  QByteArray request = method + " " + target + " HTTP/1.1\r\n";
  // An empty host leaves the Host header out, for the test of a request without one.
  if (!host.isEmpty()) request += "Host: " + host + "\r\n";
  request += headers;
  // A POST always gets a form type and a Content-Length, 0 when empty, so the end of the request
  // is known.
  if (!body.isEmpty() || method == "POST")
    request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n";
  return request + "\r\n" + body;
}

QByteArray OwnHost(int port) { return "127.0.0.1:" + QByteArray::number(port); }

// One request on a connection of its own, from any thread.
THttpAnswer Send(int port, const QByteArray& raw, bool headRequest = false) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(port));
  // No connection gives status 0, which no expected status equals.
  if (!socket.waitForConnected(kWaitMs)) return THttpAnswer();
  socket.write(raw);
  socket.waitForBytesWritten(kWaitMs);
  return ReadAnswer(socket, headRequest);
}

// Uses the server's own Host, and reads a HEAD reply without a body.
THttpAnswer Request(int port, const QByteArray& method, const QByteArray& target,
                    const QByteArray& body = QByteArray(), const QByteArray& headers = QByteArray()) {
  return Send(port, RawRequest(method, target, OwnHost(port), body, headers), method == "HEAD");
}

// The JSON percent-encoded as the value of data=, usable either as a form body or as a query.
QByteArray DataCommand(const QByteArray& json) {
  return "data=" + QUrl::toPercentEncoding(QString::fromUtf8(json));
}

// Creates missing parent folders. A failed QVERIFY here marks the test failed but returns only
// from this helper.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Yields "<missing>" for a file that cannot be opened, so rows can name absence as the expected
// content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Removes whatever is at the link path first, so the same link can be made again for every data
// row. A relative target is resolved from the link's own folder.
void Link(const QString& target, const QString& link) {
  QDir().mkpath(QFileInfo(link).absolutePath());
  QFile::remove(link);
  QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0,
           qPrintable(link));
}

// A port nobody listens on right now.
int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The process's resident memory in KiB, from the VmRSS line of /proc/self/status (e.g. "VmRSS:
// 51234 kB" gives 51234), or 0 if it cannot be read.
qint64 ResidentKiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// Whether the server closes the connection within the time (data it sends
// meanwhile is read and dropped).
bool ClosedWithin(QTcpSocket& socket, int ms) {
  // Checks the state at least every 50 ms until the time is up.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    if (socket.state() != QAbstractSocket::ConnectedState) return true;
    socket.waitForReadyRead(50);
    socket.readAll();
  }
  return socket.state() != QAbstractSocket::ConnectedState;
}

}  // namespace

class TestWebServer : public QObject {
  Q_OBJECT

  QTemporaryDir FTmp;
  // FProgram is the served folder, FProject the Demo project inside it, FElsewhere a project
  // outside it, and FOutside a folder that only links lead to.
  QString FProgram, FProject, FElsewhere, FOutside;
  // The content of big.bin, kept to compare large replies.
  QByteArray FBig;
  std::unique_ptr<TWebServer> FServer;
  // The port the shared server actually bound.
  int FPort = 0;

  // A second server on the same folder with its own limits.
  std::unique_ptr<TWebServer> StartWith(const TServerLimits& limits) {
    // Shares the program folder with the shared server but listens on its own free port.
    auto server = std::make_unique<TWebServer>(FProgram);
    server->SetLimits(limits);
    // Messages from the start are captured. A failed start returns null, which every caller checks
    // with QVERIFY.
    TScopedScriptedMessages msgs;
    if (!server->Start("127.0.0.1", FreePort())) return nullptr;
    return server;
  }

 private slots:
  // Program folder with a project; secret files lie next to the program
  // folder, where no request may reach them, also not through a link; a
  // second project is saved outside the program folder.
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    FProgram = FTmp.path() + "/prog/";
    FProject = FProgram + "Projects/Demo/";
    FElsewhere = FTmp.path() + "/elsewhere/Game/";
    FOutside = FTmp.path() + "/outside/";
    // prog-other begins with the program folder's name "prog", for the row that must not treat a
    // common prefix as inside.
    WriteAll(FTmp.path() + "/secret.txt", "secret");
    WriteAll(FTmp.path() + "/prog-other/secret.txt", "secret too");
    WriteAll(FOutside + "secret.txt", "outside");
    WriteAll(FOutside + "index.html", "<html>outside</html>");
    WriteAll(FProject + "index.html", "<html>demo</html>");
    WriteAll(FProject + "style.css", "body{}");
    WriteAll(FProject + "js/game.js", "var a = 1;");
    WriteAll(FProject + "assets/bmp/00001.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    WriteAll(FProject + "assets/wav/00001.mp3", "ID3");
    WriteAll(FProject + "output/quolvex_Image.json", "{}");
    WriteAll(FProject + "WebFile/save.txt", "saved");
    WriteAll(FProject + "WebFile/note.txt", "old note");
    // A folder with a non-ASCII name, requested by its percent-encoded bytes.
    WriteAll(FProgram + "Projects/\xe6\xb8\xb8\xe6\x88\x8f/index.html", "<html>cn</html>");
    // A folder named like a host, for the redirect that must stay on this server.
    WriteAll(FProgram + "evil.example/index.html", "<html>local</html>");
    WriteAll(FElsewhere + "index.html", "<html>elsewhere</html>");
    WriteAll(FElsewhere + "js/game.js", "var b = 2;");
    // A folder without index.html, for the 404 row.
    QDir().mkpath(FProject + "empty");
    // 300000 letters cycling a to z, repeated 8 times below.
    for (int i = 0; i < 300000; ++i) FBig += char('a' + i % 26);
    FBig = FBig.repeated(8);  // 2.4 MB, sent from the file
    WriteAll(FProject + "big.bin", FBig);

    // passwd leads to the secret file outside and outside to a folder outside. alias.css stays
    // inside the project, dangling.txt points at nothing, and game leads into the project saved
    // elsewhere.
    Link(FTmp.path() + "/secret.txt", FProject + "passwd");
    Link(FOutside, FProject + "outside");
    Link("style.css", FProject + "alias.css");
    Link(FTmp.path() + "/nowhere.txt", FProject + "dangling.txt");
    Link(FElsewhere, FProject + "game");
    SetProgramDir(FProgram);

    FServer = std::make_unique<TWebServer>(FProgram);
    TScopedScriptedMessages msgs;
    QVERIFY(FServer->Start("127.0.0.1", FreePort()));
    // Start may move on to a later port if the one asked for is taken, so the port bound is read
    // back.
    FPort = FServer->Port();
  }
  void cleanupTestCase() { FServer.reset(); }
  // Some tests open other projects, so each starts again with Demo open.
  void init() { SetProjectDir(FProject); }

  void fileRequests_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    // A folder address ending in / serves that folder's index.html.
    QTest::newRow("folder") << QByteArray("/Projects/Demo/") << 200 << QByteArray("text/html")
                            << QByteArray("<html>demo</html>");
    QTest::newRow("css") << QByteArray("/Projects/Demo/style.css") << 200 << QByteArray("text/css")
                         << QByteArray("body{}");
    QTest::newRow("script") << QByteArray("/Projects/Demo/js/game.js") << 200
                            << QByteArray("text/javascript") << QByteArray("var a = 1;");
    QTest::newRow("picture") << QByteArray("/Projects/Demo/assets/bmp/00001.png") << 200
                             << QByteArray("image/png") << QByteArray("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("sound") << QByteArray("/Projects/Demo/assets/wav/00001.mp3") << 200
                           << QByteArray("audio/mpeg") << QByteArray("ID3");
    QTest::newRow("json") << QByteArray("/Projects/Demo/output/quolvex_Image.json") << 200
                          << QByteArray("application/json") << QByteArray("{}");
    QTest::newRow("query ignored") << QByteArray("/Projects/Demo/style.css?v=3") << 200
                                   << QByteArray("text/css") << QByteArray("body{}");
    // js/.. stays inside the project and is resolved before the file is looked up.
    QTest::newRow("dot segments inside") << QByteArray("/Projects/Demo/js/../style.css") << 200
                                         << QByteArray("text/css") << QByteArray("body{}");
    QTest::newRow("encoded non-ASCII folder")
        << QByteArray("/Projects/%E6%B8%B8%E6%88%8F/") << 200 << QByteArray("text/html")
        << QByteArray("<html>cn</html>");
    // A link whose target stays inside the program folder is served like the file itself.
    QTest::newRow("link within the program folder") << QByteArray("/Projects/Demo/alias.css") << 200
                                                    << QByteArray("text/css") << QByteArray("body{}");
    QTest::newRow("missing file") << QByteArray("/Projects/Demo/nothing.js") << 404
                                  << QByteArray("text/html") << QByteArray();
    QTest::newRow("folder without index") << QByteArray("/Projects/Demo/empty/") << 404
                                          << QByteArray("text/html") << QByteArray();
    QTest::newRow("dangling link") << QByteArray("/Projects/Demo/dangling.txt") << 404
                                   << QByteArray("text/html") << QByteArray();
    // A path that resolves outside the program folder gives 403 and the fixed page, whether or not
    // the file exists, as "missing file outside" shows.
    QTest::newRow("parent of root") << QByteArray("/../secret.txt") << 403 << QByteArray("text/html")
                                    << kAccessDenied;
    QTest::newRow("missing file outside") << QByteArray("/../nothing.txt") << 403
                                          << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("climbing out of a project") << QByteArray("/Projects/Demo/../../../secret.txt") << 403
                                               << QByteArray("text/html") << kAccessDenied;
    // Percent-encoded dots, slashes and backslashes are decoded before the path is checked, so
    // each still counts as leading out.
    QTest::newRow("encoded dots") << QByteArray("/%2e%2e/secret.txt") << 403 << QByteArray("text/html")
                                  << kAccessDenied;
    QTest::newRow("encoded slashes") << QByteArray("/Projects/..%2f..%2fsecret.txt") << 403
                                     << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("encoded dots and slashes") << QByteArray("/%2E%2E%2Fsecret.txt") << 403
                                              << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("backslashes") << QByteArray("/..%5csecret.txt") << 403 << QByteArray("text/html")
                                 << kAccessDenied;
    QTest::newRow("sibling with the root's name as prefix") << QByteArray("/../prog-other/secret.txt")
                                                            << 403 << QByteArray("text/html") << kAccessDenied;
    // An encoded NUL inside a name gives 403 even though index.html itself exists.
    QTest::newRow("NUL byte") << QByteArray("/Projects/Demo/index.html%00.png") << 403
                              << QByteArray("text/html") << kAccessDenied;
    // Links are followed and their targets checked: a link inside the project that leads outside
    // is refused, to a file or to a folder.
    QTest::newRow("link to a file outside") << QByteArray("/Projects/Demo/passwd") << 403
                                            << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("file in a linked folder outside") << QByteArray("/Projects/Demo/outside/secret.txt")
                                                     << 403 << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("index of a linked folder outside") << QByteArray("/Projects/Demo/outside/") << 403
                                                      << QByteArray("text/html") << kAccessDenied;
  }
  void fileRequests() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    // Twice each, so that a reply kept from the first request answers the
    // second one the same way.
    for (const QByteArray method : {"GET", "POST", "GET"}) {
      // A POST with an empty form body gets the same answer for a file as a GET.
      const THttpAnswer answer = Request(FPort, method, target);
      QCOMPARE(answer.status, status);
      QCOMPARE(answer.headers.value("content-type"), type);
      if (status != 404) QCOMPARE(answer.body, body);
    }
  }

  // A link may lead into the open project saved elsewhere, and leads
  // nowhere once that project is closed, even right after it was served.
  void linkIntoTheOpenProject() {
    SetProjectDir(FElsewhere);
    // Served twice while the project elsewhere is open, so the second answer may come from memory
    // before the check after closing.
    for (int i = 0; i < 2; ++i)
      QCOMPARE(Request(FPort, "GET", "/Projects/Demo/game/js/game.js").body, QByteArray("var b = 2;"));
    SetProjectDir(FProject);
    // Once Demo is open again, the link's target is neither in the program folder nor the open
    // project.
    QCOMPARE(Request(FPort, "GET", "/Projects/Demo/game/js/game.js").status, 403);
  }

  // A folder named without its "/" is answered with its own address, so that
  // the page's relative addresses work; the query goes along.
  void folderWithoutSlashRedirects_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("location");
    QTest::newRow("project folder") << QByteArray("/Projects/Demo") << QByteArray("/Projects/Demo/");
    QTest::newRow("with a query") << QByteArray("/Projects/Demo?level=2&sound&name=a+b%2Bc")
                                  << QByteArray("/Projects/Demo/?level=2&sound&name=a+b%2Bc");
    QTest::newRow("subfolder") << QByteArray("/Projects/Demo/js") << QByteArray("/Projects/Demo/js/");
    QTest::newRow("non-ASCII name") << QByteArray("/Projects/%E6%B8%B8%E6%88%8F")
                                    << QByteArray("/Projects/%E6%B8%B8%E6%88%8F/");
    // Doubled slashes collapse in the Location.
    QTest::newRow("doubled slashes") << QByteArray("/Projects//Demo") << QByteArray("/Projects/Demo/");
    // Never "//evil.example/", which a browser would take for another site.
    QTest::newRow("leading double slash") << QByteArray("//evil.example") << QByteArray("/evil.example/");
  }
  void folderWithoutSlashRedirects() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, location);
    const THttpAnswer answer = Request(FPort, "GET", target);
    QCOMPARE(answer.status, 301);
    QCOMPARE(answer.headers.value("location"), location);
    // The Location itself is answered without a further redirect, so a browser does not loop.
    QVERIFY(Request(FPort, "GET", location).status != 301);
  }

  void headGivesTypeAndLengthWithoutBody_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("length");
    // 17 is the length of "<html>demo</html>".
    QTest::newRow("page") << QByteArray("/Projects/Demo/") << 200 << QByteArray("text/html") << 17;
    QTest::newRow("script") << QByteArray("/Projects/Demo/js/game.js") << 200 << QByteArray("text/javascript")
                            << 10;
    QTest::newRow("large file") << QByteArray("/Projects/Demo/big.bin") << 200
                                << QByteArray("application/octet-stream") << int(FBig.size());
    // -1: the length is not checked for the 404.
    QTest::newRow("missing") << QByteArray("/Projects/Demo/nothing.js") << 404 << QByteArray("text/html")
                             << -1;
    // The 403 HEAD announces the length of the fixed page it would send.
    QTest::newRow("outside") << QByteArray("/../secret.txt") << 403 << QByteArray("text/html")
                             << int(kAccessDenied.size());
  }
  void headGivesTypeAndLengthWithoutBody() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(int, length);
    // Its own socket, so a second request can follow on the same connection.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(FPort));
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write(RawRequest("HEAD", target, OwnHost(FPort)));
    const THttpAnswer answer = ReadAnswer(socket, true);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("content-type"), type);
    if (length >= 0) QCOMPARE(answer.headers.value("content-length").toInt(), length);
    // Nothing follows the head: the next request on the connection gets its
    // own answer.
    QVERIFY(!socket.waitForReadyRead(200));
    QVERIFY(answer.body.isEmpty());
    socket.write(RawRequest("GET", "/Projects/Demo/style.css", OwnHost(FPort)));
    QCOMPARE(ReadAnswer(socket, false).body, QByteArray("body{}"));
  }

  void largeFileArrivesWhole() {
    // big.bin is far larger than one socket read, so ReadAnswer must keep reading until
    // Content-Length is reached.
    const THttpAnswer answer = Request(FPort, "GET", "/Projects/Demo/big.bin");
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body.size(), FBig.size());
    QVERIFY(answer.body == FBig);
  }

  // One connection carries many requests of every kind, in order, and stays
  // open for more.
  void connectionsAreKeptAlive() {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(FPort));
    QVERIFY(socket.waitForConnected(kWaitMs));
    // The steps mix a page, a large file, a HEAD, a 404, a redirect and a data command read. The
    // length of each reply must be right for the next reply to be parsed from the stream.
    const struct {
      QByteArray method, target;
      int status;
      QByteArray body;
    } steps[] = {
        {"GET", "/Projects/Demo/", 200, "<html>demo</html>"},
        {"GET", "/Projects/Demo/big.bin", 200, FBig},
        {"HEAD", "/Projects/Demo/style.css", 200, ""},
        {"GET", "/Projects/Demo/nothing.js", 404, QByteArray()},
        {"GET", "/Projects/Demo", 301, ""},
        {"POST", "/?" + DataCommand("{\"file\":\"save.txt\"}"), 200, "saved"},
        {"GET", "/Projects/Demo/js/game.js", 200, "var a = 1;"},
    };
    // Three rounds, so whatever the server keeps between requests is used again and again.
    for (int round = 0; round < 3; ++round) {
      for (const auto& step : steps) {
        socket.write(RawRequest(step.method, step.target, OwnHost(FPort)));
        const THttpAnswer answer = ReadAnswer(socket, step.method == "HEAD");
        QCOMPARE(answer.status, step.status);
        if (!step.body.isNull()) QVERIFY(answer.body == step.body);
        // No reply announces Connection: close.
        QVERIFY(answer.headers.value("connection").toLower() != "close");
      }
    }
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
  }

  // Served files are kept in memory, but a changed file is served as it is
  // now, however it changed.
  void changedFileIsNeverServedStale_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("rewritten, same size") << "rewrite";
    QTest::newRow("rewritten, same size and modification time") << "rewrite-keep-time";
    QTest::newRow("replaced by a rename") << "rename";
    QTest::newRow("link pointed elsewhere") << "relink";
  }
  void changedFileIsNeverServedStale() {
    QFETCH(QString, how);
    const QString dir = FProject + "fresh/";
    const QString file = dir + "level.json";
    WriteAll(dir + "a.json", "{\"level\":1}");
    WriteAll(dir + "b.json", "{\"level\":2}");
    // For relink, level.json is a link to a.json; for every other case it is a plain file.
    if (how == "relink")
      Link("a.json", file);
    else
      WriteAll(file, "{\"level\":1}");
    // Served twice, so whatever the server keeps from the first answer is in play before the
    // change.
    for (int i = 0; i < 2; ++i)
      QCOMPARE(Request(FPort, "GET", "/Projects/Demo/fresh/level.json").body, QByteArray("{\"level\":1}"));

    // stat follows a link, so it records the times of the file actually served.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    if (how == "rewrite" || how == "rewrite-keep-time") {
      WriteAll(file, "{\"level\":2}");
      if (how == "rewrite-keep-time") {
        // Puts the old access and modification times back, so a check by size and time alone
        // cannot see the change.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
      }
    } else if (how == "rename") {
      WriteAll(dir + "new.json", "{\"level\":2}");
      // rename puts a new file under the same name in one step.
      QVERIFY(::rename(QFile::encodeName(dir + "new.json").constData(), QFile::encodeName(file).constData()) == 0);
    } else {
      // The link now points at b.json; the link path itself is unchanged.
      Link("b.json", file);
    }
    QCOMPARE(Request(FPort, "GET", "/Projects/Demo/fresh/level.json").body, QByteArray("{\"level\":2}"));
  }

  void otherMethodsAreRefused_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("PUT") << QByteArray("PUT");
    QTest::newRow("DELETE") << QByteArray("DELETE");
    QTest::newRow("OPTIONS") << QByteArray("OPTIONS");
  }
  void otherMethodsAreRefused() {
    QFETCH(QByteArray, method);
    const THttpAnswer answer = Request(FPort, method, "/Projects/Demo/index.html");
    QCOMPARE(answer.status, 405);
    // The 405 reply lists the methods that are served.
    QCOMPARE(answer.headers.value("allow"), QByteArray("GET, HEAD, POST"));
    // The file is unchanged, so neither PUT nor DELETE reached it.
    QCOMPARE(ReadAll(FProject + "index.html"), QByteArray("<html>demo</html>"));
  }

  // A project saved outside the program folder is served under a prefix of
  // its own while it is open; nothing else outside is.
  void projectOutsideTheProgramFolder() {
    SetProjectDir(FElsewhere);
    const QString root = QString("http://127.0.0.1:%1/").arg(FPort);
    // While the open project lies outside the program folder, Address uses the /~project/ prefix.
    QCOMPARE(FServer->Address("index.html"), root + "~project/index.html");
    THttpAnswer answer = Request(FPort, "GET", "/~project/");
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("<html>elsewhere</html>"));
    QCOMPARE(Request(FPort, "GET", "/~project/js/game.js").body, QByteArray("var b = 2;"));
    answer = Request(FPort, "GET", "/~project");
    QCOMPARE(answer.status, 301);
    QCOMPARE(answer.headers.value("location"), QByteArray("/~project/"));
    // Climbing out of the prefix is refused, plain or percent-encoded.
    QCOMPARE(Request(FPort, "GET", "/~project/../../secret.txt").status, 403);
    QCOMPARE(Request(FPort, "GET", "/~project/%2e%2e/%2e%2e/secret.txt").status, 403);
    // The program folder is still served as before.
    QCOMPARE(Request(FPort, "GET", "/Projects/Demo/style.css").body, QByteArray("body{}"));

    // With a project below the program folder open, the prefix serves nothing.
    SetProjectDir(FProject);
    // With Demo open, the prefix gives 404, not 403.
    QCOMPARE(Request(FPort, "GET", "/~project/js/game.js").status, 404);
    QCOMPARE(FServer->Address("index.html"), root + "Projects/Demo/index.html");
  }

  void projectWebPath_data() {
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("projectDir");
    QTest::addColumn<QString>("path");
    QTest::newRow("below") << "/opt/qx/" << "/opt/qx/Projects/Demo/" << "/Projects/Demo/";
    QTest::newRow("without trailing slashes") << "/opt/qx" << "/opt/qx/Projects/Demo" << "/Projects/Demo/";
    QTest::newRow("blank and non-ASCII") << "/opt/qx/" << "/opt/qx/Projects/My Game \xe6\xb8\xb8/"
                                         << "/Projects/My%20Game%20%E6%B8%B8/";
    QTest::newRow("signs that need encoding") << "/opt/qx/" << "/opt/qx/Projects/a#b?c%d/"
                                              << "/Projects/a%23b%3Fc%25d/";
    QTest::newRow("elsewhere") << "/opt/qx/" << "/home/me/Game/" << "/~project/";
    QTest::newRow("sibling with the program folder's name as prefix") << "/opt/qx/" << "/opt/qx2/Game/"
                                                                      << "/~project/";
    // /opt/qx/Projects/../../Game/ resolves to /opt/Game/, outside the program folder.
    QTest::newRow("dot segments") << "/opt/qx/" << "/opt/qx/Projects/../../Game/" << "/~project/";
    // The program folder itself maps to the root.
    QTest::newRow("the program folder itself") << "/opt/qx/" << "/opt/qx/" << "/";
    QTest::newRow("no project") << "/opt/qx/" << "" << "/";
  }
  void projectWebPath() {
    QFETCH(QString, programDir);
    QFETCH(QString, projectDir);
    QFETCH(QString, path);
    QCOMPARE(ProjectWebPath(programDir, projectDir), path);
  }

  // Data command reads and writes below the project's "WebFile/" only.
  void dataCommand_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("projectOpen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("file");  // below the temporary folder
    QTest::addColumn<QByteArray>("content");
    // web, like every file column, is relative to the temporary folder; the file is checked after
    // both requests of a row.
    const QString web = "prog/Projects/Demo/WebFile/";
    // A write creates missing subfolders and replies 200 with an empty body.
    QTest::newRow("write into a new subfolder")
        << QByteArray("{\"cmm\":1,\"ident\":\"g\",\"file\":\"a/b.txt\",\"text\":\"xyz\"}") << true << 200 << QByteArray()
        << web + "a/b.txt" << QByteArray("xyz");
    QTest::newRow("write replaces, non-ASCII text")
        << QByteArray("{\"cmm\":1,\"file\":\"note.txt\",\"text\":\"q \\u6e38\\u620f\"}") << true << 200 << QByteArray()
        << web + "note.txt" << QByteArray("q \xe6\xb8\xb8\xe6\x88\x8f");
    QTest::newRow("write, backslash separators") << QByteArray("{\"cmm\":1,\"file\":\"c\\\\d.txt\",\"text\":\"w\"}")
                                                 << true << 200 << QByteArray() << web + "c/d.txt"
                                                 << QByteArray("w");
    // A write without text leaves an empty file.
    QTest::newRow("write of an empty text") << QByteArray("{\"cmm\":1,\"file\":\"e.txt\"}") << true << 200
                                            << QByteArray() << web + "e.txt" << QByteArray("");
    // DataCommand percent-encodes blanks, +, & and =, so the text arrives as written.
    QTest::newRow("text with blanks and signs")
        << QByteArray("{\"cmm\":1,\"file\":\"p.txt\",\"text\":\"a b+c&d=e\"}") << true << 200 << QByteArray()
        << web + "p.txt" << QByteArray("a b+c&d=e");
    QTest::newRow("read") << QByteArray("{\"cmm\":0,\"file\":\"save.txt\"}") << true << 200
                          << QByteArray("saved") << web + "save.txt" << QByteArray("saved");
    // Without cmm the command reads. The file column is empty, so nothing is checked on disk.
    QTest::newRow("read, cmm missing") << QByteArray("{\"file\":\"save.txt\"}") << true << 200
                                       << QByteArray("saved") << QString() << QByteArray();
    // Reading a missing file gives 200 with an empty body, not 404.
    QTest::newRow("read of a missing file") << QByteArray("{\"cmm\":0,\"file\":\"none.txt\"}") << true << 200
                                            << QByteArray() << web + "none.txt" << QByteArray("<missing>");
    // An unknown cmm writes nothing and still answers 200.
    QTest::newRow("unknown command") << QByteArray("{\"cmm\":2,\"file\":\"u.txt\",\"text\":\"x\"}") << true << 200
                                     << QByteArray() << web + "u.txt" << QByteArray("<missing>");
    // Broken JSON gives 400 and writes nothing.
    QTest::newRow("malformed JSON") << QByteArray("{\"cmm\":1,\"file\":\"m.txt\"") << true << 400 << QByteArray()
                                    << web + "m.txt" << QByteArray("<missing>");
    // Every way out of WebFile gives 403: by .., through a subfolder, with backslashes, by an
    // absolute path, or naming the folder itself.
    QTest::newRow("write out through ..")
        << QByteArray("{\"cmm\":1,\"file\":\"../../../../out.txt\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "out.txt" << QByteArray("<missing>");
    QTest::newRow("write out through a subfolder")
        << QByteArray("{\"cmm\":1,\"file\":\"a/../../index.html\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "prog/Projects/Demo/index.html" << QByteArray("<html>demo</html>");
    QTest::newRow("write out with backslashes")
        << QByteArray("{\"cmm\":1,\"file\":\"..\\\\..\\\\style.css\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "prog/Projects/Demo/style.css" << QByteArray("body{}");
    // The absolute path is checked to be absent after every row, at the end of dataCommand.
    QTest::newRow("write to an absolute path")
        << QByteArray("{\"cmm\":1,\"file\":\"/tmp/qx-abs.txt\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "" << QByteArray();
    QTest::newRow("write to the folder itself") << QByteArray("{\"cmm\":1,\"file\":\"\",\"text\":\"x\"}") << true
                                                << 403 << QByteArray() << QString() << QByteArray();
    QTest::newRow("read out through ..")
        << QByteArray("{\"cmm\":0,\"file\":\"../../../../secret.txt\"}") << true << 403 << QByteArray()
        << "secret.txt" << QByteArray("secret");
    // With no project open there is no WebFile, so the write is refused.
    QTest::newRow("write with no project open")
        << QByteArray("{\"cmm\":1,\"file\":\"closed.txt\",\"text\":\"x\"}") << false << 403 << QByteArray()
        << web + "closed.txt" << QByteArray("<missing>");
  }
  void dataCommand() {
    QFETCH(QByteArray, json);
    QFETCH(bool, projectOpen);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    // init opens Demo again before the next row.
    if (!projectOpen) SetProjectDir(QString());
    const QByteArray query = "/?" + DataCommand(json);
    // Sent once as a form body and once in the query: both reach the command.
    for (int road = 0; road < 2; ++road) {
      const THttpAnswer answer =
          road == 0 ? Request(FPort, "POST", "/", DataCommand(json)) : Request(FPort, "GET", query);
      QCOMPARE(answer.status, status);
      QCOMPARE(answer.body, body);
    }
    // Both roads run before this check, so a write must give the same answer when repeated.
    if (!file.isEmpty()) QCOMPARE(ReadAll(FTmp.path() + "/" + file), content);
    QVERIFY(!QFile::exists("/tmp/qx-abs.txt"));
  }

  void dataCommandInAMultipartForm() {
    const QByteArray json = "{\"cmm\":1,\"file\":\"form.txt\",\"text\":\"from a form\"}";
    // Two parts named data: the first holds the write, the second an empty object. form.txt
    // getting the first part's text shows that part's command ran.
    const QByteArray body = "--XyZ\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" + json +
                            "\r\n--XyZ\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n{}\r\n--XyZ--\r\n";
    const QByteArray raw = "POST / HTTP/1.1\r\nHost: " + OwnHost(FPort) +
                           "\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QCOMPARE(Send(FPort, raw).status, 200);
    QCOMPARE(ReadAll(FProject + "WebFile/form.txt"), QByteArray("from a form"));
  }

  // Links never carry the data command out of "WebFile": neither a linked
  // file or folder inside it, nor "WebFile" itself being a link.
  void dataCommandStaysInWebFile_data() {
    QTest::addColumn<QString>("project");  // below the program folder
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("read a linked file outside") << "Demo" << QByteArray("{\"file\":\"pw.txt\"}") << 403
                                                << QByteArray();
    QTest::newRow("write a linked file outside")
        << "Demo" << QByteArray("{\"cmm\":1,\"file\":\"pw.txt\",\"text\":\"x\"}") << 403 << QByteArray();
    QTest::newRow("read through a linked folder") << "Demo" << QByteArray("{\"file\":\"out/secret.txt\"}")
                                                  << 403 << QByteArray();
    QTest::newRow("write through a linked folder")
        << "Demo" << QByteArray("{\"cmm\":1,\"file\":\"out/new.txt\",\"text\":\"x\"}") << 403 << QByteArray();
    QTest::newRow("new folders through a linked folder")
        << "Demo" << QByteArray("{\"cmm\":1,\"file\":\"out/a/b/new.txt\",\"text\":\"x\"}") << 403 << QByteArray();
    // sub/up/index.html would land on the project's own index.html.
    QTest::newRow("write through a link up to the project")
        << "Demo" << QByteArray("{\"cmm\":1,\"file\":\"sub/up/index.html\",\"text\":\"x\"}") << 403 << QByteArray();
    QTest::newRow("write a dangling link") << "Demo"
                                           << QByteArray("{\"cmm\":1,\"file\":\"dangling.txt\",\"text\":\"x\"}")
                                           << 403 << QByteArray();
    // A link that stays within WebFile is followed.
    QTest::newRow("read through a link within WebFile") << "Demo" << QByteArray("{\"file\":\"inner.txt\"}")
                                                        << 200 << QByteArray("saved");
    QTest::newRow("read where WebFile is a link") << "Linked" << QByteArray("{\"file\":\"secret.txt\"}") << 403
                                                  << QByteArray();
    QTest::newRow("write where WebFile is a link")
        << "Linked" << QByteArray("{\"cmm\":1,\"file\":\"new.txt\",\"text\":\"x\"}") << 403 << QByteArray();
  }
  void dataCommandStaysInWebFile() {
    QFETCH(QString, project);
    QFETCH(QByteArray, json);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // Links made for every row: pw.txt to the secret file, out to the outside folder, inner.txt to
    // save.txt beside it, sub/up back to the project, and dangling.txt to a missing path.
    const QString web = FProject + "WebFile/";
    Link(FTmp.path() + "/secret.txt", web + "pw.txt");
    Link(FOutside, web + "out");
    Link("save.txt", web + "inner.txt");
    Link(FProject, web + "sub/up");
    Link(FTmp.path() + "/nowhere/new.txt", web + "dangling.txt");
    // In the Linked project, WebFile itself is a link to the outside folder.
    Link(FOutside, FProgram + "Projects/Linked/WebFile");
    SetProjectDir(FProgram + "Projects/" + project + "/");

    // Listing the outside folder before and after shows that nothing was created there.
    const QStringList outsideBefore = QDir(FOutside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (int road = 0; road < 2; ++road) {
      const THttpAnswer answer = road == 0 ? Request(FPort, "POST", "/", DataCommand(json))
                                           : Request(FPort, "GET", "/?" + DataCommand(json));
      QCOMPARE(answer.status, status);
      QCOMPARE(answer.body, body);
    }
    QCOMPARE(ReadAll(FTmp.path() + "/secret.txt"), QByteArray("secret"));
    QCOMPARE(ReadAll(FProject + "index.html"), QByteArray("<html>demo</html>"));
    QCOMPARE(QDir(FOutside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideBefore);
    // The missing folder of the dangling link was not created.
    QVERIFY(!QFile::exists(FTmp.path() + "/nowhere"));
  }

  // Only the game's own pages may use the data command: what the browser
  // says about where a request comes from, and the name it asked for, must
  // both be this server. Refused alike in every method, nothing read or
  // written.
  void dataCommandOnlyFromOwnPages_data() {
    QTest::addColumn<QByteArray>("host");  // "<own>" for the server's address and port
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("allowed");
    // A request with no Origin, Referer or Sec-Fetch-Site, as sent by a tool or a typed address,
    // is allowed.
    QTest::newRow("plain request") << QByteArray("<own>") << QByteArray() << true;
    QTest::newRow("own page") << QByteArray("<own>")
                              << QByteArray("Origin: http://<own>\r\nReferer: http://<own>/Projects/Demo/index.html\r\n"
                                            "Sec-Fetch-Site: same-origin\r\n")
                              << true;
    // Sec-Fetch-Site: none is what browsers send for an address the user typed.
    QTest::newRow("typed by the user") << QByteArray("<own>") << QByteArray("Sec-Fetch-Site: none\r\n") << true;
    // localhost with the right port counts as this server's own name.
    QTest::newRow("by the name localhost") << QByteArray("localhost:<port>")
                                           << QByteArray("Origin: http://localhost:<port>\r\n") << true;
    QTest::newRow("other site's Origin") << QByteArray("<own>") << QByteArray("Origin: http://evil.example\r\n")
                                         << false;
    // Origin null, which browsers send for sandboxed or local pages, is refused.
    QTest::newRow("Origin null") << QByteArray("<own>") << QByteArray("Origin: null\r\n") << false;
    QTest::newRow("Origin of another port") << QByteArray("<own>") << QByteArray("Origin: http://127.0.0.1:1\r\n")
                                            << false;
    QTest::newRow("other site's Referer") << QByteArray("<own>")
                                          << QByteArray("Referer: http://evil.example/page.html\r\n") << false;
    QTest::newRow("cross-site fetch") << QByteArray("<own>") << QByteArray("Sec-Fetch-Site: cross-site\r\n")
                                      << false;
    // same-site still means another origin, here another port of the same host.
    QTest::newRow("same-site fetch from another port") << QByteArray("<own>")
                                                       << QByteArray("Sec-Fetch-Site: same-site\r\n") << false;
    // A Host naming another site is refused even without other headers, so a foreign name that
    // leads to this machine cannot use the command.
    QTest::newRow("foreign name (DNS rebinding)") << QByteArray("evil.example:<port>") << QByteArray() << false;
    QTest::newRow("foreign name with matching Origin")
        << QByteArray("evil.example:<port>") << QByteArray("Origin: http://evil.example:<port>\r\n") << false;
    // No Host at all is refused too.
    QTest::newRow("no Host") << QByteArray() << QByteArray() << false;
  }
  void dataCommandOnlyFromOwnPages() {
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, headers);
    QFETCH(bool, allowed);
    const QByteArray port = QByteArray::number(FPort);
    // The placeholders become this server's address and port.
    host.replace("<own>", OwnHost(FPort)).replace("<port>", port);
    headers.replace("<own>", OwnHost(FPort)).replace("<port>", port);
    // Without a Host header the request must be HTTP/1.0 to be valid at all.
    const auto raw = [&](const QByteArray& method, const QByteArray& target, const QByteArray& body) {
      QByteArray request = RawRequest(method, target, host, body, headers);
      if (host.isEmpty()) request.replace("HTTP/1.1", "HTTP/1.0");
      return request;
    };

    const QString written = FProject + "WebFile/origin.txt";
    QFile::remove(written);
    const QByteArray write = DataCommand("{\"cmm\":1,\"file\":\"origin.txt\",\"text\":\"w\"}");
    const QByteArray read = DataCommand("{\"file\":\"save.txt\"}");
    struct TCase {
      QByteArray method, target, body;
    };
    // GET and HEAD carry the command in the query and POST in the body; each must be refused or
    // obeyed alike.
    const TCase cases[] = {{"GET", "/?" + write, ""}, {"POST", "/", write}, {"HEAD", "/?" + write, ""}};
    for (const TCase& c : cases) {
      const THttpAnswer answer = Send(FPort, raw(c.method, c.target, c.body), c.method == "HEAD");
      QCOMPARE(answer.status, allowed ? 200 : 403);
      QCOMPARE(QFile::exists(written), allowed);
      // Removed after each method, so every method is judged on its own.
      QFile::remove(written);
    }
    // A read returns the file only when allowed, and an empty body when refused.
    QCOMPARE(Send(FPort, raw("GET", "/?" + read, {})).body, allowed ? QByteArray("saved") : QByteArray());
  }

  // Idle connections and clients that send their request a byte at a time
  // hold no thread: everyone else is answered meanwhile.
  void slowAndIdleClientsDoNotHoldTheServer() {
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    // 64 connections: the even ones send nothing and the odd ones half a head, then stop.
    for (int i = 0; i < 64; ++i) {
      auto socket = std::make_unique<QTcpSocket>();
      socket->connectToHost(QHostAddress::LocalHost, quint16(FPort));
      QVERIFY(socket->waitForConnected(kWaitMs));
      if (i % 2) socket->write("GET /Projects/Demo/ HTTP/1.1\r\nHo");  // and no more
      socket->flush();
      holders.push_back(std::move(socket));
    }
    // Each of 24 times, eight of the odd connections (1, 9, … 57) send one more byte, then a
    // normal request on a new connection must still be answered.
    for (int i = 0; i < 24; ++i) {
      for (int h = 1; h < 64; h += 8) {
        holders[h]->write("s");  // a byte now and then
        holders[h]->flush();
      }
      const THttpAnswer answer = Request(FPort, "GET", "/Projects/Demo/js/game.js");
      QCOMPARE(answer.status, 200);
      QCOMPARE(answer.body, QByteArray("var a = 1;"));
    }
  }

  // Hundreds of kept-alive connections asking at the same moment are all
  // answered, however the server shares them out.
  void manyConnectionsAskingAtOnce() {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 256; ++i) {
      auto socket = std::make_unique<QTcpSocket>();
      socket->connectToHost(QHostAddress::LocalHost, quint16(FPort));
      QVERIFY(socket->waitForConnected(kWaitMs));
      sockets.push_back(std::move(socket));
    }
    for (int round = 0; round < 3; ++round) {
      // All 256 requests are written before any reply is read, so the server has them all pending
      // at once.
      for (auto& socket : sockets) socket->write(RawRequest("GET", "/Projects/Demo/js/game.js", OwnHost(FPort)));
      for (auto& socket : sockets) socket->flush();
      // Replies are read socket by socket, in the order the requests were written.
      for (auto& socket : sockets) QCOMPARE(ReadAnswer(*socket, false).body, QByteArray("var a = 1;"));
    }
  }

  // A client must send the head of a request within the time limit after it
  // connects or after its previous reply, or the server closes the
  // connection.
  void slowClientsAreDisconnected_data() {
    QTest::addColumn<QString>("client");
    QTest::newRow("idle after connecting") << "idle";
    QTest::newRow("head a byte at a time") << "trickle";
    QTest::newRow("idle after a reply") << "kept";
  }
  void slowClientsAreDisconnected() {
    QFETCH(QString, client);
    TServerLimits limits;
    // A 400 ms limit on a server of its own, so the shared server keeps its defaults.
    limits.HeadTimeoutMs = 400;
    const auto server = StartWith(limits);
    QVERIFY(server);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(server->Port()));
    QVERIFY(socket.waitForConnected(kWaitMs));
    // kept sends one full request and reads the reply first, so the limit runs from that reply.
    if (client == "kept") {
      socket.write(RawRequest("GET", "/Projects/Demo/", OwnHost(server->Port())));
      QCOMPARE(ReadAnswer(socket, false).status, 200);
    }
    const QByteArray head = RawRequest("GET", "/Projects/Demo/", OwnHost(server->Port()));
    QElapsedTimer clock;
    clock.start();
    // trickle sends all but the last byte of the head, one every 100 ms, until the socket closes
    // or 3 s pass, so the head never completes.
    for (int i = 0; client == "trickle" && i < head.size() - 1 && socket.state() == QAbstractSocket::ConnectedState &&
                    clock.elapsed() < 3000;
         ++i) {
      socket.write(head.mid(i, 1));
      socket.waitForBytesWritten(100);
      QTest::qWait(100);
    }
    // A byte every 100 ms would reset a timer counting from the last byte, which would never reach
    // 400 ms. A close within 3 s shows the limit runs from the connect or the previous reply.
    QVERIFY(ClosedWithin(socket, 3000));
    QVERIFY(clock.elapsed() < 3000);
    // The server itself goes on.
    QCOMPARE(Request(server->Port(), "GET", "/Projects/Demo/style.css").status, 200);
  }

  // Every body is limited while it arrives: one announced too large is
  // refused before it is sent, a chunked one once it passes the limit; what
  // is within the limit works. Request heads are limited too.
  void requestSizeLimits_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("announced body over the limit") << "announced" << 413;
    QTest::newRow("chunked body over the limit") << "chunked-over" << 413;
    QTest::newRow("chunked form within the limit") << "chunked-within" << 200;
    QTest::newRow("form near the limit") << "form-within" << 200;
    QTest::newRow("too many headers") << "many-headers" << 431;
    QTest::newRow("one header too large") << "large-header" << 431;
    QTest::newRow("head within the limits") << "normal-head" << 200;
  }
  void requestSizeLimits() {
    QFETCH(QString, request);
    QFETCH(int, status);
    TServerLimits limits;
    // A 1 MiB body limit (1048576 bytes) on a server of its own.
    limits.MaxBodyBytes = 1 << 20;
    const auto server = StartWith(limits);
    QVERIFY(server);
    const int port = server->Port();
    QFile::remove(FProject + "WebFile/limit.txt");
    // 900 KiB of text: with the JSON around it, the encoded form is a little over 921600 bytes,
    // still under the limit.
    const QByteArray text(900 * 1024, 'x');
    const QByteArray form = DataCommand("{\"cmm\":1,\"file\":\"limit.txt\",\"text\":\"" + text + "\"}");

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(socket.waitForConnected(kWaitMs));
    QByteArray head = "POST / HTTP/1.1\r\nHost: " + OwnHost(port) + "\r\n";
    if (request == "announced") {
      // Content-Length 2000000 is over 1048576, so the 413 comes before any body is sent.
      socket.write(head + "Content-Type: application/octet-stream\r\nContent-Length: 2000000\r\n\r\n");
    } else if (request.startsWith("chunked")) {
      socket.write(head + "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n");
      const QByteArray piece = request == "chunked-over" ? QByteArray(64 * 1024, 'z') : form;
      const int pieces = request == "chunked-over" ? 48 : 1;  // 3 MB
      // Each chunk is its size in hex, CRLF, the data and CRLF; a 0 chunk ends the body. 48 × 64
      // KiB pass the limit.
      for (int i = 0; i < pieces; ++i) socket.write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
      socket.write("0\r\n\r\n");
    } else if (request == "form-within") {
      socket.write(RawRequest("POST", "/", OwnHost(port), form));
    } else {
      QByteArray headers;
      // 150 headers of 10 bytes are too many and one of 20000 bytes is too large, while 40 of 100
      // bytes make a normal head.
      const int count = request == "many-headers" ? 150 : request == "large-header" ? 1 : 40;
      const int size = request == "large-header" ? 20000 : request == "many-headers" ? 10 : 100;
      for (int i = 0; i < count; ++i) headers += "X-Field-" + QByteArray::number(i) + ": " + QByteArray(size, 'v') + "\r\n";
      socket.write(RawRequest("GET", "/Projects/Demo/style.css", OwnHost(port), {}, headers));
    }
    QCOMPARE(ReadAnswer(socket, false).status, status);
    // Only the within cases write limit.txt, and it must hold the whole text.
    if (request.endsWith("within")) QCOMPARE(ReadAll(FProject + "WebFile/limit.txt"), text);
  }

  // A chunked body far over the limit is read and dropped, never held.
  void oversizedChunkedBodyIsNotHeldInMemory() {
    TServerLimits limits;
    limits.MaxBodyBytes = 1 << 20;
    const auto server = StartWith(limits);
    QVERIFY(server);
    const qint64 before = ResidentKiB();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(server->Port()));
    QVERIFY(socket.waitForConnected(kWaitMs));
    socket.write("POST / HTTP/1.1\r\nHost: " + OwnHost(server->Port()) +
                 "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Each chunk is 0x10000 = 65536 bytes; 3200 of them are 200 MiB.
    const QByteArray piece = "10000\r\n" + QByteArray(0x10000, 'z') + "\r\n";
    for (int i = 0; i < 3200; ++i) {  // 200 MB
      socket.write(piece);
      while (socket.bytesToWrite() > (4 << 20)) QVERIFY(socket.waitForBytesWritten(kWaitMs));
    }
    socket.write("0\r\n\r\n");
    QCOMPARE(ReadAnswer(socket, false).status, 413);
    // Resident memory may grow by less than 64 MiB, far under the 200 MiB sent.
    QVERIFY2(ResidentKiB() - before < 64 * 1024, qPrintable(QString::number(ResidentKiB() - before)));
  }

  // Many games writing one file at once: the server stays up, and every
  // read, during and after, shows one complete text of one writer (the file
  // starts with a complete text, so an empty read is a torn one too).
  void concurrentWritesLeaveOneCompleteText() {
    constexpr int kWriters = 100;
    QSet<QByteArray> texts;
    // Each text is its writer's number repeated 40000 times, so all 100 differ and a mix of two
    // matches none of them.
    for (int i = 0; i < kWriters; ++i) texts.insert(QByteArray::number(i).repeated(40000));
    const QList<QByteArray> list = texts.values();
    WriteAll(FProject + "WebFile/race.txt", list.first());
    std::atomic<int> failures{0}, torn{0}, reads{0};
    std::atomic<bool> writing{true};

    std::vector<std::thread> threads;
    // Four readers read in a loop until every writer has finished, counting failed and torn reads.
    for (int r = 0; r < 4; ++r) {
      threads.emplace_back([&] {
        while (writing) {
          const THttpAnswer a = Request(FPort, "GET", "/?" + DataCommand("{\"file\":\"race.txt\"}"));
          ++reads;
          if (a.status != 200) ++failures;
          else if (!texts.contains(a.body)) ++torn;
        }
      });
    }
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
      // One thread for each writer, each posting its own text once.
      writers.emplace_back([&, i] {
        const QByteArray json = "{\"cmm\":1,\"file\":\"race.txt\",\"text\":\"" + list[i] + "\"}";
        if (Request(FPort, "POST", "/", DataCommand(json)).status != 200) ++failures;
      });
    }
    for (auto& t : writers) t.join();
    writing = false;
    for (auto& t : threads) t.join();

    QCOMPARE(failures.load(), 0);
    QCOMPARE(torn.load(), 0);
    // At least one read happened while the writers ran.
    QVERIFY(reads.load() > 0);
    QVERIFY(texts.contains(ReadAll(FProject + "WebFile/race.txt")));
    QCOMPARE(Request(FPort, "GET", "/Projects/Demo/").status, 200);
    // No temporary file is left behind.
    QCOMPARE(QDir(FProject + "WebFile").entryList(QDir::Files).filter("race").size(), 1);
  }

  // The interface thread opens and closes projects while games write: each
  // write lands whole in the project open when it arrived, or is refused
  // while none is open.
  void projectChangesDuringWrites() {
    const QString other = FProgram + "Projects/Other/";
    QDir().mkpath(other);
    constexpr int kWrites = 60;
    std::vector<int> statuses(kWrites, 0);
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWrites; ++i) {
      writers.emplace_back([&, i] {
        const QByteArray json = "{\"cmm\":1,\"file\":\"w" + QByteArray::number(i) + ".txt\",\"text\":\"" +
                                QByteArray::number(i).repeated(1000) + "\"}";
        statuses[i] = Request(FPort, "POST", "/", DataCommand(json)).status;
      });
    }
    std::thread switcher([&] {
      const QString folders[] = {FProject, other, QString()};
      // The switcher cycles through Demo, Other and no project until every writer is done.
      for (int n = 0; !done; ++n) SetProjectDir(folders[n % 3]);
    });
    for (auto& t : writers) t.join();
    done = true;
    switcher.join();

    for (int i = 0; i < kWrites; ++i) {
      const QString name = QString("WebFile/w%1.txt").arg(i);
      const int copies = int(QFile::exists(FProject + name)) + int(QFile::exists(other + name));
      // A 200 must leave exactly one copy, in one of the two projects, and a 403 none.
      QCOMPARE(copies, statuses[i] == 200 ? 1 : 0);
      QVERIFY(statuses[i] == 200 || statuses[i] == 403);
      if (copies == 1) {
        const QString path = QFile::exists(FProject + name) ? FProject + name : other + name;
        // The copy that exists is whole.
        QCOMPARE(ReadAll(path), QByteArray::number(i).repeated(1000));
      }
    }
  }

  // The address handed to the browser carries the bound host and port and
  // the project's path below the program folder, percent-encoded.
  void addressOfAStartPage() {
    // The folder need not exist for its address to be built.
    SetProjectDir(FProgram + "Projects/My Game/");
    QCOMPARE(FServer->Address("index.html"),
             QString("http://127.0.0.1:%1/Projects/My%20Game/index.html").arg(FPort));
    SetProjectDir(FProject);
    QCOMPARE(FServer->Address("sub/start.html"),
             QString("http://127.0.0.1:%1/Projects/Demo/sub/start.html").arg(FPort));
  }

  void takenPortMovesToTheNextOne() {
    QTcpServer taken;
    // Holds a port so that Start has to move on.
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const int first = taken.serverPort();
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(server.Start("127.0.0.1", first));
    QVERIFY(server.IsActive());
    // The server moved to a higher port, and no error was raised.
    QVERIFY(server.Port() > first);
    // The address uses the port actually bound.
    QVERIFY(server.Address("index.html").contains(QString(":%1/").arg(server.Port())));
    QCOMPARE(Request(server.Port(), "GET", "/Projects/Demo/").body, QByteArray("<html>demo</html>"));
    QVERIFY(msgs.Errors().isEmpty());
    server.Stop();
    QVERIFY(!server.IsActive());
  }

  // When no port can be had the server says so and stays off.
  void noUsablePortLeavesTheServerOff_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // At kLastPort there is no next port to move on to.
    QTest::newRow("last port taken") << "127.0.0.1" << int(TWebServer::kLastPort);
    QTest::newRow("port beyond range") << "127.0.0.1" << 70000;
    QTest::newRow("port zero") << "127.0.0.1" << 0;
    QTest::newRow("address of another machine") << "192.0.2.1" << 8080;
  }
  void noUsablePortLeavesTheServerOff() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QTcpServer taken;
    // The row holds kLastPort with its own listener; if another program already has it, the row is
    // skipped.
    if (port == TWebServer::kLastPort && !taken.listen(QHostAddress::LocalHost, quint16(port)))
      QSKIP("the last port is in use by another program");
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(!server.Start(host, port));
    QVERIFY(!server.IsActive());
    QCOMPARE(msgs.Errors().size(), 1);
    // After a failed start, Port() still gives the port asked for.
    QCOMPARE(server.Port(), port);
    server.Stop();  // harmless while off
  }

  void restartsOnAnotherPort() {
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(server.Start("127.0.0.1", FreePort()));
    const int second = FreePort();
    // A second Start on a running server moves it to the new port.
    QVERIFY(server.Start("127.0.0.1", second));
    QCOMPARE(server.Port(), second);
    QCOMPARE(Request(second, "GET", "/Projects/Demo/style.css").body, QByteArray("body{}"));
  }
};

// Only sockets, files and threads are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestWebServer)
#include "test_webserver.moc"
