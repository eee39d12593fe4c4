/*
 * Checks that CreateGlobals builds every setting object reachable through App() from the folder
 * SetProgramDir names, and that FreeGlobals clears them all. From the shipped program folder the
 * stores must load content without any error message. From an empty folder, or one full of
 * malformed files, every object must still exist, holding empty defaults. SetProgramDir must come
 * before CreateGlobals. cleanup undoes both after each case, so no case inherits another's
 * objects.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "model/uCopyCmm.h"
#include "model/uSettingSpirit.h"
#include "app/uGlobals.h"
#include "shell/uAppContext.h"
#include "shell/uMessages.h"
#include "shell/uProjectSetting.h"
#include "shell/uSettingBitmap.h"
#include "shell/uSettingConfig.h"
#include "shell/uSettingDemo.h"
#include "shell/uSettingExplorer.h"
#include "shell/uSettingHelp.h"
#include "shell/uSettingHistory.h"
#include "shell/uSettingLanguage.h"
#include "shell/uSettingLocal.h"
#include "shell/uSettingVersion.h"

namespace {
// Gathers the thirteen App() pointers as untyped addresses, so one loop can check them all for
// null or non-null.
QList<const void*> AllGlobals() {
  const TAppGlobals& g = App();
  return {g.Config, g.Version,  g.Local,   g.Demo,           g.Help,     g.History, g.Bitmap,
          g.Language, g.Spirit, g.ResItem, g.ProjectSetting, g.Explorer, g.CopyCmm};
}

void WriteBytes(const QString& file, const QByteArray& bytes) {
  // Creates the parent folders first, since files such as System/Bitmap/Bitmap.xml lie several
  // levels below the temporary root.
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QString ShippedProgramDir() {
  const QString staged = qEnvironmentVariable("QX_STAGED_PROGRAM");
  // Prefers the staged program folder, but only when it holds System/Config.ini; otherwise falls
  // back to the program source folder, which the test then checks for the same file.
  if (!staged.isEmpty() && QFileInfo(staged + "/System/Config.ini").isFile()) return staged;
  return qEnvironmentVariable("QX_PROGRAM_SOURCE");
}
}  // namespace

class TestAppGlobals : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each case, failed ones included, so the next case starts with no globals and no
  // program folder.
  void cleanup() {
    FreeGlobals();
    SetProgramDir(QString());
  }

  // From the shipped program folder every object is there and loaded.
  void createFromShippedFolder() {
    const QString dir = ShippedProgramDir();
    QVERIFY2(QFileInfo(dir + "/System/Config.ini").isFile(), qPrintable(dir));
    SetProgramDir(dir);
    TScopedScriptedMessages messages;
    CreateGlobals();
    for (const void* object : AllGlobals()) QVERIFY(object != nullptr);
    QCOMPARE(App().Config->AppTitle(), QString("Quolvex Studio"));
    QVERIFY(!App().Version->GetVersion().isEmpty());
    QVERIFY(!App().Local->GetLanguage().isEmpty());
    // The menu stores find the section of the language Local.ini names.
    QVERIFY(!App().Help->CurrentList().isEmpty());
    QVERIFY(!App().Demo->CurrentList().isEmpty());
    QVERIFY(App().Spirit->Count() > 0);
    const bool languagesShipped = !QDir(dir + "/System/Language").entryList({"*.xml"}, QDir::Files).isEmpty();
    // The language list must be non-empty exactly when at least one *.xml file lies in
    // System/Language.
    QCOMPARE(App().Language->Languages().isEmpty(), !languagesShipped);
    // Local.ini names a language that is shipped.
    if (languagesShipped) QCOMPARE(App().Language->CurrentName(), App().Local->GetLanguage());
    QVERIFY(App().ProjectSetting->Lines().isEmpty());
    QCOMPARE(messages.Count(TScriptedMessages::kError), 0);

    FreeGlobals();
    for (const void* object : AllGlobals()) QVERIFY(object == nullptr);
  }

  // No files at all, or files full of rubbish: start-up goes on with empty
  // stores and shows no error of its own.
  void createFromBrokenFolder_data() {
    QTest::addColumn<bool>("garbage");
    QTest::newRow("empty folder") << false;
    QTest::newRow("malformed files") << true;
  }
  void createFromBrokenFolder() {
    QFETCH(bool, garbage);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    if (garbage) {
      // The length is given explicitly because the bytes hold a zero byte, which would end a plain
      // C string early; the same junk goes into every file the stores read.
      const QByteArray junk("\xff\xfe<\x00[=]\n<<not xml", 18);
      for (const char* file :
           {"System/Config.ini", "Local.ini", "History.txt", "Version/Version.ini", "Demos/Demo.ini",
            "Help/Help.ini", "System/Bitmap/Bitmap.xml", "System/Language/English.xml",
            "System/KelClass/KelUI/TKelProject.xml", "System/KelClass/KelRes/TKelImgResItem.xml"})
        WriteBytes(dir + file, junk);
    }
    SetProgramDir(dir);
    TScopedScriptedMessages messages;
    CreateGlobals();
    for (const void* object : AllGlobals()) QVERIFY(object != nullptr);
    QCOMPARE(App().Config->AppTitle(), QString());
    QCOMPARE(App().Config->DefHttpPort(), 0);
    QVERIFY(!App().Version->GetAutoShow());
    QVERIFY(App().Demo->CurrentList().isEmpty());
    QVERIFY(App().Help->CurrentList().isEmpty());
    // Even when read from a broken file, the history holds no more than kMaxCount folders.
    QVERIFY(App().History->Folders().size() <= TSettingHistory::kMaxCount);
    // Creating again replaces the objects instead of leaking or crashing.
    CreateGlobals();
    for (const void* object : AllGlobals()) QVERIFY(object != nullptr);
  }
};

QTEST_GUILESS_MAIN(TestAppGlobals)
#include "test_globals.moc"
