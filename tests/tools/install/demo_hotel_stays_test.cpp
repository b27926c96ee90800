// The demo's stays at the front desk read back (billed, checked in, checked out with the room
// dirty, a double room waiting), every demo hotel booking whole by the booking check, and a stay
// walked through the desk on the demo: two double rooms confirmed and allocated, the party checked
// in, moved and checked out, the check-out undone and done again, the room cleaned, the day's
// room status and room plan, the booking read back and stored again, its set-up cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "booking/hotel_availability.h"
#include "booking/hotel_booking.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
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
#include "tables/em/em_booking_types.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tools/install/demo/em/hotel_stays.h"
#include "tools/install/demo/em/resource_bookings.h"

namespace zv {
namespace {

constexpr const char* kStayFeeItem = "7002";  // the demo rooms' stay fee

class DemoHotelStays : public testing::DemoHotelTest {
protected:
  // (room, nights) of the booking's sale lines, but the stay-fee lines a room item brings along.
  std::vector<std::pair<std::string, double>> Lines(int32_t bookingRecId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKINGSALELINES));
    t->Open();
    std::vector<std::pair<std::string, double>> lines;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByNameZv("BookingRecordId")->AsInteger() == bookingRecId &&
          t->FieldByNameZv("ItemCode")->AsString() != kStayFeeItem)
        lines.emplace_back(t->FieldByNameZv("ResourceCode")->AsString(), t->FieldByNameZv("Quantity")->AsFloat());
    return lines;
  }
  int WaitingRows(const std::string& number) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMWAITINGLIST));
    t->Open();
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) n += t->FieldByNameZv("BookingNumber")->AsString() == number ? 1 : 0;
    return n;
  }
  std::string Check(const std::string& number) {
    std::string message;
    ValidateEMBooking(*db_, number, message);
    return message;
  }

};

TEST_F(DemoHotelStays, WrittenAtTheDesk) {
  const auto [prepaid, prepaidId] = BookingOf(kDemoPrepaidStayName);
  const auto [staying, stayingId] = BookingOf(kDemoCheckedInStayName);
  const auto [left, leftId] = BookingOf(kDemoCheckedOutStayName);
  ASSERT_FALSE(prepaid.empty());
  ASSERT_FALSE(staying.empty());
  ASSERT_FALSE(left.empty());
  using TLines = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(Lines(prepaidId), (TLines{{kDemoPrepaidStayRoom, 2}})) << "billed as it was stored";
  EXPECT_EQ(WaitingRows(prepaid), 1);
  EXPECT_TRUE(service_->IsRoomCheckedIn(staying, hotel_, kDemoCheckedInStayRoom));
  EXPECT_TRUE(Lines(stayingId).empty()) << "billed at check-out";
  EXPECT_TRUE(service_->IsRoomCheckedOut(left, hotel_, kDemoCheckedOutStayRoom));
  EXPECT_TRUE(service_->IsRoomDirty(hotel_, kDemoCheckedOutStayRoom));
  EXPECT_EQ(Lines(leftId), (TLines{{kDemoCheckedOutStayRoom, 2}}));
  for (const std::string& number : {prepaid, staying, left}) EXPECT_EQ(Check(number), "") << number;
}

// Every hotel booking of the demo passes the booking check, but one. The first resource-booking
// stay: its head also counts its meeting room, of another owner than its hotel,
// which the check (that sums the hotel's rows only) never counts; so its reserved and confirmed
// totals alone differ.
TEST_F(DemoHotelStays, EveryHotelBookingIsWhole) {
  const std::string meeting = BookingOf(kDemoResourceBookingStayNames[0]).first;
  ASSERT_FALSE(meeting.empty());
  std::vector<std::string> numbers;
  {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKING));
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      if ((t->FieldByNameZv("BookingType")->AsInteger() & 0x7F) == kEMKindHotel)
        numbers.push_back(t->FieldByNameZv("BookingNumber")->AsString());
  }
  EXPECT_GE(numbers.size(), 8u);
  for (const std::string& number : numbers) {
    const std::string message = Check(number);
    if (number != meeting) {
      EXPECT_EQ(message, "") << number;
      continue;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at <= message.size();) {
      const size_t end = std::min(message.find('\n', at), message.size());
      lines.push_back(message.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u) << message;
    const std::string counts = " í EMBooking (5) stemmir ekki við EMResourceBooking færslurnar (1)";
    EXPECT_EQ(lines[0].rfind("Bókun " + number + ", Frátekið" + counts, 0), 0u) << message;
    EXPECT_EQ(lines[1].rfind("Bókun " + number + ", Staðfest" + counts, 0), 0u) << message;
  }
}

TEST_F(DemoHotelStays, EndToEnd) {
  const double today = std::trunc(LocalNow());
  const auto setups = service_->GetRoomTypeOptionSelectionList(hotel_, "DBL", true, "", 0);
  ASSERT_GT(setups->Count(), 0);
  const THotelroomOptionSelectionPriceRef setup = setups->GetOptionSelection(0);

  // Two double rooms for three nights at the set-up, paid at check-out, confirmed.
  int32_t recordId = 0;
  std::string number;
  service_->CreateNewHotelBooking(recordId, number);
  THotelBooking booking;
  booking.RecordId = recordId;
  booking.SetBookingNumber(number);
  booking.SetHotelNumber("HOT1");
  booking.BookingName = "Prófun";
  booking.FromDate = today;
  booking.ToDate = today + 3;
  booking.PaymentType = _cbEMHptPayOnCheckout;
  auto rooms = std::make_unique<THotelRoomBookings>(service_.get());
  auto dbl = std::make_unique<THotelRoomBooking>(service_.get());
  dbl->RoomTypeId = "DBL";
  dbl->HotelId = hotel_;
  dbl->BookingNumber = number;
  dbl->SetFromDate(today);
  dbl->SetToDate(today + 3);
  dbl->SetHotelService(service_.get());
  dbl->SetNumberOfRoomsRequested(setup, 2);
  dbl->SetRequested(2);
  THotelRoomBooking& room = rooms->Add(std::move(dbl));
  booking.SetRoomBookings(std::move(rooms));
  EXPECT_TRUE(service_->ConfirmHotelBooking(booking));
  EXPECT_EQ(room.Reserved(), 2);

  // 101 and 102 allocated: two rooms fewer are free.
  const int free = service_->GetAvailableRoomInfo(hotel_, "DBL", today, today + 3)->Count();
  room.Allocate(number, "101", setup->GetRecordId(), today, today + 3, "");
  room.Allocate(number, "102", setup->GetRecordId(), today, today + 3, "");
  EXPECT_EQ(service_->GetAvailableRoomInfo(hotel_, "DBL", today, today + 3)->Count(), free - 2);

  // In 101, moved to 102, out of 102 at the end of the stay: 102 dirty, billed from the first check-in.
  service_->CheckInRoom(number, hotel_, "101", LocalNow());
  EXPECT_FALSE(service_->AllRoomsCheckedIn(number, "HOT1")) << "one party of two rooms in";
  service_->ChangeRoom(number, hotel_, "101", "102", today + 3, false);
  EXPECT_TRUE(service_->IsRoomCheckedIn(number, hotel_, "102"));
  EXPECT_FALSE(service_->IsRoomCheckedIn(number, hotel_, "101"));
  EXPECT_FALSE(service_->AllRoomsCheckedIn(number, "HOT1")) << "the party moved is still one";
  service_->CheckoutRoom(number, hotel_, "102", today + 3 + 10.0 / 24);
  EXPECT_TRUE(service_->IsRoomDirty(hotel_, "102"));
  using TLines = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(Lines(recordId), (TLines{{"102", 3}}));
  EXPECT_TRUE(service_->CancelCheckout(number, hotel_, "102"));
  service_->CheckoutRoom(number, hotel_, "102", today + 3 + 10.0 / 24);
  EXPECT_EQ(Lines(recordId), (TLines{{"102", 3}})) << "billed once";
  service_->MarkRoomAsClean(hotel_, "102", number);
  EXPECT_FALSE(service_->IsRoomDirty(hotel_, "102"));
  const auto cleaning = service_->GetRoomCleaningList("HOT1", today, false);
  for (int i = 0; i < cleaning->Count(); ++i)
    if (cleaning->GetItem(i)->RoomId == "102") EXPECT_FALSE(cleaning->GetItem(i)->RoomIsDirty);

  // The day's room status and room plan: both rooms the booking's today, the party's arrival in 102.
  const auto status = service_->GetRoomStatus(hotel_, today);
  for (int i = 0; i < status->Count(); ++i) {
    const THotelRoomStatusInfo& s = status->GetRoomStatus(i);
    if (s.RoomNumber == "101" || s.RoomNumber == "102") EXPECT_EQ(s.BookingNumber, number) << s.RoomNumber;
  }
  const auto plan = service_->GetRoomStatusList("HOT1", today);
  ASSERT_NE(plan->GetRoomStatusList("102"), nullptr);
  int arrivals = 0;
  for (const auto& view : *plan->GetRoomStatusList("102"))
    if (view->BookingRecId == recordId && view->IsCheckinDate) ++arrivals;
  EXPECT_EQ(arrivals, 1);

  // Read back and stored twice: nothing billed or waiting twice.
  const auto read = service_->GetHotelBooking(number);
  ASSERT_EQ(read->RoomBookings()->Count(), 1);
  EXPECT_EQ(read->RoomBookings()->GetBooking(0).Allocated(), 2);
  for (int i = 0; i < 2; ++i) service_->StoreHotelBooking(*read, _cbEMRsConfirmed, {.SkipHotelStayFeeItems = true});
  EXPECT_EQ(Lines(recordId), (TLines{{"102", 3}}));
  EXPECT_EQ(WaitingRows(number), 0);

  // The set-up cancelled: the rooms go with the room-type booking, and the booking is whole.
  service_->CancelHotelroomBooking(read->RoomBookings()->GetBooking(0), setup->GetRecordId());
  EXPECT_EQ(service_->GetHotelBooking(number)->RoomBookings()->Count(), 0);
  EXPECT_EQ(Check(number), "");
}

}  // namespace
}  // namespace zv
