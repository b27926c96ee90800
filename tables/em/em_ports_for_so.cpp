// What the sales documents read of the event bookings through their ports.
#include "tables/em/em_ports_for_so.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/so/so_ports.h"

namespace zv {

namespace {

std::string BookingTravelAgentId(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  if (!EMBookingExists(db, bookingNumber, false)) return {};
  // The lookup leaves the shared booking table on the booking it found.
  return dynamic_cast<_TTableEMBooking&>(db.SharedTable(IDTABLEEMBOOKING)).Obj().TravelAgentBookingId->AsString();
}

}  // namespace

void InstallEventPortsForSales() { gSalesBookingTravelAgentId.Fill(&BookingTravelAgentId); }

}  // namespace zv
