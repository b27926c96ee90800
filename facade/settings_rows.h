// The row access every setting shares: find a row by its key values on index 1, and write a row
// (edit it, or insert it with its key fields) with the pending change cancelled on any error.
#pragma once

#include <vector>

#include "dataset/variant.h"
#include "engine/zv_table.h"

namespace zv::settings_rows {

// Selects index 1 and seeks the exact key; the table stands on the row when found.
inline bool FindRow(TzvTable& table, const std::vector<Variant>& key) {
  table.SetIndexNumber(1);
  return table.Findkey(key);
}

// Writes the row of the key: setKeys fills the key fields of a new row, setValue the value.
template <class SetKeys, class SetValue>
void WriteRow(TzvTable& table, const std::vector<Variant>& key, SetKeys setKeys, SetValue setValue) {
  try {
    if (FindRow(table, key)) {
      table.Edit();
    } else {
      table.Insert();
      setKeys();
    }
    setValue();
    table.Post();
  } catch (...) {
    if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel();
    throw;
  }
}

}  // namespace zv::settings_rows
