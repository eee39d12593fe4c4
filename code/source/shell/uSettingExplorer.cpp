#include "shell/uSettingExplorer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "shell/uFileHelpers.h"

namespace {
QStringList SplitPathList(const QString& text) {
  QStringList dirs;
  for (const QString& dir : text.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (!dirs.contains(dir)) dirs.append(dir);
  return dirs;
}

// Splits an "Exec" value into arguments: blanks separate them, double quotes
// group them and a backslash escapes the next character inside quotes.
QStringList SplitExec(const QString& exec) {
  QStringList args;
  QString current;
  bool inQuotes = false, hasArg = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec.at(i);
    if (inQuotes) {
      if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
        current += exec.at(++i);
      } else if (c == QLatin1Char('"')) {
        inQuotes = false;
      } else {
        current += c;
      }
    } else if (c == QLatin1Char('"')) {
      inQuotes = hasArg = true;
    } else if (c.isSpace()) {
      if (hasArg) args.append(current);
      current.clear();
      hasArg = false;
    } else {
      current += c;
      hasArg = true;
    }
  }
  if (hasArg) args.append(current);
  return args;
}

bool IsFieldCode(const QString& arg) {
  return arg.size() == 2 && arg.at(0) == QLatin1Char('%');
}

QString FindProgram(const QString& name, const QStringList& pathDirs) {
  for (const QString& dir : pathDirs) {
    const QFileInfo info(QDir(dir).filePath(name));
    if (info.isFile() && info.isExecutable()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return QString();
}

bool ListContains(const QString& list, const QString& item) {
  for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (part.trimmed().compare(item, Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

TSettingExplorer::TSettingExplorer() : TSettingExplorer(DefaultPlaces()) {}

TSettingExplorer::TSettingExplorer(const TSearchPlaces& places) {
  QSet<QString> seenIds;  // a desktop entry in an earlier folder hides later ones
  for (const QString& dir : places.DesktopDirs) {
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
      if (seenIds.contains(file.fileName())) continue;
      seenIds.insert(file.fileName());
      ScanDesktopFile(file.absoluteFilePath(), places.PathDirs);
    }
  }
  for (const QString& name : places.WellKnown) {
    const QString program = FindProgram(name, places.PathDirs);
    if (!program.isEmpty()) Add(program);
  }
}

QStringList TSettingExplorer::WellKnownBrowsers() {
  return {"firefox",          "firefox-esr",        "chromium",       "chromium-browser",
          "google-chrome",    "google-chrome-stable", "microsoft-edge", "microsoft-edge-stable",
          "brave-browser",    "vivaldi",            "opera",          "epiphany",
          "falkon",           "konqueror",          "midori",         "librewolf"};
}

TSettingExplorer::TSearchPlaces TSettingExplorer::DefaultPlaces() {
  TSearchPlaces places;
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
  QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : QStringList{dataHome} + SplitPathList(dataDirs))
    places.DesktopDirs.append(dir + QStringLiteral("/applications"));
  places.PathDirs = SplitPathList(qEnvironmentVariable("PATH"));
  places.WellKnown = WellKnownBrowsers();
  return places;
}

void TSettingExplorer::ScanDesktopFile(const QString& file, const QStringList& pathDirs) {
  bool inEntry = false;
  QString type, exec, categories, mimeTypes, hidden;
  for (const QString& line : ReadTextLines(file)) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
      inEntry = t == QLatin1String("[Desktop Entry]");
      continue;
    }
    const int eq = t.indexOf(QLatin1Char('='));
    if (!inEntry || eq <= 0) continue;
    const QString key = t.left(eq).trimmed();
    const QString value = t.mid(eq + 1).trimmed();
    if (key == QLatin1String("Type")) type = value;
    else if (key == QLatin1String("Exec")) exec = value;
    else if (key == QLatin1String("Categories")) categories = value;
    else if (key == QLatin1String("MimeType")) mimeTypes = value;
    else if (key == QLatin1String("Hidden")) hidden = value;
  }
  if (!type.isEmpty() && type != QLatin1String("Application")) return;
  if (hidden.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return;
  const bool browser = ListContains(categories, QStringLiteral("WebBrowser")) ||
                       ListContains(mimeTypes, QStringLiteral("x-scheme-handler/http"));
  if (!browser) return;
  const QString program = ProgramOfExec(exec, pathDirs);
  if (!program.isEmpty()) Add(program);
}

QString TSettingExplorer::ProgramOfExec(const QString& exec, const QStringList& pathDirs) {
  QStringList args = SplitExec(exec);
  args.removeIf(IsFieldCode);
  // "env VAR=value ... program" starts the program with a changed environment.
  if (!args.isEmpty() && QFileInfo(args.first()).fileName() == QLatin1String("env")) {
    args.removeFirst();
    while (!args.isEmpty() &&
           (args.first().contains(QLatin1Char('=')) || args.first().startsWith(QLatin1Char('-'))))
      args.removeFirst();
  }
  if (args.isEmpty()) return QString();
  const QString program = args.first();
  // Launchers that need more arguments than the one address Run passes.
  static const QStringList kLaunchers = {"flatpak", "snap", "sh", "bash", "gtk-launch"};
  if (kLaunchers.contains(QFileInfo(program).fileName())) return QString();
  if (QDir::isAbsolutePath(program)) return QDir::cleanPath(program);
  if (program.contains(QLatin1Char('/'))) return QString();
  return FindProgram(program, pathDirs);
}

int TSettingExplorer::IndexOfPath(const QString& path) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems.at(i).Path.compare(path, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TSettingExplorer::Add(const QString& path) {
  if (path.isEmpty() || IndexOfPath(path) >= 0) return false;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (!canonical.isEmpty()) {
    for (const TSettExpl_Explorer& item : FItems)
      if (QFileInfo(item.Path).canonicalFilePath() == canonical) return false;
  }
  FItems.append(TSettExpl_Explorer{QFileInfo(path).completeBaseName(), path});
  return true;
}

QList<TSettExpl_Explorer> TSettingExplorer::ExistingItems() const {
  QList<TSettExpl_Explorer> existing;
  for (const TSettExpl_Explorer& item : FItems)
    if (QFileInfo(item.Path).isFile()) existing.append(item);
  return existing;
}
