// The demo's prices end to end, as a sales line meets them: a special price for a customer and
// item with its step at 10, the item group's price for others, discount rules by discount group
// and by customer group A, the mark-up on cost, the proposition price, the customer's discount,
// the card's price rounded to the rule's step, and the mix-and-match offer with its three items.
#include "tools/install/demo/ip/price_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/in/in_items.h"
#include "tables/ip/item_price_calc.h"
#include "tables/ip/mix_and_match.h"
#include "tables/ip/price_search.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoPricing : public test::InstallationTest {
protected:
  DemoPricing() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoPricing, TheSearchGivesEachLineItsPriceDiscountAndSource) {
  struct Case {
    const char* What;
    const char* Customer;
    const char* Item;
    double Quantity, Head;
    TComboBox_PriceFromType Result;
    double Price, Discount;
  };
  const Case cases[] = {
      {"customer's special price", kDemoCustomerInGroupA, kDemoPricedItem, 1, 0, _cbSpecial, 900, 0},
      {"at the step's quantity", kDemoCustomerInGroupA, kDemoPricedItem, 10, 0, _cbSpecial, 900, 0},
      {"above the step", kDemoCustomerInGroupA, kDemoPricedItem, 11, 0, _cbSpecial, 850, 0},
      {"item group's price for all", kDemoCustomerPlain, kDemoPricedItem, 1, 0, _cbSpecial, 950, 0},
      {"group A on all items", kDemoCustomerInGroupA, kDemoPlainItem, 1, 0, _cbDiscount, 1000, 8},
      {"outside group A", kDemoCustomerPlain, kDemoPlainItem, 1, 0, _cbItemItSelf, 1000, 0},
      {"customer's own discount", kDemoCustomerWithDiscount, kDemoPlainItem, 1, 12, _cbCustomerDiscount, 1000, 12},
      {"mark-up on cost", kDemoCustomerPlain, kDemoMarkUpItem, 1, 0, _cbMarkUpFromCostPrice, 250, 0},
      {"proposition price", kDemoCustomerWithDiscount, kDemoPropositionItem, 1, 0, _cbItemProposition,
       500 / 1.24, 0},
  };
  for (const Case& c : cases) {
    TzvPriceQuery q;
    q.Customer = c.Customer;
    q.Item = c.Item;
    q.Date = MachineDate();
    q.Quantity = c.Quantity;
    q.SoHeadDiscount = c.Head;
    q.UnitPrice = 1000;
    EXPECT_EQ(SOGetPricesOrDiscount(*db_, q), c.Result) << c.What;
    EXPECT_NEAR(q.UnitPrice, c.Price, 1e-9) << c.What;
    EXPECT_NEAR(q.DiscountPerCent, c.Discount, 1e-9) << c.What;
  }
}

TEST_F(DemoPricing, TheCardsPriceLandsOnTheRulesStep) {
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  ASSERT_TRUE(items.Findkey({Variant(std::string(kDemoPricedItem))}));
  EXPECT_EQ(items.Obj().UnitPrice1WithTax->AsFloat(), 1230);
  EXPECT_NEAR(items.Obj().UnitPrice1->AsFloat(), 1230 / 1.24, 1e-9);
  EXPECT_NEAR(items.Obj().Margin1->AsFloat(), 1230 / 1.24 - 800, 1e-9);
  items.Edit();
  items.Obj().UnitPrice1WithTax->SetAsFloat(1232);
  ASSERT_TRUE(CalculateItemPrices(*db_, items.Obj(), items.Obj().UnitPrice1WithTax, false));
  EXPECT_EQ(items.Obj().UnitPrice1WithTax->AsFloat(), 1230);
  items.Cancel();
}

TEST_F(DemoPricing, TheOfferHasItsThreeItems) {
  _TTableInMixAndMatchHead heads(db_.get());
  heads.Open();
  _TTableInMixAndMatchLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({Variant(std::string(kDemoMixAndMatchOffer))}));
  heads.First();
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next()) ++n;
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace zv
