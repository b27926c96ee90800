// A server for tests of clients that must not hang: it listens on 127.0.0.1 on a free port,
// accepts every connection and never sends a byte. It stops by itself after its life span (closing
// what it accepted, so a client that waits for ever gets an end instead of hanging the test) or
// when the test ends, whichever comes first.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zv::test {

// A socket listening on 127.0.0.1 at a port the kernel chose: its descriptor, and the port in
// `port`. Raises std::runtime_error naming `who` when it cannot listen.
int ListenOnLoopback(const char* who, int& port);

class SilentServer {
public:
  // Raises std::runtime_error when it cannot listen.
  explicit SilentServer(std::chrono::seconds lifeSpan);
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int Port() const { return port_; }
  // The connections accepted so far.
  int Accepted() const { return accepted_; }

private:
  void Serve(std::chrono::steady_clock::time_point end);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs body on a thread of its own and answers its answer, or -1 when it did not end within `limit`:
// the thread is then left to end with the process, so a client that hangs fails the test instead of
// hanging it. Body must own what it uses.
int RunWithin(std::function<int()> body, std::chrono::seconds limit);

}  // namespace zv::test
