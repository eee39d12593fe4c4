#pragma once
// Starting the chosen browser on an address. The browser is a program, or a
// desktop entry whose command line is run with its field codes filled in.
#include <QObject>
#include <QString>
#include <QStringList>

struct TBrowserCommand {
  QString Program;
  QStringList Arguments;
  bool IsValid() const { return !Program.isEmpty(); }
};

// A program gets the address as its only argument; a desktop entry runs
// its "Exec" line (TDesktopEntry::CommandFor). Invalid for a desktop entry
// without a command line.
TBrowserCommand BrowserCommand(const QString& browser, const QString& address);

// The name messages give the browser: a desktop entry's "Name", otherwise
// the file name.
QString BrowserDisplayName(const QString& browser);

class TBrowserLauncher : public QObject {
  Q_OBJECT
 public:
  explicit TBrowserLauncher(QObject* parent = nullptr);

  // Starts the browser on the address and returns whether it started. A
  // browser that cannot be started, or that ends with an error within the
  // watch time, is reported (ShowError) with its name and the address, so
  // that the user can open the address by hand. The browser outlives the
  // program.
  bool Start(const QString& browser, const QString& address);

  int WatchTime() const { return FWatchMs; }
  void SetWatchTime(int ms) { FWatchMs = ms; }

 signals:
  // After the failure was reported.
  void Failed(const QString& browser, const QString& address);

 private:
  void Report(const QString& browser, const QString& address, const QString& reason);
  int FWatchMs = 5000;
};
