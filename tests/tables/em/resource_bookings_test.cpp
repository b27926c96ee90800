// Resource bookings: what a new row starts with, its postfix inside the booking (taken once, given
// back when the latest row goes), the booking's counters and span kept by posts and deletes, the
// rules, the calculated fields, the children of a row, the row's memos and index rows, and the
// availability question put to the resource booking service.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "booking/booking_services.h"
#include "booking/resource_booking_service.h"
#include "engine/table_ids.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/misc_cons.h"
#include "lookups/event_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/ge/memo_services.h"
#include "tests/tables/em/em_fixture.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv::testing {
namespace {

// A resource booking service that answers the availability question from a list and moves rows
// by editing them, refusing the row named in FailOn.
struct StandInService : TEMResourceBookingServiceTableImp {
  // The using line keeps the base's functions of that name visible, which the override below would
  // otherwise hide.
  explicit StandInService(TzvDefaultDatabase& db) : TEMResourceBookingServiceTableImp(db), Db(db) {}
  using TEMResourceBookingServiceTableImp::IsResourceIsBooked;
  TzvDefaultDatabase& Db;
  // The service is built by a factory, so a test has no object to set up; it steers and reads it
  // through these statics. They outlive both the service and the test, so a test must set what it
  // relies on.
  static inline bool Booked = false;
  static inline int32_t FailOn = 0;
  static inline std::vector<int32_t> Asked;
  int32_t BookResource(const TEMBookResourceRequest&) override { return 0; }
  // Room and period are ignored. The row id to leave out is recorded, so a test can check both
  // that the question was asked and for which row.
  bool IsResourceIsBooked(int32_t, const std::string&, double, double, int32_t ignore) override {
    Asked.push_back(ignore);
    return Booked;
  }
  int32_t GetAvailable(const std::string&, double, double, bool, int32_t, int32_t, int32_t) override { return 0; }
  TEMColor GetResourceBookingColor(const std::string&, const std::string&) override { return 0; }
  int32_t ChangeResourceBooking(int32_t id, double from, double to, int32_t, const std::string&, TEMColor, bool,
                                bool) override {
    // Thrown before the row is opened, so the refused row itself is untouched; rows moved by
    // earlier calls have already been posted.
    if (id == FailOn) throw EResourceBookingServiceException("cannot move");
    _TTableEMResourceBooking t(&Db);
    t.Open();
    if (!t.GotoRecord(id)) return 0;
    t.Edit();
    t.FieldByNameZv("DateFrom")->SetAsFloat(from);
    t.FieldByNameZv("DateTo")->SetAsFloat(to);
    t.Post();
    return id;
  }
  void UpdateResourceBookingReservationStatus(int32_t, int32_t, double) override {}
};
// Has the shape the services registry expects of a factory. Just the resource booking service is
// filled in and the other pointers are null, so a test using it must stay clear of the other
// services.
TBookingServices StandIns(TzvDefaultDatabase& db) {
  return {std::make_shared<StandInService>(db), nullptr, nullptr, nullptr, 0};
}

class ResourceBookings : public BookingTest {
protected:
  // The registry is shared by the tests of the process, so the real factory is put back after each
  // test, whether or not it was replaced.
  void TearDown() override {
    GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
    BookingTest::TearDown();
  }
  // The colour and the description are checked by later tests: "Tegund DBL" turns up in the
  // availability message and in the group information.
  int32_t Group(const char* id, int32_t owner, int32_t type = kEMResourceTypeHotelRoom) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(id);
    t.FieldByNameZv("Description")->SetAsString(std::string("Tegund ") + id);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.FieldByNameZv("ResourceType")->SetAsInteger(type);
    t.FieldByNameZv("Color")->SetAsInteger(0x00FF00);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  int32_t Room(const char* number, const char* group, int32_t owner) {
    _TTableEMResource t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Description")->SetAsString(std::string("Herbergi ") + number);
    t.FieldByNameZv("Group")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // Filled by position: {"DBL", "", from, to, 3, 1, 2} is 3 units reserved, 1 confirmed and 2
  // linked. An empty Code books units of the group, a filled one a certain room. Master -1 is a
  // top-level row; a child carries its parent's record id.
  struct Row {
    std::string Group, Code;
    double From = 0, To = 0;
    int32_t Reserved = 0, Confirmed = 0, Linked = 0, Master = -1;
  };
  // Posts a new row of the booking on a table object of the kind; answers its record id.
  int32_t Post(_TTableEMResourceBooking& t, const std::string& booking, const Row& r) {
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    // Needs Stock to have run, which sets hotel_. The owner goes in before the group and the room,
    // as both are looked up under it.
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
    t.FieldByNameZv("GroupId")->SetAsString(r.Group);
    t.FieldByNameZv("ResourceCode")->SetAsString(r.Code);
    t.FieldByNameZv("DateFrom")->SetAsFloat(r.From);
    t.FieldByNameZv("DateTo")->SetAsFloat(r.To);
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(r.Reserved);
    t.FieldByNameZv("NumberOfResourcesConfirmed")->SetAsInteger(r.Confirmed);
    t.FieldByNameZv("ResourceLinkCount")->SetAsInteger(r.Linked);
    t.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(r.Master);
    // The table stays on the posted row, and several tests go straight on with Edit.
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // The booking's reserved, confirmed and allocated counters and its span.
  struct Head {
    int32_t Reserved, Confirmed, Allocated;
    double From, To;
  };
  // Opens its own table, so the figures are those stored and not those of a row a test holds open.
  // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
  Head Booking(const std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    EXPECT_TRUE(t.Findkey({Variant(number)})) << number;
    return {t.Obj().ReservedResources->AsInteger(), t.Obj().ConfirmedResources->AsInteger(),
            t.Obj().AllocatedResources->AsInteger(), t.Obj().DateFrom->AsFloat(), t.Obj().DateTo->AsFloat()};
  }
  // Answers -99 when the booking has no control record, a value that cannot be mistaken for a
  // counter, which stops at 0.
  int32_t Counter(int32_t bookingId) {
    _TTableEMBookingControl t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(bookingId)}) ? t.FieldByNameZv("CurrentResourceBookingNumber")->AsInteger() : -99;
  }
  void SetCounter(int32_t bookingId, int32_t value) {
    // Called for its side effect: it makes the control record if there is none, without counting,
    // so that the Findkey below has a row to find.
    GetNextEMResourceBookingNumber(*db_, bookingId, false);
    _TTableEMBookingControl t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(bookingId)}));
    t.Edit();
    t.FieldByNameZv("CurrentResourceBookingNumber")->SetAsInteger(value);
    t.Post();
  }
  // One hotel with rooms 101 and 102 in group DBL and room 201 in SGL. The hotel comes first
  // because groups and rooms store its record id. Bookings are left to each test.
  void Stock() {
    Type("H", kEMKindHotel, "H");
    Type("V", kEMKindEvent, "V");
    hotel_ = Hotel("HOT1");
    Group("DBL", hotel_);
    Group("SGL", hotel_);
    for (const char* n : {"101", "102"}) Room(n, "DBL", hotel_);
    Room("201", "SGL", hotel_);
  }
  int32_t hotel_ = 0;
};

// A new row is top level and unbounded; the postfix is shown before the post and taken by it once.
TEST_F(ResourceBookings, PostfixTakenOnceAndGivenBack) {
  Stock();
  const int32_t booking = Book(kEMKindEvent, "V100", Day(2026, 5, 1), Day(2026, 5, 9));
  // With the counter at 6 the next postfix is 007.
  SetCounter(booking, 6);
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.BookingNumber = "V100";
  t.IncBookingNumberPostfix = true;
  t.Open();
  t.Insert();
  EXPECT_EQ(t.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger(), -1);
  EXPECT_EQ(t.FieldByNameZv("MaxResourceLinkCount")->AsInteger(), -1);
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "007");
  EXPECT_EQ(Counter(booking), 6) << "showing the next number takes none";
  // The row is dropped unposted with 007 showing; the next post still gets 007, so a cancelled row
  // leaves no gap.
  t.Cancel();
  const int32_t seventh = Post(t, "V100", {"DBL", "", Day(2026, 5, 1), Day(2026, 5, 2), 1});
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "007");
  EXPECT_EQ(Counter(booking), 7);
  // Posting the row again keeps its number and burns none.
  for (int i = 0; i < 2; ++i) {
    t.Edit();
    // Sets 2 and then 3, so each post stores a real change and yet keeps the number.
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(2 + i);
    t.Post();
    EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "007");
    EXPECT_EQ(Counter(booking), 7);
  }
  // A row posted without a number takes one on its next post.
  t.Edit();
  t.FieldByNameZv("BookingNumberPostfix")->SetAsString("");
  t.Post();
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "008");
  const int32_t eighth = t.FieldByNameZv("RecordId")->AsInteger();
  // It is still the same row: it gave up 007 for 008, and both variables hold its record id.
  EXPECT_EQ(seventh, eighth);
  const int32_t ninth = Post(t, "V100", {"DBL", "", Day(2026, 5, 1), Day(2026, 5, 2), 1});
  EXPECT_EQ(t.FieldByNameZv("BookingNumberPostfix")->AsString(), "009");
  EXPECT_EQ(EMResourceBookingDescription(*db_, ninth), "V100/009");
  EXPECT_EQ(EMResourceBookingDescription(*db_, 0), "");
  // Deleting an earlier number keeps the counter; deleting the latest gives it back.
  ASSERT_TRUE(t.GotoRecord(eighth));
  // The row holds 008 while the counter stands at 9, so it is not the latest and the counter
  // stays.
  t.Delete();
  EXPECT_EQ(Counter(booking), 9);
  ASSERT_TRUE(t.GotoRecord(ninth));
  // This row holds 009, which is where the counter stands, so it steps back to 8. That is one
  // step, not a search for the highest number still in use: the row with 008 is already gone.
  t.Delete();
  EXPECT_EQ(Counter(booking), 8);
  // The counter never goes below 0.
  SetCounter(booking, 0);
  DecNextEMResourceBookingNumber(*db_, "V100");
  EXPECT_EQ(Counter(booking), 0);
  // The postfix is padded to three digits, as in 007, but a longer number is not cut.
  EXPECT_EQ(EMResourceBookingPostfix(1234), "1234");
}

TEST_F(ResourceBookings, CountersFollowEveryPostAndDelete) {
  Stock();
  Book(kEMKindHotel, "H100", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  // Without a room code, the row's link count of 2 goes into the booking's allocated counter.
  const int32_t row = Post(t, "H100", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 3, 1, 2});
  Head h = Booking("H100");
  EXPECT_EQ((std::vector<int32_t>{h.Reserved, h.Confirmed, h.Allocated}), (std::vector<int32_t>{3, 1, 2}));
  // A room row adds its units but allocates nothing itself.
  Post(t, "H100", {"SGL", "201", Day(2026, 5, 2), Day(2026, 5, 4), 1, 1, 1});
  h = Booking("H100");
  // Reserved goes from 3 to 4 and confirmed from 1 to 2, while allocated stays at 2: the link
  // count of 1 on the room row is left out.
  EXPECT_EQ((std::vector<int32_t>{h.Reserved, h.Confirmed, h.Allocated}), (std::vector<int32_t>{4, 2, 2}));
  ASSERT_TRUE(t.GotoRecord(row));
  t.Delete();
  h = Booking("H100");
  // The delete takes off exactly what the row had added, 3, 1 and 2, leaving the room row's own
  // units.
  EXPECT_EQ((std::vector<int32_t>{h.Reserved, h.Confirmed, h.Allocated}), (std::vector<int32_t>{1, 1, 0}));
  // The deleted row's index rows went with it; the room's remain, one per day.
  std::vector<int32_t> rows;
  for (const IndexRow& r : Index("H100"))
    if (r.Kind != kEMIbtBooking) rows.push_back(r.Kind);
  // From 2 to 4 May counts both ends, hence three rows. Rows of the deleted group row would show
  // up under another kind.
  EXPECT_EQ(rows, (std::vector<int32_t>{kEMIbtResourceBooking, kEMIbtResourceBooking, kEMIbtResourceBooking}));
}

// The booking's counters are sums over its rows: a sum the 32-bit field cannot keep is refused in
// words with the row, where two rows of 2,000,000,000 units stored the booking's -294,967,296.
TEST_F(ResourceBookings, ASumTheBookingCannotKeepIsRefusedWithTheRow) {
  Stock();
  Book(kEMKindEvent, "V200", Day(2026, 5, 1), Day(2026, 5, 9));
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  Post(t, "V200", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 2000000000});
  try {
    // The sum would be 4,000,000,000, above the 2,147,483,647 a signed 32-bit field can hold.
    Post(t, "V200", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 2000000000});
    ADD_FAILURE() << "the booking's sum wrapped";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("ReservedResources"), std::string::npos) << e.Message;
    // The message gives the true sum, so it has to be added up in a wider type before it is
    // compared with the field's range.
    EXPECT_NE(e.Message.find("4000000000"), std::string::npos) << e.Message;
  }
  // After a refused post the table may still stand on the new row, which has to go before the
  // stored rows are counted.
  if (t.State() == dsInsert) t.Cancel();
  EXPECT_EQ(Booking("V200").Reserved, 2000000000) << "the refused row changed nothing";
  int rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  EXPECT_EQ(rows, 1);
}

// A room's use follows its latest stay: a guest back in the room after an earlier stay was checked
// out is checked in, and checked out again once the latest stay is.
TEST_F(ResourceBookings, UseStatusFollowsTheLatestStay) {
  Stock();
  Book(kEMKindHotel, "H150", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  // Posted before there are any usage rows. The use status is worked out when this row is posted,
  // so each change to the usage below needs a repost to show.
  const int32_t row = Post(t, "H150", {"DBL", "101", Day(2026, 5, 2), Day(2026, 5, 6), 1, 1, 1});
  const int32_t earlier = PlainRow(kEMHotelroomUsageLayout, {{"BookingNumber", Variant(std::string("H150"))},
                                                             {"HotelId", Variant(hotel_)},
                                                             {"RoomNumber", Variant(std::string("101"))},
                                                             {"CheckinTime", Variant(Day(2026, 5, 2, 15))},
                                                             {"CheckoutTime", Variant(Day(2026, 5, 3, 11))}});
  // MAX_DATE as the checkout time marks a stay that is still going on.
  const int32_t latest = PlainRow(kEMHotelroomUsageLayout, {{"BookingNumber", Variant(std::string("H150"))},
                                                            {"HotelId", Variant(hotel_)},
                                                            {"RoomNumber", Variant(std::string("101"))},
                                                            {"CheckinTime", Variant(Day(2026, 5, 4, 15))},
                                                            {"CheckoutTime", Variant(MAX_DATE)}});
  ASSERT_NE(earlier, latest);
  // The confirmed count is set to the value it already has; the post is what matters. An ASSERT
  // failing in here leaves the lambda, not the test.
  auto repost = [&] {
    ASSERT_TRUE(t.GotoRecord(row));
    t.Edit();
    t.FieldByNameZv("NumberOfResourcesConfirmed")->SetAsInteger(1);
    t.Post();
  };
  repost();
  // The stay from 4 May is the latest and still open, so it outweighs the earlier one that ended
  // on 3 May.
  EXPECT_EQ(t.FieldByNameZv("UseStatus")->AsInteger(), kEMRoomCheckedIn);
  TzvTable usage(db_.get());
  usage.UseLayout(kEMHotelroomUsageLayout);
  usage.Open();
  ASSERT_TRUE(usage.Findkey({Variant(latest)}));
  usage.Edit();
  // Closes the latest stay as well, so that no stay in the room is open.
  usage.FieldByNameZv("CheckoutTime")->SetAsFloat(Day(2026, 5, 6, 11));
  usage.Post();
  repost();
  EXPECT_EQ(t.FieldByNameZv("UseStatus")->AsInteger(), kEMRoomCheckedOut);
}

// The booking's span widens to cover its rows, also for its first row; it never shrinks. A hotel
// row that changes no units leaves the booking alone, a row of any other kind still widens it.
TEST_F(ResourceBookings, TheBookingsSpanOnlyWidens) {
  Stock();
  struct Case {
    const char* What;
    int32_t Kind;
    std::vector<Row> Rows;
    double From, To;  // the booking's span after the rows
  };
  const Case cases[] = {
      {"first row beyond the booking", kEMKindEvent, {{"DBL", "", Day(2026, 5, 1), Day(2026, 5, 20), 1}},
       Day(2026, 5, 1), Day(2026, 5, 20)},
      {"first row inside", kEMKindEvent, {{"DBL", "", Day(2026, 5, 6), Day(2026, 5, 7), 1}}, Day(2026, 5, 5),
       Day(2026, 5, 10)},
      {"second row widens to both", kEMKindEvent,
       {{"DBL", "", Day(2026, 5, 3), Day(2026, 5, 7), 1}, {"DBL", "", Day(2026, 5, 6), Day(2026, 5, 12), 1}},
       Day(2026, 5, 3), Day(2026, 5, 12)},
      {"hotel row of no units", kEMKindHotel, {{"DBL", "", Day(2026, 5, 1), Day(2026, 5, 20), 0}}, Day(2026, 5, 5),
       Day(2026, 5, 10)},
      {"event row of no units", kEMKindEvent, {{"DBL", "", Day(2026, 5, 1), Day(2026, 5, 20), 0}}, Day(2026, 5, 1),
       Day(2026, 5, 20)},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own number, V200 onwards, so that one case's widening cannot reach the
    // next.
    const std::string number = "V" + std::to_string(200 + n++);
    // Each booking is made as an event from 5 to 10 May, also for the hotel case; the kind set on
    // the row table is what tells the cases apart.
    Book(kEMKindEvent, number, Day(2026, 5, 5), Day(2026, 5, 10));
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    for (const Row& r : c.Rows) Post(t, number, r);
    Head h = Booking(number);
    EXPECT_EQ(h.From, c.From) << c.What;
    EXPECT_EQ(h.To, c.To) << c.What;
    // Shrinking the last row leaves the span.
    t.Edit();
    t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 5, 7));
    t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 8));
    t.Post();
    h = Booking(number);
    EXPECT_EQ(h.From, c.From) << c.What << " shrunk";
    EXPECT_EQ(h.To, c.To) << c.What << " shrunk";
  }
}

TEST_F(ResourceBookings, Validation) {
  Stock();
  Book(kEMKindEvent, "V300", Day(2026, 5, 1), Day(2026, 5, 9));
  Book(kEMKindHotel, "H300", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  // The field name and value are captured by copy, as both are parameters that are gone by the
  // time the case runs.
  auto set = [](const char* field, Variant value) {
    return [=](TzvTable& t) { t.FieldByNameZv(field)->SetAsVariant(value); };
  };
  // A date typed while the row has a group is put right by the field rule; these come unchecked.
  auto withoutGroup = [](const char* field, double value) {
    // The group is put back at the end, or validation would find the blank group instead of the
    // date.
    return [=](TzvTable& t) {
      t.FieldByNameZv("GroupId")->SetAsString("");
      t.FieldByNameZv(field)->SetAsFloat(value);
      t.FieldByNameZv("GroupId")->SetAsString("DBL");
    };
  };
  // Message is a part of the text expected from validation; empty means that the row must pass.
  struct Case {
    const char* What;
    std::function<void(TzvTable&)> Fill;
    std::string Message;
  };
  // Each case spoils one thing in a row that is otherwise sound. That row belongs to hotel booking
  // H300 and passes without a postfix; moved to event booking V300, the same row needs one.
  const Case cases[] = {
      {"a sound row", [](TzvTable&) {}, ""},
      {"no booking", set("BookingNumber", Variant(std::string(""))), "Það verður að fylla út bókunarnúmer"},
      {"unknown booking", set("BookingNumber", Variant(std::string("X9"))), "Bókunarnúmer X9 er ekki til"},
      {"an event row without postfix", set("BookingNumber", Variant(std::string("V300"))),
       "Það verður að fylla út bókunarnr."},
      {"blank group", set("GroupId", Variant(std::string("  "))), "Skrá þarf forðaflokk."},
      {"unknown group", set("GroupId", Variant(std::string("SVI"))), "Forðaflokkurinn SVI er ekki til."},
      {"unknown room", set("ResourceCode", Variant(std::string("999"))), "Forðinn 999 er ekki til."},
      {"two of one room",
       [](TzvTable& t) {
         t.FieldByNameZv("ResourceCode")->SetAsString("101");
         t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(2);
       },
       "Það er ekki hægt að bóka mörg eintök af sama forða"},
      {"no start", set("DateFrom", Variant(0.0)), "Það verður að fylla út frá"},
      {"no end", withoutGroup("DateTo", 0.0), "Það verður að fylla út til"},
      {"end before start", withoutGroup("DateTo", Day(2026, 4, 1)), "Tímabil til má ekki vera á undan tímabili frá."},
      {"invoiced under no row", set("InvoicedResourceBookingRecId", Variant(77)),
       "Engin forðabókun til með auðkennið 77"},
      {"a count below 0", set("NumberOfResourcesReserved", Variant(-1)), "Fjöldi má ekki vera minni en 0"},
  };
  for (const Case& c : cases) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString("H300");
    t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
    t.FieldByNameZv("GroupId")->SetAsString("DBL");
    t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 5, 2));
    t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 3));
    t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
    // Runs after the sound values are in, so the case has the last word on the fields it touches.
    c.Fill(t);
    std::string message;
    try {
      // Validation is called by itself and the row is cancelled afterwards, so nothing is stored
      // and the cases do not affect each other.
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
}

// The availability of a room is the resource booking service's answer: the service of the
// database, or one put in its place.
TEST_F(ResourceBookings, AvailabilityAskedOfTheService) {
  Stock();
  Book(kEMKindHotel, "H400", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.CheckResourceAvailability = true;
  t.Open();
  // This row is itself the one booking of room 101 in the period, so validating it again passes
  // only if the service leaves it out of its search.
  const int32_t row = Post(t, "H400", {"DBL", "101", Day(2026, 5, 2), Day(2026, 5, 4), 1});
  t.Edit();
  auto validate = [&]() -> std::string {
    try {
      t.Validate(nullptr);
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  };
  EXPECT_EQ(validate(), "") << "no other row books the room";
  // The database keeps the services it has built, so these are dropped as well; the next call then
  // builds them with the factory registered below.
  db_->DatabaseCache().BookingServices().reset();
  GetDefaultServicesRegistry().RegisterFactory(&StandIns);
  StandInService::Asked.clear();
  StandInService::Booked = false;
  EXPECT_EQ(validate(), "");
  StandInService::Booked = true;
  // The message is put together from the descriptions of the group and the room as Group and Room
  // write them, not from their codes alone.
  EXPECT_NE(validate().find("Forðinn Tegund DBL - Herbergi 101, er bókaður á tímabilinu"), std::string::npos);
  // Two entries for the two validations since the list was cleared, each naming this row as the
  // one to ignore.
  EXPECT_EQ(StandInService::Asked, (std::vector<int32_t>{row, row})) << "the row itself is ignored";
  // Units of a group are not asked about here.
  t.FieldByNameZv("ResourceCode")->SetAsString("");
  EXPECT_EQ(validate(), "");
  t.Cancel();
}

TEST_F(ResourceBookings, FieldRulesAndCalculatedFields) {
  Stock();
  Book(kEMKindHotel, "H500", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.ShowAllocatedResources = true;
  t.Open();
  // The calculated fields are switched on by name before the row is made, so that they can be read
  // below.
  for (const char* name : {"LabelColorEx", "Caption", "DayCount", "RoomDayCount", "TimeFrom", "TimeTo"})
    t.FieldByNameZv(name)->SetActive(true);
  t.Insert();
  t.FieldByNameZv("BookingNumber")->SetAsString("H500");
  t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
  t.FieldByNameZv("GroupId")->SetAsString("DBL");
  EXPECT_EQ(t.FieldByNameZv("LabelColor")->AsInteger(), 0x00FF00) << "the group's colour";
  // An end before the start's day moves to that day with its own time; on the same day it becomes
  // the start.
  t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 5, 3, 14) + 0.5 / 24);
  // 1 May 10:00 is before the start's day, so it becomes 3 May 10:00: the day is raised to the
  // start's and the time kept. The next entry, 15:00 on the start's own day, is after the start
  // and stands as typed.
  t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 1, 10));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("DateTo")->AsFloat(), Day(2026, 5, 3, 10));
  t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 3, 15));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("DateTo")->AsFloat(), Day(2026, 5, 3, 15));
  EXPECT_EQ(t.FieldByNameZv("TimeFrom")->AsString(), "14:30");
  // Both dates are now at midnight, for which TimeFrom shows nothing instead of 00:00.
  t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 5, 3));
  t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 5));
  t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(5);
  t.FieldByNameZv("ResourceLinkCount")->SetAsInteger(3);
  t.Post();
  EXPECT_EQ(t.FieldByNameZv("TimeFrom")->AsString(), "");
  // The count in the caption is what is not yet allotted: 5 reserved less 3 linked gives 2.
  EXPECT_EQ(t.FieldByNameZv("Caption")->AsString(), "Óúthlutað - Bókun: Bókun H500 - H500 - Fjöldi: 2");
  EXPECT_EQ(t.FieldByNameZv("LabelColorEx")->AsInteger(), EMChangeColor(0x808080)) << "grey, darkened";
  // Days are the difference between the dates, so 3 to 5 May is 2, where the index rows count both
  // ends. The room days are those 2 days times the 5 units reserved, 10.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("DayCount")->AsFloat(), 2);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("RoomDayCount")->AsFloat(), 10);
  EXPECT_EQ(t.FieldByNameZv("ChangeLogDescription")->AsString(), "H500;DBL");
  // Each of the three colour bytes goes down from 255 to 175. Black has nothing to give and stays
  // 0.
  EXPECT_EQ(EMChangeColor(0xFFFFFF), 175 + 175 * 256 + 175 * 65536);
  EXPECT_EQ(EMChangeColor(0), 0);
}

// The three memos are written with the row and go with it; its index rows too.
TEST_F(ResourceBookings, MemosAndIndexRowsLiveWithTheRow) {
  Stock();
  Book(kEMKindHotel, "H600", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  for (const char* name : {"ExtraDesc", "ExtraDesc2", "ExtraDesc3"}) t.FieldByNameZv(name)->SetActive(true);
  t.Insert();
  t.FieldByNameZv("BookingNumber")->SetAsString("H600");
  t.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
  t.FieldByNameZv("GroupId")->SetAsString("DBL");
  t.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 5, 2));
  t.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 5, 4));
  t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
  // ExtraDesc2 is left out on purpose: its memo must read as empty while the ones on either side
  // of it are stored.
  t.FieldByNameZv("ExtraDesc")->SetAsString("Útsýni");
  t.FieldByNameZv("ExtraDesc3")->SetAsString("Aukarúm");
  t.Post();
  const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
  // The three fields are kept as memos 200, 201 and 202 of the row, and a stored text comes back
  // with a line end added.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMRESOURCEBOOKING, id, 200, 0), "Útsýni\r\n");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMRESOURCEBOOKING, id, 201, 0), "");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMRESOURCEBOOKING, id, 202, 0), "Aukarúm\r\n");
  size_t days = 0;
  // Adds 1 for each match, as a bool counts as 0 or 1. The row has no room code, so its index rows
  // are of the group kind, one for each of 2, 3 and 4 May.
  for (const IndexRow& r : Index("H600")) days += r.Kind == kEMIbtResourceGroupBooking;
  EXPECT_EQ(days, 3u);
  t.Delete();
  // The two memos that were written are counted together; a sum of 0 means that both went with the
  // row.
  EXPECT_EQ(GeMemoCount(*db_, IDTABLEEMRESOURCEBOOKING, id, 200) + GeMemoCount(*db_, IDTABLEEMRESOURCEBOOKING, id, 202), 0);
  days = 0;
  for (const IndexRow& r : Index("H600")) days += r.Kind == kEMIbtResourceGroupBooking;
  EXPECT_EQ(days, 0u);
}

// Children go with their parent also when the parent is deleted on the database's shared table.
TEST_F(ResourceBookings, ChildrenGoWithTheirParentFromAnyTable) {
  Stock();
  Book(kEMKindHotel, "H700", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  int32_t parent = 0, other = 0;
  {
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    // The parent carries the 2 units and the link count of 2. Its children are posted with no
    // units of their own, so nothing is counted twice.
    parent = Post(t, "H700", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 2, 0, 2});
    other = Post(t, "H700", {"SGL", "", Day(2026, 5, 2), Day(2026, 5, 4), 1});
    Post(t, "H700", {"DBL", "101", Day(2026, 5, 2), Day(2026, 5, 4), 0, 0, 0, parent});
    Post(t, "H700", {"DBL", "102", Day(2026, 5, 2), Day(2026, 5, 4), 0, 0, 0, parent});
  }
  EXPECT_EQ(GetEMResourceLinkCount(*db_, parent, -1), 2);
  EXPECT_EQ(GetEMResourceLinkCount(*db_, parent, 5), 0);
  auto& shared = static_cast<_TTableEMResourceBooking&>(db_->SharedTable(IDTABLEEMRESOURCEBOOKING));
  // The shared table belongs to the database and outlives this use, so the flag is put back after
  // the delete for whoever uses the table next.
  shared.DeleteResourceBookingChilds = true;
  ASSERT_TRUE(shared.GotoRecord(parent));
  shared.Delete();
  shared.DeleteResourceBookingChilds = false;
  std::vector<int32_t> left;
  TzvTable& all = *db_->ReturnTable(&k_TTableEMResourceBookingClass);
  for (all.First(); !all.Eof(); all.Next()) left.push_back(all.FieldByNameZv("RecordId")->AsInteger());
  // The parent took both children along, while the SGL row, which is linked to neither, stays.
  EXPECT_EQ(left, std::vector<int32_t>{other});
  const Head h = Booking("H700");
  // The parent's 2 reserved and 2 allocated are taken off and the SGL row's 1 reserved is left.
  EXPECT_EQ((std::vector<int32_t>{h.Reserved, h.Confirmed, h.Allocated}), (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(ResourceBookings, OperationsOnRowsAndChildren) {
  Stock();
  const int32_t booking = Book(kEMKindHotel, "H800", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  double low = 1, high = 1;
  // A booking without rows gives false and still overwrites both values, with the bounds a search
  // for the lowest and highest date begins from.
  EXPECT_FALSE(GetEMResourceBookingsEdgeDates(*db_, "H800", low, high));
  EXPECT_EQ(low, MAX_DATE);
  EXPECT_EQ(high, 0);
  // The first number of a booking without a control record is 1; with increment it is kept.
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, booking, false), 1);
  // With true the number is taken, with false it is just shown: shown 1, taken 1, shown 2, taken
  // 2.
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, booking, true), 1);
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, booking, false), 2);
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, booking, true), 2);
  // A booking number that does not exist gives 0, which is not a number a row can get, as they
  // begin at 1.
  EXPECT_EQ(GetNextEMResourceBookingNumber(*db_, "X9", true), 0);
  int32_t parent = 0, first = 0, second = 0;
  {
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    parent = Post(t, "H800", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 2, 0, 2});
    first = Post(t, "H800", {"DBL", "101", Day(2026, 5, 2), Day(2026, 5, 4), 0, 0, 0, parent});
    second = Post(t, "H800", {"DBL", "102", Day(2026, 5, 3), Day(2026, 5, 5), 0, 0, 0, parent});
  }
  // The children count too: the low date is the parent's 2 May, the high date 5 May comes from the
  // second child.
  EXPECT_TRUE(GetEMResourceBookingsEdgeDates(*db_, "H800", low, high));
  EXPECT_EQ(low, Day(2026, 5, 2));
  EXPECT_EQ(high, Day(2026, 5, 5));
  EXPECT_EQ(GetEMBookingResourceGroupOwnerID(*db_, "H800"), hotel_);
  EXPECT_EQ(GetEMBookingResourceGroupOwnerNumber(*db_, booking), "HOT1");
  EXPECT_EQ(GetEMBookingResourceGroupOwnerID(*db_, "X9"), -1);
  // A room booked under another group of the owner does not hold this group's room.
  EXPECT_FALSE(CanDeleteEMResource(*db_, "101", "DBL", hotel_));
  EXPECT_TRUE(CanDeleteEMResource(*db_, "101", "SGL", hotel_));
  // Master 0 has no children, so nothing is moved and the answer is 0.
  EXPECT_EQ(UpdateLinkedEMResourceBookings(*db_, 0, Day(2026, 6, 1), Day(2026, 6, 2)), 0);
  // The service refuses a move into days where the group has no room free.
  try {
    UpdateLinkedEMResourceBookings(*db_, parent, Day(2026, 6, 1), Day(2026, 6, 2));
    ADD_FAILURE() << "moved into a full group";
  } catch (const EResourceBookingServiceException& e) {
    EXPECT_EQ(std::string(e.what()), "Ekkert DBL herbergi laust á tímabilinu 01.06.2026 - 02.06.2026");
  }
  db_->DatabaseCache().BookingServices().reset();
  GetDefaultServicesRegistry().RegisterFactory(&StandIns);
  // Reads through a new table object each time, so it gives the stored start even after moves have
  // been undone.
  auto startOf = [&](int32_t id) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    EXPECT_TRUE(t.GotoRecord(id));
    return t.FieldByNameZv("DateFrom")->AsFloat();
  };
  // A child that cannot move undoes the moves before it.
  StandInService::FailOn = second;
  EXPECT_THROW(UpdateLinkedEMResourceBookings(*db_, parent, Day(2026, 6, 1), Day(2026, 6, 2)),
               EResourceBookingServiceException);
  // The first child had been moved and posted before the second was refused; finding it on 2 May
  // again shows that its post was rolled back.
  EXPECT_EQ(startOf(first), Day(2026, 5, 2));
  StandInService::FailOn = 0;
  UpdateLinkedEMResourceBookings(*db_, parent, Day(2026, 6, 1), Day(2026, 6, 2));
  EXPECT_EQ(startOf(first), Day(2026, 6, 1));
  // The second child began a day after the first, and both now begin on 1 June: children take the
  // dates given and do not keep their distance.
  EXPECT_EQ(startOf(second), Day(2026, 6, 1));
  // Moving a row under another master, and the reservation states, are stored by the row's post.
  EXPECT_TRUE(ChangeEMResourceBookingMasterRecID(*db_, second, -1));
  EXPECT_FALSE(ChangeEMResourceBookingMasterRecID(*db_, 9999, -1));
  // The second child has become a top-level row, so the parent's count goes from 2 to 1.
  EXPECT_EQ(GetEMResourceLinkCount(*db_, parent, -1), 1);
  ChangeEMResourceBookingReservationStatus(*db_, first, kEMReservationConfirmed);
  // Goes by booking number, so it reaches all three rows, including the child that has left its
  // parent and the one confirmed just before. Confirming that one again afterwards shows that a
  // single row can be changed back.
  ChangeEMResourceBookingsReservationStatus(*db_, "H800", kEMReservationCancelled);
  ChangeEMResourceBookingReservationStatus(*db_, first, kEMReservationConfirmed);
  std::vector<int32_t> states;
  TzvTable& all = *db_->ReturnTable(&k_TTableEMResourceBookingClass);
  // Index 0 gives the rows in the order they were made: parent, first child, second child.
  all.SetIndexNumber(0);
  for (all.First(); !all.Eof(); all.Next()) states.push_back(all.FieldByNameZv("Status")->AsInteger());
  EXPECT_EQ(states, (std::vector<int32_t>{kEMReservationCancelled, kEMReservationConfirmed, kEMReservationCancelled}));
  // Group information.
  TEMResourceGroupInfo info;
  EXPECT_TRUE(EMGetResourceGroupInfo(*db_, "DBL", hotel_, info));
  EXPECT_TRUE(info.MustUseResourceId);
  EXPECT_EQ(info.Description, "Tegund DBL");
  EXPECT_FALSE(EMGetResourceGroupInfo(*db_, "SVI", hotel_, info));
  // The two colour functions differ on a group that does not exist: this one answers white, while
  // EMGetResourceGroupColor throws.
  EXPECT_EQ(GetEMResourceGroupColor(*db_, "SVI", hotel_), 0xFFFFFF);
  EXPECT_EQ(EMGetResourceGroupColor(*db_, "DBL", hotel_), 0x00FF00);
  EXPECT_THROW(EMGetResourceGroupColor(*db_, "SVI", hotel_), Exception);
  EXPECT_EQ(EMGetResourceGroupNumberFromResourceNumber(*db_, "201", hotel_), "SGL");
  EXPECT_EQ(EMResourceName(*db_, "201", hotel_, _cbEMRtNone, ""), "Herbergi 201");
}

// After random posts and deletes the booking's three counters are the sums over its rows.
TEST_F(ResourceBookings, RandomPostsAndDeletesKeepTheCounters) {
  Stock();
  Book(kEMKindHotel, "H900", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  // A fixed seed makes each run draw the same steps, so a failure can be repeated.
  std::mt19937 random(95);
  // Gives 0 to n - 1, so n must be above 0; the empty list is handled before a row is picked.
  auto draw = [&](int n) { return static_cast<int32_t>(random() % n); };
  _TTableEMResourceBooking t(db_.get());
  t.BookingType = kEMKindHotel;
  t.Open();
  std::vector<int32_t> ids;
  // Half the draws book units of a group, the rest room 101 or 201.
  const char* codes[] = {"", "", "101", "201"};
  for (int step = 0; step < 40; ++step) {
    const int action = ids.empty() ? 0 : draw(3);
    if (action == 0) {
      const char* code = codes[draw(4)];
      // Room 201 goes with SGL and everything else with DBL. The start is 1 to 3 May and the end 4
      // to 6 May, so the end is always after the start. Values in braces are evaluated from left
      // to right, so the draws come in the same order each run.
      ids.push_back(Post(t, "H900",
                         {std::string(code) == "201" ? "SGL" : "DBL", code, Day(2026, 5, 1 + draw(3)),
                          Day(2026, 5, 4 + draw(3)), draw(4), draw(3), draw(3)}));
    } else {
      const size_t pick = draw(static_cast<int>(ids.size()));
      ASSERT_TRUE(t.GotoRecord(ids[pick]));
      if (action == 1) {
        t.Delete();
        // The list must match the stored rows, or a later step would look for a deleted one and
        // stop the test.
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(pick));
      } else {
        t.Edit();
        t.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(draw(5));
        t.FieldByNameZv("NumberOfResourcesConfirmed")->SetAsInteger(draw(3));
        t.FieldByNameZv("ResourceLinkCount")->SetAsInteger(draw(4));
        // Giving a row a room code or taking it away moves its link count out of or into the
        // allocated sum: a row with 3 linked units that gets room 102 must take its share off the
        // booking.
        t.FieldByNameZv("ResourceCode")->SetAsString(draw(2) == 0 ? "" : "102");
        t.Post();
      }
    }
  }
  int32_t reserved = 0, confirmed = 0, allocated = 0;
  TzvTable& all = *db_->ReturnTable(&k_TTableEMResourceBookingClass);
  for (all.First(); !all.Eof(); all.Next()) {
    reserved += all.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
    confirmed += all.FieldByNameZv("NumberOfResourcesConfirmed")->AsInteger();
    // Follows the rule that a room row allocates nothing, added up here from the stored rows
    // without using the booking's own counters.
    if (all.FieldByNameZv("ResourceCode")->AsString().empty())
      allocated += all.FieldByNameZv("ResourceLinkCount")->AsInteger();
  }
  const Head h = Booking("H900");
  EXPECT_EQ((std::vector<int32_t>{h.Reserved, h.Confirmed, h.Allocated}),
            (std::vector<int32_t>{reserved, confirmed, allocated}));
}

// Linked under a booking table, the rows follow the booking's row: all of them, or with
// OnlyResourceOwner the top-level ones; the booking's own scroll handler still runs, and gets its
// place back when the rows unlink.
TEST_F(ResourceBookings, RowsFollowTheirBookingTable) {
  Stock();
  Book(kEMKindHotel, "H010", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  Book(kEMKindHotel, "H020", Day(2026, 5, 1), Day(2026, 5, 9), "HOT1");
  {
    _TTableEMResourceBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    const int32_t block = Post(t, "H010", {"DBL", "", Day(2026, 5, 2), Day(2026, 5, 4), 2, 0, 1});
    Post(t, "H010", {"DBL", "101", Day(2026, 5, 2), Day(2026, 5, 4), 0, 0, 0, block});
    Post(t, "H020", {"SGL", "", Day(2026, 5, 2), Day(2026, 5, 4), 1});
  }
  _TTableEMBooking bookings(db_.get());
  bookings.Open();
  int scrolled = 0;
  // Set before any link is made, so linking has a handler to keep and unlinking has one to put
  // back.
  bookings.AfterScroll = [&](TDataSet&) { ++scrolled; };
  bookings.SetIndexNumber(kEMBookingByNumber);
  // Joins group and room code, so "DBL" is the block of units and "DBL101" the child in room 101.
  auto rows = [](TzvTable& t) {
    std::vector<std::string> seen;
    for (t.First(); !t.Eof(); t.Next())
      seen.push_back(t.FieldByNameZv("GroupId")->AsString() + t.FieldByNameZv("ResourceCode")->AsString());
    return seen;
  };
  for (const bool topLevel : {false, true}) {
    _TTableEMResourceBooking t(db_.get());
    t.OnlyResourceOwner = topLevel;
    t.Open();
    ASSERT_TRUE(bookings.Findkey({Variant(std::string("H010"))}));
    t.LinkMaster(&bookings);
    EXPECT_EQ(bookings.LinkMResourceBooking, &t);
    EXPECT_EQ(rows(t), topLevel ? std::vector<std::string>{"DBL"} : (std::vector<std::string>{"DBL", "DBL101"}));
    // Set to 0 again so that just the coming move is counted. The check asks for at least one
    // call, as a single move may report more than one scroll.
    scrolled = 0;
    bookings.Next();
    // The next booking by number is H020. Its one row is top level, so both passes expect the
    // same.
    EXPECT_EQ(rows(t), std::vector<std::string>{"SGL"});
    EXPECT_GE(scrolled, 1);
    // Unlinked while t still exists: bookings lives on after this pass and would otherwise keep a
    // pointer and a scroll handler to a table that is gone.
    t.LinkMaster(nullptr);
    EXPECT_EQ(bookings.LinkMResourceBooking, nullptr);
  }
  scrolled = 0;
  bookings.First();
  EXPECT_GE(scrolled, 1) << "the booking's own handler is back";
}

}  // namespace
}  // namespace zv::testing
