// The demo's hotel bookings read back through the hotel service: a stored booking with its double room,
// set-up, dated prices and guests; the bookings of a day and of a month; arriving and departing
// bookings and guests on the change-over day.
#include <gtest/gtest.h>

#include <string>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/em/hotel_bookings.h"

namespace zv {
namespace {

// Walks the installed demo in one chain: the list for a day gives a booking number, that number
// loads the whole booking, and the later queries are compared by their joined names. Each step
// rests on the one before, so the ASSERTs stop the test ahead of an index into a list of the wrong
// size. All dates are fixed in July 2026.
class DemoHotelBookings : public test::InstallationTest {
protected:
  DemoHotelBookings() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  static double Jul(int day) { return EncodeDate(2026, 7, day); }
  // Joins in list order with a bare comma, and an empty list gives "". One comparison thus checks
  // count, order and names together.
  static std::string Names(const THotelBookingList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetItem(i).Name;
    return s;
  }
  static std::string Names(const THotelGuestList& list) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "," : "") + list.GetGuest(i).FullName();
    return s;
  }
};

TEST_F(DemoHotelBookings, ReadBackListedArrivingAndDeparting) {
  const auto service = GetDefaultServicesRegistry().GetHotelService(*db_);
  const auto day = service->GetHotelBookings("HOT1", Jul(6));
  // Equality, not a search: the single stay must be the only booking listed on the 6th, and item 0
  // is read below on the strength of it.
  ASSERT_EQ(Names(*day), kDemoSingleStayName);
  EXPECT_EQ(day->GetItem(0).RoomNumbers, std::vector<std::string>{kDemoSingleStayRoom});
  EXPECT_EQ(day->GetItem(0).ReservedRoomCount, 1);
  EXPECT_EQ(day->GetItem(0).GuestCount, 1);

  // The stored booking read back whole.
  const auto booking = service->GetHotelBooking(day->GetItem(0).BookingNumber);
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", true);
  const auto setups = service->GetRoomTypeOptionSelectionList(hotel, "DBL", true, "", 0);
  ASSERT_GT(setups->Count(), 0);
  // In on the 6th and out on the 9th, 9 - 6 = 3 nights, which is why the 9th serves as the
  // change-over day below.
  EXPECT_EQ(booking->NumberOfNights, 3);
  EXPECT_EQ(Names(booking->GuestList()), kDemoSingleStayName);
  ASSERT_EQ(booking->RoomBookings()->Count(), 1);
  THotelRoomBooking& dbl = booking->RoomBookings()->GetBooking(0);
  EXPECT_EQ(dbl.RoomTypeId, "DBL");
  EXPECT_EQ(dbl.Reserved(), 1);
  EXPECT_EQ(dbl.Allocated(), 1);
  EXPECT_TRUE(dbl.ContainsRoom(kDemoSingleStayRoom));
  ASSERT_EQ(dbl.GetHoteRoomBookingOptionSelectionList().Count(), 1);
  const THoteRoomBookingOptionSelection& setup = dbl.GetHoteRoomBookingOptionSelectionList().GetSelection(0);
  // The stored selection refers to its price set-up by record id, here that of the first set-up
  // listed for DBL, so a change in that list's order would fail this.
  EXPECT_EQ(setup.GetPriceRecID(), setups->GetOptionSelection(0)->GetRecordId());
  EXPECT_EQ(setup.BookingPriceListCount(), 3);
  EXPECT_EQ(setup.GetAllocated(), 1);
  EXPECT_TRUE(booking->RoomBookings()->AllroomsAllocated());

  // The month holds both; the change-over day has one leaving and one arriving.
  const auto month = service->GetHotelBookings("HOT1", Jul(1), Jul(31));
  // Searched for rather than compared whole, so further bookings in July do not break the check.
  EXPECT_NE(Names(*month).find(kDemoSingleStayName), std::string::npos);
  EXPECT_NE(Names(*month).find(kDemoDoubleStayName), std::string::npos);
  EXPECT_EQ(Names(*service->GetArrivingHotelBookings("HOT1", Jul(9))), kDemoDoubleStayName);
  EXPECT_EQ(Names(*service->GetDepartingHotelBookings("HOT1", Jul(9))), kDemoSingleStayName);
  // Guests are listed one by one, not by booking, so the one arriving double stay gives two names,
  // in this order.
  EXPECT_EQ(Names(*service->GetArrivingGuests("HOT1", Jul(9), false)), "Anna Smith,John Smith");
  EXPECT_EQ(Names(*service->GetDepartingGuests("HOT1", Jul(9), false)), kDemoSingleStayName);
  EXPECT_TRUE(EMBookingHasMemo(*db_, service->GetHotelBookings("HOT1", Jul(10))->GetItem(0).BookingNumber));
}

}  // namespace
}  // namespace zv
