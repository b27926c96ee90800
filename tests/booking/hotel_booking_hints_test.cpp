// A room's booking as the room plan reads it: which booking holds a room over a period, the booking
// info and hint text of a room, the room and bed totals of a hotel, and the room-type bookings a
// channel manager must hear were deleted, read back from the change log after real deletes.
#include <gtest/gtest.h>

#include "booking/hotel_guests.h"
#include "booking/hotel_records.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/em/em_booking_info.h"
#include "tables/ge/memo_services.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/hotel_rows.h"

namespace zv::testing {
namespace {

class HotelBookingHints : public BookingServicesTest {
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
  void Guest(int32_t bookingId, const char* name, const char* room) {
    THotelGuestList list(true);
    list.AddGuest(new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = "IS", .RoomId = room,
        .HotelId = hotel_, .BookingRecId = bookingId, .Db = db_.get()}));
    service_->persistGuestList(bookingId, list);
  }
  void SetText(int32_t id, const char* name, const std::string& value) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.GotoRecord(id));
    t.Edit();
    t.FieldByNameZv(name)->SetAsString(value);
    t.Post();
  }
  // A room-type row of H1 known to the channel manager by the id.
  int32_t ChannelRow(const char* roomType, const char* channelId, int32_t rooms) {
    const int32_t id = BookRow("H1", roomType, "", Mar(2), Mar(5), rooms);
    SetText(id, "ChannelManagerBookId", channelId);
    return id;
  }
  // A change-log delete entry of a room-type row written as another program might have.
  int32_t ChangeEntry(const std::string& key, const std::string& xml) {
    TzvTable& head = db_->SharedTable(IDTABLEGECHANGEHEAD);
    head.Insert();
    head.FieldByNameZv("TableId")->SetAsInteger(IDTABLEEMRESOURCEBOOKING);
    head.FieldByNameZv("EntryID")->SetAsString(key);
    head.FieldByNameZv("Method")->SetAsInteger(1);
    head.Post();
    const int32_t headId = head.FieldByNameZv("RecordId")->AsInteger();
    TzvTable& line = db_->SharedTable(IDTABLEGECHANGELINE);
    line.Insert();
    line.FieldByNameZv("HeadId")->SetAsInteger(headId);
    line.FieldByNameZv("TheMemo")->SetAsString(xml);
    line.Post();
    return headId;
  }
  std::shared_ptr<THotelServiceImpl> service_;
};

// Rooms 101 and 102 over March: which booking each search finds, the first success winning.
TEST_F(HotelBookingHints, TheBookingOfARoomOverAPeriod) {
  Book(kEMKindHotel, "R1", Mar(2), Mar(5), "HOT1");
  Book(kEMKindHotel, "R2", Mar(5), Mar(7), "HOT1");
  Book(kEMKindHotel, "R3", Mar(10), Mar(20), "HOT1");
  BookRow("R1", "DBL", "101", Mar(2), Mar(5));
  BookRow("R2", "DBL", "101", Mar(5), Mar(7));
  BookRow("R3", "DBL", "101", Mar(10), Mar(20));
  const double end = (86400000.0 - 1) / 86400000.0;
  struct Case {
    const char* Room;
    double Start, End;
    const char* Booking;  // empty: none
  } cases[] = {
      {"101", Mar(3), Mar(3) + end, "R1"},   // covers the whole day
      {"101", Mar(5), Mar(5) + end, "R2"},   // the change-over day: the arriving booking
      {"101", Mar(7), Mar(7) + end, ""},     // R2 left that morning
      {"101", Mar(8), Mar(12), "R3"},        // begins in the period and runs on
      {"101", Mar(9), Mar(21), "R3"},        // lies inside the period
      {"101", Mar(2), Mar(5), "R1"},         // exactly its own period
      {"101", Mar(4), Mar(6), "R2"},         // the first search finds the one starting inside
      {"102", Mar(1), Mar(30), ""},
  };
  for (const Case& c : cases) {
    std::string number = "x";
    double from = 0, to = 0;
    const bool found = service_->GetRoomBookingNumber(hotel_, c.Room, c.Start, c.End, number, from, to);
    EXPECT_EQ(found, *c.Booking != 0) << c.Room << " " << c.Start;
    if (found) {
      EXPECT_EQ(number, c.Booking) << c.Start;
    }
  }
}

// The info of a room's booking row, and the hint: guests of the room only, a check-out line only
// for a room leaving before the booking ends, and the memo last.
TEST_F(HotelBookingHints, InfoAndHintOfARoom) {
  const int32_t booking = Book(kEMKindHotel, "H1", Mar(2), Mar(5), "HOT1");
  {
    _TTableEMBooking t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(booking)}));
    t.Edit();
    t.FieldByNameZv("Description")->SetAsString("Fundargestir");
    t.FieldByNameZv("TravelAgentBookingId")->SetAsString("TA-7");
    t.Post();
  }
  const int32_t whole = BookRow("H1", "DBL", "101", Mar(2), Mar(5));
  const int32_t early = BookRow("H1", "DBL", "102", Mar(2), Mar(4));
  Guest(booking, "Anna", "101");
  Guest(booking, "Björn", "101");
  Guest(booking, "Gunnar", "102");

  EXPECT_EQ(service_->GetHotelBookingInfo("HOT1", 999999, 0), nullptr);
  auto info = service_->GetHotelBookingInfo("HOT1", early, 0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetBookingNumber(), "H1");
  EXPECT_EQ(info->GetBookingRecId(), early);
  EXPECT_EQ(info->GetRoomCheckoutDate(), Mar(4));
  EXPECT_EQ(info->GetDateTo(), Mar(5));
  ASSERT_NE(info->GetGuestList(), nullptr);
  EXPECT_EQ(info->GetGuestList()->Count(), 3);

  const std::string head = "Bókun: Bókun H1\rTilvísun: Fundargestir\rBókunarnúmer: H1\rBókunarnúmer ferðaskrifstofu: "
                           "TA-7\rKomudagur: " +
                           THotelServiceImpl::GetDateString(Mar(2)) +
                           "\rBrottfarardagur: " + THotelServiceImpl::GetDateString(Mar(5)) + "\r\rGestir: ";
  EXPECT_EQ(service_->GetHotelBookingHint(*service_->GetHotelBookingInfo("HOT1", whole, 0), "101"),
            head + "(2) \nAnna\nBjörn");
  EXPECT_EQ(service_->GetHotelBookingHint(*info, "102"),
            head + "(1) \nGunnar\r\rÚtskráning úr herbergi: " + THotelServiceImpl::GetDateString(Mar(4)));

  const std::string bare = service_->GetHotelBookingHint(*info, "102");
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, booking, 0, 0, "Seint á ferð", "Minnisbók", 0);
  const std::string memo = EMGetAllBookingMemo(*db_, "H1");
  EXPECT_NE(memo.find("Seint á ferð"), std::string::npos);
  EXPECT_EQ(service_->GetHotelBookingHint(*info, "102"), bare + "\r\rMinnisbók: \r" + memo);
}

TEST_F(HotelBookingHints, RoomAndBedTotals) {
  // DBL is accommodation of two beds; SGL is not accommodation.
  ChangeRoomType(*db_, "DBL", hotel_, [](TzvTable& t) {
    t.FieldByNameZv("Accommodation")->SetAsBoolean(true);
    t.FieldByNameZv("MaxLinkCount")->SetAsInteger(2);
  });
  Resource("104", "DBL", "Herbergi 104");
  RoomOutOfUse(*db_, "104", hotel_);

  int32_t roomCount = -1, bedCount = -1;
  service_->GetHotelRoomTotals(hotel_, roomCount, bedCount);
  EXPECT_EQ(roomCount, 3) << "101-103: 104 is inactive, SGL no accommodation";
  EXPECT_EQ(bedCount, 6);
}

// End to end: room-type rows deleted through the resource booking service are read back from the
// change log, each channel-manager id once; a cancelled row of the stored booking follows.
TEST_F(HotelBookingHints, DeletedRoomTypeBookingsFromTheChangeLog) {
  Book(kEMKindHotel, "H1", Mar(2), Mar(5), "HOT1");
  svc_->CancelResourceBooking(ChannelRow("DBL", "CM-1", 2));
  // The same id deleted again ends the walk of DBL's entries: CM-9 after it is not read.
  svc_->CancelResourceBooking(ChannelRow("DBL", "CM-1", 1));
  svc_->CancelResourceBooking(ChannelRow("DBL", "CM-9", 1));
  svc_->CancelResourceBooking(ChannelRow("SGL", "CM-2", 1));
  const int32_t cancelled = ChannelRow("SGL", "CM-3", 1);
  SetField(cancelled, "Status", 2);
  ChannelRow("DBL", "CM-4", 1);  // alive: not answered

  const std::vector<TDeletedHotelRoomBooking> deleted = service_->GetHotelBookingDeletedRoomBookings("H1", hotel_);
  ASSERT_EQ(deleted.size(), 3u);
  EXPECT_EQ(deleted[0].ChannelManagerBookId, "CM-1");
  EXPECT_EQ(deleted[0].RoomTypeId, "DBL");
  EXPECT_EQ(deleted[0].BookingNumber, "H1");
  EXPECT_EQ(deleted[0].Requested, 2);
  EXPECT_DOUBLE_EQ(deleted[0].DateFrom, Mar(2));
  EXPECT_DOUBLE_EQ(deleted[0].DateTo, Mar(5));
  EXPECT_EQ(deleted[1].ChannelManagerBookId, "CM-2");
  EXPECT_EQ(deleted[1].RoomTypeId, "SGL");
  EXPECT_EQ(deleted[2].ChannelManagerBookId, "CM-3");
  EXPECT_EQ(deleted[2].Requested, 1);
  EXPECT_TRUE(service_->GetHotelBookingDeletedRoomBookings("NOPE", hotel_).empty());
}

// Entries written by hand: a date-time text is read too, a number that is none counts 0; a broken
// entry or one declaring its own document type raises, naming its head, never expanding anything.
TEST_F(HotelBookingHints, ChangeLogEntriesReadAndRefused) {
  ChangeEntry("H5;DBL",
              "<EMRBOOK><CHANNELMANAGERBOOKID>CM-5</CHANNELMANAGERBOOKID><NUMBEROFRESOURCESRESERVED>tveir"
              "</NUMBEROFRESOURCESRESERVED><DATEFROM>2026-03-02T00:00:00.000Z</DATEFROM></EMRBOOK>\r\n");
  const auto read = service_->GetHotelBookingDeletedRoomBookings("H5", hotel_);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Requested, 0);
  EXPECT_DOUBLE_EQ(read[0].DateFrom, Mar(2));
  EXPECT_EQ(read[0].DateTo, 0);

  const char* broken[] = {
      "<EMRBOOK><ChannelManagerBookId>CM-6</EMRBOOK>",
      "<!DOCTYPE EMRBOOK [<!ENTITY x \"BOOM\">]><EMRBOOK><ChannelManagerBookId>&x;</ChannelManagerBookId></EMRBOOK>",
  };
  int n = 6;
  for (const char* xml : broken) {
    const std::string number = "H" + std::to_string(n++);
    const int32_t headId = ChangeEntry(number + ";DBL", xml);
    const std::string error = RaisedMessage([&] { service_->GetHotelBookingDeletedRoomBookings(number, hotel_); });
    EXPECT_NE(error.find("Færsla " + std::to_string(headId) + " í breytingaskrá"), std::string::npos) << error;
    EXPECT_NE(error.find("um bókun " + number + ","), std::string::npos) << error;
    EXPECT_EQ(error.find("BOOM"), std::string::npos);
  }
}

}  // namespace
}  // namespace zv::testing
