/*
 * Defines the hook slots declared in em_ports.h, once for the whole program, so that the booking
 * tables can call the services above them without depending on their code. Each definition repeats
 * the signature of its extern declaration; a change to one must be made to the other, or the
 * compiler reports a conflicting declaration.
 */
#include "tables/em/em_ports.h"

namespace zv {

ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, const TEMBookingSpan&)> gEMInsertBookingIndexes{"EMBooking: booking index rows"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, const std::string&)> gEMDeleteBookingIndexes{"EMBooking: deleting booking index rows"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, TzvTable&)> gEMInsertResourceBookingIndexes{
    "EMResourceBooking: booking index rows"};
ZV_PORT_SLOT THookSlot<void(TzvDefaultDatabase&, int32_t)> gEMDeleteResourceBookingIndexes{
    "EMResourceBooking: deleting booking index rows"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, int32_t, const std::string&, double, double, int32_t)>
    gEMIsResourceIsBooked{"IsResourceIsBooked"};
// The two closing bools are update the booking's dates, then check that it may move; swapped
// arguments would still compile.
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, int32_t, double, double, int32_t, const std::string&, int32_t, bool,
                            bool)>
    gEMChangeResourceBooking{"ChangeResourceBooking"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, const TEMCourseResourceBooking&)> gEMBookCourseResource{
    "BookResourcesForCourseBookings"};
ZV_PORT_SLOT THookSlot<int32_t(TzvDefaultDatabase&, const std::string&, double, double)> gEMGetAvailable{
    "CheckResourceAvailabilityForCourseBooking"};
ZV_PORT_SLOT THookSlot<bool(TzvDefaultDatabase&, int32_t, double, double, int32_t)> gEMDeAllocateHotelRoom{
    "DeAllocateHotelRoom"};

}  // namespace zv
