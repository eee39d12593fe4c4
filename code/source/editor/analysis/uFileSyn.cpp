/*
 * Chooses and drives the analyzer for a file. TSyntaxTypes maps a file name to type 0 or 1 by
 * extension, TFileSyn keeps one file's tree and forwards scope lookups, queries and keyword lists
 * to its analyzer, and TEngine wraps a TFileSyn for the engine function list in the settings
 * folder.
 */
#include "editor/analysis/uFileSyn.h"

#include <QDir>
#include <QFileInfo>

TSyntaxTypes::TSyntaxTypes() { FExtensions[0] = {QStringLiteral(".js")}; }

void TSyntaxTypes::SetExtensions(int type, const QStringList& extensions) {
  // Type numbers other than 0 and 1 are ignored.
  if (type == 0 || type == 1) FExtensions[type] = extensions;
}

int TSyntaxTypes::TypeOf(const QString& path) const {
  const QString name = QFileInfo(path).fileName();
  // Type 0 is checked first, so an extension listed for both types gives 0. The name must be
  // longer than the extension, so a file named just ".js" gives -1.
  for (int type = 0; type < 2; ++type)
    for (const QString& extension : FExtensions[type])
      if (!extension.isEmpty() && name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size())
        return type;
  return -1;
}

void TFileSyn::SetFileName(const QString& path) {
  // An unchanged path returns early, which keeps an analyzer chosen with SetAnalyzer.
  if (path == FFileName) return;
  FFileName = path;
  FAnalyzer = FTypes.TypeOf(path) == 0 ? &FTypes.Analyzer(0) : nullptr;
}

void TFileSyn::Parse(QStringView text) {
  FTree.Clear();
  if (FAnalyzer) FAnalyzer->Parse(text, FTree, FFileName);
}

bool TFileSyn::ParseFile() {
  bool ok = false;
  const QString text = ReadScriptText(FFileName, &ok);
  // Parses even when reading failed, so the previous tree is always replaced.
  Parse(text);
  return ok;
}

const trSynObject* TFileSyn::FindScope(int offset) const {
  return FAnalyzer ? FAnalyzer->FindScope(offset, FTree) : nullptr;
}

void TFileSyn::Query(TQueryKind kind, const QString& text, TSynResults& results, const trSynObject* scope) const {
  if (FAnalyzer) FAnalyzer->Query(kind, text, results, FTree, scope);
}

void TFileSyn::AddKeywordsAndTemplates(TSynResults& results, const QString& prefix) const {
  if (FAnalyzer) FAnalyzer->AddKeywordsAndTemplates(results, prefix);
}

QString TEngine::FileNameIn(const QString& editDir) {
  return QDir(editDir).filePath(QStringLiteral("quolvex_func.js"));
}

bool TEngine::Load(const QString& editDir) {
  FFile.SetFileName(FileNameIn(editDir));
  // A missing file still clears the tree by parsing an empty text, then yields false.
  return QFileInfo(FFile.FileName()).isFile() ? FFile.ParseFile() : (FFile.Parse(QStringView()), false);
}
