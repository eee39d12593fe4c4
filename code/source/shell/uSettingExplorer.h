#pragma once
// The web browsers installed on this machine, found once at start from the
// desktop entries of web browsers and from well-known browser programs on the
// search path. The folders searched can be given, so the search is testable.
//
// A browser is listed by its program; one that its desktop entry starts
// through a launcher (a sandbox such as flatpak or snap, a shell) is listed
// by the entry file itself, which Run starts by the entry's command line.
#include <QList>
#include <QString>
#include <QStringList>

struct TSettExpl_Explorer {
  QString Name;  // program file name without extension
  QString Path;  // full path of the program (or of its desktop entry)
  QString Icon;  // the desktop entry's icon: a theme name or a file; may be empty
};

class TSettingExplorer {
 public:
  struct TSearchPlaces {
    QStringList DesktopDirs;  // folders holding *.desktop files, in order
    QStringList PathDirs;     // folders searched for programs, in order
    QStringList WellKnown;    // program names looked up in PathDirs
  };

  TSettingExplorer();  // the places of this machine (DefaultPlaces)
  explicit TSettingExplorer(const TSearchPlaces& places);

  static TSearchPlaces DefaultPlaces();
  static QStringList WellKnownBrowsers();

  const QList<TSettExpl_Explorer>& Items() const { return FItems; }
  int Count() const { return FItems.size(); }
  const TSettExpl_Explorer& Item(int index) const { return FItems.at(index); }
  // Index of the entry whose Path equals the argument without regard to
  // letter case; -1 when none.
  int IndexOfPath(const QString& path) const;
  // The entries whose Path names an existing file: the ones offered to the
  // user.
  QList<TSettExpl_Explorer> ExistingItems() const;

  // Adds an entry unless one with the same path (letter case ignored, or the
  // same file through links) is listed; Name = file name without extension.
  bool Add(const QString& path, const QString& icon = QString());

  // Program named by the "Exec" line of a desktop entry, resolved through
  // the folders when it is not absolute; empty when none, and for a
  // launcher.
  static QString ProgramOfExec(const QString& exec, const QStringList& pathDirs);
  // Programs that start another program named by their further arguments.
  static bool IsLauncher(const QString& program);

 private:
  void ScanDesktopFile(const QString& file, const QStringList& pathDirs);
  QList<TSettExpl_Explorer> FItems;
};
