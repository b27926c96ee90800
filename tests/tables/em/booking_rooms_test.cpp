// A booking's rooms, guests and counts as the desk reads them: rooms reserved and allocated with
// their nights, the default room, a hotel booking with guests in it kept from the delete, a sale
// line on an invoice kept, the running participant count never below 0, the last end dates, a
// cancelled booking's rooms taken back, also by two desks cancelling one booking at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resources.h"
#include "tables/ge/memo_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class BookingRooms : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    hotel_ = Hotel("HOT1");
    for (const auto& [id, type] : {std::pair{"DBL", kEMResourceTypeHotelRoom}, {"BIL", 2}}) {
      _TTableEMResourceGroup g(db_.get());
      g.Open();
      g.Insert();
      g.FieldByNameZv("GroupId")->SetAsString(id);
      g.FieldByNameZv("Description")->SetAsString(id);
      g.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
      g.FieldByNameZv("ResourceType")->SetAsInteger(type);
      g.Post();
    }
  }
  int32_t Row(const std::string& booking, const char* group, const char* code, double from, double to,
              int32_t reserved, int32_t master = -1, int32_t use = 0) {
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
    t.FieldByNameZv("GroupId")->SetAsString(group);
    t.FieldByNameZv("ResourceCode")->SetAsString(code);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(reserved);
    t.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(master);
    t.FieldByNameZv("UseStatus")->SetAsInteger(use);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  int32_t hotel_ = 0;
};

TEST_F(BookingRooms, RoomsReservedAllocatedAndTheDefaultRoom) {
  Book(kEMKindHotel, "H1", Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
  const int32_t block = Row("H1", "DBL", "", Day(2026, 6, 1), Day(2026, 6, 4), 3);
  Row("H1", "BIL", "", Day(2026, 6, 1), Day(2026, 6, 2), 2);  // a car is no room
  double nights = -1;
  EXPECT_EQ(EMBookingRoomCount(*db_, "H1"), 3);
  EXPECT_EQ(EMBookingAllocatedRoomCount(*db_, "H1", nights), 0);
  EXPECT_EQ(nights, 0);
  EXPECT_EQ(GetEMBookingDefaultRoom(*db_, "H1"), "");
  Row("H1", "DBL", "101", Day(2026, 6, 1), Day(2026, 6, 4), 0, block);
  EXPECT_EQ(GetEMBookingDefaultRoom(*db_, "H1"), "101");
  EXPECT_TRUE(IsRoomAllocatedInBooking(*db_, "H1", hotel_, "101"));
  EXPECT_FALSE(IsRoomAllocatedInBooking(*db_, "H1", hotel_, "102"));
  Row("H1", "DBL", "102", Day(2026, 6, 2), Day(2026, 6, 4), 0, block);
  EXPECT_EQ(EMBookingAllocatedRoomCount(*db_, "H1", nights), 2);
  EXPECT_DOUBLE_EQ(nights, 5);
  EXPECT_EQ(GetEMBookingDefaultRoom(*db_, "H1"), "") << "two rooms: no default";
  // The booking shows them.
  _TTableEMBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  for (const char* name : {"RoomCount", "AllocatedRoomCount", "RoomDayCount"}) t.FieldByNameZv(name)->SetActive(true);
  t.SetIndexNumber(kEMBookingByNumber);
  ASSERT_TRUE(t.Findkey({Variant(std::string("H1"))}));
  EXPECT_EQ(t.FieldByNameZv("RoomCount")->AsInteger(), 3);
  EXPECT_EQ(t.FieldByNameZv("AllocatedRoomCount")->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("RoomDayCount")->AsFloat(), 5);
}

// A hotel booking with guests in, or guests that came and went, stays; the booking table asks it,
// and its delete refuses as it does.
TEST_F(BookingRooms, DeleteGuards) {
  struct Case {
    const char* What;
    int32_t Kind, Use;
    std::string Error;
  };
  const Case cases[] = {
      {"no guests yet", kEMKindHotel, kEMRoomUnused, ""},
      {"guests checked in", kEMKindHotel, kEMRoomCheckedIn, "Bókun H12 hefur innskráða gesti á herbergi 101"},
      {"guests came and went", kEMKindHotel, kEMRoomCheckedOut, "Búið er að innskrá og útskrá gesti á bókuninni"},
      {"an event", kEMKindEvent, kEMRoomCheckedIn, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string number = (c.Kind == kEMKindHotel ? "H" : "V") + std::to_string(11 + n++);
    const int32_t id = Book(c.Kind, number, Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
    Row(number, "DBL", "101", Day(2026, 6, 1), Day(2026, 6, 4), 1, -1, c.Use);
    std::string error = "old";
    EXPECT_EQ(EMBooking_CanDeleteHotelBooking(*db_, id, error), c.Error.empty()) << c.What;
    EXPECT_EQ(error, c.Error) << c.What;
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    error.clear();
    EXPECT_EQ(t.CanDelete(error), c.Error.empty()) << c.What;
    // The delete itself refuses as the guard does, for a caller that never asked.
    std::string refused;
    try {
      t.Delete();
    } catch (const std::exception& e) {
      refused = e.what();
    }
    EXPECT_EQ(refused, c.Error) << c.What;
    EXPECT_EQ(t.Findkey({Variant(id)}), !c.Error.empty()) << c.What;
  }
  std::string error;
  EXPECT_TRUE(EMBooking_CanDeleteHotelBooking(*db_, 9999, error));
  // A sale line on an invoice stays; a missing one may go.
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.Insert();
  lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(1);
  lines.Post();
  EXPECT_FALSE(EMBookingSaleLines_CanDelete(*db_, lines.FieldByNameZv("RecordId")->AsInteger(), error));
  EXPECT_EQ(error, "Ekki er leyfilegt að fella færslu sem komin er á reikning.");
  EXPECT_TRUE(EMBookingSaleLines_CanDelete(*db_, 9999, error));
  EXPECT_EQ(error, "");
}

TEST_F(BookingRooms, ParticipantCountGuestAndMaximum) {
  const int32_t id = Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 5));
  EMBookChangeParticipants(*db_, id, *db_, 0);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, id), 0);
  EMBookChangeParticipants(*db_, id, *db_, -2);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, id), 0) << "no record is made for a fall";
  EMBookChangeParticipants(*db_, id, *db_, 3);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, id), 3);
  EMBookChangeParticipants(*db_, id, *db_, -5);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, id), 0) << "never below 0";
  auto other = Connect();
  EMBookChangeParticipants(*db_, id, *other, 2);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, id), 2) << "written on the database given";
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, 0), 0);
  EXPECT_EQ(EMBookGetMaxParticipants(*db_, id), 0);
  EXPECT_THROW(EMBookGetMaxParticipants(*db_, 9999), Exception);
  EXPECT_EQ(EMGetBookingsFirstGuestName(*db_, id), "");
  _TTableEMParticipants p(db_.get());
  p.Open();
  for (const char* name : {"Sigríður", "Anna"}) {
    p.Insert();
    p.FieldByNameZv("EventBookingRecordId")->SetAsInteger(id);
    p.FieldByNameZv("ParticipantName")->SetAsString(name);
    p.Post();
  }
  EXPECT_EQ(EMGetBookingsFirstGuestName(*db_, id), "Anna");
}

TEST_F(BookingRooms, LastEndDatesOfAnOwner) {
  Book(kEMKindHotel, "H1", Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
  Book(kEMKindHotel, "H2", Day(2026, 6, 4), Day(2026, 6, 9), "HOT1");
  Book(kEMKindHotel, "H3", Day(2026, 6, 20), Day(2026, 6, 25), "HOT1");  // starts after the span
  EXPECT_EQ(GetLastEMBookingDateTo(*db_, kEMKindHotel, "HOT1", Day(2026, 6, 2), Day(2026, 6, 6)), Day(2026, 6, 9));
  EXPECT_EQ(GetLastEMBookingDateTo(*db_, kEMKindHotel, "HOT1", Day(2026, 7, 1), Day(2026, 7, 2)), Day(2026, 7, 2));
  Row("H1", "DBL", "101", Day(2026, 6, 1), Day(2026, 6, 7), 1);
  EXPECT_EQ(GetLastEMResourceBookingDateTo(*db_, hotel_, Day(2026, 6, 2), Day(2026, 6, 3)), Day(2026, 6, 7));
  EXPECT_EQ(GetLastEMResourceBookingDateTo(*db_, hotel_ + 1, Day(2026, 6, 2), Day(2026, 6, 3)), Day(2026, 6, 3));
}

// A cancelled booking: cancelled, its rows cancelled, a reason kept as a new page; its rooms are
// released by the hotel service, which is asked only when a row holds a room.
TEST_F(BookingRooms, ACancelledBooking) {
  const int32_t id = Book(kEMKindHotel, "H1", Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
  Row("H1", "DBL", "", Day(2026, 6, 1), Day(2026, 6, 4), 2);
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, id, 0, 1, "Fyrsta síða", 0);
  CancelEMBooking(*db_, id, 0, "Veikindi");
  CancelEMBooking(*db_, 9999, 0, "Engin bókun");
  _TTableEMBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  EXPECT_EQ(t.Obj().Status->AsInteger(), kEMBStatusCancelled);
  TzvTable& rows = *db_->ReturnTable(&k_TTableEMResourceBookingClass);
  for (rows.First(); !rows.Eof(); rows.Next())
    EXPECT_EQ(rows.FieldByNameZv("Status")->AsInteger(), kEMReservationCancelled);
  std::string name;
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMBOOKING, id, 0, 2, name), "Veikindi\r\n");
  EXPECT_EQ(name, "Skýring afbókunar");
  // A booking without a memo gets the reason as its first page, so the booking's memo shows it.
  const int32_t bare = Book(kEMKindHotel, "H3", Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
  CancelEMBooking(*db_, bare, 0, "Ófærð");
  EXPECT_NE(EMGetAllBookingMemo(*db_, "H3").find("Ófærð"), std::string::npos);
  // A room on the booking is taken back through the hotel service: its row goes, the room-type
  // booking's selection counts it no more, and the booking is cancelled.
  const int32_t other = Book(kEMKindHotel, "H2", Day(2026, 6, 1), Day(2026, 6, 5), "HOT1");
  const int32_t roomType = Row("H2", "DBL", "", Day(2026, 6, 1), Day(2026, 6, 4), 1);
  {
    _TTableEMResource r(db_.get());
    r.Open();
    r.Insert();
    r.FieldByNameZv("Number")->SetAsString("101");
    r.FieldByNameZv("Group")->SetAsString("DBL");
    r.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    r.Post();
  }
  TzvTable& selection = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
  selection.Insert();
  selection.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(roomType);
  selection.FieldByNameZv("RoomCount")->SetAsInteger(1);
  selection.FieldByNameZv("Allocated")->SetAsInteger(1);
  selection.Post();
  const int32_t selectionId = selection.FieldByNameZv("RecordId")->AsInteger();
  const int32_t room = Row("H2", "DBL", "101", Day(2026, 6, 1), Day(2026, 6, 4), 0, roomType);
  CancelEMBooking(*db_, other, 0, "");
  ASSERT_TRUE(t.Findkey({Variant(other)}));
  EXPECT_EQ(t.Obj().Status->AsInteger(), kEMBStatusCancelled);
  rows.SetIndexNumber(0);
  EXPECT_FALSE(rows.Findkey({Variant(room)}));
  EXPECT_TRUE(rows.Findkey({Variant(roomType)}));
  selection.SetIndexNumber(0);
  ASSERT_TRUE(selection.Findkey({Variant(selectionId)}));
  EXPECT_EQ(selection.FieldByNameZv("Allocated")->AsInteger(), 0);
}

// Two desks cancel one booking at the same moment, each with its reason: the booking ends cancelled
// and each reason is a page of its own, or a desk is refused in words and its reason is not kept.
TEST_F(BookingRooms, TwoDesksCancellingOneBookingAtOnce) {
  std::vector<int32_t> bookings;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "cancels", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             const std::string number = "C" + std::to_string(round);
             bookings.push_back(Book(kEMKindHotel, number, Day(2026, 6, 1), Day(2026, 6, 5), "HOT1"));
             Row(number, "DBL", "", Day(2026, 6, 1), Day(2026, 6, 4), 2);
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
             together();
             try {
               CancelEMBooking(*db, bookings[round], 0, "Ástæða " + std::to_string(station));
             } catch (const std::exception& e) {
               const std::string message = e.what();
               if (message.find("öðrum notanda") != std::string::npos ||
                   message.find("Annar notandi er að bóka skjalið") != std::string::npos)
                 return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.what());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         if (first > 1 || second > 1) return "a desk failed without words";
         const int32_t id = bookings[round];
         _TTableEMBooking t(db_.get());
         t.Open();
         if (!t.Findkey({Variant(id)}) || t.Obj().Status->AsInteger() != kEMBStatusCancelled) return "not cancelled";
         const int taken = (first == 0) + (second == 0);
         if (GeMemoCount(*db_, IDTABLEEMBOOKING, id, 0) != taken)
           return std::to_string(GeMemoCount(*db_, IDTABLEEMBOOKING, id, 0)) + " pages for " + std::to_string(taken) +
                  " cancels";
         std::string reasons;
         for (int page = 0; page < taken; ++page) reasons += GetGeMemo(*db_, IDTABLEEMBOOKING, id, 0, page);
         for (int station = 0; station < 2; ++station)
           if (((station == 0 ? first : second) == 0) !=
               (reasons.find("Ástæða " + std::to_string(station)) != std::string::npos))
             return "reasons kept: " + reasons;
         return "";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
