// The network time: a true answer gives the server's time; a forged, late or missing one gives
// the local clock. The server is a responder on 127.0.0.1 run by the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "facade/network_time.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"

namespace zv {
namespace {

using Packet = std::array<uint8_t, 48>;

// A UDP socket bound to a free port of 127.0.0.1.
class LoopbackSocket {
public:
  LoopbackSocket() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t size = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackSocket() { ::close(fd_); }
  int fd() const { return fd_; }
  uint16_t port() const { return port_; }

private:
  int fd_;
  uint16_t port_ = 0;
};

// The server's transmit time of the good answers: 2 January 2026 03:04:05 UTC.
constexpr uint32_t kServerSeconds = 3976311845u;  // since 1 January 1900
TDateTime ServerTime() { return EncodeDateTime(2026, 1, 2, 3, 4, 5, 0); }

void PutBigEndian32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// A well-formed server answer to the question.
Packet GoodAnswer(const Packet& question) {
  Packet a{};
  a[0] = (0 << 6) | (4 << 3) | 4;  // no leap warning, version 4, server
  a[1] = 2;                        // stratum
  std::memcpy(&a[24], &question[40], 8);
  PutBigEndian32(&a[40], kServerSeconds);
  return a;
}

// Answers the first question with what `reply` makes of it (nothing when it returns false), from
// the responder's socket or, with fromOther, from a second socket.
class Responder {
public:
  using Reply = std::function<std::vector<Packet>(const Packet& question)>;
  Responder(Reply reply, int delayMs = 0, bool fromOther = false)
      : thread_([this, reply, delayMs, fromOther] {
          pollfd p{socket_.fd(), POLLIN, 0};
          if (::poll(&p, 1, 5000) <= 0) return;
          Packet q{};
          sockaddr_in from{};
          socklen_t size = sizeof from;
          if (::recvfrom(socket_.fd(), q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&from),
                         &size) != 48)
            return;
          if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
          for (const Packet& a : reply(q))
            ::sendto(fromOther ? other_.fd() : socket_.fd(), a.data(), a.size(), 0,
                     reinterpret_cast<sockaddr*>(&from), size);
        }) {}
  ~Responder() { thread_.join(); }
  uint16_t port() const { return socket_.port(); }

private:
  LoopbackSocket socket_;
  LoopbackSocket other_;
  std::thread thread_;
};

class NetworkTime : public ::testing::Test {
protected:
  void SetUp() override { saved_ = NetworkTimeSettings(); }
  void TearDown() override { NetworkTimeSettings() = saved_; }
  TDateTime Ask(uint16_t port, int timeoutMs) {
    NetworkTimeSettings() = {"127.0.0.1", port, timeoutMs};
    return GetNTPDateTime();
  }
  TNetworkTimeSettings saved_;
  // The local clock stands still one hour ahead of universal time, far from the server's time.
  ScopedClock clock_{EncodeDateTime(2030, 6, 1, 12, 0, 0, 0), 60};
};

TEST_F(NetworkTime, ATrueAnswerGivesTheServersTimeInLocalTime) {
  Responder responder([](const Packet& q) { return std::vector<Packet>{GoodAnswer(q)}; });
  const TDateTime got = Ask(responder.port(), 2000);
  EXPECT_NEAR(got, ServerTime() + 1.0 / 24, 1e-7);
}

TEST_F(NetworkTime, AForgedAnswerIsIgnoredAndATrueOneAfterItCounts) {
  Responder responder([](const Packet& q) {
    Packet forged = GoodAnswer(q);
    forged[24] ^= 0xFF;
    PutBigEndian32(&forged[40], kServerSeconds + 86400);
    return std::vector<Packet>{forged, GoodAnswer(q)};
  });
  EXPECT_NEAR(Ask(responder.port(), 2000), ServerTime() + 1.0 / 24, 1e-7);
}

TEST_F(NetworkTime, AnAnswerThatFailsACheckGivesTheLocalTime) {
  using Change = std::function<void(Packet&)>;
  struct Case {
    const char* What;
    Change Alter;
  };
  const Case cases[] = {
      {"client mode", [](Packet& a) { a[0] = (4 << 3) | 3; }},
      {"broadcast mode", [](Packet& a) { a[0] = (4 << 3) | 5; }},
      {"leap alarm", [](Packet& a) { a[0] |= 3 << 6; }},
      {"stratum 0", [](Packet& a) { a[1] = 0; }},
      {"stratum 16", [](Packet& a) { a[1] = 16; }},
      {"other originate", [](Packet& a) { a[31] ^= 1; }},
      {"zero transmit time", [](Packet& a) { std::memset(&a[40], 0, 8); }},
  };
  for (const Case& c : cases) {
    Responder responder([&c](const Packet& q) {
      Packet a = GoodAnswer(q);
      c.Alter(a);
      return std::vector<Packet>{a};
    });
    EXPECT_EQ(Ask(responder.port(), 300), LocalNow()) << c.What;
  }
}

TEST_F(NetworkTime, AnAnswerFromAnotherPortLateOrNoneGivesTheLocalTime) {
  {
    Responder other([](const Packet& q) { return std::vector<Packet>{GoodAnswer(q)}; }, 0, true);
    EXPECT_EQ(Ask(other.port(), 300), LocalNow()) << "from another port";
  }
  {
    Responder late([](const Packet& q) { return std::vector<Packet>{GoodAnswer(q)}; }, 600);
    EXPECT_EQ(Ask(late.port(), 300), LocalNow()) << "late";
  }
  {
    // Silent, with the default time-out.
    Responder silent([](const Packet&) { return std::vector<Packet>{}; });
    NetworkTimeSettings() = {"127.0.0.1", silent.port()};
    EXPECT_EQ(NetworkTimeSettings().TimeoutMs, 2500);
    EXPECT_EQ(GetNTPDateTime(), LocalNow()) << "silent";
  }
}

TEST_F(NetworkTime, TheDateStringShowsTheTimeInTheProcessFormat) {
  Responder responder([](const Packet& q) { return std::vector<Packet>{GoodAnswer(q)}; });
  NetworkTimeSettings() = {"127.0.0.1", responder.port(), 2000};
  EXPECT_EQ(GetNTPDateString(), FormatDateTime("c", ServerTime() + 1.0 / 24));
}

}  // namespace
}  // namespace zv
