// The collected messages of a ledger table's validation: every broken rule is added, and the
// field marked is that of the first broken rule (the engine raises at the first one when the
// database shows no gathered messages).
#pragma once

#include <string>

#include "engine/zv_table.h"

namespace zv {

class TzvRuleMessages {
public:
  explicit TzvRuleMessages(TzvTable& table) : table_(table) {}
  void Fail(TField* field, const std::string& message) {
    if (first_ == nullptr) first_ = field;
    table_.ThrowOrAddValidateMessage(message, first_, text_);
  }
  // Raises the gathered messages, if any.
  void Raise() { table_.ThrowValidateMessageIfNeeded(text_, first_); }

private:
  TzvTable& table_;
  std::string text_;
  TField* first_ = nullptr;
};

}  // namespace zv
