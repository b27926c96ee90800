/*
 * Turns one operation call into an HTTP exchange: the request is built, shown to the hook and
 * posted, and the answer is parsed into a reply or raised as an exception.
 */
#include "links/soap_client.h"

namespace zv {

TSoapReply TzvSoapClient::Invoke(const TSoapInterfaceInfo& service, std::string_view operation,
                                 const std::vector<TSoapArg>& args) {
  const TSoapOperation& op = service.Operation(operation);
  std::string request = BuildSoapRequest(service, op, args);
  if (OnBeforeExecute) OnBeforeExecute(op.Name, request);
  const std::vector<std::string> headers = {"Content-Type: text/xml; charset=" + service.Encoding,
                                            "SOAPAction: \"" + service.SOAPAction(op.Name) + "\""};
  THttpAnswer answer = HttpPost(URL, headers, request, HTTPWebNode);
  // Runs ahead of the parsing and the status check, so the hook also sees faults and error pages.
  if (OnAfterExecute) OnAfterExecute(op.Name, answer.Body);
  const bool success = answer.Status >= 200 && answer.Status < 300;
  const std::string statusText = "Þjónustan svaraði með HTTP-stöðunni " + std::to_string(answer.Status) + ".";
  TSoapReply reply;
  try {
    reply = ParseSoapResponse(op, answer.Body);
  } catch (const ESOAPFault&) {
    // Services answer a fault with status 500; the fault says more than the status.
    throw;
  } catch (const Exception&) {
    // An unreadable body with status 404 is reported by its status; with status 200 the parser's
    // own error goes on.
    if (!success) throw Exception(statusText);
    throw;
  }
  if (!success) throw Exception(statusText);
  return reply;
}

}  // namespace zv
