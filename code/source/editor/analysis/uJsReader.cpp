#include "editor/analysis/uJsReader.h"

#include <algorithm>

#include "editor/analysis/uJsTokenView.h"

namespace {

using TKind = TJsTokenKind;

// Bodies and groups nested deeper than this are skipped, so that crafted
// input ("{{{{..." a million times) cannot exhaust the stack.
constexpr int kMaxNesting = 120;
// Longer dotted names are not read as declarations (each link would be a
// level of the tree).
constexpr int kMaxChain = 32;

// How far an expression reaches.
struct TScanMode {
  bool StopAtComma = false;  // a "," ends it (declarator lists, object members)
  bool LineBreaks = false;   // a line break ends it where the statement may end
  bool Dry = false;          // only find the end; create no objects
};

constexpr TScanMode kStatement{false, true, false};
constexpr TScanMode kGroup{false, false, false};

// A function's parts: parameters and body, as token indexes.
struct THead {
  int NameTok = -1;
  int ParamOpen = -1;   // "(" of the parameter list
  int ParamTok = -1;    // the one parameter of "x => ..."
  int Arrow = -1;       // "=>"
  int BodyOpen = -1;    // "{" of the body
  int ExprBegin = -1;   // expression body of an arrow function: [ExprBegin, ExprEnd)
  int ExprEnd = -1;
  int Next = 0;         // token after the function
};

// The value side of a declaration, read before the object is placed.
struct TValue {
  quint8 Kind = okVariable;
  THead Head;            // functions and classes
  bool IsClass = false;
  int ObjectOpen = -1;   // "{" of an object literal
  QString Value;
  int End = 0;           // terminator token (not consumed)
};

class TReader : private TJsTokenView {
 public:
  TReader(QStringView text, const QString& file, TSynTree& tree)
      : TJsTokenView(text), FFile(file), FTree(tree) {}

  void Run() { ReadStatements(0, N(), nullptr); }

 private:
  // Comments at the start of a body, before its first token; else those just
  // above the declaration that begins at token `start`.
  QString DescriptionFor(int start, int bodyOpen) const {
    if (bodyOpen >= 0) {
      const int first = std::min(bodyOpen + 1, N());
      const QString inside = CommentsBetween(EndOf(bodyOpen), Pos(std::min(first, GroupEnd(bodyOpen))));
      if (!inside.isEmpty()) return inside;
    }
    const int from = start > 0 ? EndOf(start - 1) : 0;
    return CommentsBetween(from, Pos(start));
  }

  // ---- placing objects -------------------------------------------------------
  std::unique_ptr<trSynObject> NewObject(quint8 kind, quint8 binding, int startTok, int nameTok) const {
    auto object = std::make_unique<trSynObject>();
    object->Kind = kind;
    object->Binding = binding;
    object->FileName = FFile;
    object->StartPos = Pos(startTok);
    object->EndPos = object->StartPos;
    object->NamePos = Pos(nameTok >= 0 ? nameTok : startTok);
    if (nameTok >= 0) object->Name = Word(nameTok).toString();
    return object;
  }

  trSynObject& Holder(trSynObject* scope) { return scope ? *scope : FTree.Root(); }

  trSynObject* AddTo(trSynObject* container, trSynObject* declScope, std::unique_ptr<trSynObject> object) {
    object->Container = container;
    object->DeclScope = declScope;
    return Holder(container).AddChild(std::move(object));
  }

  // A declaration that was dropped (a name declared twice) still has a body
  // in which code is written: an anonymous object keeps its scope.
  trSynObject* StandIn(trSynObject* parent, std::unique_ptr<trSynObject> decl) {
    if (!decl->HasBody() && decl->Kind != okObject) return nullptr;
    decl->Value = decl->Name;
    decl->Name.clear();
    decl->Binding = bnLocal;
    return AddTo(parent, parent, std::move(decl));
  }

  // Places a declaration of a plain name. Local names (declared with a word,
  // parameters, nested functions) belong to their own body and may shadow an
  // outer name; a plain assignment to a name that is not visible makes a
  // global. The first declaration of a name wins; a placeholder takes the
  // data of the declaration. Returns the object whose body is to be read.
  trSynObject* PlaceName(trSynObject* parent, std::unique_ptr<trSynObject> decl) {
    const bool local = decl->Binding == bnLocal;
    trSynObject* found = local ? Holder(parent).FindLocal(decl->Name) : FindVisible(FTree, parent, decl->Name);
    if (found) return Merge(found, parent, std::move(decl));
    return AddTo(local ? parent : nullptr, parent, std::move(decl));
  }

  trSynObject* PlaceMember(trSynObject* container, trSynObject* parent, std::unique_ptr<trSynObject> decl) {
    decl->Binding = bnMember;
    if (trSynObject* found = container->FindMember(decl->Name)) return Merge(found, parent, std::move(decl));
    return AddTo(container, parent, std::move(decl));
  }

  // A second declaration of a name: a placeholder takes its data; a
  // variable declared without a value takes the value it is given later
  // ("var f; ... f = function(a) {}") but stays where it was declared.
  // Anything else keeps its first declaration.
  trSynObject* Merge(trSynObject* found, trSynObject* parent, std::unique_ptr<trSynObject> decl) {
    if (found->Kind == okUnknown) {
      found->TakeDataOf(*decl);
      return found;
    }
    const bool bare = found->Kind == okVariable && found->Value.isEmpty() && found->Binding != bnMember;
    if (bare && (decl->Kind != okVariable || !decl->Value.isEmpty())) {
      const quint8 binding = found->Binding;
      const qint32 start = found->StartPos, name = found->NamePos;
      found->TakeDataOf(*decl);
      found->Binding = binding;
      found->StartPos = start;
      found->NamePos = name;
      return found;
    }
    return StandIn(parent, std::move(decl));
  }

  // Places a declaration of a dotted name ("a.b.c", "this.x"); missing
  // links of the chain become placeholders.
  trSynObject* PlaceChain(trSynObject* parent, QStringList parts, std::unique_ptr<trSynObject> decl) {
    // Properties of the global object are globals.
    if (parts.size() > 1 && (parts[0] == u"window" || parts[0] == u"globalThis")) parts.removeFirst();
    trSynObject* current = nullptr;
    if (parts[0] == u"this") {
      current = ThisObject(parent);
      // In a callback "this" is whatever the caller makes it: unknown.
      if (!current && parent) return StandIn(parent, std::move(decl));
      parts.removeFirst();
    }
    if (parts.isEmpty()) return nullptr;
    if (parts.size() == 1 && !current) {
      decl->Name = parts[0];
      decl->Binding = bnGlobal;
      return PlaceName(parent, std::move(decl));
    }
    if (!current) {
      current = FindVisible(FTree, parent, parts[0]);
      if (!current) {
        auto holder = NewObject(okUnknown, bnGlobal, -1, -1);
        holder->StartPos = holder->NamePos = decl->StartPos;
        holder->EndPos = decl->StartPos;
        holder->Name = parts[0];
        current = AddTo(nullptr, parent, std::move(holder));
      }
      parts.removeFirst();
    }
    for (int i = 0; i + 1 < parts.size(); ++i) {
      trSynObject* next = current->FindMember(parts[i]);
      if (!next) {
        auto holder = NewObject(okUnknown, bnMember, -1, -1);
        holder->StartPos = holder->NamePos = holder->EndPos = decl->StartPos;
        holder->Name = parts[i];
        next = AddTo(current, parent, std::move(holder));
      }
      current = next;
    }
    decl->Name = parts.last();
    return PlaceMember(current, parent, std::move(decl));
  }

  trSynObject* AddAnonymous(trSynObject* parent, quint8 kind, int startTok) {
    auto object = NewObject(kind, bnLocal, startTok, -1);
    return AddTo(parent, parent, std::move(object));
  }

  // Only object literals that hold code are worth keeping as anonymous
  // objects. (One that holds none was never referred to while read.)
  static bool HoldsCode(const trSynObject* object) {
    for (const auto& child : object->Children)
      if (IsFunctionKind(child->Kind) || child->IsAnonymous() || (child->Kind == okObject && HoldsCode(child.get())))
        return true;
    return false;
  }

  // ---- functions -------------------------------------------------------------
  QString ParamText(const THead& head) const {
    if (head.ParamTok >= 0) return Word(head.ParamTok).toString();
    if (head.ParamOpen < 0) return QString();
    return JoinTokens(head.ParamOpen + 1, GroupEnd(head.ParamOpen));
  }

  // Names bound by a parameter list or a destructuring pattern
  // ("{a, b: c, d = f(x), ...e}" binds a, c, d and e); default values are
  // skipped.
  void CollectBoundNames(int begin, int end, std::vector<int>& names, int nesting = 0) const {
    for (int i = begin; i < end;) {
      if (Sym(i, u"=")) {
        ++i;
        while (i < end && !Sym(i, u",")) i = IsOpener(i) ? AfterGroup(i) : i + 1;
      } else if (Sym(i, u"{") || Sym(i, u"[")) {
        if (nesting < 16) CollectBoundNames(i + 1, GroupEnd(i), names, nesting + 1);
        i = AfterGroup(i);
      } else {
        if (IsName(i) && !Sym(i + 1, u":")) names.push_back(i);
        ++i;
      }
    }
  }

  std::vector<int> BoundNames(int begin, int end) const {
    std::vector<int> names;
    CollectBoundNames(begin, end, names);
    return names;
  }

  void AddParameters(trSynObject* function, const THead& head) {
    std::vector<int> names;
    if (head.ParamTok >= 0) names.push_back(head.ParamTok);
    else if (head.ParamOpen >= 0) names = BoundNames(head.ParamOpen + 1, GroupEnd(head.ParamOpen));
    for (int tok : names) {
      const QString name = Word(tok).toString();
      if (function->FindLocal(name)) continue;
      auto parameter = NewObject(okParameter, bnLocal, -1, tok);
      parameter->StartPos = function->StartPos;
      parameter->EndPos = function->EndPos;
      AddTo(function, function, std::move(parameter));
    }
  }

  // Body positions of a function or class from its head.
  void SetBody(trSynObject* object, const THead& head) const {
    if (head.BodyOpen >= 0) {
      object->BodyStart = object->EndPos = Pos(head.BodyOpen);
      const int close = GroupEnd(head.BodyOpen);
      object->BodyEnd = close < N() ? Pos(close) : int(Text().size());
    } else if (head.ExprBegin >= 0 && head.ExprEnd > head.ExprBegin) {
      object->BodyStart = object->EndPos = Pos(head.Arrow);
      object->BodyEnd = EndOf(head.ExprEnd - 1);
    }
  }

  void ReadFunctionBody(trSynObject* function, const THead& head) {
    AddParameters(function, head);
    if (FDepth >= kMaxNesting) return;
    ++FDepth;
    if (head.BodyOpen >= 0) ReadStatements(head.BodyOpen + 1, GroupEnd(head.BodyOpen), function);
    else if (head.ExprBegin >= 0) ScanExpression(head.ExprBegin, head.ExprEnd, function, kGroup);
    --FDepth;
  }

  // At "function": [*] [name] (params) {body}.
  THead FunctionHead(int i) const {
    THead head;
    int k = i + 1;
    if (Sym(k, u"*")) ++k;
    if (IsName(k)) head.NameTok = k++;
    if (Sym(k, u"(")) {
      head.ParamOpen = k;
      k = AfterGroup(k);
    }
    if (Sym(k, u"{")) {
      head.BodyOpen = k;
      k = AfterGroup(k);
    }
    head.Next = std::max(k, i + 1);
    return head;
  }

  bool IsArrowStart(int i) const {
    if (IsName(i)) return Sym(i + 1, u"=>");
    return Sym(i, u"(") && IsClosed(i) && Sym(AfterGroup(i), u"=>");
  }

  // At the parameter or "(" of an arrow function; the expression body ends
  // where the enclosing expression would end.
  THead ArrowHead(int i, int end, TScanMode mode) {
    THead head;
    if (IsName(i)) {
      head.ParamTok = i;
      head.Arrow = i + 1;
    } else {
      head.ParamOpen = i;
      head.Arrow = AfterGroup(i);
    }
    const int body = head.Arrow + 1;
    if (Sym(body, u"{")) {
      head.BodyOpen = body;
      head.Next = AfterGroup(body);
    } else {
      mode.Dry = true;
      head.ExprBegin = body;
      head.ExprEnd = ScanExpression(body, end, nullptr, mode);
      head.Next = head.ExprEnd;
    }
    return head;
  }

  // At "class": [name] [extends ...] {body}. Returns the head with BodyOpen.
  THead ClassHead(int i, int end, QString* heritage) const {
    THead head;
    int k = i + 1;
    if (IsName(k)) head.NameTok = k++;
    const int from = k;
    while (k < end && !Sym(k, u"{")) k = IsOpener(k) ? AfterGroup(k) : k + 1;
    if (heritage && k > from) *heritage = JoinTokens(from, k);
    if (Sym(k, u"{")) {
      head.BodyOpen = k;
      k = AfterGroup(k);
    }
    head.Next = std::max(k, i + 1);
    return head;
  }

  // Members of a class body: methods, accessors, fields; the constructor's
  // parameters become the class's.
  void ReadClassBody(trSynObject* cls, int open) {
    if (FDepth >= kMaxNesting) return;
    ++FDepth;
    const int end = GroupEnd(open);
    int k = open + 1;
    while (k < end) {
      const int start = k;
      if (Sym(k, u";")) {
        ++k;
        continue;
      }
      if (Ident(k, u"static") && Sym(k + 1, u"{")) {  // static initialisation block
        ReadStatements(k + 2, GroupEnd(k + 1), cls);
        k = AfterGroup(k + 1);
        continue;
      }
      const int next = ReadKeyedMember(cls, start, end, {false, true, false});
      k = next < 0 ? start + 1 : next;
      if (Sym(k, u";")) ++k;
      if (k <= start) k = start + 1;
    }
    --FDepth;
  }

  // A member of a class or object literal at `start`: modifiers, key, then
  // the member. -1 when there is no key.
  int ReadKeyedMember(trSynObject* container, int start, int end, TScanMode mode) {
    int k = SkipMemberModifiers(start, end);
    const int key = k;
    const bool named = !KeyName(k).isNull();
    if (named) ++k;
    else if (Sym(k, u"[")) k = AfterGroup(k);
    else return -1;
    return ReadMember(container, start, named ? key : -1, k, end, mode);
  }

  // Words in front of a member name: static, async, get, set, "*".
  int SkipMemberModifiers(int k, int end) const {
    while (k + 1 < end && (Ident(k, u"static") || Ident(k, u"async") || Ident(k, u"get") ||
                           Ident(k, u"set") || Ident(k, u"accessor") || Sym(k, u"*"))) {
      if (Sym(k, u"*")) {
        ++k;
        continue;
      }
      const int next = k + 1;
      if (Sym(next, u"(") || Sym(next, u"=") || Sym(next, u";") || Sym(next, u"}") || Sym(next, u",") ||
          Sym(next, u":") || LineBreakBefore(next))
        break;
      ++k;
    }
    return k;
  }

  // The name of a property key token: a word, a number, or a quoted string
  // without its quotes; null when the token is none of these.
  QString KeyName(int k) const {
    if (IsPropertyName(k) || (k < N() && Tok(k).Kind == TKind::Number)) return Word(k).toString();
    if (k < N() && Tok(k).Kind == TKind::String && Tok(k).Len >= 2)
      return Word(k).mid(1, Tok(k).Len - 2).toString();
    return QString();
  }

  // After a member's key (class or object literal): a method, a value after
  // ":" or "=", or a bare name. keyTok is -1 for a computed key, whose
  // method body is still read. Returns the token after the member.
  int ReadMember(trSynObject* container, int start, int keyTok, int k, int end, TScanMode mode) {
    auto make = [&](quint8 kind) {
      auto decl = NewObject(kind, bnMember, start, keyTok);
      if (keyTok >= 0) decl->Name = KeyName(keyTok);
      return decl;
    };
    if (Sym(k, u"(")) {
      THead head;
      head.ParamOpen = k;
      k = AfterGroup(k);
      if (Sym(k, u"{")) {
        head.BodyOpen = k;
        k = AfterGroup(k);
      }
      head.Next = k;
      auto decl = make(okFunctionValue);
      decl->Params = ParamText(head);
      decl->Description = DescriptionFor(start, head.BodyOpen);
      SetBody(decl.get(), head);
      if (decl->Name == u"constructor" && container->Params.isEmpty()) container->Params = decl->Params;
      trSynObject* placed = keyTok >= 0 ? PlaceMember(container, container, std::move(decl))
                                        : StandIn(container, std::move(decl));
      if (placed) ReadFunctionBody(placed, head);
      return k;
    }
    if ((Sym(k, u":") || Sym(k, u"=")) && keyTok < 0) return ScanExpression(k + 1, end, container, mode);
    if (Sym(k, u":") || Sym(k, u"=")) {
      TValue value = ReadValue(k + 1, end, container, mode);
      auto decl = make(value.Kind);
      PlaceValue(container, container, std::move(decl), value, start, true);
      return value.End;
    }
    if (keyTok >= 0 && (k >= end || Sym(k, u",") || Sym(k, u";") || LineBreakBefore(k))) {
      auto decl = make(okVariable);
      if (mode.StopAtComma) decl->Value = decl->Name;  // shorthand "{a, b}"
      PlaceMember(container, container, std::move(decl));
      return k;
    }
    return ScanExpression(k, end, container, mode);
  }

  // Members of an object literal body.
  void ReadObjectBody(trSynObject* object, int open) {
    if (FDepth >= kMaxNesting) return;
    ++FDepth;
    const int end = GroupEnd(open);
    const TScanMode mode{true, false, false};
    int k = open + 1;
    while (k < end) {
      const int start = k;
      if (Sym(k, u",")) {
        ++k;
        continue;
      }
      if (Sym(k, u"...")) {
        k = ScanExpression(k + 1, end, object, mode);
        continue;
      }
      const int next = ReadKeyedMember(object, start, end, mode);
      k = next < 0 ? ScanExpression(start, end, object, mode) : next;
      if (k <= start) k = start + 1;
    }
    --FDepth;
  }

  // ---- values ----------------------------------------------------------------
  // The value after "=" or ":" up to the end of the expression.
  TValue ReadValue(int i, int end, trSynObject* parent, TScanMode mode) {
    TValue value;
    int k = i;
    if (Ident(k, u"async") && !LineBreakBefore(k + 1) && (Res(k + 1, u"function") || IsArrowStart(k + 1))) ++k;
    if (Res(k, u"function")) {
      value.Kind = okFunctionValue;
      value.Head = FunctionHead(k);
      k = value.Head.Next;
    } else if (IsArrowStart(k)) {
      value.Kind = okFunctionValue;
      value.Head = ArrowHead(k, end, mode);
      k = value.Head.Next;
    } else if (Sym(k, u"{")) {
      value.Kind = okObject;
      value.ObjectOpen = k;
      k = AfterGroup(k);
    } else if (Res(k, u"class")) {
      value.Kind = okFunction;
      value.IsClass = true;
      value.Head = ClassHead(k, end, &value.Value);
      k = value.Head.Next;
    }
    if (value.Kind == okVariable) {
      value.End = ScanExpression(k, end, parent, mode);
      value.Value = JoinTokens(i, value.End);
    } else {
      value.End = ScanExpression(k, end, parent, mode, true);
    }
    return value;
  }

  // Fills a declaration from its value, places it (as a member or by name)
  // and reads its body.
  void PlaceValue(trSynObject* container, trSynObject* parent, std::unique_ptr<trSynObject> decl,
                  const TValue& value, int start, bool member, const QStringList& chain = {}) {
    decl->Kind = value.Kind;
    int bodyOpen = value.ObjectOpen >= 0 ? value.ObjectOpen : value.Head.BodyOpen;
    if (IsFunctionKind(value.Kind) || value.Kind == okObject) {
      decl->Params = value.IsClass ? QString() : ParamText(value.Head);
      if (value.IsClass) decl->Value = value.Value;
      SetBody(decl.get(), value.Head);
      if (value.ObjectOpen >= 0) {
        decl->BodyStart = decl->EndPos = Pos(value.ObjectOpen);
        const int close = GroupEnd(value.ObjectOpen);
        decl->BodyEnd = close < N() ? Pos(close) : int(Text().size());
      }
      decl->Description = DescriptionFor(start, bodyOpen);
    } else {
      decl->Value = value.Value;
      decl->EndPos = Pos(value.End);
      decl->Description = DescriptionFor(start, -1);
    }
    trSynObject* placed = member ? PlaceMember(container, parent, std::move(decl))
                          : chain.isEmpty() ? PlaceName(parent, std::move(decl))
                                            : PlaceChain(parent, chain, std::move(decl));
    if (!placed) return;
    if (value.ObjectOpen >= 0) ReadObjectBody(placed, value.ObjectOpen);
    else if (value.IsClass) {
      if (value.Head.BodyOpen >= 0) ReadClassBody(placed, value.Head.BodyOpen);
    } else if (IsFunctionKind(value.Kind)) ReadFunctionBody(placed, value.Head);
  }

  // ---- expressions -------------------------------------------------------------
  // Whether a line break before token j ends the statement: not after an
  // operator or an opening bracket, nor before one that continues the line.
  bool EndsAtLineBreak(int j) const {
    if (j <= 0) return true;
    const QStringView prev = Word(j - 1);
    if (Tok(j - 1).Kind == TKind::Symbol &&
        !(TextIs(prev, u")") || TextIs(prev, u"]") || TextIs(prev, u"}") || TextIs(prev, u"++") || TextIs(prev, u"--")))
      return false;
    if (Tok(j - 1).Kind == TKind::Reserved &&
        (TextIs(prev, u"new") || TextIs(prev, u"typeof") || TextIs(prev, u"in") || TextIs(prev, u"instanceof") || TextIs(prev, u"delete") ||
         TextIs(prev, u"void")))
      return false;
    const QStringView next = Word(j);
    if (Tok(j).Kind == TKind::Symbol)
      return TextIs(next, u"(") || TextIs(next, u"[") || TextIs(next, u"{") || TextIs(next, u"}") || TextIs(next, u")") || TextIs(next, u"]") ||
             TextIs(next, u"!") || TextIs(next, u"~") || TextIs(next, u"++") || TextIs(next, u"--") || TextIs(next, u";");
    return !(Tok(j).Kind == TKind::Reserved && (TextIs(next, u"in") || TextIs(next, u"instanceof")));
  }

  // Walks an expression from i; functions, classes and object literals in it
  // become anonymous objects of `parent` (unless dry). Returns the index of
  // the token that ends it (not consumed) or `end`. With `checkFirst` a line
  // break before the first token may end it already.
  int ScanExpression(int i, int end, trSynObject* parent, TScanMode mode, bool checkFirst = false) {
    int j = i;
    while (j < end) {
      const TJsToken& t = Tok(j);
      if (mode.LineBreaks && t.LineBreakBefore && (j > i || checkFirst) && EndsAtLineBreak(j)) return j;
      if (t.Kind == TKind::Symbol) {
        const QStringView w = Word(j);
        if (TextIs(w, u";") && (mode.LineBreaks || mode.StopAtComma)) return j;
        if (TextIs(w, u",") && mode.StopAtComma) return j;
        if (TextIs(w, u"(") && IsArrowStart(j)) {
          j = ReadAnonymousArrow(j, end, parent, mode);
        } else if (TextIs(w, u"(") || TextIs(w, u"[")) {
          j = ScanGroup(j, parent, mode.Dry);
        } else if (TextIs(w, u"{")) {
          j = mode.Dry ? AfterGroup(j) : ReadAnonymousObject(j, parent);
        } else {
          ++j;
        }
        continue;
      }
      if (t.Kind == TKind::Reserved && TextIs(Word(j), u"function")) {
        const THead head = FunctionHead(j);
        if (!mode.Dry) ReadAnonymousFunction(j, head, parent);
        j = head.Next;
        continue;
      }
      if (t.Kind == TKind::Reserved && TextIs(Word(j), u"class")) {
        const THead head = ClassHead(j, end, nullptr);
        if (!mode.Dry && head.BodyOpen >= 0) {
          trSynObject* cls = AddAnonymous(parent, okFunction, j);
          SetBody(cls, head);
          ReadClassBody(cls, head.BodyOpen);
        }
        j = head.Next;
        continue;
      }
      if (t.Kind == TKind::Identifier && IsArrowStart(j)) {
        j = ReadAnonymousArrow(j, end, parent, mode);
        continue;
      }
      ++j;
    }
    return end;
  }

  int ScanGroup(int open, trSynObject* parent, bool dry) {
    if (!dry && FDepth < kMaxNesting) {
      ++FDepth;
      ScanExpression(open + 1, GroupEnd(open), parent, kGroup);
      --FDepth;
    }
    return AfterGroup(open);
  }

  void ReadAnonymousFunction(int start, const THead& head, trSynObject* parent) {
    trSynObject* function = AddAnonymous(parent, okFunctionValue, start);
    function->Params = ParamText(head);
    if (head.NameTok >= 0) function->Value = Word(head.NameTok).toString();
    SetBody(function, head);
    ReadFunctionBody(function, head);
  }

  int ReadAnonymousArrow(int i, int end, trSynObject* parent, TScanMode mode) {
    mode.StopAtComma = true;  // "f(x => x + 1, y)": the comma ends the arrow's body
    const THead head = ArrowHead(i, end, mode);
    if (!mode.Dry) ReadAnonymousFunction(i, head, parent);
    return head.Next;
  }

  int ReadAnonymousObject(int open, trSynObject* parent) {
    auto object = NewObject(okObject, bnLocal, open, -1);
    object->Container = object->DeclScope = parent;
    object->BodyStart = object->EndPos = Pos(open);
    object->BodyEnd = GroupEnd(open) < N() ? Pos(GroupEnd(open)) : int(Text().size());
    ReadObjectBody(object.get(), open);
    if (HoldsCode(object.get())) Holder(parent).AddChild(std::move(object));
    return AfterGroup(open);
  }

  // ---- statements --------------------------------------------------------------
  void ReadStatements(int begin, int end, trSynObject* parent) {
    int i = begin;
    while (i < end) {
      const int next = ReadStatement(i, end, parent);
      i = next > i ? next : i + 1;
    }
  }

  // The token after a statement whose expression ended at j.
  int Finish(int j, int end) const { return j < end && Sym(j, u";") ? j + 1 : j; }

  int ReadStatement(int i, int end, trSynObject* parent) {
    const TJsToken& t = Tok(i);
    const QStringView w = Word(i);
    if (t.Kind == TKind::Symbol) {
      if (TextIs(w, u";") || TextIs(w, u"}") || TextIs(w, u")") || TextIs(w, u"]")) return i + 1;
      if (TextIs(w, u"{")) return ReadBlock(i, parent);
    } else if (t.Kind == TKind::Reserved) {
      if (TextIs(w, u"function")) return ReadFunctionDeclaration(i, i, end, parent);
      if (TextIs(w, u"class")) return ReadClassDeclaration(i, i, end, parent);
      if (TextIs(w, u"var") || TextIs(w, u"const") || (TextIs(w, u"let") && (IsName(i + 1) || Sym(i + 1, u"[") || Sym(i + 1, u"{"))))
        return Finish(ReadDeclarations(i, i + 1, end, parent, kStatement), end);
      if (TextIs(w, u"import") && !Sym(i + 1, u"(") && !Sym(i + 1, u".")) return ReadImport(i, end, parent);
      if (TextIs(w, u"export")) return ReadExport(i, end, parent);
      if (TextIs(w, u"this")) return ReadAssignment(i, end, parent);
      if (TextIs(w, u"if") || TextIs(w, u"while") || TextIs(w, u"with") || TextIs(w, u"switch") || TextIs(w, u"for") || TextIs(w, u"catch")) {
        int k = i + 1;
        if (Ident(k, u"await")) ++k;
        if (!Sym(k, u"(")) return i + 1;
        if (TextIs(w, u"catch")) AddBoundNames(k + 1, GroupEnd(k), parent, k + 1);
        if (TextIs(w, u"for") && (Res(k + 1, u"var") || Res(k + 1, u"let") || Res(k + 1, u"const"))) {
          const int rest = ReadDeclarations(k + 1, k + 2, GroupEnd(k), parent, {false, false, false});
          ScanExpression(rest, GroupEnd(k), parent, kGroup);
          return AfterGroup(k);
        }
        return ScanGroup(k, parent, false);
      }
      if (TextIs(w, u"case")) {
        int k = i + 1;
        while (k < end && !Sym(k, u":")) k = IsOpener(k) ? AfterGroup(k) : k + 1;
        return std::min(k + 1, end);
      }
      if (TextIs(w, u"default")) return Sym(i + 1, u":") ? i + 2 : i + 1;
      if (TextIs(w, u"else") || TextIs(w, u"do") || TextIs(w, u"try") || TextIs(w, u"finally") || TextIs(w, u"break") || TextIs(w, u"continue") ||
          TextIs(w, u"debugger"))
        return i + 1;
    } else if (t.Kind == TKind::Identifier) {
      if (TextIs(w, u"async") && Res(i + 1, u"function") && !LineBreakBefore(i + 1))
        return ReadFunctionDeclaration(i, i + 1, end, parent);
      if (Sym(i + 1, u":")) return i + 2;  // label
      return ReadAssignment(i, end, parent);
    }
    return Finish(ScanExpression(i, end, parent, kStatement), end);
  }

  int ReadBlock(int open, trSynObject* parent) {
    if (FDepth < kMaxNesting) {
      ++FDepth;
      ReadStatements(open + 1, GroupEnd(open), parent);
      --FDepth;
    }
    return AfterGroup(open);
  }

  // start: the statement's first token ("export", "async" or "function").
  int ReadFunctionDeclaration(int start, int i, int end, trSynObject* parent) {
    const THead head = FunctionHead(i);
    if (head.NameTok < 0 || head.ParamOpen < 0) return Finish(ScanExpression(start, end, parent, kStatement), end);
    auto decl = NewObject(okFunction, parent ? bnLocal : bnGlobal, start, head.NameTok);
    decl->Params = ParamText(head);
    decl->Description = DescriptionFor(start, head.BodyOpen);
    SetBody(decl.get(), head);
    if (trSynObject* placed = PlaceName(parent, std::move(decl))) ReadFunctionBody(placed, head);
    return head.Next;
  }

  int ReadClassDeclaration(int start, int i, int end, trSynObject* parent) {
    QString heritage;
    const THead head = ClassHead(i, end, &heritage);
    if (head.NameTok < 0) return Finish(ScanExpression(start, end, parent, kStatement), end);
    auto decl = NewObject(okFunction, bnLocal, start, head.NameTok);
    decl->Value = heritage;
    decl->Description = DescriptionFor(start, head.BodyOpen);
    SetBody(decl.get(), head);
    trSynObject* placed = PlaceName(parent, std::move(decl));
    if (placed && head.BodyOpen >= 0) ReadClassBody(placed, head.BodyOpen);
    return head.Next;
  }

  // Names of a destructuring pattern or a catch parameter as locals.
  void AddBoundNames(int begin, int end, trSynObject* parent, int startTok) {
    for (int tok : BoundNames(begin, end)) {
      auto decl = NewObject(okVariable, bnLocal, startTok, tok);
      PlaceName(parent, std::move(decl));
    }
  }

  // var/let/const declarators from i; returns the token that ended the list.
  int ReadDeclarations(int start, int i, int end, trSynObject* parent, TScanMode mode) {
    mode.StopAtComma = true;
    int j = i;
    bool first = true;
    while (j < end) {
      const int declStart = first ? start : j;
      first = false;
      if (IsName(j) || (j < end && Tok(j).Kind == TKind::Reserved && (TextIs(Word(j), u"await") || TextIs(Word(j), u"yield")))) {
        const int nameTok = j++;
        auto decl = NewObject(okVariable, bnLocal, declStart, nameTok);
        if (Sym(j, u"=")) {
          const TValue value = ReadValue(j + 1, end, parent, mode);
          PlaceValue(nullptr, parent, std::move(decl), value, declStart, false);
          j = value.End;
        } else {
          decl->Description = DescriptionFor(declStart, -1);
          PlaceName(parent, std::move(decl));
        }
      } else if (Sym(j, u"{") || Sym(j, u"[")) {
        AddBoundNames(j + 1, GroupEnd(j), parent, declStart);
        j = AfterGroup(j);
        if (Sym(j, u"=")) j = ScanExpression(j + 1, end, parent, mode);
      } else {
        return ScanExpression(j, end, parent, mode);
      }
      if (!Sym(j, u",")) return j;
      ++j;
    }
    return j;
  }

  // name = value, a.b.c = value, this.x = value; else an expression.
  int ReadAssignment(int i, int end, trSynObject* parent) {
    QStringList parts{Word(i).toString()};
    int j = i + 1;
    while (Sym(j, u".") && IsPropertyName(j + 1) && parts.size() < kMaxChain) {
      parts << Word(j + 1).toString();
      j += 2;
    }
    if (!Sym(j, u"=")) return Finish(ScanExpression(i, end, parent, kStatement), end);
    auto decl = NewObject(okVariable, parts.size() > 1 ? bnMember : bnGlobal, i, j - 1);
    const TValue value = ReadValue(j + 1, end, parent, {true, true, false});
    PlaceValue(nullptr, parent, std::move(decl), value, i, false, parts);
    int k = value.End;
    // "a = 1, b = 2": each is an assignment.
    if (Sym(k, u",") && k + 1 < end) {
      if (IsName(k + 1) || Res(k + 1, u"this")) return ReadAssignment(k + 1, end, parent);
      return Finish(ScanExpression(k + 1, end, parent, kStatement), end);
    }
    return Finish(k, end);
  }

  // import a, {b as c, d} from "m"; import * as ns from "m"
  int ReadImport(int i, int end, trSynObject* parent) {
    int j = i + 1;
    auto add = [&](int tok) {
      auto decl = NewObject(okVariable, bnLocal, i, tok);
      decl->Value = QStringLiteral("import");
      PlaceName(parent, std::move(decl));
    };
    if (IsName(j) && !Ident(j, u"from")) {
      add(j++);
      if (Sym(j, u",")) ++j;
    }
    if (Sym(j, u"*") && Ident(j + 1, u"as") && IsName(j + 2)) {
      add(j + 2);
      j += 3;
    } else if (Sym(j, u"{")) {
      const int close = GroupEnd(j);
      for (int k = j + 1; k < close; ++k)
        if (IsName(k) && (k + 1 >= close || Sym(k + 1, u","))) add(k);
      j = AfterGroup(j);
    }
    return Finish(ScanExpression(j, end, parent, kStatement, true), end);
  }

  int ReadExport(int i, int end, trSynObject* parent) {
    int j = i + 1;
    if (Res(j, u"default")) ++j;
    if (Res(j, u"function")) return ReadFunctionDeclaration(i, j, end, parent);
    if (Ident(j, u"async") && Res(j + 1, u"function")) return ReadFunctionDeclaration(i, j + 1, end, parent);
    if (Res(j, u"class")) return ReadClassDeclaration(i, j, end, parent);
    if (Res(j, u"var") || Res(j, u"let") || Res(j, u"const"))
      return Finish(ReadDeclarations(i, j + 1, end, parent, kStatement), end);
    if (Sym(j, u"{") || Sym(j, u"*")) {  // export {a, b} [from "m"]; export * from "m"
      int k = Sym(j, u"{") ? AfterGroup(j) : j + 1;
      return Finish(ScanExpression(k, end, nullptr, {false, true, true}, true), end);
    }
    return Finish(ScanExpression(j, end, parent, kStatement), end);
  }

  QString FFile;
  TSynTree& FTree;
  int FDepth = 0;
};

}  // namespace

void ReadJsTree(QStringView text, const QString& fileName, TSynTree& tree) {
  tree.Clear();
  TReader(text, fileName, tree).Run();
}
