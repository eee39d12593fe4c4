#include <QFontDatabase>
#include <QtTest>

#include "shell/uFontCoverage.h"
#include "shell/uSettingLanguage.h"

// The interface and the scene find a font for every language the program
// ships: a Chinese text never falls to a font without Chinese glyphs.
class TestFontCoverage : public QObject {
  Q_OBJECT
 private slots:
  void writingSystems_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("systems");
    QTest::newRow("Latin, digits and marks") << "Café 42 – “x”…" << QList<int>{};
    QTest::newRow("Chinese") << "中文 OK" << QList<int>{QFontDatabase::SimplifiedChinese};
    QTest::newRow("Cyrillic") << "Привет" << QList<int>{QFontDatabase::Cyrillic};
    QTest::newRow("Japanese with Kanji, in order of use")
        << "かな漢字" << QList<int>{QFontDatabase::Japanese, QFontDatabase::SimplifiedChinese};
  }
  void writingSystems() {
    QFETCH(QString, text);
    QFETCH(QList<int>, systems);
    QList<int> found;
    for (QFontDatabase::WritingSystem s : WritingSystemsOf(text)) found << int(s);
    QCOMPARE(found, systems);
  }

  // The shipped languages: English keeps the platform's Latin font, Chinese
  // gets an installed font that draws Chinese.
  void interfaceFontPerLanguage() {
    const TSettingLanguage tables(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/System/Language/");
    const QString latin = QStringLiteral("DejaVu Sans");
    QVERIFY(QFontDatabase::hasFamily(latin));
    QCOMPARE(InterfaceFamilyFor(*tables.FindLanguage("English"), latin), latin);
    const QString chinese = InterfaceFamilyFor(*tables.FindLanguage("Chinese"), latin);
    QVERIFY2(chinese != latin, "no font for Chinese is installed (scripts/setup installs one)");
    QVERIFY(FamilyCovers(chinese, QStringLiteral("项目文件夹")));
    QCOMPARE(FamilyCovering(QStringLiteral("项目"), chinese), chinese);  // a covering choice stays
    QCOMPARE(TextFallbackFamilies().value(0), FamilyCovering(QStringLiteral("中文"), QString()));
  }
};

QTEST_MAIN(TestFontCoverage)
#include "test_fontcoverage.moc"
