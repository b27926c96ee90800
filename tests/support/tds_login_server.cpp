#include "tests/support/tds_login_server.h"
#include "tests/support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv::test {

namespace {

// Message types of the protocol's packet header.
constexpr uint8_t kSqlBatch = 0x01;
constexpr uint8_t kTabularResult = 0x04;
constexpr uint8_t kLogin7 = 0x10;
constexpr uint8_t kPreLogin = 0x12;
constexpr size_t kHeaderSize = 8;

// One accepted connection: the bytes read so far and whether it has gone quiet.
struct Peer {
  int Fd = -1;
  std::vector<uint8_t> In;
  bool Silent = false;
  bool Gone = false;
  int Answered = 0;  // requests after the login answered so far
};

void PutU16Le(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void SendMessage(int fd, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> packet{kTabularResult, 0x01, 0, 0, 0, 0x33, 1, 0};  // one packet, end of message, spid 51
  const size_t length = kHeaderSize + payload.size();
  packet[2] = static_cast<uint8_t>(length >> 8);
  packet[3] = static_cast<uint8_t>(length);
  packet.insert(packet.end(), payload.begin(), payload.end());
  size_t sent = 0;
  while (sent < packet.size()) {
    ssize_t n = ::send(fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Version 15.0 and no encryption: the client then logs in in the clear.
std::vector<uint8_t> PreLoginAnswer() {
  return {0x00, 0x00, 11, 0x00, 6,  // VERSION at 11, 6 bytes
          0x01, 0x00, 17, 0x00, 1,  // ENCRYPTION at 17, 1 byte
          0xFF,
          15, 0, 0x07, 0xD0, 0, 0,  // 15.0.2000
          0x02};                    // encryption not supported
}

void PutDone(std::vector<uint8_t>& out) {
  out.push_back(0xFD);  // DONE: final, no count
  PutU16Le(out, 0);
  PutU16Le(out, 0);
  for (int i = 0; i < 8; ++i) out.push_back(0);
}

std::vector<uint8_t> LoginAnswer() {
  std::vector<uint8_t> ack{0x01, 0x74, 0x00, 0x00, 0x04};  // T-SQL, protocol 7.4
  const std::string name = "fake";
  ack.push_back(static_cast<uint8_t>(name.size()));
  for (char c : name) {
    ack.push_back(static_cast<uint8_t>(c));
    ack.push_back(0);
  }
  for (uint8_t b : {15, 0, 0x07, 0xD0}) ack.push_back(b);
  std::vector<uint8_t> out{0xAD};
  PutU16Le(out, static_cast<uint16_t>(ack.size()));
  out.insert(out.end(), ack.begin(), ack.end());
  PutDone(out);
  return out;
}

// The text of a batch: after the headers block, two bytes a character (only ASCII matters here).
std::string BatchText(const std::vector<uint8_t>& payload) {
  size_t at = 0;
  if (payload.size() >= 4) {
    const uint32_t headers = payload[0] | payload[1] << 8 | payload[2] << 16 | static_cast<uint32_t>(payload[3]) << 24;
    if (headers >= 4 && headers <= payload.size()) at = headers;
  }
  std::string text;
  for (; at + 1 < payload.size(); at += 2) text += static_cast<char>(payload[at]);
  return text;
}

// The batch a client sends right after its login to set its session up.
bool SetsUpTheSession(const std::string& text) {
  for (const char* start : {"SET TEXTSIZE", "USE ", "set textsize", "use "})
    if (text.rfind(start, 0) == 0) return true;
  return false;
}

// Answers every whole message in the peer's buffer, unless it has gone quiet.
void Answer(Peer& peer, int answered, std::atomic<int>& loggedIn, std::atomic<int>& unanswered) {
  for (;;) {
    // A message is one or more packets; the last one carries the end-of-message bit.
    size_t at = 0;
    std::vector<uint8_t> payload;
    uint8_t type = 0;
    bool whole = false;
    while (at + kHeaderSize <= peer.In.size()) {
      const size_t length = static_cast<size_t>(peer.In[at + 2]) << 8 | peer.In[at + 3];
      if (length < kHeaderSize || at + length > peer.In.size()) break;
      type = peer.In[at];
      payload.insert(payload.end(), peer.In.begin() + static_cast<long>(at + kHeaderSize),
                     peer.In.begin() + static_cast<long>(at + length));
      const bool last = peer.In[at + 1] & 0x01;
      at += length;
      if (last) {
        whole = true;
        break;
      }
    }
    if (!whole) return;
    peer.In.erase(peer.In.begin(), peer.In.begin() + static_cast<long>(at));
    if (peer.Silent) continue;
    if (type == kPreLogin) {
      SendMessage(peer.Fd, PreLoginAnswer());
    } else if (type == kLogin7) {
      SendMessage(peer.Fd, LoginAnswer());
      ++loggedIn;
    } else if (const bool setUp = type == kSqlBatch && SetsUpTheSession(BatchText(payload));
               setUp || peer.Answered < answered) {
      if (!setUp) ++peer.Answered;
      std::vector<uint8_t> done;
      PutDone(done);
      SendMessage(peer.Fd, done);
    } else {
      peer.Silent = true;
      ++unanswered;
    }
  }
}

}  // namespace

TdsLoginThenSilentServer::TdsLoginThenSilentServer(std::chrono::seconds lifeSpan, int answered) : answered_(answered) {
  listenFd_ = ListenOnLoopback("fake SQL server", port_);
  thread_ = std::thread(&TdsLoginThenSilentServer::Serve, this, std::chrono::steady_clock::now() + lifeSpan);
}

TdsLoginThenSilentServer::~TdsLoginThenSilentServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TdsLoginThenSilentServer::Serve(std::chrono::steady_clock::time_point end) {
  std::vector<Peer> peers;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    std::vector<pollfd> polled{{listenFd_, POLLIN, 0}};
    for (const Peer& peer : peers) polled.push_back({peer.Gone ? -1 : peer.Fd, POLLIN, 0});
    if (::poll(polled.data(), polled.size(), 100) <= 0) continue;
    if (polled[0].revents & POLLIN) {
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) peers.push_back({fd, {}, false, false, 0});
    }
    for (size_t i = 1; i < polled.size(); ++i) {
      if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Peer& peer = peers[i - 1];
      uint8_t buffer[4096];
      ssize_t n = ::recv(peer.Fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        peer.Gone = true;  // closed at the end, so that its number is not reused meanwhile
        continue;
      }
      peer.In.insert(peer.In.end(), buffer, buffer + n);
      Answer(peer, answered_, loggedIn_, unanswered_);
    }
  }
  ::close(listenFd_);
  for (const Peer& peer : peers) ::close(peer.Fd);
}

}  // namespace zv::test
