/*
 * Builds the booking services of a database on first request and keeps them in that database's
 * cache, so later getters share one set. Each getter goes through Services and picks one member of
 * the set. The start-up hook supplies the factory, which must be registered before the first
 * getter call.
 */
#include "booking/services_registry.h"

#include "booking/booking_ports_for_em.h"
#include "booking/booking_services.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "tables/em/em_booking_types.h"
#include "tables/base/higher_modules.h"

namespace zv {

TBookingServices& TServicesRegistry::Services(TzvDefaultDatabase& db, const char* getter) {
  TzvDatabaseCache& cache = db.DatabaseCache();
  std::shared_ptr<void>& slot = cache.BookingServices();
  // The factory is consulted only while the slot is empty, so registering another one later leaves
  // sets already built as they are.
  if (!slot) {
    if (fFactory == nullptr) RaiseNotBuiltYet(getter);
    auto services = std::make_shared<TBookingServices>(fFactory(db));
    services->Generation = cache.Generation();
    // Filled last: if the factory throws, the slot stays empty and the next call tries again. A
    // factory must not ask this registry for the same database, as it would start building anew.
    slot = services;
  }
  // The slot is untyped, so this cast holds only while it contains a TBookingServices.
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

void InstallBookingServiceHooks() {
  // Stores just the function pointer; nothing is built until a getter runs.
  GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
  InstallBookingServicePortsForEvents();
}

// Kind 0 selects the general text, which gives the counts without the group.
ENotEnoughResourceTypeResourcesAvailableException::ENotEnoughResourceTypeResourcesAvailableException(
    std::string resourceType, int32_t available, int32_t requested)
    : ENotEnoughResourceTypeResourcesAvailableException(0, std::move(resourceType), available, requested) {}

// The base is initialised before the members, so the text is formatted while resourceType is still
// intact, and only then is it moved. With 2 free and 5 requested, a hotel booking's text gives 2,
// the type, then 5.
ENotEnoughResourceTypeResourcesAvailableException::ENotEnoughResourceTypeResourcesAvailableException(
    int32_t bookingType, std::string resourceType, int32_t available, int32_t requested)
    : EResourceBookingServiceException(
          bookingType == kEMKindHotel
              ? zvFormatString("Einungis hægt að bóka %s herbergi af tegundinni %s á umbeðnu tímabili. Beðið um %s",
                               {std::to_string(available), resourceType, std::to_string(requested)}, 3030492)
              : zvFormatString("Einungis hægt að bóka %s á umbeðnu tímabili. Beðið um %s",
                               {std::to_string(available), std::to_string(requested)}, 3024710)),
      ResourceType(std::move(resourceType)), Available(available), Requested(requested) {}

TServicesRegistry& GetDefaultServicesRegistry() {
  static TServicesRegistry registry;
  return registry;
}

}  // namespace zv
