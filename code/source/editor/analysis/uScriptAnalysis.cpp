/*
 * Holds the editor's script analysis apart from its documents: the document type settings, the
 * engine list, and one parsed holder per project script. It also decides which holders a query
 * looks at. LoadDocumentTypes and LoadEngine read from the editor folder, and SetProjectFiles
 * replaces all project holders. Paths are compared after being made absolute and cleaned, so
 * different spellings of one file match. ProjectScriptFiles lists a project folder's scripts in
 * loading order.
 */
#include "editor/analysis/uScriptAnalysis.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "shell/uFileHelpers.h"
#include "shell/uSettingIniFile.h"

namespace {

// The path is made absolute before cleaning, so a relative path and its absolute form compare
// equal. Comparisons of the results are case-sensitive.
QString CleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// FTypes is declared before FEngine, so it is already constructed when FEngine receives it.
TScriptAnalysis::TScriptAnalysis() : FEngine(FTypes) {}

void TScriptAnalysis::LoadDocumentTypes(const QString& editDir) {
  const TIniFile settings(QDir(editDir).filePath(QStringLiteral("Settings.ini")));
  const QDir typesDir(QDir(editDir).filePath(QStringLiteral("DocumentTypes")));
  const QString section = QStringLiteral("DocumentTypes");
  // Only types 0 and 1 are read. Each key is a base name with the type number appended, e.g.
  // "DocumentTypeExtensions0". An empty value leaves that setting as it was.
  for (int type = 0; type < 2; ++type) {
    const QString n = QString::number(type);
    const QString extensions = settings.ReadString(section, QStringLiteral("DocumentTypeExtensions") + n);
    // Empty pieces such as those in "js;;jsx;" are dropped.
    if (!extensions.isEmpty()) FTypes.SetExtensions(type, extensions.split(u';', Qt::SkipEmptyParts));
    const QString keywords = settings.ReadString(section, QStringLiteral("DocumentTypeKeyWordsFile") + n);
    if (!keywords.isEmpty()) FTypes.Analyzer(type).LoadKeywords(typesDir.filePath(keywords));
    const QString templates = settings.ReadString(section, QStringLiteral("DocumentTypeAutoCPFile") + n);
    if (!templates.isEmpty()) FTypes.Analyzer(type).LoadAutoComplete(typesDir.filePath(templates));
  }
}

bool TScriptAnalysis::LoadEngine(const QString& editDir) { return FEngine.Load(editDir); }

void TScriptAnalysis::SetProjectFiles(const QStringList& paths) {
  // All earlier holders are destroyed, so a pointer obtained from FindFile or SourcesFor dangles
  // after this call.
  FFiles.clear();
  for (const QString& path : paths) {
    auto file = std::make_unique<TFileSyn>(FTypes);
    file->SetFileName(path);
    // Each file is parsed as it is added. A path given twice gets two holders.
    file->ParseFile();
    FFiles.push_back(std::move(file));
  }
}

TFileSyn* TScriptAnalysis::FindFile(const QString& path) const {
  const QString wanted = CleanPath(path);
  // This is a linear scan that cleans every stored name on each call. The first holder with the
  // path wins.
  for (const auto& file : FFiles)
    if (CleanPath(file->FileName()) == wanted) return file.get();
  return nullptr;
}

bool TScriptAnalysis::ReloadFile(const QString& path) {
  TFileSyn* file = FindFile(path);
  if (!file) return false;
  file->ParseFile();
  return true;
}

TQuerySources TScriptAnalysis::SourcesFor(const TFileSyn& document, int offset,
                                          const std::vector<const TFileSyn*>& openDocuments) const {
  TQuerySources sources;
  sources.Document = &document;
  sources.Offset = offset;
  const QString own = CleanPath(document.FileName());
  // A document that is not a project file is queried alone, with no engine list and no other
  // files.
  const bool inProject = FindFile(own) != nullptr;
  if (!inProject) return sources;
  sources.Engine = &FEngine.File();
  for (const auto& file : FFiles) {
    const QString path = CleanPath(file->FileName());
    // The document's own project copy is skipped, because Document already covers it.
    if (path == own) continue;
    const TFileSyn* source = file.get();
    // An open document with the same path replaces the disk copy. If several match, the last one
    // wins, and null entries are passed over.
    for (const TFileSyn* open : openDocuments)
      if (open && CleanPath(open->FileName()) == path) source = open;
    sources.Others.push_back(source);
  }
  return sources;
}

QStringList ProjectScriptFiles(const QString& projectFolder) {
  const QDir project(projectFolder);
  // The found paths are made absolute and cleaned so they can be compared with the list entries.
  const QString scriptDir = CleanPath(project.filePath(QStringLiteral("js")));
  QStringList found;
  QDirIterator it(scriptDir, {QStringLiteral("*.js")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) found << CleanPath(it.next());
  // Sorting is case-insensitive by full path. This is the order of the files the list does not
  // name.
  std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  // "FilesOrd.txt" holds full paths, possibly of the folder the project had
  // when the list was written: an entry is matched by its part below "js".
  QStringList ordered;
  for (const QString& line : ReadTextLines(project.filePath(QStringLiteral("FilesOrd.txt")))) {
    QString entry = line.trimmed();
    entry.replace(u'\\', u'/');
    const qsizetype js = entry.lastIndexOf(QStringLiteral("/js/"), -1, Qt::CaseInsensitive);
    const QString candidate =
        js >= 0 ? CleanPath(scriptDir + entry.mid(js + 3)) : CleanPath(project.filePath(entry));
    // Only entries that match a file found under "js" are kept, matched case-insensitively. A file
    // listed twice is added once.
    for (const QString& file : found)
      if (file.compare(candidate, Qt::CaseInsensitive) == 0 && !ordered.contains(file)) ordered << file;
  }
  // Files the list does not name follow in sorted order.
  for (const QString& file : found)
    if (!ordered.contains(file)) ordered << file;
  return ordered;
}
