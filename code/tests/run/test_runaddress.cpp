/*
 * Tests the helpers that turn the program and project folders into addresses for running a game.
 * They cover the web path of a project below the program folder or under the /~project/ prefix,
 * the full address of a start page, the host offered locally and on the network, and the QR code
 * image of an address. Most tests are data-driven: each _data slot adds rows, and the slot of the
 * same name fetches one row and compares a single call's result. One test sets the program folder,
 * starts the shared HTTP server on a free loopback port, then sets the project folder and fetches
 * the page through a raw socket.
 */
#include <QtTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "common/run_fixture.h"
#include "run/uHttpServer.h"
#include "run/uProjectAddress.h"
#include "run/uQrCode.h"
#include "run/uRunAddress.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"

// The addresses Run and Copy address hand out, and the QR code of the
// address on the local network.
using namespace run_fixture;

namespace {

// The body of a GET of the address, over loopback.
QByteArray Get(const QString& address) {
  const QUrl url(address);
  QTcpSocket socket;
  socket.connectToHost(url.host(), quint16(url.port()));
  // A failed connect returns a marker text that no expected body equals, so the comparison fails
  // instead of the test waiting on.
  if (!socket.waitForConnected(5000)) return "<no connection>";
  // The request line carries only path, query and fragment, with scheme and host:port removed.
  // Connection: close asks the server to end the connection after its reply, which is what ends
  // the read loop below.
  socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
               " HTTP/1.1\r\nHost: " + url.host().toLatin1() + "\r\nConnection: close\r\n\r\n");
  QByteArray raw;
  // Reads while the socket is connected and data keeps coming. The server's close or 10 s of
  // silence ends the loop, and the readAll after it picks up bytes that came with the close.
  while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
    raw += socket.readAll();
  raw += socket.readAll();
  // Everything after the first empty line is the body; the headers are not checked.
  return raw.mid(raw.indexOf("\r\n\r\n") + 4);
}

}  // namespace

// Each _data slot declares columns and rows; QtTest then runs the slot of the same name once per
// row, and QFETCH or QTEST reads that row's values.
class TestRunAddress : public QObject {
  Q_OBJECT
 private slots:
  void projectWebPath_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("path");
    // The part of the project folder below the program folder becomes the web path, with a leading
    // and a trailing slash.
    QTest::newRow("below projects") << "/opt/qx/" << "/opt/qx/Projects/Game1/" << "/Projects/Game1/";
    // Missing trailing slashes on either folder give the same path, so the folders are compared as
    // folders and not as plain strings.
    QTest::newRow("without trailing slashes") << "/opt/qx" << "/opt/qx/Projects/Game1" << "/Projects/Game1/";
    QTest::newRow("blank and non-ASCII encoded")
        << "/opt/qx/" << "/opt/qx/Projects/My Game 游戏/" << "/Projects/My%20Game%20%E6%B8%B8%E6%88%8F/";
    // # and ? would start a fragment or a query and % an escape, so each is percent-encoded: %23,
    // %3F, %25.
    QTest::newRow("signs of addresses encoded") << "/opt/qx/" << "/opt/qx/Projects/a#b?c%d/"
                                                << "/Projects/a%23b%3Fc%25d/";
    QTest::newRow("demo folder") << "/opt/qx/" << "/opt/qx/Demos/StarCatch/" << "/Demos/StarCatch/";
    // A project outside the program folder is served under the fixed /~project/ prefix.
    QTest::newRow("elsewhere") << "/opt/qx/" << "/home/u/games/Game1/" << "/~project/";
    // /opt/qx2 begins with the text /opt/qx but is not inside that folder, so whole folder names
    // must match.
    QTest::newRow("sibling sharing the prefix") << "/opt/qx/" << "/opt/qx2/Projects/G/" << "/~project/";
    QTest::newRow("letter case counts") << "/opt/qx/" << "/opt/QX/Projects/G/" << "/~project/";
    // Dot segments are resolved before the comparison: /opt/qx/Projects/../../u/G/ is /opt/u/G/,
    // which lies outside.
    QTest::newRow("dot segments resolved") << "/opt/qx/" << "/opt/qx/Projects/../../u/G/" << "/~project/";
    // With no project, the path is the server root.
    QTest::newRow("no project: the server root") << "/opt/qx/" << "" << "/";
  }
  void projectWebPath() {
    QFETCH(QString, program);
    QFETCH(QString, project);
    QTEST(ProjectWebPath(program, project), "path");
  }

  // A folder below the program folder only by a symbolic link is served
  // as a project elsewhere: the server refuses paths that lead out.
  void pageAddress_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("address");
    const QString root = "http://127.0.0.1:8686/Projects/G/";
    QTest::newRow("start page") << "127.0.0.1" << "index.html" << root + "index.html";
    QTest::newRow("page in a sub-folder") << "127.0.0.1" << "game/start.html" << root + "game/start.html";
    QTest::newRow("blank encoded") << "127.0.0.1" << "my page.html" << root + "my%20page.html";
    // Backslashes become slashes, and the leading slash is dropped so the page stays relative to
    // the project path instead of the server root.
    QTest::newRow("typed with backslash and leading slash") << "127.0.0.1" << "/game\\start.html"
                                                             << root + "game/start.html";
    // Query and fragment pass through. Only the blank in the query value is encoded; & and = keep
    // their meaning.
    QTest::newRow("query and fragment kept") << "127.0.0.1" << "index.html?level=2&x=a b#top"
                                             << root + "index.html?level=2&x=a%20b#top";
    // An IPv6 literal is put in square brackets so its colons are not read as the port separator.
    QTest::newRow("IPv6 host in brackets") << "::1" << "index.html" << "http://[::1]:8686/Projects/G/index.html";
  }
  void pageAddress() {
    QFETCH(QString, host);
    QFETCH(QString, page);
    QTEST(PageAddress(host, 8686, "/Projects/G/", page), "address");
  }

  void hosts_data() {
    // bound is the address the server listens on and machine the machine's own network address.
    // The expected local host is for this machine, and network is for other devices, empty when
    // they cannot reach the server.
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("network");
    // A loopback bind cannot be reached from other machines, so there is no network host, whatever
    // the machine's address.
    QTest::newRow("loopback only") << "127.0.0.1" << "192.168.1.7" << "127.0.0.1" << "";
    QTest::newRow("localhost") << "localhost" << "192.168.1.7" << "localhost" << "";
    QTest::newRow("IPv6 loopback") << "::1" << "192.168.1.7" << "::1" << "";
    QTest::newRow("network address") << "192.168.1.7" << "192.168.1.7" << "192.168.1.7" << "192.168.1.7";
    QTest::newRow("every address") << "0.0.0.0" << "192.168.1.7" << "127.0.0.1" << "192.168.1.7";
    QTest::newRow("every IPv6 address") << "::" << "10.0.0.2" << "127.0.0.1" << "10.0.0.2";
    // If the machine's only address is loopback, there is still no network host.
    QTest::newRow("every address, no network") << "0.0.0.0" << "127.0.0.1" << "127.0.0.1" << "";
  }
  void hosts() {
    QFETCH(QString, bound);
    QFETCH(QString, machine);
    QTEST(LocalHostFor(bound), "local");
    QTEST(NetworkHostFor(bound, machine), "network");
  }

  // The address given out for a project below the program folder opens its
  // page on the running server; the server's port is the one bound.
  void httpAddressReachesThePage() {
    // Collects the messages instead of showing them; the end of the test checks that no error was
    // among them.
    TScopedScriptedMessages messages;
    // elsewhere is a second temporary folder outside the program folder, for the /~project/ case.
    QTemporaryDir program, elsewhere;
    SetProgramDir(program.path());
    WriteAll(program.filePath("Projects/My Game/index.html"), "<html>game</html>");
    // FreePort gives a port that is free at that moment. The expected addresses use HttpPort(),
    // the port actually bound.
    QVERIFY(StartHttpServer("127.0.0.1", FreePort()));
    SetProjectDir(program.filePath("Projects/My Game"));
    const QString address = HttpAddress("index.html");
    // The blank in "My Game" is percent-encoded in the address.
    QCOMPARE(address, QString("http://127.0.0.1:%1/Projects/My%20Game/index.html").arg(HttpPort()));
    QCOMPARE(Get(address), QByteArray("<html>game</html>"));
    QCOMPARE(HttpNetworkAddress("index.html"), QString());  // loopback only

    // Moving the project outside the program folder switches the address to the /~project/ prefix
    // while the server keeps running.
    SetProjectDir(elsewhere.path());
    QCOMPARE(HttpAddress("game/start.html"),
             QString("http://127.0.0.1:%1/~project/game/start.html").arg(HttpPort()));
    // The server is stopped and the project cleared so the shared state is back as it was.
    StopHttpServer();
    SetProjectDir(QString());
    QVERIFY(messages.Errors().isEmpty());
  }

  void qrCodeImage() {
    const QString address = "http://192.168.1.7:8686/Projects/Game1/index.html";
    // A QR symbol is 17 + 4 × version modules a side, giving 21, 25, 29 and so on, which the next
    // check tests.
    const int modules = QrCodeModules(address);
    QVERIFY(modules >= 21 && (modules - 17) % 4 == 0);  // a valid symbol size
    const int scale = 3;
    const QImage image = QrCodeImage(address, scale);
    // Each module is scale pixels and the quiet zone lies on all four sides. For example, 25
    // modules with a 4-module zone at scale 3 would give (25 + 8) × 3 = 99 pixels.
    const int side = (modules + 2 * kQrQuietZone) * scale;
    QCOMPARE(image.size(), QSize(side, side));
    // dark samples the pixel one in from the top-left corner of module (mx, my), shifted past the
    // quiet zone, and calls it dark below gray 128.
    const auto dark = [&](int mx, int my) {
      return qGray(image.pixel((mx + kQrQuietZone) * scale + 1, (my + kQrQuietZone) * scale + 1)) < 128;
    };
    // The quiet zone is white; the three finder patterns have a dark ring
    // with a light ring inside and a dark core.
    QCOMPARE(qGray(image.pixel(0, 0)), 255);
    QCOMPARE(qGray(image.pixel(side - 1, side - 1)), 255);
    // The finder patterns are 7 modules wide at the top-left, top-right and bottom-left corners,
    // so they start at 0 or at modules - 7.
    for (const QPoint corner : {QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7)}) {
      // Offsets 0 and 6 lie on the outer dark ring, offset 1 on the light ring inside it, and
      // offset 3 at the centre of the dark core.
      QVERIFY(dark(corner.x(), corner.y()) && dark(corner.x() + 6, corner.y() + 6));
      QVERIFY(!dark(corner.x() + 1, corner.y() + 1));
      QVERIFY(dark(corner.x() + 3, corner.y() + 3));
    }
    QVERIFY(QrCodeImage(QString(8000, 'x'), 3).isNull());  // more than a code holds
  }
};

// The slots run under a QCoreApplication, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestRunAddress)
#include "test_runaddress.moc"
