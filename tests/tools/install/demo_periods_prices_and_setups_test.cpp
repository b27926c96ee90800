// Booking periods, prices and set-ups on the demo installation: the bicycles' default prices over a
// span that crosses their June and July prices, a resource booking that shows them and takes a
// typed price as its price row, the event's totals, its price rows moved to euros, the stay fee of
// 2017, and the set-ups that may and may not go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_setups.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_prices.h"
#include "tables/em/em_resources.h"
#include "tables/in/hotel_stay_fee.h"
#include "tables/in/item_price_info.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoPeriodsPricesAndSetups : public test::InstallationTest {
protected:
  DemoPeriodsPricesAndSetups() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The demo event's number and the year of the demo's prices (the stay's year).
  std::string Booking(int32_t kind, double* from = nullptr) {
    _TTableEMBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingType->AsInteger() == kind) {
        if (from != nullptr) *from = t.Obj().DateFrom->AsFloat();
        return t.Obj().BookingNumber->AsString();
      }
    return std::string();
  }
};

constexpr double kJune = 5000, kJuly = 6500;

TEST_F(DemoPeriodsPricesAndSetups, PricesFromTheDemosPriceLists) {
  double stayFrom = 0;
  ASSERT_FALSE(Booking(kEMKindHotel, &stayFrom).empty());
  const int year = DecodeDateTime(stayFrom).Year;
  const int32_t halls = EMResourceGroupOwnerRecId(*db_, "FUND", false);
  const double from = EncodeDate(year, 6, 29) + 14.0 / 24, to = EncodeDate(year, 7, 2) + 10.0 / 24;
  std::unique_ptr<TItemPriceInfo> p =
      GetEMResourceBookingDefaultPrices(*db_, "HJOL", halls, from, to, 1, "", 0, false);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->UnitPriceWithTax, (2 * kJune + kJuly) / 3, 1e-6);
  EXPECT_NEAR(p->TotalAmountWithTax, 2 * kJune + kJuly, 1e-6);
  ASSERT_EQ(p->ResourcePricesCount(), 2);
  EXPECT_EQ(p->GetResourcePrice(0).NumberOfDays, 2);
  EXPECT_EQ(p->GetResourcePrice(1).NumberOfDays, 1);
  EXPECT_EQ(GetEMResourceAvailability(*db_, "HJOL", halls, EncodeDate(year, 6, 15)), 4);
  double days = 0;
  EXPECT_TRUE(GetEMResourceBookingDayRatio(*db_, EncodeDate(year, 6, 2) + 8.0 / 24, EncodeDate(year, 6, 2) + 12.0 / 24,
                                           "FUNDHERB", halls, days));
  EXPECT_DOUBLE_EQ(days, 0.5);

  // A resource booking of the event shows the price list; a typed price becomes its price row.
  const std::string event = Booking(kEMKindEvent);
  ASSERT_FALSE(event.empty());
  _TTableEMResourceBooking rows(db_.get());
  rows.BookingType = kEMKindEvent;
  rows.UpdateResourceBookingPricesTable = true;
  rows.Open();
  for (const char* name : {"UnitPriceWithTax", "TotalAmountWithTax"}) rows.FieldByNameZv(name)->SetActive(true);
  rows.Insert();
  rows.FieldByNameZv("BookingNumber")->SetAsString(event);
  rows.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(halls);
  rows.FieldByNameZv("GroupId")->SetAsString("HJOL");
  rows.FieldByNameZv("DateFrom")->SetAsFloat(from);
  rows.FieldByNameZv("DateTo")->SetAsFloat(to);
  rows.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
  EXPECT_NEAR(rows.FieldByNameZv("UnitPriceWithTax")->AsFloat(), std::round((2 * kJune + kJuly) / 3), 1e-6);
  rows.FieldByNameZv("UnitPriceWithTax")->SetAsFloat(6200);
  rows.Post();
  const int32_t id = rows.FieldByNameZv("RecordId")->AsInteger();
  TzvTable& prices = db_->SharedTable(IDTABLEEMRESOURCEBOOKINGPRICES);
  prices.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
  prices.SetRange({Variant(id)}, {Variant(id)});
  prices.First();
  ASSERT_FALSE(prices.Eof());
  EXPECT_DOUBLE_EQ(prices.FieldByNameZv("PriceWithTax")->AsFloat(), 6200);
  EXPECT_DOUBLE_EQ(prices.FieldByNameZv("PriceWithoutTax")->AsFloat(), 5000);  // less 24% VAT
  prices.Next();
  EXPECT_TRUE(prices.Eof());

  // The event's totals hold the row's (the group allows commission).
  double total = 0, totalCur = 0, commission = 0, commissionCur = 0;
  GetEMBookingPrices(*db_, event, total, totalCur, commission, commissionCur);
  EXPECT_GE(total, 6200 * 3 - 1e-6);
  EXPECT_GE(commission, 6200 * 3 - 1e-6);

  // The event (sold in euros) moved to another rate: its price rows' currency amounts follow.
  _TTableEMBooking b(db_.get());
  b.BookingType = kEMKindEvent;
  b.Open();
  b.SetIndexNumber(1);
  ASSERT_TRUE(b.Findkey({Variant(event)}));
  b.Edit();
  b.Obj().CurrencyCode->SetAsString("EUR");
  b.Obj().Exchange->SetAsFloat(155);
  b.Post();
  prices.SetIndexNumber(kEMResourceBookingPricesByResourceBooking);
  prices.SetRange({Variant(id)}, {Variant(id)});
  prices.First();
  ASSERT_FALSE(prices.Eof());
  EXPECT_EQ(prices.FieldByNameZv("CurrencyCode")->AsString(), "EUR");
  EXPECT_DOUBLE_EQ(prices.FieldByNameZv("Exchange")->AsFloat(), 155);
  EXPECT_NEAR(prices.FieldByNameZv("CurAmountWithTax")->AsFloat(), 6200 / 155.0, 0.005);

  double fee = 0, feeWithTax = 0;
  GetEMHotelStayFeePricesForDate(*db_, "7002", EncodeDate(2017, 8, 31), fee, feeWithTax);
  EXPECT_EQ(fee, 100);
  EXPECT_EQ(feeWithTax, 111);
}

TEST_F(DemoPeriodsPricesAndSetups, SetUpsThatMayGo) {
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", false);
  const auto list = GetEMHotelRoomOptionSelection(*db_, "DBL", hotel);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, "Herbergi með morgunverði");
  _TTableEMHotelroomOptionsSelection t(db_.get());
  t.Open();
  t.SetIndexNumber(0);
  ASSERT_TRUE(t.Findkey({Variant(list[0].second)}));
  std::string error;
  EXPECT_FALSE(t.CanDelete(error)) << "the demo stay books it";
  // A copy without bookings goes with its option and its price.
  t.Insert();
  t.FieldByNameZv("HotelId")->SetAsInteger(hotel);
  t.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
  t.FieldByNameZv("Description")->SetAsString("Herbergi án morgunverðar");
  t.FieldByNameZv("MaxGuests")->SetAsInteger(2);
  t.Post();
  const int32_t copy = t.FieldByNameZv("RecordId")->AsInteger();
  TzvTable& included = db_->SharedTable(IDTABLEEMINCLUDEDHOTELROOMOPTIONS);
  included.Insert();
  included.FieldByNameZv("HotelroomOptSelRecId")->SetAsInteger(copy);
  included.Post();
  TzvTable& roomPrices = db_->SharedTable(IDTABLEEMHOTELROOMPRICES);
  roomPrices.Insert();
  roomPrices.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(copy);
  roomPrices.FieldByNameZv("ItemCode")->SetAsString("7001");
  roomPrices.Post();
  ASSERT_TRUE(t.Findkey({Variant(copy)}));
  ASSERT_TRUE(t.CanDelete(error));
  t.Delete();
  included.SetIndexNumber(kEMIncludedOptionsBySetup);
  included.SetRange({Variant(copy)}, {Variant(copy)});
  included.First();
  EXPECT_TRUE(included.Eof());
  roomPrices.SetIndexNumber(kEMRoomPricesBySetup);
  roomPrices.SetRange({Variant(copy)}, {Variant(copy)});
  roomPrices.First();
  EXPECT_TRUE(roomPrices.Eof());
}

}  // namespace
}  // namespace zv
