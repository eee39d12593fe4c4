#pragma once
// Builds the declaration tree of one JavaScript text. It reads statement by
// statement, as a forgiving reader rather than a validating parser: what it
// does not understand is skipped to the end of the statement, so broken,
// unfinished or unusual code still gives a tree of everything it could read.
//
// What becomes an object:
//   var/let/const names (destructured names too), imports,
//   class declarations, functions declared inside a function  -> bnLocal of the body
//   function declarations at top level                        -> root, bnGlobal
//   name = value (no declaration word, name not yet visible)  -> root, bnGlobal
//   a.b.c = value, this.x = value                             -> member of a.b / of the enclosing
//                                                                 object, function or class
//   object-literal keys, class methods and fields             -> members of their object
//   function parameters                                       -> okParameter of the function
// Functions passed as arguments (callbacks, immediately called functions) and
// object literals inside expressions become anonymous objects, so that code
// inside them has its own scope. Blocks of if, for, while, try... are read as
// part of the enclosing body.
#include <QString>
#include <QStringView>

#include "editor/analysis/uSynObject.h"

// Reads `text` into `tree` (which is cleared first); new objects get
// `fileName` as their FileName.
void ReadJsTree(QStringView text, const QString& fileName, TSynTree& tree);
