// The abstract tracer's type filters and the tracer over the main log session.

#include "foundation/tracer.h"

#include <algorithm>

#include "foundation/log_session.h"

namespace zv {

namespace {

// Keeps a type at most once in the list, so a single DisallowType is enough to block it again.
void AllowType(std::vector<std::uint8_t>& list, std::uint8_t type) {
  if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(type);
}

void DisallowType(std::vector<std::uint8_t>& list, std::uint8_t type) {
  const auto last = std::find(list.rbegin(), list.rend(), type);
  // A reverse iterator's base() lies one element after the one it refers to, so the step by next
  // is needed to erase the match itself: in {0, 1} with type 1, last.base() is the end and
  // next(last).base() is index 1.
  if (last != list.rend()) list.erase(std::next(last).base());
}

bool HasType(const std::vector<std::uint8_t>& list, std::uint8_t type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace

// Type 0 is an ordinary entry and no wildcard: with {0} alone _DBReadMethod is still filtered out,
// and disallowing 0 stops the untyped traces.
TTracer::TTracer() : fAllowedMethodTypes{_AnyMethod}, fAllowedMessageTypes{_AnyMessage} {}

void TTracer::AllowMethodType(TTracerMethodType t) { AllowType(fAllowedMethodTypes, t); }
void TTracer::DisallowMethodType(TTracerMethodType t) { DisallowType(fAllowedMethodTypes, t); }
bool TTracer::IsMethodTypeAllowed(TTracerMethodType t) const { return HasType(fAllowedMethodTypes, t); }
void TTracer::AllowMessageType(TTracerMessageType t) { AllowType(fAllowedMessageTypes, t); }
void TTracer::DisallowMessageType(TTracerMessageType t) { DisallowType(fAllowedMessageTypes, t); }
bool TTracer::IsMessageTypeAllowed(TTracerMessageType t) const { return HasType(fAllowedMessageTypes, t); }

TSmartInspectTracer::TSmartInspectTracer() : fLogFileName("Log.sil") {}

void TSmartInspectTracer::EnterProcess(std::string_view AProcessName) {
  MainLogSession().EnterProcess(AProcessName);
}

void TSmartInspectTracer::LeaveProcess(std::string_view AProcessName) {
  MainLogSession().LeaveProcess(AProcessName);
}

void TSmartInspectTracer::EnterMethod(std::string_view AInstance, std::string_view AMethodName,
                                      TTracerMethodType methodType) {
  // LeaveMethod tests the filter afresh, so the allowed types must stay the same between the two
  // calls for enter and leave to pair up in the log.
  if (IsMethodTypeAllowed(methodType)) MainLogSession().EnterMethod(AInstance, AMethodName);
}

void TSmartInspectTracer::LeaveMethod(std::string_view AInstance, std::string_view AMethodName,
                                      TTracerMethodType methodType) {
  if (IsMethodTypeAllowed(methodType)) MainLogSession().LeaveMethod(AInstance, AMethodName);
}

void TSmartInspectTracer::LogMessage(std::string_view AMessage, TTracerMessageType messageType) {
  if (IsMessageTypeAllowed(messageType)) MainLogSession().LogMessage(AMessage);
}

void TSmartInspectTracer::LogColored(std::uint32_t AColor, std::string_view AMessage,
                                     TTracerMessageType messageType) {
  if (IsMessageTypeAllowed(messageType)) MainLogSession().LogColored(AColor, AMessage);
}

void TSmartInspectTracer::SetEnabled(bool enabled) {
  TLogSession& session = MainLogSession();
  // Runs when disabling too, and replaces connections set by TcpConnection unless the name was
  // emptied first. SetLogFileName only stores the name, so a new one takes effect here at the next
  // call.
  if (!fLogFileName.empty())
    session.SetConnections("file(filename=log\\" + fLogFileName + ", append=true)");
  // Connections are read after the step above so that a file connection just set counts; without
  // one, a request to enable leaves the session disabled.
  session.SetEnabled(!session.Connections().empty() && enabled);
}

// The state is the session's own and no copy is kept here, so a change made directly on the main
// session shows too.
bool TSmartInspectTracer::IsEnabled() const { return MainLogSession().Enabled(); }

void TSmartInspectTracer::TcpConnection(std::string_view Host, std::string_view Port) {
  MainLogSession().SetConnections("tcp(host=\"" + std::string(Host) + "\", port=\"" + std::string(Port) +
                                  "\", reconnect=\"true\", reconnect.interval=\"15\", async.enabled=\"true\")");
}

std::string TSmartInspectTracer::AppName() const { return MainLogSession().AppName(); }

void TSmartInspectTracer::SetAppName(std::string_view name) { MainLogSession().SetAppName(name); }

std::string TSmartInspectTracer::Connections() const { return MainLogSession().Connections(); }

TSmartInspectTracer& GetSmartInspectTracer() {
  // The language makes the construction happen once even when threads race to the first call;
  // later calls on the object get no such protection.
  static TSmartInspectTracer gSmartInspectTracer;
  return gSmartInspectTracer;
}

}  // namespace zv
