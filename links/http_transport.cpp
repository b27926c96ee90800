// The HTTPS transport on libcurl. The library, with the twenty-odd libraries it needs, is loaded
// at the first transfer or address check, not at every program start: most runs reach no service.
#include "links/http_transport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include "foundation/ascii_text.h"
#include "foundation/format.h"
#include "foundation/log_session.h"

namespace zv {

namespace {
constexpr const char* kTransportNotStarted = "HTTP-samskipti kerfisins fóru ekki í gang (libcurl fannst ekki).";
}  // namespace

// Defined out of line so that the class's virtual table and type information are laid down once,
// in this unit, and not again in each unit that includes the header.
EHttpError::~EHttpError() = default;

namespace {

// The library of interface version 4, whose declarations this unit is compiled against.
constexpr const char* kHttpTransportLibrary = "libcurl.so.4";

// The library's calls this transport makes, looked up once (its global set-up run then).
struct HttpTransportCalls {
  CURLcode (*GlobalInit)(long) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  // Takes variable arguments, so the compiler converts nothing to the type the library expects: a
  // number must be passed as long (1L) or, for the _LARGE options, as curl_off_t. A plain int
  // would be undefined behaviour.
  CURLcode (*SetOpt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL*) = nullptr;
  CURLcode (*GetInfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*EasyStrError)(CURLcode) = nullptr;
  void (*EasyCleanup)(CURL*) = nullptr;
  curl_slist* (*ListAppend)(curl_slist*, const char*) = nullptr;
  void (*ListFreeAll)(curl_slist*) = nullptr;
  CURLU* (*UrlNew)() = nullptr;
  CURLUcode (*UrlSet)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*UrlGet)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  void (*UrlCleanup)(CURLU*) = nullptr;
  void (*Free)(void*) = nullptr;
  bool Loaded = false;
};

// F is taken from the field that receives the address, so the signature declared there is what
// later calls use; nothing checks it against the library. The flag all is lowered but never raised
// again, so one missing name marks the whole set as unusable.
template <class F>
void HttpTransportLookUp(void* library, const char* name, F& call, bool& all) {
  call = reinterpret_cast<F>(::dlsym(library, name));
  if (call == nullptr) all = false;
}

HttpTransportCalls LoadHttpTransport() {
  HttpTransportCalls c;
  // RTLD_NOW resolves the library's own symbols here, so an incomplete installation shows as a
  // null handle now and not in the middle of a later transfer. The handle is not closed, since the
  // looked-up addresses point into the library.
  void* library = ::dlopen(kHttpTransportLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return c;
  bool all = true;
  HttpTransportLookUp(library, "curl_global_init", c.GlobalInit, all);
  HttpTransportLookUp(library, "curl_easy_init", c.EasyInit, all);
  HttpTransportLookUp(library, "curl_easy_setopt", c.SetOpt, all);
  HttpTransportLookUp(library, "curl_easy_perform", c.EasyPerform, all);
  HttpTransportLookUp(library, "curl_easy_getinfo", c.GetInfo, all);
  HttpTransportLookUp(library, "curl_easy_strerror", c.EasyStrError, all);
  HttpTransportLookUp(library, "curl_easy_cleanup", c.EasyCleanup, all);
  HttpTransportLookUp(library, "curl_slist_append", c.ListAppend, all);
  HttpTransportLookUp(library, "curl_slist_free_all", c.ListFreeAll, all);
  HttpTransportLookUp(library, "curl_url", c.UrlNew, all);
  HttpTransportLookUp(library, "curl_url_set", c.UrlSet, all);
  HttpTransportLookUp(library, "curl_url_get", c.UrlGet, all);
  HttpTransportLookUp(library, "curl_url_cleanup", c.UrlCleanup, all);
  HttpTransportLookUp(library, "curl_free", c.Free, all);
  // The test of all comes first because GlobalInit itself may be null. On failure an empty set
  // goes back, so no caller meets a half-filled one.
  if (!all || c.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return HttpTransportCalls{};
  c.Loaded = true;
  return c;
}

// The calls, loaded at the first use (any thread); raises when the library cannot be loaded.
const HttpTransportCalls& HttpTransport() {
  // A local static is set up once even when several threads arrive together; the others wait for
  // it. A failed load is kept too, so later calls raise at once without a new attempt.
  static const HttpTransportCalls calls = LoadHttpTransport();
  if (!calls.Loaded) throw EHttpError(kTransportNotStarted);
  return calls;
}

// A handle exists only after the calls were loaded, so HttpTransport() does not raise inside these
// deleters.
struct CurlDeleter {
  void operator()(CURL* c) const { HttpTransport().EasyCleanup(c); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { HttpTransport().UrlCleanup(u); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { HttpTransport().ListFreeAll(l); }
};

bool IsLoopbackHost(const std::string& host) {
  const std::string h = AsciiLower(host);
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

// libcurl hands over the answer piece by piece and breaks off the transfer when the returned count
// differs from n. The test precedes the append, so the body never grows past Max: with a Max of
// 100 and 90 bytes held, a piece of 10 is taken and one of 11 stops the transfer.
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

// For text options only. libcurl copies the text, so value need not outlive the call.
void Set(CURL* c, CURLoption option, const std::string& value) { HttpTransport().SetOpt(c, option, value.c_str()); }

THttpAnswer Perform(const std::string& url, const curl_slist* headers, const std::string* body,
                    const THttpSettings& settings) {
  CheckServiceAddress(url);
  const HttpTransportCalls& t = HttpTransport();
  std::unique_ptr<CURL, CurlDeleter> curl(t.EasyInit());
  if (!curl) throw EHttpError(kTransportNotStarted);
  CURL* c = curl.get();
  char error[CURL_ERROR_SIZE] = {};
  THttpAnswer answer;
  Sink sink{&answer.Body, settings.MaxAnswerBytes};
  // libcurl reads 0 as no limit on the whole request, so a zero or negative setting becomes one
  // second.
  const long timeOut = settings.TimeOutSeconds > 0 ? settings.TimeOutSeconds : 1;
  t.SetOpt(c, CURLOPT_ERRORBUFFER, error);
  Set(c, CURLOPT_URL, url);
  t.SetOpt(c, CURLOPT_PROTOCOLS_STR, "https,http");
  t.SetOpt(c, CURLOPT_NOSIGNAL, 1L);
  // A redirect comes back as an ordinary answer with its 3xx status. Followed, it could lead to an
  // address that CheckServiceAddress has not seen.
  t.SetOpt(c, CURLOPT_FOLLOWLOCATION, 0L);
  if (settings.TimeOutMilliseconds > 0) {
    t.SetOpt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.TimeOutMilliseconds);
    t.SetOpt(c, CURLOPT_TIMEOUT_MS, settings.TimeOutMilliseconds);
  } else {
    t.SetOpt(c, CURLOPT_CONNECTTIMEOUT, timeOut);
    t.SetOpt(c, CURLOPT_TIMEOUT, timeOut);
  }
  t.SetOpt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  t.SetOpt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.CAFile.empty()) Set(c, CURLOPT_CAINFO, settings.CAFile);
  if (!settings.UserAgent.empty()) Set(c, CURLOPT_USERAGENT, settings.UserAgent);
  // An empty proxy text also keeps proxies of the environment out.
  Set(c, CURLOPT_PROXY, settings.Proxy);
  if (!settings.Proxy.empty()) {
    Set(c, CURLOPT_PROXYUSERNAME, settings.ProxyUserName);
    Set(c, CURLOPT_PROXYPASSWORD, settings.ProxyPassword);
  }
  t.SetOpt(c, CURLOPT_WRITEFUNCTION, WriteBody);
  t.SetOpt(c, CURLOPT_WRITEDATA, &sink);
  if (headers) t.SetOpt(c, CURLOPT_HTTPHEADER, headers);
  if (body) {
    t.SetOpt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and copies nothing, so body must stay unchanged until EasyPerform
    // returns. The size is given separately, which lets the body hold zero bytes.
    t.SetOpt(c, CURLOPT_POSTFIELDS, body->data());
    t.SetOpt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  } else {
    t.SetOpt(c, CURLOPT_HTTPGET, 1L);
  }
  CURLcode rc = t.EasyPerform(c);
  // Tested before rc, because the stop made by WriteBody also gives an error code and would
  // otherwise be reported as a failed connection.
  if (sink.TooLarge)
    throw EHttpError(Format("Svar þjónustunnar er stærra en %d bæti.", {static_cast<int64_t>(settings.MaxAnswerBytes)}));
  if (rc != CURLE_OK) {
    // The user reads what happened in words; the transport's own text goes to the log.
    const std::string words = rc == CURLE_OPERATION_TIMEDOUT
                                  ? "Þjónustan svaraði ekki í tæka tíð."
                                  : Format("Ekki náðist samband við þjónustuna á %s.", {url});
    MainLogSession().LogError(words + " " + (error[0] ? std::string(error) : std::string(t.EasyStrError(rc))));
    throw EHttpError(words);
  }
  t.GetInfo(c, CURLINFO_RESPONSE_CODE, &answer.Status);
  return answer;
}

}  // namespace

void CheckServiceAddress(std::string_view url) {
  const HttpTransportCalls& t = HttpTransport();
  std::unique_ptr<CURLU, UrlDeleter> u(t.UrlNew());
  // libcurl needs a terminated text, which a string_view does not promise.
  std::string text(url);
  if (!u || t.UrlSet(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    throw EHttpError("Slóðin \"" + text + "\" er ekki gild vefslóð.");
  char* scheme = nullptr;
  char* host = nullptr;
  t.UrlGet(u.get(), CURLUPART_SCHEME, &scheme, 0);
  t.UrlGet(u.get(), CURLUPART_HOST, &host, 0);
  const std::string s = scheme ? AsciiLower(scheme) : std::string();
  const std::string h = host ? host : "";
  // Both texts belong to libcurl and are released only after their copies are taken. A part that
  // could not be read stays null, counts as empty and ends in the refusal below.
  t.Free(scheme);
  t.Free(host);
  if (s == "https") return;
  if (s == "http" && IsLoopbackHost(h)) return;
  throw EHttpError("Slóðinni \"" + text + "\" er hafnað: þjónustur eru aðeins sóttar um https.");
}

THttpAnswer HttpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body,
                     const THttpSettings& settings) {
  const HttpTransportCalls& t = HttpTransport();
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = t.ListAppend(list, h.c_str());
  // libcurl would otherwise announce "Expect: 100-continue" and wait for it on larger bodies.
  list = t.ListAppend(list, "Expect:");
  // Takes over the finished list, so it is freed also when Perform raises. libcurl does not copy
  // the list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, ListDeleter> owned(list);
  return Perform(url, list, &body, settings);
}

THttpAnswer HttpGet(const std::string& url, const THttpSettings& settings) {
  return Perform(url, nullptr, nullptr, settings);
}

}  // namespace zv
