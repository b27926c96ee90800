// One SNTP exchange. The question's transmit field carries random bytes instead of our clock: a
// reply must echo them as its originate time, which an off-path sender cannot guess, and our
// clock is the very thing we do not trust yet.
#include "platform/network_time.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

namespace zv {

namespace {

constexpr size_t kPacketSize = 48;
constexpr uint8_t kVersion = 4;
constexpr uint8_t kModeClient = 3;
constexpr uint8_t kModeServer = 4;
constexpr uint8_t kLeapAlarm = 3;
// Seconds from 1 January 1900, the protocol's epoch, to 1 January 1970.
constexpr double kEraOffset = 2208988800.0;

class Socket {
public:
  Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

bool Resolve(const std::string& host, uint16_t port, sockaddr_in& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  std::memcpy(&out, found->ai_addr, sizeof out);
  ::freeaddrinfo(found);
  out.sin_port = htons(port);
  return true;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::optional<double> CheckReply(const uint8_t* reply, size_t size, const uint8_t* nonce) {
  if (size < kPacketSize) return std::nullopt;
  const uint8_t leap = reply[0] >> 6;
  const uint8_t mode = reply[0] & 0x07;
  const uint8_t stratum = reply[1];
  if (mode != kModeServer || leap == kLeapAlarm || stratum < 1 || stratum > 15) return std::nullopt;
  if (std::memcmp(reply + 24, nonce, 8) != 0) return std::nullopt;
  const uint32_t seconds = ReadBigEndian32(reply + 40);
  const uint32_t fraction = ReadBigEndian32(reply + 44);
  if (seconds == 0 && fraction == 0) return std::nullopt;
  return double(seconds) - kEraOffset + double(fraction) / 4294967296.0;
}

}  // namespace

std::optional<double> AskNetworkTime(const std::string& host, uint16_t port, int timeoutMs) {
  sockaddr_in server{};
  if (!Resolve(host, port, server)) return std::nullopt;
  Socket socket;
  if (socket.fd() < 0) return std::nullopt;

  std::array<uint8_t, kPacketSize> question{};
  question[0] = (kVersion << 3) | kModeClient;
  std::random_device random;
  for (size_t i = 40; i < kPacketSize; i += 4) {
    const uint32_t r = random();
    std::memcpy(&question[i], &r, 4);
  }
  const uint8_t* nonce = &question[40];
  if (::sendto(socket.fd(), question.data(), question.size(), 0,
               reinterpret_cast<const sockaddr*>(&server), sizeof server) !=
      static_cast<ssize_t>(question.size()))
    return std::nullopt;

  // Datagrams that fail the checks are dropped and the wait goes on until the deadline, so a
  // forged answer can neither set our time nor cut a true answer off.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{socket.fd(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    std::array<uint8_t, 512> reply{};
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(socket.fd(), reply.data(), reply.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;  // e.g. the port answered unreachable
    }
    if (fromSize < sizeof from || from.sin_family != AF_INET ||
        from.sin_addr.s_addr != server.sin_addr.s_addr || from.sin_port != server.sin_port)
      continue;
    if (auto seconds = CheckReply(reply.data(), static_cast<size_t>(got), nonce)) return seconds;
  }
}

}  // namespace zv
