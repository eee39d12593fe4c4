/*
 * Opens a file for serving only after checking, on the open descriptor, that its real path lies
 * below an allowed folder, and owns that descriptor in a move-only object that closes it. Open
 * takes the real path from /proc/self/fd and falls back to realpath on the name. ReadAll reads the
 * size recorded at open, and RealFolder and IsBelowRealFolders supply and test the folder list.
 */
#include "run/uServedFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path the kernel has for an open descriptor; it already names the end
// of every link that was followed while opening.
QString PathOfDescriptor(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  // readlink does not add a terminating NUL, so only length bytes are used; an empty result makes
  // Open fall back to RealPath.
  const ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length <= 0) return QString();
  return QFile::decodeName(QByteArray(target, int(length)));
}

}  // namespace

TServedFile::~TServedFile() { Close(); }

TServedFile::TServedFile(TServedFile&& other) noexcept
    : FDescriptor(other.FDescriptor), FStatus(other.FStatus) {
  // The source gives up the descriptor so that its destructor does not close it.
  other.FDescriptor = -1;
}

TServedFile& TServedFile::operator=(TServedFile&& other) noexcept {
  if (this != &other) {
    Close();
    FDescriptor = other.FDescriptor;
    FStatus = other.FStatus;
    other.FDescriptor = -1;
  }
  return *this;
}

void TServedFile::Close() {
  if (FDescriptor >= 0) ::close(FDescriptor);
  FDescriptor = -1;
  // The status is cleared too, so Size() reads 0 after closing.
  FStatus = {};
}

int TServedFile::TakeDescriptor() {
  const int fd = FDescriptor;
  FDescriptor = -1;
  return fd;
}

TServedFile::TOutcome TServedFile::Open(const QString& path, const QStringList& realRoots) {
  Close();
  // Non-blocking, so that a named pipe cannot hang the open.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // Only a permission error is Unreadable; every other failure, such as a missing file or a link
  // loop, counts as Missing.
  if (fd < 0) return (errno == EACCES || errno == EPERM) ? Unreadable : Missing;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Missing;
  }
  QString real = PathOfDescriptor(fd);
  if (real.isEmpty()) real = RealPath(path);
  if (!IsBelowRealFolders(real, realRoots)) {
    ::close(fd);
    return Outside;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FDescriptor = fd;
  FStatus = info;
  return Opened;
}

bool TServedFile::ReadAll(QByteArray* content) const {
  if (FDescriptor < 0) return false;
  // pread with an explicit offset leaves the file position untouched; a read of 0 bytes means the
  // file shrank, and an interrupted read is retried.
  content->resize(Size());
  qint64 done = 0;
  while (done < content->size()) {
    const ssize_t n =
        ::pread(FDescriptor, content->data() + done, size_t(content->size() - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

QString RealPath(const QString& path) {
  char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
  if (!real) return QString();
  const QString result = QFile::decodeName(real);
  std::free(real);
  return result;
}

QString RealFolder(const QString& dir) {
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return QString();
  QString real = RealPath(dir);
  if (real.isEmpty()) return real;
  if (!real.endsWith('/')) real += '/';
  return real;
}

bool IsBelowRealFolders(const QString& realPath, const QStringList& realFolders) {
  if (realPath.isEmpty()) return false;
  for (const QString& folder : realFolders) {
    if (folder.isEmpty()) continue;
    // Folders end with "/", so "/srv/www2/x" does not match "/srv/www/"; the second test admits
    // the folder itself, "/srv/www" + "/".
    if (realPath.startsWith(folder) || realPath + '/' == folder) return true;
  }
  return false;
}
