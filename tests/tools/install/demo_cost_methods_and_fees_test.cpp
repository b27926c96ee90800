// The demo's cost-by-method and extra-fee items as a sales line meets them: the first-in first-out
// and average cost of a sale over the two receipts, on hand agreeing with the rows, and the goods
// and alcohol fees from the tariff numbers.
#include <gtest/gtest.h>

#include "facade/default_database.h"
#include "tables/in/cost_price.h"
#include "tables/in/extra_fees.h"
#include "tables/in/stock_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/cost_methods_and_fees.h"

namespace zv {
namespace {

class DemoCostFees : public test::InstallationTest {
protected:
  DemoCostFees() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoCostFees, CostByMethodAndFeesOfTheDemoItems) {
  // Received 10 at 400 and 10 at 500, 5 sold: 5 of the first receipt and the second are left.
  for (const char* item : {kDemoFifoItem, kDemoAverageItem}) EXPECT_EQ(InVentOnHandTotal(*db_, item, "BG1"), 15) << item;
  EXPECT_DOUBLE_EQ(CostPriceByMethod(*db_, kDemoFifoItem, "BG1", 0, 8, 0, false), (5 * 400 + 3 * 500) / 8.0);
  EXPECT_DOUBLE_EQ(CostPriceByMethod(*db_, kDemoFifoItem, "BG1", 0, 4, 0, false), 400);
  EXPECT_DOUBLE_EQ(CostPriceByMethod(*db_, kDemoAverageItem, "BG1", 0, 8, 0, false), (5 * 400 + 10 * 500) / 15.0);
  // Selling 20 of 15: the shortfall at the card's 450.
  EXPECT_DOUBLE_EQ(CostPriceByMethod(*db_, kDemoAverageItem, "BG1", 0, 20, 0, false),
                   (5 * 400 + 10 * 500 + 5 * 450) / 20.0);
  // The goods-fee and wine items are valued at the card's price.
  EXPECT_DOUBLE_EQ(CostPriceByMethod(*db_, kDemoGoodsFeeItem, "BG1", 0, 8, 0, false), 60);

  EXPECT_DOUBLE_EQ(InExtraFeeAmount(*db_, kDemoGoodsFeeItem, "", 0), 20 * 0.35);
  EXPECT_EQ(db_->InExtraFeeAmountInfoString, "Samtals vörugjald: 7");
  EXPECT_DOUBLE_EQ(InExtraFeeAmount(*db_, kDemoAlcoholItem, "", 0), 120 * (12.5 - 2.25) * 0.75);
  EXPECT_TRUE(ItemCodeHasExtraFee(*db_, kDemoGoodsFeeItem));
  EXPECT_TRUE(HasInExtraFee(*db_, kDemoAlcoholItem, "AG"));
  EXPECT_EQ(InExtraFeeAmount(*db_, kDemoFifoItem, "", 0), 0);
}

}  // namespace
}  // namespace zv
