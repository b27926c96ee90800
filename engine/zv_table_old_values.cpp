// The old values of the current record, read in the dataset's old-value state.
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

// Puts the table briefly into dsOldValue, so that AsVariant reads by way of the old-value branch
// of GetFieldData, and collects the results; the exit action held by TzvTableState puts the former
// state back even when a read throws.
std::vector<Variant> TzvTable::OldFieldValues() {
  std::vector<Variant> values;
  values.reserve(static_cast<size_t>(fInternalFieldList.Count()));
  TDataSetState saved = SetTempState(dsOldValue);
  TzvTableState state;
  state.OnExit([&] { RestoreState(saved); });
  for (int i = 0; i < fInternalFieldList.Count(); ++i)
    values.push_back(fInternalFieldList.Fields(i)->AsVariant());
  return values;
}

// Values follow the order of names, and a repeated name gives its value again.
std::vector<Variant> TzvTable::OldValuesOf(const std::vector<std::string>& names) {
  std::vector<Variant> values;
  values.reserve(names.size());
  TDataSetState saved = SetTempState(dsOldValue);
  TzvTableState state;
  state.OnExit([&] { RestoreState(saved); });
  for (const std::string& name : names) values.push_back(FieldByNameZv(name)->AsVariant());
  return values;
}

}  // namespace zv
