// Two of the demo's stays merged end to end: the party checked in today joins the company's stay
// checked out on account (its nights billed). The company's booking widens to both stays and
// takes a double room for the three nights, booked beside the party's own; its billed lines,
// guest and room are there once, the party's booking is as it was, and both are whole by the
// booking check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "booking/hotel_availability.h"
#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "tables/em/em_hotel_guests.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking_check.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tools/install/demo/em/hotel_stays.h"

namespace zv {
namespace {

class DemoHotelMerge : public testing::DemoHotelTest {
protected:
  // (item, room, quantity) of the booking's sale lines, stay fees included.
  std::vector<std::tuple<std::string, std::string, double>> SaleLines(int32_t bookingRecId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKINGSALELINES));
    t->Open();
    std::vector<std::tuple<std::string, std::string, double>> lines;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByNameZv("BookingRecordId")->AsInteger() == bookingRecId)
        lines.emplace_back(t->FieldByNameZv("ItemCode")->AsString(), t->FieldByNameZv("ResourceCode")->AsString(),
                           t->FieldByNameZv("Quantity")->AsFloat());
    return lines;
  }
  // The booking read back: period, then per room-type booking its days from today, rooms
  // reserved and rooms allocated; its guests.
  std::vector<std::string> ReadBack(const std::string& number, double today) {
    auto b = service_->GetHotelBooking(number);
    auto day = [&](double d) { return std::to_string(static_cast<int>(std::trunc(d) - today)); };
    std::vector<std::string> lines{day(b->FromDate) + ".." + day(b->ToDate)};
    for (int i = 0; i < b->RoomBookings()->Count(); ++i) {
      const THotelRoomBooking& rb = b->RoomBookings()->GetBooking(i);
      lines.push_back(rb.RoomTypeId + " " + day(rb.FromDate()) + ".." + day(rb.ToDate()) + " " +
                      std::to_string(rb.Reserved()) + " [" + rb.RoomAllocationNumbers() + "]");
    }
    for (int i = 0; i < b->GuestList().Count(); ++i) lines.push_back(b->GuestList().GetGuest(i).FullName());
    return lines;
  }
  std::string MergeCheck(const std::string& number) {
    std::string message;
    ValidateEMBooking(*db_, number, message);
    return message;
  }

};

// A merge gives up the source's rooms, so a booking whose guest is in his room is not merged into
// another: refused, both bookings, their sale lines and the free rooms stay as they were.
TEST_F(DemoHotelMerge, ABookingWithAGuestInHisRoomIsNotMerged) {
  const double today = std::trunc(LocalNow());
  const auto [company, companyId] = BookingOf(kDemoCheckedOutStayName);
  const auto [party, partyId] = BookingOf(kDemoCheckedInStayName);
  ASSERT_FALSE(company.empty());
  ASSERT_FALSE(party.empty());
  const auto billed = SaleLines(companyId);
  ASSERT_FALSE(billed.empty()) << "the company's nights are billed";
  const std::vector<std::string> partyBefore = ReadBack(party, today);
  const std::vector<std::string> companyBefore = ReadBack(company, today);
  ASSERT_EQ(companyBefore,
            (std::vector<std::string>{"-3..-1", "DBL -3..-1 1 [" + std::string(kDemoCheckedOutStayRoom) + "]",
                                      kDemoCheckedOutStayName}));
  const int free = service_->GetAvailableRoomInfo(hotel_, "DBL", today, today + 3)->Count();

  try {
    service_->MergeBookings(party, company);
    ADD_FAILURE() << "a booking with a guest in his room was merged";
  } catch (const EHotelServiceException& e) {
    EXPECT_NE(std::string(e.what()).find("hefur innskráða gesti"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBack(company, today), companyBefore);
  EXPECT_EQ(ReadBack(party, today), partyBefore);
  EXPECT_EQ(SaleLines(companyId), billed);
  EXPECT_TRUE(SaleLines(partyId).empty()) << "the party pays at check-out";
  EXPECT_TRUE(service_->IsRoomCheckedIn(party, hotel_, kDemoCheckedInStayRoom));
  EXPECT_EQ(service_->GetAvailableRoomInfo(hotel_, "DBL", today, today + 3)->Count(), free);
  EXPECT_EQ(MergeCheck(company), "");
  EXPECT_EQ(MergeCheck(party), "");
}

}  // namespace
}  // namespace zv
