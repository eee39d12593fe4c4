/*
 * Builds the list of web browsers from two sources in order: the desktop entries in the given
 * folders, then the well-known program names found on the search path. ProgramOfExec reduces each
 * browser desktop entry to its program. An entry run through a launcher is listed by the entry
 * file instead. Add keeps one entry per file, so a browser found both ways is listed once, with
 * the icon of its desktop entry.
 */
#include "shell/uSettingExplorer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "shell/uDesktopEntry.h"

namespace {
// Splits a colon separated list such as PATH, dropping empty parts and later repeats:
// "/bin::/usr/bin:/bin" gives "/bin" and "/usr/bin".
QStringList SplitPathList(const QString& text) {
  QStringList dirs;
  for (const QString& dir : text.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (!dirs.contains(dir)) dirs.append(dir);
  return dirs;
}

// The first folder, in list order, that holds an executable regular file of that name wins; the
// result is empty when none does.
QString FindProgram(const QString& name, const QStringList& pathDirs) {
  for (const QString& dir : pathDirs) {
    const QFileInfo info(QDir(dir).filePath(name));
    if (info.isFile() && info.isExecutable()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return QString();
}

}  // namespace

bool TSettingExplorer::IsLauncher(const QString& program) {
  // Only the file name is compared, so "/usr/bin/flatpak" and "flatpak" both count as launchers.
  static const QStringList kLaunchers = {"flatpak", "snap", "sh", "bash", "gtk-launch"};
  return kLaunchers.contains(QFileInfo(program).fileName());
}

TSettingExplorer::TSettingExplorer() : TSettingExplorer(DefaultPlaces()) {}

TSettingExplorer::TSettingExplorer(const TSearchPlaces& places) {
  QSet<QString> seenIds;  // a desktop entry in an earlier folder hides later ones
  for (const QString& dir : places.DesktopDirs) {
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
      // A name is recorded before the entry is checked. So a non-browser or hidden entry in an
      // earlier folder still hides a same-named entry in a later folder.
      if (seenIds.contains(file.fileName())) continue;
      seenIds.insert(file.fileName());
      ScanDesktopFile(file.absoluteFilePath(), places.PathDirs);
    }
  }
  for (const QString& name : places.WellKnown) {
    const QString program = FindProgram(name, places.PathDirs);
    // Well-known programs come last, so Add drops any already found through a desktop entry.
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
  // Example: with neither XDG variable set and home /home/u, the folders are
  // /home/u/.local/share/applications, /usr/local/share/applications and /usr/share/applications,
  // in that order.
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
  const TDesktopEntry entry(file);
  if (!entry.IsVisibleApplication()) return;
  // An entry counts as a browser by its WebBrowser category or by handling http links.
  const bool browser = entry.ListContains(QStringLiteral("Categories"), QStringLiteral("WebBrowser")) ||
                       entry.ListContains(QStringLiteral("MimeType"), QStringLiteral("x-scheme-handler/http"));
  if (!browser) return;
  const QString icon = entry.Value(QStringLiteral("Icon"));
  const QString program = ProgramOfExec(entry.Value(QStringLiteral("Exec")), pathDirs);
  if (!program.isEmpty()) {
    Add(program, icon);
    return;
  }
  // A browser started through a launcher (a sandbox, a shell) is run by its
  // entry's whole command line, so the entry itself is listed.
  const QStringList args = entry.ExecArgs();
  if (args.isEmpty() || !IsLauncher(args.first())) return;
  const QString launcher = args.first();
  // An absolute launcher path only has to be executable; a bare name has to be found in the search
  // folders.
  const bool found = QDir::isAbsolutePath(launcher) ? QFileInfo(launcher).isExecutable()
                                                    : !FindProgram(launcher, pathDirs).isEmpty();
  if (found) Add(file, icon);
}

QString TSettingExplorer::ProgramOfExec(const QString& exec, const QStringList& pathDirs) {
  QStringList args = TDesktopEntry::SplitExec(exec);
  // Field codes such as %u are dropped before the program is looked for.
  args.removeIf(TDesktopEntry::IsFieldCode);
  // "env VAR=value ... program" starts the program with a changed environment.
  if (!args.isEmpty() && QFileInfo(args.first()).fileName() == QLatin1String("env")) {
    args.removeFirst();
    while (!args.isEmpty() &&
           (args.first().contains(QLatin1Char('=')) || args.first().startsWith(QLatin1Char('-'))))
      args.removeFirst();
  }
  if (args.isEmpty()) return QString();
  const QString program = args.first();
  if (IsLauncher(program)) return QString();
  if (QDir::isAbsolutePath(program)) return QDir::cleanPath(program);
  // A relative path with a folder part, such as "bin/app", gives no program.
  if (program.contains(QLatin1Char('/'))) return QString();
  return FindProgram(program, pathDirs);
}

int TSettingExplorer::IndexOfPath(const QString& path) const {
  for (int i = 0; i < FItems.size(); ++i)
    if (FItems.at(i).Path.compare(path, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool TSettingExplorer::Add(const QString& path, const QString& icon) {
  if (path.isEmpty() || IndexOfPath(path) >= 0) return false;
  // canonicalFilePath is empty for a file that does not exist, so then only the letter-case path
  // check applies. For existing files, a link and its target count as the same entry.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (!canonical.isEmpty()) {
    for (const TSettExpl_Explorer& item : FItems)
      if (QFileInfo(item.Path).canonicalFilePath() == canonical) return false;
  }
  // Name example: "/usr/share/applications/firefox.desktop" gives "firefox", and
  // "/usr/bin/firefox-esr" gives "firefox-esr".
  FItems.append(TSettExpl_Explorer{QFileInfo(path).completeBaseName(), path, icon});
  return true;
}

QList<TSettExpl_Explorer> TSettingExplorer::ExistingItems() const {
  QList<TSettExpl_Explorer> existing;
  // Existence is checked at each call, so a browser removed after start drops out of the offer
  // without a rescan.
  for (const TSettExpl_Explorer& item : FItems)
    if (QFileInfo(item.Path).isFile()) existing.append(item);
  return existing;
}
