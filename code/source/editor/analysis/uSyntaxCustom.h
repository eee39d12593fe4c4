#pragma once
// The base of the analyzers of a document type: its keywords and code
// templates, and the operations every analyzer answers. The base analyzer
// reads no code (a document type without analysis still offers its keywords
// and templates); TSyntaxJS reads JavaScript.
//
// Expanding a template in an editor (inserting its text at the caret) belongs
// to the editor: the template objects carry the text in `Value`.
#include <QString>
#include <QStringView>
#include <vector>

#include "editor/analysis/uSynObject.h"

using TSynResults = std::vector<trSynObject>;

class TSyntaxCustom {
 public:
  virtual ~TSyntaxCustom() = default;

  // The object whose body holds the offset, or none.
  virtual const trSynObject* FindScope(int offset, const TSynTree& tree) const;
  // The object a dotted name leads to from `scope`, or none.
  virtual const trSynObject* ResolveChain(TQueryKind kind, const QString& dotted, const TSynTree& tree,
                                          const trSynObject* scope) const;
  // Builds the tree of a text (the tree is cleared first).
  virtual void Parse(QStringView text, TSynTree& tree, const QString& fileName) const;
  // Appends copies of the objects that answer the query to `results`.
  virtual void Query(TQueryKind kind, const QString& text, TSynResults& results, const TSynTree& tree,
                     const trSynObject* scope) const;

  // Appends copies of the keywords, then of the templates, whose names start
  // with `prefix` (letter case ignored; all for an empty prefix).
  void AddKeywordsAndTemplates(TSynResults& results, const QString& prefix = QString()) const;

  // A keyword file: one keyword a line. False when it can't be read.
  bool LoadKeywords(const QString& path);
  // A template file: either "[token | comment]" headers each followed by the
  // template's lines, or a token line followed by "="-prefixed text lines.
  // The first "|" of a template's text marks the caret. False when it can't
  // be read.
  bool LoadAutoComplete(const QString& path);
  void LoadAutoCompleteText(const QString& text);

  const std::vector<trSynObject>& Keywords() const { return FKeywords; }
  const std::vector<trSynObject>& Templates() const { return FTemplates; }

 private:
  std::vector<trSynObject> FKeywords;
  std::vector<trSynObject> FTemplates;
};

// A script or settings file's text: byte-order marks of UTF-8 and UTF-16
// are honoured; text without one is UTF-8, or one character per byte when it
// is not valid UTF-8. *ok (when given) tells whether the file could be read.
QString ReadScriptText(const QString& path, bool* ok = nullptr);
