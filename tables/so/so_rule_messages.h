// The rule failures of one validation of a sales table: raised at once, or gathered and raised
// together at the end, as the database shows validation errors; the field given is the last one
// that failed.
#pragma once

#include <string>

#include "engine/zv_table.h"

namespace zv {

class TSoRuleMessages {
public:
  explicit TSoRuleMessages(TzvTable& table) : table_(table) {}
  void Fail(TzvField* field, const std::string& message) {
    last_ = field;
    table_.ThrowOrAddValidateMessage(message, last_, text_);
  }
  void Raise() { table_.ThrowValidateMessageIfNeeded(text_, last_); }

private:
  TzvTable& table_;
  std::string text_;
  TzvField* last_ = nullptr;
};

}  // namespace zv
