// Resource bookings and reservations of the demo, and the booking services end to end on the demo
// hotel: group and room bookings with their limits, moves, a cancel, a reservation's blocks and
// bookings drawn from them, and the renames of a room and a room type.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "booking/booking_services.h"
#include "booking/reservations.h"
#include "booking/resource_booking_service.h"
#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

class DemoResourceBookings : public test::InstallationTest {
protected:
  DemoResourceBookings() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    services_ = BuildBookingServices(*db_);
    svc_ = services_.ResourceBooking.get();
    hotel_ = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  }
  void TearDown() override {
    services_ = {};
    InstallationTest::TearDown();
  }
  struct Row {
    std::string Booking, Group, Code;
    double From, To;
    int32_t Reserved, Type;
  };
  std::vector<Row> Rows(const std::string& group) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    std::vector<Row> rows;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("GroupId")->AsString() == group)
        rows.push_back({t.FieldByNameZv("BookingNumber")->AsString(), group, t.FieldByNameZv("ResourceCode")->AsString(),
                        t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat(),
                        t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger(),
                        t.FieldByNameZv("ResourceBookingType")->AsInteger()});
    return rows;
  }
  std::string NewBooking(double from, double to) {
    _TTableEMBooking t(db_.get());
    t.BookingType = kEMKindHotel;
    t.Open();
    t.Insert();
    const std::string number = GetNextEMBookingNumber(*db_, kEMKindHotel, true);
    t.Obj().BookingNumber->SetAsString(number);
    t.Obj().BookingType->SetAsInteger(kEMKindHotel);
    t.Obj().Name->SetAsString("Prófun");
    t.Obj().MasterResourceGroupOwnerNumber->SetAsString("HOT1");
    t.Obj().DateFrom->SetAsFloat(from);
    t.Obj().DateTo->SetAsFloat(to);
    t.Post();
    return number;
  }
  std::pair<double, double> Span(const std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingByNumber);
    EXPECT_TRUE(t.Findkey({Variant(number)}));
    return {t.Obj().DateFrom->AsFloat(), t.Obj().DateTo->AsFloat()};
  }
  int32_t Book(const std::string& booking, const char* group, const std::string& room, double from, double to,
               int32_t count, int32_t master = -1, const std::string& reservation = "") {
    TEMBookResourceRequest r;
    r.BookingNumber = booking;
    r.ResourceTypeId = group;
    r.ResourceId = room;
    r.FromTime = from;
    r.ToTime = to;
    r.NumberOfResourcesReserved = count;
    r.MaxResourceLinkCount = -1;
    r.MasterRecId = master;
    r.ResourceOwnerRecId = hotel_;
    r.RecordId = -1;
    r.ReservationNumber = reservation;
    return svc_->BookResource(r);
  }
  TBookingServices services_;
  IResourceBookingService* svc_ = nullptr;
  int32_t hotel_ = 0;
};

TEST_F(DemoResourceBookings, StaysMeetingRoomsAndTheReservation) {
  ASSERT_NE(hotel_, 0);
  std::vector<Row> rooms;
  for (const Row& r : Rows("DBL"))
    // The summer's stays (the front desk's stays of the demo lie around the day it is made).
    if (!r.Code.empty() && r.From >= EncodeDate(2026, 8, 1) && r.From < EncodeDate(2026, 10, 1)) rooms.push_back(r);
  ASSERT_EQ(rooms.size(), 3u) << "a room given out on each August stay";
  EXPECT_EQ(rooms[0].Code, "102");
  const std::vector<Row> meetings = Rows("SALUR");
  ASSERT_EQ(meetings.size(), 1u);
  EXPECT_EQ(meetings[0].Reserved, 4) << "more than the group has, which it allows";
  const int32_t halls = EMResourceGroupOwnerRecId(*db_, "FUND", false);
  EXPECT_EQ(svc_->GetAvailable("SALUR", meetings[0].From, meetings[0].To, true, halls, -1, -1), -1);
  EXPECT_EQ(svc_->GetAvailable("SALUR", EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 2), true, halls, -1, -1), 2)
      << "the dated capacity of the spring";
  // RESV1 holds 4 double and 2 single rooms in September; the travellers took 2 of the doubles.
  auto reservation = services_.Reservation->GetReservation("RESV1");
  EXPECT_EQ(reservation->ReservationType, kEMReservationByTravelAgent);
  int32_t blockDbl = 0, drawn = 0;
  for (const Row& r : Rows("DBL")) {
    if (r.Booking == "RESV1") {
      EXPECT_EQ(r.Type, 1);
      if (r.Reserved == 2) ++blockDbl;
    } else if (r.From >= EncodeDate(2026, 9, 1) && r.From < EncodeDate(2026, 10, 1)) {
      ++drawn;
      EXPECT_EQ(r.Reserved, 2);
    }
  }
  EXPECT_EQ(blockDbl, 1) << "the block of the travellers' nights holds the other 2";
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(Rows("SGL").back().Booking, "RESV1");
}

TEST_F(DemoResourceBookings, EndToEnd) {
  const double from = EncodeDate(2026, 11, 10), to = from + 3;
  const std::string stay = NewBooking(from, to);
  const int32_t group = Book(stay, "DBL", "", from, to, 3);
  EXPECT_EQ(svc_->GetAvailable("DBL", from, to, false, hotel_, -1, -1), 7);
  EXPECT_EQ(RaisedMessage([&] { Book(stay, "DBL", "", from, to, 8); }),
            "Einungis hægt að bóka 7 herbergi af tegundinni DBL á umbeðnu tímabili. Beðið um 8");
  const int32_t room = Book(stay, "DBL", "101", from, to, 1, group);
  const std::string other = NewBooking(from, to + 5);
  EXPECT_EQ(RaisedMessage([&] { Book(other, "DBL", "101", to - 1, to + 2, 1); }),
            "Herbergið \"Tveggja manna herbergi - Tveggja manna 101\" er bókað á tímabilinu");
  // The group moves a day on and a night longer, its room with it.
  EXPECT_EQ(svc_->ChangeResourceGroupBooking(group, from + 1, to + 2, 0, 0, 3, 3, 0), group);
  _TTableEMResourceBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.GotoRecord(room));
  EXPECT_EQ(t.FieldByNameZv("DateFrom")->AsFloat(), from + 1);
  EXPECT_EQ(t.FieldByNameZv("DateTo")->AsFloat(), to + 2);
  EXPECT_EQ(Span(stay), (std::pair<double, double>{from + 1, to + 2}));
  // The room alone moves back: it gets a group row of its own dates.
  const int32_t single = svc_->ChangeResourceBooking(room, from, to, 0, "", 0, true, true);
  EXPECT_NE(single, group);
  EXPECT_EQ(Span(stay), (std::pair<double, double>{from, to + 2}));
  // Cancelling a group row takes its rooms; the booking's dates fit what is left.
  svc_->CancelResourceBooking(group);
  EXPECT_EQ(Span(stay), (std::pair<double, double>{from, to}));
  EXPECT_TRUE(t.GotoRecord(room));
  svc_->CancelResourceBooking(single);
  EXPECT_FALSE(t.GotoRecord(room));
  // A reservation of 4 doubles in December; bookings inside, before and across its block.
  TEMReservation block;
  block.ResourceGroupOwnerId = hotel_;
  block.OrginalFromDate = EncodeDate(2026, 12, 1);
  block.ToDate = EncodeDate(2026, 12, 20);
  block.ValidTo = block.ToDate;
  TEMResourceReservation& line = block.AddResourceReservation();
  line.ResourceGroupId = "DBL";
  line.NumberOfResources = 4;
  services_.Reservation->StoreNewReservation(block);
  EXPECT_EQ(block.ReservationNumber, "RESV2") << "RESV1 is the demo's";
  const std::string party = NewBooking(EncodeDate(2026, 11, 28), EncodeDate(2026, 12, 22));
  const double dec = EncodeDate(2026, 12, 1);
  Book(party, "DBL", "", dec + 4, dec + 7, 2, -1, block.ReservationNumber);  // inside
  Book(party, "DBL", "", dec - 3, dec + 2, 1, -1, block.ReservationNumber);  // before
  Book(party, "DBL", "", dec + 17, dec + 21, 3, -1, block.ReservationNumber);  // across the end
  std::vector<Row> blocks;
  for (const Row& r : Rows("DBL"))
    if (r.Booking == block.ReservationNumber) blocks.push_back(r);
  std::sort(blocks.begin(), blocks.end(), [](const Row& a, const Row& b) { return a.From < b.From; });
  std::vector<std::tuple<double, double, int32_t>> got;
  for (const Row& r : blocks) got.emplace_back(r.From, r.To, r.Reserved);
  // Each booking draws on the block only over the days both hold (the days before the block come out
  // of the free rooms, and no block row stands on them); the block keeps its count on its other days.
  EXPECT_EQ(got, (std::vector<std::tuple<double, double, int32_t>>{{dec, dec + 2, 3},
                                                                   {dec + 2, dec + 4, 4},
                                                                   {dec + 4, dec + 7, 2},
                                                                   {dec + 7, dec + 17, 4},
                                                                   {dec + 17, dec + 19, 1}}))
      << "before and across: the block gives up rooms only over the days it shares with the booking";
  // Renames: room 101 becomes 111 and DBL becomes DBX; a rename stopped half way changes nothing.
  EXPECT_GT(svc_->RenameResourceCode(hotel_, kEMOwnerTypeHotel, "101", "111", "", 0), 0);
  EXPECT_FALSE(EMResourceExists(*db_, "101", hotel_, false));
  EXPECT_TRUE(EMResourceExists(*db_, "111", hotel_, false));
  {
    _TTableEMResourceGroup g(db_.get());
    g.Open();
    g.Insert();
    g.FieldByNameZv("GroupId")->SetAsString("DBX");
    g.FieldByNameZv("Description")->SetAsString("Tveggja manna herbergi");
    g.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    g.FieldByNameZv("ResourceType")->SetAsInteger(kEMResourceTypeHotelRoom);
    g.Post();
  }
  const size_t dblRows = Rows("DBL").size();
  // The room price set-ups booked under DBL (the demo stay's) keep their ids under DBX.
  std::vector<std::pair<int32_t, int32_t>> prices;
  {
    _TTableEMHotelroomOptionsSelection s(db_.get());
    s.Open();
    for (s.First(); !s.Eof(); s.Next()) {
      const int32_t id = s.FieldByNameZv("RecordId")->AsInteger();
      prices.emplace_back(id, id);
    }
  }
  int ticks = 0;
  svc_->SetOnSplash([&](const std::string&, bool finish) { return finish || ++ticks < 3; });
  EXPECT_EQ(svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", prices), 0);
  EXPECT_EQ(Rows("DBL").size(), dblRows);
  EXPECT_TRUE(Rows("DBX").empty());
  svc_->SetOnSplash(nullptr);
  EXPECT_GT(svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", prices), 0);
  EXPECT_TRUE(Rows("DBL").empty());
  EXPECT_EQ(Rows("DBX").size(), dblRows);
  EXPECT_EQ(EMGetResourceGroupNumberFromResourceNumber(*db_, "111", hotel_), "DBX");
}

}  // namespace
}  // namespace zv
