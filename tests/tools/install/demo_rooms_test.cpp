// Rooms on the demo installation, the way a hotel desk meets them: the room types with their rooms,
// the meeting-room owner, the demo stay's three double rooms with room 101 given out; then a stay
// booked, allocated, guarded and taken down again, with the booking's counters, index rows, memos
// and postfix numbers following every step.
#include <gtest/gtest.h>

#include <string>

#include "booking/booking_services.h"
#include "booking/resource_booking_service.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/ge/memo_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"
#include "tools/install/demo/em/rooms.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

// The resource booking service as far as this path needs it: room 201 is taken in June.
struct StandIn : TEMResourceBookingServiceTableImp {
  using TEMResourceBookingServiceTableImp::TEMResourceBookingServiceTableImp;
  using TEMResourceBookingServiceTableImp::IsResourceIsBooked;
  int32_t BookResource(const TEMBookResourceRequest&) override { return 0; }
  // Only the room and the start date decide, and the end date is ignored. Room 201 from 10 June
  // 2026 is taken, while from 1 July on, or for another room, the answer is free.
  bool IsResourceIsBooked(int32_t, const std::string& room, double from, double, int32_t) override {
    return room == "201" && from < EncodeDate(2026, 7, 1);
  }
  int32_t GetAvailable(const std::string&, double, double, bool, int32_t, int32_t, int32_t) override { return 0; }
  TEMColor GetResourceBookingColor(const std::string&, const std::string&) override { return 0; }
  int32_t ChangeResourceBooking(int32_t, double, double, int32_t, const std::string&, TEMColor, bool, bool) override {
    return 0;
  }
  void UpdateResourceBookingReservationStatus(int32_t, int32_t, double) override {}
};
// Only the resource booking service is filled in; the other three pointers stay null, so a step
// run under this factory must not reach for them.
TBookingServices StandIns(TzvDefaultDatabase& db) { return {std::make_shared<StandIn>(db), nullptr, nullptr, nullptr, 0}; }

class DemoRooms : public test::InstallationTest {
protected:
  DemoRooms() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void TearDown() override {
    GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
    InstallationTest::TearDown();
  }
  // The defaulted comparison lets a test check the three counters in one EXPECT_EQ.
  struct Counters {
    int32_t Reserved, Confirmed, Allocated;
    bool operator==(const Counters&) const = default;
  };
  // Opens a table of its own on each call, so the counters come from the stored booking and not
  // from a record the test still holds. The function returns a value, which rules out ASSERT_TRUE:
  // an unknown number is marked as a failure and the reading goes on.
  Counters Of(const std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    EXPECT_TRUE(t.Findkey({Variant(number)}));
    return {t.Obj().ReservedResources->AsInteger(), t.Obj().ConfirmedResources->AsInteger(),
            t.Obj().AllocatedResources->AsInteger()};
  }
  // The index rows of a resource booking.
  int IndexRows(int32_t resourceBookingId) {
    _TTableEMBookingIndex t(db_.get());
    t.Open();
    t.SetIndexNumber(9);
    // The same id as lower and upper bound narrows the index to one resource booking, so the loop
    // below counts that booking's rows alone.
    t.SetRange({Variant(resourceBookingId)}, {Variant(resourceBookingId)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DemoRooms, RoomTypesRoomsAndTheDemoStay) {
  // Room and group codes are looked up together with their owner, so this id goes into each hotel
  // lookup below; the meeting room further down has another owner, FUND.
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  EXPECT_EQ(GetEMResourceCount(*db_, "DBL", hotel), 10);
  EXPECT_EQ(GetEMResourceCount(*db_, "SGL", hotel), 5);
  EXPECT_EQ(EMResourceDescription(*db_, "205", hotel), "Eins manns 205");
  const int32_t halls = EMGetResourceGroupOwnerRecId(*db_, "FUND");
  TEMResourceGroupInfo info;
  ASSERT_TRUE(EMGetResourceGroupInfo(*db_, "FUNDSAL", halls, info));
  EXPECT_FALSE(info.MustUseResourceId) << "booked by units";
  // The stay's rows and its counters agree.
  TzvTable& rows = *db_->ReturnTable(&k_TTableEMResourceBookingClass);
  // The first row in this index decides which booking counts as the demo stay, so the order of
  // reading matters.
  rows.SetIndexNumber(0);
  std::string stay;
  int32_t reserved = 0, allocated = 0, children = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // The stay's rows come first; the later steps' bookings are not its.
    if (stay.empty()) stay = rows.FieldByNameZv("BookingNumber")->AsString();
    if (rows.FieldByNameZv("BookingNumber")->AsString() != stay) continue;
    // Reserved units are summed over both kinds of row. A row without a room code stands for a
    // room type and brings its count of linked rooms; a row with a code is a given-out room and
    // counts as a child when it points to a master row.
    reserved += rows.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
    if (rows.FieldByNameZv("ResourceCode")->AsString().empty())
      allocated += rows.FieldByNameZv("ResourceLinkCount")->AsInteger();
    else
      children += rows.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger() > 0;
  }
  EXPECT_EQ(children, 1);
  // First the stored counters are held against the sums just made, then against fixed numbers. The
  // second check catches rows and counters that agree with each other but are both wrong.
  EXPECT_EQ(Of(stay), (Counters{reserved, reserved, allocated}));
  EXPECT_EQ(Of(stay), (Counters{3, 3, 1}));
}

TEST_F(DemoRooms, AStayBookedAllocatedGuardedAndTakenDown) {
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  const std::string number = GetNextEMBookingNumber(*db_, kEMKindHotel, true);
  {
    // The booking head must be stored before its resource rows, since their posts change its
    // counters. The block closes this table before the resource bookings are opened.
    _TTableEMBooking b(db_.get());
    b.BookingType = kEMKindHotel;
    b.Open();
    b.Insert();
    b.Obj().BookingNumber->SetAsString(number);
    b.Obj().BookingType->SetAsInteger(kEMKindHotel);
    b.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
    b.Obj().DateFrom->SetAsFloat(EncodeDate(2026, 6, 10));
    b.Obj().DateTo->SetAsFloat(EncodeDate(2026, 6, 13));
    b.Post();
  }
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.BookingNumber = number;
  // Both switches are set before the first row is posted: the numbers 001 and 002, and the room
  // row going with its master at the end, are checked with them on.
  t.IncBookingNumberPostfix = true;
  t.DeleteResourceBookingChilds = true;
  t.Open();
  // ExtraDesc is made active before the lambda below writes the memo text to it.
  t.FieldByNameZv("ExtraDesc")->SetActive(true);
  // Stores one row for 10 to 13 June and returns its record id, which a later row can take as its
  // master; -1 means no master. Validate runs before Post, so a refusal raises out of the lambda
  // and can leave the table in insert state.
  auto post = [&](const char* code, int32_t reserved, int32_t master, const char* memo) {
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(number);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    t.FieldByNameZv("GroupId")->SetAsString("SGL");
    t.FieldByNameZv("ResourceCode")->SetAsString(code);
    t.FieldByNameZv("DateFrom")->SetAsFloat(EncodeDate(2026, 6, 10));
    t.FieldByNameZv("DateTo")->SetAsFloat(EncodeDate(2026, 6, 13));
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(reserved);
    t.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(master);
    t.FieldByNameZv("ExtraDesc")->SetAsString(memo);
    t.Validate(nullptr);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  // Two single rooms on the stay: reserved, indexed day by day, numbered 001.
  const int32_t block = post("", 2, -1, "Hópur frá Akureyri");
  EXPECT_EQ(Of(number), (Counters{2, 0, 0}));
  // One index row per day with both ends counted: 10, 11, 12 and 13 June make four. The two rooms
  // reserved do not double it.
  EXPECT_EQ(IndexRows(block), 4);
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "001");
  // Room 201 given out under them; the row now counts one allocated.
  const int32_t room = post("201", 0, block, "");
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "002");
  // The last post left the table on the room's row, so the block must be found again before its
  // link count is changed. Posting that count moves the booking's allocated counter from 0 to 1.
  ASSERT_TRUE(t.GotoRecord(block));
  t.Edit();
  t.FieldByNameZv("ResourceLinkCount")->SetAsInteger(1);
  t.Post();
  EXPECT_EQ(Of(number), (Counters{2, 0, 1}));
  // An edit that changes nothing must not draw a new number, even with the numbering switch on.
  ASSERT_TRUE(t.GotoRecord(room));
  t.Edit();
  t.Post();
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "002") << "posting again keeps the number";
  // The booked room keeps its number; its room type stays; the room cannot be booked twice.
  {
    _TTableEMResource rooms(db_.get());
    rooms.Open();
    rooms.SetIndexNumber(1);
    ASSERT_TRUE(rooms.Findkey({Variant(std::string("201")), Variant(hotel)}));
    rooms.Edit();
    rooms.FieldByNameZv("Number")->SetAsString("299");
    EXPECT_NE(RaisedMessage([&] { rooms.Validate(nullptr); }).find("Ekki er leyfilegt að breyta númerinu á herbergi"),
              std::string::npos);
    // The refused number 299 is still in the edit buffer, and Cancel drops it so that it is never
    // stored.
    rooms.Cancel();
    _TTableEMResourceGroup groups(db_.get());
    groups.Open();
    groups.SetIndexNumber(1);
    ASSERT_TRUE(groups.Findkey({Variant(std::string("SGL")), Variant(hotel)}));
    std::string why;
    // CanDelete only asks: it hands the reason back in its argument and the room type stays, so
    // the test can go on using it.
    EXPECT_FALSE(groups.CanDelete(why));
    EXPECT_EQ(why, "Ekki er hægt að fella þessa herbergjategund þar sem það eru komnar bókanir á hana.");
    // The double rooms are booked by the demo stay, not by this test's booking.
    ASSERT_TRUE(groups.Findkey({Variant(std::string("DBL")), Variant(hotel)}));
    groups.Edit();
    groups.FieldByNameZv("GroupId")->SetAsString("SGL");
    EXPECT_NE(RaisedMessage([&] { groups.Validate(nullptr); }), "") << "a booked room type keeps its id";
    groups.Cancel();
  }
  GetDefaultServicesRegistry().RegisterFactory(&StandIns);
  t.CheckResourceAvailability = true;
  EXPECT_NE(RaisedMessage([&] { post("201", 1, -1, ""); }).find("er bókaður á tímabilinu"), std::string::npos);
  // The refused row may still be open for insert, and it has to be dropped before the table can
  // move to the block and delete it.
  if (t.State() == dsInsert) t.Cancel();
  // Taking the row down takes its room, index rows and memos, gives back the counters and the
  // latest numbers.
  ASSERT_TRUE(t.GotoRecord(block));
  t.Delete();
  EXPECT_EQ(Of(number), (Counters{0, 0, 0}));
  // Neither count can be negative, so a sum of 0 shows that both rows have lost their index
  // entries.
  EXPECT_EQ(IndexRows(block) + IndexRows(room), 0);
  EXPECT_EQ(GeMemoCount(*db_, IDTABLEEMRESOURCEBOOKING, block, 200), 0);
  EXPECT_FALSE(EMResourceBookingExists(*db_, room, false));
  // Numbers 001 and 002 were both in use; a next number of 1 shows that both were given back, not
  // just the last one.
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, number, false), 1);
}

}  // namespace
}  // namespace zv
