/*
 * Checks the declaration trees, positions, descriptions and value texts that TSyntaxJS produces
 * for JavaScript sources. Parse runs a fresh analyzer over one text. Dump flattens the resulting
 * tree into the compact notation, so whole trees compare as strings. Path finds one declaration by
 * its dotted name for the position and text checks. Trees covers declaration forms one data row at
 * a time, while Offsets, Descriptions and Texts check the fields of single resolved nodes.
 */
#include <QtTest>

#include "editor/analysis/uSyntaxJS.h"

// The declaration trees the JavaScript analyzer builds, written as
// "name/kind/binding(children)"; kind v variable, o object, f function or
// class, fv function value, p parameter, ? placeholder; binding g global,
// l local, m member; "~" is an anonymous function or object.
namespace {

QString Dump(const trSynObject& node) {
  // Both tables are indexed directly by a node's Kind and Binding, so the order of their entries
  // must follow the numeric order of those values.
  static const char* const kKinds[] = {"-", "v", "o", "f", "fv", "p", "k", "t", "?"};
  static const char* const kBindings[] = {"g", "l", "m"};
  QStringList parts;
  // Prints only the node's children, not the node itself, so dumping the root lists the top-level
  // declarations. Siblings are separated by one space, and a non-empty child list follows its
  // parent in parentheses. For example, function f with parameters x and y gives "f/f/g(x/p/l
  // y/p/l)".
  for (const auto& child : node.Children) {
    QString text = (child->Name.isEmpty() ? QStringLiteral("~") : child->Name) + u'/' + kKinds[child->Kind] + u'/' +
                   kBindings[child->Binding];
    if (!child->Children.empty()) text += u'(' + Dump(*child) + u')';
    parts << text;
  }
  return parts.join(u' ');
}

// Every call uses a new TSyntaxJS and the same file name under /p/js, and returns the tree by
// value.
TSynTree Parse(const QString& text) {
  TSynTree tree;
  TSyntaxJS().Parse(text, tree, QStringLiteral("/p/js/a.js"));
  return tree;
}

// Resolves with qkPath and no context node; a null result means no match, which Offsets and
// Descriptions check before they use the node.
const trSynObject* Path(const TSynTree& tree, const QString& path) {
  return TSyntaxJS().ResolveChain(qkPath, path, tree, nullptr);
}

}  // namespace

class TestJsReader : public QObject {
  Q_OBJECT

 private slots:
  void Trees_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tree");
    QTest::newRow("var list is local") << "var a = 1, b = 2;" << "a/v/l b/v/l";
    QTest::newRow("assignments are global") << "a = 1, b = 2;" << "a/v/g b/v/g";
    QTest::newRow("declared without value, bare names and calls not")
        << "var a;\nfoo();\nbar;\nfoo.bar();" << "a/v/l";
    // A dotted assignment that comes before any declaration of its first name creates that name as
    // a placeholder global, which holds the assigned member.
    QTest::newRow("dotted name before its object: placeholder")
        << "obj.f = function(x, y) {\n};" << "obj/?/g(f/fv/m(x/p/l y/p/l))";
    // The later var turns the placeholder into a local object and keeps f under it, with g added
    // after f.
    QTest::newRow("placeholder filled later, members kept and added")
        << "obj.f = function(x, y) {};\nvar obj = { g: 1 };" << "obj/o/l(f/fv/m(x/p/l y/p/l) g/v/m)";
    QTest::newRow("a local may shadow a global")
        << "var x = 1;\nfunction f() { var x = 2; }" << "x/v/l f/f/g(x/v/l)";
    QTest::newRow("assignment inside a function to an unknown name is global")
        << "function f() { g = 5; }" << "f/f/g g/v/g";
    QTest::newRow("assignment to a visible name adds nothing")
        << "var g;\nfunction f() { g = 5; }" << "g/v/l f/f/g";
    QTest::newRow("this member inside a function") << "function f() { this.speed = 1; }" << "f/f/g(speed/v/m)";
    // this inside m means the object b, so x becomes a member of b listed beside m, not a child of
    // m.
    QTest::newRow("this in a method of a nested object is that object")
        << "var a = { b: { m: function() { this.x = 1; } } };" << "a/o/l(b/o/m(m/fv/m x/v/m))";
    // The arrow callback stays an anonymous local scope under m, while this.seen inside it lands
    // on o, the object of the method.
    QTest::newRow("this in a callback of a method is the method's object")
        << "var o = { m: function() { list.forEach(() => { this.seen = 1; }); } };"
        << "o/o/l(m/fv/m(~/fv/l) seen/v/m)";
    QTest::newRow("parameter list over two lines keeps the body")
        << "function f(a,\n    b) {\n  var c;\n}" << "f/f/g(a/p/l b/p/l c/v/l)";
    QTest::newRow("nested function declaration is local")
        << "function outer() { function inner() {} }" << "outer/f/g(inner/f/l)";
    QTest::newRow("blocks belong to the enclosing body")
        << "function f() { if (x) { var inside = 1; } else { while (y) { let deeper = 2; } } }"
        << "f/f/g(inside/v/l deeper/v/l)";
    // Prototype members are expected under a placeholder member named prototype, while this.t
    // inside the prototype method goes to Game itself, after w.
    QTest::newRow("prototype methods and constructor members")
        << "function Game(w) { this.w = w; }\nGame.prototype.update = function(dt) { this.t = dt; };"
        << "Game/f/g(w/p/l w/v/m prototype/?/m(update/fv/m(dt/p/l)) t/v/m)";
    QTest::newRow("prototype as object literal")
        << "function A() {}\nA.prototype = {\n  go: function() { this.moved = true; },\n  stop() {}\n};"
        << "A/f/g(prototype/o/m(go/fv/m stop/fv/m) moved/v/m)";
    // The computed key and the spread add no member, and the getter and async method appear as
    // plain function values.
    QTest::newRow("object literal keys of every form")
        << "var cfg = { name: \"x\", 'quoted': 1, 3: 'n', draw: function(ctx) {}, run(a) {}, get area() { return 1; },"
           " async load() {}, [computed]: 2, short, ...rest };"
        << "cfg/o/l(name/v/m quoted/v/m 3/v/m draw/fv/m(ctx/p/l) run/fv/m(a/p/l) area/fv/m load/fv/m short/v/m)";
    QTest::newRow("nested object literals")
        << "var a = { b: { c: { d: function(e) {} } } };" << "a/o/l(b/o/m(c/o/m(d/fv/m(e/p/l))))";
    QTest::newRow("let, const, arrow functions")
        << "let a = 1;\nconst b = () => 2;\nconst c = async (x, y) => { const z = x; };\nconst d = e => e * 2;"
        << "a/v/l b/fv/l c/fv/l(x/p/l y/p/l z/v/l) d/fv/l(e/p/l)";
    // The setter appears as an anonymous function value holding its parameter, next to the getter
    // named speed; the private field keeps its # in the name, and the constructor's this.x becomes
    // a member of the class.
    QTest::newRow("class with constructor, methods, fields, accessors and statics")
        << "class Ship extends Base {\n  static count = 0;\n  #fuel = 1;\n  constructor(x) { super(); this.x = x; }\n"
           "  get speed() { return 1; }\n  set speed(v) {}\n  fire(a, b) {}\n  static create() {}\n}"
        << "Ship/f/l(count/v/m #fuel/v/m constructor/fv/m(x/p/l) x/v/m speed/fv/m ~/fv/l(v/p/l) fire/fv/m(a/p/l b/p/l) "
           "create/fv/m)";
    QTest::newRow("class expression assigned")
        << "var Point = class { constructor(x, y) {} norm() {} };" << "Point/f/l(constructor/fv/m(x/p/l y/p/l) norm/fv/m)";
    // The assignment to window inside the called function puts Api at the top level as a global,
    // beside the anonymous function.
    QTest::newRow("immediately called function keeps its names to itself")
        << "(function() {\n  var hidden = 1;\n  window.Api = { go: function() {} };\n})();"
        << "~/fv/l(hidden/v/l) Api/o/g(go/fv/m)";
    QTest::newRow("callbacks are scopes")
        << "$(document).ready(function() {\n  function helper(a) {}\n});\n"
           "items.forEach((item, i) => {\n  const total = i;\n});"
        << "~/fv/l(helper/f/l(a/p/l)) ~/fv/l(item/p/l i/p/l total/v/l)";
    // Only the argument object that contains a function is listed, as an anonymous local object;
    // the plain { a: 1 } adds nothing.
    QTest::newRow("object literal argument with a function is a scope, without one nothing")
        << "$.ajax({ url: u, success: function(data) { var rows = data; } });\nfoo({ a: 1 });"
        << "~/o/l(url/v/m success/fv/m(data/p/l rows/v/l))";
    // Each imported binding becomes a local variable; the exported function keeps global binding,
    // the default-exported class is local, and the export list adds nothing.
    QTest::newRow("module syntax")
        << "import Foo, { bar as baz, qux } from './m.js';\nimport * as ns from \"x\";\nimport './side.js';\n"
           "export function run(a) {}\nexport default class App {}\nexport const K = 1, L = 2;\nexport { run as go };"
        << "Foo/v/l baz/v/l qux/v/l ns/v/l run/f/g(a/p/l) App/f/l K/v/l L/v/l";
    QTest::newRow("regular expressions with brackets and quotes")
        << "var re = /[{\"'}]+\\//g;\nvar after = a / b / c;\nvar last = 1;" << "re/v/l after/v/l last/v/l";
    // The template holds a lone } and a nested template with a quoted brace; after must still be
    // read, so none of these may close or open a scope.
    QTest::newRow("template strings with braces and nested templates")
        << "var t = `a ${ {x: 1}.x } } ${`${'}'}`}`;\nvar after = 2;" << "t/v/l after/v/l";
    QTest::newRow("destructuring")
        << "const { a, b: c, d = f(x), ...rest } = obj;\nconst [p, , q] = arr;\nfunction g({ h, i: [j] }, ...k) {}"
        << "a/v/l c/v/l d/v/l rest/v/l p/v/l q/v/l g/f/g(h/p/l j/p/l k/p/l)";
    QTest::newRow("for and catch names")
        << "for (var i = 0, n = 3; i < n; i++) {}\nfor (const key of keys) {}\ntry {} catch (err) {}"
        << "i/v/l n/v/l key/v/l err/v/l";
    QTest::newRow("statements without semicolons")
        << "var s = \"a\"\n  + \"b\"\nvar t = s\n  .trim()\nvar u = 1" << "s/v/l t/v/l u/v/l";
    QTest::newRow("variable first declared, then given a function")
        << "var f;\nf = function(a, b) {};" << "f/fv/l(a/p/l b/p/l)";
    // The second f is listed as an anonymous function, so its parameter and its local still have a
    // scope to live in.
    QTest::newRow("second declaration of a name: its body is still a scope")
        << "function f(a) {}\nfunction f(b) { var z; }" << "f/f/g(a/p/l) ~/f/l(b/p/l z/v/l)";
    QTest::newRow("properties of the global object are globals")
        << "window.score = 0;\nglobalThis.lives = 3;\nfunction f() { this.top = 1; }\nthis.atTop = 2;"
        << "score/v/g lives/v/g f/f/g(top/v/m) atTop/v/g";
    // this inside the onclick handler goes to button; inside the callback passed to $, this.ready
    // is dropped, and only the anonymous function is listed.
    QTest::newRow("this in a handler is its object, in a callback unknown")
        << "button.onclick = function() { this.title = 'x'; };\n$(function() { this.ready = true; });"
        << "button/?/g(onclick/fv/m title/v/m) ~/fv/l";
    QTest::newRow("async and generator functions")
        << "async function load(url) { const r = await fetch(url); }\nfunction* gen() { yield 1; }"
        << "load/f/g(url/p/l r/v/l) gen/f/g";
    // module and exports are placeholder globals because neither name is declared in the text.
    QTest::newRow("node style exports")
        << "module.exports = {\n  start: function(opts) {}\n};\nexports.stop = () => {};"
        << "module/?/g(exports/o/m(start/fv/m(opts/p/l))) exports/?/g(stop/fv/m)";
    QTest::newRow("switch cases and labels")
        << "switch (k) {\n  case 'a': var one = 1; break;\n  default: var two = 2;\n}\nouter: for (;;) { break outer; }"
        << "one/v/l two/v/l";
  }

  // Compares the dump of the root's children with the row's expected tree.
  void Trees() {
    QFETCH(QString, source);
    QFETCH(QString, tree);
    QCOMPARE(Dump(Parse(source).Root()), tree);
  }

  // Offsets point at the statement's first token and at the name, at every
  // depth; bodies span from "{" to "}".
  void Offsets() {
    // Each expectation pairs text that must begin at StartPos with text that must begin at
    // NamePos. The second name of a comma list starts at its own name, a parameter starts at its
    // function's keyword, and this.member starts at this.
    const QString text =
        "var top = 1;\n"
        "function outer(p) {\n"
        "  var inner = {\n"
        "    deep: function(q) {\n"
        "      var deepest = 2, other = 3;\n"
        "      this.member = 4;\n"
        "    }\n"
        "  };\n"
        "}\n";
    const TSynTree tree = Parse(text);
    struct TExpect {
      const char* path;
      const char* start;
      const char* name;
    };
    const TExpect expects[] = {
        {"top", "var top", "top = 1"},
        {"outer", "function outer", "outer(p)"},
        {"outer.p", "function outer", "p) {"},
        {"outer.inner", "var inner", "inner = {"},
        {"outer.inner.deep", "deep: function", "deep: function"},
        {"outer.inner.deep.deepest", "var deepest", "deepest = 2"},
        {"outer.inner.deep.other", "other = 3", "other = 3"},
        {"outer.inner.member", "this.member", "member = 4"},
    };
    for (const TExpect& e : expects) {
      const trSynObject* object = Path(tree, e.path);
      QVERIFY2(object, e.path);
      QVERIFY2(text.mid(object->StartPos).startsWith(e.start), e.path);
      QVERIFY2(text.mid(object->NamePos).startsWith(e.name), e.path);
    }
    // BodyStart and BodyEnd point at the brace characters themselves, not inside them.
    const trSynObject* deep = Path(tree, "outer.inner.deep");
    QCOMPARE(text.mid(deep->BodyStart, 1), QString("{"));
    QCOMPARE(text.mid(deep->BodyEnd, 1), QString("}"));
  }

  void Descriptions_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");
    // The stored text has no comment markers or leading blanks and ends in a newline; the trailing
    // comment on a later code line is not used.
    QTest::newRow("comment at the start of the body")
        << "function f(a) {\n  // adds one\n  return a + 1; // not this\n}" << "f" << "adds one\n";
    // The leading " * " of each line is dropped, and each kept line ends with its own newline.
    QTest::newRow("block comment before the declaration")
        << "/**\n * Moves the spirit.\n * @param x where to\n */\nfunction move(x) {}" << "move"
        << "Moves the spirit.\n@param x where to\n";
    QTest::newRow("body comment wins over the one above")
        << "// above\nfunction f() {\n  /* inside */\n}" << "f" << "inside\n";
    QTest::newRow("member of an object literal")
        << "var o = {\n  /* the speed */\n  speed: 1,\n  other: 2\n};" << "o.speed" << "the speed\n";
    // An empty string stands for no description.
    QTest::newRow("no comment") << "var a = 1;\n\nvar b = 2;" << "b" << "";
    QTest::newRow("a comment after code in the body is not the description")
        << "function f() {\n  var a;\n  // later\n}" << "f" << "";
  }

  // The description is compared exactly as stored, including its final newline.
  void Descriptions() {
    QFETCH(QString, source);
    QFETCH(QString, path);
    QFETCH(QString, description);
    const TSynTree tree = Parse(source);
    const trSynObject* object = Path(tree, path);
    QVERIFY(object);
    QCOMPARE(object->Description, description);
  }

  // Values and parameter texts are kept as written, without blanks except
  // between two words.
  void Texts() {
    // The long array has 200 elements written in about 600 characters, and its stored value must
    // come back shorter than 200, so long values are cut.
    const TSynTree tree = Parse(
        "var g = new Game(800, 600);\nfunction f(a, b = 2, ...c) {}\nvar s = 'x' +\n  'y';\n"
        "var long = [" + QString("1, ").repeated(200) + "];");
    // Blanks after commas and around + are removed while the one between new and Game stays; the
    // line break inside s's value goes too.
    QCOMPARE(Path(tree, "g")->Value, QString("new Game(800,600)"));
    QCOMPARE(Path(tree, "f")->Params, QString("a,b=2,...c"));
    QCOMPARE(Path(tree, "s")->Value, QString("'x'+'y'"));
    QVERIFY(Path(tree, "long")->Value.size() < 200);
  }
};

QTEST_GUILESS_MAIN(TestJsReader)
#include "test_js_reader.moc"
