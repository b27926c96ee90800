// The SOAP client: calls an operation of a registered document-style interface over its HTTP
// transport. Before a request leaves, OnBeforeExecute sees and may replace its text (or stop it
// by raising); after an answer arrives, OnAfterExecute sees the answer's text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "links/http_transport.h"
#include "links/soap_serializer.h"

namespace zv {

// One client per service address; it belongs to the thread that made it.
class TzvSoapClient {
public:
  using TBeforeExecute = std::function<void(const std::string& methodName, std::string& request)>;
  using TAfterExecute = std::function<void(const std::string& methodName, const std::string& response)>;

  TzvSoapClient() = default;
  TzvSoapClient(const TzvSoapClient&) = delete;
  TzvSoapClient& operator=(const TzvSoapClient&) = delete;

  // The service's address.
  std::string URL;
  // Proxy, its credentials, user agent, time-out and trusted certificates of the transport.
  THttpSettings HTTPWebNode;
  TBeforeExecute OnBeforeExecute;
  TAfterExecute OnAfterExecute;

  // Sends one request and answers the operation's value. Raises what the request hook raises
  // (then nothing is sent), EHttpError when no answer came, ESOAPFault for the service's fault,
  // Exception for an answer that is no SOAP answer (an error page of another HTTP status, text
  // that is not well-formed XML), EConvertError for a value that does not convert.
  TSoapReply Invoke(const TSoapInterfaceInfo& service, std::string_view operation, const std::vector<TSoapArg>& args);
};

}  // namespace zv
