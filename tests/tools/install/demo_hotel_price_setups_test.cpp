// The demo's hotel price set-ups read back through the hotel service: the two single set-ups and
// the combined one on the single rooms, the plain customer's own price of the room item, and the
// euro price of the room less the stay fee in euros.
#include <gtest/gtest.h>

#include <string>

#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "tables/gl/gl_currency.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/em/hotel_price_setups.h"
#include "tools/install/demo/ip/price_rules.h"

namespace zv {
namespace {

class DemoHotelPriceSetups : public test::InstallationTest {
protected:
  DemoHotelPriceSetups() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoHotelPriceSetups, SetUpsCustomerPricesAndTheEuroFee) {
  const auto service = GetDefaultServicesRegistry().GetHotelService(*db_);
  const int32_t hotel = EMResourceGroupOwnerRecId(*db_, "HOT1", true);
  const auto list = service->GetRoomTypeOptionSelectionList(hotel, "SGL", false, "", 0);
  std::shared_ptr<THotelroomOptionSelectionPrice> room, both;
  for (int i = 0; i < list->Count(); ++i) {
    const auto& s = list->GetOptionSelection(i);
    if (s->GetDescription() == "Tvíbýli til einkanota") room = s;
    if (s->GetDescription() == "Tvíbýli til einkanota með aukarúmi") both = s;
  }
  ASSERT_NE(room, nullptr);
  ASSERT_NE(both, nullptr);
  auto* multi = AsMulti(both.get());
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->GetChildSelectionCount(), 2);
  EXPECT_EQ(multi->GetChildSelection(1)->GetDescription(), "Aukarúm");
  EXPECT_TRUE(both->GetIncludesRoomPrice());

  const double today = LocalNow();
  const auto plain = service->GetRoomOptionSelection(room->GetRecordId(), "", 0);
  const auto own = service->GetRoomOptionSelection(room->GetRecordId(), kDemoCustomerPlain, today);
  const auto other = service->GetRoomOptionSelection(room->GetRecordId(), kDemoCustomerWithDiscount, today);
  const THotelRoomPrice& p = *plain->GetPrices()->GetHotelroomPrice(0);
  EXPECT_NEAR(p.GetPriceWithTax(), 22000, 1e-6);
  EXPECT_DOUBLE_EQ(own->GetPrices()->GetHotelroomPrice(0)->GetPriceWithoutTax(), kDemoCustomerRoomPrice);
  EXPECT_NEAR(other->GetPrices()->GetHotelroomPrice(0)->GetPriceWithoutTax(), p.GetPriceWithoutTax(), 1e-6)
      << "a customer without a price of the room keeps the item's";
  EXPECT_EQ(plain->GetHotelId(), hotel);

  // The euro price with VAT, less the 600 krónur stay fee in euros.
  EXPECT_DOUBLE_EQ(p.GetHotelStayFeeWithTax(), 600);
  ASSERT_EQ(p.CurrencyPriceCount(), 1);
  const double fee = ConvertCurrencySell(*db_, 600, LocalCurrency(*db_), "EUR");
  db_->SetGeCtrlNumber(20482, 0);
  const auto whole = service->GetRoomOptionSelection(room->GetRecordId(), "", 0);
  EXPECT_NEAR(p.GetCurrencyPrice(0).Price1WithTax, whole->GetPrices()->GetHotelroomPrice(0)->GetCurrencyPrice(0).Price1WithTax - fee,
              1e-9);
  EXPECT_GT(fee, 0);
}

}  // namespace
}  // namespace zv
