// The HTTP transport of the SOAP client on libcurl: one request at a time, TLS with peer and host
// verification always on, a time-out on connecting and on the whole request, an optional proxy
// with its own credentials, and an upper bound on the size of an answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"

namespace zv {

// A request that did not get an answer (no connection, TLS refused, time-out, answer too large,
// an address that may not be used); the message is the transport's own text.
class EHttpError : public Exception {
public:
  using Exception::Exception;
  ~EHttpError() override;
};

struct THttpSettings {
  std::string UserAgent;
  // "host:port"; empty sends directly (proxies named in the environment are not used either).
  std::string Proxy;
  // Handed to the proxy only, never written into an address.
  std::string ProxyUserName;
  std::string ProxyPassword;
  // Seconds for connecting and, separately, for the whole request; at least 1.
  long TimeOutSeconds = 60;
  // When above 0, the same time-out in milliseconds, in place of TimeOutSeconds.
  long TimeOutMilliseconds = 0;
  // A file of trusted certificates (PEM) used instead of the system's; empty for the system's.
  std::string CAFile;
  size_t MaxAnswerBytes = 16u << 20;
};

struct THttpAnswer {
  long Status = 0;
  std::string Body;
};

// Throws EHttpError unless the address is https, or http to a loopback host (127.0.0.0/8,
// localhost, ::1): credentials travel in the messages, so they never cross a network in clear.
void CheckServiceAddress(std::string_view url);

// A POST of body with the extra header lines ("Name: value"); any HTTP status is an answer.
// Throws EHttpError as above. Callable from any thread; each call has its own connection.
THttpAnswer HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body,
                     const THttpSettings& settings);
// A GET of the address; any HTTP status is an answer. Throws EHttpError as above.
THttpAnswer HttpGet(const std::string& url, const THttpSettings& settings);

}  // namespace zv
