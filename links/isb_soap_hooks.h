// The request and response hooks every system of the bank's adapter puts on its SOAP client: the
// company's message log of requests and answers and the security header added on the way out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zv {

class AbstractBankSystem;
class TzvSoapClient;

// The user agent of every request to the bank.
inline constexpr const char* kIsbUserAgent = "zvSOAP/1.0";

// The text with the content of every wsse:Password element replaced by "***".
std::string MaskSOAPPassword(std::string_view request);

// How a system's requests pass the hooks.
struct TIsbSoapHookOptions {
  // Written as the service name of each log head.
  std::string LogName;
  // Asked for each request: whether it gets the security header (null: always).
  std::function<bool()> AddHeader;
  // With the system's debug mode on, the request is logged once the header is in, its password
  // masked, whatever the log setting says.
  bool DebugLogsWithHeader = false;
};

// Installs both hooks on the client. The requests are logged (setting 24837 at 1) before the header
// goes in, so the log never holds the credentials; answers are logged as they came. The system and
// the client must outlive the client's calls.
void InstallIsbSoapHooks(TzvSoapClient& client, AbstractBankSystem& system, TIsbSoapHookOptions options);

}  // namespace zv
