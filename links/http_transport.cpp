#include "links/http_transport.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zv {

EHttpError::~EHttpError() = default;

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsLoopbackHost(const std::string& host) {
  const std::string h = Lower(host);
  if (h == "localhost" || h == "[::1]" || h == "::1") return true;
  // 127.0.0.0/8 written as a dotted quad.
  if (h.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : h) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

struct Sink {
  std::string* Body;
  size_t Max;
  bool TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->Body->size() + n > sink->Max) {
    sink->TooLarge = true;
    return 0;
  }
  sink->Body->append(data, n);
  return n;
}

void Set(CURL* c, CURLoption option, const std::string& value) { curl_easy_setopt(c, option, value.c_str()); }

THttpAnswer Perform(const std::string& url, const curl_slist* headers, const std::string* body,
                    const THttpSettings& settings) {
  CheckServiceAddress(url);
  GlobalInit();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw EHttpError("The HTTP transport could not be started");
  CURL* c = curl.get();
  char error[CURL_ERROR_SIZE] = {};
  THttpAnswer answer;
  Sink sink{&answer.Body, settings.MaxAnswerBytes};
  const long timeOut = settings.TimeOutSeconds > 0 ? settings.TimeOutSeconds : 1;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  Set(c, CURLOPT_URL, url);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  if (settings.TimeOutMilliseconds > 0) {
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.TimeOutMilliseconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings.TimeOutMilliseconds);
  } else {
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeOut);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeOut);
  }
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.CAFile.empty()) Set(c, CURLOPT_CAINFO, settings.CAFile);
  if (!settings.UserAgent.empty()) Set(c, CURLOPT_USERAGENT, settings.UserAgent);
  // An empty proxy text also keeps proxies of the environment out.
  Set(c, CURLOPT_PROXY, settings.Proxy);
  if (!settings.Proxy.empty()) {
    Set(c, CURLOPT_PROXYUSERNAME, settings.ProxyUserName);
    Set(c, CURLOPT_PROXYPASSWORD, settings.ProxyPassword);
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  if (body) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  CURLcode rc = curl_easy_perform(c);
  if (sink.TooLarge)
    throw EHttpError("The answer is larger than " + std::to_string(settings.MaxAnswerBytes) + " bytes");
  if (rc != CURLE_OK) throw EHttpError(error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
  return answer;
}

}  // namespace

void CheckServiceAddress(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  std::string text(url);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    throw EHttpError("The address \"" + text + "\" is not a valid URL");
  char* scheme = nullptr;
  char* host = nullptr;
  curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0);
  curl_url_get(u.get(), CURLUPART_HOST, &host, 0);
  const std::string s = scheme ? Lower(scheme) : std::string();
  const std::string h = host ? host : "";
  curl_free(scheme);
  curl_free(host);
  if (s == "https") return;
  if (s == "http" && IsLoopbackHost(h)) return;
  throw EHttpError("The address \"" + text + "\" is refused: services are reached over https only");
}

THttpAnswer HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body,
                     const THttpSettings& settings) {
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  // libcurl would otherwise announce "Expect: 100-continue" and wait for it on larger bodies.
  list = curl_slist_append(list, "Expect:");
  std::unique_ptr<curl_slist, ListDeleter> owned(list);
  return Perform(url, list, &body, settings);
}

THttpAnswer HttpGet(const std::string& url, const THttpSettings& settings) {
  return Perform(url, nullptr, nullptr, settings);
}

}  // namespace zv
