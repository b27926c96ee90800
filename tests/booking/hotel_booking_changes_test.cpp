// Changes of a stored hotel booking on the real hotel service: an allocated room moved to new dates
// (the selection rows follow the room-type bookings the move leaves and joins) or to another price
// set-up; a room-type booking given another count, new dates, another set-up, or dates another of
// its room-type bookings already has (selection rows and dated prices follow); refusals that
// change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "tables/em/em_least_tables.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

// Moves and reshapes bookings through ChangeHotelRoomBooking and ChangeHotelRoomTypeBooking and
// judges the result by the rows left in the tables. The fixture writes selection rows and dated
// prices straight into the shared tables, while room-type and room rows go through the booking
// helpers, so a test has to keep the counts consistent itself. A test starts with a room-type row,
// called master here, because selections, prices and rooms refer to it by record id. Selections()
// and Prices() read whole tables back as tuples, so a leftover row fails a comparison just as a
// wrong one does.
constexpr int32_t kSetup = 7, kOtherSetup = 8;

// Only RoomChanged leaves a trace, such as "room H1 101" for room 101 on booking H1. The other
// overrides are empty, so a change told through them goes unheard in Lines.
struct HotelBookingChangesTestHeard : IHotelServiceChangeListener {
  void RoomChanged(int32_t, const std::string& number, const std::string& room, int32_t) override {
    Lines.push_back("room " + number + " " + room);
  }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void GuestListChanged(int32_t, const std::string&, const std::string&) override {}
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override {}
  void BookingChanged(int32_t, bool) override {}
  std::vector<std::string> Lines;
};

// A selection row: room-type booking, set-up, period, rooms and the allocated mark.
using Selection = std::tuple<int32_t, int32_t, double, double, int32_t, int32_t>;
// A dated price: room-type booking, selection row, period, item.
using HotelBookingChangesTestPrice = std::tuple<int32_t, int32_t, double, double, std::string>;

class BookingChanges : public BookingServicesTest {
protected:
  // The base class goes first because the service is built on its db_. The listener is added after
  // Stock(), so Lines starts empty of anything the stocking causes.
  void SetUp() override {
    BookingServicesTest::SetUp();
    // The fixture keeps the implementation type, through which PricesFollowDeletes reaches a table
    // of the service. If the registry answers another class the cast gives null, and the assertion
    // below ends the set-up before it is used.
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    heard_ = std::make_shared<HotelBookingChangesTestHeard>();
    service_->AddHotelServiceChangeListener(heard_);
    // RoomTypeBookingChanges runs SetUp again on the same object, where the member initializer
    // does not act a second time. With an old id left here, RoomType would skip Book and H1 would
    // have no header.
    bookingId_ = 0;
  }
  // The fixture lets go of the service before the base class tears down the database it was
  // obtained for.
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // The booking H1 and a room-type booking of DBL for the rooms; answers the room-type row.
  int32_t RoomType(double from, double to, int32_t rooms) {
    // The header is booked on the first call only, so a second room-type booking in the same test
    // joins H1. Its period, 1 to 10 March, spans the stays the tests use.
    if (bookingId_ == 0) bookingId_ = Book(kEMKindHotel, "H1", Mar(1), Mar(10), "HOT1");
    return BookRow("H1", "DBL", "", from, to, rooms);
  }
  // Books one room under the room-type row. PriceRecId ties the room to a set-up and has to be
  // filled in before BookResource. No selection row is written here; a test adds that with
  // AddSelection.
  int32_t Room(const char* room, int32_t master, double from, double to, int32_t setup = kSetup) {
    TEMBookResourceRequest r = Request("H1", "DBL", room, from, to, 1, -1, master);
    r.PriceRecId = setup;
    return svc_->BookResource(r);
  }
  // Nothing checks the row against the room-type booking, so the caller must pass matching dates
  // and count. The record id is read from the row just posted, and AddPrice takes it as the link
  // from a price to its selection.
  int32_t AddSelection(int32_t master, int32_t setup, double from, double to, int32_t rooms, bool allocated) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.Insert();
    t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(master);
    t.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(setup);
    t.FieldByNameZv("AllocateFrom")->SetAsFloat(from);
    t.FieldByNameZv("AllocateTo")->SetAsFloat(to);
    t.FieldByNameZv("RoomCount")->SetAsInteger(rooms);
    t.FieldByNameZv("Allocated")->SetAsBoolean(allocated);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // The row argument is a selection's record id, as AddSelection answers it. The amount is fixed,
  // since Prices() does not read it back.
  void AddPrice(int32_t master, int32_t row, double from, double to, const char* item) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("H1");
    t.FieldByNameZv("ResourceBookingRecID")->SetAsInteger(master);
    t.FieldByNameZv("SubResourceBookingRecID")->SetAsInteger(row);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.FieldByNameZv("PriceWithTax")->SetAsFloat(10000);
    t.Post();
  }
  std::vector<Selection> Selections() {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    // The table object is shared, so a range or index left by earlier use could hide rows or
    // reorder them. Index 1 settles the order, which matters because comparing vectors is
    // order-sensitive.
    t.CancelRange();
    t.SetIndexNumber(1);
    std::vector<Selection> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.emplace_back(t.FieldByNameZv("ResourceBookingRecId")->AsInteger(),
                        t.FieldByNameZv("HotelRoomPriceRecId")->AsInteger(), t.FieldByNameZv("AllocateFrom")->AsFloat(),
                        t.FieldByNameZv("AllocateTo")->AsFloat(), t.FieldByNameZv("RoomCount")->AsInteger(),
                        t.FieldByNameZv("Allocated")->AsInteger());
    return rows;
  }
  // Answers the first match in index 0 order, or 0 when the pair has no row. Dates are not
  // compared, so it suits tests with one row for each room-type booking and set-up.
  int32_t SelectionRowId(int32_t master, int32_t setup) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.CancelRange();
    t.SetIndexNumber(0);
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("ResourceBookingRecId")->AsInteger() == master &&
          t.FieldByNameZv("HotelRoomPriceRecId")->AsInteger() == setup)
        return t.FieldByNameZv("RecordId")->AsInteger();
    return 0;
  }
  std::vector<HotelBookingChangesTestPrice> Prices() {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
    t.CancelRange();
    t.SetIndexNumber(0);
    std::vector<HotelBookingChangesTestPrice> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.emplace_back(t.FieldByNameZv("ResourceBookingRecID")->AsInteger(),
                        t.FieldByNameZv("SubResourceBookingRecID")->AsInteger(), t.FieldByNameZv("DateFrom")->AsFloat(),
                        t.FieldByNameZv("DateTo")->AsFloat(), t.FieldByNameZv("ItemCode")->AsString());
    // Sorting by item code frees the comparison from the order of the records. Only the item is
    // compared, so two prices with the same item would have no fixed order; the tests use GIST and
    // MORG, which come out in that order.
    std::sort(rows.begin(), rows.end(), [](const HotelBookingChangesTestPrice& a, const HotelBookingChangesTestPrice& b) { return std::get<4>(a) < std::get<4>(b); });
    return rows;
  }
  // Reads a flag in the service's own table object, not a stored value. Comparing rows would
  // therefore not show it left switched off, and it would carry over to the next call on the same
  // service.
  bool PricesFollowDeletes() {
    return static_cast<_TTableEMHotelroomBookings&>(service_->Table(THotelServiceImpl::TCursor::HotelroomBookings))
        .DeleteResourceBookingPrices;
  }

  std::shared_ptr<THotelServiceImpl> service_;
  std::shared_ptr<HotelBookingChangesTestHeard> heard_;
  // 0 means that H1 is not booked yet.
  int32_t bookingId_ = 0;
};

TEST_F(BookingChanges, ARoomMovedToNewDatesTakesItsSelectionAlong) {
  const int32_t master = RoomType(Mar(2), Mar(5), 2);
  AddSelection(master, kSetup, Mar(2), Mar(5), 2, true);
  const int32_t r101 = Room("101", master, Mar(2), Mar(5));
  const int32_t r102 = Room("102", master, Mar(2), Mar(5));

  // Only 101 moves, so the old room-type booking must survive for 102 and a second one appear for
  // 3 to 6 March.
  const int32_t moved = service_->ChangeHotelRoomBooking(r101, kSetup, Mar(3), Mar(6), "", 0);
  EXPECT_NE(moved, master) << "the room joins a room-type booking of its new dates";
  EXPECT_EQ(Field(r101, "ResourceLinkMasterRecId"), moved);
  // The old row goes from 2 rooms with mark 1 to 1 room with mark 0, and the new row starts with 1
  // room and mark 1.
  EXPECT_EQ(Selections(), (std::vector<Selection>{{master, kSetup, Mar(2), Mar(5), 1, 0},
                                                  {moved, kSetup, Mar(3), Mar(6), 1, 1}}));
  // Exactly one line: booking the two rooms beforehand left none, and the move tells of the room
  // once.
  EXPECT_EQ(heard_->Lines, (std::vector<std::string>{"room H1 101"}));

  // The last room of the old dates: its room-type booking and selection row go.
  EXPECT_EQ(service_->ChangeHotelRoomBooking(r102, kSetup, Mar(3), Mar(6), "", 0), moved);
  // Field answers -1 here because the row is no longer there.
  EXPECT_EQ(Field(master, "RecordId"), -1);
  // The second room joins the existing row, so its count is 1 + 1 = 2 while the mark stays 1.
  EXPECT_EQ(Selections(), (std::vector<Selection>{{moved, kSetup, Mar(3), Mar(6), 2, 1}}));
}

TEST_F(BookingChanges, ARoomMovedToAnotherSetupLeavesTheRowOfItsOwn) {
  // One room on each set-up; room 101 goes from the first to the second.
  const int32_t master = RoomType(Mar(2), Mar(5), 2);
  AddSelection(master, kSetup, Mar(2), Mar(5), 1, true);
  AddSelection(master, kOtherSetup, Mar(2), Mar(5), 1, true);
  const int32_t r101 = Room("101", master, Mar(2), Mar(5), kSetup);
  Room("102", master, Mar(2), Mar(5), kOtherSetup);
  // The dates are unchanged, so the room stays under the same room-type booking and the call
  // answers master. Only the set-up differs: the first row falls from 1 room to 0 and goes, the
  // second rises from 1 to 2.
  EXPECT_EQ(service_->ChangeHotelRoomBooking(r101, kOtherSetup, Mar(2), Mar(5), "", 0), master);
  EXPECT_EQ(Field(r101, "PriceRecId"), kOtherSetup);
  EXPECT_EQ(Selections(), (std::vector<Selection>{{master, kOtherSetup, Mar(2), Mar(5), 2, 1}}))
      << "the rows count the two rooms, both now on the second set-up";
}

TEST_F(BookingChanges, ARefusedRoomMoveChangesNothing) {
  const int32_t master = RoomType(Mar(2), Mar(5), 1);
  AddSelection(master, kSetup, Mar(2), Mar(5), 1, true);
  const int32_t r101 = Room("101", master, Mar(2), Mar(5));
  // H2 takes room 101 from 5 March, the day the stay on H1 ends, so both fit at first. Moving the
  // H1 stay to 3 to 6 March would overlap H2 from the 5th to the 6th, which is what the second
  // refusal is about.
  Book(kEMKindHotel, "H2", Mar(5), Mar(8), "HOT1");
  BookRow("H2", "DBL", "101", Mar(5), Mar(8));
  const std::vector<Selection> before = Selections();
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomBooking(999, kSetup, Mar(3), Mar(6), "", 0); }),
            "Finn ekki forðabókun með auðkennið 999");
  // Only part of the message is looked for, as it goes on to name the period.
  EXPECT_NE(RaisedMessage([&] { service_->ChangeHotelRoomBooking(r101, kSetup, Mar(3), Mar(6), "", 0); })
                .find("Herbergi 101 er bókað á tímabilinu"),
            std::string::npos);
  EXPECT_EQ(Selections(), before);
  // Field answers an integer, so the date is cast to a whole day number before comparing.
  EXPECT_EQ(Field(r101, "DateTo"), static_cast<int32_t>(Mar(5)));
  EXPECT_TRUE(heard_->Lines.empty());
}

TEST_F(BookingChanges, RoomTypeBookingChanges) {
  // The fields hold the values asked for. Each case starts from the same booking: 2 rooms of DBL
  // on kSetup from 2 to 5 March, with room 101 given.
  struct Case {
    const char* Name;
    int32_t Setup;
    double From, To;
    int32_t Rooms;
    bool Merge;  // another room-type booking of the type already has the new dates
  };
  const Case cases[] = {
      {"the count alone", kSetup, Mar(2), Mar(5), 3, false},
      {"new dates", kSetup, Mar(3), Mar(6), 2, false},
      {"another set-up", kOtherSetup, Mar(2), Mar(5), 2, false},
      {"dates of another room-type booking", kSetup, Mar(3), Mar(6), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs tables of its own, since the checks compare whole tables. The framework's
    // SetUp has already run before the loop and its TearDown follows the last case, so the pair is
    // called in this order to stay balanced.
    TearDown();
    SetUp();
    const int32_t master = RoomType(Mar(2), Mar(5), 2);
    const int32_t row = AddSelection(master, kSetup, Mar(2), Mar(5), 2, true);
    AddPrice(master, row, Mar(2), Mar(5), "GIST");
    AddPrice(master, row, Mar(2), Mar(5), "MORG");
    // A room under the booking gives the listener something to hear; the check below expects one
    // line for it.
    Room("101", master, Mar(2), Mar(5));
    int32_t other = 0;
    if (c.Merge) {
      // The booking to be joined has 1 room, not allocated, on exactly the dates the case moves
      // to.
      other = RoomType(Mar(3), Mar(6), 1);
      AddSelection(other, kSetup, Mar(3), Mar(6), 1, false);
    }
    heard_->Lines.clear();

    // The set-up wanted comes before the one the row is on now. The answer is the room-type
    // booking that holds the rooms afterwards, which after a merge is the other one.
    const int32_t result = service_->ChangeHotelRoomTypeBooking(master, c.Setup, kSetup, c.From, c.To, c.Rooms, 0, 0);
    EXPECT_EQ(result, c.Merge ? other : master);
    const int32_t newRow = SelectionRowId(result, c.Setup);
    // One row must remain in each case. A merge adds the counts, 2 + 1 = 3, and keeps the
    // allocated mark of the moved row although the joined row had none.
    std::vector<Selection> expected{{result, c.Setup, c.From, c.To, c.Rooms + (c.Merge ? 1 : 0), 1}};
    EXPECT_EQ(Selections(), expected);
    // With another set-up or a merge the change may end in a different row, so the record id is
    // compared only where both set-up and room-type booking stay.
    if (c.Setup == kSetup && !c.Merge) {
      EXPECT_EQ(newRow, row) << "the row itself takes the change";
    }
    EXPECT_EQ(Prices(), (std::vector<HotelBookingChangesTestPrice>{{result, newRow, c.From, c.To, "GIST"}, {result, newRow, c.From, c.To, "MORG"}}))
        << "the dated prices follow the selection row";
    EXPECT_EQ(heard_->Lines, (std::vector<std::string>{"room H1 101"}));
    EXPECT_TRUE(PricesFollowDeletes());
  }
}

TEST_F(BookingChanges, RefusedRoomTypeChangesChangeNothing) {
  const int32_t master = RoomType(Mar(2), Mar(5), 2);
  const int32_t row = AddSelection(master, kSetup, Mar(2), Mar(5), 2, false);
  AddPrice(master, row, Mar(2), Mar(5), "GIST");
  const std::vector<Selection> selections = Selections();
  const std::vector<HotelBookingChangesTestPrice> prices = Prices();
  // Three refusals follow: an unknown room-type booking, a current set-up without a selection row,
  // and more rooms than are free.
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomTypeBooking(999, kSetup, kSetup, Mar(2), Mar(6), 2, 0, 0); }),
            "Finn ekki herbergjategundar bókun með auðkennið 999");
  // rfind from position 0 tests that the message starts with the text; the period after it is not
  // compared. The set-up named is 8, the third argument, since that is the row searched for.
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomTypeBooking(master, kSetup, kOtherSetup, Mar(2), Mar(6), 2, 0, 0); })
                .rfind("Finn ekki herbergjabókun með herbergjategundar bókunar auðkennið " + std::to_string(master) +
                           ", verðauðkennið 8, tímabil ",
                       0),
            0u);
  // Set-up, dates and count all differ from what is stored, so a change carried out halfway would
  // show in the rows compared below.
  EXPECT_NE(RaisedMessage([&] { service_->ChangeHotelRoomTypeBooking(master, kOtherSetup, kSetup, Mar(3), Mar(6), 50, 0, 0); })
                .find("Ekki nægur forði laus"),
            std::string::npos);
  EXPECT_EQ(Selections(), selections);
  EXPECT_EQ(Prices(), prices);
  EXPECT_TRUE(PricesFollowDeletes()) << "on again after a failure";
  // This overload takes a room type instead of set-ups and dates. Here it answers 0 and the
  // selection rows stay as they were.
  EXPECT_EQ(service_->ChangeHotelRoomTypeBooking(master, "SGL"), 0);
  EXPECT_EQ(Selections(), selections);
}

// A room-type booking never reserves fewer rooms than are given under it: a count below them
// (from a desk's picture read before another desk allocated) is refused and changes nothing.
TEST_F(BookingChanges, ACountBelowTheRoomsGivenIsRefused) {
  const int32_t master = RoomType(Mar(2), Mar(5), 2);
  const int32_t row = AddSelection(master, kSetup, Mar(2), Mar(5), 2, true);
  {
    // AddSelection can only store a yes or no in Allocated, so the mark is raised to 2 afterwards
    // to match the two rooms booked below. Index 0 is chosen first because Findkey searches the
    // current index, here by record id.
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
    t.SetIndexNumber(0);
    ASSERT_TRUE(t.Findkey({Variant(row)}));
    t.Edit();
    t.FieldByNameZv("Allocated")->SetAsInteger(2);
    t.Post();
  }
  Room("101", master, Mar(2), Mar(5));
  Room("102", master, Mar(2), Mar(5));
  const std::vector<Selection> selections = Selections();
  // One room is asked for while 101 and 102 are both given, so 1 < 2 is refused and the count
  // stays 2.
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomTypeBooking(master, kSetup, kSetup, Mar(2), Mar(5), 1, 0, 0); }),
            "Búið er að úthluta 2 herbergjum af tegund DBL á bókun H1; fjöldi herbergja má ekki vera minni");
  EXPECT_EQ(Selections(), selections);
  EXPECT_EQ(Field(master, "NumberOfResourcesReserved"), 2);
  // Up to the rooms given, and above, the count changes.
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomTypeBooking(master, kSetup, kSetup, Mar(2), Mar(5), 3, 0, 0); }), "");
  EXPECT_EQ(Field(master, "NumberOfResourcesReserved"), 3);
}

// A room-type booking of one room given first to room 101, then to 102 for the rest of the stay:
// moving 101 elsewhere leaves the room-type booking that still holds 102.
TEST_F(BookingChanges, AMovedRoomLeavesTheRoomTypeBookingOfTheRoomAfterIt) {
  const int32_t master = RoomType(Mar(2), Mar(5), 1);
  AddSelection(master, kSetup, Mar(2), Mar(5), 1, true);
  // The stays meet on 3 March without overlapping, so one reserved room is enough for both.
  const int32_t first = Room("101", master, Mar(2), Mar(3));
  const int32_t second = Room("102", master, Mar(3), Mar(5));
  EXPECT_EQ(RaisedMessage([&] { service_->ChangeHotelRoomBooking(first, kSetup, Mar(7), Mar(9), "", 0); }), "");
  EXPECT_EQ(Field(second, "ResourceLinkMasterRecId"), master);
  // Taking one off for the moved room would give 1 - 1 = 0 and leave 102 without a booking to
  // belong to.
  EXPECT_EQ(Field(master, "NumberOfResourcesReserved"), 1) << "it still holds 102";
  for (const Selection& row : Selections())
    if (std::get<0>(row) == master) EXPECT_EQ(std::get<4>(row), 1) << "its selection row keeps the room too";
}

}  // namespace
}  // namespace zv::testing
