/*
 * Rewrites and logs SOAP requests just before they are sent, and logs the answers. On the way out
 * a request gets uniform line ends, is logged, and then gets its security header; debug logging
 * moves the log step behind the header and masks the password. The installed hooks hold plain
 * pointers to the client and the system, and their own copy of the options.
 */
#include "links/isb_soap_hooks.h"

#include "facade/default_database.h"
#include "links/bank_web_service.h"
#include "links/isb_soap_headers.h"
#include "links/soap_client.h"

namespace zv {

namespace {

// IOBS-LOGSOAPMESSAGES: 1 (the default) keeps the company's message log.
constexpr int32_t kLogSoapMessagesSetting = 24837;

// The request as the client's stream gives it to the hook: its lines, each ended by CR LF.
std::string AsCrLfLines(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.append(text, start, end - start);
    out += "\r\n";
    // A CR LF pair is one line end; without this skip "a", CR LF, "b" would gain an empty line in
    // the middle.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return out;
}

// HasMessageLog is tested first, so the setting is not read when there is no log.
bool LogSOAPMessages(AbstractBankSystem& system) {
  return system.HasMessageLog() && system.Database()->GetGeCtrlNumber(kLogSoapMessagesSetting) == 1;
}

}  // namespace

std::string MaskSOAPPassword(std::string_view request) {
  constexpr std::string_view open = "<wsse:Password";
  constexpr std::string_view close = "</wsse:Password>";
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t start = request.find(open, pos);
    if (start == std::string_view::npos) break;
    size_t contentStart = request.find('>', start);
    if (contentStart == std::string_view::npos) break;
    ++contentStart;
    // EditIsbSOAPHeaders escapes "<" in the password, so the first closing tag found is the
    // element's own.
    size_t end = request.find(close, contentStart);
    if (end == std::string_view::npos) {
      // A cut-off element: nothing after its start may be shown.
      out.append(request.substr(pos, contentStart - pos));
      out += "***";
      return out;
    }
    out.append(request.substr(pos, contentStart - pos));
    out += "***";
    // The closing tag itself is copied with the next stretch of text.
    pos = end;
  }
  out.append(request.substr(pos));
  return out;
}

void InstallIsbSoapHooks(TzvSoapClient& client, AbstractBankSystem& system, TIsbSoapHookOptions options) {
  TzvSoapClient* rio = &client;
  AbstractBankSystem* bank = &system;
  client.OnBeforeExecute = [rio, bank, options](const std::string& methodName, std::string& request) {
    std::string text = AsCrLfLines(request);
    const bool debugLog = options.DebugLogsWithHeader && bank->DebugMode();
    // A request is logged either here or after the header went in, not at both places.
    if (!debugLog && LogSOAPMessages(*bank))
      bank->SaveSOAPMessage(text, options.LogName, "", "", rio->HTTPWebNode.UserAgent, methodName, _cbWSRequest);
    // Raises when the user name or password is blank; the caller's request text is then left as it
    // was, because it is assigned only at the end.
    if (!options.AddHeader || options.AddHeader()) text = EditIsbSOAPHeaders(text, bank->UserName(), bank->Password());
    if (debugLog && bank->HasMessageLog())
      bank->SaveSOAPMessage(MaskSOAPPassword(text), options.LogName, "", "", rio->HTTPWebNode.UserAgent, methodName,
                            _cbWSRequest);
    request = text;
  };
  client.OnAfterExecute = [rio, bank, options](const std::string& methodName, const std::string& response) {
    if (LogSOAPMessages(*bank))
      bank->SaveSOAPMessage(response, options.LogName, "", "", rio->HTTPWebNode.UserAgent, methodName, _cbWSResponse);
  };
}

}  // namespace zv
