// The services the registry builds on a database: the resource booking, invoice, hotel and
// reservation services, each given the services it calls.
#pragma once

#include "booking/services_registry.h"

namespace zv {

TBookingServices BuildBookingServices(TzvDefaultDatabase& db);

}  // namespace zv
