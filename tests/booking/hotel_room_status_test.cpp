// The rooms of a hotel on a day as the front desk sees them: free or booked (asked with a time of
// day too), the room plan through the booking index and without it, one room's plan, and whether
// every room a booking reserved has been checked in.
#include <gtest/gtest.h>

#include <cmath>

#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/misc_cons.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

class RoomStatus : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  void Stay(const char* booking, const char* room, double in, double out, int32_t cameFrom = 0) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(out);
    t.FieldByNameZv("PrevRoomRecId")->SetAsInteger(cameFrom);
    t.Post();
  }
  void Unconfirmed(int32_t bookingId) {
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(bookingId)}));
    t.Edit();
    t.FieldByNameZv("ConfirmationStatus")->SetAsInteger(1);
    t.Post();
  }
  // "room:booking" or "room:" per room, in list order.
  static std::vector<std::string> Rooms(const THotelRoomStatusInfoList& list) {
    std::vector<std::string> rooms;
    for (int i = 0; i < list.Count(); ++i)
      rooms.push_back(list.GetRoomStatus(i).RoomNumber + ":" + list.GetRoomStatus(i).BookingNumber);
    return rooms;
  }
  // A view as "booking in/out/checked-in/confirmed/checked-out" flags.
  static std::string View(const THotelRoomViewStatus& v) {
    return v.RoomBookingInfo->GetBookingNumber() + " " + std::to_string(v.IsCheckinDate) +
           std::to_string(v.IsCheckoutDate) + std::to_string(v.IsCheckedIn) + std::to_string(v.IsConfirmed) +
           std::to_string(v.HasCheckedOut);
  }
  static std::vector<std::string> Views(const std::vector<std::shared_ptr<THotelRoomViewStatus>>& list) {
    std::vector<std::string> views;
    for (const auto& v : list) views.push_back(View(*v));
    return views;
  }
  std::shared_ptr<THotelServiceImpl> service_;
};

// H1 holds 101 over the 4th; H2 takes 102 from the 5th. Asked late on the 4th, 102 is free: the
// day ends at its own midnight, not a day after the hour asked.
TEST_F(RoomStatus, FreeAndBookedRoomsOfADay) {
  Book(kEMKindHotel, "H1", Mar(2), Mar(5), "HOT1");
  Book(kEMKindHotel, "H2", Mar(5), Mar(8), "HOT1");
  BookRow("H1", "DBL", "101", Mar(2), Mar(5));
  BookRow("H2", "DBL", "102", Mar(5), Mar(8));
  struct Case {
    double Asked;
    const char* Group;
    const char* Room;
    std::vector<std::string> Rooms;
  } cases[] = {
      {Mar(4), "", "", {"101:H1", "102:", "103:", "201:"}},
      {Mar(4, 18), "", "", {"101:H1", "102:", "103:", "201:"}},
      {Mar(5, 9), "", "", {"101:", "102:H2", "103:", "201:"}},
      {Mar(4), "SGL", "", {"201:"}},
      {Mar(4), "DBL", "101", {"101:H1"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rooms(*service_->GetRoomStatus(hotel_, c.Asked, c.Group, c.Room)), c.Rooms) << c.Asked << c.Group;
  auto byNumber = service_->GetRoomStatus("HOT1", Mar(4));
  ASSERT_EQ(byNumber->Count(), 4);
  const THotelRoomStatusInfo& booked = byNumber->GetRoomStatus(0);
  EXPECT_TRUE(booked.Booked);
  EXPECT_EQ(booked.RoomType, "DBL");
  EXPECT_EQ(booked.RoomDescription, "Herbergi 101");
  EXPECT_EQ(booked.BookingName, "Bókun H1");
  EXPECT_EQ(booked.BookingToDate, Mar(5));
  EXPECT_FALSE(byNumber->GetRoomStatus(1).Booked);
}

// The plan of the 5th: H1 leaves 101 (checked out), H3 arrives there (checked in, unconfirmed);
// every other room has an empty list. Through the booking index and without it alike, asked with
// a time of day or not; an index row whose room booking is gone is passed over.
TEST_F(RoomStatus, TheRoomPlanOfADay) {
  Book(kEMKindHotel, "H1", Mar(2), Mar(5), "HOT1");
  Unconfirmed(Book(kEMKindHotel, "H3", Mar(5), Mar(7), "HOT1"));
  BookRow("H1", "DBL", "101", Mar(2), Mar(5));
  BookRow("H3", "DBL", "101", Mar(5), Mar(7));
  Stay("H1", "101", Mar(2, 15), Mar(5, 10));
  Stay("H3", "101", Mar(5, 15), MAX_DATE);
  {
    TzvTable& index = db_->SharedTable(IDTABLEEMBOOKINGINDEX);
    index.Insert();
    index.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
    index.FieldByNameZv("IndexBookingType")->SetAsInteger(1);
    index.FieldByNameZv("ResourceCode")->SetAsString("103");
    index.FieldByNameZv("GroupId")->SetAsString("DBL");
    index.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(999999);
    index.FieldByNameZv("DateIndex")->SetAsFloat(Mar(5));
    index.Post();
  }
  const std::vector<std::string> room101{"H1 01011", "H3 10100"};
  for (int useIndex : {1, 0})
    for (double asked : {Mar(5), Mar(5, 18)}) {
      db_->SetGeCtrlNumber(25773, useIndex);
      auto plan = service_->GetRoomStatusList("HOT1", asked);
      ASSERT_EQ(plan->Count(), 4) << useIndex;
      ASSERT_NE(plan->GetRoomStatusList("101"), nullptr);
      EXPECT_EQ(Views(*plan->GetRoomStatusList("101")), room101) << useIndex << " " << asked;
      for (const char* free : {"102", "103", "201"}) {
        ASSERT_NE(plan->GetRoomStatusList(free), nullptr) << free;
        EXPECT_TRUE(plan->GetRoomStatusList(free)->empty()) << free;
      }
      EXPECT_EQ(Views(service_->GetRoomStatusListForRoom(hotel_, "101", asked)), room101) << useIndex << " " << asked;
      EXPECT_TRUE(service_->GetRoomStatusListForRoom(hotel_, "102", asked).empty());
    }
  const auto plan = service_->GetRoomStatusList("HOT1", Mar(5));
  const IRoomBookingInfo& info = *(*plan->GetRoomStatusList("101"))[1]->RoomBookingInfo;
  EXPECT_EQ(info.GetRoomCheckinDate(), Mar(5));
  EXPECT_EQ(info.GetDateTo(), Mar(7));
  EXPECT_EQ(info.GetGuestList(), nullptr);
  db_->SetGeCtrlNumber(25773, 1);
  EXPECT_NE(RaisedMessage([&] { service_->GetRoomStatusListForRoom(hotel_, "999", Mar(5)); }), "");
}

// Two rooms reserved: all checked in once two parties are in, a party moved on to another room
// still counted once.
TEST_F(RoomStatus, AllRoomsCheckedIn) {
  Book(kEMKindHotel, "H1", Mar(2), Mar(5), "HOT1");
  BookRow("H1", "DBL", "", Mar(2), Mar(5), 2);
  EXPECT_FALSE(service_->AllRoomsCheckedIn("H1", "HOT1"));
  Stay("H1", "101", Mar(2, 15), Mar(3, 10));
  EXPECT_FALSE(service_->AllRoomsCheckedIn("H1", "HOT1"));
  Stay("H1", "103", Mar(3, 10), MAX_DATE, 1);  // the party of 101 moved to 103
  EXPECT_FALSE(service_->AllRoomsCheckedIn("H1", "HOT1"));
  Stay("H1", "102", Mar(2, 16), MAX_DATE);
  EXPECT_TRUE(service_->AllRoomsCheckedIn("H1", "HOT1"));

  // One room: checked in, out and in again is one party.
  Book(kEMKindHotel, "H2", Mar(2), Mar(5), "HOT1");
  BookRow("H2", "DBL", "", Mar(2), Mar(5), 1);
  Stay("H2", "104", Mar(2, 15), Mar(3, 10));
  Stay("H2", "104", Mar(3, 12), MAX_DATE);
  EXPECT_TRUE(service_->AllRoomsCheckedIn("H2", "HOT1"));
  EXPECT_NE(RaisedMessage([&] { service_->AllRoomsCheckedIn("H1", "HOTX"); }).find("Það er ekkert hótel skráð með númerið HOTX"),
            std::string::npos);
}

}  // namespace
}  // namespace zv::testing
