/*
 * Runs the built quolvex-cli as a child process. initTestCase looks for it in the folder named by
 * QX_STAGED_PROGRAM and skips every test when it is absent. servesUntilSignalled starts "serve" on
 * a free port with a temporary project, reads stdout up to the Ctrl+C hint, sends raw HTTP
 * requests through Get, then signals the process and checks its exit. wrongOptionsAreExplained
 * checks the exit codes and the usage text for bad arguments.
 */
#include <QtTest>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

// The command-line server, run as its own process from the staged program
// folder: it prints its address, serves, and stops cleanly on a signal.
class TestCliServe : public QObject {
  Q_OBJECT

  QString FCli;

  // Listening on port 0 lets the system choose a port. The probe closes it when it goes out of
  // scope, leaving the number for the CLI.
  static int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

  // Sends a bare HTTP/1.1 GET with Connection: close and returns the raw response, headers
  // included. It returns an empty array if no connection is made within 5 s.
  static QByteArray Get(int port, const QByteArray& target) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(5000)) return QByteArray();
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nConnection: close\r\n\r\n");
    QByteArray raw;
    // Reads while the server keeps the connection open; the loop stops on close or after 5 s
    // without data.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
      raw += socket.readAll();
    // Picks up any bytes that arrived together with the close.
    return raw + socket.readAll();
  }

 private slots:
  void initTestCase() {
    FCli = qEnvironmentVariable("QX_STAGED_PROGRAM") + "/quolvex-cli";
    if (!QFileInfo(FCli).isExecutable()) QSKIP("quolvex-cli is not built");
  }

  void servesUntilSignalled_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
  }
  void servesUntilSignalled() {
    QFETCH(int, signal);
    QTemporaryDir project;
    QFile page(project.filePath("index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html>game</html>");
    page.close();
    const int port = FreePort();
    QProcess cli;
    cli.start(FCli, {"serve", "--host", "127.0.0.1", "--port", QString::number(port), "--project",
                     project.path()});
    QVERIFY(cli.waitForStarted());
    QByteArray out;
    while (!out.contains("Ctrl+C") && cli.waitForReadyRead(10000)) out += cli.readAllStandardOutput();
    QVERIFY2(out.contains(QString("http://127.0.0.1:%1/").arg(port).toUtf8()), out.constData());
    // The project lies outside the program folder: it has an address of its own.
    QVERIFY2(out.contains(QString("http://127.0.0.1:%1/~project/index.html").arg(port).toUtf8()), out.constData());
    QVERIFY(Get(port, "/~project/index.html").endsWith("<html>game</html>"));

    // Config.ini from the program folder is served from the root and mentions HttpHost.
    QVERIFY(Get(port, "/System/Config.ini").contains("HttpHost"));
    // The data parameter is a JSON request naming file s.txt with text ok. The checks below find
    // it saved in the project's WebFile folder.
    QVERIFY(Get(port, "/?data=%7B%22cmm%22%3A1%2C%22file%22%3A%22s.txt%22%2C%22text%22%3A%22ok%22%7D")
                .startsWith("HTTP/1.1 200"));
    QFile saved(project.path() + "/WebFile/s.txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("ok"));

    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(10000));
    // A normal exit with code 0 shows the CLI handled the signal instead of being ended by it.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 0);
    QVERIFY(cli.readAllStandardOutput().contains("Stopped."));
  }

  void wrongOptionsAreExplained_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // Help exits with 0, and every wrong option, port, project or command exits with 2.
    QTest::newRow("help") << QStringList{"serve", "--help"} << 0;
    QTest::newRow("bad port") << QStringList{"serve", "--port", "99999"} << 2;
    QTest::newRow("unknown option") << QStringList{"serve", "--verbose"} << 2;
    QTest::newRow("missing project") << QStringList{"serve", "--project", "/nonexistent/qx"} << 2;
    QTest::newRow("unknown command") << QStringList{"launch"} << 2;
  }
  void wrongOptionsAreExplained() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QProcess cli;
    cli.start(FCli, args);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), code);
    const QByteArray text = cli.readAllStandardOutput() + cli.readAllStandardError();
    // Either the usage text or "not found" (for the missing project) appears in stdout or stderr.
    QVERIFY(text.contains("usage: quolvex-cli") || text.contains("not found"));
  }
};

QTEST_GUILESS_MAIN(TestCliServe)
#include "test_cli_serve.moc"
