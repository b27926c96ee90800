// The failed rules of one validation, gathered as the engine's validation reporting wants them:
// each message with its field, the field of the first rule that failed given with the whole.
#pragma once

#include <string>

#include "engine/zv_table.h"

namespace zv {

class TEMValidation {
public:
  explicit TEMValidation(TzvTable& table) : fTable(table) {}
  void Fail(TzvField* field, const std::string& message) {
    if (fFirst == nullptr) fFirst = field;
    fTable.ThrowOrAddValidateMessage(message, field, fMessages);
  }
  // Raises the messages gathered, if any.
  void Done() { fTable.ThrowValidateMessageIfNeeded(fMessages, fFirst); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fFirst = nullptr;
};

}  // namespace zv
