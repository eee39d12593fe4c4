#include "run/uConnectionDeadlines.h"

#include <sys/socket.h>

#include <algorithm>

TConnectionDeadlines::TConnectionDeadlines(std::chrono::milliseconds limit)
    : FLimit(limit), FThread([this] { Watch(); }) {}

TConnectionDeadlines::~TConnectionDeadlines() {
  {
    std::lock_guard guard(FLock);
    FStopping = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TConnectionDeadlines::Add(const void* connection, int socket) {
  std::lock_guard guard(FLock);
  FEntries[connection] = TEntry{socket, std::chrono::steady_clock::now() + FLimit};
}

void TConnectionDeadlines::Pause(const void* connection) {
  std::lock_guard guard(FLock);
  if (const auto it = FEntries.find(connection); it != FEntries.end())
    it->second.Deadline = std::chrono::steady_clock::time_point::max();
}

void TConnectionDeadlines::Restart(const void* connection) {
  std::lock_guard guard(FLock);
  if (const auto it = FEntries.find(connection); it != FEntries.end())
    it->second.Deadline = std::chrono::steady_clock::now() + FLimit;
}

void TConnectionDeadlines::Remove(const void* connection) {
  std::lock_guard guard(FLock);
  FEntries.erase(connection);
}

void TConnectionDeadlines::Watch() {
  // Checked a few times per limit: a connection is dropped at most a quarter
  // of the limit late, and the check costs nothing while all is quiet.
  const auto period = std::max(std::chrono::milliseconds(50), FLimit / 4);
  std::unique_lock guard(FLock);
  while (!FStopping) {
    FWake.wait_for(guard, period);
    const auto now = std::chrono::steady_clock::now();
    for (auto& [connection, entry] : FEntries) {
      if (entry.Deadline > now) continue;
      // Shutting the socket down (not closing it) makes the server see the
      // end of the connection and close it on its own thread. The socket
      // stays valid while its entry exists, because Remove comes first.
      ::shutdown(entry.Socket, SHUT_RDWR);
      entry.Deadline = std::chrono::steady_clock::time_point::max();
    }
  }
}
