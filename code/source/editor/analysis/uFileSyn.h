#pragma once
// The analysis holders: the analyzers of the two document types, chosen by
// file extension (TSyntaxTypes), the holder of one file's tree (TFileSyn),
// and the holder of the engine function list (TEngine).
#include <QString>
#include <QStringList>
#include <QStringView>

#include "editor/analysis/uSyntaxJS.h"

// One analyzer per document type, shared by every file of that type. Type 0
// is JavaScript and the only one whose code is analysed; type 1 offers its
// keywords and templates only.
class TSyntaxTypes {
 public:
  TSyntaxTypes();
  // Extensions with their dot (".js"), as the document types list them;
  // compared without regard to letter case. Type 0 starts with ".js".
  void SetExtensions(int type, const QStringList& extensions);
  // 0 or 1, or -1 when the extension belongs to neither type.
  int TypeOf(const QString& path) const;
  TSyntaxCustom& Analyzer(int type) { return type == 0 ? static_cast<TSyntaxCustom&>(FJs) : FPlain; }
  const TSyntaxCustom& Analyzer(int type) const { return type == 0 ? static_cast<const TSyntaxCustom&>(FJs) : FPlain; }

 private:
  TSyntaxJS FJs;
  TSyntaxCustom FPlain;
  QStringList FExtensions[2];
};

// The analysis of one file: its name, the analyzer of its type (JavaScript
// files only) and its tree. Without an analyzer every operation does
// nothing.
class TFileSyn {
 public:
  explicit TFileSyn(const TSyntaxTypes& types) : FTypes(types) {}

  // When the path changes: store it and choose the analyzer from its extension.
  void SetFileName(const QString& path);
  const QString& FileName() const { return FFileName; }
  const TSyntaxCustom* Analyzer() const { return FAnalyzer; }
  // Another analyzer than the extension's (none: no analysis).
  void SetAnalyzer(const TSyntaxCustom* analyzer) { FAnalyzer = analyzer; }
  const TSynTree& Tree() const { return FTree; }

  // Rebuilds the tree from a text (for an open document: the editor's text).
  void Parse(QStringView text);
  // Rebuilds the tree from the file on disk; false (and an empty tree) when
  // it can't be read.
  bool ParseFile();

  const trSynObject* FindScope(int offset) const;
  void Query(TQueryKind kind, const QString& text, TSynResults& results, const trSynObject* scope) const;
  void AddKeywordsAndTemplates(TSynResults& results, const QString& prefix = QString()) const;

 private:
  const TSyntaxTypes& FTypes;
  QString FFileName;
  const TSyntaxCustom* FAnalyzer = nullptr;
  TSynTree FTree;
};

// The engine function list, read-only: "quolvex_func.js" in the editor's
// settings folder.
class TEngine {
 public:
  explicit TEngine(const TSyntaxTypes& types) : FFile(types) {}
  static QString FileNameIn(const QString& editDir);
  // Reads and parses the list of that folder; false when it is missing or
  // unreadable (the tree is then empty).
  bool Load(const QString& editDir);
  const TFileSyn& File() const { return FFile; }

 private:
  TFileSyn FFile;
};
