/*
 * Resolves dotted names against a declaration tree and answers the analyzer's queries. Resolve
 * starts from "this" (via ThisObject) or from a name visible from the scope. Each later part is
 * looked up as a member of the holders MemberHolders lists: the object, its "prototype" member
 * when it stands for an instance, and for a variable holding "new C(...)" the constructor C and
 * C's prototype. ConstructorOf calls back into ResolvePlain, and a depth counter bounds that
 * recursion. Query stores copies, so results hold no links into the tree.
 */
#include "editor/analysis/uSyntaxJS.h"

#include <QSet>

#include "editor/analysis/uJsReader.h"

namespace {

// A step of a resolved chain: the object, and whether it stands for an
// instance (then its prototype's members count as its own).
struct TResolved {
  const trSynObject* Object = nullptr;
  bool Instance = false;
};

const trSynObject* ResolvePlain(const QStringList& parts, const TSynTree& tree, const trSynObject* scope,
                                bool functionsLast, int depth);

// The constructor of a variable whose value is "new C(...)", or none.
const trSynObject* ConstructorOf(const trSynObject* object, const TSynTree& tree, int depth) {
  // A depth above 4 ends the recursion through ResolvePlain, for example a chain of variables each
  // holding "new" of another.
  if (depth > 4 || object->Kind != okVariable || !object->Value.startsWith(QStringLiteral("new "))) return nullptr;
  QString name;
  // The name runs from after "new " up to the first character that is not a letter, digit, "_",
  // "$" or ".", so "new a.B(1)" gives "a.B". A name like "" or "a..B" has an empty part and gives
  // none.
  for (QChar c : QStringView(object->Value).mid(4)) {
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.')) break;
    name += c;
  }
  const QStringList parts = name.split(u'.');
  for (const QString& part : parts)
    if (part.isEmpty()) return nullptr;
  // The name is resolved from the variable's own DeclScope. A result that is the variable itself
  // or not a function is rejected.
  const trSynObject* constructor = ResolvePlain(parts, tree, object->DeclScope, false, depth + 1);
  return constructor && constructor != object && IsFunctionKind(constructor->Kind) ? constructor : nullptr;
}

// The objects whose members a step offers.
std::vector<const trSynObject*> MemberHolders(const TResolved& step, const TSynTree& tree, int depth) {
  // The order sets precedence: the object's own members, then its prototype, then the constructor,
  // then the constructor's prototype.
  std::vector<const trSynObject*> holders{step.Object};
  auto addWithPrototype = [&holders](const trSynObject* object) {
    if (const trSynObject* prototype = object->FindMember(QStringLiteral("prototype")))
      holders.push_back(prototype);
  };
  if (step.Instance) addWithPrototype(step.Object);
  if (const trSynObject* constructor = ConstructorOf(step.Object, tree, depth)) {
    holders.push_back(constructor);
    addWithPrototype(constructor);
  }
  return holders;
}

TResolved Resolve(const QStringList& parts, const TSynTree& tree, const trSynObject* scope, bool functionsLast,
                  int depth) {
  TResolved step;
  // A "this" step counts as an instance. Other first parts come from FindVisible, limited to
  // functions only for a one-part chain with functionsLast.
  if (parts.first() == u"this") {
    step.Object = ThisObject(scope);
    step.Instance = true;
  } else {
    step.Object = FindVisible(tree, scope, parts.first(), functionsLast && parts.size() == 1);
  }
  // The loop stops once a step finds nothing, which leaves Object null.
  for (int i = 1; i < parts.size() && step.Object; ++i) {
    const bool functionsOnly = functionsLast && i == parts.size() - 1;
    const trSynObject* next = nullptr;
    for (const trSynObject* holder : MemberHolders(step, tree, depth)) {
      next = holder->FindMember(parts[i], functionsOnly);
      if (next) break;
    }
    // Later steps are not instances, so from here on a prototype is reached only through a "new"
    // value.
    step = {next, false};
  }
  return step;
}

const trSynObject* ResolvePlain(const QStringList& parts, const TSynTree& tree, const trSynObject* scope,
                                bool functionsLast, int depth) {
  return Resolve(parts, tree, scope, functionsLast, depth).Object;
}

bool HasEmptyPart(const QStringList& parts) {
  for (const QString& part : parts)
    if (part.isEmpty()) return true;
  return false;
}

bool Offered(const trSynObject& object, const QString& prefix) {
  return object.Kind != okUnknown && !object.Name.isEmpty() && object.Name.startsWith(prefix, Qt::CaseInsensitive);
}

void FindInnermost(const trSynObject& node, int offset, const trSynObject*& best) {
  for (const auto& child : node.Children) {
    // BodyStart < offset <= BodyEnd, so a caret on "{" is outside and one on "}" is inside. A
    // candidate starting at or after the current best replaces it. With bodies 10..50 and 20..30,
    // offset 25 gives the inner body and offset 20 the outer.
    if (child->HasBody() && child->BodyStart < offset && offset <= child->BodyEnd &&
        (!best || child->BodyStart >= best->BodyStart))
      best = child.get();
    if (!child->Children.empty()) FindInnermost(*child, offset, best);
  }
}

}  // namespace

const trSynObject* TSyntaxJS::FindScope(int offset, const TSynTree& tree) const {
  const trSynObject* best = nullptr;
  FindInnermost(tree.Root(), offset, best);
  return best;
}

const trSynObject* TSyntaxJS::ResolveChain(TQueryKind kind, const QString& dotted, const TSynTree& tree,
                                           const trSynObject* scope) const {
  // Empty text, or a part emptied by a leading, trailing or doubled dot, gives none.
  const QStringList parts = dotted.split(u'.');
  if (dotted.isEmpty() || HasEmptyPart(parts)) return nullptr;
  // A path walks from the root with FindAny, any binding, ignoring scope. The other kinds resolve
  // from scope, and qkParams limits the last part to functions.
  if (kind == qkPath) {
    const trSynObject* object = &tree.Root();
    for (const QString& part : parts)
      if (!(object = object->FindAny(part))) return nullptr;
    return object;
  }
  return ResolvePlain(parts, tree, scope, kind == qkParams, 0);
}

void TSyntaxJS::Parse(QStringView text, TSynTree& tree, const QString& fileName) const {
  ReadJsTree(text, fileName, tree);
}

void TSyntaxJS::Query(TQueryKind kind, const QString& text, TSynResults& results, const TSynTree& tree,
                      const trSynObject* scope) const {
  // Every query other than completion yields at most one result.
  if (kind != qkComplete) {
    if (const trSynObject* object = ResolveChain(kind, text, tree, scope)) results.push_back(object->Copy());
    return;
  }
  // With no dot, dot is -1 and the prefix is the whole text. "listed" keeps the first object of
  // each name: scopes are walked nearest first, so a nearer declaration hides an outer one, and an
  // earlier holder's member hides a later holder's member of the same name.
  const qsizetype dot = text.lastIndexOf(u'.');
  const QString prefix = text.mid(dot + 1);
  QSet<QString> listed;
  auto offer = [&](const trSynObject& object) {
    if (!listed.contains(object.Name)) {
      listed.insert(object.Name);
      results.push_back(object.Copy());
    }
  };
  if (dot < 0) {
    for (const trSynObject* s = scope;; s = s->DeclScope) {
      for (const auto& child : (s ? *s : tree.Root()).Children)
        if (child->Binding != bnMember && Offered(*child, prefix)) offer(*child);
      if (!s) break;
    }
    return;
  }
  // "a.b.pa" resolves "a.b" and offers its members that start with "pa".
  const QStringList parts = text.left(dot).split(u'.');
  if (HasEmptyPart(parts)) return;
  const TResolved step = Resolve(parts, tree, scope, false, 0);
  if (!step.Object) return;
  for (const trSynObject* holder : MemberHolders(step, tree, 0))
    for (const auto& child : holder->Children)
      if (child->Binding == bnMember && Offered(*child, prefix)) offer(*child);
}
