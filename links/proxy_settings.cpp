/*
 * Copies the database's proxy settings into a SOAP client's transport settings; the client's URL
 * must be set first, because it decides which address and port are read, and a request uses the
 * result only if it is sent afterwards.
 */
#include "links/proxy_settings.h"

#include <string>

#include "facade/default_database.h"
#include "foundation/ascii_text.h"
#include "foundation/format.h"
#include "links/soap_client.h"

namespace zv {

namespace {

constexpr int32_t kProxyEnabled = 25893;
constexpr int32_t kProxyHttpPort = 25895;
constexpr int32_t kProxySecurePort = 25896;
constexpr int32_t kProxyHttpAddr = 25905;
constexpr int32_t kProxySecureAddr = 25906;
constexpr int32_t kProxyUserName = 25916;
constexpr int32_t kProxyPassword = 25917;

bool NamesHttps(const std::string& url) { return AsciiLower(url).find("https://") != std::string::npos; }

}  // namespace

void SetHTTPRioProxy(TzvSoapClient* client, TzvDefaultDatabase& database) {
  // On this early return a proxy already set on the client stays as it was.
  if (!client || !database.GetSystemCtrlBool(kProxyEnabled)) return;
  const bool secure = NamesHttps(client->URL);
  const std::string host = database.GetSystemCtrlString(secure ? kProxySecureAddr : kProxyHttpAddr);
  const int32_t port = database.GetSystemCtrlIntNumber(secure ? kProxySecurePort : kProxyHttpPort);
  // Host "gate" and port 8080 become "gate:8080".
  client->HTTPWebNode.Proxy = Format("%s:%s", {host, std::to_string(port)});
  client->HTTPWebNode.ProxyUserName = database.GetSystemCtrlString(kProxyUserName);
  client->HTTPWebNode.ProxyPassword = database.GetSystemCtrlString(kProxyPassword);
}

}  // namespace zv
