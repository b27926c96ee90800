// The receivables tables' way of checking a record: every broken rule adds its message and the
// messages are raised together, marking the field of the first broken rule unless a rule claims
// the mark for its own field.
#pragma once

#include <string>

#include "engine/zv_table.h"
#include "foundation/text_helpers.h"

namespace zv {

// Whether a key or code is empty once every blank is removed.
inline bool IsBlank(const std::string& text) { return BOff(text).empty(); }

// The broken rules of one validation of a table's current record.
class TzvRuleList {
public:
  explicit TzvRuleList(TzvTable& table) : fTable(table) {}

  // Adds the message; the first broken rule's field gets the mark.
  void Fail(TField* field, const std::string& text) {
    if (fMarked == nullptr) fMarked = field;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Adds the message and takes the mark for its field, whatever failed before.
  void FailMarking(TField* field, const std::string& text) {
    fForced = field;
    fTable.ThrowOrAddValidateMessage(text, field, fMessages);
  }
  // Gives the mark to the field without a message of its own.
  void Mark(TField* field) { fForced = field; }
  // Whether any rule broke so far.
  bool Failed() const { return !fMessages.empty(); }
  // Raises the gathered messages (validation error 10033), if any.
  void End() { fTable.ThrowValidateMessageIfNeeded(fMessages, fForced != nullptr ? fForced : fMarked); }

private:
  TzvTable& fTable;
  std::string fMessages;
  TField* fMarked = nullptr;
  TField* fForced = nullptr;
};

}  // namespace zv
