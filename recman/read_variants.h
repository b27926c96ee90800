// The variants of a read that its operation code carries: a lock bias (100-400) on any get or
// step, and the key-only form (+50) of every keyed get. Decoded once before dispatch; the lock is
// taken around the plain read.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// Splits an operation code into the plain operation, its lock bias (0 or 100-400) and the
// key-only mark. False when the code combines them in a way the interface does not have (a lock
// bias on an operation that reads no record, a key-only form of anything but a keyed get, both
// at once): the call answers 1.
bool SplitReadVariants(uint16_t code, uint16_t& operation, uint16_t& lockBias, bool& keyOnly);

// A plain read handler: positions the handle and hands the record over.
using ReadHandler = int16_t (*)(Handle& h, const Call& c);

// Runs `read` and, with a lock bias, locks the record it reached (waiting as the bias says). When
// the lock is refused (84, 78, 93) the handle's currency is put back as it was before the call;
// when the record changed while this client waited, the caller gets it as it is now. h may
// change across a wait; answers the read's or the lock's status.
int16_t RunRead(Manager& m, Handle* h, const Call& c, uint16_t lockBias, ReadHandler read);

}  // namespace recman
