/*
 * Runs the query functions on short scripts, each marked with "¤" at the caret. Place removes the
 * marker and records the offset, the caret's line and the caret's column. TProjectFixture parses
 * that text as the document and, for project rows, also parses an engine list and one other
 * project file, then hands all of them to QueryDocument, FindDefinition or ParamHintAt as a
 * TQuerySources. The results are flattened into space-separated names or "line:column" strings, so
 * that each data row reads as a single expected string.
 */
#include <QtTest>

#include "editor/analysis/uScriptQuery.h"

// Completion, definitions and parameter hints on realistic code, asked at the
// place marked "¤" (the marker is removed before the text is analysed).
namespace {

// The caret marker "¤". Each marked text must contain it, and only its first occurrence is
// removed.
const QChar kCaret(0x00A4);

struct TPlaced {
  QString Text;
  int Offset = 0;
  QString Line;  // the caret line
  int Column = 0;
};

// For example, "ab\ncd¤" gives Text "ab\ncd", Offset 5, a line start of 2 + 1 = 3, no newline
// after the caret (so the line ends at 5), Line "cd" and Column 2, which is 0-based.
TPlaced Place(const QString& marked) {
  TPlaced placed;
  placed.Offset = int(marked.indexOf(kCaret));
  placed.Text = marked;
  placed.Text.remove(placed.Offset, 1);
  const int lineStart = int(placed.Text.lastIndexOf(u'\n', placed.Offset - 1)) + 1;
  int lineEnd = int(placed.Text.indexOf(u'\n', placed.Offset));
  if (lineEnd < 0) lineEnd = int(placed.Text.size());
  placed.Line = placed.Text.mid(lineStart, lineEnd - lineStart);
  placed.Column = placed.Offset - lineStart;
  return placed;
}

// A document of the script project with one other project file and an
// engine list.
struct TProjectFixture {
  // All three files share one TSyntaxTypes, so the same analyzers apply to each of them.
  TSyntaxTypes Types;
  TFileSyn Document{Types};
  TFileSyn Engine{Types};
  TFileSyn Other{Types};

  // The Document is parsed again on every call, always under /p/js/main.js. The returned pointers
  // refer to this fixture's members, so the fixture must outlive the sources, and reparsing a
  // member changes what those same sources see.
  TQuerySources Sources(const TPlaced& placed, bool inProject) {
    Document.SetFileName("/p/js/main.js");
    Document.Parse(placed.Text);
    TQuerySources sources;
    sources.Document = &Document;
    sources.Offset = placed.Offset;
    if (inProject) {
      Engine.SetFileName("/program/Edit/quolvex_func.js");
      Engine.Parse(QStringLiteral("var quolvex = {\n  // Makes a spirit.\n  createSpirit: function(id, x, y) {},\n"
                                  "  play: function(sound) {}\n};\nfunction engineWait(ms) {}"));
      Other.SetFileName("/p/js/other.js");
      Other.Parse(QStringLiteral("function otherHelper(a) {}\nvar otherCount = 0;"));
      sources.Engine = &Engine;
      sources.Others = {&Other};
    }
    return sources;
  }
};

// Empty results give an empty string, which is what the "" rows expect.
QString Names(const TSynResults& results) {
  QStringList names;
  for (const trSynObject& result : results) names << result.Name;
  return names.join(u' ');
}

// The caret sits inside inner, so every enclosing scope is visible from it: inner, then outer,
// then the global level.
const char* const kNested =
    "var globalCount = 0;\n"
    "function outer(alpha) {\n"
    "  var outerLocal = 1;\n"
    "  function inner(beta) {\n"
    "    var innerLocal = 2;\n"
    "    ¤\n"
    "  }\n"
    "}\n";

}  // namespace

class TestAnalysisQuery : public QObject {
  Q_OBJECT

 private slots:
  void Completion_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("inProject");
    QTest::addColumn<QString>("names");
    const QString nested = QString::fromUtf8(kNested);
    // Within each scope the parameters come first, followed by the declared names in source order;
    // the scopes then follow from nearest to farthest.
    QTest::newRow("every enclosing scope, nearest first")
        << nested << false << "beta innerLocal alpha outerLocal inner globalCount outer";
    // Putting "o" before the marker makes "o" the word before the caret.
    QTest::newRow("partial word: names in scope that start with it")
        << QString(nested).replace(kCaret, QString("o") + kCaret) << false << "outerLocal outer";
    QTest::newRow("partial word ignores letter case")
        << QString(nested).replace(kCaret, QString("IN") + kCaret) << false << "innerLocal inner";
    QTest::newRow("a shadowed name is offered once")
        << "var x = 1;\nfunction f() {\n  var x = 2;\n  x¤\n}" << false << "x";
    QTest::newRow("members of an object literal")
        << "var cfg = { name: 'x', draw: function(ctx) {} };\ncfg.¤" << false << "name draw";
    QTest::newRow("members with a partial word") << "var cfg = { name: 'x', draw: function() {} };\ncfg.d¤"
                                                 << false << "draw";
    QTest::newRow("members of a nested object")
        << "var a = { b: { c: 1, d: 2 } };\na.b.¤" << false << "c d";
    QTest::newRow("this in a constructor's prototype method")
        << "function Game(w) { this.width = w; }\nGame.prototype.update = function(dt) { this.¤ };\n"
           "Game.prototype.draw = function() {};"
        << false << "width update draw";
    QTest::newRow("this in a class method")
        << "class Ship {\n  constructor(x) { this.x = x; }\n  move(dt) { this.¤ }\n  fire() {}\n}" << false
        << "constructor x move fire";
    QTest::newRow("this inside an arrow callback of a method")
        << "class A {\n  go() { list.forEach(item => { this.¤ }); }\n  stop() {}\n}" << false << "go stop";
    QTest::newRow("variable holding new C() offers C's members")
        << "function Foo() { this.a = 1; }\nFoo.prototype.b = function() {};\nvar g = new Foo();\ng.¤" << false
        << "a b";
    QTest::newRow("unknown name followed by a dot offers nothing") << "var a = 1;\nnothing.¤" << false << "";
    // obj is only assigned through and never declared, so the partial word "o" matches nothing.
    QTest::newRow("placeholders are never offered")
        << "obj.f = function() {};\no¤" << false << "";
    QTest::newRow("arrow callback parameters")
        << "items.forEach((item, index) => {\n  ite¤\n});" << false << "item";
    QTest::newRow("names inside an immediately called function")
        << "(function() {\n  var hidden = 1;\n  function helper() {}\n  h¤\n})();" << false << "hidden helper";
    QTest::newRow("inside an object literal's method the outer names follow")
        << "var x = 1;\nvar o = { m: function(p) { ¤ } };" << false << "p x o";
    QTest::newRow("imports") << "import { render } from './r.js';\nren¤" << false << "render";
    // If the quoted brace or the regex brace were counted, the caret would seem to be outside f,
    // and a would not be offered.
    QTest::newRow("braces in strings and regular expressions do not count")
        << "var s = '{';\nvar r = /}/;\nfunction f(a) { a¤ }" << false << "a";
    // Project rows set inProject, which adds the engine list and other.js after the document's own
    // names.
    QTest::newRow("project: own names, then the engine list, then the other files")
        << "var mine = 1;\n¤" << true << "mine quolvex engineWait otherHelper otherCount";
    QTest::newRow("project: engine members after a dot")
        << "quolvex.¤" << true << "createSpirit play";
    QTest::newRow("project: partial word over every file")
        << "var otherMine;\not¤" << true << "otherMine otherHelper otherCount";
  }

  void Completion() {
    QFETCH(QString, source);
    QFETCH(bool, inProject);
    QFETCH(QString, names);
    const TPlaced placed = Place(source);
    TProjectFixture fixture;
    // The word before the caret includes any dotted prefix, such as "cfg.", and that prefix
    // selects member completion.
    const QString word = WordBeforeCaret(placed.Line, placed.Column);
    QCOMPARE(Names(QueryDocument(qkComplete, word, fixture.Sources(placed, inProject))), names);
  }

  // Keywords and templates come first, for a word without a dot only.
  void KeywordsAndTemplates() {
    TProjectFixture fixture;
    TSyntaxCustom& js = fixture.Types.Analyzer(0);
    QTemporaryDir dir;
    QFile keywords(dir.filePath("js.kw"));
    QVERIFY(keywords.open(QIODevice::WriteOnly));
    // The blank line in the keyword file adds no keyword; the expected results below show that no
    // empty entry appears.
    keywords.write("function\nfor\n\nvar\n");
    keywords.close();
    QVERIFY(js.LoadKeywords(keywords.fileName()));
    // "[name | description]" starts a template, and the lines after it form its body. The stored
    // Value joins those lines with "\r\n" and drops the final newline.
    js.LoadAutoCompleteText("[fori | for loop]\nfor (var i = 0; i < |; i++) {\n}\n[func | function]\nfunction |() {}\n");
    QCOMPARE(js.Templates().size(), size_t(2));
    QCOMPARE(js.Templates()[0].Value, QString("for (var i = 0; i < |; i++) {\r\n}"));
    const TPlaced placed = Place("var format = 1;\nfo¤");
    const TSynResults results = QueryDocument(qkComplete, "fo", fixture.Sources(placed, false));
    // Only "for" among the keywords and only "fori" among the templates start with "fo", and both
    // come before the document name format.
    QCOMPARE(Names(results), QString("for fori format"));
    // The entries' Kind values are compared as quint8, so they must match the okKeyword and
    // okTemplate constants exactly.
    QCOMPARE(results[0].Kind, quint8(okKeyword));
    QCOMPARE(results[1].Kind, quint8(okTemplate));
    // A dotted word offers no keywords or templates, and format has no members, so the result is
    // empty.
    QCOMPARE(Names(QueryDocument(qkComplete, "format.", fixture.Sources(placed, false))), QString());
    // The other template format: a token line, then "=" lines.
    js.LoadAutoCompleteText("log\n=console.log(|);\nwarn\n=console.warn(|);\n=// two lines\n");
    QCOMPARE(js.Templates().size(), size_t(2));
    QCOMPARE(js.Templates()[1].Name, QString("warn"));
    QCOMPARE(js.Templates()[1].Value, QString("console.warn(|);\r\n// two lines"));
  }

  void Definition_data() {
    QTest::addColumn<QString>("source");
    // Lines and columns count from 1. A file prefix appears only when the definition lies outside
    // the document.
    QTest::addColumn<QString>("where");  // line:column of the name found, or "file:line:column"
    // "function f(" is 11 characters long, so the parameter a is at column 12.
    QTest::newRow("parameter") << "function f(a) {\n  return a¤;\n}" << "1:12";
    QTest::newRow("caret in the middle of a name") << "var longName = 1;\nlong¤Name;" << "1:5";
    QTest::newRow("member through a dotted name") << "var o = { run: function() {} };\no.ru¤n();" << "1:11";
    QTest::newRow("the nearest of two names") << "var x = 1;\nfunction f() {\n  var x = 2;\n  return x¤;\n}"
                                              << "3:7";
    QTest::newRow("prototype method through this")
        << "function G() {}\nG.prototype.tick = function() {};\nG.prototype.go = function() { this.ti¤ck(); };"
        << "2:13";
    QTest::newRow("class method through an instance") << "class A { hit(n) {} }\nconst a = new A();\na.hi¤t(1);"
                                                      << "1:11";
    QTest::newRow("variable given a function later stays at its declaration")
        << "var f;\nf = function(a) {};\nf¤();" << "1:5";
    QTest::newRow("engine list") << "quolvex.createSp¤irit(1);" << "/program/Edit/quolvex_func.js:3:3";
    QTest::newRow("other project file") << "otherHel¤per(1);" << "/p/js/other.js:1:10";
    QTest::newRow("unknown name") << "nothing¤();" << "";
    QTest::newRow("placeholder is no definition") << "obj.f = 1;\nob¤j.f;" << "";
  }

  void Definition() {
    QFETCH(QString, source);
    QFETCH(QString, where);
    const TPlaced placed = Place(source);
    TProjectFixture fixture;
    trSynObject definition;
    const bool found = FindDefinition(WordAtCaret(placed.Line, placed.Column), fixture.Sources(placed, true), &definition);
    QCOMPARE(found, !where.isEmpty());
    if (!found) return;
    // NamePos is an offset into the file that holds the definition, so that file's text is needed
    // to convert it into a line and column.
    const TFileSyn* files[] = {&fixture.Document, &fixture.Engine, &fixture.Other};
    QString text = placed.Text;
    QString prefix;
    for (const TFileSyn* file : files)
      if (file->FileName() == definition.FileName && file != &fixture.Document) prefix = file->FileName() + u':';
    // Only the lines up to each definition are rebuilt here, which is enough to locate the offsets
    // being tested.
    if (!prefix.isEmpty()) {
      text = definition.FileName.endsWith("quolvex_func.js")
                 ? QStringLiteral("var quolvex = {\n  // Makes a spirit.\n  createSpirit: function(id, x, y) {},\n")
                 : QStringLiteral("function otherHelper(a) {}\n");
    }
    int line = 0, column = 0;
    TLineIndex(text).LineColumn(definition.NamePos, &line, &column);
    QCOMPARE(prefix + QStringLiteral("%1:%2").arg(line).arg(column), where);
  }

  void ParamHint_data() {
    QTest::addColumn<QString>("source");
    // Params are stored without blanks, for example "a,b,c". The argument index counts from 0.
    QTest::addColumn<QString>("hint");  // argument index, then name(params) of each function
    QTest::newRow("commas inside an inner call are not counted")
        << "function foo(a, b, c) {}\nfoo(a, bar(1), ¤" << "2 foo(a,b,c)";
    QTest::newRow("comma left of a group is counted") << "function foo(a, b) {}\nfoo(a,(b), ¤" << "2 foo(a,b)";
    QTest::newRow("inside the inner call when it is known")
        << "function foo(a, b) {}\nfunction bar(x, y) {}\nfoo(1, bar(2, ¤" << "1 bar(x,y)";
    QTest::newRow("an unknown inner call gives way to the outer one")
        << "function foo(a, b) {}\nfoo(1, unknown(2, ¤" << "1 foo(a,b)";
    QTest::newRow("method of an object") << "var o = { f: function(x, y) {} };\no.f(1, ¤" << "1 f(x,y)";
    QTest::newRow("class constructor") << "class P { constructor(x, y) {} }\nnew P(¤" << "0 P(x,y)";
    QTest::newRow("engine function") << "quolvex.createSpirit(1, 2¤" << "1 createSpirit(id,x,y)";
    QTest::newRow("no known call") << "var a = 1;\nmystery(1, ¤" << "";
    QTest::newRow("a variable is no function") << "var v = 1;\nv(¤" << "";
  }

  void ParamHint() {
    QFETCH(QString, source);
    QFETCH(QString, hint);
    const TPlaced placed = Place(source);
    TProjectFixture fixture;
    const TQuerySources sources = fixture.Sources(placed, true);
    // ParamHintAt reads the caret line and asks this callback for the candidates of each call name
    // it finds; the callback answers with a qkParams query.
    const TParamHint found = ParamHintAt(placed.Line, placed.Column, [&sources](const QString& name) {
      return QueryDocument(qkParams, name, sources);
    });
    QStringList parts;
    // When no function is found, nothing is printed, not even the index, which matches the ""
    // rows.
    if (!found.Functions.empty()) parts << QString::number(found.Argument);
    for (const trSynObject& function : found.Functions) parts << function.Name + u'(' + function.Params + u')';
    QCOMPARE(parts.join(u' '), hint);
  }

  void Words_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("at");
    // Columns here are 0-based indexes into the line, so 13 is the end of "x = $a.b_c.d1".
    QTest::newRow("dotted chain") << "x = $a.b_c.d1" << 13 << "$a.b_c.d1" << "$a.b_c.d1";
    QTest::newRow("inside a word") << "foo.barBaz(1)" << 6 << "foo.ba" << "foo.barBaz";
    QTest::newRow("after a dot") << "  obj." << 6 << "obj." << "obj.";
    // With the caret after the blank, nothing comes before it, while the word at the caret is "b".
    QTest::newRow("after a blank") << "a b" << 2 << "" << "b";
    QTest::newRow("letters of other alphabets") << "var 名字 = 1" << 6 << "名字" << "名字";
    // A column past the end of the line gives no word before it and none at it.
    QTest::newRow("far past the end") << "abc" << 5 << "" << "";
  }

  void Words() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, before);
    QFETCH(QString, at);
    QCOMPARE(WordBeforeCaret(line, column), before);
    QCOMPARE(WordAtCaret(line, column), at);
  }

  // The help box beside the list: name, type word, parameters, description.
  void HelpAndImages() {
    const TPlaced placed = Place("quolvex.¤");
    TProjectFixture fixture;
    const TSynResults results = QueryDocument(qkComplete, "quolvex.", fixture.Sources(placed, true));
    QVERIFY(!results.empty());
    // Field labels and blank separator lines alternate. The description comes from the comment
    // above createSpirit in the engine list, and it is indented with a tab.
    QCOMPARE(CompletionHelpLines(results[0]),
             QStringList({"变量名: createSpirit", "", "类型: 函数", "", "参数: id,x,y", "", "说明: ", "\tMakes a spirit."}));
    QCOMPARE(results[0].FileName, QString("/program/Edit/quolvex_func.js"));
    const int images[] = {-1, 3, 4, 1, 1, 2, 5, 6, 7, -1};
    // This fixes the image for each of the kinds 0 through 9.
    for (int kind = 0; kind < 10; ++kind) QCOMPARE(KindImageIndex(quint8(kind)), images[kind]);
    // Bit 0x80 set on okObject still gives image 4.
    QCOMPARE(KindImageIndex(quint8(0x80 | okObject)), 4);
    QCOMPARE(KindTypeWord(okParameter), QString("函数参数"));
  }

  // A document without an analyzer answers nothing; qkPath looks only at the
  // document itself.
  void Scope() {
    TProjectFixture fixture;
    const TPlaced placed = Place("var a = { b: { c: 1 } };¤");
    TQuerySources sources = fixture.Sources(placed, true);
    QCOMPARE(Names(QueryDocument(qkPath, "a.b.c", sources)), QString("c"));
    // qkPath does not look at the engine list, so "quolvex" finds nothing there. An empty segment,
    // as in "a..c", also finds nothing.
    QCOMPARE(Names(QueryDocument(qkPath, "quolvex", sources)), QString());
    QCOMPARE(Names(QueryDocument(qkPath, "a..c", sources)), QString());
    // The sources still point at Document, so after renaming it to a .txt file and reparsing it,
    // the same sources get no completions.
    fixture.Document.SetFileName("/p/readme.txt");
    fixture.Document.Parse(placed.Text);
    QCOMPARE(Names(QueryDocument(qkComplete, "", sources)), QString());
  }

  void LineIndex() {
    // "\r\n", "\n" and a lone "\r" each end a line, which makes 4 lines.
    const QString text = "ab\r\ncd\nef\rg";
    TLineIndex lines(text);
    QCOMPARE(lines.LineCount(), 4);
    QCOMPARE(lines.Offset(2, 1), 4);
    QCOMPARE(lines.Offset(2, 99), 6);  // past the end: the line's end
    QCOMPARE(lines.Offset(5, 1), -1);
    QCOMPARE(lines.LineText(3).toString(), QString("ef"));
    int line = 0, column = 0;
    lines.LineColumn(8, &line, &column);
    QCOMPARE(QPair(line, column), QPair(3, 2));
  }
};

QTEST_GUILESS_MAIN(TestAnalysisQuery)
#include "test_analysis_query.moc"
