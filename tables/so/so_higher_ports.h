// What the sales documents, and the purchase documents ranked above them, need of the modules
// above both: the event bookings and the project rows a sales line billed (a project job comes
// through the payables' port, the funds of the third dimension through the ledger's). Each slot is
// filled by its module's start-up; an unfilled slot raises "not built yet" naming what it gives.
#pragma once

#include <cstdint>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TzvTable;

// The travel agent's id of the event booking of that number; empty when there is no such booking.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string& bookingNumber)> gSalesBookingTravelAgentId;

// Frees the project rows that the line (head id, sequence number) of an open sales invoice billed,
// so that a later invoice bills them again.
extern THookSlot<void(TzvDatabase*, int32_t headId, int32_t lineId)> gReleaseBilledProjectRows;

// Whether the value of dimension 1, 2 or 3 exists and is closed for posting.
bool DocumentDimensionClosed(TzvDefaultDatabase& db, int32_t dimension, const std::string& value);

// Whether the record the table stands on is closed: a register without a Closed field has nothing
// closed.
bool DocumentRecordClosed(TzvTable& table);

}  // namespace zv
