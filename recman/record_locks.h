// Record locks as the handlers take and drop them: the explicit locks of reads with a lock bias
// (single or multiple, wait or no-wait), the implicit locks of records a transaction writes, and
// Unlock. The locks themselves live in lock_table; this is who holds them through which handle.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/lock_table.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// What other clients read about this client when they meet its locks.
LockHolder Identity(const Manager& m, const Session& s);

// The session's locks on the file, made at the first use.
ClientLocks& LocksOf(Manager& m, Session& s, const RecordFile& f);

// Drops the explicit lock on `position` unless another handle of the session on the same file
// still holds it.
void ReleaseExplicit(Manager& m, Session& s, Handle& h, uint32_t position);

// Drops every explicit lock taken through the handle (at its close).
void ReleaseHandleLocks(Manager& m, Handle& h);

// Takes the implicit lock of a record the transaction writes: 0, or 84 when another client holds
// it.
int16_t LockForWrite(Manager& m, Handle& h, uint32_t position);

// 0, or 84 when another client holds a lock on the record (its writes and explicit locks alike),
// or 2 when the file's locks cannot be read.
int16_t CheckNotLocked(Manager& m, Handle& h, uint32_t position);

// Takes an explicit lock for a read with lock bias `bias` (100-400). Answers 0, 84 when another
// client holds the record (at once without wait, after the configured bound with it), 78 when the
// wait could never end, 93 when the handle holds locks of the other type, or 3 when the handle
// was closed while this call waited. A wait releases the manager's lock, so hp is looked up
// again afterwards.
int16_t TakeExplicitLock(Manager& m, Handle*& hp, const Call& c, uint32_t position, uint16_t bias);

// Unlock: key number -1 frees the multiple lock on the position in the data buffer, -2 every
// multiple lock of the handle, any other the single lock. A lock that is not held answers 0.
int16_t DoUnlock(Manager& m, Handle& h, const Call& c);

}  // namespace recman
