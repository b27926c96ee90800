// The inventory module's journal copy: a journal, open or posted, copied into a new open journal.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

// Copies the journal with head record id `recordId` (from the posted tables when fromPosted, else
// the open ones) of the company of `db` into a new open journal of the same company: a fresh head
// (new record id and bulk number, not posted or checked, created now by the user of `db`) and the
// same lines in the same order under new sequence numbers. Answers the new head's record id, or -1
// when there is no such head (nothing is written). Raises what the tables raise; each head and line
// post is its own transaction. Used on the thread of `db`.
int32_t CopyInJHead(TzvDefaultDatabase& db, int32_t recordId, bool fromPosted);

}  // namespace zv
