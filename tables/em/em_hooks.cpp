/*
 * Defines the global hook slots for booking operations, each typed by the signature of its call
 * and built with a text label. All the signatures take the database first, and those that answer
 * with more than one value do so through non-const reference parameters.
 */
#include "tables/em/em_hooks.h"

namespace zv {

THookSlot<int32_t(TzvDefaultDatabase&, const TEMBookingSpan&)> gEMInsertBookingIndexes{"EMBooking: booking index rows"};
THookSlot<void(TzvDefaultDatabase&, const std::string&)> gEMDeleteBookingIndexes{"EMBooking: deleting booking index rows"};
THookSlot<void(TzvDefaultDatabase&, const std::string&, const std::string&, double, const std::string&, double)>
    gUpdateEMResourceBookingPricesExchange{"UpdateEMResourceBookingPricesExchange"};
THookSlot<void(TzvDefaultDatabase&, int32_t)> gChangeParticipantBookingStatus{"ChangeParticipantBookingStatus"};
THookSlot<int32_t(TzvDefaultDatabase&, const std::string&)> gEMBookingRoomCount{"EMBookingRoomCount"};
// The int32_t count is the return value, and the double is a second result written through the
// reference.
THookSlot<int32_t(TzvDefaultDatabase&, const std::string&, double&)> gEMBookingAllocatedRoomCount{
    "EMBookingAllocatedRoomCount"};
THookSlot<void(TzvDefaultDatabase&, const std::string&, double&, double&, double&)> gGetEMBookingDepositAmount{
    "GetEMBookingDepositAmount"};
THookSlot<void(TzvDefaultDatabase&, const std::string&, int32_t, TEMBookingAmounts&)> gGetEMBookingAmounts{
    "GetEMBookingAmountInfo"};

}  // namespace zv
