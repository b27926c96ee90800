#include "booking/services_registry.h"

#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "tables/base/higher_modules.h"

namespace zv {

TBookingServices& TServicesRegistry::Services(TzvDefaultDatabase& db, const char* getter) {
  TzvDatabaseCache& cache = db.DatabaseCache();
  std::shared_ptr<void>& slot = cache.BookingServices();
  if (!slot) {
    if (fFactory == nullptr) RaiseNotBuiltYet(getter);
    auto services = std::make_shared<TBookingServices>(fFactory(db));
    services->Generation = cache.Generation();
    slot = services;
  }
  return *static_cast<TBookingServices*>(slot.get());
}

std::shared_ptr<IResourceBookingService> TServicesRegistry::GetResourceBookingService(TzvDefaultDatabase& db) {
  return Services(db, "GetResourceBookingService").ResourceBooking;
}
std::shared_ptr<IHotelService> TServicesRegistry::GetHotelService(TzvDefaultDatabase& db) {
  return Services(db, "GetHotelService").Hotel;
}
std::shared_ptr<IEMInvoiceService> TServicesRegistry::GetInvoiceService(TzvDefaultDatabase& db) {
  return Services(db, "GetInvoiceService").Invoice;
}
std::shared_ptr<IEMReservationService> TServicesRegistry::GetReservationService(TzvDefaultDatabase& db) {
  return Services(db, "GetReservationService").Reservation;
}

TServicesRegistry& GetDefaultServicesRegistry() {
  static TServicesRegistry registry;
  return registry;
}

}  // namespace zv
