// A room booking's option selections stored through the hotel service: rows and dated prices
// written, changed, dropped and stored again; a part of the stay stored beside the whole stay; a
// row deleted elsewhere written anew.
#include <gtest/gtest.h>

#include "booking/hotel_service.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_least_tables.h"
#include "tests/booking/hotel_booking_fixture.h"

namespace zv::testing {
namespace {

// Stores option selections of an in-memory room booking through the hotel service and reads the
// tables back to see what was written. SetUp makes booking B1 with three DBL rooms over 2 to 6
// March and ties booking_ to that row through typeRow_, which is part of the key of the dated
// prices too. Each test fills the model with Add, persists the list and checks Rows(). A selection
// without a record id is matched to a stored row by set-up and period.
class HotelSelectionsStore : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    Book(kEMKindHotel, "B1", Mar(2), Mar(6), "HOT1");
    typeRow_ = BookRow("B1", "DBL", "", Mar(2), Mar(6), 3);
    booking_ = std::make_unique<THotelRoomBooking>(service_.get());
    booking_->RoomTypeId = "DBL";
    booking_->HotelId = hotel_;
    booking_->BookingNumber = "B1";
    booking_->SetRecordId(typeRow_);
    booking_->SetFromDate(Mar(2));
    booking_->SetToDate(Mar(6));
    // A set-up the register holds: a selection row names only a set-up that is there.
    TzvTable& setups = db_->SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
    setups.Insert();
    setups.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    setups.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
    setups.FieldByNameZv("Description")->SetAsString("Tveggja manna");
    setups.Post();
    // The set-up row is posted first because the price set-up needs its RecordId. One price of
    // 20000 from 1 to 30 March covers every period used here.
    setup_ = PriceSetUp(setups.FieldByNameZv("RecordId")->AsInteger(), "DBL", {RoomPrice(Mar(1), Mar(30), 20000)});
  }
  void TearDown() override {
    // The booking was built with a raw pointer to the service, so it goes before the service, and
    // both go before the base fixture takes down what they were made from.
    booking_.reset();
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // A new selection of the set-up over [from, to] with one dated price per night given.
  THoteRoomBookingOptionSelection& Add(double from, double to, int32_t reserved, std::vector<double> nightPrices) {
    auto prices = std::make_unique<TResourceBookingPriceList>();
    // Night i runs from from + i to from + i + 1: Add(Mar(2), Mar(4), 1, {20000, 20000}) prices
    // the nights 2-3 and 3-4 March. The number of prices is not checked against the period, so the
    // caller gives one per night. The price without tax is the given one divided by 1.11, so 20000
    // gives about 18018.
    for (size_t i = 0; i < nightPrices.size(); ++i)
      prices->Add(TResourceBookingPrice("B1", typeRow_, -1, nightPrices[i] / 1.11, nightPrices[i], from + i,
                                        from + i + 1, "DBL-NOTT", "ISK", 1, nightPrices[i] / 1.11, nightPrices[i]));
    return Selections().AddSelection(THoteRoomBookingOptionSelection::CreateNew(
        setup_, reserved, 0, booking_.get(), from, to, std::move(prices), 0, reserved * 20000.0));
  }
  THoteRoomBookingOptionSelectionList& Selections() { return booking_->GetHoteRoomBookingOptionSelectionList(); }
  struct Row {
    int32_t id, roomCount;
    bool allocated;
    double from, to;
    int prices;
    double priceTotal;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    _TTableEMHotelroomBookings t(db_.get());
    t.Open();
    // A freshly opened table runs by RecordId, the key SetRoomCount finds by, so a row stored
    // earlier comes first and tests can index the result.
    for (t.First(); !t.Eof(); t.Next()) {
      Row r{t.FieldByNameZv("RecordId")->AsInteger(), t.FieldByNameZv("RoomCount")->AsInteger(),
            t.FieldByNameZv("Allocated")->AsBoolean(), t.FieldByNameZv("AllocateFrom")->AsFloat(),
            t.FieldByNameZv("AllocateTo")->AsFloat(), 0, 0};
      _TTableEMResourceBookingPrices p(db_.get());
      p.Open();
      p.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
      // Equal lower and upper bounds keep just the prices of this selection row; the index has to
      // be chosen first, as the range applies to its fields.
      p.SetRange({Variant(typeRow_), Variant(r.id)}, {Variant(typeRow_), Variant(r.id)});
      for (p.First(); !p.Eof(); p.Next()) {
        ++r.prices;
        r.priceTotal += p.FieldByNameZv("PriceWithTax")->AsFloat();
        EXPECT_EQ(p.FieldByNameZv("BookingNumber")->AsString(), "B1");
        EXPECT_EQ(p.FieldByNameZv("ItemCode")->AsString(), "DBL-NOTT");
      }
      rows.push_back(r);
    }
    return rows;
  }
  // Writes the table directly, so the model keeps its old count and the row differs from it as
  // after a change made elsewhere.
  void SetRoomCount(int32_t id, int32_t count) {
    _TTableEMHotelroomBookings t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.FieldByNameZv("RoomCount")->SetAsInteger(count);
    t.Post();
  }

  std::shared_ptr<THotelServiceImpl> service_;
  std::unique_ptr<THotelRoomBooking> booking_;
  THotelroomOptionSelectionPriceRef setup_;
  int32_t typeRow_ = 0;
};

TEST_F(HotelSelectionsStore, AListStoredChangedThinnedAndStoredAgain) {
  THoteRoomBookingOptionSelection& whole = Add(Mar(2), Mar(6), 2, {20000, 20000, 21000, 21000});
  THoteRoomBookingOptionSelection& part = Add(Mar(2), Mar(4), 1, {20000, 20000});
  THoteRoomBookingOptionSelection& none = Add(Mar(4), Mar(6), 0, {});
  part.IncAllocated();
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());

  EXPECT_GT(whole.GetRecordId(), 0);
  EXPECT_GT(part.GetRecordId(), 0);
  EXPECT_EQ(none.GetRecordId(), -1) << "a selection reserving no room writes no row";
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, whole.GetRecordId());
  EXPECT_EQ(rows[0].roomCount, 2);
  EXPECT_FALSE(rows[0].allocated);
  EXPECT_EQ(rows[0].prices, 4);
  EXPECT_DOUBLE_EQ(rows[0].priceTotal, 82000);
  EXPECT_TRUE(rows[1].allocated) << "the part has a room allocated";
  EXPECT_EQ(rows[1].from, Mar(2));
  EXPECT_EQ(rows[1].to, Mar(4));
  EXPECT_EQ(rows[1].prices, 2);

  // Unchanged: not written again, so a change made elsewhere stays.
  SetRoomCount(part.GetRecordId(), 5);
  whole.SetNumberOfRoomsReserved(3);
  // The model still has 1 room for part while its row now says 5. Writing the whole list would put
  // back 1, so the 5 read below shows that only the changed selection was written.
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  rows = Rows();
  EXPECT_EQ(rows[0].roomCount, 3);
  EXPECT_EQ(rows[0].prices, 4) << "an update leaves the dated prices alone";
  EXPECT_EQ(rows[1].roomCount, 5) << "an unchanged selection is not written";

  // Thinned: the dropped row goes with its prices, and the list forgets the id once stored.
  Selections().RemoveSelection(&part, true);
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  EXPECT_EQ(Selections().GetDeletedRecIds().Count(), 0);
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, whole.GetRecordId());
  // With the dropped id forgotten, storing again has nothing to delete and leaves the one row.
  EXPECT_NO_THROW(service_->PersistHoteRoomBookingOptionSelectionList(Selections()));
  EXPECT_EQ(Rows().size(), 1u);
}

// Both selections share one set-up, and part has no id when it is stored. Matching by set-up alone
// would hand it the row of 2 to 6 March; the period has to match as well, so part gets its own row
// with 2 prices beside the 4.
TEST_F(HotelSelectionsStore, APartOfTheStayNeverTakesOverTheWholeStaysRow) {
  THoteRoomBookingOptionSelection& whole = Add(Mar(2), Mar(6), 2, {20000, 20000, 20000, 20000});
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  THoteRoomBookingOptionSelection& part = Add(Mar(3), Mar(5), 1, {20000, 20000});
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());

  EXPECT_NE(part.GetRecordId(), whole.GetRecordId()) << "one record id for two periods";
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].from, Mar(2));
  EXPECT_EQ(rows[0].to, Mar(6));
  EXPECT_EQ(rows[0].roomCount, 2);
  EXPECT_EQ(rows[0].prices, 4) << "the whole stay's prices are not doubled";
  EXPECT_EQ(rows[1].prices, 2);
}

TEST_F(HotelSelectionsStore, ANewSelectionOfAStoredSetUpAndPeriodTakesTheRowAndReplacesItsPrices) {
  Add(Mar(2), Mar(6), 2, {20000, 20000, 20000, 20000});
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  const int32_t id = Rows()[0].id;

  // Read again into a model that does not know the row's id.
  booking_ = std::make_unique<THotelRoomBooking>(service_.get());
  // The new model shares the room-type row and booking number with the old one; the selection's id
  // is left for the store to find.
  booking_->SetRecordId(typeRow_);
  booking_->BookingNumber = "B1";
  THoteRoomBookingOptionSelection& again = Add(Mar(2), Mar(6), 1, {19000, 19000, 19000, 19000});
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());

  EXPECT_EQ(again.GetRecordId(), id);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].roomCount, 1);
  EXPECT_EQ(rows[0].prices, 4) << "replaced, not added to";
  // 4 nights of 19000; prices added to the old ones would give 8 rows and 156000.
  EXPECT_DOUBLE_EQ(rows[0].priceTotal, 76000);
}

TEST_F(HotelSelectionsStore, ARowDeletedElsewhereIsWrittenAgainWithItsPrices) {
  THoteRoomBookingOptionSelection& whole = Add(Mar(2), Mar(6), 2, {20000, 20000, 20000, 20000});
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  const int32_t first = whole.GetRecordId();
  {
    _TTableEMHotelroomBookings t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(first)}));
    t.Delete();
  }
  ASSERT_TRUE(Rows().empty());
  // The number is 2 already; the setter is called because the store skips unchanged selections.
  whole.SetNumberOfRoomsReserved(2);  // changed
  service_->PersistHoteRoomBookingOptionSelectionList(Selections());
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, whole.GetRecordId());
  EXPECT_NE(rows[0].id, first);
  EXPECT_EQ(rows[0].prices, 4);

  // A deleted id whose row is gone is passed over.
  Selections().GetDeletedRecIds().Add(first);
  EXPECT_NO_THROW(service_->PersistHoteRoomBookingOptionSelectionList(Selections()));
  EXPECT_EQ(Rows().size(), 1u);
}

}  // namespace
}  // namespace zv::testing
