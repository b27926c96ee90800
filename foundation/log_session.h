#pragma once
// The process-wide diagnostic log: one main session that the tracer, the critical section and the
// message boxes write to, with its enabled state and its connections text. It is our own backend:
// a "file(...)" connection appends lines to a plain text file; other connection kinds are kept as
// text (so callers see what they set) but have no sink on this platform.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

// The main log session. All members may be called from any thread; writes are serialised.
// Logging never throws: a line that cannot be written is dropped.
class TLogSession {
public:
  TLogSession();
  ~TLogSession();
  TLogSession(const TLogSession&) = delete;
  TLogSession& operator=(const TLogSession&) = delete;

  // The application name written in every line.
  std::string AppName() const;
  void SetAppName(std::string_view name);

  // The connections text, e.g. file(filename=log\Log.sil, append=true). Setting it closes the
  // current sink; the next line opens the new one. Within a file name "\" separates folders; a
  // relative name is taken from the working folder, and missing folders are created.
  // append=false empties the file when it is first opened.
  std::string Connections() const;
  void SetConnections(std::string_view connections);

  // Whether lines are written at all (false at start).
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // The session's operations. `instance` names the object a method runs on (may be empty).
  void EnterProcess(std::string_view processName);
  void LeaveProcess(std::string_view processName);
  void EnterMethod(std::string_view instance, std::string_view methodName);
  void LeaveMethod(std::string_view instance, std::string_view methodName);
  void LogMessage(std::string_view message);
  void LogWarning(std::string_view message);
  void LogError(std::string_view message);
  // `color` is a 24-bit colour value as the system gives it (red in the low byte).
  void LogColored(std::uint32_t color, std::string_view message);

  // The file that "file(...)" connections name, as this platform spells it ("" when none).
  std::string FileName() const;

private:
  struct State;
  void Write(std::string_view kind, std::string_view text, const std::uint32_t* color);
  std::unique_ptr<State> fState;
};

// The process-wide main session, made on first use and kept to the end of the run.
TLogSession& MainLogSession();

}  // namespace zv
