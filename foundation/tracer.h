#pragma once
// Diagnostic tracing of the data layer behind an abstract tracer, so that the code that traces
// does not depend on a logging backend, and the process-wide tracer that writes to the main log
// session (foundation/log_session.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum TTracerMethodType : std::uint8_t { _AnyMethod = 0, _DBReadMethod = 1 };
enum TTracerMessageType : std::uint8_t { _AnyMessage = 0, _DBReadMessage = 1 };

// A tracer filters by method type and message type: untyped traces (type 0) pass from the start,
// typed ones only once their type is allowed. The type lists are set up at start-up; the tracer
// has no lock.
class TTracer {
public:
  TTracer();
  virtual ~TTracer() = default;

  virtual void EnterProcess(std::string_view AProcessName) = 0;
  virtual void LeaveProcess(std::string_view AProcessName) = 0;
  // `AInstance` names the object the method runs on (its class, usually).
  virtual void EnterMethod(std::string_view AInstance, std::string_view AMethodName,
                           TTracerMethodType methodType = _AnyMethod) = 0;
  virtual void LeaveMethod(std::string_view AInstance, std::string_view AMethodName,
                           TTracerMethodType methodType = _AnyMethod) = 0;
  virtual void LogMessage(std::string_view AMessage, TTracerMessageType messageType = _AnyMessage) = 0;
  // `AColor` is a colour value as the system gives it (red in the low byte).
  virtual void LogColored(std::uint32_t AColor, std::string_view AMessage,
                          TTracerMessageType messageType = _AnyMessage) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;

  // Adds the type unless it is already allowed.
  void AllowMethodType(TTracerMethodType methodType);
  // Removes the last occurrence of the type, if any.
  void DisallowMethodType(TTracerMethodType methodType);
  bool IsMethodTypeAllowed(TTracerMethodType methodType) const;
  void AllowMessageType(TTracerMessageType messageType);
  void DisallowMessageType(TTracerMessageType messageType);
  bool IsMessageTypeAllowed(TTracerMessageType messageType) const;

private:
  std::vector<std::uint8_t> fAllowedMethodTypes;
  std::vector<std::uint8_t> fAllowedMessageTypes;
};

// The tracer that writes through the main log session. With a log file name (default
// "Log.sil"), enabling it points the session at the file log\<name> below the working folder,
// appended to; with an empty name the connections set before (TcpConnection) stay in force.
class TSmartInspectTracer : public TTracer {
public:
  TSmartInspectTracer();

  void EnterProcess(std::string_view AProcessName) override;
  void LeaveProcess(std::string_view AProcessName) override;
  void EnterMethod(std::string_view AInstance, std::string_view AMethodName,
                   TTracerMethodType methodType = _AnyMethod) override;
  void LeaveMethod(std::string_view AInstance, std::string_view AMethodName,
                   TTracerMethodType methodType = _AnyMethod) override;
  void LogMessage(std::string_view AMessage, TTracerMessageType messageType = _AnyMessage) override;
  void LogColored(std::uint32_t AColor, std::string_view AMessage,
                  TTracerMessageType messageType = _AnyMessage) override;
  // Sets the session's connections to the log file (when a name is set), then enables the
  // session as asked when it has connections, else disables it.
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override;

  // Points the session at a live viewer on host and port. The connections text is kept; this
  // platform has no viewer sink, so such a connection writes nothing. Does not change the
  // enabled state.
  void TcpConnection(std::string_view Host, std::string_view Port);

  std::string AppName() const;
  void SetAppName(std::string_view name);
  const std::string& LogFileName() const { return fLogFileName; }
  void SetLogFileName(std::string_view name) { fLogFileName = std::string(name); }
  std::string Connections() const;

private:
  std::string fLogFileName;
};

// The process-wide tracer, made on the first call and kept to the end of the run.
TSmartInspectTracer& GetSmartInspectTracer();

}  // namespace zv
