/*
 * Tests how the web server's settings are read from Config.ini and used at start. A data-driven
 * test writes each variant of Config.ini into a temporary folder and reads it through
 * TSettingConfig and ReadServerConfig. It compares the host, port, body limit and number of
 * problems with each row. A second test puts a config into App().Config and starts the shared
 * server, checking what happens to an address the machine does not have, configured or given
 * directly.
 */
#include <QtTest>
#include <QTcpServer>

#include "run/uHttpServer.h"
#include "run/uServerConfig.h"
#include "run/uWebServer.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uSettingConfig.h"

// The web server's settings: whatever is missing or broken in Config.ini
// gives way to the shipped values, is named to the user, and never opens the
// server to the network.
class TestServerConfig : public QObject {
  Q_OBJECT

  QTemporaryDir FTmp;

  // Writes text as Config.ini in the temporary folder and returns its path; if the open fails, no
  // file is written.
  QString WriteConfig(const QByteArray& text) {
    const QString path = FTmp.filePath("Config.ini");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
    return path;
  }

  // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, so the
  // port is free afterwards but not reserved.
  static int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

 private slots:
  void initTestCase() {
    QVERIFY(FTmp.isValid());
    // The temporary folder serves as the program folder.
    SetProgramDir(FTmp.path());
  }

  void missingAndBrokenValuesFallBack_data() {
    QTest::addColumn<QByteArray>("ini");  // null: no file at all
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("maxBodyMB");
    QTest::addColumn<int>("problems");
    QTest::newRow("shipped") << QByteArray("[System]\r\nDefHttpPort=8686\r\nHttpHost=127.0.0.1\r\nHttpMaxBodyMB=64\r\n")
                             << "127.0.0.1" << 8686 << 64 << 0;
    // HttpHost=network is kept as written, not resolved.
    QTest::newRow("own values") << QByteArray("[System]\r\nDefHttpPort=9000\r\nHttpHost=network\r\nHttpMaxBodyMB=8\r\n")
                                << "network" << 9000 << 8 << 0;
    // A missing HttpMaxBodyMB gives 64 MB and is not counted as a problem.
    QTest::newRow("older file without a body limit") << QByteArray("[System]\r\nDefHttpPort=9000\r\nHttpHost=10.1.2.3\r\n")
                                                     << "10.1.2.3" << 9000 << 64 << 0;
    // A missing file counts one problem. An empty file, or one without a [System] section, counts
    // two, and every value falls back.
    QTest::newRow("no file") << QByteArray() << "127.0.0.1" << 8686 << 64 << 1;
    QTest::newRow("empty file") << QByteArray("") << "127.0.0.1" << 8686 << 64 << 2;
    QTest::newRow("section missing") << QByteArray("[Other]\r\nDefHttpPort=9000\r\nHttpHost=10.1.2.3\r\n")
                                     << "127.0.0.1" << 8686 << 64 << 2;
    // Values fall back one by one: the empty host is replaced while the valid port 9000 is kept.
    QTest::newRow("empty host") << QByteArray("[System]\r\nDefHttpPort=9000\r\nHttpHost=\r\n") << "127.0.0.1" << 9000
                                << 64 << 1;
    QTest::newRow("port not a number") << QByteArray("[System]\r\nDefHttpPort=eighty\r\nHttpHost=127.0.0.1\r\n")
                                       << "127.0.0.1" << 8686 << 64 << 1;
    // 70000 is beyond the 16-bit port range, so 8686 is used.
    QTest::newRow("port out of range") << QByteArray("[System]\r\nDefHttpPort=70000\r\nHttpHost=127.0.0.1\r\n")
                                       << "127.0.0.1" << 8686 << 64 << 1;
    QTest::newRow("body limit not a number")
        << QByteArray("[System]\r\nDefHttpPort=9000\r\nHttpHost=127.0.0.1\r\nHttpMaxBodyMB=lots\r\n") << "127.0.0.1"
        << 9000 << 64 << 1;
    // A limit of 100000 MB is refused as too large, and 64 MB is used.
    QTest::newRow("body limit too large")
        << QByteArray("[System]\r\nDefHttpPort=9000\r\nHttpHost=127.0.0.1\r\nHttpMaxBodyMB=100000\r\n") << "127.0.0.1"
        << 9000 << 64 << 1;
  }
  void missingAndBrokenValuesFallBack() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, maxBodyMB);
    QFETCH(int, problems);
    // Removes the previous row's file, so the "no file" row really has none.
    QFile::remove(FTmp.filePath("Config.ini"));
    const TSettingConfig config(ini.isNull() ? FTmp.filePath("Config.ini") : WriteConfig(ini));
    const TServerConfig read = ReadServerConfig(&config);
    QCOMPARE(read.Host, host);
    QCOMPARE(read.Port, port);
    // The limit is given in MB and held in bytes: 64 << 20 = 67108864.
    QCOMPARE(read.MaxBodyBytes, qint64(maxBodyMB) << 20);
    QCOMPARE(read.Problems.size(), problems);
    // With no config object at all, exactly one problem is reported.
    QCOMPARE(ReadServerConfig(nullptr).Problems.size(), 1);
  }

  // A configured address this machine does not have (say, after the network
  // changed) gives way to loopback with a message; the server still starts.
  // An address given on purpose is used as it is, or not at all.
  void foreignAddressFallsBackToLoopback() {
    const int port = FreePort();
    TSettingConfig config(WriteConfig("[System]\r\nDefHttpPort=" + QByteArray::number(port) +
                                      "\r\nHttpHost=192.0.2.1\r\nHttpMaxBodyMB=3\r\n"));
    // StartHttpServer() without arguments reads its settings from App().Config. This is set back
    // to null at the end, since config is a local.
    App().Config = &config;
    TScopedScriptedMessages msgs;
    QVERIFY(StartHttpServer());
    QCOMPARE(HttpServer().Host(), QString("127.0.0.1"));
    QCOMPARE(HttpServer().Port(), port);
    QCOMPARE(HttpServer().Limits().MaxBodyBytes, qint64(3) << 20);
    QCOMPARE(msgs.Messages().size(), 1);
    // The one message names both the configured address and the address actually served.
    QVERIFY(msgs.Messages().first().contains("192.0.2.1"));
    QVERIFY(msgs.Messages().first().contains(HttpServer().RootAddress()));
    QVERIFY(msgs.Errors().isEmpty());
    StopHttpServer();

    // Given directly, the same address is not replaced: the start fails with one error.
    QVERIFY(!StartHttpServer("192.0.2.1", port));
    QCOMPARE(msgs.Errors().size(), 1);
    App().Config = nullptr;
  }
};

QTEST_GUILESS_MAIN(TestServerConfig)
#include "test_serverconfig.moc"
