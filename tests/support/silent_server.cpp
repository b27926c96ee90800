/*
 * A listener is bound on loopback before the serving thread starts, so the port is known and
 * clients can connect as soon as the constructor returns. The thread alone holds the accepted
 * descriptors and closes them, with the listening one, when its loop ends; the atomics carry the
 * stop request in and the connection count out. RunWithin is independent of the server and bounds
 * a call by running it on a detached thread.
 */
#include "tests/support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::test {

int ListenOnLoopback(const char* who, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string(who) + ": no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error(std::string(who) + ": cannot listen on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

SilentServer::SilentServer(std::chrono::seconds lifeSpan) {
  listenFd_ = ListenOnLoopback("silent server", port_);
  thread_ = std::thread(&SilentServer::Serve, this, std::chrono::steady_clock::now() + lifeSpan);
}

SilentServer::~SilentServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void SilentServer::Serve(std::chrono::steady_clock::time_point end) {
  std::vector<int> accepted;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 100 ms timeout bounds how long the loop takes to notice stop_, and so how long the
    // destructor's join waits.
    if (::poll(&p, 1, 100) > 0) {
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        accepted.push_back(fd);
        ++accepted_;
      }
    }
  }
  ::close(listenFd_);
  for (int fd : accepted) ::close(fd);
}

int RunWithin(std::function<int()> body, std::chrono::seconds limit) {
  // Shared with the detached thread, which may still set the value after this function has given
  // up and returned.
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> result = answer->get_future();
  std::thread([body = std::move(body), answer] {
    try {
      answer->set_value(body());
    } catch (...) {
      answer->set_value(2);
    }
  }).detach();
  return result.wait_for(limit) == std::future_status::ready ? result.get() : -1;
}

}  // namespace zv::test
