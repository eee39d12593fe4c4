/*
 * Checks the settings stores. These are TSettingLocal's ini sections, read and rewritten in place,
 * and the Name=Value text stores for history and project settings. The slots also cover the help
 * and demo menu lists, config and version files, browser discovery from desktop entries and the
 * search path, and the values shipped in the program folder. Each slot writes its fixtures into
 * its own QTemporaryDir and compares the exact bytes written back, since the stores must keep the
 * line ends, encodings and unrelated lines of a file. Stores reach shared state through App() and
 * the program and project folder setters. App() is reset after every slot, and the folders are
 * cleared by the slots that set them.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/uAppContext.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingDemo.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingHelp.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

namespace {
void WriteBytes(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// "<missing>" keeps an absent file from comparing equal to expected empty contents.
QByteArray ReadBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Discovery only lists programs it can run, so the stub is made executable for its owner.
void MakeExecutable(const QString& file) {
  WriteBytes(file, "#!/bin/sh\n");
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The ini fixture: comments, blanks, a key in two spellings, a section name
// that differs only in letter case, a quoted value and a line without "=".
const QByteArray kIni =
    "; settings\r\n"
    "[System]\r\n"
    "  Language = English  \r\n"
    "LANGUAGE=Second\r\n"
    "Port=80x\r\n"
    "Flag=2\r\n"
    "Quoted=\" padded \"\r\n"
    "no equals sign\r\n"
    "\r\n"
    "[system]\r\n"
    "Language=lower\r\n"
    "[Project]\n"
    "DefaultSceneWidth=1280\n";
}  // namespace

class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  // Runs after every slot. Without it, App().Local would still point at a store that menuLists
  // kept on its stack.
  void cleanup() { App() = TAppGlobals{}; }

  void iniReading() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Local.ini";
    WriteBytes(file, kIni);
    TSettingLocal local(file);
    QVERIFY(local.FileExisted());
    // "System" and "system" stay separate sections, in file order.
    QCOMPARE(local.SectionNames(), (QStringList{"System", "system", "Project"}));
    // Keys match regardless of letter case ("quoted" finds Quoted below), so "LANGUAGE=Second" is
    // a second spelling of the same key and is shadowed by the first.
    QCOMPARE(local.GetLanguage(), QString("English"));  // first line wins, trimmed
    QCOMPARE(local.GetStr("system", "Language"), QString("lower"));  // sections match exactly
    // The surrounding quotes are stripped and the blanks inside them are kept.
    QCOMPARE(local.GetStr("System", "quoted"), QString(" padded "));
    // "80x" is not a whole number, so it gives 0, not 80.
    QCOMPARE(local.GetInt("System", "Port"), 0);
    // "2" reads as true; a missing key reads as false.
    QVERIFY(local.GetBool("System", "Flag"));
    QVERIFY(!local.GetBool("System", "Missing"));
    QCOMPARE(local.DefaultSceneWidth(), 1280);  // LF line ends read too
    // Sections, unlike keys, need the exact letter case.
    QVERIFY(local.Section("SYSTEM") == nullptr);
    QVERIFY(local.Section("Nowhere") == nullptr);
  }

  void missingOrMalformedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");  // "<none>": no file at all
    QTest::newRow("missing") << QByteArray("<none>");
    QTest::newRow("empty") << QByteArray();
    // The length is given because the bytes contain NUL, which would end a plain string literal
    // early.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x00", 9);
    QTest::newRow("unterminated section") << QByteArray("[System\r\nAppTitle=X\r\n");
    QTest::newRow("keys before any section") << QByteArray("AppTitle=X\r\nDefHttpPort=1\r\n");
  }
  // Start-up goes on with an empty store: empty texts, 0, false, no crash.
  void missingOrMalformedFiles() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    if (bytes != "<none>") {
      // The same bytes go into all five files, so each store meets the same damage.
      for (const char* name : {"Config.ini", "Version.ini", "Demo.ini", "History.txt", "Project.txt"})
        WriteBytes(root + name, bytes);
    }
    TSettingConfig config(root + "Config.ini");
    QCOMPARE(config.AppTitle(), QString());
    QCOMPARE(config.DefHttpPort(), 0);
    TSettingVersion version(root + "Version.ini");
    QCOMPARE(version.GetVersion(), QString());
    QVERIFY(!version.GetAutoShow());
    TSettingDemo demo(root + "Demo.ini");
    QVERIFY(demo.ListFor("English").isEmpty());
    TSettingHistory history(root + "History.txt");
    // Garbage lines may turn into entries, so only the cap on the count is checked.
    QVERIFY(history.Folders().size() <= TSettingHistory::kMaxCount);
    TProjectSetting project;
    project.Load(root + "Project.txt");
    // Unreadable project settings fall back to index.html and a start ID of 1.
    QCOMPARE(project.GameStartFile(), QString("index.html"));
    QCOMPARE(project.StartID(TProjectSetting::kLayerStartID), 1);
  }

  // Writes reach the file at once, change only their own line and keep
  // comments, order and line ends of the rest.
  void iniWriting() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Local.ini";
    WriteBytes(file, kIni);
    TSettingLocal local(file);
    // Only the first "Language" line is rewritten, losing its padding; "LANGUAGE=Second" stays.
    QVERIFY(local.SetLanguage("Chinese"));
    QVERIFY(local.SetBool("Project", "NewFlag", true));
    // Setting an empty value drops the line from memory, but the file still gets "Flag=", as the
    // expected bytes below show.
    QVERIFY(local.SetStr("System", "Flag", ""));
    QCOMPARE(local.GetLanguage(), QString("Chinese"));
    QCOMPARE(local.GetStr("System", "Flag"), QString());
    QVERIFY(local.Section("System")->Lines().filter("Flag=").isEmpty());  // gone from memory
    // The two LF-ended [Project] lines come back with CRLF. The new key is appended to the end of
    // its section, with true written as 1.
    QCOMPARE(ReadBytes(file),
             QByteArray("; settings\r\n"
                        "[System]\r\n"
                        "Language=Chinese\r\n"
                        "LANGUAGE=Second\r\n"
                        "Port=80x\r\n"
                        "Flag=\r\n"
                        "Quoted=\" padded \"\r\n"
                        "no equals sign\r\n"
                        "\r\n"
                        "[system]\r\n"
                        "Language=lower\r\n"
                        "[Project]\r\n"
                        "DefaultSceneWidth=1280\r\n"
                        "NewFlag=1\r\n"));
    // A fresh store reads what was written.
    TSettingLocal again(file);
    QCOMPARE(again.GetLanguage(), QString("Chinese"));
    QVERIFY(again.GetBool("Project", "NewFlag"));
  }

  // Rewriting a file for one key keeps the bytes of every other line, also in
  // files written in another 8-bit encoding or with a byte order mark.
  void iniWritingKeepsOtherBytes_data() {
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("fontName");
    // The non-ASCII bytes of this row are not valid UTF-8 and must survive a rewrite unchanged.
    QTest::newRow("legacy code page") << QByteArray() << QByteArray("\xcb\xce\xcc\xe5");
    // This row has a byte order mark, which must stay at the very start of the file.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xe5\xae\x8b\xe4\xbd\x93");
  }
  void iniWritingKeepsOtherBytes() {
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, fontName);
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Local.ini";
    WriteBytes(file, prefix + "[System]\r\nTxtFontName=" + fontName + "\r\nLanguage=English\r\n");
    TSettingLocal local(file);
    QVERIFY(local.SetLanguage("Chinese"));
    QCOMPARE(ReadBytes(file), prefix + "[System]\r\nTxtFontName=" + fontName + "\r\nLanguage=Chinese\r\n");
    // The same holds for the Name=Value stores.
    TSettingHistory history(file);
    history.Add("/p/x/");
    QVERIFY(ReadBytes(file).startsWith(prefix + "/p/x/\r\n[System]\r\nTxtFontName=" + fontName));
  }

  // A preference changed by the user is kept even when its section (or the
  // whole file) was missing at start.
  void iniWritingCreatesMissingSection() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Local.ini";
    // The file does not exist yet.
    TSettingLocal local(file);
    QVERIFY(!local.FileExisted());
    QVERIFY(local.SetBool(TSettingLocal::kImageRes, "ImpPng", true));
    // The line break inside the value is written as a blank, so the value cannot add a second line
    // to the file.
    QVERIFY(local.SetExplorer("/usr/bin/firefox\nInjected=1"));
    // Sections are created in the order of their first write, and each line ends with CRLF.
    QCOMPARE(ReadBytes(file),
             QByteArray("[ImageRes]\r\nImpPng=1\r\n[System]\r\nExplorer=/usr/bin/firefox Injected=1\r\n"));
    QVERIFY(local.GetBool("ImageRes", "ImpPng"));
    TSettingVersion version(tmp.path() + "/Version.ini");
    QVERIFY(version.SetAutoShow(false));
    // The version store also creates its missing section, and a fresh reader finds false stored as
    // "0".
    QCOMPARE(TSettingVersion(tmp.path() + "/Version.ini").Section("Version")->GetStr("AutoShow"),
             QString("0"));
  }

  void menuLists() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Help.ini";
    WriteBytes(file, "[English]\r\nGuide=Help/index.html\r\nSite=https://example.org/a=b\r\n"
                     "[Chinese]\r\nx=y\r\n");
    TSettingHelp help(file);
    // With no App().Local there is no current language to choose a section.
    QVERIFY(help.CurrentList().isEmpty());  // no language store yet
    TSettingLocal local(tmp.path() + "/Local.ini");
    App().Local = &local;
    local.SetLanguage("English");
    const QStringList lines = help.CurrentList();
    // A line splits only at its first "=", so the URL keeps its own "=".
    QCOMPARE(lines, (QStringList{"Guide=Help/index.html", "Site=https://example.org/a=b"}));
    QCOMPARE(TSettingHelp::CaptionOf(lines.at(1)), QString("Site"));
    QCOMPARE(TSettingHelp::TargetOf(lines.at(1)), QString("https://example.org/a=b"));
    // Paths in the file are relative to the program folder.
    SetProgramDir("/opt/studio");
    QCOMPARE(TSettingHelp::TargetOf(lines.at(0)), QString("/opt/studio/Help/index.html"));
    QCOMPARE(TSettingHelp::TargetOf("Abs=/srv/x/"), QString("/srv/x/"));
    // The program folder is cleared again before the slot ends.
    SetProgramDir(QString());
    // Section names must match with letter case, so "english" finds nothing.
    local.SetLanguage("english");  // section names match with letter case
    QVERIFY(help.CurrentList().isEmpty());
  }

  void textStore() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/x.txt";
    WriteBytes(file, "Name=Value=With=Equals\nNUM=42\nnum=7\n");
    TBaseTxtSetting store(file);
    // Keys match regardless of letter case, and the value is everything after the first "=".
    QCOMPARE(store.GetStr("name"), QString("Value=With=Equals"));
    QCOMPARE(store.GetInt("Num"), 42);
    // Only "NUM=42" goes, so the lookup now reaches "num=7".
    store.SetStr("num", "");  // removes the first matching line
    QCOMPARE(store.GetInt("num"), 7);
    store.SetStr("Added", "1");
    QCOMPARE(ReadBytes(file), QByteArray("Name=Value=With=Equals\nNUM=42\nnum=7\n"));  // memory only
    QVERIFY(store.Save());
    // Save writes the lines in memory with CRLF endings, including the removal and the added key.
    QCOMPARE(ReadBytes(file), QByteArray("Name=Value=With=Equals\r\nnum=7\r\nAdded=1\r\n"));
  }

  void historyAdd_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("after");
    // "tenth drops the oldest" shows that the list holds at most nine folders.
    const QStringList nine{"/p/1/", "/p/2/", "/p/3/", "/p/4/", "/p/5/", "/p/6/", "/p/7/", "/p/8/", "/p/9/"};
    QTest::newRow("into empty") << QStringList() << "/p/a/" << QStringList{"/p/a/"};
    QTest::newRow("new goes on top") << QStringList{"/p/1/", "/p/2/"} << "/p/3/"
                                     << QStringList{"/p/3/", "/p/1/", "/p/2/"};
    QTest::newRow("tenth drops the oldest")
        << nine << "/p/new/"
        << QStringList{"/p/new/", "/p/1/", "/p/2/", "/p/3/", "/p/4/", "/p/5/", "/p/6/", "/p/7/", "/p/8/"};
    QTest::newRow("listed moves up") << QStringList{"/p/1/", "/p/2/", "/p/3/"} << "/p/3/"
                                     << QStringList{"/p/3/", "/p/1/", "/p/2/"};
    // Folders compare regardless of letter case. The moved entry takes the spelling just added.
    QTest::newRow("other case takes new spelling") << QStringList{"/p/1/", "/p/Game/", "/p/3/"} << "/P/game/"
                                                   << QStringList{"/P/game/", "/p/1/", "/p/3/"};
    QTest::newRow("first in other case") << QStringList{"/p/a/", "/p/b/"} << "/p/A/"
                                         << QStringList{"/p/A/", "/p/b/"};
    QTest::newRow("listed in a full list keeps nine") << nine << "/p/9/"
        << QStringList{"/p/9/", "/p/1/", "/p/2/", "/p/3/", "/p/4/", "/p/5/", "/p/6/", "/p/7/", "/p/8/"};
  }
  void historyAdd() {
    QFETCH(QStringList, before);
    QFETCH(QString, folder);
    QFETCH(QStringList, after);
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/History.txt";
    // The fixture has no final line end, while the expected file ends with CRLF.
    WriteBytes(file, before.join("\r\n").toUtf8());
    TSettingHistory history(file);
    history.Add(folder);
    QCOMPARE(history.Folders(), after);
    // Reading the file again checks that Add wrote its result and did not just hold it in memory.
    QCOMPARE(TSettingHistory(file).Folders(), after);
    QCOMPARE(ReadBytes(file), (after.join("\r\n") + "\r\n").toUtf8());
  }

  // The folder that is already first: the file is not written at all.
  void historyAddFirstLeavesFileUntouched() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/History.txt";
    // The blank and whitespace-only lines are here to show that they are dropped when read but
    // left in the file.
    WriteBytes(file, "/p/1/\n\n   \n/p/2/\n");
    // The modification time is moved three days back, so any rewrite would show in lastModified.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    TSettingHistory history(file);
    QCOMPARE(history.Folders(), (QStringList{"/p/1/", "/p/2/"}));  // blank lines dropped
    history.Add("/p/1/");
    QCOMPARE(QFileInfo(file).lastModified(), old);
    QCOMPARE(ReadBytes(file), QByteArray("/p/1/\n\n   \n/p/2/\n"));
    // Clear empties the file too, not just the list.
    history.Clear();
    QVERIFY(history.Folders().isEmpty());
    QCOMPARE(ReadBytes(file), QByteArray());
  }

  void projectSettingValues() {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Project.txt";
    // The fixture has an empty start file, a zero, a negative and a valid start ID, and a layer
    // list with junk in it.
    WriteBytes(file, "GameStartFile=\r\nLayerStartID=0\r\nSpiritStartID=-4\r\nImgResStartID=12\r\n"
                     "OpenLayerList=3,x,0,99\r\n");
    TProjectSetting project;
    project.Load(file);
    QVERIFY(project.Loaded());
    QCOMPARE(project.GameStartFile(), QString("index.html"));
    // Both 0 and -4 read back as 1, and a missing start ID also gives 1.
    QCOMPARE(project.StartID(TProjectSetting::kLayerStartID), 1);
    QCOMPARE(project.StartID(TProjectSetting::kSpiritStartID), 1);
    QCOMPARE(project.StartID(TProjectSetting::kImgResStartID), 12);
    QCOMPARE(project.StartID(TProjectSetting::kTxtResStartID), 1);  // missing
    // From "3,x,0,99" with argument 3, only 3 survives: the non-number, the 0 and the 99 are all
    // dropped.
    QCOMPARE(project.OpenLayerIDs(3), QList<int>{3});
    project.SetStartID(TProjectSetting::kLayerStartID, 0);
    // A start ID below 1 is stored as "1".
    QCOMPARE(project.GetStr(TProjectSetting::kLayerStartID), QString("1"));
    project.SetGameStartFile("game/start.html");
    QCOMPARE(project.GameStartFile(), QString("game/start.html"));
    project.SetOpenLayerIDs({2, 5});
    QCOMPARE(project.GetStr(TProjectSetting::kOpenLayerList), QString("2,5"));
    project.Clear();
    QVERIFY(!project.Loaded());
    QVERIFY(project.Lines().isEmpty());
    // Loading a path that does not exist leaves the store unloaded.
    project.Load(tmp.path() + "/none/Project.txt");
    QVERIFY(!project.Loaded());
  }

  void splitCommaText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    // Empty text gives no parts at all, not one empty part.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("commas") << "3,x,0,99" << QStringList{"3", "x", "0", "99"};
    // Outside quotes, a blank separates parts just as a comma does.
    QTest::newRow("blanks separate too") << " 1 2, 3 " << QStringList{"1", "2", "3"};
    // Inside quotes, blanks and commas belong to the part, and a doubled quote gives one quote.
    QTest::newRow("quoted stays whole") << "\"1 2\",\"a\"\"b\"" << QStringList{"1 2", "a\"b"};
    // A trailing comma yields a trailing empty part.
    QTest::newRow("empty parts") << "1,,2," << QStringList{"1", "", "2", ""};
  }
  void splitCommaText() {
    QFETCH(QString, text);
    QTEST(TProjectSetting::SplitCommaText(text), "parts");
  }

  // Saving always goes to the open project's folder, whatever was loaded, and
  // never when no project is open.
  void projectSettingSave() {
    QTemporaryDir tmp;
    const QString other = tmp.path() + "/other/Project.txt";
    WriteBytes(other, "GameStartFile=a.html\r\n");
    TProjectSetting project;
    project.Load(other);
    // With no project folder there is nowhere to save, so Save fails.
    SetProjectDir(QString());
    QVERIFY(!project.Save());
    // A project folder that does not exist is not created by Save.
    SetProjectDir(tmp.path() + "/deleted");
    QVERIFY(!project.Save());
    QVERIFY(!QFileInfo::exists(tmp.path() + "/deleted"));
    QDir().mkpath(tmp.path() + "/game");
    SetProjectDir(tmp.path() + "/game");
    // Save writes the loaded lines plus this change into the open project's folder. The file it
    // loaded from stays as it was.
    project.SetStartID(TProjectSetting::kVoiResStartID, 4);
    QVERIFY(project.Save());
    QCOMPARE(ReadBytes(tmp.path() + "/game/Project.txt"), QByteArray("GameStartFile=a.html\r\nVoiResStartID=4\r\n"));
    QCOMPARE(ReadBytes(other), QByteArray("GameStartFile=a.html\r\n"));
    SetProjectDir(QString());
  }

  // Browsers come from desktop entries and from well-known names on the
  // search path; each program is listed once.
  void explorerDiscovery() {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    const QString bin = root + "bin/";
    const QString opt = root + "opt/";
    MakeExecutable(bin + "firefox");
    MakeExecutable(bin + "chromium");
    // Only the last extension is taken off the name, so "Brows.er.sh" is listed as "Brows.er".
    MakeExecutable(opt + "Brows.er.sh");
    MakeExecutable(opt + "viewer");
    // chromium-browser is a link to chromium. The entry is listed under the link's own name and
    // path.
    QVERIFY(QFile::link(bin + "chromium", bin + "chromium-browser"));
    const QString user = root + "user/", system = root + "system/";
    WriteBytes(user + "firefox.desktop",
               "[Desktop Entry]\nType=Application\nExec=firefox %u\nCategories=Network;WebBrowser;\n");
    WriteBytes(system + "firefox.desktop",  // hidden by the user's entry of the same name
               "[Desktop Entry]\nType=Application\nExec=/elsewhere/firefox %u\nCategories=WebBrowser;\n");
    // The env prefix and its assignment are skipped to reach the program. This entry has no
    // Categories and is taken as a browser through its http scheme handler.
    WriteBytes(system + "a-chromium.desktop",
               "[Desktop Entry]\nExec=env GDK_BACKEND=x11 chromium-browser %U\n"
               "MimeType=text/html;x-scheme-handler/http;\n");
    // The quoted Exec keeps its path whole. The Exec of the later Desktop Action section does not
    // replace the entry's own.
    WriteBytes(system + "b-quoted.desktop",
               "[Desktop Entry]\nExec=\"" + opt.toUtf8() + "Brows.er.sh\" --new %U\nCategories=WebBrowser\n"
               "[Desktop Action New]\nExec=/nonsense\n");
    // A Graphics-only entry is not a browser and is not listed.
    WriteBytes(system + "c-viewer.desktop",
               "[Desktop Entry]\nExec=" + opt.toUtf8() + "viewer %f\nCategories=Graphics;\n");
    // Hidden=true removes the entry, even though its program exists.
    WriteBytes(system + "d-removed.desktop",
               "[Desktop Entry]\nHidden=true\nExec=" + opt.toUtf8() + "viewer\nCategories=WebBrowser;\n");
    // Started through a launcher: listed as the entry itself, when the
    // launcher is installed.
    MakeExecutable(bin + "flatpak");
    // The installed flatpak launcher makes this entry count. It is listed by its .desktop path,
    // named after the file, and takes its Icon.
    WriteBytes(system + "e-flatpak.desktop",
               "[Desktop Entry]\nExec=flatpak run org.x.Browser @@u %u @@\nIcon=org.x.Browser\n"
               "Categories=WebBrowser;\n");
    // The snap launcher it names does not exist, so the entry is left out.
    WriteBytes(system + "e-snap.desktop",
               "[Desktop Entry]\nExec=" + root.toUtf8() + "nowhere/snap run web %u\nCategories=WebBrowser;\n");
    // A browser entry whose program is gone is still listed, but ExistingItems leaves it out.
    WriteBytes(system + "f-missing.desktop",
               "[Desktop Entry]\nExec=" + root.toUtf8() + "gone/browser %u\nCategories=WebBrowser;\n");
    // The length is given because the garbage contains NUL. The entry must be skipped without
    // stopping the scan.
    WriteBytes(system + "g-garbage.desktop", QByteArray("\xff\x00[Desktop Entry\nExec", 20));

    TSettingExplorer::TSearchPlaces places;
    // Folders that do not exist are passed on purpose; the search must step over them.
    places.DesktopDirs = {user, system, root + "nowhere/"};
    places.PathDirs = {root + "nopath", bin};
    // firefox and chromium are already listed from desktop entries, so the search path adds
    // nothing new, and "not-installed" is never found.
    places.WellKnown = {"firefox", "chromium", "not-installed"};
    TSettingExplorer explorer(places);

    QStringList names, paths;
    for (const TSettExpl_Explorer& e : explorer.Items()) {
      names << e.Name;
      paths << e.Path;
    }
    QCOMPARE(names, (QStringList{"firefox", "chromium-browser", "Brows.er", "e-flatpak", "browser"}));
    QCOMPARE(paths, (QStringList{bin + "firefox", bin + "chromium-browser", opt + "Brows.er.sh",
                                 system + "e-flatpak.desktop", root + "gone/browser"}));
    QCOMPARE(explorer.Item(3).Icon, QString("org.x.Browser"));
    // Paths compare regardless of letter case.
    QCOMPARE(explorer.IndexOfPath(bin + "FireFox"), 0);
    QCOMPARE(explorer.IndexOfPath("/none"), -1);
    QCOMPARE(explorer.ExistingItems().size(), 4);  // the missing program is not offered
    // Add refuses a path that is already listed, letter case aside, and the count stays at five.
    QVERIFY(!explorer.Add(bin + "FIREFOX"));  // listed already, letter case aside
    QCOMPARE(explorer.Count(), 5);
  }

  void explorerExecLines_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("program");
    QTest::newRow("absolute") << "/usr/bin/web %u" << "/usr/bin/web";
    // The path is cleaned of doubled slashes and "..".
    QTest::newRow("cleaned") << "/usr//lib/../bin/web" << "/usr/bin/web";
    QTest::newRow("quoted with blank") << "\"/opt/My Browser/run\" %U" << "/opt/My Browser/run";
    // An Exec line that yields no single absolute program gives an empty result, as this row and
    // the next three show.
    QTest::newRow("env only") << "env A=1" << "";
    QTest::newRow("relative with folder") << "bin/web %u" << "";
    QTest::newRow("launcher") << "sh -c 'web'" << "";
    QTest::newRow("empty") << "" << "";
  }
  void explorerExecLines() {
    QFETCH(QString, exec);
    QTEST(TSettingExplorer::ProgramOfExec(exec, {}), "program");
  }

  // The shipped folder carries the values the program relies on.
  void shippedFiles() {
    // This slot needs QX_PROGRAM_SOURCE; without it, the first check fails and reports the folder
    // it looked in.
    const QString dir = qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/";
    QVERIFY2(QFileInfo(dir + "System/Config.ini").isFile(), qPrintable(dir));
    TSettingConfig config(dir + "System/Config.ini");
    QCOMPARE(config.AppTitle(), QString("Quolvex Studio"));
    QVERIFY(config.DefHttpPort() > 0 && config.DefHttpPort() < 65536);
    QCOMPARE(config.HttpHost(), QString("127.0.0.1"));
    QVERIFY(config.DefNullSpiritSize_ImageWidth() > 0 && config.DefNullSpiritSize_ImageHeight() > 0);
    QVERIFY(config.DefNullSpiritSize_ImgTxtWidth() > 0 && config.DefNullSpiritSize_ImgTxtHeight() > 0);
    QCOMPARE(config.quolvexClassName(), QString("quolvex_face"));

    TSettingLocal local(dir + "Local.ini");
    QVERIFY(!local.GetLanguage().isEmpty());
    // The default screen must fit inside the default scene in both directions.
    QVERIFY(local.DefaultScreenWidth() > 0 && local.DefaultScreenWidth() <= local.DefaultSceneWidth());
    QVERIFY(local.DefaultScreenHeight() > 0 && local.DefaultScreenHeight() <= local.DefaultSceneHeight());
    for (const char* section : {"System", "Project", "ImageRes", "VoiceRes", "TextRes"})
      QVERIFY2(local.Section(section), section);

    TSettingVersion version(dir + "Version/Version.ini");
    QVERIFY(!version.GetVersion().isEmpty());
    QVERIFY(QFileInfo(dir + "Version/" + version.GetVersion() + ".txt").isFile());

    // Every help and demo target below the program folder exists.
    TSettingHelp help(dir + "Help/Help.ini");
    TSettingDemo demo(dir + "Demos/Demo.ini");
    // Help and demo lists share TSettingMenuList, so one loop checks both sections, lines and
    // targets.
    for (const TSettingMenuList* store : {static_cast<TSettingMenuList*>(&help), static_cast<TSettingMenuList*>(&demo)}) {
      QVERIFY(!store->SectionNames().isEmpty());
      for (const QString& language : store->SectionNames()) {
        QVERIFY(!store->ListFor(language).isEmpty());
        for (const QString& line : store->ListFor(language)) {
          const QString target = TSettingMenuList::TargetOf(line);
          // URLs are left out; only paths below the program folder are checked.
          if (target.contains("://")) continue;
          QVERIFY2(QFileInfo::exists(TSettingMenuList::ResolveTarget(target, dir)), qPrintable(line));
        }
      }
    }
    // The window icon carries several sizes.
    QImageReader icon(dir + "System/korvo.ico");
    QVERIFY2(icon.canRead(), qPrintable(icon.errorString()));
    // At least three images are required in the icon file.
    QVERIFY(icon.imageCount() >= 3);
    QVERIFY(!icon.read().isNull());

    // In each page, the engine script must appear on an earlier line than the data script.
    for (const char* page : {"Web/index.html", "Web/server.html"}) {
      const QStringList lines = QString::fromUtf8(ReadBytes(dir + page)).split("\n");
      int engine = -1, data = -1;
      for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("quolvex.min.js")) engine = i;
        if (lines[i].contains("quolvex_data.min.js")) data = i;
      }
      QVERIFY2(engine >= 0 && data > engine, page);
    }
  }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
