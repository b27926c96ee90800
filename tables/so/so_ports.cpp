/*
 * Holds the one definition of each hook slot the header declares, constructed with the text that
 * names what it gives.
 */
#include "tables/so/so_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<std::string(TzvDefaultDatabase&, const std::string&)> gSalesBookingTravelAgentId(
    "the travel agent's id of an event booking");
ZV_PORT_SLOT THookSlot<void(TzvDatabase*, int32_t, int32_t)> gReleaseBilledProjectRows("the release of billed project rows");
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t)> gSOReleaseBookingSaleLines("Booking sale lines of an invoice");

}  // namespace zv
