// The bookings of events and courses write their day rows through the booking index, and book,
// count, move and release resources and rooms through the services of their database.
#include "booking/booking_ports_for_em.h"

#include "booking/booking_index_utils.h"
#include "booking/services_registry.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {

// Every post and delete of a booking or resource booking rewrites its day rows: through the
// database's second index object, opened once, rather than a table opened per row. A row left in
// insert or edit by a failed post is dropped first.
TBookingIndexUtils IndexOf(TzvDefaultDatabase& db) {
  auto& index = static_cast<_TTableEMBookingIndex&>(*db.ReturnTable(&k_TTableEMBookingIndexClass));
  if (index.State() == dsInsert || index.State() == dsEdit) index.Cancel();
  return TBookingIndexUtils(db, index);
}

int32_t InsertBookingIndexes(TzvDefaultDatabase& db, const TEMBookingSpan& booking) {
  return IndexOf(db).InsertUpdateIndex(booking);
}

void DeleteBookingIndexes(TzvDefaultDatabase& db, const std::string& bookingNumber) {
  IndexOf(db).DeleteBookingIndexes(bookingNumber);
}

int32_t InsertResourceBookingIndexes(TzvDefaultDatabase& db, TzvTable& resourceBooking) {
  return IndexOf(db).InsertUpdateIndex(resourceBooking);
}

void DeleteResourceBookingIndexes(TzvDefaultDatabase& db, int32_t resourceBookingRecId) {
  IndexOf(db).DeleteResourceBookingIndexes(resourceBookingRecId);
}

int32_t BookCourseResource(TzvDefaultDatabase& db, const TEMCourseResourceBooking& ask) {
  auto service = GetDefaultServicesRegistry().GetResourceBookingService(db);
  TEMBookResourceRequest r;
  r.BookingNumber = ask.BookingNumber;
  r.ResourceTypeId = ask.GroupId;
  r.ResourceId = ask.ResourceCode;
  r.FromTime = ask.FromTime;
  r.ToTime = ask.ToTime;
  r.NumberOfResourcesReserved = ask.Count;
  r.NumberOfResourcesConfirmed = ask.Count;
  r.Status = kEMReservationConfirmed;
  r.LabelColor = service->GetResourceBookingColor(ask.BookingNumber, ask.GroupId);
  // No limit, no master, no owner given, no price, a new row.
  r.MaxResourceLinkCount = -1;
  r.MasterRecId = -1;
  r.PriceRecId = -1;
  r.RecordId = -1;
  r.OldRecordId = -1;
  return service->BookResource(r);
}

int32_t GetAvailable(TzvDefaultDatabase& db, const std::string& groupId, double from, double to) {
  return GetDefaultServicesRegistry().GetResourceBookingService(db)->GetAvailable(groupId, from, to, false, 0, 0, 0);
}

bool IsResourceIsBooked(TzvDefaultDatabase& db, int32_t owner, const std::string& resource, double from, double to,
                        int32_t ignoreRecordId) {
  return GetDefaultServicesRegistry().GetResourceBookingService(db)->IsResourceIsBooked(owner, resource, from, to,
                                                                                        ignoreRecordId);
}

int32_t ChangeResourceBooking(TzvDefaultDatabase& db, int32_t recordId, double from, double to, int32_t priceRecId,
                              const std::string& extraDesc, int32_t color, bool updateMainBookingDates,
                              bool checkIfCanChange) {
  return GetDefaultServicesRegistry().GetResourceBookingService(db)->ChangeResourceBooking(
      recordId, from, to, priceRecId, extraDesc, color, updateMainBookingDates, checkIfCanChange);
}

bool DeAllocateHotelRoom(TzvDefaultDatabase& db, int32_t recordId, double from, double to, int32_t fullTimeAllocated) {
  return GetDefaultServicesRegistry().GetHotelService(db)->DeAllocateHotelRoom(recordId, from, to, fullTimeAllocated);
}

}  // namespace

void InstallBookingServicePortsForEvents() {
  gEMInsertBookingIndexes.Fill(&InsertBookingIndexes);
  gEMDeleteBookingIndexes.Fill(&DeleteBookingIndexes);
  gEMInsertResourceBookingIndexes.Fill(&InsertResourceBookingIndexes);
  gEMDeleteResourceBookingIndexes.Fill(&DeleteResourceBookingIndexes);
  gEMDeAllocateHotelRoom.Fill(&DeAllocateHotelRoom);
  gEMIsResourceIsBooked.Fill(&IsResourceIsBooked);
  gEMChangeResourceBooking.Fill(&ChangeResourceBooking);
  // The course work books and counts its rooms and equipment through the resource booking service.
  gEMBookCourseResource.Fill(&BookCourseResource);
  gEMGetAvailable.Fill(&GetAvailable);
}

}  // namespace zv
