// What a validation of a table's current record broke: the gathered messages and the field the
// error marks, caught instead of shown.
#pragma once

#include <string>

#include "dataset/field.h"
#include "engine/database.h"
#include "engine/zv_table.h"
#include "dataset/dataset.h"
#include "foundation/exception.h"

namespace zv::testing {

struct BrokenRules {
  std::string Messages;  // one line per broken rule, after the company line
  std::string Marked;    // the marked field's name; empty when nothing broke

  bool Has(const std::string& text) const { return Messages.find(text) != std::string::npos; }
};

// Runs the table's Validate with the messages gathered (the database shows them through its
// event), so every broken rule is seen, not only the first.
inline BrokenRules CheckRules(TzvTable& table) {
  BrokenRules broken;
  TzvDatabase& db = *table.Database();
  auto keepShow = db.OnShowValidateErrorEvent;
  db.OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  table.OnThrowValidateMessage = [&](TzvTable&, const std::string& messages, TField* field) {
    broken.Messages = messages;
    broken.Marked = field != nullptr ? field->FieldName() : std::string();
  };
  try {
    table.Validate(nullptr);
  } catch (const EAbort&) {
  }
  table.OnThrowValidateMessage = nullptr;
  db.OnShowValidateErrorEvent = keepShow;
  return broken;
}

}  // namespace zv::testing
