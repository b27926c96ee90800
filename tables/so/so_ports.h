// What the sales documents, and the purchase documents ranked above them, need of the modules
// above both: the event bookings, the project rows a sales line billed and the booking sale lines
// of an invoice (a project job comes through the payables' port, the funds of the third dimension
// through the ledger's). Each slot is filled by its module's start-up; an unfilled slot raises
// "not built yet" naming what it gives.
#pragma once

#include <cstdint>
#include <string>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;

// The travel agent's id of the event booking of that number; empty when there is no such booking.
extern THookSlot<std::string(TzvDefaultDatabase&, const std::string& bookingNumber)> gSalesBookingTravelAgentId;

// Frees the project rows that the line (head id, sequence number) of an open sales invoice billed,
// so that a later invoice bills them again.
extern THookSlot<void(TzvDatabase*, int32_t headId, int32_t lineId)> gReleaseBilledProjectRows;

// Releases the booking sale lines that point at an open invoice about to go (its RecordId); the
// start-up fills it for the bookings.
extern THookSlot<void(TzvDefaultDatabase&, int32_t)> gSOReleaseBookingSaleLines;

}  // namespace zv
