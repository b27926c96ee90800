// The course work of the bookings books and counts its rooms and equipment through the resource
// booking service of its database.
#include "booking/services_registry.h"
#include "tables/em/em_hooks.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {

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

}  // namespace

void InstallCourseResourceHooks() {
  gEMBookCourseResource.Fill(&BookCourseResource);
  gEMGetAvailable.Fill(&GetAvailable);
}

}  // namespace zv
