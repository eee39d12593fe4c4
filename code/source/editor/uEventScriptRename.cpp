#include "editor/uEventScriptRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shell/uFileHelpers.h"

namespace {

const char kEventSuffix[] = "_Event.js";
// The start pages copied into every project; both load the game's scripts.
const char* const kStartPages[] = {"index.html", "server.html"};

QString CleanDir(const QString& dir) { return QDir::cleanPath(QFileInfo(dir).absoluteFilePath()); }
QString FolderName(const QString& dir) { return QFileInfo(CleanDir(dir)).fileName(); }

// A text split into lines that keep their own line ends, so that a page
// rewritten for one line keeps the bytes of every other line.
QStringList SplitKeepingEnds(const QString& text) {
  QStringList lines;
  int start = 0;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    if (text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')) {
      lines << text.mid(start, i + 1 - start);
      start = i + 1;
    }
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

int LastLineWith(const QStringList& lines, const QString& text) {
  for (int i = int(lines.size()) - 1; i >= 0; --i)
    if (lines[i].contains(text, Qt::CaseInsensitive)) return i;
  return -1;
}

// Renames the event script's line inside the page's script block: the lines
// between the last one naming the engine and the last one naming the data
// script. A page without that block is left as it is.
bool RenameInStartPage(const QString& page, const QString& oldScript, const QString& newScript) {
  QFile file(page);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  TTextForm form;
  QStringList lines = SplitKeepingEnds(DecodeText8(file.readAll(), &form));
  file.close();
  const int engine = LastLineWith(lines, QStringLiteral("quolvex.min.js"));
  const int data = LastLineWith(lines, QStringLiteral("quolvex_data.min.js"));
  if (engine < 0 || data <= engine) return true;
  const QString from = QStringLiteral("src=\"js/") + oldScript + QLatin1Char('"');
  const QString to = QStringLiteral("src=\"js/") + newScript + QLatin1Char('"');
  bool changed = false;
  for (int i = engine + 1; i < data; ++i)
    if (lines[i].contains(from)) {
      lines[i].replace(from, to);
      changed = true;
    }
  return !changed || WriteFileAtomic(page, EncodeText8(lines.join(QString()), form));
}

// The loading order holds full paths: entries below the old folder move to
// the new one, and the old event script becomes the new one, in place.
bool RenameInFileOrder(const QString& orderFile, const QString& oldDir, const QString& newDir,
                       const QString& oldScript, const QString& newScript) {
  if (!QFileInfo(orderFile).isFile()) return true;
  bool ok = false;
  TTextForm form;
  QStringList lines = ReadTextLines(orderFile, &ok, &form);
  if (!ok) return false;
  const QString oldPrefix = oldDir + QLatin1Char('/');
  const QString newPrefix = newDir + QLatin1Char('/');
  const QString oldEvent = newPrefix + QStringLiteral("js/") + oldScript;
  bool changed = false;
  for (QString& line : lines) {
    QString path = line;
    if (path.startsWith(oldPrefix, Qt::CaseInsensitive)) path = newPrefix + path.mid(oldPrefix.size());
    if (path.compare(oldEvent, Qt::CaseInsensitive) == 0) path = newPrefix + QStringLiteral("js/") + newScript;
    if (path != line) {
      line = path;
      changed = true;
    }
  }
  return !changed || WriteTextLines(orderFile, lines, nullptr, form);
}

}  // namespace

bool RenameEventScript(const QString& oldDirIn, const QString& newDirIn) {
  const QString oldDir = CleanDir(oldDirIn);
  const QString newDir = CleanDir(newDirIn);
  const QString oldScript = FolderName(oldDir) + QLatin1String(kEventSuffix);
  const QString newScript = FolderName(newDir) + QLatin1String(kEventSuffix);
  const QString from = newDir + QStringLiteral("/js/") + oldScript;
  const QString to = newDir + QStringLiteral("/js/") + newScript;
  bool ok = true, renamed = false;
  if (oldScript != newScript && QFileInfo(from).isFile() && !QFileInfo::exists(to)) {
    if (!QFile::rename(from, to)) return false;
    renamed = true;
    for (const char* page : kStartPages)
      ok = RenameInStartPage(newDir + QLatin1Char('/') + QLatin1String(page), oldScript, newScript) && ok;
  }
  return RenameInFileOrder(newDir + QStringLiteral("/FilesOrd.txt"), oldDir, newDir, oldScript,
                           renamed ? newScript : oldScript) &&
         ok;
}
