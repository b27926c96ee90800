// A small HTTP(S) server for tests of the web-service clients: it listens on 127.0.0.1 on a free
// port, answers each request with what the test's handler says (after an optional delay), keeps
// every request it got, and stops when the test ends. One connection at a time; every read is
// bounded in time, so a client that stalls cannot hang the test.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zv::test {

struct RecordedRequest {
  std::string Method;
  std::string Path;
  // Header names in lower case.
  std::map<std::string, std::string> Headers;
  std::string Body;
};

struct CannedAnswer {
  int Status = 200;
  std::string ContentType = "text/xml; charset=utf-8";
  std::string Body;
  // Milliseconds to wait before answering.
  int DelayMs = 0;
};

class HttpTestServer {
public:
  using Handler = std::function<CannedAnswer(const RecordedRequest&)>;

  // Plain HTTP, or TLS with the PEM certificate and key files when both are given. Raises
  // std::runtime_error when it cannot listen (or load the certificate).
  explicit HttpTestServer(Handler handler, const std::string& certFile = "", const std::string& keyFile = "");
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port><path>" (https with TLS).
  std::string Url(const std::string& path) const;
  // The requests so far, in arrival order.
  std::vector<RecordedRequest> Requests() const;
  // Ends the server thread; waits for it. Safe to call twice.
  void Stop();

private:
  void Serve();
  void HandleConnection(int fd);

  Handler handler_;
  void* tls_ = nullptr;  // the TLS context, when serving https
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

// Makes a throw-away self-signed certificate for 127.0.0.1 with the openssl command line: the
// files cert.pem and key.pem in folder (ending in "/"). False when openssl is missing or fails.
bool MakeTestCertificate(const std::string& folder);

}  // namespace zv::test
