// The file protocol of image and voice resources on real files: changes set
// the saved files aside, saving commits them, closing without saving brings
// back exactly the files of the last save.
#include <QtTest>

#include "common/resources_fixture.h"
#include "resources/uKelImgRes.h"
#include "resources/uKelResPart.h"
#include "resources/uKelVoiRes.h"

// Each slot starts from a saved state and compares folder snapshots, so a restore must bring back
// both file names and contents.
class TestResProtocol : public QObject {
  Q_OBJECT

  // A saved project with `count` pictures of distinct colours.
  static void AddSaved(TResFixture& fx, TKelImgRes& res, TKelResPart& part, int count) {
    // Widths 11, 12, … and reds 20, 40, … make every file's bytes differ, so byte comparisons can
    // tell the files apart.
    for (int i = 1; i <= count; ++i)
      res.AddFromFile(fx.Png(QString("pic%1.png").arg(i), 10 + i, 10, QColor(20 * i, 0, 0)),
                      ImageAssetsDir(), 1, false);
    // The save makes these files the state that a close without saving has to restore.
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
  }

 private slots:
  // MarkTemp renames a file by appending the suffix and returns the new path. An empty path or a
  // missing file gives an empty string.
  void markTempRules() {
    TResFixture fx;
    const QString file = fx.File("a.png", "x");
    QCOMPARE(MarkTemp(QString(), ".stmp"), QString());
    QCOMPARE(MarkTemp(fx.sources + "missing.png", ".stmp"), QString());
    QCOMPARE(MarkTemp(file, ".stmp"), file + ".stmp");
    QVERIFY(!QFileInfo::exists(file));
    // Already set aside: stays where it is.
    QCOMPARE(MarkTemp(file + ".stmp", ".stmp"), file + ".stmp");
    // A different suffix is appended on top of the first one.
    QCOMPARE(MarkTemp(file + ".stmp", ".ctmp"), file + ".stmp.ctmp");
  }

  void replaceTwiceThenCloseWithoutSaving() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    AddSaved(fx, res, part, 1);
    const QString dir = ImageAssetsDir();
    const auto saved = TResFixture::Snapshot(dir);
    auto* item = res.ImgItem(0);

    // The first replacement sets the saved 00001.png aside as .stmp. The second swaps out only the
    // unsaved file, so one .stmp remains and the new file takes the .bmp extension.
    QVERIFY(item->AssignImage(fx.Png("second.png", 30, 30, Qt::blue), dir));
    QVERIFY(item->AssignImage(fx.Png("third.bmp", 40, 20, Qt::green), dir));
    part.SetEdited(true);
    QCOMPARE(TResFixture::Names(dir), QStringList({"00001.bmp", "00001.png.stmp"}));
    QCOMPARE(item->ImageWidth(), 40);
    // The name follows the last picture assigned.
    QCOMPARE(item->Name(), QString("third"));

    // Closing without saving restores the snapshot and leaves the list empty.
    QVERIFY(part.CloseProject());
    QCOMPARE(TResFixture::Snapshot(dir), saved);
    QCOMPARE(res.Count(), 0);
  }

  void exchangeSavedWithUnsaved() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    AddSaved(fx, res, part, 4);
    const QString dir = ImageAssetsDir();
    const auto saved = TResFixture::Snapshot(dir);
    const QByteArray third = TResFixture::Bytes(dir + "00003.png");
    // Item 5: a new picture, not saved yet.
    res.AddFromFile(fx.Png("new.png", 50, 50, Qt::yellow), dir, 1, false);
    // The saved snapshot was taken before this item was added, so it holds no 00005.png.
    const QByteArray fifth = TResFixture::Bytes(dir + "00005.png");
    part.SetEdited(true);

    TKelResItem* moving = res.Item(2);
    // Exchanging IDs 3 and 5 swaps the two files' contents, and the saved 00003.png is set aside.
    moving->ChangeID(5, TKelResItem::icExchange);
    QCOMPARE(moving->ID(), 5);
    QCOMPARE(TResFixture::Bytes(dir + "00005.png"), third);
    QCOMPARE(TResFixture::Bytes(dir + "00003.png"), fifth);
    QVERIFY(QFileInfo::exists(dir + "00003.png.stmp"));
    QCOMPARE(static_cast<TKelImgResItem*>(moving)->CurFile, dir + "00005.png");

    // Closing restores the four saved files and removes the unsaved fifth one.
    QVERIFY(part.CloseProject());
    QCOMPARE(TResFixture::Snapshot(dir), saved);
  }

  void exchangeThenSaveCommits() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    AddSaved(fx, res, part, 2);
    const QString dir = ImageAssetsDir();
    const QByteArray first = TResFixture::Bytes(dir + "00001.png");
    const QByteArray second = TResFixture::Bytes(dir + "00002.png");
    // SetID onto an ID already in use exchanges the two items along with their files.
    res.Item(0)->SetID(2);
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    // After the save no .stmp file remains, only the two swapped pictures.
    QCOMPARE(TResFixture::Names(dir), QStringList({"00001.png", "00002.png"}));
    QCOMPARE(TResFixture::Bytes(dir + "00001.png"), second);
    QCOMPARE(TResFixture::Bytes(dir + "00002.png"), first);
    // Nothing left to roll back.
    const auto committed = TResFixture::Snapshot(dir);
    part.SetEdited(true);
    QVERIFY(part.CloseProject());
    QCOMPARE(TResFixture::Snapshot(dir), committed);
  }

  // Sequences of changes interrupted by a close without saving leave the
  // image folder exactly as the last save wrote it.
  void interruptedSequenceRestoresLastSave_data() {
    // "replace N" assigns a new picture to the item at index N-1, and "exchange A B" moves ID A to
    // B. "delete N" clears ID N, and "add" appends ID 4. "backward N" selects ID N and moves it
    // with MoveBackward(2, …). "replace 5" then uses index 4, so that move has to grow the list
    // past three items.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("replace, exchange, delete") << QStringList{"replace 2", "exchange 2 3", "delete 3"};
    QTest::newRow("exchange twice") << QStringList{"exchange 1 2", "exchange 2 3"};
    QTest::newRow("delete then replace") << QStringList{"delete 1", "replace 1"};
    QTest::newRow("add, exchange with it, delete") << QStringList{"add", "exchange 1 4", "delete 4"};
    QTest::newRow("move past the end") << QStringList{"backward 3", "replace 5"};
    QTest::newRow("replace, exchange, replace") << QStringList{"replace 1", "exchange 1 2", "replace 2"};
  }
  void interruptedSequenceRestoresLastSave() {
    QFETCH(QStringList, steps);
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    AddSaved(fx, res, part, 3);
    const QString dir = ImageAssetsDir();
    const auto saved = TResFixture::Snapshot(dir);
    int n = 0;
    for (const QString& step : steps) {
      const QStringList w = step.split(' ');
      // n gives each step's new picture a distinct source name.
      ++n;
      if (w[0] == "replace") {
        res.ImgItem(w[1].toInt() - 1)->AssignImage(fx.Png(QString("r%1.png").arg(n), 7, 7, Qt::cyan), dir);
      } else if (w[0] == "exchange") {
        res.ItemByID(w[1].toInt())->SetID(w[2].toInt());
      } else if (w[0] == "delete") {
        res.ItemByID(w[1].toInt())->Clear();
      } else if (w[0] == "add") {
        res.AddFromFile(fx.Png(QString("a%1.png").arg(n), 9, 9, Qt::magenta), dir, 1, false);
      } else if (w[0] == "backward") {
        res.ClearSelection();
        res.SelectItem(res.ItemByID(w[1].toInt()));
        res.MoveBackward(2, "wait");
      }
      // Marking the part edited after each step makes the close go through the roll-back.
      part.SetEdited(true);
    }
    QVERIFY(part.CloseProject());
    QCOMPARE(TResFixture::Snapshot(dir), saved);
  }

  // A save that cannot write its list keeps the set-aside files, so that a
  // close without saving still brings the last saved state back.
  void failedSaveKeepsRollback() {
    TResFixture fx;
    TKelImgRes res;
    TKelResPart part(res);
    AddSaved(fx, res, part, 2);
    const QString dir = ImageAssetsDir();
    const auto saved = TResFixture::Snapshot(dir);
    res.ImgItem(0)->AssignImage(fx.Png("other.png", 5, 5, Qt::blue), dir);
    part.SetEdited(true);
    // The list's path is taken by a folder: the write fails.
    QFile::remove(SaveDir() + "ResImage.xml");
    // The saved list was removed first, so this folder, made non-empty by its child, can take the
    // list's path.
    QDir().mkpath(SaveDir() + "ResImage.xml/block");
    QVERIFY(!part.SaveProject());
    QCOMPARE(fx.messages.Errors().size(), 1);
    QVERIFY(fx.messages.Errors().first().startsWith("SavePrjFail_ResImage"));
    // The set-aside file survives the failed save, and the part stays edited.
    QVERIFY(QFileInfo::exists(dir + "00001.png.stmp"));
    QVERIFY(part.IsEdited());
    QVERIFY(part.CloseProject());
    QCOMPARE(TResFixture::Snapshot(dir), saved);
  }

  void voiceExchangeSwapsFiles() {
    TResFixture fx;
    TKelVoiRes res;
    TKelResPart part(res);
    const QString dir = VoiceAssetsDir();
    res.AddFromFile(fx.File("one.mp3", "sound one"), dir, 1, false);
    res.AddFromFile(fx.File("two.mp3", "sound two"), dir, 1, false);
    part.SetEdited(true);
    QVERIFY(part.SaveProject());
    // Exchanging IDs 1 and 2 swaps the sound files' contents, and the item named "one" now sits at
    // index 1.
    res.Item(0)->SetID(2);
    QCOMPARE(TResFixture::Bytes(dir + "00001.mp3"), QByteArray("sound two"));
    QCOMPARE(TResFixture::Bytes(dir + "00002.mp3"), QByteArray("sound one"));
    QCOMPARE(res.Item(1)->Name(), QString("one"));
  }

  // The picture is written straight into the image folder, under the name an ID-1 item would get.
  void addingFileOfTheProjectFolderCopiesNothing() {
    TResFixture fx;
    TKelImgRes res;
    const QString dir = ImageAssetsDir();
    const QString own = dir + "00001.png";
    QImage(4, 4, QImage::Format_ARGB32).save(own);
    auto* item = static_cast<TKelImgResItem*>(res.AddFromFile(own, dir, 1, false));
    // The source is the item's own file: no copy, the item stays empty.
    QVERIFY(item->Empty());
    // The file stays in place rather than being removed.
    QVERIFY(QFileInfo::exists(own));
  }
};

QTEST_MAIN(TestResProtocol)
#include "test_res_protocol.moc"
