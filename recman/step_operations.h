// The Step operations: records in the order of their physical positions, no key involved, so
// that a file without keys (or a caller without a key in mind) can be read whole.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

// Step First (33), Next (24), Previous (35) and Last (34), by c.operation: the record with the
// lowest, next higher, next lower or highest position, as the client's transaction sees the file.
// Next and Previous go from the current record, or from where it stood when it was deleted. The
// key number and key buffer are not used; the record becomes current without a key, so a Get
// Next or Previous afterwards walks from it on the key it names. Answers 0, 8 without a current
// record for Next and Previous, 9 past either end, 22 when the record does not fit the buffer
// (nothing moves then).
int16_t DoStepOperation(Handle& h, const Call& c);

}  // namespace recman
