// The row access every setting shares: find a row by its key values on an index, write a row
// (edit it, or insert it with its key fields; a row another user made meanwhile is edited) with
// the pending change cancelled on any error, and reach a field of a settings table by its name
// (the core knows no module's record objects).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/variant.h"
#include "engine/db_error.h"
#include "engine/field_list.h"
#include "engine/record_manager_call.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv::settings_rows {

// The field of that name; raises the field list's error when the table has none.
inline TzvField& FieldOf(TzvTable& table, std::string_view name) {
  return *table.zvFieldList().FieldByName(name);
}

// Selects the index and seeks the exact key; the table stands on the row when found.
inline bool FindRow(TzvTable& table, int index, const std::vector<Variant>& key) {
  table.SetIndexNumber(index);
  return table.Findkey(key);
}

// The same on index 1, the key text of the modules' keyed-row tables.
inline bool FindRow(TzvTable& table, const std::vector<Variant>& key) { return FindRow(table, 1, key); }

// Writes the row of the key: setKeys fills the key fields of a new row, setValue the value.
template <class SetKeys, class SetValue>
void WriteRow(TzvTable& table, int index, const std::vector<Variant>& key, SetKeys setKeys, SetValue setValue) {
  TzvTableState undo;
  undo.OnExit([&] { if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel(); });
  if (FindRow(table, index, key)) {
    table.Edit();
  } else {
    table.Insert();
    setKeys();
    setValue();
    try {
      table.Post();
      undo.KeepChanges();
      return;
    } catch (const EzvDatabaseError& e) {
      // Another user made the row since it was looked for: the value goes onto theirs.
      if (e.ErrorNumber != rmstatus::DuplicateKey) throw;
      table.Cancel();
      if (!FindRow(table, index, key)) throw;
      table.Edit();
    }
  }
  setValue();
  table.Post();
  undo.KeepChanges();
}

// The same on index 1.
template <class SetKeys, class SetValue>
void WriteRow(TzvTable& table, const std::vector<Variant>& key, SetKeys setKeys, SetValue setValue) {
  WriteRow(table, 1, key, setKeys, setValue);
}

}  // namespace zv::settings_rows

namespace zv {

class TzvDefaultDatabase;

// Changes the company control number of a free key under a waiting lock of its row, so that two
// users never both count from one value: `change` gets the number as stored now (`noRow` when
// there is no row yet) and answers the number to store, or nothing to leave the row as it is. A
// first row that another user made at the same moment, or a row held for a moment by someone's
// write, is tried again (a few times); a lock that waited its whole bound raises in the system's
// words. Answers what `change` answered. Not cached. The database's thread only.
std::optional<int32_t> ChangeGeCtrlNumberExLocked(TzvDefaultDatabase& db, const std::string& key, int32_t noRow,
                                                  const std::function<std::optional<int32_t>(int32_t)>& change);

// The stored key `key` of the setting numbered `index`, for a write. A number that names no
// setting of that kind has the empty key: it is refused in the system's words, since a row under
// the empty key would be read back for every other number without a setting (the reads look up
// no row for the empty key).
std::string SettingKeyToWrite(int32_t index, const std::string& key);
// Stands the settings table on the row of `key` on index `byKey`; false for the empty key.
bool FindSettingRow(TzvTable& table, int byKey, const std::string& key);

// The number after `stored` of the counter kept under `key`. A control number keeps 32 bits: at
// 2,147,483,647 the counter has reached its end, and this raises EzvDatabaseError in the system's
// words naming the counter by `counter` (its name in words, "Einkvæm númer minnisblaða"), the
// stored key in the raw text for the log, where a plain addition would go on to a negative number.
int32_t NextCounterNumber(int32_t stored, std::string_view counter, const std::string& key);

}  // namespace zv
