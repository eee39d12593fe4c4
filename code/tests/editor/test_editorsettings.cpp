/*
 * Tests the INI-backed settings layer: typed reads with defaults, writes that go straight to the
 * file, option loading, document types chosen by extension, file-dialog filters, the recent-files
 * list, shortcut text and language files. Each test writes its INI into a QTemporaryDir, so the
 * files disappear when the test ends. The helper functions write and read these files as UTF-8.
 * The shippedFiles test alone reads real files, from the folder named by QX_PROGRAM_SOURCE.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/uEditorLanguage.h"
#include "editor/uEditorSettings.h"
#include "editor/uMRUList.h"
#include "editor/uShortcutText.h"

namespace {
// QVERIFY works here because the helper returns void; on failure it records the failure and
// returns from this helper only.
void WriteFile(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

QString ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as an empty string, so any comparison against expected
  // content fails.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TestEditorSettings : public QObject {
  Q_OBJECT
 private slots:
  // Columns: the stored line (empty for an absent key), then the results expected from ReadInteger
  // with default 7, ReadBool with default true and ReadColor with default 0x123.
  void readsWithDefaults_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<quint32>("color");
    QTest::newRow("absent key") << QString() << 7 << true << 0x123u;
    // An empty value, like a non-number, gives all three defaults.
    QTest::newRow("empty value") << "X=" << 7 << true << 0x123u;
    QTest::newRow("not a number") << "X=blue" << 7 << true << 0x123u;
    QTest::newRow("decimal") << "X=0" << 0 << false << 0u;
    // A leading "$" marks hexadecimal, which every one of the three readers accepts.
    QTest::newRow("dollar hex") << "X=$0000FFFF" << 0xFFFF << true << 0xFFFFu;
    // 0xFF00000F is above the int range, so ReadInteger falls back to 7, while ReadColor keeps all
    // 32 bits.
    QTest::newRow("special color") << "X=$FF00000F" << 7 << true << 0xFF00000Fu;
  }
  void readsWithDefaults() {
    QFETCH(QString, stored);
    QFETCH(int, integer);
    QFETCH(bool, flag);
    QFETCH(quint32, color);
    QTemporaryDir dir;
    WriteFile(dir.filePath("s.ini"), "[Editor]\r\n" + stored + "\r\n");
    TEditorSettings s(dir.filePath("s.ini"));
    QCOMPARE(s.ReadInteger("Editor", "X", 7), integer);
    QCOMPARE(s.ReadBool("Editor", "X", true), flag);
    QCOMPARE(s.ReadColor("Editor", "X", 0x123), color);
  }

  // Writes go to the file at once, in the stored forms, keeping the rest.
  void writesThrough() {
    QTemporaryDir dir;
    const QString file = dir.filePath("s.ini");
    WriteFile(file, "; note\r\n[Editor]\r\nTabWidth=4\r\n\r\n[Other]\r\nA=1\r\n");
    TEditorSettings s(file);
    QVERIFY(s.WriteColor("Editor", "ActiveLineColor", 0x0000FFFF));
    QVERIFY(s.WriteBool("Editor", "WordWrap", true));
    QVERIFY(s.WriteInteger("Editor", "TabWidth", 2));
    QCOMPARE(ReadFile(file),
             QString("; note\r\n[Editor]\r\nTabWidth=2\r\nActiveLineColor=$0000FFFF\r\nWordWrap=1\r\n\r\n[Other]\r\nA=1\r\n"));
    TEditorSettings again(file);
    QCOMPARE(again.ReadColor("Editor", "ActiveLineColor", 0), 0x0000FFFFu);
    QCOMPARE(again.ReadInteger("Editor", "TabWidth", 4), 2);
  }

  void editorOptionsDefaults() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("s.ini"), "[Editor]\r\nTabWidth=8\r\nShowGutter=0\r\nGutterColor=$20000000\r\n");
    // Keys found in the file override the defaults. FontName, RightMarginPosition, OverwriteCaret
    // and the flags are absent, so their defaults show.
    const TEditorOptions o = TEditorOptions::Load(TEditorSettings(dir.filePath("s.ini")));
    QCOMPARE(o.TabWidth, 8);
    QVERIFY(!o.ShowGutter);
    QCOMPARE(o.GutterColor, kClBtnFace);  // "default color" means the button face here
    QCOMPARE(o.FontName, QString("Courier New"));
    QCOMPARE(o.RightMarginPosition, 80);
    QCOMPARE(o.OverwriteCaret, 3);
    QVERIFY(o.MatchSymbol && o.InsertMode && o.TabIndent && !o.TabsToSpaces);
  }

  void colorsOfValues() {
    // Values are read as 0x00BBGGRR, so 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF, and
    // ValueOfColor packs them back the same way.
    QCOMPARE(ColorOfValue(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    QCOMPARE(ValueOfColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040u);
    QCOMPARE(ColorOfValue(kClNone, Qt::red), QColor(Qt::red));
    // Both kClNone and kClDefault give the fallback color passed in.
    QCOMPARE(ColorOfValue(kClDefault, Qt::red), QColor(Qt::red));
  }

  // The result is the index of the type whose extension list holds the file's extension, ignoring
  // case, or -1 when there is none.
  void documentTypes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::newRow("script") << "/p/js/gamemain.js" << 0;
    QTest::newRow("letter case ignored") << "/p/A.JS" << 0;
    QTest::newRow("second extension") << "/p/data.json" << 0;
    QTest::newRow("page") << "/p/index.htm" << 1;
    QTest::newRow("unknown") << "/p/notes.txt" << -1;
    QTest::newRow("no extension") << "/p/README" << -1;
  }
  void documentTypes() {
    QFETCH(QString, path);
    QFETCH(int, type);
    QTemporaryDir dir;
    WriteFile(dir.filePath("s.ini"),
              "[DocumentTypes]\r\nDocumentTypeName0=JavaScript\r\nDocumentTypeExtensions0=.js;.json\r\n"
              "DocumentTypeName1=HTML\r\nDocumentTypeExtensions1=.html;.htm\r\n");
    const TDocTypes types = TDocTypes::Load(TEditorSettings(dir.filePath("s.ini")));
    QCOMPARE(types.TypeOfFile(path), type);
    // DefaultExtension is the first entry of the type's list. NameOf returns the given fallback
    // for -1.
    QCOMPARE(types.DefaultExtension(0), QString(".js"));
    QCOMPARE(types.NameOf(-1, "none"), QString("none"));
  }

  void fileFilter() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("s.ini"),
              "[Filters]\r\nFilter0=JavaScript (*.js)|*.js|\r\nFilter1=Pages|*.html;*.htm|\r\n"
              "Filter2=All (*.*)|*.*\r\nFilter4=never read|*.x\r\n");
    const QString filter = ReadFileFilter(TEditorSettings(dir.filePath("s.ini")));
    // The entries are joined with single "|" separators, and the trailing "|" of each stored entry
    // is not doubled.
    QCOMPARE(filter, QString("JavaScript (*.js)|*.js|Pages|*.html;*.htm|All (*.*)|*.*"));
    // In these rows, a name that already has a parenthesised pattern is kept as it is, while
    // "Pages" gets its patterns appended, separated by spaces.
    QCOMPARE(DialogFilters(filter), QStringList({"JavaScript (*.js)", "Pages (*.html *.htm)", "All (*.*)"}));
    // A name without extension takes the selected entry's.
    QCOMPARE(ExtensionOfFilter(filter, 0), QString(".js"));
    // An entry with several patterns gives the extension of its first.
    QCOMPARE(ExtensionOfFilter(filter, 1), QString(".html"));
    QCOMPARE(ExtensionOfFilter(filter, 2), QString());  // "*.*" adds none
  }

  void recentList() {
    QTemporaryDir dir;
    const QString file = dir.filePath("s.ini");
    WriteFile(file, "[MRUFiles]\r\nMRUItem1=/a.js\r\nMRUItem2=/b.js\r\nMRUItem3=/c.js\r\nMRUItem4=/d.js\r\n[After]\r\nX=1\r\n");
    TEditorSettings s(file);
    // The list has a capacity of 3, so Load stops after MRUItem3 and ignores MRUItem4.
    TMRUList list(&s, "MRUFiles", 3);
    list.Load();
    QCOMPARE(list.Items(), QStringList({"/a.js", "/b.js", "/c.js"}));  // no more than the capacity
    list.Add("/B.JS");  // an equal entry moves up with the new spelling
    list.Add("/e.js");
    // Trace: load gives [a, b, c]; "/B.JS" replaces "/b.js" at the front, giving [B.JS, a, c];
    // "/e.js" is pushed to the front and "/c.js" falls past the capacity, giving [e, B.JS, a].
    QCOMPARE(list.Items(), QStringList({"/e.js", "/B.JS", "/a.js"}));
    QVERIFY(list.Save());
    // Save rewrites the whole section: MRUItem4 is gone and [After] is untouched.
    QCOMPARE(ReadFile(file), QString("[MRUFiles]\r\nMRUItem1=/e.js\r\nMRUItem2=/B.JS\r\nMRUItem3=/a.js\r\n[After]\r\nX=1\r\n"));
  }

  // Labels are 1 to 9 as digits, then letters from A, so 10 is A and 35 is Z. 36 starts again at
  // A.
  void recentLabels_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("10") << 10 << "A";
    QTest::newRow("11") << 11 << "B";
    QTest::newRow("36 wraps") << 36 << "A";
  }
  void recentLabels() {
    QFETCH(int, n);
    QFETCH(QString, label);
    QCOMPARE(TMRUList::Label(n), label);
  }

  // On failure, FromText gives an empty sequence. The round trip through ToText shows that
  // modifiers are written in the order Ctrl, Shift, Alt.
  void shortcutTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("sequence");
    QTest::newRow("letter") << "Ctrl+S" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("all modifiers") << "Ctrl+Shift+Alt+F3" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F3);
    QTest::newRow("named key") << "Shift+PgDn" << QKeySequence(Qt::SHIFT | Qt::Key_PageDown);
    QTest::newRow("punctuation") << "Ctrl+/" << QKeySequence(Qt::CTRL | Qt::Key_Slash);
    QTest::newRow("minus") << "Ctrl+Shift+-" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus);
    QTest::newRow("empty") << "" << QKeySequence();
    QTest::newRow("unknown key") << "Ctrl+Esc" << QKeySequence();
    QTest::newRow("unknown modifier") << "Meta+A" << QKeySequence();
  }
  void shortcutTexts() {
    QFETCH(QString, text);
    QFETCH(QKeySequence, sequence);
    QCOMPARE(TShortcutText::FromText(text), sequence);
    // Only valid rows are turned back into text, since the failing rows have no text to match.
    if (!sequence.isEmpty()) QCOMPARE(TShortcutText::ToText(sequence), text);
  }

  void shortcutKeyList() {
    const QStringList keys = TShortcutText::KeyNames();
    // The empty first entry stands for no key.
    QCOMPARE(keys.first(), QString());
    for (const char* key : {"'", "-", ",", ".", "/", ";", "\\", "]", "=", "[", "0", "9", "A", "Z", "BkSp", "Del",
                            "Down", "End", "F1", "F12", "Home", "Ins", "Left", "PgDn", "PgUp", "Right", "Tab", "Up"})
      QVERIFY2(keys.contains(QString(key)), key);
    // The size is one empty entry, 10 punctuation keys, 10 digits, 26 letters, 12 function keys
    // and 12 named keys.
    QCOMPARE(keys.size(), 1 + 10 + 10 + 26 + 12 + 12);
    QCOMPARE(TShortcutText::Compose(true, false, true, "X"), QString("Ctrl+Alt+X"));
    // An empty key gives empty text whatever modifiers are set.
    QCOMPARE(TShortcutText::Compose(true, true, true, ""), QString());
  }

  void languages() {
    QTemporaryDir dir;
    WriteFile(dir.filePath("zh.ini"), "[Language]\r\nName=Chinese\r\n[Strings]\r\nString7=未命名%1\r\n");
    WriteFile(dir.filePath("en.ini"), "[Language]\r\nName=English\r\n[frmMain]\r\nactFileNew.Caption=New\r\n");
    WriteFile(dir.filePath("nameless.ini"), "[frmMain]\r\n");
    // A file without [Language] Name is left out. The list is ordered by language name rather than
    // file name, so "Chinese" from zh.ini comes before "English" from en.ini.
    const auto list = TEditorLanguage::ListLanguages(dir.path());
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].first, QString("Chinese"));
    QCOMPARE(list[1].first, QString("English"));
    TEditorLanguage lang;
    lang.Load(list[0].first, list[0].second);
    // %1 in the stored string is kept for arg to fill in.
    QCOMPARE(lang.String(esNewDocument).arg(3), QString("未命名3"));
    QVERIFY(lang.String(esFileMissing).isEmpty());
    lang.Load("English", list[1].second);
    // Section names are looked up regardless of letter case.
    QCOMPARE(lang.Caption("FRMMAIN", "actFileNew"), QString("New"));
    lang.Load("Missing", dir.filePath("none.ini"));  // a missing file gives empty texts
    QVERIFY(lang.Caption("frmMain", "actFileNew").isEmpty());
  }

  // The shipped files: both languages carry every message, and the
  // settings ship UTF-8 as the default encoding.
  void shippedFiles() {
    const QString edit = qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/Edit/";
    const auto languages = TEditorLanguage::ListLanguages(edit + "Languages");
    QCOMPARE(languages.size(), 2);
    for (const auto& [name, path] : languages) {
      TEditorLanguage lang;
      lang.Load(name, path);
      for (int n = 0; n < esStringCount; ++n)
        QVERIFY2(!lang.String(static_cast<TEditorString>(n)).isEmpty(), qPrintable(name + QString::number(n)));
    }
    for (const char* file : {"Settings.ini", "SettingsDefault.ini"}) {
      TEditorSettings s(edit + file);
      QCOMPARE(TGeneralOptions::Load(s).DefaultDocumentEncode, 4);
      QCOMPARE(TDocTypes::Load(s).DefaultExtension(0), QString(".js"));
    }
  }
};

// No widgets are needed, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEditorSettings)
#include "test_editorsettings.moc"
