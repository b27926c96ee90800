#pragma once
// A list of messages, each with its message type, and the exception that carries such a list
// (validation and posting gather several messages before they fail).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"

namespace zv {

// Lines of message text, each with a one-byte message type. Index access outside the list
// throws zv::Exception. One thread at a time.
class TMessageListStringList {
public:
  struct Line {
    std::string Text;
    std::uint8_t MessageType = 0;
  };

  void AddMessage(std::string_view TheMessage, std::uint8_t MessageType);
  // Inserts before the line at `index` (0 .. Count(); Count() appends).
  void InsertMessage(int index, std::string_view TheMessage, std::uint8_t MessageType);
  int Count() const { return int(fLines.size()); }
  const std::string& Strings(int index) const;
  std::uint8_t MessageType(int index) const;
  void Clear() { fLines.clear(); }
  const std::vector<Line>& Lines() const { return fLines; }

private:
  std::vector<Line> fLines;
};

// An exception whose message is the gathered messages, each followed by a line feed; the list
// keeps them apart with their types. It owns its list.
class EMessageListException : public Exception {
public:
  EMessageListException();
  EMessageListException(const EMessageListException& other);
  EMessageListException& operator=(const EMessageListException& other);
  ~EMessageListException() override;

  // Adds the message to the list and appends it and a line feed to the message text.
  void AddMessage(std::string_view TheMessage, std::uint8_t MessageType);
  TMessageListStringList& MessageListStringList() { return *fMessageListStringList; }
  const TMessageListStringList& MessageListStringList() const { return *fMessageListStringList; }

private:
  std::unique_ptr<TMessageListStringList> fMessageListStringList;
};

}  // namespace zv
