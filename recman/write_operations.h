// The writes: Insert, Update and Delete, straight into the file or, inside a transaction, into
// the client's write set.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// Insert: the record in the data buffer; the handle stands on it afterwards on the call's key
// (none for a negative key number, nor on a file without keys). Answers 0, 5, 22, 46 on a
// read-only handle, 6 for a key number the file lacks and 21 when the key buffer cannot take the
// key; a call answering an error writes nothing.
int16_t DoInsert(Handle& h, const Call& c);

// Update and Delete of the current record: 8 without one, 80 when it changed since it was read,
// 84 when another client holds it; a single lock on it ends with the write. Update checks the
// key number and key buffer as Insert does, before it writes.
int16_t DoUpdate(Manager& m, Handle& h, const Call& c);
int16_t DoDelete(Manager& m, Handle& h, const Call& c);

}  // namespace recman
