// Damage made to a record file through SQLite, for the tests of what meets it.
#pragma once

#include <string>

namespace zv::testing {

// SQL that loses the record rows `where` names (" WHERE position = 150") from the records' b-tree
// while the position index keeps their entries, as a lost page would leave them: the file counts
// its records on that index. The index is hidden from SQLite for the delete.
inline std::string LoseRecordRowsSql(const std::string& where) {
  return "PRAGMA wal_checkpoint(TRUNCATE);"
         "CREATE TEMP TABLE kept_index AS SELECT * FROM main.sqlite_schema WHERE name = 'records_position';"
         "PRAGMA writable_schema=ON; DELETE FROM main.sqlite_schema WHERE name = 'records_position';"
         "PRAGMA writable_schema=RESET; DELETE FROM records" + where + ";"
         "PRAGMA writable_schema=ON; INSERT INTO main.sqlite_schema SELECT * FROM temp.kept_index;"
         "PRAGMA writable_schema=RESET;";
}

}  // namespace zv::testing
