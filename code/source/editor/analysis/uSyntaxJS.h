#pragma once
// The JavaScript analyzer: builds declaration trees (uJsReader.h) and answers
// the four queries on them.
//
// Completion ("qkComplete") takes the word before the caret:
//   ""  or "pa"        names visible at the caret, nearest scope first, then
//                      each enclosing scope, then the top level; a name
//                      hidden by a nearer one of the same name is left out
//   "a.b." or "a.b.pa" the members of a.b
// A final partial word keeps only the names that start with it (letter case
// ignored). "this." offers the members of the object "this" stands for and
// of its prototype; a variable holding "new C(...)" offers those of C too.
#include "editor/analysis/uSyntaxCustom.h"

class TSyntaxJS : public TSyntaxCustom {
 public:
  // The innermost body that holds the offset (a caret just after "{" or
  // just before "}" is inside).
  const trSynObject* FindScope(int offset, const TSynTree& tree) const override;
  const trSynObject* ResolveChain(TQueryKind kind, const QString& dotted, const TSynTree& tree,
                                  const trSynObject* scope) const override;
  void Parse(QStringView text, TSynTree& tree, const QString& fileName) const override;
  void Query(TQueryKind kind, const QString& text, TSynResults& results, const TSynTree& tree,
             const trSynObject* scope) const override;
};
