// Reservations: numbering with the company's prefix, block rows of a stored reservation, storing all
// or nothing, loading by number, and bookings drawn from a block inside, across and before it.
#include "booking/reservations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "booking/booking_services.h"
#include "tables/em/em_least_tables.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_stations.h"
#include "vocabulary/setting_keys.h"

namespace zv::testing {
namespace {

class Reservations : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    services_ = BuildBookingServices(*db_);
    resv_ = static_cast<TEMReservationServiceTableImp*>(services_.Reservation.get());
  }
  void TearDown() override {
    services_ = {};
    BookingServicesTest::TearDown();
  }
  // A reservation of the hotel over the span with a line per (group, count).
  std::string Store(double from, double to, std::vector<std::pair<const char*, int32_t>> lines) {
    TEMReservation r;
    r.ResourceGroupOwnerId = hotel_;
    r.CustomerNumber = "1001";
    r.OrginalFromDate = from;
    r.ToDate = to;
    r.ValidTo = to;
    for (const auto& [group, count] : lines) {
      TEMResourceReservation& line = r.AddResourceReservation();
      line.ResourceGroupId = group;
      line.NumberOfResources = count;
    }
    resv_->StoreNewReservation(r);
    return r.ReservationNumber;
  }
  struct Block {
    double From, To;
    int32_t Reserved, Type;
    bool operator==(const Block&) const = default;
  };
  // The rows of a booking or reservation number, by start.
  std::vector<Block> Rows(const std::string& number) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMResourceBookingsByBooking);
    t.SetRange({Variant(number)}, {Variant(number)});
    std::vector<Block> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({t.FieldByNameZv("DateFrom")->AsFloat(), t.FieldByNameZv("DateTo")->AsFloat(),
                      t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger(),
                      t.FieldByNameZv("ResourceBookingType")->AsInteger()});
    std::sort(rows.begin(), rows.end(), [](const Block& a, const Block& b) { return a.From < b.From; });
    return rows;
  }
  int32_t FromBlock(const std::string& booking, const std::string& reservation, double from, double to,
                    int32_t reserved, const char* group = "DBL") {
    TEMBookResourceRequest r = Request(booking, group, "", from, to, reserved);
    r.ReservationNumber = reservation;
    return svc_->BookResource(r);
  }
  TBookingServices services_;
  TEMReservationServiceTableImp* resv_ = nullptr;
};

TEST_F(Reservations, NumberedStoredAndLoaded) {
  Stock();
  EXPECT_EQ(Store(Mar(1), EncodeDateTime(2026, 3, 5, 23, 59, 59, 0), {{"DBL", 3}, {"SGL", 2}}), "RESV1");
  EXPECT_EQ(Store(Mar(1), Mar(5, 12), {{"DBL", 1}}), "RESV2");
  const std::vector<Block> first = Rows("RESV1");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Type, 1) << "block rows";
  _TTableEMResourceBooking t(db_.get());
  t.Open();
  t.SetIndexNumber(kEMResourceBookingsByBooking);
  t.SetRange({Variant("RESV1")}, {Variant("RESV1")});
  t.First();
  EXPECT_EQ(t.FieldByNameZv("Options")->AsInteger(), 1) << "00:00:00 to 23:59:59 is all day";
  t.SetRange({Variant("RESV2")}, {Variant("RESV2")});
  t.First();
  EXPECT_EQ(t.FieldByNameZv("Options")->AsInteger(), 0);
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(2), Mar(3), false, hotel_, -1, -1), 6) << "blocks hold their units";
  auto loaded = resv_->GetReservation("RESV1");
  EXPECT_EQ(loaded->ResourceGroupOwnerId, hotel_);
  EXPECT_EQ(loaded->CustomerNumber, "1001");
  EXPECT_EQ(loaded->GetResourceReservationCount(), 0);
  EXPECT_EQ(RaisedMessage([&] { resv_->GetReservation("RESV9"); }), "Frátekt/blokkbókun RESV9 er ekki til");
  EXPECT_EQ(resv_->GetReservation(1), nullptr);
  // All or nothing: a line of an unknown group stores nothing and spends no number.
  EXPECT_EQ(RaisedMessage([&] { Store(Mar(1), Mar(5), {{"DBL", 1}, {"XXL", 1}}); }), "Flokkur XXL er ekki til");
  EXPECT_TRUE(Rows("RESV3").empty());
  EXPECT_FALSE(ReservationExists(*db_, "RESV3"));
  EXPECT_EQ(Store(Mar(1), Mar(5), {}), "RESV3");
  db_->SetGeCtrlStringEx(GetControlStringKey(24921), "BLK");
  EXPECT_EQ(resv_->GetReservationPrefix(), "RESV") << "read once per company";
}

// A customer number longer than the reservation keeps is refused naming the field, never stored
// cut to the customer of its first 12 digits; nothing is stored and no number is spent.
TEST_F(Reservations, ACustomerNumberLongerThanItsFieldIsRefused) {
  Stock();
  TEMReservation r;
  r.ResourceGroupOwnerId = hotel_;
  r.CustomerNumber = std::string(60, '7');
  r.OrginalFromDate = Mar(1);
  r.ToDate = Mar(5);
  r.ValidTo = Mar(5);
  r.AddResourceReservation().ResourceGroupId = "DBL";
  const std::string refusal = RaisedMessage([&] { resv_->StoreNewReservation(r); });
  EXPECT_EQ(refusal.rfind("Reitur ", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("ArCustNumber"), std::string::npos) << refusal;
  EXPECT_FALSE(ReservationExists(*db_, "RESV1"));
  EXPECT_TRUE(Rows("RESV1").empty());
  EXPECT_EQ(Store(Mar(1), Mar(5), {{"DBL", 1}}), "RESV1");
}

TEST_F(Reservations, BookingsDrawnFromABlock) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const std::string number = Store(Mar(1), Mar(10), {{"DBL", 5}});
  // Inside: the block keeps the request's span less the booking, its parts before and after keep
  // what it held.
  FromBlock("H100", number, Mar(3), Mar(5), 3);
  EXPECT_EQ(Rows(number), (std::vector<Block>{{Mar(1), Mar(3), 5, 1}, {Mar(3), Mar(5), 2, 1}, {Mar(5), Mar(10), 5, 1}}));
  EXPECT_EQ(Rows("H100"), (std::vector<Block>{{Mar(3), Mar(5), 3, 0}}));
  EXPECT_EQ(svc_->GetAvailable("DBL", Mar(3), Mar(5), false, hotel_, -1, -1), 5);
  // More than the block holds: the rest must be free in the group.
  FromBlock("H100", number, Mar(6), Mar(8), 7);
  EXPECT_EQ(Rows(number)[3], (Block{Mar(6), Mar(8), 0, 1}));
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  BookRow("H200", "DBL", "", Mar(1), Mar(30), 1);
  EXPECT_EQ(RaisedMessage([&] { FromBlock("H100", number, Mar(1), Mar(3), 10); }),
            "Einungis hægt að bóka 9 á umbeðnu tímabili. Beðið um 10")
      << "the block's 5 and the group's 4 free";
  // Starting before the block: the booking is a row of type 2; the block gives up what it takes
  // only over the days both hold, and holds nothing on days it never held.
  const std::string later = Store(Mar(12), Mar(20), {{"SGL", 2}});
  FromBlock("H100", later, Mar(10), Mar(14), 1, "SGL");
  EXPECT_EQ(Rows(later), (std::vector<Block>{{Mar(12), Mar(14), 1, 1}, {Mar(14), Mar(20), 2, 1}}));
  EXPECT_EQ(Rows("H100").back(), (Block{Mar(10), Mar(14), 1, 2}));
  EXPECT_EQ(svc_->GetAvailable("SGL", Mar(10), Mar(12), false, hotel_, -1, -1), 4);
}

// The days of a request outside its block are booked out of the group's free rooms: a full
// group refuses them, and no day ever has fewer than none free.
TEST_F(Reservations, TheDaysOutsideTheBlockNeedFreeRooms) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  const std::string number = Store(Mar(12), Mar(20), {{"SGL", 2}});
  BookRow("H200", "SGL", "", Mar(10), Mar(12), 4);
  BookRow("H200", "SGL", "", Mar(20), Mar(22), 2);
  // Of the 5 rooms 1 is free before the block and 3 after it.
  struct Case {
    double From, To;
    int32_t Rooms;
    const char* Error;
  };
  const Case cases[] = {
      {Mar(10), Mar(14), 2, "Einungis hægt að bóka 1 á umbeðnu tímabili. Beðið um 2"},
      {Mar(18), Mar(22), 4, "Einungis hægt að bóka 3 á umbeðnu tímabili. Beðið um 4"},
      {Mar(10), Mar(14), 1, ""},
      {Mar(18), Mar(22), 2, ""},
  };
  for (const Case& c : cases) {
    const std::vector<Block> before = Rows(number);
    EXPECT_EQ(RaisedMessage([&] { FromBlock("H100", number, c.From, c.To, c.Rooms, "SGL"); }), c.Error) << c.From;
    if (*c.Error) EXPECT_EQ(Rows(number), before) << "a refusal leaves the block as it was";
  }
  for (int day = 10; day < 22; ++day)
    EXPECT_GE(svc_->GetAvailable("SGL", Mar(day), Mar(day + 1), false, hotel_, -1, -1), 0) << day;
  EXPECT_EQ(svc_->GetAvailable("SGL", Mar(10), Mar(12), false, hotel_, -1, -1), 0);
  EXPECT_EQ(Rows(number), (std::vector<Block>{{Mar(12), Mar(14), 1, 1}, {Mar(14), Mar(18), 2, 1}, {Mar(18), Mar(20), 0, 1}}));
}

// A reservation number that books nothing is said, never answered with 0.
TEST_F(Reservations, NoBlockForTheRequestIsRaised) {
  Stock();
  Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
  const std::string number = Store(Mar(1), Mar(10), {{"DBL", 5}});
  EXPECT_THROW(FromBlock("H100", "RESV77", Mar(3), Mar(5), 1), EReservationDoesNotExist);
  EXPECT_THROW(FromBlock("H100", number, Mar(3), Mar(5), 1, "SGL"), EReservationResourceDateMismatch);
  EXPECT_THROW(FromBlock("H100", number, Mar(10), Mar(12), 1), EReservationResourceDateMismatch)
      << "a block ending where the request starts does not qualify";
  EXPECT_TRUE(Rows("H100").empty());
}

// Two desks storing a company's first reservations at the same moment, each a process of its own:
// every reservation is stored, each under a number of its own.
TEST_F(Reservations, TwoDesksStoringTheFirstReservationsAtOnce) {
  Stock();
  constexpr int kEach = 3;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int desk, const auto& together) {
    auto db = Connect(desk == 0 ? "anna" : "bjorn");
    TBookingServices services = BuildBookingServices(*db);
    together();
    for (int i = 0; i < kEach; ++i) {
      TEMReservation r;
      r.ResourceGroupOwnerId = hotel_;
      r.OrginalFromDate = Mar(1);
      r.ToDate = Mar(3);
      r.ValidTo = Mar(3);
      r.AddResourceReservation().ResourceGroupId = "DBL";
      r.GetResourceReservation(0).NumberOfResources = 1;
      services.Reservation->StoreNewReservation(r);
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  for (int n = 1; n <= 2 * kEach; ++n) {
    const std::string number = "RESV" + std::to_string(n);
    EXPECT_TRUE(ReservationExists(*db_, number)) << number;
    EXPECT_EQ(Rows(number).size(), 1u) << number;
  }
  EXPECT_FALSE(ReservationExists(*db_, "RESV" + std::to_string(2 * kEach + 1)));
}

class ReservationPrefixes : public test::InstallationTest {
protected:
  ReservationPrefixes() : InstallationTest(test::CompaniesVHAndFT()) {}
};

// The prefix follows the company logged on to, on the same database and service.
TEST_F(ReservationPrefixes, PrefixOfTheCompanyLoggedOn) {
  TEMReservationServiceTableImp service(*db_, nullptr);
  TEMReservation r;
  service.StoreNewReservation(r);
  EXPECT_EQ(r.ReservationNumber, "RESV1");
  db_->LogOn(db_->TableDefPath(), db_->Directory(), "jon", "FT", "IS", "IS", nullptr);
  db_->SetGeCtrlStringEx(GetControlStringKey(24921), "BLK");
  TEMReservation other;
  service.StoreNewReservation(other);
  EXPECT_EQ(other.ReservationNumber, "BLK1");
}

}  // namespace
}  // namespace zv::testing
