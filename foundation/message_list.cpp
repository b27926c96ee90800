// Message lists and the exception that carries one.

#include "foundation/message_list.h"

namespace zv {

namespace {
// Accepts 0 to count - 1, so on an empty list every index throws.
void CheckLineIndex(int index, std::size_t count) {
  if (index < 0 || std::size_t(index) >= count)
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

void TMessageListStringList::AddMessage(std::string_view TheMessage, std::uint8_t MessageType) {
  fLines.push_back({std::string(TheMessage), MessageType});
}

void TMessageListStringList::InsertMessage(int index, std::string_view TheMessage, std::uint8_t MessageType) {
  // CheckLineIndex would be too strict here, since the index just past the end is allowed: with 2
  // lines, 0 to 2 insert and 3 throws.
  if (index < 0 || std::size_t(index) > fLines.size())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  fLines.insert(fLines.begin() + index, {std::string(TheMessage), MessageType});
}

const std::string& TMessageListStringList::Strings(int index) const {
  CheckLineIndex(index, fLines.size());
  // The reference points into the vector, so adding, inserting or clearing lines can leave it
  // dangling.
  return fLines[std::size_t(index)].Text;
}

std::uint8_t TMessageListStringList::MessageType(int index) const {
  CheckLineIndex(index, fLines.size());
  return fLines[std::size_t(index)].MessageType;
}

EMessageListException::EMessageListException()
    : Exception(""), fMessageListStringList(std::make_unique<TMessageListStringList>()) {}

// A unique_ptr cannot be copied, so the list is cloned and each copy of the exception can grow on
// its own. No move is declared, so moving copies too and the source keeps its list.
EMessageListException::EMessageListException(const EMessageListException& other)
    : Exception(other.Message),
      fMessageListStringList(std::make_unique<TMessageListStringList>(*other.fMessageListStringList)) {}

EMessageListException& EMessageListException::operator=(const EMessageListException& other) {
  if (this != &other) {
    Message = other.Message;
    // Replaces the list object, so references taken earlier from MessageListStringList() no longer
    // hold.
    fMessageListStringList = std::make_unique<TMessageListStringList>(*other.fMessageListStringList);
  }
  return *this;
}

EMessageListException::~EMessageListException() = default;

// Keeps list and text in step: "A" then "B" gives two lines and the text "A\nB\n". Lines added
// directly through MessageListStringList() do not reach Message.
void EMessageListException::AddMessage(std::string_view TheMessage, std::uint8_t MessageType) {
  fMessageListStringList->AddMessage(TheMessage, MessageType);
  Message += TheMessage;
  Message += '\n';
}

}  // namespace zv
