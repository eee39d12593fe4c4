/*
 * Feeds the JavaScript analyzer malformed, very large and deeply nested sources. It checks that
 * named declarations still resolve and that completion, definition and outline requests return on
 * the resulting tree. Each data row pairs a source with the dotted paths that must resolve.
 * Survives parses the row once through a TFileSyn and then queries that document at three offsets.
 */
#include <QRandomGenerator>
#include <QtTest>

#include "editor/analysis/uScriptQuery.h"

// Broken, unfinished and hostile texts: the analyzer must come back (no
// crash, no hang, no stack exhaustion) with a tree of what it could read,
// and the queries must work on that tree.
namespace {

// Appends one group of statements with numbered names a0, b0, a1, b1, ... until the text reaches
// at least the requested length, so it can overshoot by up to one group. The lastOne declaration
// at the very end checks that the analyzer reads through more than a million characters.
QString Minified(int bytes) {
  QString text;
  for (int i = 0; text.size() < bytes; ++i)
    text += QStringLiteral("var a%1=function(x,y){var t=x*y;return t>0?{k:t}:[x,y]},b%1={k:%1,f:function(q){return "
                           "q.k}};if(a%1(1,2)){b%1.f(b%1)}").arg(i);
  return text + QStringLiteral(";var lastOne=1;");
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated; fromLatin1 maps
// each byte to one character, so the text length equals bytes.
QString Binary(int bytes) {
  QByteArray data(bytes, Qt::Uninitialized);
  QRandomGenerator random(13);
  for (char& c : data) c = char(random.bounded(256));
  return QString::fromLatin1(data);
}

}  // namespace

class TestJsBadInput : public QObject {
  Q_OBJECT

 private slots:
  void Survives_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("paths");  // dotted paths that must be read
    QTest::newRow("missing closing braces")
        << "function a() {\n  var x = 1;\n  function b() { var y;\n" << QStringList{"a", "a.x", "a.b", "a.b.y"};
    QTest::newRow("extra closing braces")
        << "}}}\nfunction a() {}\n})]\nvar b = 1;" << QStringList{"a", "b"};
    QTest::newRow("brackets of the wrong kind")
        << "function a(x] { var y = (1, 2]; }\nvar z = 3;" << QStringList{"a"};
    // An unclosed string is expected to stop at its line end, so t on the next line is still read.
    QTest::newRow("unterminated string ends at the line end")
        << "var s = \"abc\nvar t = 1;" << QStringList{"s", "t"};
    // The unclosed block comment takes the rest of the file, so b is not required.
    QTest::newRow("unterminated comment") << "var a = 1;\n/* never closed\nvar b = 2;" << QStringList{"a"};
    QTest::newRow("unterminated template") << "var a = 1;\nvar t = `abc ${ foo(\n" << QStringList{"a", "t"};
    // Only b is required, not r: the unclosed regular expression's own variable need not resolve,
    // but the line after it must still be read.
    QTest::newRow("unterminated regular expression") << "var r = /abc\nvar b = 2;" << QStringList{"b"};
    // Only a, whose value never comes, is required; d at the end need not be read after the run of
    // cut-off keywords.
    QTest::newRow("half-typed declarations")
        << "var\nfunction\nfunction (\nclass\nvar a = \nobj.\nthis.\nvar b = { c: \nvar d = 1;" << QStringList{"a"};
    QTest::newRow("minified one-line file of 1 MB") << Minified(1 << 20) << QStringList{"a0", "b0.f", "lastOne"};
    QTest::newRow("binary bytes") << Binary(256 * 1024) << QStringList{};
    // In the rows without names only the return matters; where a row lists a name, the outermost
    // declaration must resolve despite the nesting below it.
    QTest::newRow("deeply nested braces") << QString("{").repeated(200000) + "var x;" << QStringList{};
    QTest::newRow("deeply nested parentheses") << QString("(").repeated(200000) << QStringList{};
    QTest::newRow("deeply nested functions")
        << QString("function f(){").repeated(20000) + "var x;" << QStringList{"f"};
    QTest::newRow("deeply nested object literals") << "var o=" + QString("{a:").repeated(100000) << QStringList{"o"};
    QTest::newRow("deeply nested templates") << "var t=" + QString("`${").repeated(100000) << QStringList{"t"};
    QTest::newRow("deeply nested patterns")
        << "function f(" + QString("{a:[").repeated(50000) + "){}" << QStringList{"f"};
    // The assignment to a chain of 100001 dotted segments need not resolve, but c on the next line
    // must.
    QTest::newRow("very long dotted name")
        << "a" + QString(".b").repeated(100000) + " = 1;\nvar c = 1;" << QStringList{"c"};
    QTest::newRow("one huge string") << "var s = '" + QString("x").repeated(1 << 20) + "';\nvar n = 1;"
                                     << QStringList{"s", "n"};
    // QChar(0xD800) is a high surrogate with no low surrogate after it, and QChar(0) is a null
    // character; names on both sides must still be read.
    QTest::newRow("lone surrogates and nulls")
        << QString("var a = 1;\n") + QChar(0xD800) + QChar(0) + "\nvar b = 2;" << QStringList{"a", "b"};
  }

  // Each listed path is checked with QVERIFY2, which puts the failing path into the failure
  // message.
  void Survives() {
    QFETCH(QString, source);
    QFETCH(QStringList, paths);
    TSyntaxTypes types;
    TFileSyn file(types);
    file.SetFileName("/p/js/bad.js");
    file.Parse(source);
    for (const QString& path : paths)
      QVERIFY2(file.Analyzer()->ResolveChain(qkPath, path, file.Tree(), nullptr), qPrintable(path));
    // Queries anywhere in the text come back too.
    TQuerySources sources;
    sources.Document = &file;
    // The offsets are the start, the middle and the text length, the last being one past the final
    // character. The queries there are an empty completion, a member completion after "a." and a
    // definition lookup; their results are not compared, each only has to return.
    for (int offset : {0, int(source.size()) / 2, int(source.size())}) {
      sources.Offset = offset;
      QueryDocument(qkComplete, QString(), sources);
      QueryDocument(qkComplete, "a.", sources);
      QueryDocument(qkDefinition, "x", sources);
    }
    // The outline is built from the same tree only to show that it returns; its content is not
    // compared.
    BuildOutline(file.Tree(), true);
  }
};

QTEST_GUILESS_MAIN(TestJsBadInput)
#include "test_js_bad_input.moc"
