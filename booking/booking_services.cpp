/*
 * Wires the booking services over one database: the invoice and resource booking services are made
 * first, because the hotel service is handed both of them and the reservation service is handed
 * the resource booking one.
 */
#include "booking/booking_services.h"

#include "booking/hotel_service.h"
#include "booking/invoice_service.h"
#include "booking/reservations.h"
#include "booking/resource_booking_service.h"
#include "tables/base/higher_modules.h"

namespace zv {

TBookingServices BuildBookingServices(TzvDefaultDatabase& db) {
  TBookingServices services;
  services.Invoice = std::make_shared<TEMInvoiceServiceTableImpl>(db);
  services.ResourceBooking = std::make_shared<TEMResourceBookingServiceTableImp>(db);
  services.Hotel = std::make_shared<THotelServiceImpl>(db, services.ResourceBooking, services.Invoice);
  services.Reservation = std::make_shared<TEMReservationServiceTableImp>(db, services.ResourceBooking);
  return services;
}

}  // namespace zv
