// The base of every failure the system raises, and the conversion error that a text which is not
// a valid number, date or format raises.
#pragma once

#include <exception>
#include <string>

namespace zv {

// Base class of every exception of the system. `Message` is the text shown to the user or written
// to a log; what() returns it. Callers may change `Message` before raising it again (the engine
// puts the table name in front, for instance).
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  ~Exception() override;
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// Raised when a text cannot be converted to a number, a date or a time, or when a format
// directive has no argument or one of the wrong kind.
class EConvertError : public Exception {
public:
  using Exception::Exception;
  ~EConvertError() override;
};

}  // namespace zv
