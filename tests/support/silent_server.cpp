#include "tests/support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zv::test {

SilentServer::SilentServer(std::chrono::seconds lifeSpan) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("silent server: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 8) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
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
