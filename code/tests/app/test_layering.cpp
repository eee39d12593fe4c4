// The source folders are layers: a file includes only from its own layer and
// the layers below it, and a core file never includes a window file. The
// libraries link in the same order, but a header-only back reference would
// slip past the linker, so every include line is checked here.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QStringList kLayers = {"shell", "model", "resources", "design", "editor", "run", "app"};

struct TPlace {
  int Layer = -1;
  bool Window = false;  // in a ui/ folder, or the main window (app/main/)
};

// "design/ui/uX.h" -> design, window; "app/main/uMain.h" -> app, window.
TPlace PlaceOf(const QString& relativePath) {
  const QStringList parts = relativePath.split('/');
  TPlace place;
  place.Layer = kLayers.indexOf(parts.value(0));
  place.Window = parts.size() > 2 && (parts[1] == "ui" || parts[1] == "main");
  return place;
}

QString SourceRoot() {
  return QDir(qEnvironmentVariable("QX_PROGRAM_SOURCE") + "/../code/source").absolutePath();
}
}  // namespace

class TestLayering : public QObject {
  Q_OBJECT
 private slots:
  void noFileIncludesFromAbove() {
    const QString root = SourceRoot();
    QVERIFY2(QDir(root).exists(), qPrintable(root));
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
    QStringList violations;
    int files = 0;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = QDir(root).relativeFilePath(path);
      const TPlace from = PlaceOf(relative);
      QVERIFY2(from.Layer >= 0, qPrintable("source outside the layers: " + relative));
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      ++files;
      auto matches = includeLine.globalMatch(text);
      while (matches.hasNext()) {
        const QString target = matches.next().captured(1);
        if (!target.contains('/')) continue;  // a generated or same-folder file
        const TPlace to = PlaceOf(target);
        if (to.Layer < 0) continue;  // not one of ours
        if (to.Layer > from.Layer || (to.Window && !from.Window))
          violations << relative + " includes " + target;
      }
    }
    QVERIFY(files > 50);
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
  }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "test_layering.moc"
