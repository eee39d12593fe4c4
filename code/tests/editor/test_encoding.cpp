/*
 * Tests TEncodedText: naming encodings, detecting one from raw bytes with a fallback, decoding
 * with a Damaged flag, and writing files that either succeed, refuse text the encoding cannot
 * hold, or fail while leaving the old file intact. Encoding numbers follow the order of
 * EncodingNames: 0 ANSI, written here as GBK, 1 UTF-16 little endian, 2 big endian, 3 UTF-8 with a
 * mark, and 4 plain UTF-8. unistd.h supplies geteuid, which lets the permission row skip itself
 * for the superuser.
 */
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "editor/uTextEncoding.h"

namespace {
QByteArray ReadBytes(const QString& file) {
  QFile f(file);
  // A missing file reads as a marker that matches no expected content.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool WriteRaw(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  // Succeeds only when the file opens and every byte is written.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The expected ANSI bytes come from Qt's own GBK encoder.
QByteArray Gbk(const QString& text) { return QStringEncoder("GBK").encode(text); }

// ASCII, Chinese characters, full-width punctuation and CRLF line breaks all appear, so every
// encoding is tested on multibyte text.
const QString kChinese = QStringLiteral("var 名字 = \"你好，世界\";\r\n// 注释\r\n");
}  // namespace

class TestEncoding : public QObject {
  Q_OBJECT
 private slots:
  void names() {
    QCOMPARE(TEncodedText::EncodingNames(),
             QStringList({"ANSI", "Unicode", "Unicode Big Endian", "UTF-8+BOM", "UTF-8"}));
    // An index outside the list gives "ANSI", and an unknown name gives index 0.
    QCOMPARE(TEncodedText::EncodingName(7), QString("ANSI"));
    QCOMPARE(TEncodedText::EncodingIndex("UTF-8+BOM"), 3);
    QCOMPARE(TEncodedText::EncodingIndex("utf-8"), 0);  // exact names only
  }

  void detect_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    // With no bytes there is nothing to detect, so the fallback comes back.
    QTest::newRow("empty file gives the fallback") << QByteArray() << 2 << 2;
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << 0 << 3;
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "a\0", 4) << 4 << 1;
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0a", 4) << 4 << 2;
    QTest::newRow("plain ASCII takes the fallback") << QByteArray("var a = 1;\r\n") << 1 << 1;
    // C3 A9 forms a valid UTF-8 pair and everything else is ASCII, so the result is 4 even with a
    // fallback of 0.
    QTest::newRow("C3 A9 then ASCII is UTF-8") << QByteArray("caf\xC3\xA9 ok") << 0 << 4;
    // C3 followed by 41 cannot be UTF-8, so the text is GBK even though a valid pair comes later
    // and the fallback is 4.
    QTest::newRow("C3 41 and C3 A9 later is GBK") << QByteArray("x\xC3\x41 y \xC3\xA9") << 4 << 0;
    // FF FE after the first byte is not a mark, and those bytes are not UTF-8 either, so the
    // result is 0.
    QTest::newRow("mark must be at the start") << QByteArray("\x41\xFF\xFE") << 4 << 0;
    // The first non-ASCII bytes form UTF-8 by chance; the rest is GBK.
    QTest::newRow("GBK whose start looks like UTF-8") << (QByteArray("\xC4\xA3 ") + Gbk("你好世界")) << 4 << 0;
    QTest::newRow("Chinese UTF-8") << kChinese.toUtf8() << 0 << 4;
  }
  void detect() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(TEncodedText::DetectEncoding(bytes, fallback), expected);
  }

  // Every encoding holds Chinese text: writing and reading it back gives the
  // same text, and writing it again gives the same bytes.
  void roundTrip_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("ANSI (GBK)") << 0 << QByteArray();
    QTest::newRow("Unicode") << 1 << QByteArray("\xFF\xFE");
    QTest::newRow("Unicode Big Endian") << 2 << QByteArray("\xFE\xFF");
    QTest::newRow("UTF-8+BOM") << 3 << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("UTF-8") << 4 << QByteArray();
  }
  void roundTrip() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, mark);
    QTemporaryDir dir;
    const QString file = dir.filePath("a.js");
    QCOMPARE(TEncodedText::WriteTextFile(file, kChinese, encoding), TEncodedText::wsOk);
    const QByteArray written = ReadBytes(file);
    QVERIFY(written.startsWith(mark));
    if (encoding == 0) QCOMPARE(written, Gbk(kChinese));
    // Any fallback: the file's own form decides.
    const TDecodedText read = TEncodedText::ReadTextFile(file, encoding == 4 ? 0 : 4);
    QCOMPARE(read.Text, kChinese);
    QCOMPARE(read.Encoding, encoding);
    QVERIFY(!read.Damaged);
    QCOMPARE(TEncodedText::WriteTextFile(file, read.Text, read.Encoding), TEncodedText::wsOk);
    // The second write has to give exactly the bytes of the first, mark included.
    QCOMPARE(ReadBytes(file), written);
  }

  void emptyTextKeepsOnlyTheMark_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Unicode") << 1 << QByteArray("\xFF\xFE");
    QTest::newRow("Unicode BE") << 2 << QByteArray("\xFE\xFF");
    QTest::newRow("UTF-8+BOM") << 3 << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("UTF-8") << 4 << QByteArray();
  }
  void emptyTextKeepsOnlyTheMark() {
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString file = dir.filePath("e.js");
    QCOMPARE(TEncodedText::WriteTextFile(file, QString(), encoding), TEncodedText::wsOk);
    QCOMPARE(ReadBytes(file), bytes);
    const TDecodedText read = TEncodedText::ReadTextFile(file, 0);
    QVERIFY(read.Text.isEmpty());
    // A UTF-8 file with no text is empty, and an empty file gives the fallback 0. Every other
    // encoding leaves its mark, which is detected.
    QCOMPARE(read.Encoding, bytes.isEmpty() ? 0 : encoding);
  }

  // An ASCII file reads as itself whatever the fallback, so that a UTF-16
  // fallback never garbles it; it is then saved in the fallback encoding.
  void asciiReadsAsItselfWithAnyFallback() {
    // Every encoding number from 0 to kEncodingCount - 1 is tried as the fallback.
    for (int fallback = 0; fallback < kEncodingCount; ++fallback) {
      const TDecodedText read = TEncodedText::Decode("alert(1);\r\n", fallback);
      QCOMPARE(read.Text, QString("alert(1);\r\n"));
      QCOMPARE(read.Encoding, fallback);
    }
  }

  // Each row is decoded with fallback 4. Damaged reports bytes that could not be decoded, yet the
  // text is never empty.
  void undecodableBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("encoding");
    QTest::newRow("valid GBK opens as GBK") << Gbk("中文注释") << false << 0;
    // 0x81 starts a GBK pair, so a blank after it, or the end of the data, leaves the pair broken.
    QTest::newRow("GBK lead byte before a blank") << QByteArray("abc\x81 def") << true << 0;
    QTest::newRow("GBK lead byte at the end") << (Gbk("中文") + "\x81") << true << 0;
    // The UTF-8 mark does not hold when the body is not UTF-8. The body is then valid GBK and
    // opens undamaged.
    QTest::newRow("UTF-8 mark with GBK body opens as GBK") << (QByteArray("\xEF\xBB\xBF") + Gbk("中文")) << false << 0;
    QTest::newRow("UTF-8 mark with broken body") << QByteArray("\xEF\xBB\xBF\xFF\xFE\xFF") << true << 3;
    QTest::newRow("UTF-16 with an odd byte") << QByteArray("\xFF\xFE" "a\0b", 5) << true << 1;
    QTest::newRow("UTF-16 lone surrogate") << QByteArray("\xFF\xFE\x00\xD8" "a\0", 6) << true << 1;
  }
  void undecodableBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    QFETCH(int, encoding);
    const TDecodedText read = TEncodedText::Decode(bytes, 4);
    QCOMPARE(read.Damaged, damaged);
    QCOMPARE(read.Encoding, encoding);
    QVERIFY(!read.Text.isEmpty());
  }

  void missingFile() {
    // A missing file reports Exists as false and returns the fallback as its encoding.
    const TDecodedText read = TEncodedText::ReadTextFile(QDir::tempPath() + "/no/such/file.js", 3);
    QVERIFY(!read.Exists);
    QVERIFY(read.Text.isEmpty());
    QCOMPARE(read.Encoding, 3);
  }

  void characterOutsideGbkIsRefused() {
    QTemporaryDir dir;
    const QString file = dir.filePath("g.js");
    QVERIFY(WriteRaw(file, "old"));
    QString detail;
    // The text contains a character that GBK cannot represent. The write is refused with
    // wsUnencodable, and detail names that character.
    QCOMPARE(TEncodedText::WriteTextFile(file, QString::fromUtf8("ok \xF0\x9F\x98\x80 no"), 0, &detail),
             TEncodedText::wsUnencodable);
    QCOMPARE(detail, QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The refusal happens before the file is touched, so the old content remains.
    QCOMPARE(ReadBytes(file), QByteArray("old"));
  }

  // A failed write leaves the old file whole.
  void failedWriteKeepsTheFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file") << "readonly";
    QTest::newRow("folder gone") << "gone";
    QTest::newRow("folder is a file") << "notafolder";
  }
  void failedWriteKeepsTheFile() {
    QFETCH(QString, how);
    // The superuser bypasses file permissions, so the read-only row would not fail and is skipped.
    if (how == "readonly" && geteuid() == 0) QSKIP("permissions do not bind the superuser");
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("sub"));
    QString file = dir.filePath("sub/a.js");
    QVERIFY(WriteRaw(file, "old text"));
    if (how == "readonly") QFile::setPermissions(file, QFile::ReadOwner);
    if (how == "gone") QDir(dir.filePath("sub")).removeRecursively();
    // The path now passes through a regular file, so its folder cannot exist.
    if (how == "notafolder") file = dir.filePath("sub/a.js/b.js");
    QString detail;
    const auto status = TEncodedText::WriteTextFile(file, "new text", 4, &detail);
    QCOMPARE(status, TEncodedText::wsFailed);
    QVERIFY(!detail.isEmpty());
    // The old file is checked in every row except the one where its folder was removed.
    if (how != "gone") QCOMPARE(ReadBytes(dir.filePath("sub/a.js")), QByteArray("old text"));
    // Afterwards the folder is either gone or holds exactly one file, so a failed write must leave
    // no partial or extra file beside the old one.
    QVERIFY(!QFileInfo::exists(dir.filePath("sub")) || QDir(dir.filePath("sub")).entryList(QDir::Files).size() == 1);
  }
};

// No widgets are needed, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEncoding)
#include "test_encoding.moc"
