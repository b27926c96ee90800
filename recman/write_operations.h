// The writes: Insert, Update and Delete, straight into the file or, inside a transaction, into
// the client's write set.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// Insert: the record in the data buffer; the handle stands on it afterwards on the call's key
// (none for a negative key number). Answers 0, 5, 22, 46 on a read-only handle, 21 when the
// record went in but the key buffer cannot take its key.
int16_t DoInsert(Handle& h, const Call& c);

// Update and Delete of the current record: 8 without one, 80 when it changed since it was read,
// 84 when another client holds it; a single lock on it ends with the write.
int16_t DoUpdate(Manager& m, Handle& h, const Call& c);
int16_t DoDelete(Manager& m, Handle& h, const Call& c);

}  // namespace recman
