#include <QtTest>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <thread>

#include "run/uWebServer.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

namespace {

const QByteArray kAccessDenied =
    "<html><head><title>Error</title></head><body><h1>Access denied</h1>\r"
    "You do not have sufficient priviligies to access this document.</body></html>";

struct THttpAnswer {
  int status = 0;
  QMap<QByteArray, QByteArray> headers;  // names lower-cased
  QByteArray body;
};

// One raw request over loopback, read until the server closes the
// connection (it closes after every reply). Usable from any thread.
THttpAnswer Request(int port, const QByteArray& method, const QByteArray& target,
                    const QByteArray& body = QByteArray(),
                    const QByteArray& contentType = "application/x-www-form-urlencoded") {
  THttpAnswer answer;
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(port));
  if (!socket.waitForConnected(5000)) return answer;
  QByteArray request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!body.isEmpty() || method == "POST")
    request += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
  socket.write(request + "\r\n" + body);
  socket.waitForBytesWritten(5000);
  QByteArray raw;
  while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
    raw += socket.readAll();
  raw += socket.readAll();
  const qsizetype split = raw.indexOf("\r\n\r\n");
  if (split < 0) return answer;
  const QList<QByteArray> head = raw.left(split).split('\n');
  answer.status = head.value(0).split(' ').value(1).toInt();
  for (qsizetype i = 1; i < head.size(); ++i) {
    const qsizetype colon = head[i].indexOf(':');
    answer.headers[head[i].left(colon).trimmed().toLower()] = head[i].mid(colon + 1).trimmed();
  }
  answer.body = raw.mid(split + 4);
  return answer;
}

QByteArray DataCommand(const QByteArray& json) {
  return "data=" + QUrl::toPercentEncoding(QString::fromUtf8(json));
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A port nobody listens on right now.
int FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

class TestWebServer : public QObject {
  Q_OBJECT

  QTemporaryDir FTmp;
  QString FProgram, FProject;
  QByteArray FBig;
  std::unique_ptr<TWebServer> FServer;
  int FPort = 0;

 private slots:
  // Program folder with a project; a secret file lies next to the program
  // folder, where no request may reach it.
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    FProgram = FTmp.path() + "/prog/";
    FProject = FProgram + "Projects/Demo/";
    WriteAll(FTmp.path() + "/secret.txt", "secret");
    WriteAll(FTmp.path() + "/prog-other/secret.txt", "secret too");
    WriteAll(FProject + "index.html", "<html>demo</html>");
    WriteAll(FProject + "style.css", "body{}");
    WriteAll(FProject + "js/game.js", "var a = 1;");
    WriteAll(FProject + "assets/bmp/00001.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    WriteAll(FProject + "assets/wav/00001.mp3", "ID3");
    WriteAll(FProject + "output/quolvex_Image.json", "{}");
    WriteAll(FProject + "WebFile/save.txt", "saved");
    WriteAll(FProject + "WebFile/note.txt", "old note");
    WriteAll(FProgram + "Projects/\xe6\xb8\xb8\xe6\x88\x8f/index.html", "<html>cn</html>");
    QDir().mkpath(FProject + "empty");
    for (int i = 0; i < 300000; ++i) FBig += char('a' + i % 26);
    FBig = FBig.repeated(8);  // 2.4 MB, sent in pieces
    WriteAll(FProject + "big.bin", FBig);
    SetProgramDir(FProgram);

    FServer = std::make_unique<TWebServer>(FProgram);
    TScopedScriptedMessages msgs;
    QVERIFY(FServer->Start("127.0.0.1", FreePort()));
    FPort = FServer->Port();
  }
  void cleanupTestCase() { FServer.reset(); }
  void init() { SetProjectDir(FProject); }

  void fileRequests_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("folder with slash") << QByteArray("/Projects/Demo/") << 200 << QByteArray("text/html")
                                       << QByteArray("<html>demo</html>");
    QTest::newRow("folder without slash") << QByteArray("/Projects/Demo") << 200 << QByteArray("text/html")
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
    QTest::newRow("dot segments inside") << QByteArray("/Projects/Demo/js/../style.css") << 200
                                         << QByteArray("text/css") << QByteArray("body{}");
    QTest::newRow("encoded non-ASCII folder")
        << QByteArray("/Projects/%E6%B8%B8%E6%88%8F/") << 200 << QByteArray("text/html")
        << QByteArray("<html>cn</html>");
    QTest::newRow("missing file") << QByteArray("/Projects/Demo/nothing.js") << 404
                                  << QByteArray("text/html") << QByteArray();
    QTest::newRow("folder without index") << QByteArray("/Projects/Demo/empty/") << 404
                                          << QByteArray("text/html") << QByteArray();
    QTest::newRow("parent of root") << QByteArray("/../secret.txt") << 403 << QByteArray("text/html")
                                    << kAccessDenied;
    QTest::newRow("missing file outside") << QByteArray("/../nothing.txt") << 403
                                          << QByteArray("text/html") << kAccessDenied;
    QTest::newRow("climbing out of a project") << QByteArray("/Projects/Demo/../../../secret.txt") << 403
                                               << QByteArray("text/html") << kAccessDenied;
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
    QTest::newRow("NUL byte") << QByteArray("/Projects/Demo/index.html%00.png") << 403
                              << QByteArray("text/html") << kAccessDenied;
  }
  void fileRequests() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    for (const QByteArray method : {"GET", "POST"}) {
      const THttpAnswer answer = Request(FPort, method, target);
      QCOMPARE(answer.status, status);
      QCOMPARE(answer.headers.value("content-type"), type);
      if (status != 404) QCOMPARE(answer.body, body);
      QCOMPARE(answer.headers.value("connection"), QByteArray("close"));
    }
  }

  void headGivesTypeAndLengthWithoutBody_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("length");
    QTest::newRow("page") << QByteArray("/Projects/Demo/") << 200 << QByteArray("text/html") << 17;
    QTest::newRow("script") << QByteArray("/Projects/Demo/js/game.js") << 200 << QByteArray("text/javascript")
                            << 10;
    QTest::newRow("streamed file") << QByteArray("/Projects/Demo/big.bin") << 200
                                   << QByteArray("application/octet-stream") << int(FBig.size());
    QTest::newRow("missing") << QByteArray("/Projects/Demo/nothing.js") << 404 << QByteArray("text/html")
                             << -1;
    QTest::newRow("outside") << QByteArray("/../secret.txt") << 403 << QByteArray("text/html")
                             << int(kAccessDenied.size());
  }
  void headGivesTypeAndLengthWithoutBody() {
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(int, length);
    const THttpAnswer answer = Request(FPort, "HEAD", target);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("content-type"), type);
    if (length >= 0) QCOMPARE(answer.headers.value("content-length").toInt(), length);
    QVERIFY(answer.body.isEmpty());
  }

  void largeFileArrivesWhole() {
    const THttpAnswer answer = Request(FPort, "GET", "/Projects/Demo/big.bin");
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body.size(), FBig.size());
    QVERIFY(answer.body == FBig);
  }

  // Data command reads and writes below the project's "WebFile/" only.
  void dataCommand_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("projectOpen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("file");  // below the temporary folder
    QTest::addColumn<QByteArray>("content");
    const QString web = "prog/Projects/Demo/WebFile/";
    QTest::newRow("write into a new subfolder")
        << QByteArray("{\"cmm\":1,\"ident\":\"g\",\"file\":\"a/b.txt\",\"text\":\"xyz\"}") << true << 200 << QByteArray()
        << web + "a/b.txt" << QByteArray("xyz");
    QTest::newRow("write replaces, non-ASCII text")
        << QByteArray("{\"cmm\":1,\"file\":\"note.txt\",\"text\":\"q \\u6e38\\u620f\"}") << true << 200 << QByteArray()
        << web + "note.txt" << QByteArray("q \xe6\xb8\xb8\xe6\x88\x8f");
    QTest::newRow("write, backslash separators") << QByteArray("{\"cmm\":1,\"file\":\"c\\\\d.txt\",\"text\":\"w\"}")
                                                 << true << 200 << QByteArray() << web + "c/d.txt"
                                                 << QByteArray("w");
    QTest::newRow("write of an empty text") << QByteArray("{\"cmm\":1,\"file\":\"e.txt\"}") << true << 200
                                            << QByteArray() << web + "e.txt" << QByteArray("");
    QTest::newRow("read") << QByteArray("{\"cmm\":0,\"file\":\"save.txt\"}") << true << 200
                          << QByteArray("saved") << web + "save.txt" << QByteArray("saved");
    QTest::newRow("read, cmm missing") << QByteArray("{\"file\":\"save.txt\"}") << true << 200
                                       << QByteArray("saved") << QString() << QByteArray();
    QTest::newRow("read of a missing file") << QByteArray("{\"cmm\":0,\"file\":\"none.txt\"}") << true << 200
                                            << QByteArray() << web + "none.txt" << QByteArray("<missing>");
    QTest::newRow("unknown command") << QByteArray("{\"cmm\":2,\"file\":\"u.txt\",\"text\":\"x\"}") << true << 200
                                     << QByteArray() << web + "u.txt" << QByteArray("<missing>");
    QTest::newRow("malformed JSON") << QByteArray("{\"cmm\":1,\"file\":\"m.txt\"") << true << 400 << QByteArray()
                                    << web + "m.txt" << QByteArray("<missing>");
    QTest::newRow("write out through ..")
        << QByteArray("{\"cmm\":1,\"file\":\"../../../../out.txt\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "out.txt" << QByteArray("<missing>");
    QTest::newRow("write out through a subfolder")
        << QByteArray("{\"cmm\":1,\"file\":\"a/../../index.html\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "prog/Projects/Demo/index.html" << QByteArray("<html>demo</html>");
    QTest::newRow("write out with backslashes")
        << QByteArray("{\"cmm\":1,\"file\":\"..\\\\..\\\\style.css\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "prog/Projects/Demo/style.css" << QByteArray("body{}");
    QTest::newRow("write to an absolute path")
        << QByteArray("{\"cmm\":1,\"file\":\"/tmp/qx-abs.txt\",\"text\":\"x\"}") << true << 403 << QByteArray()
        << "" << QByteArray();
    QTest::newRow("write to the folder itself") << QByteArray("{\"cmm\":1,\"file\":\"\",\"text\":\"x\"}") << true
                                                << 403 << QByteArray() << QString() << QByteArray();
    QTest::newRow("read out through ..")
        << QByteArray("{\"cmm\":0,\"file\":\"../../../../secret.txt\"}") << true << 403 << QByteArray()
        << "secret.txt" << QByteArray("secret");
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
    if (!projectOpen) SetProjectDir(QString());
    const QByteArray query = "/?" + DataCommand(json);
    // Sent once as a form body and once in the query: both reach the command.
    for (int road = 0; road < 2; ++road) {
      const THttpAnswer answer =
          road == 0 ? Request(FPort, "POST", "/", DataCommand(json)) : Request(FPort, "GET", query);
      QCOMPARE(answer.status, status);
      QCOMPARE(answer.body, body);
    }
    if (!file.isEmpty()) QCOMPARE(ReadAll(FTmp.path() + "/" + file), content);
    QVERIFY(!QFile::exists("/tmp/qx-abs.txt"));
  }

  // Many games writing one file at once: the server stays up, and every
  // read, during and after, shows one complete text of one writer (the file
  // starts with a complete text, so an empty read is a torn one too).
  void concurrentWritesLeaveOneCompleteText() {
    constexpr int kWriters = 100;
    QSet<QByteArray> texts;
    for (int i = 0; i < kWriters; ++i) texts.insert(QByteArray::number(i).repeated(40000));
    const QList<QByteArray> list = texts.values();
    WriteAll(FProject + "WebFile/race.txt", list.first());
    std::atomic<int> failures{0}, torn{0}, reads{0};
    std::atomic<bool> writing{true};

    std::vector<std::thread> threads;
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
      for (int n = 0; !done; ++n) SetProjectDir(folders[n % 3]);
    });
    for (auto& t : writers) t.join();
    done = true;
    switcher.join();

    for (int i = 0; i < kWrites; ++i) {
      const QString name = QString("WebFile/w%1.txt").arg(i);
      const int copies = int(QFile::exists(FProject + name)) + int(QFile::exists(other + name));
      QCOMPARE(copies, statuses[i] == 200 ? 1 : 0);
      QVERIFY(statuses[i] == 200 || statuses[i] == 403);
      if (copies == 1) {
        const QString path = QFile::exists(FProject + name) ? FProject + name : other + name;
        QCOMPARE(ReadAll(path), QByteArray::number(i).repeated(1000));
      }
    }
  }

  // The address handed to the browser carries the bound host and port and
  // the project's path below the program folder, percent-encoded.
  void addressOfAStartPage() {
    SetProjectDir(FProgram + "Projects/My Game/");
    QCOMPARE(FServer->Address("index.html"),
             QString("http://127.0.0.1:%1/Projects/My%20Game/index.html").arg(FPort));
    SetProjectDir(FProject);
    QCOMPARE(FServer->Address("sub/start.html"),
             QString("http://127.0.0.1:%1/Projects/Demo/sub/start.html").arg(FPort));
  }

  void takenPortMovesToTheNextOne() {
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    const int first = taken.serverPort();
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(server.Start("127.0.0.1", first));
    QVERIFY(server.IsActive());
    QVERIFY(server.Port() > first);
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
    QTest::newRow("last port taken") << "127.0.0.1" << int(TWebServer::kLastPort);
    QTest::newRow("port beyond range") << "127.0.0.1" << 70000;
    QTest::newRow("port zero") << "127.0.0.1" << 0;
    QTest::newRow("address of another machine") << "192.0.2.1" << 8080;
  }
  void noUsablePortLeavesTheServerOff() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QTcpServer taken;
    if (port == TWebServer::kLastPort && !taken.listen(QHostAddress::LocalHost, quint16(port)))
      QSKIP("the last port is in use by another program");
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(!server.Start(host, port));
    QVERIFY(!server.IsActive());
    QCOMPARE(msgs.Errors().size(), 1);
    QCOMPARE(server.Port(), port);
    server.Stop();  // harmless while off
  }

  void restartsOnAnotherPort() {
    TScopedScriptedMessages msgs;
    TWebServer server(FProgram);
    QVERIFY(server.Start("127.0.0.1", FreePort()));
    const int second = FreePort();
    QVERIFY(server.Start("127.0.0.1", second));
    QCOMPARE(server.Port(), second);
    QCOMPARE(Request(second, "GET", "/Projects/Demo/style.css").body, QByteArray("body{}"));
  }
};

QTEST_GUILESS_MAIN(TestWebServer)
#include "test_webserver.moc"
