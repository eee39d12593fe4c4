/*
 * Maps a kind to its display data through one table, copies an object's data, and looks names up
 * among an object's children. Lookups scan short child lists; from twelve children on, they use
 * per-binding hash indexes that are built on first use and hold the first position of each name.
 * Once the indexes are built, AddChild keeps them current, so children appended to an indexed list
 * must go through AddChild to be found. FindVisible walks DeclScope links outward to the root, and
 * ThisObject walks Container links.
 */
#include "editor/analysis/uSynObject.h"

#include <iterator>

namespace {

struct TKindInfo {
  const char16_t* TypeWord;
  int Image;
  const char* PlainWord;
};

// Indexed by kind; the top bit of a kind is ignored.
const TKindInfo kKinds[] = {
    {u"", -1, ""},
    {u"变量", 3, "variable"},
    {u"对象", 4, "object"},
    {u"函数", 1, "function"},
    {u"函数", 1, "function"},
    {u"函数参数", 2, "parameter"},
    {u"语法关键字", 5, "keyword"},
    {u"代码完成", 6, "template"},
    {u"未知", 7, "unknown"},
};

// The top bit is masked off, so 0x83 reads as 3 (function). A masked value from 9 to 127 falls
// back to the empty first row, which gives image -1.
const TKindInfo& InfoOf(quint8 kind) {
  const quint8 plain = kind & 0x7F;
  return plain < std::size(kKinds) ? kKinds[plain] : kKinds[0];
}

}  // namespace

QString KindTypeWord(quint8 kind) { return QString::fromUtf16(InfoOf(kind).TypeWord); }
int KindImageIndex(quint8 kind) { return InfoOf(kind).Image; }
QString KindPlainWord(quint8 kind) { return QString::fromLatin1(InfoOf(kind).PlainWord); }

// Every data field is copied, but Container, DeclScope and Children stay empty and the indexes
// stay unbuilt, so the copy stands on its own outside any tree.
trSynObject trSynObject::Copy() const {
  trSynObject copy;
  copy.Kind = Kind;
  copy.Phase = Phase;
  copy.Binding = Binding;
  copy.Name = Name;
  copy.Params = Params;
  copy.Value = Value;
  copy.Description = Description;
  copy.FileName = FileName;
  copy.StartPos = StartPos;
  copy.EndPos = EndPos;
  copy.BodyStart = BodyStart;
  copy.BodyEnd = BodyEnd;
  copy.NamePos = NamePos;
  return copy;
}

// Name, Container, DeclScope and Children are left as they are, so a placeholder keeps its name
// and its place in the tree.
void trSynObject::TakeDataOf(const trSynObject& other) {
  Kind = other.Kind;
  Phase = other.Phase;
  Binding = other.Binding;
  Params = other.Params;
  Value = other.Value;
  Description = other.Description;
  FileName = other.FileName;
  StartPos = other.StartPos;
  EndPos = other.EndPos;
  BodyStart = other.BodyStart;
  BodyEnd = other.BodyEnd;
  NamePos = other.NamePos;
}

namespace {

// Lists shorter than this are scanned rather than indexed.
constexpr size_t kIndexFrom = 12;

// A child matches only when its bnMember-ness equals the requested side, its kind passes the
// optional function filter, and its name is equal with letter case respected.
bool Matches(const trSynObject& child, const QString& name, bool member, bool functionsOnly) {
  return (child.Binding == bnMember) == member && (!functionsOnly || IsFunctionKind(child.Kind)) &&
         child.Name == name;
}

}  // namespace

// Each side maps a name to the position of its first child. Later duplicates and unnamed children
// are skipped. The fields are mutable so that a const lookup can build the index.
void trSynObject::BuildIndex() const {
  FLocalIndex.clear();
  FMemberIndex.clear();
  for (size_t i = 0; i < Children.size(); ++i) {
    const trSynObject& child = *Children[i];
    if (child.Name.isEmpty()) continue;
    QHash<QString, int>& index = child.Binding == bnMember ? FMemberIndex : FLocalIndex;
    if (!index.contains(child.Name)) index.insert(child.Name, int(i));
  }
  FIndexed = true;
}

// Below twelve children, the scan starts at 0. Otherwise the index gives the first child of that
// name on the requested side, and a name missing from it returns none at once. For example, with a
// variable "x" at 3 and a function "x" at 7 and functionsOnly set, the index gives 3, the scan
// rejects 3 by kind and returns 7.
trSynObject* trSynObject::Find(const QString& name, bool member, bool functionsOnly) const {
  size_t from = 0;
  if (Children.size() >= kIndexFrom) {
    if (!FIndexed) BuildIndex();
    const QHash<QString, int>& index = member ? FMemberIndex : FLocalIndex;
    const auto it = index.constFind(name);
    if (it == index.constEnd()) return nullptr;
    from = size_t(*it);
  }
  // From the first of that name on: rarely a function follows a variable of the same name.
  for (size_t i = from; i < Children.size(); ++i)
    if (Matches(*Children[i], name, member, functionsOnly)) return Children[i].get();
  return nullptr;
}

trSynObject* trSynObject::FindLocal(const QString& name, bool functionsOnly) const {
  return Find(name, false, functionsOnly);
}

trSynObject* trSynObject::FindMember(const QString& name, bool functionsOnly) const {
  return Find(name, true, functionsOnly);
}

// When both sides match, the one standing earlier in Children is returned. The result is therefore
// the first child of that name whatever its binding.
trSynObject* trSynObject::FindAny(const QString& name) const {
  trSynObject* local = FindLocal(name);
  trSynObject* member = FindMember(name);
  if (!local || !member) return local ? local : member;
  for (const auto& child : Children)
    if (child.get() == local || child.get() == member) return child.get();
  return nullptr;
}

// The position is taken before push_back, so it equals the new child's index. Only the first child
// of a name enters the index, as in BuildIndex. While the list is not yet indexed nothing is
// recorded here, and BuildIndex picks the child up later.
trSynObject* trSynObject::AddChild(std::unique_ptr<trSynObject> child) {
  trSynObject* added = child.get();
  const int position = int(Children.size());
  Children.push_back(std::move(child));
  if (FIndexed && !added->Name.isEmpty()) {
    QHash<QString, int>& index = added->Binding == bnMember ? FMemberIndex : FLocalIndex;
    if (!index.contains(added->Name)) index.insert(added->Name, position);
  }
  return added;
}

const trSynObject* FindVisible(const TSynTree& tree, const trSynObject* scope, const QString& name,
                               bool functionsOnly) {
  // A null s stands for the root, and the exit check comes after the root lookup, so the root is
  // searched exactly once. For a function declared at top level, its own children are searched,
  // then the root, then the loop stops.
  for (const trSynObject* s = scope;; s = s->DeclScope) {
    if (const trSynObject* found = (s ? *s : tree.Root()).FindLocal(name, functionsOnly)) return found;
    if (!s) return nullptr;
  }
}

const trSynObject* ThisObject(const trSynObject* scope) {
  const trSynObject* target = scope;
  while (target && target->IsAnonymous() && target->Kind != okObject) target = target->Container;
  const trSynObject* owner = target ? target->Container : nullptr;
  // For example, a method m in object literal o gives o, and a method in C.prototype gives C. A
  // plain function whose container is anonymous and not an object stays itself.
  if (owner && (!owner->IsAnonymous() || owner->Kind == okObject)) {
    target = owner;  // a method: its object
    if (target->Name == u"prototype" && target->Container) target = target->Container;
  }
  return target;
}
