#pragma once
// The analysed objects of a JavaScript file: variables, object literals,
// functions, function values and parameters, kept as a tree of declarations.
// Queries look names up in these trees; their results are plain copies.
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

enum TSynKind : quint8 {
  okNone = 0,           // no statement being read
  okVariable = 1,
  okObject = 2,         // a variable whose value is an object literal (or a class body)
  okFunction = 3,       // function or class declaration
  okFunctionValue = 4,  // a function assigned with "=" or ":" (also methods and arrow functions)
  okParameter = 5,
  okKeyword = 6,
  okTemplate = 7,       // code template
  okUnknown = 8,        // placeholder for a name used before it was declared
};

enum TSynBinding : quint8 {
  bnGlobal = 0,  // function declarations and assignments without a declaration word
  bnLocal = 1,   // declared with "var", "let", "const", or a parameter
  bnMember = 2,  // a property: dotted name, "this." name, object-literal key, class member
};

enum TQueryKind {
  qkComplete = 0,    // text: the word before the caret; result: objects offered for completion
  qkParams = 1,      // text: name of the called function; result: the function object(s)
  qkDefinition = 2,  // text: the word at the caret; result: the declaration(s)
  qkPath = 3,        // text: exact dotted path from the root; result: the object there
};

// Type word shown in the completion help, image index in the editor's symbol
// image list, and the plain word the command-line tool prints. The top bit of
// the kind is ignored; kinds outside 1..8 have no image (-1).
QString KindTypeWord(quint8 kind);
int KindImageIndex(quint8 kind);
QString KindPlainWord(quint8 kind);
inline bool IsFunctionKind(quint8 kind) { return kind == okFunction || kind == okFunctionValue; }

struct trSynObject {
  quint8 Kind = okNone;
  quint8 Phase = 0;  // kept for the record's layout; the reader needs no phases
  quint8 Binding = bnGlobal;
  QString Name;         // own name (last part of a dotted name); empty for an anonymous function or object
  QString Params;       // functions: the text between the parentheses, tokens joined without blanks
  QString Value;        // text after "=" or ":", tokens joined without blanks (shortened); templates: the template text
  QString Description;  // comments at the start of the body, else the comment just before the declaration
  QString FileName;     // file the object was read from (empty for keywords and templates)
  qint32 StartPos = 0;  // 0-based offset of the statement's first token
  qint32 EndPos = 0;    // offset of the token that ended the statement, or of the body's "{"
  qint32 BodyStart = 0; // offset of the body's "{" (of "=>" for an arrow function's expression body)
  qint32 BodyEnd = 0;   // offset of the body's "}" (end of an expression body)
  qint32 NamePos = 0;   // offset of the name's own token: where go-to-definition lands
  trSynObject* Container = nullptr;  // object whose Children hold this one; none at the root
  trSynObject* DeclScope = nullptr;  // body being read when this one was declared; none at top level
  std::vector<std::unique_ptr<trSynObject>> Children;

  trSynObject() = default;
  trSynObject(const trSynObject&) = delete;
  trSynObject& operator=(const trSynObject&) = delete;
  trSynObject(trSynObject&&) = default;
  trSynObject& operator=(trSynObject&&) = default;

  bool HasBody() const { return BodyEnd > BodyStart; }
  bool IsAnonymous() const { return Name.isEmpty(); }
  // A copy for query results: same data, no tree links, no children.
  trSynObject Copy() const;
  // Takes over the data of a declaration (filling a placeholder), keeping
  // name, place and children.
  void TakeDataOf(const trSynObject& other);

  // The first child with this name whose binding is (member) or is not
  // (non-member) bnMember; with functionsOnly, the first such of kind 3 or 4.
  trSynObject* FindLocal(const QString& name, bool functionsOnly = false) const;
  trSynObject* FindMember(const QString& name, bool functionsOnly = false) const;
  // The first child with this name, any binding and kind.
  trSynObject* FindAny(const QString& name) const;
  // Appends a child and indexes it by name; returns it.
  trSynObject* AddChild(std::unique_ptr<trSynObject> child);

 private:
  trSynObject* Find(const QString& name, bool member, bool functionsOnly) const;
  void BuildIndex() const;
  // Name -> position in Children of the first non-member and member child,
  // built once a list is long (child lists of minified files hold thousands
  // of names); short lists are scanned.
  mutable QHash<QString, int> FLocalIndex;
  mutable QHash<QString, int> FMemberIndex;
  mutable bool FIndexed = false;
};

// The tree of one file: a root object without name whose children are the
// top-level objects (their Container is none).
class TSynTree {
 public:
  trSynObject& Root() { return FRoot; }
  const trSynObject& Root() const { return FRoot; }
  void Clear() { FRoot = trSynObject(); }
  bool IsEmpty() const { return FRoot.Children.empty(); }

 private:
  trSynObject FRoot;
};

// The first non-member object of this name visible from `scope`: the
// scope's own children, then those of the scope it was declared in, up to the
// root (scope none). With functionsOnly, only kinds 3 and 4 count.
const trSynObject* FindVisible(const TSynTree& tree, const trSynObject* scope, const QString& name,
                               bool functionsOnly = false);
inline trSynObject* FindVisible(TSynTree& tree, trSynObject* scope, const QString& name) {
  return const_cast<trSynObject*>(FindVisible(std::as_const(tree), scope, name));
}

// The object that "this" stands for in code of `scope`: through anonymous
// functions (callbacks, arrow functions) to the nearest named one; for a
// method its object or class, for a prototype's method the constructor; a
// plain function stands for itself (its "this." members are what it
// constructs). None at top level.
const trSynObject* ThisObject(const trSynObject* scope);
inline trSynObject* ThisObject(trSynObject* scope) {
  return const_cast<trSynObject*>(ThisObject(static_cast<const trSynObject*>(scope)));
}
