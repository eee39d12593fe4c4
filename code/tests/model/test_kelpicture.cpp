// Reading pictures: every fixture is made by the test in a temporary folder.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "model/uKelBitmap.h"
#include "model/uKelPicture.h"

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(bytes);
  return path;
}

// A 1 x 1 GIF with two images: the first pixel red, the second green.
QByteArray TwoFrameGif() {
  QByteArray g("GIF89a");
  g += QByteArray::fromHex("0100" "0100" "81" "00" "00");  // 1 x 1, 4-colour table
  g += QByteArray::fromHex("ff0000" "00ff00" "0000ff" "000000");
  g += QByteArray::fromHex("21f904" "00" "0a00" "00" "00");  // graphic control, 100 ms
  g += QByteArray::fromHex("2c" "0000" "0000" "0100" "0100" "00");
  g += QByteArray::fromHex("02" "02" "4401" "00");  // codes clear, 0, end
  g += QByteArray::fromHex("21f904" "00" "0a00" "00" "00");
  g += QByteArray::fromHex("2c" "0000" "0000" "0100" "0100" "00");
  g += QByteArray::fromHex("02" "02" "4c01" "00");  // codes clear, 1, end
  g += ';';
  return g;
}

}  // namespace

class TestKelPicture : public QObject {
  Q_OBJECT
 private slots:
  void pngAlphaIsPremultipliedWithRounding();
  void pngWithoutAlphaIsOpaque();
  void pngPaletteTransparencyStaysTransparent();
  void gifGivesFirstImage();
  void generalFormats_data();
  void generalFormats();
  void unreadable_data();
  void unreadable();
  void readSize();
  void bitmapLoadFromFile();
};

// Read must give premultiplied values rounded to the nearest integer. For example, 3 * 128 / 255 =
// 1.51 must become 2, where truncation would give 1. Likewise 200 * 128 / 255 = 100.39 becomes
// 100.
void TestKelPicture::pngAlphaIsPremultipliedWithRounding() {
  QTemporaryDir dir;
  QImage straight(4, 1, QImage::Format_ARGB32);
  straight.setPixel(0, 0, qRgba(1, 3, 255, 128));    // 0.50 -> 1, 1.51 -> 2, 128
  straight.setPixel(1, 0, qRgba(200, 100, 50, 128));  // 100.39, 50.2, 25.1
  straight.setPixel(2, 0, qRgba(255, 255, 255, 0));   // fully transparent
  straight.setPixel(3, 0, qRgba(9, 8, 7, 255));       // opaque stays as is
  const QString path = dir.filePath("alpha.png");
  QVERIFY(straight.save(path, "PNG"));

  QImage image;
  QVERIFY(KelPicture::Read(path, image));
  QCOMPARE(image.format(), kFormat);
  // The stored words of the scan line are compared directly, so each expected value below is the
  // premultiplied one.
  const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(0));
  QCOMPARE(px[0], qRgba(1, 2, 128, 128));
  QCOMPARE(px[1], qRgba(100, 50, 25, 128));
  // A fully transparent pixel keeps none of its colour: every channel becomes zero.
  QCOMPARE(px[2], qRgba(0, 0, 0, 0));
  QCOMPARE(px[3], qRgba(9, 8, 7, 255));
}

// A picture with no alpha channel must still come back in kFormat, with every pixel at alpha 255.
void TestKelPicture::pngWithoutAlphaIsOpaque() {
  QTemporaryDir dir;
  QImage rgb(3, 2, QImage::Format_RGB888);
  rgb.fill(QColor(10, 20, 30));
  rgb.setPixel(1, 1, qRgb(255, 0, 255));
  const QString path = dir.filePath("plain.png");
  QVERIFY(rgb.save(path, "PNG"));
  QImage image;
  QVERIFY(KelPicture::Read(path, image));
  QCOMPARE(image.format(), kFormat);
  QCOMPARE(image.size(), QSize(3, 2));
  // With alpha 255, premultiplied and straight values are equal, so the plain colour is the
  // expected pixel.
  QCOMPARE(image.pixel(0, 0), qRgba(10, 20, 30, 255));
  QCOMPARE(image.pixel(1, 1), qRgba(255, 0, 255, 255));
}

void TestKelPicture::pngPaletteTransparencyStaysTransparent() {
  // A palette picture whose transparency sits in a transparency chunk, not in
  // an alpha channel: its clear pixels must stay clear, as a browser shows them.
  QTemporaryDir dir;
  QImage indexed(2, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 128, 0, 255)});
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(1, 0, 1);
  const QString path = dir.filePath("palette.png");
  QVERIFY(indexed.save(path, "PNG"));
  QImage image;
  QVERIFY(KelPicture::Read(path, image));
  // Only alpha is checked for the clear pixel, because its colour channels carry nothing once
  // alpha is zero.
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  QCOMPARE(image.pixel(1, 0), qRgba(0, 128, 0, 255));
}

// Only the first image of an animation is read. The second frame's green must not reach the
// result.
void TestKelPicture::gifGivesFirstImage() {
  QTemporaryDir dir;
  const QString path = WriteBytes(dir, "two.gif", TwoFrameGif());
  QImage image;
  QString error;
  // The error text is passed in so that a failed read prints the reader's own message.
  QVERIFY2(KelPicture::Read(path, image, &error), qPrintable(error));
  QCOMPARE(image.format(), kFormat);
  QCOMPARE(image.size(), QSize(1, 1));
  QCOMPARE(image.pixel(0, 0), qRgba(255, 0, 0, 255));
}

// The exact flag is off for JPEG, whose lossy coding may shift even a flat fill. For that row only
// the size, format and opaque alpha are checked.
void TestKelPicture::generalFormats_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("format");
  QTest::addColumn<bool>("exact");
  QTest::newRow("bmp") << "pic.bmp" << QByteArray("BMP") << true;
  QTest::newRow("jpeg") << "pic.jpg" << QByteArray("JPEG") << false;
  QTest::newRow("ico") << "pic.ico" << QByteArray("ICO") << true;
  // The content decides, not the name.
  QTest::newRow("png named bmp") << "really_png.bmp" << QByteArray("PNG") << true;
  QTest::newRow("bmp named png") << "really_bmp.png" << QByteArray("BMP") << true;
}

void TestKelPicture::generalFormats() {
  QFETCH(QString, name);
  QFETCH(QByteArray, format);
  QFETCH(bool, exact);
  QTemporaryDir dir;
  QImage source(16, 8, QImage::Format_RGB32);
  source.fill(QColor(40, 80, 160));
  const QString path = dir.filePath(name);
  // A Qt build without the writer plugin skips the row, so a missing encoder is not counted as a
  // reader failure.
  if (!source.save(path, format.constData())) QSKIP("this Qt cannot write the fixture");
  QImage image;
  QString error;
  QVERIFY2(KelPicture::Read(path, image, &error), qPrintable(error));
  QCOMPARE(image.format(), kFormat);
  QCOMPARE(image.size(), QSize(16, 8));
  QCOMPARE(qAlpha(image.pixel(3, 3)), 255);
  if (exact) QCOMPARE(image.pixel(3, 3), qRgba(40, 80, 160, 255));
}

// Real PNG bytes are built in memory here so the metafile rows can carry a valid picture under a
// refused extension.
void TestKelPicture::unreadable_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&b, "PNG");
  }
  // Metafiles and chart pictures have no reader here, whatever they hold.
  QTest::newRow("emf") << "a.emf" << png;
  // The upper-case extension must be refused just like the lower-case one.
  QTest::newRow("wmf") << "a.WMF" << png;
  QTest::newRow("tee") << "a.tee" << QByteArray("TPF0\x0bTChart");
  QTest::newRow("garbage png") << "a.png" << QByteArray("not a picture at all");
  QTest::newRow("empty file") << "a.bmp" << QByteArray();
  // This row keeps a real PNG's opening bytes but cuts the rest off, so the failure has to come
  // from decoding and not from the signature.
  QTest::newRow("cut png") << "cut.png" << png.left(30);
}

// The target starts as a non-null 3 x 3 image, so the test shows that a failed read clears what
// was there before instead of leaving it.
void TestKelPicture::unreadable() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  const QString path = WriteBytes(dir, name, bytes);
  QImage image(3, 3, kFormat);
  QString error;
  QVERIFY(!KelPicture::Read(path, image, &error));
  QVERIFY(image.isNull());
  QVERIFY(!error.isEmpty());
  // ReadSize has to agree with Read: it gives an invalid size for every file that Read refuses,
  // including metafile names holding PNG data.
  QVERIFY(!KelPicture::ReadSize(path).isValid());
}

// ReadSize reports the stored dimensions, here 33 x 17. A file that does not exist gives an
// invalid QSize.
void TestKelPicture::readSize() {
  QTemporaryDir dir;
  QImage source(33, 17, QImage::Format_ARGB32);
  source.fill(Qt::transparent);
  QVERIFY(source.save(dir.filePath("s.png")));
  QCOMPARE(KelPicture::ReadSize(dir.filePath("s.png")), QSize(33, 17));
  QVERIFY(!KelPicture::ReadSize(dir.filePath("missing.png")).isValid());
}

void TestKelPicture::bitmapLoadFromFile() {
  QTemporaryDir dir;
  QImage source(5, 4, QImage::Format_ARGB32);
  source.fill(qRgba(255, 0, 0, 255));
  QVERIFY(source.save(dir.filePath("ok.png")));
  // Two bytes that no reader accepts.
  WriteBytes(dir, "bad.png", "xx");

  TKelBitmap bitmap;
  QVERIFY(bitmap.LoadFromFile(dir.filePath("ok.png")));
  QCOMPARE(bitmap.SourceImage().size(), QSize(5, 4));
  // A failure drops the picture loaded before: the owner shows its placeholder.
  QVERIFY(!bitmap.LoadFromFile(dir.filePath("bad.png")));
  QVERIFY(!bitmap.HasSourceImage());
  // The good picture is loaded again so the next failure, a missing file, is also shown to clear a
  // loaded picture.
  QVERIFY(bitmap.LoadFromFile(dir.filePath("ok.png")));
  QVERIFY(!bitmap.LoadFromFile(dir.filePath("missing.png")));
  QVERIFY(!bitmap.HasSourceImage());
  // A path that exists but names a folder must fail like a missing file.
  QVERIFY(!bitmap.LoadFromFile(dir.path()));  // a folder is not a picture
}

QTEST_MAIN(TestKelPicture)
#include "test_kelpicture.moc"
