// The record manager's word in the position block that says where its handle stands: read by the
// table's walk for each record's bookmark instead of a Get Position a record.
#pragma once

#include <cstdint>

namespace zv {

// The position of the record the handle of `positionBlock` stands on, as the record manager
// leaves it in the block at the end of every call on the handle: what Get Position answers. 0: it
// stands on no record (after a delete, or before its first read), or no call has left one.
int32_t BlockCurrencyPosition(const void* positionBlock);

}  // namespace zv
