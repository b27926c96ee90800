/*
 * Serves canned answers from one background thread, which polls the listening socket and finishes
 * each connection before accepting the next. A connection carries one request, which is read
 * whole, stored under the mutex and passed to the handler, whose result is sent back. The
 * constructor binds and listens before it starts the thread, so the port is known when it returns.
 * Stopping joins the thread before the socket and TLS context it uses go away.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace zv::test {

namespace {

constexpr int kReadTimeoutSeconds = 5;
constexpr size_t kMaxRequestBytes = 4u << 20;

// One connection, plain or TLS.
class Connection {
public:
  Connection(int fd, SSL_CTX* tls) : fd_(fd) {
    timeval tv{kReadTimeoutSeconds, 0};
    // Set before the handshake, so that SSL_accept is bounded too. The limit holds for each
    // receive or send, not for the whole request.
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (tls) {
      ssl_ = SSL_new(tls);
      SSL_set_fd(ssl_, fd_);
      ok_ = SSL_accept(ssl_) == 1;
    }
  }
  ~Connection() {
    if (ssl_) {
      // SSL_shutdown must not follow a failed handshake. SSL_free leaves the descriptor open, so
      // it is closed separately.
      if (ok_) SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ::close(fd_);
  }
  bool Ok() const { return ok_; }
  long Read(char* buf, size_t n) { return ssl_ ? SSL_read(ssl_, buf, static_cast<int>(n)) : ::recv(fd_, buf, n, 0); }
  bool Write(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      long n = ssl_ ? SSL_write(ssl_, s.data() + done, static_cast<int>(s.size() - done))
                    : ::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

private:
  int fd_;
  SSL* ssl_ = nullptr;
  bool ok_ = true;
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  // For " 42 ", a is 1 and the last kept character is at 2, so substr(1, 2) gives "42".
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

HttpTestServer::HttpTestServer(Handler handler, const std::string& certFile, const std::string& keyFile)
    : handler_(std::move(handler)) {
  if (!certFile.empty() && !keyFile.empty()) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate_file(ctx, certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      if (ctx) SSL_CTX_free(ctx);
      throw std::runtime_error("the test server cannot load its certificate");
    }
    tls_ = ctx;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 8) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // The destructor does not run when a constructor throws, so both resources are released here.
    if (listenFd_ >= 0) ::close(listenFd_);
    if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
    throw std::runtime_error("the test server cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
  Stop();
  if (tls_) SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

void HttpTestServer::Stop() {
  stop_ = true;
  // A second call finds the thread not joinable and the descriptor -1, and does nothing.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
}

std::string HttpTestServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void HttpTestServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms timeout makes the loop look at stop_ again even when no client connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) HandleConnection(fd);
  }
}

void HttpTestServer::HandleConnection(int fd) {
  // Owns fd from here: every early return below closes it without an answer or a record.
  Connection c(fd, static_cast<SSL_CTX*>(tls_));
  if (!c.Ok()) return;
  std::string data;
  char buf[8192];
  size_t headerEnd;
  // Searches all data so far, because the blank line may be split between two reads.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    long n = c.Read(buf, sizeof buf);
    if (n <= 0 || data.size() > kMaxRequestBytes) return;
    data.append(buf, static_cast<size_t>(n));
  }
  RecordedRequest r;
  size_t lineEnd = data.find("\r\n");
  std::string first = data.substr(0, lineEnd);
  size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
  r.Method = first.substr(0, sp1);
  // "GET /a HTTP/1.1" has spaces at 3 and 6, so the path is substr(4, 2), "/a". With fewer than
  // two spaces the path is empty.
  r.Path = sp2 > sp1 ? first.substr(sp1 + 1, sp2 - sp1 - 1) : "";
  for (size_t at = lineEnd + 2; at < headerEnd;) {
    size_t end = data.find("\r\n", at);
    std::string line = data.substr(at, end - at);
    size_t colon = line.find(':');
    // A repeated header keeps its last value; a line without a colon is skipped.
    if (colon != std::string::npos) r.Headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    at = end + 2;
  }
  size_t length = r.Headers.count("content-length") ? std::strtoul(r.Headers["content-length"].c_str(), nullptr, 10) : 0;
  if (length > kMaxRequestBytes) return;
  // The reads for the headers may already have brought in the start of the body.
  r.Body = data.substr(headerEnd + 4);
  while (r.Body.size() < length) {
    long n = c.Read(buf, sizeof buf);
    if (n <= 0) return;
    r.Body.append(buf, static_cast<size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(r);
  }
  // Called after the lock is released, so a handler may itself call Requests().
  CannedAnswer a = handler_(r);
  // Sleeps in 20 ms steps so that Stop can cut the delay short: a DelayMs of 50 takes three steps,
  // about 60 ms.
  for (auto waited = std::chrono::milliseconds(0); waited.count() < a.DelayMs && !stop_;
       waited += std::chrono::milliseconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  c.Write("HTTP/1.1 " + std::to_string(a.Status) + " " + Reason(a.Status) + "\r\nContent-Type: " + a.ContentType +
          "\r\nContent-Length: " + std::to_string(a.Body.size()) + "\r\nConnection: close\r\n\r\n" + a.Body);
}

bool MakeTestCertificate(const std::string& folder) {
  // -nodes leaves the key unencrypted, so loading it asks for no passphrase.
  const std::string cmd = "cd '" + folder +
                          "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                          "-keyout key.pem -out cert.pem -days 2 -subj /CN=127.0.0.1 "
                          "-addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace zv::test
