// A hotel booking end to end on the demo hotel, its storing done by a stand-in hotel service:
// two double rooms requested at a set-up of the demo's room item and reserved, rooms allocated,
// one allocation shortened, a room too many refused, an over-allocation found and given up, the
// allocation selection list, the head validated and priced in krónur and euros.
#include <gtest/gtest.h>

#include <string>

#include "booking/hotel_availability.h"
#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tests/booking/hotel_booking_fixture.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

using testing::FakeHotelService;
using testing::Mar;

class DemoHotelBooking : public test::InstallationTest {
protected:
  DemoHotelBooking() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    fake_ = std::make_unique<FakeHotelService>(*db_);
    hotel_ = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
    // The double room item over March at its three levels, with the stay fee and a euro price.
    auto period = std::make_shared<THotelRoomPrice>(db_.get());
    period->SetItemCode("DBL-NOTT");
    period->SetCurrencyCode("ISK");
    period->SetFromDate(Mar(1));
    period->SetToDate(Mar(31));
    period->SetHotelStayFeeWithTax(600);
    period->AddCurrencyPrice({"EUR", 150, 135, 120, 0, 0, 0});
    price_ = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
    price_->SetRecordId(7);
    price_->SetRoomTypeId("DBL");
    price_->SetDescription("Tvíbýli með morgunverði");
    price_->SetMaxGuests(2);
    price_->AddPrice(period);
  }
  // Requested at the set-up and reserved through the service.
  std::unique_ptr<THotelRoomBooking> Requested(int32_t rooms, double from, double to) {
    auto b = std::make_unique<THotelRoomBooking>(fake_.get());
    b->RoomTypeId = "DBL";
    b->HotelId = hotel_;
    b->BookingNumber = "H-DEMO";
    b->SetFromDate(from);
    b->SetToDate(to);
    b->SetHotelService(fake_.get());
    b->SetNumberOfRoomsRequested(price_, rooms);
    b->SetRequested(rooms);
    b->ReserveRooms();
    return b;
  }

  std::unique_ptr<FakeHotelService> fake_;
  int32_t hotel_ = 0;
  THotelroomOptionSelectionPriceRef price_;
};

TEST_F(DemoHotelBooking, RequestedReservedAllocatedAndGivenUp) {
  ASSERT_NE(0, hotel_);
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& b = bookings.Add(Requested(2, Mar(10), Mar(13)));
  EXPECT_EQ(2, b.Reserved());
  EXPECT_NE(-1, b.RecordId());

  b.Allocate("H-DEMO", "101", 7, Mar(10), Mar(13), "");
  b.Allocate("H-DEMO", "102", 7, Mar(10), Mar(13), "");
  EXPECT_TRUE(bookings.AllroomsAllocated());
  EXPECT_EQ("Tveggja manna herbergi", b.GetAllocation("101")->GetRoomTypeDescription());
  EXPECT_EQ(0xC0E0FF, b.GetAllocation("101")->GetColor());

  b.ChangeAllocationTime("102", Mar(10), Mar(13), Mar(12));
  b.ChangeAllocationTime("102", Mar(10), Mar(13), Mar(12));
  EXPECT_EQ(Mar(12), b.GetAllocation("102")->GetEndDate());
  EXPECT_EQ(zvFormatString("Úthlutun ekki leyfð. Fjöldi úthlutaðra herbergja á tímabilinu %s til %s yrði meiri en "
                           "fjöldi pantaðra herbergja",
                           {FormattedDate(Mar(10)), FormattedDate(Mar(12))}, 3028142),
            RaisedMessage([&] { b.Allocate("H-DEMO", "103", 7, Mar(10), Mar(13), ""); }));
  EXPECT_EQ(2, b.Allocated());

  // A room loaded beyond those reserved: the nights both rooms stay are over-allocated.
  b.AddAllocation("DBL", "104", 900, 7, Mar(10), Mar(13), "");
  const auto records = bookings.GetOverAllocationListInfo();
  ASSERT_EQ(1, records->Count());
  THotelRoomOverAllocationInfo& record = *records->GetItem(0);
  EXPECT_EQ(Mar(10), record.GetStartDate());
  EXPECT_EQ(Mar(12), record.GetEndDate());
  EXPECT_EQ(1, record.GetOverAllocatedCount());
  THotelRoomAllocationRef loaded;
  for (int i = 0; i < record.GetRoomAllocationList()->Count(); ++i)
    if (record.GetRoomAllocationList()->GetInfo(i)->GetRoomId() == "104") loaded = record.GetRoomAllocationList()->GetInfo(i);
  ASSERT_TRUE(loaded);
  record.RemoveAllocation(loaded);
  EXPECT_FALSE(records->ContainsOverAllocation());
  bookings.RemoveOverAllocated(*records);
  EXPECT_EQ("101, 102", b.RoomAllocationNumbers());
  EXPECT_EQ(0, bookings.GetOverAllocationListInfo()->Count());

  // Three rooms reserved over days 1 to 5, one allocated from day 1 to 3.
  auto three = Requested(3, Mar(1), Mar(5));
  three->Allocate("H-DEMO", "105", 7, Mar(1), Mar(3), "");
  TAllocationSelectionList lines(*three);
  ASSERT_EQ(3, lines.Count());
  const double expected[3][4] = {{Mar(1), Mar(5), 3, 0}, {Mar(1), Mar(3), 3, 1}, {Mar(3), Mar(5), 3, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i][0], lines.GetItem(i).GetFromDate());
    EXPECT_EQ(expected[i][1], lines.GetItem(i).GetToDate());
    EXPECT_EQ(expected[i][2], lines.GetItem(i).GetReserved());
    EXPECT_EQ(expected[i][3], lines.GetItem(i).GetTotalAllocated());
    EXPECT_EQ("DBL", lines.GetItem(i).GetRoomTypeId());
  }
}

TEST_F(DemoHotelBooking, TheHeadValidatedAndPriced) {
  TzvTable& cards = db_->SharedTable(IDTABLEGECARDTYPES);
  cards.Insert();
  cards.FieldByNameZv("CardTypeShortName")->SetAsString("VISA");
  cards.FieldByNameZv("CardTypeName")->SetAsString("Visa");
  cards.Post();

  THotelBooking head;
  head.SetHotelNumber("HOT1");
  head.BookingName = "Ráðstefnuhópur";
  head.FromDate = Mar(10);
  head.ToDate = Mar(13);
  head.PaymentType = _cbEMHptPayOnCheckout;
  head.SetCardType("VISA");
  head.SetCardNumber("4111111111111111");
  head.SetCardExpireMonth("0125");
  auto rooms = std::make_unique<THotelRoomBookings>(fake_.get());
  rooms->Add(Requested(2, Mar(10), Mar(13)));
  head.SetRoomBookings(std::move(rooms));
  EXPECT_EQ("", RaisedMessage([&] { head.Validate(*db_); }));

  head.SetCardExpireMonth("1325");
  EXPECT_EQ(zvFormatString("óleyfilegur gildistími", {}, 3029682), RaisedMessage([&] { head.Validate(*db_); }));
  head.SetCardExpireMonth("0125");
  head.SetCardNumber("4111111111111112");
  const std::string refused = RaisedMessage([&] { head.Validate(*db_); });
  EXPECT_EQ(zvFormatString("%s er ekki gilt kortanúmer ", {"****1112"}, 3025362), refused);
  EXPECT_EQ(std::string::npos, refused.find("411111"));
  head.SetCardNumber("4111111111111111");
  head.GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = std::string(46, 'g'), .CountryCode = "IS",
      .BookingNumber = "H-DEMO", .HotelId = hotel_, .Db = db_.get()}));
  EXPECT_EQ(zvFormatString("Of langt heiti gests '%s'", {std::string(46, 'g')}, 3029687),
            RaisedMessage([&] { head.Validate(*db_); }));

  // Level 2 of the room item (19800) less 10 %, with the stay fee (never discounted, as the
  // invoice has it), 2 rooms for 3 nights; in euros the item's fixed level-2 euro price and the fee
  // at the rate.
  head.Discount = 10;
  head.CustomerPriceGroup = _cbPrice2;
  EXPECT_DOUBLE_EQ(2 * 3 * (19800 * 0.9 + 600), head.GetTotalRoomPriceWithTax("ISK", 1));
  EXPECT_NEAR(2 * 3 * (135 * 0.9 + 600.0 / 150), head.GetTotalRoomPriceWithTax("EUR", 150), 1e-9);
  // Stored booking prices stand whatever the discount: krónur in the local currency, else euros.
  THoteRoomBookingOptionSelection& stay =
      head.RoomBookings()->GetBooking(0).GetHoteRoomBookingOptionSelectionList().GetSelection(0);
  stay.BookingPriceList().Add(
      TResourceBookingPrice("H-DEMO", 1, 0, 16000, 20000, Mar(10), Mar(13), "DBL-NOTT", "EUR", 150, 105, 130));
  EXPECT_DOUBLE_EQ(2 * 3 * 20000, head.GetTotalRoomPriceWithTax("isk", 1));
  EXPECT_DOUBLE_EQ(2 * 3 * 130, head.GetTotalRoomPriceWithTax("EUR", 150));
}

}  // namespace
}  // namespace zv
