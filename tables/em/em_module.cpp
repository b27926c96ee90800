// The event, hotel and course module's registration: bookings, their types and small tables, the
// resource side's least tables, the course material and the participants. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_ports_for_facade.h"
#include "tables/em/em_ports_for_ge.h"
#include "tables/em/em_ports_for_in.h"
#include "tables/em/em_ports_for_so.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kEMBookingLayout,
    &kEMCourseMaterialLayout,
    &kEMParticipantsLayout,
    &kEMBookingTypeLayout,
    &kEMPriceSetupLayout,
    &kEMPriceLayout,
    &kEMBookingControlLayout,
    &kEMVoucherLayout,
    &kEMVouchersLayout,
    &kEMLocationLayout,
    &kEMSpecialNeedsLayout,
    &kEMBookingMonthsLayout,
    &kEMBookingIndexLayout,
    &kEMResourceGroupOwnerLayout,
    &kEMResourceGroupLayout,
    &kEMResourceLayout,
    &kEMResourceBookingLayout,
    &kEMResourceBookingPeriodsLayout,
    &kEMBookingSaleLinesLayout,
    &kEMBookingScheduleLayout,
    &kEMHotelroomUsageLayout,
    &kEMWaitingListLayout,
    &kEMCoursesLayout,
    &kEMHotelroomBookingsLayout,
    &kEMHotelroomOptionsSelectionLayout,
    &kEMIncludedRoomOptionsLayout,
    &kEMHotelroomPricesLayout,
    &kEMResourceOptionsLayout,
    &kEMRoomOptionsLinksLayout,
    &kEMInvoicesLayout,
    &kEMInvoiceLinesLayout,
    &kEMReservationLayout,
    &kEMResourceReservationLayout,
    &kEMResourceAvailabilityLayout,
    &kEMResourcePricesLayout,
    &kEMResourceBookingPricesLayout,
    &kEMParticipantsScheduleLayout,
    &kEMMasterGroupLayout,
    &kEMMasterGroupLinksLayout,
    &kEMHotelMemoPageTypesLayout,
    &kEMResourceLinkLayout,
    &kEMCourseSemesterLayout,
    &kEMCourseStudentsLayout,
};

// Fills the lower modules' ports for the bookings of events and courses.
void InstallEventPorts() {
  InstallBookingPortsForGeneral();
  InstallEventPortsForStock();
  InstallEventPortsForSales();
  InstallEventPortsForFacade();
}

}  // namespace

extern const TzvTableModule kEMModule{"EM", kLayouts, InstallEventPorts};

}  // namespace zv
