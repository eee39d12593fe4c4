/*
 * Checks the resource picker against an image collection: only filled items are listed, the
 * thumbnail callback runs once per listed item, and the chosen IDs come back in ID order whatever
 * the order of selection. With an empty collection the list is empty, the OK button starts
 * disabled and no IDs are chosen.
 */
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "common/resources_fixture.h"
#include "resources/uKelImgRes.h"
#include "resources/ui/uDlgPickRes.h"

// The resource picker lists the filled items and answers the chosen IDs.
class TestPickRes : public QObject {
  Q_OBJECT
 private slots:
  void listsFilledItemsAndAnswersTheChosenIDs() {
    TResFixture fx;
    TScopedScriptedMessages msgs;
    TKelImgRes res;
    QVERIFY(res.AddFromFile(fx.Png("a.png", 8, 8), ImageAssetsDir(), 1, false));
    QVERIFY(res.AddFromFile(fx.Png("b.png", 8, 8, Qt::blue), ImageAssetsDir(), 3, false));
    int thumbnails = 0;
    TdlgPickRes dialog(res, [&](const TKelResItem&) {
      ++thumbnails;
      return QImage(4, 4, QImage::Format_ARGB32);
    });
    QCOMPARE(dialog.List()->count(), 2);  // item 2 is an empty gap
    QCOMPARE(thumbnails, 2);
    dialog.List()->clearSelection();
    dialog.List()->item(1)->setSelected(true);
    QCOMPARE(dialog.ChosenIDs(), QList<int>{3});
    dialog.List()->item(0)->setSelected(true);
    // Row 0 was selected after row 1, yet the answer is {1, 3}.
    QCOMPARE(dialog.ChosenIDs(), (QList<int>{1, 3}));
  }

  void anEmptyCollectionOffersNothingToConfirm() {
    TResFixture fx;
    TScopedScriptedMessages msgs;
    TKelImgRes res;
    // A null thumbnail callback is passed because there is no item to draw.
    TdlgPickRes dialog(res, nullptr);
    QCOMPARE(dialog.List()->count(), 0);
    QVERIFY(!dialog.findChild<QPushButton*>("btnOK")->isEnabled());
    QVERIFY(dialog.ChosenIDs().isEmpty());
  }
};

QTEST_MAIN(TestPickRes)
#include "test_pickres_ui.moc"
