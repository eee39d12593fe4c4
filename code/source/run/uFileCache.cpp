/*
 * Checks and fills an in-memory cache of served files under one reader-writer lock. Find copies an
 * entry out under a shared lock, then compares it with a fresh stat of the file. Add replaces any
 * entry for the same address and evicts the oldest entries from FOrder until the new content fits
 * the total limit.
 */
#include "run/uFileCache.h"

#include <QFile>
#include <mutex>

TFileCache::TFileCache(qint64 maxFileBytes, qint64 maxTotalBytes)
    : FMaxFileBytes(maxFileBytes), FMaxTotalBytes(maxTotalBytes) {}

bool TFileCache::SameFile(const TEntry& entry, const struct stat& status) {
  return entry.Device == status.st_dev && entry.Inode == status.st_ino && entry.Size == status.st_size &&
         entry.Modified.tv_sec == status.st_mtim.tv_sec && entry.Modified.tv_nsec == status.st_mtim.tv_nsec &&
         entry.Changed.tv_sec == status.st_ctim.tv_sec && entry.Changed.tv_nsec == status.st_ctim.tv_nsec;
}

bool TFileCache::Find(const QByteArray& address, THit* hit) const {
  TEntry entry;
  {
    std::shared_lock guard(FLock);
    const auto it = FEntries.constFind(address);
    if (it == FEntries.cend()) return false;
    entry = *it;
  }
  struct stat status {};
  // The stat runs after the lock is released, so a slow file system never holds up writers; a hit
  // needs all seven compared fields to be equal.
  if (::stat(entry.File.constData(), &status) != 0 || !SameFile(entry, status)) return false;
  *hit = entry.Hit;
  return true;
}

void TFileCache::Add(const QByteArray& address, const QString& file, const struct stat& status,
                     const THit& hit) {
  const qint64 size = hit.Content.size();
  // Content whose length differs from the size in status is not kept, since a later Find compares
  // against that size.
  if (size > FMaxFileBytes || size != status.st_size) return;
  const TEntry entry{QFile::encodeName(file), status.st_dev, status.st_ino, status.st_size,
                     status.st_mtim, status.st_ctim, hit};
  // A copy of its own: the address may point into a buffer of the caller.
  const QByteArray key(address.constData(), address.size());
  std::unique_lock guard(FLock);
  if (const auto old = FEntries.find(key); old != FEntries.end()) {
    FTotalBytes -= old->Hit.Content.size();
    FEntries.erase(old);
    FOrder.remove(key);
  }
  // For example, with a limit of 100, a total of 90 and a new size of 30, the oldest entries go
  // until the total is at most 70. Content larger than the whole limit empties the cache and is
  // then added anyway.
  while (!FOrder.empty() && FTotalBytes + size > FMaxTotalBytes) {
    FTotalBytes -= FEntries.value(FOrder.front()).Hit.Content.size();
    FEntries.remove(FOrder.front());
    FOrder.pop_front();
  }
  FEntries.insert(key, entry);
  FOrder.push_back(key);
  FTotalBytes += size;
}
