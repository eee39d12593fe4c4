#include "editor/analysis/uSynObject.h"

namespace {

quint8 PlainKind(quint8 kind) { return kind & 0x7F; }

}  // namespace

QString KindTypeWord(quint8 kind) {
  switch (PlainKind(kind)) {
    case okVariable: return QStringLiteral("变量");
    case okObject: return QStringLiteral("对象");
    case okFunction:
    case okFunctionValue: return QStringLiteral("函数");
    case okParameter: return QStringLiteral("函数参数");
    case okKeyword: return QStringLiteral("语法关键字");
    case okTemplate: return QStringLiteral("代码完成");
    case okUnknown: return QStringLiteral("未知");
    default: return QString();
  }
}

int KindImageIndex(quint8 kind) {
  switch (PlainKind(kind)) {
    case okVariable: return 3;
    case okObject: return 4;
    case okFunction:
    case okFunctionValue: return 1;
    case okParameter: return 2;
    case okKeyword: return 5;
    case okTemplate: return 6;
    case okUnknown: return 7;
    default: return -1;
  }
}

QString KindPlainWord(quint8 kind) {
  switch (PlainKind(kind)) {
    case okVariable: return QStringLiteral("variable");
    case okObject: return QStringLiteral("object");
    case okFunction:
    case okFunctionValue: return QStringLiteral("function");
    case okParameter: return QStringLiteral("parameter");
    case okKeyword: return QStringLiteral("keyword");
    case okTemplate: return QStringLiteral("template");
    case okUnknown: return QStringLiteral("unknown");
    default: return QString();
  }
}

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

trSynObject* trSynObject::FindIndexed(const QHash<QString, int>& index, const QString& name,
                                      bool member, bool functionsOnly) const {
  const auto it = index.constFind(name);
  if (it == index.constEnd()) return nullptr;
  trSynObject* first = Children[*it].get();
  if (!functionsOnly || IsFunctionKind(first->Kind)) return first;
  // Rare: a function declared after a variable of the same name.
  for (size_t i = *it + 1; i < Children.size(); ++i) {
    trSynObject* child = Children[i].get();
    if (child->Name == name && (child->Binding == bnMember) == member && IsFunctionKind(child->Kind))
      return child;
  }
  return nullptr;
}

trSynObject* trSynObject::FindLocal(const QString& name, bool functionsOnly) const {
  return FindIndexed(FLocalIndex, name, false, functionsOnly);
}

trSynObject* trSynObject::FindMember(const QString& name, bool functionsOnly) const {
  return FindIndexed(FMemberIndex, name, true, functionsOnly);
}

trSynObject* trSynObject::FindAny(const QString& name) const {
  const auto local = FLocalIndex.constFind(name);
  const auto member = FMemberIndex.constFind(name);
  int best = -1;
  if (local != FLocalIndex.constEnd()) best = *local;
  if (member != FMemberIndex.constEnd() && (best < 0 || *member < best)) best = *member;
  return best < 0 ? nullptr : Children[best].get();
}

trSynObject* trSynObject::AddChild(std::unique_ptr<trSynObject> child) {
  trSynObject* added = child.get();
  const int position = int(Children.size());
  Children.push_back(std::move(child));
  if (!added->Name.isEmpty()) {
    QHash<QString, int>& index = added->Binding == bnMember ? FMemberIndex : FLocalIndex;
    if (!index.contains(added->Name)) index.insert(added->Name, position);
  }
  return added;
}

const trSynObject* FindVisible(const TSynTree& tree, const trSynObject* scope, const QString& name,
                               bool functionsOnly) {
  for (const trSynObject* s = scope;; s = s->DeclScope) {
    if (const trSynObject* found = (s ? *s : tree.Root()).FindLocal(name, functionsOnly)) return found;
    if (!s) return nullptr;
  }
}

const trSynObject* ThisObject(const trSynObject* scope) {
  const trSynObject* target = scope;
  while (target && target->IsAnonymous()) target = target->Container;
  while (target && target->Container && !target->Container->IsAnonymous()) target = target->Container;
  return target;
}
