/*
 * Qt Test cases for the shell's file helpers. Entries are classified by attribute value, and Linux
 * entries get the attributes their Windows counterparts would have. Recursive delete and copy
 * leave symbolic links alone, and project folders are told apart by their contents. Further cases
 * cover XML attribute readers with fallbacks, line splitting, 8-bit decoding, and text, JSON and
 * XML writers whose output is compared byte for byte. Number and date parsing are checked last.
 * Each test works inside its own QTemporaryDir, which is removed when the test returns.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <nlohmann/json.hpp>

#include "shell/uFileHelpers.h"
#include "shell/uProjectFolders.h"

namespace {
// Creates the parent folders first, so callers can name files several levels deep. A failed open
// only ends this helper and marks the test failed.
void WriteBytes(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// An unreadable file yields "<missing>" rather than an empty array. This keeps a missing file from
// matching expected empty content.
QByteArray ReadBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class TestFileHelpers : public QObject {
  Q_OBJECT

 private slots:
  // Classification goes by whole accepted values, not single bits. 0x30 and 50 are folders but 51
  // is not; 39 is a file but 40 is not. 0x2020 and 0x21 are files while 0x2021 is rejected. Values
  // carrying 0x400, the link rows, are neither folder nor file, and neither is zero.
  void attributeTables_data() {
    QTest::addColumn<quint32>("attr");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("file");
    QTest::newRow("plain folder") << 0x10u << true << false;
    QTest::newRow("hidden read-only folder") << 0x13u << true << false;
    QTest::newRow("folder range end") << 31u << true << false;
    QTest::newRow("archived folder") << 0x30u << true << false;
    QTest::newRow("folder 50") << 50u << true << false;
    QTest::newRow("folder 51 not listed") << 51u << false << false;
    QTest::newRow("not indexed folder") << 0x2010u << true << false;
    QTest::newRow("folder 0x6032") << 0x6032u << true << false;
    QTest::newRow("folder link") << 0x410u << false << false;
    QTest::newRow("plain file") << 0x20u << false << true;
    QTest::newRow("read-only file") << 0x21u << false << true;
    QTest::newRow("file range end") << 39u << false << true;
    QTest::newRow("file 40 not listed") << 40u << false << false;
    QTest::newRow("normal file") << 0x80u << false << true;
    QTest::newRow("not indexed file") << 0x2020u << false << true;
    QTest::newRow("read-only archive not indexed") << 0x2021u << false << false;
    QTest::newRow("file 0x3126") << 0x3126u << false << true;
    QTest::newRow("file link") << 0x420u << false << false;
    QTest::newRow("special file") << 0x404u << false << false;
    QTest::newRow("zero") << 0u << false << false;
  }
  void attributeTables() {
    QFETCH(quint32, attr);
    QFETCH(bool, folder);
    QFETCH(bool, file);
    QCOMPARE(IsFolderEntry(TSearchEntry{"x", attr}), folder);
    QCOMPARE(IsFileEntry(TSearchEntry{"x", attr}), file);
    // The dot entries are never folders or files, whatever their value.
    QVERIFY(!IsFolderEntry(TSearchEntry{".", attr}));
    QVERIFY(!IsFileEntry(TSearchEntry{"..", attr}));
  }

  // Linux entries get the attribute value their Windows counterpart would have.
  void entryAttributes() {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    WriteBytes(root + "a.txt", "a");
    WriteBytes(root + ".hidden", "h");
    QDir().mkpath(root + "sub");
    QDir().mkpath(root + ".cfg");
    QVERIFY(QFile::link(root + "sub", root + "linkdir"));
    QVERIFY(QFile::link(root + "a.txt", root + "linkfile"));
    QVERIFY(QFile::link(root + "gone", root + "dangling"));

    QMap<QString, quint32> attrs;
    for (const TSearchEntry& e : ListFolderEntries(root)) attrs[e.Name] = e.Attr;
    QCOMPARE(attrs.size(), 7);  // hidden entries and dangling links are listed
    QCOMPARE(attrs["a.txt"], quint32(faArchive));
    QCOMPARE(attrs[".hidden"], quint32(faArchive | faHidden));
    QCOMPARE(attrs["sub"], quint32(faDirectory));
    QCOMPARE(attrs[".cfg"], quint32(faDirectory | faHidden));
    QCOMPARE(attrs["linkdir"] & (faReparsePoint | faDirectory), quint32(faReparsePoint | faDirectory));
    QVERIFY(!IsFolderEntry(QFileInfo(root + "linkdir")));
    QVERIFY(!IsFileEntry(QFileInfo(root + "linkfile")));
    QVERIFY(!IsFileEntry(QFileInfo(root + "dangling")));
    QVERIFY(IsFileEntry(QFileInfo(root + ".hidden")));
    QVERIFY(IsFolderEntry(QFileInfo(root + ".cfg")));
  }

  // Hidden files, nested folders and empty folders all go. The folder may be named with or without
  // the trailing slash. A folder that does not exist is passed over without error.
  void deleteFolderTreeRemovesEverything() {
    QTemporaryDir tmp;
    const QString tree = tmp.path() + "/tree/";
    WriteBytes(tree + "a.txt", "a");
    WriteBytes(tree + ".hidden", "h");
    WriteBytes(tree + "one/two/three/deep.bin", "d");
    QDir().mkpath(tree + "empty");
    DeleteFolderTree(tree);
    QVERIFY(!QFileInfo::exists(tree));
    // Without the trailing slash it works the same; a missing folder is no error.
    WriteBytes(tmp.path() + "/t2/x", "x");
    DeleteFolderTree(tmp.path() + "/t2");
    QVERIFY(!QFileInfo::exists(tmp.path() + "/t2"));
    DeleteFolderTree(tmp.path() + "/never");
  }

  // A linked folder is neither followed nor deleted: what it points at stays,
  // and so does the folder that holds the link.
  void deleteFolderTreeLeavesLinks() {
    QTemporaryDir tmp;
    const QString outside = tmp.path() + "/outside/";
    WriteBytes(outside + "precious.txt", "keep me");
    const QString tree = tmp.path() + "/tree/";
    WriteBytes(tree + "junk/a.txt", "a");
    QVERIFY(QFile::link(tmp.path() + "/outside", tree + "junk/link"));

    DeleteFolderTree(tree);
    QCOMPARE(ReadBytes(outside + "precious.txt"), QByteArray("keep me"));
    QVERIFY(!QFileInfo::exists(tree + "junk/a.txt"));
    QVERIFY(QFileInfo(tree + "junk/link").isSymLink());
    QVERIFY(QFileInfo::exists(tree));
  }

  // A copy holds every file and folder, writable even where the source is
  // not, and leaves out links; a copy into its own source is refused.
  void copyFolderTree() {
    QTemporaryDir tmp;
    const QString from = tmp.path() + "/from/";
    WriteBytes(from + "a.txt", "a");
    WriteBytes(from + ".hidden", "h");
    WriteBytes(from + "one/two/deep.bin", "d");
    QDir().mkpath(from + "empty");
    QVERIFY(QFile::setPermissions(from + "a.txt", QFile::ReadOwner));
    WriteBytes(tmp.path() + "/outside/x", "x");
    QVERIFY(QFile::link(tmp.path() + "/outside", from + "link"));

    const QString to = tmp.path() + "/to/";
    QVERIFY(CopyFolderTree(from, tmp.path() + "/to"));
    QCOMPARE(ReadBytes(to + "a.txt"), QByteArray("a"));
    QCOMPARE(ReadBytes(to + ".hidden"), QByteArray("h"));
    QCOMPARE(ReadBytes(to + "one/two/deep.bin"), QByteArray("d"));
    QVERIFY(QFileInfo(to + "empty").isDir());
    QVERIFY(QFileInfo(to + "a.txt").permissions() & QFile::WriteOwner);
    QVERIFY(!QFileInfo::exists(to + "link"));

    QVERIFY(!CopyFolderTree(from, from + "inside"));
    QVERIFY(!QFileInfo::exists(from + "inside"));
    QVERIFY(!CopyFolderTree(tmp.path() + "/missing", tmp.path() + "/to2"));
  }

  // A save folder means the current format even when old output files are present. Only
  // output/quolvex_Project.json marks the older format; other output files count for nothing. A
  // plain file named save is not a save folder.
  void projectKind_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("kind");
    QTest::newRow("save folder") << QStringList{"save/"} << int(TProjectKind::Current);
    QTest::newRow("save folder wins over old files")
        << QStringList{"save/", "output/quolvex_Project.json"} << int(TProjectKind::Current);
    QTest::newRow("older format") << QStringList{"output/quolvex_Project.json"}
                                  << int(TProjectKind::Older);
    QTest::newRow("other output only") << QStringList{"output/quolvex_Image.json"}
                                       << int(TProjectKind::None);
    QTest::newRow("a file named save") << QStringList{"save"} << int(TProjectKind::None);
    QTest::newRow("empty folder") << QStringList{} << int(TProjectKind::None);
  }
  // Names ending in '/' become folders, and the others become files holding "{}". The kind must be
  // the same with or without a trailing slash.
  void projectKind() {
    QFETCH(QStringList, files);
    QFETCH(int, kind);
    QTemporaryDir tmp;
    for (const QString& f : files) {
      if (f.endsWith('/')) QDir().mkpath(tmp.path() + "/" + f);
      else WriteBytes(tmp.path() + "/" + f, "{}");
    }
    QCOMPARE(int(ProjectKindOf(tmp.path())), kind);
    QCOMPARE(int(ProjectKindOf(tmp.path() + "/")), kind);
  }

  // XmlAttrInt falls back to 7 for missing, empty, non-numeric or out-of-range values. It trims
  // blanks and reads a leading $ as hexadecimal, so $1F gives 31. XmlAttrBool follows the integer:
  // 0 is false and other numbers are true. The exceptions are -1, unreadable and missing values,
  // which give the caller's default.
  void xmlAttributes_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("flagDefFalse");
    QTest::addColumn<bool>("flagDefTrue");
    QTest::newRow("missing") << "<e/>" << "def" << 7 << false << true;
    QTest::newRow("blanks trimmed") << "<e a='  12 '/>" << "12" << 12 << true << true;
    QTest::newRow("empty") << "<e a=''/>" << "" << 7 << false << true;
    QTest::newRow("not a number") << "<e a='abc'/>" << "abc" << 7 << false << true;
    QTest::newRow("zero") << "<e a='0'/>" << "0" << 0 << false << false;
    QTest::newRow("minus one is the default") << "<e a='-1'/>" << "-1" << -1 << false << true;
    QTest::newRow("negative") << "<e a='-5'/>" << "-5" << -5 << true << true;
    QTest::newRow("too large") << "<e a='99999999999'/>" << "99999999999" << 7 << false << true;
    QTest::newRow("hex") << "<e a='$1F'/>" << "$1F" << 31 << true << true;
  }
  // QTEST compares each value against the column of that name in the current data row.
  void xmlAttributes() {
    QFETCH(QString, xml);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const QDomElement e = doc.documentElement();
    QTEST(XmlAttrStr(e, "a", "def"), "str");
    QTEST(XmlAttrInt(e, "a", 7), "num");
    QTEST(XmlAttrBool(e, "a", false), "flagDefFalse");
    QTEST(XmlAttrBool(e, "a", true), "flagDefTrue");
    // An absent element always gives the default.
    QCOMPARE(XmlAttrStr(QDomElement(), "a", "d"), QString("d"));
    QCOMPARE(XmlAttrInt(QDomElement(), "a", 3), 3);
  }

  // CR, LF and CRLF each end one line, and a final break adds no empty line. So "\r\n" alone gives
  // a single empty line and "" gives none. In "a\r\n\nb" the CRLF is one break and the LF another,
  // which leaves one blank line between them.
  void splitTextLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("cr") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed with blank line") << "a\r\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
  }
  void splitTextLines() {
    QFETCH(QString, text);
    QTEST(SplitTextLines(text), "lines");
  }

  // A leading UTF-8 byte-order mark is dropped before decoding. Bytes that are not valid UTF-8 are
  // decoded as Latin-1 instead.
  void decodeText8() {
    QCOMPARE(DecodeText8("\xEF\xBB\xBFk=\xE4\xB8\xAD"), QString::fromUtf8("k=\xE4\xB8\xAD"));
    // Not UTF-8: every byte survives as one character.
    const QByteArray latin("caf\xE9");
    QCOMPARE(DecodeText8(latin), QString::fromLatin1(latin));
  }

  // Missing folders on the way are created. With (true, false) the text replaces the file's
  // content. With (false, true) it is appended and followed by CRLF: "q" then "r" gives "qr\r\n".
  // The call fails when a file sits where a folder is needed, or when the target is a folder.
  void writeTextFile() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/WebFile/a/b.txt";
    QVERIFY(WriteTextFile(file, "xyz", true, false));
    QCOMPARE(ReadBytes(file), QByteArray("xyz"));
    QVERIFY(WriteTextFile(file, "q", true, false));
    QCOMPARE(ReadBytes(file), QByteArray("q"));
    QVERIFY(WriteTextFile(file, "r", false, true));
    QCOMPARE(ReadBytes(file), QByteArray("qr\r\n"));
    // A folder in the way is reported, not passed over as success.
    WriteBytes(tmp.path() + "/blocker", "x");
    QVERIFY(!WriteTextFile(tmp.path() + "/blocker/c.txt", "x", false, false));
    QVERIFY(!WriteTextFile(tmp.path() + "/WebFile", "x", false, false));
  }

  // Text is written as UTF-8 with CRLF after every line, including blank ones and the last one.
  // ReadTextLines returns the same list and sets ok, and it clears ok for a missing file.
  void writeTextLinesUsesCrLf() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/x.txt";
    QVERIFY(WriteTextLines(file, {"a=1", "", QString::fromUtf8("b=\xE4\xB8\xAD")}));
    QCOMPARE(ReadBytes(file), QByteArray("a=1\r\n\r\nb=\xE4\xB8\xAD\r\n"));
    bool ok = false;
    QCOMPARE(ReadTextLines(file, &ok), (QStringList{"a=1", "", QString::fromUtf8("b=\xE4\xB8\xAD")}));
    QVERIFY(ok);
    ReadTextLines(tmp.path() + "/missing.txt", &ok);
    QVERIFY(!ok);
  }

  void writeJsonFile() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/output/quolvex_Test.json";
    WriteBytes(file, "old content that is much longer than the new one ...........");
    nlohmann::ordered_json j;
    j["z"] = 1;
    j["a"] = QString::fromUtf8("\xE4\xB8\xAD\xF0\x9F\x98\x80").toStdString();
    j["list"] = nlohmann::ordered_json::array({nlohmann::ordered_json::object(), 2});
    QString error;
    QVERIFY2(WriteJsonFile(j, file, &error), qPrintable(error));
    const QByteArray bytes = ReadBytes(file);
    QCOMPARE(bytes,
             QByteArray("{\n  \"z\": 1,\n  \"a\": \"\\u4e2d\\ud83d\\ude00\",\n"
                        "  \"list\": [\n    {},\n    2\n  ]\n}"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(tmp.path() + "/output").entryList(QDir::Files | QDir::Hidden),
             QStringList{"quolvex_Test.json"});
    QVERIFY(nlohmann::json::parse(bytes.toStdString())["a"].get<std::string>() ==
            j["a"].get<std::string>());
  }

  // A write that can't happen leaves what was there before and says why.
  void failedWriteKeepsOldFile() {
    QTemporaryDir tmp;
    const QString dirAsFile = tmp.path() + "/taken";
    QDir().mkpath(dirAsFile + "/inner");
    WriteBytes(dirAsFile + "/inner/keep.txt", "keep");
    QString error;
    QVERIFY(!WriteFileAtomic(dirAsFile, "new", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadBytes(dirAsFile + "/inner/keep.txt"), QByteArray("keep"));
    WriteBytes(tmp.path() + "/plain", "x");
    QVERIFY(!WriteJsonFile(nlohmann::ordered_json::object(), tmp.path() + "/plain/sub.json", &error));
    QCOMPARE(ReadBytes(tmp.path() + "/plain"), QByteArray("x"));
  }

  // The save folder is created on write. The output starts with a UTF-8 declaration and a newline,
  // and indents children by two spaces. Non-ASCII attribute text is written as raw UTF-8 rather
  // than as character references, and it reads back unchanged.
  void writeXmlFile() {
    QTemporaryDir tmp;
    QDomDocument doc;
    QDomElement root = doc.createElement("Project");
    root.setAttribute("Name", QString::fromUtf8("\xE6\xB8\xB8\xE6\x88\x8F"));
    doc.appendChild(root);
    root.appendChild(doc.createElement("PropertyList"));
    const QString file = tmp.path() + "/save/Project.xml";
    QVERIFY(WriteXmlFile(doc, file));
    const QByteArray bytes = ReadBytes(file);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project"));
    QVERIFY(bytes.contains("\n  <PropertyList/>"));
    QVERIFY(bytes.contains("Name=\"\xE6\xB8\xB8\xE6\x88\x8F\""));
    // A document that carries its own declaration does not get a second one.
    QDomDocument withDecl;
    withDecl.appendChild(withDecl.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    withDecl.appendChild(withDecl.createElement("R"));
    QCOMPARE(XmlFileBytes(withDecl).count("<?xml"), 1);
    QDomDocument reread;
    QVERIFY(reread.setContent(bytes));
    QCOMPARE(reread.documentElement().attribute("Name"), root.attribute("Name"));
  }

  // A rejected string, whether blank, fractional or past int's range, leaves v at 5. Surrounding
  // spaces are trimmed, and the lowest int is accepted. Dates are formatted year-month-day with
  // each field zero-padded, so 9:05:02 becomes 09:05:02. NowText uses the same 19-character form.
  void numbersAndDates() {
    int v = 5;
    QVERIFY(!TryStrToInt(" ", &v));
    QVERIFY(!TryStrToInt("1.5", &v));
    QVERIFY(!TryStrToInt("2147483648", &v));
    QCOMPARE(v, 5);
    QVERIFY(TryStrToInt(" -2147483648 ", &v));
    QCOMPARE(v, std::numeric_limits<int>::min());
    QCOMPARE(StrToIntDef("x", -3), -3);
    QCOMPARE(FormatDateTime(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))),
             QString("2024-03-07 09:05:02"));
    QCOMPARE(NowText().size(), 19);
  }
};

// No widgets are created here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestFileHelpers)
#include "test_filehelpers.moc"
