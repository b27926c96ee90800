// Rows written as given, past the table classes' rules: the stored state a test starts from.
#pragma once

#include <functional>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"

namespace zv::test {

// Writes one row of the layout; answers its RecordId (0 for a layout without one).
inline int32_t RawRow(TzvDefaultDatabase& db, const TzvTableLayout& layout, const std::function<void(TzvTable&)>& fill) {
  TzvTable t(&db);
  t.UseLayout(layout);
  t.Open();
  t.Insert();
  fill(t);
  t.Post();
  TzvField* id = t.FieldByNameZv("RecordId");
  const int32_t result = id != nullptr ? id->AsInteger() : 0;
  t.Close();
  return result;
}

}  // namespace zv::test
