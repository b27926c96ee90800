// The description of a record found by TzvDefaultDatabase::TableHasTransactions, which table
// classes put into their refusal messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The found record's table, id and the display texts of the fields of the index searched.
struct TTableHasTransactionsRec {
  std::string TableName;          // the record file's name
  std::string TableDisplayName;
  int32_t RecordId = 0;           // 0 when the table has no RecordId field
  std::vector<std::string> IndexValues;  // one display text per index field
  std::string IndexValuesCSVFormat;      // the same, joined by the list separator
  std::string FieldAndValuesNewline;     // "label:text\n" per index field
};

}  // namespace zv
