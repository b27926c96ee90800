// The demo hotel end to end: June's accommodation statistics with a family whose stay runs into
// July over a room change, a couple of one country and a day room; July's share of the family;
// the demo's July room-type booking moved to new dates and then its room moved a night longer,
// the selection row and its dated prices following each move, read back as a stored booking.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/em/hotel_bookings.h"

namespace zv {
namespace {

double Jun(int day) { return EncodeDate(2026, 6, day); }
double Jul(int day) { return EncodeDate(2026, 7, day); }

class DemoHotelStatistics : public test::InstallationTest {
protected:
  DemoHotelStatistics() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  static std::string Nationalities(const THagstofuReportData& r) {
    std::string s;
    for (int i = 0; i < r.GetCountryCodeCount(); ++i)
      s += (i ? ", " : "") + r.GetItem(i).GetCountryCode() + " " + std::to_string(r.GetItem(i).GetNumberOfGuests()) +
           "/" + std::to_string(r.GetItem(i).GetNumberOfNights());
    return s;
  }
  // (from, to, rooms) of the selection rows of the room-type booking, and the periods of their
  // dated prices.
  std::vector<std::vector<double>> Selections(int32_t roomTypeBooking) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.CancelRange();
    t.SetIndexNumber(1);
    t.SetRange({Variant(roomTypeBooking)}, {Variant(roomTypeBooking)});
    std::vector<std::vector<double>> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("AllocateFrom")->AsFloat(), t.FieldByNameZv("AllocateTo")->AsFloat(),
                      t.FieldByNameZv("RoomCount")->AsFloat()});
    t.CancelRange();
    return rows;
  }
  std::vector<std::vector<double>> Prices(int32_t roomTypeBooking) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
    t.CancelRange();
    t.SetIndexNumber(1);
    t.SetRange({Variant(roomTypeBooking)}, {Variant(roomTypeBooking)});
    std::vector<std::vector<double>> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat()});
    t.CancelRange();
    return rows;
  }
};

TEST_F(DemoHotelStatistics, AMonthWithAStayAcrossItsEndAndARoomChange) {
  const auto service = GetDefaultServicesRegistry().GetHotelService(*db_);
  const auto june = service->GetHagstofuReportData("HOT1", Jun(1), Jun(30), 0);
  // The family two nights in June over two rooms, the couple three, the day room one.
  EXPECT_EQ(june->RentedRoomCount, 2 + 3 + 1);
  EXPECT_EQ(Nationalities(*june), "Frakkland 2/6, Ísland 1/1, Þjóðerni óþekkt 1/1, Þýskaland 3/6");
  const std::map<TEMParticipantVisitReason, int32_t> reasons = {{kVisitPersonal, 3 * 2 + 3 + 1},
                                                                 {kVisitBusiness, 3 + 1}};
  EXPECT_EQ(june->VisitReasonList(), reasons);
  EXPECT_EQ(june->NumberOfRooms, 10 + 5);
  EXPECT_EQ(june->NumberOfBeds, 10 * 2 + 5 * 1);

  // The family's last night is July's.
  const auto july = service->GetHagstofuReportData("HOT1", Jul(1), Jul(31), 0);
  EXPECT_NE(Nationalities(*july).find("Þýskaland 3/3"), std::string::npos) << Nationalities(*july);
}

TEST_F(DemoHotelStatistics, ARoomTypeBookingAndItsRoomMoved) {
  const auto service = GetDefaultServicesRegistry().GetHotelService(*db_);
  const auto day = service->GetHotelBookings("HOT1", Jul(10));
  ASSERT_EQ(day->Count(), 1);
  const std::string number = day->GetItem(0).BookingNumber;
  int32_t roomType = 0, setup = 0;
  {
    const auto booking = service->GetHotelBooking(number);
    ASSERT_EQ(booking->RoomBookings()->Count(), 1);
    THotelRoomBooking& dbl = booking->RoomBookings()->GetBooking(0);
    roomType = dbl.RecordId();
    setup = dbl.GetHoteRoomBookingOptionSelectionList().GetSelection(0).GetPriceRecID();
  }
  ASSERT_EQ(Prices(roomType).size(), 3u) << "a price a night";

  // The stay a day later: the selection row and its prices move with the room-type booking.
  EXPECT_EQ(service->ChangeHotelRoomTypeBooking(roomType, setup, setup, Jul(10), Jul(13), 1, 0, 0), roomType);
  EXPECT_EQ(Selections(roomType), (std::vector<std::vector<double>>{{Jul(10), Jul(13), 1}}));
  EXPECT_EQ(Prices(roomType), (std::vector<std::vector<double>>(3, {Jul(10), Jul(13)})));

  // The room a night longer: it joins a room-type booking of its new dates, which takes over the
  // selection and the prices.
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", true);
  TzvTable& rows = db_->SharedTable(IDTABLEEMRESOURCEBOOKING);
  rows.CancelRange();
  rows.SetIndexNumber(13);  // BookingNumber, ResourceOwnerRecId, ResourceCode
  ASSERT_TRUE(rows.Findkey({Variant(number), Variant(hotel), Variant(kDemoDoubleStayRoom)}));
  const int32_t room = rows.FieldByNameZv("RecordId")->AsInteger();
  const int32_t moved = service->ChangeHotelRoomBooking(room, setup, Jul(10), Jul(14), "", 0);
  EXPECT_NE(moved, roomType);
  EXPECT_TRUE(Selections(roomType).empty());
  EXPECT_EQ(Selections(moved), (std::vector<std::vector<double>>{{Jul(10), Jul(14), 1}}));
  EXPECT_EQ(Prices(moved), (std::vector<std::vector<double>>(3, {Jul(10), Jul(14)})));

  // Read back as the desk reads it.
  const auto booking = service->GetHotelBooking(number);
  ASSERT_EQ(booking->RoomBookings()->Count(), 1);
  THotelRoomBooking& dbl = booking->RoomBookings()->GetBooking(0);
  EXPECT_EQ(dbl.FromDate(), Jul(10));
  EXPECT_EQ(dbl.ToDate(), Jul(14));
  EXPECT_TRUE(dbl.ContainsRoom(kDemoDoubleStayRoom));
  ASSERT_EQ(dbl.GetHoteRoomBookingOptionSelectionList().Count(), 1);
  EXPECT_EQ(dbl.GetHoteRoomBookingOptionSelectionList().GetSelection(0).BookingPriceListCount(), 3);
}

}  // namespace
}  // namespace zv
