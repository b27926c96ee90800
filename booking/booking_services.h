// The services the registry builds on a database: the resource booking service and the
// reservation service given it; the hotel and invoice services raise "not built yet" naming the
// operation until they come.
#pragma once

#include "booking/services_registry.h"

namespace zv {

TBookingServices BuildBookingServices(TzvDefaultDatabase& db);

}  // namespace zv
