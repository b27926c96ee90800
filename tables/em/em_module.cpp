// The event, hotel and course module's registration: bookings, their types and small tables, the
// resource side's least tables, the course material and the participants. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/so/so_head.h"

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

// An unposted sales invoice made from bookings gives its sale lines back to the bookings when it is
// deleted: they are not invoiced again until a new invoice takes them.
void ReleaseBookingSaleLines(TzvDefaultDatabase& db, int32_t soHeadRecordId) {
  UpdateEMBookingSaleLinesInvoiceLink(db, soHeadRecordId, kEMSaleLineUnpostedInvoice, 0, kEMSaleLineNotInvoiced, false);
}

void InstallBookingHooks() { gSOReleaseBookingSaleLines.Fill(&ReleaseBookingSaleLines); }

}  // namespace

extern const TzvTableModule kEMModule{"EM", kLayouts, InstallBookingHooks};

}  // namespace zv
