// The booking index: day rows of resource bookings and bookings, a second post that inserts
// nothing, deletes, and rebuilds by owner that count inserts and updates, stop on request and take
// only the owner's own resource bookings.
#include "booking/booking_index_utils.h"

#include <gtest/gtest.h>

#include "tables/em/em_ports.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class BookingIndex : public BookingTest {
protected:
  // A resource booking row, left current on the returned table.
  int32_t ResourceBooking(_TTableEMResourceBooking& t, const char* number, int32_t owner, const char* resource,
                          double from, double to, int32_t reserved = 1) {
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(number);
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(owner);
    t.FieldByNameZv("ResourceCode")->SetAsString(resource);
    t.FieldByNameZv("GroupId")->SetAsString("DBL");
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(reserved);
    // A row as another program left it: no booking counters kept (its booking may be missing) and
    // no index rows of its own, so that the index is the utility's work alone.
    t.UpdateMasterTableCounters = false;
    t.Post();
    const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
    TBookingIndexUtils(*db_).DeleteResourceBookingIndexes(id);
    return id;
  }
  std::vector<double> Days(const std::string& number) {
    std::vector<double> days;
    for (const IndexRow& r : Index(number)) days.push_back(r.Day);
    return days;
  }
};

TEST_F(BookingIndex, ResourceBookingDays) {
  const int32_t hotel = Hotel("HOT1");
  _TTableEMResourceBooking rb(db_.get());
  rb.Open();
  TBookingIndexUtils utils(*db_);
  struct Case {
    const char* Number;
    const char* Resource;
    double From, To;
    std::vector<double> Days;
    int32_t Kind;
  };
  const Case cases[] = {
      {"A", "101", Day(2026, 6, 1, 14), Day(2026, 6, 3, 11), {Day(2026, 6, 1, 14), Day(2026, 6, 2, 14)}, kEMIbtResourceBooking},
      {"B", "102", Day(2026, 6, 1), Day(2026, 6, 3), {Day(2026, 6, 1), Day(2026, 6, 2), Day(2026, 6, 3)}, kEMIbtResourceBooking},
      {"C", "", Day(2026, 6, 1), Day(2026, 6, 1), {Day(2026, 6, 1)}, kEMIbtResourceGroupBooking},
      {"D", "103", Day(2026, 6, 3), Day(2026, 6, 1), {}, kEMIbtResourceBooking},
  };
  int32_t first = 0;
  for (const Case& c : cases) {
    const int32_t id = ResourceBooking(rb, c.Number, hotel, c.Resource, c.From, c.To);
    if (first == 0) first = id;
    EXPECT_EQ(utils.InsertUpdateIndex(rb), static_cast<int32_t>(c.Days.size())) << c.Number;
    EXPECT_EQ(Days(c.Number), c.Days) << c.Number;
    for (const IndexRow& r : Index(c.Number)) EXPECT_EQ(r.Kind, c.Kind) << c.Number;
  }
  // Again: nothing inserted, the reserved count follows.
  rb.SetIndexNumber(0);
  ASSERT_TRUE(rb.Findkey({Variant(first)}));
  rb.Edit();
  rb.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(3);
  rb.Post();
  EXPECT_EQ(utils.InsertUpdateIndex(rb), 0);
  _TTableEMBookingIndex index(db_.get());
  index.Open();
  for (index.First(); !index.Eof(); index.Next())
    if (index.Obj().BookingNumber->AsString() == "A") EXPECT_EQ(index.Obj().Reserved->AsInteger(), 3);
  utils.DeleteResourceBookingIndexes(rb.FieldByNameZv("RecordId")->AsInteger());
  EXPECT_TRUE(Index("A").empty());
}

// Rebuilding an owner indexes its resource bookings and hotel bookings that start in the window,
// counts a booking that inserted nothing once as an update, and leaves other owners' resource
// bookings (which the date-led range holds) to their own owner.
TEST_F(BookingIndex, RebuildOfOneOwner) {
  const int32_t hot1 = Hotel("HOT1");
  const int32_t hot2 = Hotel("HOT2");
  Book(kEMKindHotel, "H1", Day(2026, 6, 1), Day(2026, 6, 4), "HOT1");
  {
    _TTableEMResourceBooking rb(db_.get());
    rb.Open();
    ResourceBooking(rb, "H1", hot1, "101", Day(2026, 6, 1), Day(2026, 6, 2));
    ResourceBooking(rb, "H9", hot2, "201", Day(2026, 6, 2), Day(2026, 6, 3));
  }
  TBookingIndexUtils utils(*db_);
  std::vector<std::string> ticks;
  utils.OnTick = [&](const std::string& text, bool) {
    ticks.push_back(text);
    return true;
  };
  int32_t inserted = 0, updated = 0;
  utils.RebuildIndexes(Day(2026, 5, 1), Day(2026, 7, 1), hot1, inserted, updated);
  EXPECT_EQ(inserted, 2);  // the resource booking's two days
  EXPECT_EQ(updated, 1);   // the booking's rows were written by its post
  EXPECT_TRUE(Index("H9").empty()) << "another owner's resource booking";
  EXPECT_EQ(Index("H1").size(), 6u);
  // Every owner in turn: the counters end with the last owner's.
  utils.RebuildIndexes(Day(2026, 5, 1), Day(2026, 7, 1), inserted, updated);
  EXPECT_EQ(inserted, 2);
  EXPECT_EQ(updated, 0);
  EXPECT_EQ(Index("H9").size(), 2u);
  for (const IndexRow& r : Index("H9")) EXPECT_EQ(r.Owner, hot2);

  // Stopping in the resource-booking phase still runs the booking phase and keeps what was written.
  utils.DeleteBookingIndexes("H1");
  TBookingIndexUtils stopping(*db_);
  int calls = 0;
  stopping.OnTick = [&](const std::string& text, bool finish) { return finish || text.rfind("H1 ", 0) != 0 || ++calls > 1; };
  stopping.RebuildIndexes(Day(2026, 5, 1), Day(2026, 7, 1), hot1, inserted, updated);
  EXPECT_EQ(inserted, 4);
}

TEST_F(BookingIndex, HooksUseTheDatabaseGiven) {
  // The bookings reach the index through the slots the booking services fill at start-up.
  EXPECT_TRUE(gEMInsertBookingIndexes.Holds());
  EXPECT_TRUE(gEMDeleteBookingIndexes.Holds());
  auto other = Connect();
  Hotel("HOT1");
  EXPECT_EQ(gEMInsertBookingIndexes(*other, TEMBookingSpan{7, "Z1", "HOT1", Day(2026, 6, 1), Day(2026, 6, 2)}), 2);
  EXPECT_EQ(Index("Z1").size(), 2u);
  gEMDeleteBookingIndexes(*other, "Z1");
  EXPECT_TRUE(Index("Z1").empty());
}

}  // namespace
}  // namespace zv::testing
