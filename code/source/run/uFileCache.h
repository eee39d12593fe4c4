#pragma once
// Small files recently served, held in memory by the address they were asked
// for, so that serving one again costs a single look at the file's status
// instead of resolving the address and opening and reading the file. An
// entry counts only while the file is the very one it was read from,
// unchanged: same device and inode, size, modification and status-change
// time (an edit, a rename or a new link target changes one of them), so an
// edited file is never served stale.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <shared_mutex>
#include <sys/stat.h>

class TFileCache {
 public:
  TFileCache(qint64 maxFileBytes, qint64 maxTotalBytes);

  qint64 MaxFileBytes() const { return FMaxFileBytes; }

  struct THit {
    QByteArray Content;
    QByteArray ContentType;
    // Empty for a file served on its own; otherwise the open project folder
    // the file was served for: the hit counts only while it is still open.
    QString Scope;
  };
  // The entry for the address (the URL path as sent), when the file it was
  // read from is still there unchanged.
  bool Find(const QByteArray& address, THit* hit) const;
  // Remembers the content read from file for the address; status was taken
  // from the same open file. Files above the size limit are not kept; the
  // oldest entries give way when the total would exceed its limit.
  void Add(const QByteArray& address, const QString& file, const struct stat& status, const THit& hit);

 private:
  struct TEntry {
    QByteArray File;  // as the file system spells it
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    THit Hit;
  };
  static bool SameFile(const TEntry& entry, const struct stat& status);

  const qint64 FMaxFileBytes;
  const qint64 FMaxTotalBytes;
  mutable std::shared_mutex FLock;
  QHash<QByteArray, TEntry> FEntries;
  std::list<QByteArray> FOrder;  // addresses, oldest first
  qint64 FTotalBytes = 0;
};
