// Reading the pages of one memo owner on a memo table, shared by the memo table's page-numbered
// post and the facade's memo services.
#pragma once

#include <cstdint>

namespace zv {

class _TBaseTableGEMemo;

// The highest PageId of (tableId, tableRecordId, miscId) on the open memo table, 0 when the
// owner has no page. Selects index 1 and leaves no range behind. Raises the table's errors.
int32_t LastMemoPageId(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                       int32_t miscId);

}  // namespace zv
