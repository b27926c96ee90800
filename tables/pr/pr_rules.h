// The shape the payroll tables' rules share: each failing rule reports its message on its field
// (raised at once, or gathered while a validation display is attached), and the first rule that
// names a field takes the focus when the gathered messages are raised.
#pragma once

#include <string>

#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/text_helpers.h"

namespace zv {

class TPrRules {
public:
  explicit TPrRules(TzvTable& table) : fTable(table) {}
  void Fail(TzvField* field, const std::string& message) {
    if (fFocus == nullptr) fFocus = field;
    fTable.ThrowOrAddValidateMessage(message, field, fText);
  }
  void Raise() { fTable.ThrowValidateMessageIfNeeded(fText, fFocus); }

private:
  TzvTable& fTable;
  std::string fText;
  TField* fFocus = nullptr;
};

// A code counts as empty when nothing is left after removing every blank.
inline bool PrBlank(TzvField* field) { return BOff(field->AsString()).empty(); }

}  // namespace zv
