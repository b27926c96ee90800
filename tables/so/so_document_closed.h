// Whether what a sales or purchase document names is closed for posting: a dimension's value (the
// funds of the third dimension through the ledger's port) or a register's record.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// Whether the value of dimension 1, 2 or 3 exists and is closed for posting.
bool DocumentDimensionClosed(TzvDefaultDatabase& db, int32_t dimension, const std::string& value);

// Whether the record the table stands on is closed: a register without a Closed field has nothing
// closed.
bool DocumentRecordClosed(TzvTable& table);

}  // namespace zv
