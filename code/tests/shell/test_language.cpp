/*
 * Checks how language and bitmap tables are read. TSettingLanguage treats each XML file in a
 * folder as one language, and GetMsg looks message texts up in the current language, filling gaps
 * from "Chinese". TSettLang_Language::LoadFile builds the per-window UI tables, and TSettingBitmap
 * reads the bitmap tables. initTestCase writes the shared fixtures once into a temporary
 * "Language/" folder, and each slot builds fresh tables from that folder. Fixtures used by only
 * one slot go into that slot's own temporary folder. The shipped languages are checked against a
 * list of message keys kept with the tests.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/uAppContext.h"
#include "shell/uSettingBitmap.h"
#include "shell/uSettingLanguage.h"

namespace {

// The parent folder is created first because every fixture lives in a subfolder of a fresh
// temporary folder. A failed QVERIFY here returns from this helper only: the failure is recorded,
// but the calling slot carries on.
void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// A language file with the given message lines (key, text).
QByteArray LanguageXml(const QString& name, const QList<QPair<QString, QString>>& msgs,
                       const QByteArray& extra = {}) {
  // The extra elements go between the root and ShowMessage, as English's LayerToolbarButton does.
  // Names and texts are pasted in without escaping, so fixtures must avoid quotes, "<" and "&".
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lang Name=\"" + name.toUtf8() +
                   "\">\n" + extra + "<ShowMessage>\n";
  for (const auto& m : msgs)
    xml += "<Message Name=\"" + m.first.toUtf8() + "\" Msg=\"" + m.second.toUtf8() + "\"/>\n";
  return xml + "</ShowMessage>\n</Lang>\n";
}

}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT
 private:
  // Owned by the test object, so the folder and the fixtures written in initTestCase last for
  // every slot and are removed at the end.
  QTemporaryDir FDir;
  QString FFolder;

 private slots:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    // The trailing slash matters: FFolder is handed to TSettingLanguage as the folder to scan.
    FFolder = FDir.path() + "/Language/";
    // "Dup" and "DUP" differ only in letter case, so a case-blind lookup meets two entries and
    // must return the first. "EmptyHere" carries the text that fills English's empty one.
    WriteFile(FFolder + "Chinese.xml",
              LanguageXml("Chinese", {{"OnlyChinese", "中文文本"},
                                      {"Both", "两者"},
                                      {"Dup", "第一"},
                                      {"EmptyHere", "补上"},
                                      {"DUP", "第二"}}));
    // English leaves "EmptyHere" empty to force the fallback. It also brings a LayerToolbarButton
    // with only a ShowButton child and a padded hint, to test trimming and the missing children.
    WriteFile(FFolder + "English.xml",
              LanguageXml("English", {{"Both", "both"}, {"OnlyEnglish", "english"},
                                      {"EmptyHere", ""}},
                          "<LayerToolbarButton><ShowButton Hint=\" toggle \"/></LayerToolbarButton>\n"));
    // A truncated document, so it still counts as a language but cannot be parsed. "notes.txt" is
    // there to show that files without the ".xml" extension are not read.
    WriteFile(FFolder + "Broken.xml", "<Lang Name=\"Broken\" Display=\"Broken one\"><UI><Form");
    WriteFile(FFolder + "notes.txt", "not a language");
  }

  // The current language's text first; the "Chinese" language fills the
  // gaps of any other language but is never looked up twice.
  void getMsgLooksUpWithFallback_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own text") << "English" << "Both" << "both";
    QTest::newRow("key case ignored") << "English" << "bOTH" << "both";
    QTest::newRow("missing falls back") << "English" << "OnlyChinese" << "中文文本";
    QTest::newRow("empty falls back") << "English" << "EmptyHere" << "补上";
    // With Chinese current, the text English has is not consulted, so the key gives an empty
    // string.
    QTest::newRow("Chinese has no second lookup") << "Chinese" << "OnlyEnglish" << "";
    QTest::newRow("first of duplicates") << "Chinese" << "dup" << "第一";
    QTest::newRow("missing everywhere") << "English" << "Nowhere" << "";
    // A current name that has no file behaves as if Chinese were current.
    QTest::newRow("unknown current uses Chinese") << "Klingon" << "Both" << "两者";
  }
  void getMsgLooksUpWithFallback() {
    QFETCH(QString, current);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Each row builds its own tables, so the lambda's captured name is the only thing that differs
    // between rows.
    TSettingLanguage tables(FFolder);
    tables.SetCurrentNameSource([current] { return current; });
    QCOMPARE(tables.GetMsg(key), expected);
  }

  void freeGetMsgUsesTheGlobalTables() {
    // Before App().Language is set, the free GetMsg has no tables to use.
    QCOMPARE(GetMsg("Both"), QString());  // no tables yet: empty, no crash
    TSettingLanguage tables(FFolder);
    tables.SetCurrentNameSource([] { return QStringLiteral("English"); });
    // The global only borrows the local tables. It is set back to nullptr below so that no later
    // slot reaches a destroyed object.
    App().Language = &tables;
    QCOMPARE(GetMsg("OnlyChinese"), QString("中文文本"));
    App().Language = nullptr;
  }

  void everyXmlFileIsOneLanguage() {
    TSettingLanguage tables(FFolder);
    QStringList names;
    for (const auto& l : tables.Languages()) names << l.Name;
    names.sort();
    // Three names from the four files: Broken counts despite its parse error, and notes.txt is
    // skipped.
    QCOMPARE(names, QStringList({"Broken", "Chinese", "English"}));
    // An unparsable file still counts, with empty tables and default words.
    const TSettLang_Language* broken = tables.FindLanguage("Broken");
    QVERIFY(broken);
    QCOMPARE(broken->Display, QString("Broken one"));
    QCOMPARE(broken->Msg.Count(), 0);
    // The built-in default words still apply, because the file never got far enough to override
    // them.
    QCOMPARE(broken->LayerButton.CloseHint, QString("close"));
    QCOMPARE(tables.FindLanguage("Chinese")->Display, QString("Chinese"));  // default: the Name
    QVERIFY(!tables.FindLanguage("chinese"));                              // names match exactly
  }

  // Without the element the four hints are built in; with it, each comes
  // from its child and a missing child gives an empty hint.
  void layerButtonHints() {
    TSettingLanguage tables(FFolder);
    // Chinese has no LayerToolbarButton element, so all four hints fall back to the built-in
    // English words.
    const auto& without = tables.FindLanguage("Chinese")->LayerButton;
    QCOMPARE(QStringList({without.ShowHint, without.CloseHint, without.LeftHint, without.RightHint}),
             QStringList({"show or hide", "close", "left move", "right move"}));
    const auto& partial = tables.FindLanguage("English")->LayerButton;
    // " toggle " comes back trimmed. The three hints whose child is absent are empty rather than
    // defaulted.
    QCOMPARE(QStringList({partial.ShowHint, partial.CloseHint, partial.LeftHint, partial.RightHint}),
             QStringList({"toggle", "", "", ""}));
    // None of the fixtures gives ShowName words, so these are the built-in ones.
    const auto& words = tables.FindLanguage("English")->ShowName;
    QCOMPARE(QStringList({words.Screen, words.Spirit, words.Resource}),
             QStringList({"screen", "spirit", "resource"}));
  }

  void uiTablesKeepEveryEntry() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/ui.xml";
    // The fixture mixes the element kinds the reader keeps with an unknown "Other" element. It has
    // two FormClass blocks of the same name, and a Column without Idx next to one with Idx="2".
    WriteFile(file,
              "<L Name=\"X\"><UI>"
              "<FormClass Name=\"TfrmA\">"
              "<Control Name=\"Self\" Property=\"Caption\" Value=\" Title \"/>"
              "<TcxTreeList Name=\"tree\"><Column Caption=\"c0\"/><Column Idx=\"2\" Caption=\"c2\"/></TcxTreeList>"
              "<TcxEditRepositoryImageComboBoxItem Name=\"rep\"><Item Idx=\"1\" Description=\"d1\"/></TcxEditRepositoryImageComboBoxItem>"
              "<Other Name=\"ignored\"/>"
              "</FormClass>"
              "<FormClass Name=\"TfrmA\"><Control Name=\"second\" Property=\"Caption\" Value=\"x\"/></FormClass>"
              "</UI></L>");
    const TSettLang_Language lang = TSettLang_Language::LoadFile(file);
    const TSettLang_UI_FormClass* fc = lang.UI.FindFormClass("TfrmA");
    QVERIFY(fc);
    QCOMPARE(fc->Controls.size(), 1);  // the first entry of the class counts
    QCOMPARE(fc->Controls[0].Value, QString("Title"));
    // The Column without Idx reads as 0, while the explicit Idx="2" is kept as given.
    QCOMPARE(fc->Trees[0].Columns[0].Idx, 0);
    QCOMPARE(fc->Trees[0].Columns[1].Idx, 2);
    QCOMPARE(fc->Reps[0].Items[0].Description, QString("d1"));
    // FormClass names match with letter case.
    QVERIFY(!lang.UI.FindFormClass("tfrma"));
  }

  // Every message key the program uses has a text in both shipped languages.
  void shippedLanguagesCoverEveryKey() {
    // QX_TEST_SOURCE_DIR is a compile-time path to the test sources. The file holds one key per
    // line, and blank lines are skipped.
    const QString keysFile = QStringLiteral(QX_TEST_SOURCE_DIR "/data/message_keys.txt");
    QFile f(keysFile);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList keys;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) keys << QString::fromUtf8(line.trimmed());
    // The size floor stops an empty or truncated key list from making the coverage check pass with
    // nothing checked.
    QVERIFY(keys.size() > 50);

    // This slot needs the shipped program folder from the environment and fails when it is not
    // set.
    const QString program = qEnvironmentVariable("QX_PROGRAM_SOURCE");
    QVERIFY(!program.isEmpty());
    TSettingLanguage tables(program + "/System/Language/");
    for (const QString name : {"Chinese", "English"}) {
      const TSettLang_Language* lang = tables.FindLanguage(name);
      QVERIFY2(lang, qPrintable(name));
      QStringList missing;
      for (const QString& key : keys)
        if (lang->Msg.Find(key).isEmpty()) missing << key;
      QVERIFY2(missing.isEmpty(), qPrintable(name + ": " + missing.join(", ")));
      // The texts that take values carry their placeholders.
      const QList<QPair<QString, QStringList>> placeholders = {
          {"Msg_DiffResImgSize1", {"{id}", "{nw}", "{nh}", "{ow}", "{oh}"}},
          {"Msg_DiffResImgSize8", {"{id}"}},
          {"Msg_DiffResImgSize9", {"{nw}", "{nh}", "{ow}", "{oh}"}},
          {"Msg_DiffResImgSize10", {"{nh}", "{nv}", "{nt}", "{oh}", "{ov}", "{ot}"}},
          {"Err_RunBrowser", {"{browser}"}},
          {"Err_RunBrowserExit", {"{code}"}}};
      // The marks are the names the program replaces with values. A translation that drops one
      // would lose that value from the shown message.
      for (const auto& [key, marks] : placeholders)
        for (const QString& mark : marks)
          QVERIFY2(lang->Msg.Find(key).contains(mark), qPrintable(name + " " + key + " " + mark));
    }
  }

  // One window class carries an entry of each table kind. The second Action has no ImageIdx, and
  // BitmapDir is the file's folder with a trailing slash.
  void bitmapTableEntries() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Bitmap/Bitmap.xml";
    WriteFile(file,
              "<Bitmaps><FormClass Name=\"TfrmA\">"
              "<TImageList><ImageList Name=\"il\"><Bmp BmpFile=\"a.bmp\"/><Bmp BmpFile=\"b.bmp\"/></ImageList></TImageList>"
              "<TActionList><ActionList Name=\"al\" ImageListName=\"il\"><Action Name=\"act1\" ImageIdx=\"1\"/><Action Name=\"act2\"/></ActionList></TActionList>"
              "<TSpeedButton><SpeedButton Name=\"sb\" BmpFile=\"s.bmp\"/></TSpeedButton>"
              "<TAdvToolbarButton><ToolBarButton Name=\"tb\" BmpFile=\"t.bmp\"/></TAdvToolbarButton>"
              "<TAdvToolbarMenuButton><ToolBarMenuButton Name=\"tm\" BmpFile=\"m.bmp\"/></TAdvToolbarMenuButton>"
              "</FormClass></Bitmaps>");
    TSettingBitmap table(file);
    const TSettLang_Bmp_FormClass* fc = table.FindFormClass("TfrmA");
    QVERIFY(fc);
    QCOMPARE(fc->ImageLists.Items[0].BmpFiles, QStringList({"a.bmp", "b.bmp"}));
    QCOMPARE(fc->ActionLists.Items[0].ImageListName, QString("il"));
    QCOMPARE(fc->ActionLists.Items[0].Actions[0].ImageIdx, 1);
    // An Action without ImageIdx reads as -1.
    QCOMPARE(fc->ActionLists.Items[0].Actions[1].ImageIdx, -1);
    QCOMPARE(fc->SpeedButtons[0].BmpFile, QString("s.bmp"));
    QCOMPARE(fc->ToolBarButtons[0].Name, QString("tb"));
    QCOMPARE(fc->ToolBarMenuButtons[0].Name, QString("tm"));
    QCOMPARE(table.BitmapDir(), tmp.path() + "/Bitmap/");
  }

  // A table broken part way keeps the window classes read before the fault.
  void brokenBitmapTableKeepsEarlierClasses() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Bitmap.xml";
    WriteFile(file,
              "<Bitmaps><FormClass Name=\"TfrmA\"><TSpeedButton><SpeedButton Name=\"sb\" BmpFile=\"s.bmp\"/></TSpeedButton></FormClass>"
              "<FormClass Name=\"TfrmB\"><TSpeedButton><SpeedButton Name=\"x\" BmpFile=\"x.bmp\"/>"
              "</TSpeedButton><TSpeedButton oops</FormClass></Bitmaps>");
    // Load reports the parse error as false. The tables keep whatever was complete before the
    // error.
    TSettingBitmap table;
    QVERIFY(!table.Load(file));
    QVERIFY(table.FindFormClass("TfrmA"));
    // TfrmB is dropped, even though one of its buttons was read before the malformed tag.
    QVERIFY(!table.FindFormClass("TfrmB"));
    // A missing file raises no error in the constructor; the table simply has no window classes.
    TSettingBitmap missing(tmp.path() + "/absent.xml");
    QVERIFY(missing.FormClasses().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
