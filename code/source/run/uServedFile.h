#pragma once
// A file opened for sending, after checking where it really lies: every
// symbolic link on its way is resolved, and a file whose real path is not
// below one of the allowed folders is refused. The check is made on the open
// file itself, so a link swapped in between check and send changes nothing.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

class TServedFile {
 public:
  enum TOutcome {
    Opened,
    Missing,     // no such file, or not a regular file (folder, pipe, device)
    Outside,     // its real path lies outside every allowed folder
    Unreadable,  // exists but may not be read
  };

  TServedFile() = default;
  ~TServedFile();
  TServedFile(TServedFile&& other) noexcept;
  TServedFile& operator=(TServedFile&& other) noexcept;
  TServedFile(const TServedFile&) = delete;
  TServedFile& operator=(const TServedFile&) = delete;

  // realRoots: folders as given by RealFolder(). Any file open before is
  // closed first.
  TOutcome Open(const QString& path, const QStringList& realRoots);
  bool IsOpen() const { return FDescriptor >= 0; }
  qint64 Size() const { return qint64(FStatus.st_size); }
  // The open file's status, taken when it was opened.
  const struct stat& Status() const { return FStatus; }
  // The whole content; false when it could not be read whole (the file
  // shrank or failed meanwhile).
  bool ReadAll(QByteArray* content) const;
  // Hands the open descriptor over; the caller closes it.
  int TakeDescriptor();

 private:
  void Close();
  int FDescriptor = -1;
  struct stat FStatus {};
};

// The real path of a folder (every link resolved), ending with "/"; empty
// when it does not exist or is not a folder.
QString RealFolder(const QString& dir);
// The real path of an existing entry; empty when it does not exist.
QString RealPath(const QString& path);
// Whether the real path is one of the real folders or lies below one.
bool IsBelowRealFolders(const QString& realPath, const QStringList& realFolders);
