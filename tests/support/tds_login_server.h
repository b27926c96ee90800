// A SQL Server for tests of clients that must not hang after their login: it listens on 127.0.0.1
// on a free port, answers the protocol's pre-login and login, a batch a client sends to set up its
// connection (text size, database) and then as many requests as it is told (each with a bare "done"),
// and then never sends another byte, as a server does that hangs or whose network goes quiet
// mid-session. It stops by itself after its life span (closing what it accepted) or when the test
// ends, whichever comes first.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace zv::test {

class TdsLoginThenSilentServer {
public:
  // Raises std::runtime_error when it cannot listen. `answered`: the requests of each connection
  // after its login that are answered before it falls silent.
  TdsLoginThenSilentServer(std::chrono::seconds lifeSpan, int answered = 0);
  ~TdsLoginThenSilentServer();
  TdsLoginThenSilentServer(const TdsLoginThenSilentServer&) = delete;
  TdsLoginThenSilentServer& operator=(const TdsLoginThenSilentServer&) = delete;

  int Port() const { return port_; }
  // The logins answered so far.
  int LoggedIn() const { return loggedIn_; }
  // The requests after the login that were left unanswered so far.
  int Unanswered() const { return unanswered_; }

private:
  void Serve(std::chrono::steady_clock::time_point end);

  int listenFd_ = -1;
  int port_ = 0;
  int answered_ = 0;
  std::atomic<int> loggedIn_{0};
  std::atomic<int> unanswered_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zv::test
