#pragma once
// The analysis the code editor keeps besides its documents: the document
// types' analyzers with their keywords and templates, the engine function
// list, and one holder per script of the project, parsed from disk.
// Documents open in the editor have holders of their own (parsed from their
// editor text); SourcesFor puts them in place of the project's copies.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "editor/analysis/uScriptQuery.h"

class TScriptAnalysis {
 public:
  TScriptAnalysis();

  TSyntaxTypes& Types() { return FTypes; }
  const TSyntaxTypes& Types() const { return FTypes; }

  // Extensions, keyword files and template files of both document types, as
  // the editor's "Settings.ini" names them ([DocumentTypes], files in its
  // "DocumentTypes" folder). Missing files are skipped.
  void LoadDocumentTypes(const QString& editDir);
  // The engine list "quolvex_func.js" of the editor's settings folder; false
  // when it is missing (completion then works without it).
  bool LoadEngine(const QString& editDir);
  const TEngine& Engine() const { return FEngine; }

  // The project's scripts in loading order; each is read and parsed.
  void SetProjectFiles(const QStringList& paths);
  const std::vector<std::unique_ptr<TFileSyn>>& ProjectFiles() const { return FFiles; }
  TFileSyn* FindFile(const QString& path) const;
  // Re-reads one project file from disk (after it was closed unsaved, or
  // changed outside); false when it is not a project file.
  bool ReloadFile(const QString& path);

  // What a query of `document` looks at: for a project file also the engine
  // list and every other project file, taken from `openDocuments` where one
  // of them has the same path.
  TQuerySources SourcesFor(const TFileSyn& document, int offset,
                           const std::vector<const TFileSyn*>& openDocuments = {}) const;

 private:
  TSyntaxTypes FTypes;
  TEngine FEngine;
  std::vector<std::unique_ptr<TFileSyn>> FFiles;
};

// The scripts of a project folder's "js" folder (subfolders included) in
// loading order: the order of the project's "FilesOrd.txt" for the files it
// lists, then the others in name order.
QStringList ProjectScriptFiles(const QString& projectFolder);
