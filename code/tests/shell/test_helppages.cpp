// The help pages and version notes that ship with the program: every page
// exists in both interface languages and is on that language's help menu,
// every link and picture resolves, and the captions the pages quote are the
// captions the windows show (as the language files name them).
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "shell/uFileHelpers.h"
#include "shell/uSettingHelp.h"

namespace {

const char* const kPages[] = {"index.html",        "getting-started.html", "scene-design.html",
                              "resources.html",    "code-editor.html",     "build-and-run.html",
                              "command-line.html"};

// Interface language (its name in the language files) and its pages' folder.
struct TLanguagePages {
  const char* name;
  const char* folder;
};
const TLanguagePages kLanguages[] = {{"English", "Help/"}, {"Chinese", "Help/zh/"}};

QString ProgramFolder() {
  QString dir = qEnvironmentVariable("QX_PROGRAM_SOURCE");
  if (dir.isEmpty()) dir = QStringLiteral(QX_TEST_SOURCE_DIR "/../../../program");
  return QDir(dir).absolutePath() + QLatin1Char('/');
}

QString ReadUtf8(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Entities the pages use inside quoted captions and links.
QString PlainText(QString html) {
  html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  html.replace(QLatin1String("&hellip;"), QString(QChar(0x2026)));
  html.replace(QLatin1String("&gt;"), QLatin1String(">"));
  html.replace(QLatin1String("&lt;"), QLatin1String("<"));
  html.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return html.trimmed();
}

// A caption as a reader meets it: the key hint that some buttons append
// after a wide gap ("Image  Alt+I") is not part of the name.
QString CaptionName(const QString& caption) {
  static const QRegularExpression keyHint(QStringLiteral("\\s{2,}\\S.*$"));
  return QString(caption).remove(keyHint).trimmed();
}

QStringList Matches(const QString& text, const QRegularExpression& pattern) {
  QStringList list;
  for (auto it = pattern.globalMatch(text); it.hasNext();) list << it.next().captured(1);
  return list;
}

// Texts inside <span class="ui">...</span>: the captions a page quotes.
QStringList QuotedCaptions(const QString& html) {
  static const QRegularExpression ui(QStringLiteral("<span class=\"ui\">(.*?)</span>"));
  QStringList list;
  for (const QString& raw : Matches(html, ui)) list << PlainText(raw);
  return list;
}

QStringList KeysShown(const QString& html) {
  static const QRegularExpression kbd(QStringLiteral("<kbd>(.*?)</kbd>"));
  QStringList list;
  for (const QString& raw : Matches(html, kbd)) list << PlainText(raw);
  return list;
}

QStringList LinkTargets(const QString& html) {
  static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
  return Matches(html, link);
}

QStringList PictureNames(const QString& html) {
  static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]*)\""));
  QStringList names;
  for (const QString& src : Matches(html, img)) names << QFileInfo(src).fileName();
  return names;
}

// Every caption a window of the language can show: control captions and
// column captions of the window texts, the messages (menu items such as
// Undo take theirs from there), and the code editor's captions.
class TCaptionTable {
 public:
  TCaptionTable(const QString& programDir, const QString& language) {
    ReadWindowTexts(programDir + QStringLiteral("System/Language/") + language + QStringLiteral(".xml"));
    ReadEditorTexts(programDir + QStringLiteral("Edit/Languages/") + language + QStringLiteral(".ini"));
  }
  bool Contains(const QString& caption) const { return FNames.contains(CaptionName(caption)); }
  // The caption of a window text ("TfrmMain/actRun_Run") or of an editor
  // text ("frmMain/actFileSave"); empty when the files have none.
  QString Of(const QString& key) const { return FByKey.value(key); }
  int Size() const { return FNames.size(); }

 private:
  void Add(const QString& key, const QString& caption) {
    if (caption.isEmpty()) return;
    FNames.insert(CaptionName(caption));
    if (!key.isEmpty()) FByKey.insert(key, CaptionName(caption));
  }

  void ReadWindowTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QXmlStreamReader xml(&file);
    QString form;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == QLatin1String("FormClass")) {
        form = a.value(QLatin1String("Name")).toString();
      } else if (xml.name() == QLatin1String("Control") &&
                 a.value(QLatin1String("Property")) == QLatin1String("Caption")) {
        Add(form + QLatin1Char('/') + a.value(QLatin1String("Name")).toString(),
            a.value(QLatin1String("Value")).toString());
      } else if (xml.name() == QLatin1String("Column")) {
        Add(QString(), a.value(QLatin1String("Caption")).toString());
      } else if (xml.name() == QLatin1String("Message")) {
        Add(QStringLiteral("Msg/") + a.value(QLatin1String("Name")).toString(),
            a.value(QLatin1String("Msg")).toString());
      }
    }
  }

  void ReadEditorTexts(const QString& path) {
    QString section;
    for (const QString& raw : ReadTextLines(path)) {
      const QString line = raw.trimmed();
      if (line.startsWith(QLatin1Char('['))) {
        section = line.mid(1, line.size() - 2);
        continue;
      }
      const int eq = line.indexOf(QLatin1Char('='));
      if (eq <= 0 || line.startsWith(QLatin1Char(';'))) continue;
      const QString name = line.left(eq);
      if (name == QLatin1String("Caption") || name.endsWith(QLatin1String(".Caption")))
        Add(section + QLatin1Char('/') + name.section(QLatin1Char('.'), 0, 0), line.mid(eq + 1));
    }
  }

  QSet<QString> FNames;
  QHash<QString, QString> FByKey;
};

// The editor's keys as shipped: "Settings.ini", section "Keyboard".
QHash<QString, QString> EditorKeys(const QString& programDir) {
  QHash<QString, QString> keys;
  bool inKeyboard = false;
  for (const QString& raw : ReadTextLines(programDir + QStringLiteral("Edit/Settings.ini"))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inKeyboard = line == QLatin1String("[Keyboard]");
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (inKeyboard && eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
  }
  return keys;
}

}  // namespace

class TestHelpPages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    FDir = ProgramFolder();
    QVERIFY2(QFileInfo(FDir + "Help/Help.ini").isFile(), qPrintable(FDir));
  }

  // Each page in both languages, on the help menu of its language, with the
  // same pictures (each taken in its own language).
  void pageInBothLanguages_data() {
    QTest::addColumn<QString>("page");
    for (const char* page : kPages) QTest::newRow(page) << QString::fromLatin1(page);
  }
  void pageInBothLanguages() {
    QFETCH(QString, page);
    TSettingHelp menu(FDir + "Help/Help.ini");
    QStringList pictures[2];
    for (int i = 0; i < 2; ++i) {
      const QString file = QLatin1String(kLanguages[i].folder) + page;
      const QString html = ReadUtf8(FDir + file);
      QVERIFY2(html.contains(QLatin1String("<h1>")), qPrintable(file + " is missing or has no title"));
      QStringList targets;
      for (const QString& line : menu.ListFor(QLatin1String(kLanguages[i].name)))
        targets << line.section(QLatin1Char('='), 1);
      QVERIFY2(targets.contains(file), qPrintable(file + " is not on the help menu"));
      pictures[i] = PictureNames(html);
    }
    QCOMPARE(pictures[1], pictures[0]);
  }

  // Every local link and picture of every page below "Help/" points to a file.
  void localLinksResolve_data() {
    QTest::addColumn<QString>("file");
    QDirIterator it(FDir + "Help", {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = QDir(FDir).relativeFilePath(it.next());
      QTest::newRow(qPrintable(file)) << file;
    }
  }
  void localLinksResolve() {
    QFETCH(QString, file);
    const QString path = FDir + file;
    QStringList broken;
    for (QString target : LinkTargets(ReadUtf8(path))) {
      if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:")) ||
          target.startsWith(QLatin1Char('#')))
        continue;
      target = PlainText(target.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0));
      if (!QFileInfo::exists(QFileInfo(path).absoluteDir().filePath(target))) broken << target;
    }
    QVERIFY2(broken.isEmpty(), qPrintable("broken: " + broken.join(", ")));
  }

  // A caption a page quotes is one the windows of that language show.
  void quotedCaptionsExist_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    for (const TLanguagePages& lang : kLanguages)
      for (const char* page : kPages)
        QTest::newRow(qPrintable(QLatin1String(lang.folder) + QLatin1String(page)))
            << QString::fromLatin1(lang.name) << QLatin1String(lang.folder) + QLatin1String(page);
  }
  void quotedCaptionsExist() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    const TCaptionTable captions(FDir, language);
    QVERIFY(captions.Size() > 100);
    QStringList unknown;
    for (const QString& caption : QuotedCaptions(ReadUtf8(FDir + file)))
      if (!captions.Contains(caption)) unknown << caption;
    QVERIFY2(unknown.isEmpty(), qPrintable("not in the language files: " + unknown.join(" | ")));
  }

  // The commands each page is there to explain are quoted by the caption of
  // their language, and the code editor's with the key it ships with.
  void pageNamesItsCommands_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("keys");  // "Form/Control" or "frmMain/action" of the editor
    QTest::newRow("getting-started")
        << "getting-started.html"
        << QStringList{"TfrmMain/actFile_New",        "TfrmMain/actFile_Open",      "TfrmMain/actFile_Save",
                       "TfrmMain/actRun_Refresh",     "TfrmMain/actRun_Run",        "TfrmMain/actRun_Http",
                       "TfrmMain/btnMenuDemo",        "TfrmMain/btnMenuHistory",    "TfrmMain/actView_UILayerView",
                       "TfrmMain/actView_UIToolbar",  "TfrmMain/actView_UIPropList", "TfrmMain/actView_UISpiritTool",
                       "TfrmMain/actHelp_HotKey",     "TdlgOpenPrj/btnOpenAny",     "Msg/Dlg_OpenProject",
                       "Msg/Edit_Undo",               "Msg/Edit_Redo"};
    QTest::newRow("scene-design")
        << "scene-design.html"
        << QStringList{"TfrmUIDesign/actLayer_Add",       "TfrmUIDesign/actSpirit_AddImage",
                       "TfrmUIDesign/actSpirit_AddText",   "TfrmUIDesign/actSpirit_AddImageText",
                       "TfrmUIDesign/actSpirit_AddFrameImage", "TfrmUIDesign/actSpirit_AddNumber",
                       "TfrmUIDesign/actSpirit_Add9Grid",  "TfrmUIDesign/actSpirit_AddPanel",
                       "TfrmMain/actView_UIPropList",      "TfrmMain/actView_UILayerView",
                       "TfrmMain/actView_UIToolbar",       "TfrmMain/actView_UISpiritTool"};
    QTest::newRow("resources")
        << "resources.html"
        << QStringList{"TfrmResImage/actResImg_Add",     "TfrmResImage/actResImg_Import",
                       "TfrmResImage/actResImg_Replace", "TfrmResImage/actResImg_Export",
                       "TfrmResImgProp/treeSpirit",      "TfrmResVoice/actResVoi_Play"};
    QTest::newRow("code-editor")
        << "code-editor.html"
        << QStringList{"frmMain/actCodeToDefined",    "frmMain/actEditBackWards",  "frmMain/actSearchFindBar",
                       "frmMain/actSearchReplace",    "frmMain/actSearchFindInFiles", "frmMain/actGoToLine",
                       "frmMain/actEditComment",      "frmMain/actEditAddNextOccurrence", "frmMain/actProFilesOrd",
                       "frmMain/actToolEncode",       "frmMain/actToolOptions",   "frmMain/dkPnlEngine"};
    QTest::newRow("build-and-run")
        << "build-and-run.html"
        << QStringList{"TfrmMain/actRun_Refresh", "TfrmMain/actRun_Run", "TfrmMain/actRun_Param",
                       "TfrmMain/miOtherBrowser", "TdlgRunParam/lblExplorer", "TdlgRunParam/lblStartFile"};
  }
  void pageNamesItsCommands() {
    QFETCH(QString, page);
    QFETCH(QStringList, keys);
    const QHash<QString, QString> editorKeys = EditorKeys(FDir);
    for (const TLanguagePages& lang : kLanguages) {
      const QString file = QLatin1String(lang.folder) + page;
      const QString html = ReadUtf8(FDir + file);
      const QStringList quoted = QuotedCaptions(html);
      const QStringList shown = KeysShown(html);
      const TCaptionTable captions(FDir, QLatin1String(lang.name));
      for (const QString& key : keys) {
        const QString caption = captions.Of(key);
        QVERIFY2(!caption.isEmpty(), qPrintable(key + " has no caption in " + lang.name));
        QVERIFY2(quoted.contains(caption), qPrintable(file + " does not name " + key + " as \"" + caption + "\""));
        const QString editorKey = key.startsWith(QLatin1String("frmMain/")) ? editorKeys.value(key.mid(8)) : QString();
        if (!editorKey.isEmpty())
          QVERIFY2(shown.contains(editorKey), qPrintable(file + " does not give " + editorKey + " for " + key));
      }
    }
  }

  // The current version has its note, in the plain form and in Chinese, and
  // is the last one listed.
  void currentVersionHasNotes() {
    const QStringList ini = ReadTextLines(FDir + "Version/Version.ini");
    QString version;
    for (const QString& line : ini)
      if (line.startsWith(QLatin1String("Version="))) version = line.mid(8).trimmed();
    QVERIFY(!version.isEmpty());
    QStringList list = ReadTextLines(FDir + "Version/VersionList.txt");
    list.removeAll(QString());
    QCOMPARE(list.value(list.size() - 1).trimmed(), version);
    for (const QString& note : {QString("Version/%1.txt"), QString("Version/Chinese/%1.txt")}) {
      const QStringList lines = ReadTextLines(FDir + note.arg(version));
      QVERIFY2(lines.value(0).endsWith(version), qPrintable(note.arg(version)));
    }
  }

 private:
  QString FDir;
};

QTEST_GUILESS_MAIN(TestHelpPages)
#include "test_helppages.moc"
