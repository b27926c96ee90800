// Get Next Extended and Get Previous Extended: a filtered walk that hands back many records'
// fields in one call. The request's format is parsed in extended_get.
#pragma once

#include <cstdint>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

// Walks the call's key from the current record, keeps the records passing the request's terms,
// and stops at the requested count (0), the reject bound (60) or the end of the key (9). The reply
// replaces the request in the data buffer; the handle stands on the last record examined.
int16_t DoExtendedGet(Handle& h, const Call& c);

}  // namespace recman
