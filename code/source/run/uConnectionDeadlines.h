#pragma once
// Closes connections that keep the server waiting for a request: a client
// must send the complete head of its next request (request line and headers)
// within the time limit after it connects or after its previous reply.
// Slow senders and idle kept-alive connections are thereby dropped without
// the server's own threads ever waiting for them.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

class TConnectionDeadlines {
 public:
  explicit TConnectionDeadlines(std::chrono::milliseconds limit);
  ~TConnectionDeadlines();
  TConnectionDeadlines(const TConnectionDeadlines&) = delete;
  TConnectionDeadlines& operator=(const TConnectionDeadlines&) = delete;

  // A new connection (any key, with its socket): its first request head is
  // due within the limit.
  void Add(const void* connection, int socket);
  // Its request head arrived: no deadline while the request is served.
  void Pause(const void* connection);
  // Its reply went out: the next request head is due within the limit.
  void Restart(const void* connection);
  // It is closing; must come before its socket is closed.
  void Remove(const void* connection);

 private:
  struct TEntry {
    int Socket;
    std::chrono::steady_clock::time_point Deadline;
  };
  void Watch();

  const std::chrono::milliseconds FLimit;
  std::mutex FLock;
  std::condition_variable FWake;
  std::unordered_map<const void*, TEntry> FEntries;
  bool FStopping = false;
  std::thread FThread;
};
