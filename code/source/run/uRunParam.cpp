/*
 * Finds the HTML start pages below a project folder by walking it depth-first, turns a chosen file
 * into its path relative to that folder, and judges or resolves what the user gives as a browser.
 * FindStartPages and StartPageOf both normalise the folder with cleanPath and a trailing "/", so
 * relative paths begin right after it.
 */
#include "run/uRunParam.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "shell/uDesktopEntry.h"
#include "shell/uFileHelpers.h"

namespace {

// The suffix is the text after the last dot, compared in lower case: "Index.HTML" and
// "a.backup.htm" count, a name without a dot does not.
bool IsPageName(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// Two passes put the folder's own pages before any sub-folder's; folder and relative grow in step,
// e.g. "docs/" plus "a.html" gives "docs/a.html".
void CollectPages(const QString& folder, const QString& relative, QStringList& pages) {
  const QList<TSearchEntry> entries = ListFolderEntries(folder);
  for (const TSearchEntry& entry : entries)
    if (IsFileEntry(entry) && IsPageName(entry.Name)) pages << relative + entry.Name;
  for (const TSearchEntry& entry : entries)
    if (IsFolderEntry(entry))
      CollectPages(folder + entry.Name + QLatin1Char('/'), relative + entry.Name + QLatin1Char('/'), pages);
}

}  // namespace

QStringList FindStartPages(const QString& projectDir) {
  QStringList pages;
  // cleanPath of an empty string is empty, so without this check the walk would start at the
  // filesystem root "/".
  if (projectDir.isEmpty()) return pages;
  QString folder = QDir::cleanPath(projectDir);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  CollectPages(folder, QString(), pages);
  return pages;
}

QString StartPageOf(const QString& projectDir, const QString& file) {
  if (projectDir.isEmpty()) return QString();
  QString folder = QDir::cleanPath(projectDir);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  // The trailing "/" on folder keeps a sibling such as "/site2/x" from matching "/site/"; e.g.
  // "/site/docs/a.html" gives "docs/a.html".
  if (!path.startsWith(folder) || path.size() == folder.size()) return QString();
  return path.mid(folder.size());
}

bool IsBrowserFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  // A desktop entry counts only when it yields a command to run; any other file needs the
  // executable bit.
  if (TDesktopEntry::IsDesktopFile(path)) return !TDesktopEntry(path).ExecArgs().isEmpty();
  return info.isExecutable();
}

QString BrowserPathOf(const QString& text) {
  const QString typed = text.trimmed();
  // Text with a "/" is taken as a path and kept; only a bare name is looked up.
  if (typed.isEmpty() || typed.contains(QLatin1Char('/'))) return typed;
  const QString found = QStandardPaths::findExecutable(typed);
  return found.isEmpty() ? typed : found;
}
