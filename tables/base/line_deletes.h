// Deleting the rows that belong to one head row, for heads whose delete takes their lines along.
#pragma once

#include <cstdint>

namespace zv {

class TzvTable;

// Deletes every row of `lines` (an open table) whose leading key of `indexNumber` equals
// `headId`, in key order; each row's CanDelete is asked first and a refusal raises zv::Exception
// with its text (rows deleted before stay deleted unless the caller's transaction is rolled
// back). The range is cancelled afterwards, also on error. Raises the table's errors.
void DeleteRowsOfHead(TzvTable& lines, int indexNumber, int32_t headId);

}  // namespace zv
