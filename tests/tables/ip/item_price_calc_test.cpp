// Rounding a price pair by the company's rounding rules, the decimals of a rule, and the item
// card's price arithmetic: the level a typed field moves, a changed cost price, the price levels
// in use, fixed-profit mode, the static cost price and the re-entry guard; the same on a detached
// item and on an item record's bytes.
#include "tables/ip/item_price_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_table_assign.h"
#include "foundation/exception.h"
#include "tables/in/item_value_object.h"
#include "tables/gl/gl_currency.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Keeps one item table open on an inserted record that no test posts, so the calculations read and
// write only the field values of that record. A test that loops over cases reuses the same record,
// and values from one case stay until something sets or recalculates them.
class ItemPriceCalc : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    // The 24 percent of code S is the rate behind the factor 1.24 in the expected prices, for
    // example 200 * 1.24 = 248.
    VatCode("S", 24);
    VatCode("0", 0);
    items_ = std::make_unique<_TTableINItems>(db_.get());
    items_->Open();
    items_->Insert();
    // The arithmetic alone: the card's own reaction to a typed field stays quiet, each test calls
    // the calculation itself.
    items_->SetInFieldChange(true);
    // Cents on the prices with VAT, whatever the company's own amount decimals give the card.
    for (TzvField* f : {o().UnitPrice1WithTax, o().UnitPrice2WithTax, o().UnitPrice3WithTax}) f->Decimals = 2;
    o().ItemCode->SetAsString("A1");
    o().SalesTaxCode->SetAsString("S");
  }
  // The table was built on the raw pointer from db_, so it has to be gone before the base class
  // tears down.
  void TearDown() override {
    items_.reset();
    PricingTest::TearDown();
  }
  InItemObject& o() { return items_->Obj(); }
  // The sender says which field was typed. The form flag stands for a call from the item form,
  // which matters only in fixed-profit mode here.
  bool Calc(TzvField* sender, bool form = false) { return CalculateItemPrices(*db_, o(), sender, form); }

  std::unique_ptr<_TTableINItems> items_;
};

TEST_F(ItemPriceCalc, RoundingByRuleDirectionSideAndMinimum) {
  // The arguments after the code are the kind of step, the direction (0 nearest, 1 up, 2 down),
  // whether the price with VAT is the side that gets rounded, and the minimum below which the rule
  // leaves the prices alone.
  RoundingRule("N5", 5, 0, true, 0);
  RoundingRule("U5", 5, 1, true, 0);
  RoundingRule("D5", 5, 2, true, 0);
  RoundingRule("MIN", 5, 0, true, 2000);
  RoundingRule("X17", 17, 1, true, 0);
  RoundingRule("P01", 2, 0, false, 0);
  RoundingRule("U001", 0, 1, true, 0);
  struct Case {
    const char* Rule;
    double Tax, WithTaxIn, PriceIn, WithTaxOut, PriceOut;
  };
  // The rounded side decides and the other is derived from it. N5 takes 1232 to 1230, and the
  // price becomes 1230 / 1.24. P01 rounds the price 10.26 to 10.3, and the price with VAT becomes
  // 12.772 although its field has two decimals. Without a rule, 10.555 * 1.24 = 13.0882 is cut to
  // those two decimals, 13.09.
  const Case cases[] = {
      {"N5", 24, 1232, 0, 1230, 1230 / 1.24},
      {"U5", 24, 1231, 0, 1235, 1235 / 1.24},
      {"U5", 24, 1230, 0, 1230, 1230 / 1.24},
      {"D5", 24, 1234, 0, 1230, 1230 / 1.24},
      {"N5", 0, 1232, 0, 1230, 1230},
      {"MIN", 24, 1232, 999, 1232, 999},      // below the minimum: neither price moves
      {"X17", 24, 12.4, 0, 12, 12 / 1.24},    // no step of its own: 1, no add-on even upward
      {"P01", 24, 0, 10.26, 10.3 * 1.24, 10.3},  // the price side, the other follows unrounded
      {"U001", 24, 10.001, 0, 10.01, 10.01 / 1.24},
      {"U001", 24, 10.0, 0, 10.0, 10.0 / 1.24},
      {"", 24, 0, 10.555, 13.09, 10.555},     // no rule: the price with VAT at its decimals
      {"NONE", 24, 0, 100, 124, 100},
  };
  for (const Case& c : cases) {
    // Both inputs are set for each case, because the call overwrites both and the previous results
    // would otherwise leak into the next one.
    o().UnitPrice1WithTax->SetAsFloat(c.WithTaxIn);
    o().UnitPrice1->SetAsFloat(c.PriceIn);
    ApplyRoundingRule(*db_, c.Rule, *o().UnitPrice1WithTax, *o().UnitPrice1, c.Tax);
    EXPECT_NEAR(o().UnitPrice1WithTax->AsFloat(), c.WithTaxOut, 1e-9) << c.Rule << " " << c.WithTaxIn;
    EXPECT_NEAR(o().UnitPrice1->AsFloat(), c.PriceOut, 1e-9) << c.Rule << " " << c.WithTaxIn;
  }
}

TEST_F(ItemPriceCalc, DecimalsOfARule) {
  RoundingRule("R2", 2, 0, true, 0);
  RoundingRule("R5", 5, 0, true, 0);
  RoundingRule("R9", 9, 0, true, 0);
  RoundingRule("R16", 16, 0, true, 0);
  RoundingRule("R17", 17, 0, true, 0);
  // The fallback is asked for rather than written as a number, so the expectation for R17 and for
  // an unknown rule holds whatever the company's unit price decimals are.
  const int32_t unitPrice = SetUnitPriceDecimals(*db_, nullptr, false);
  struct Case {
    const char* Rule;
    int32_t Decimals;
  };
  const Case cases[] = {{"R2", 1}, {"R5", 0}, {"R9", 3}, {"R16", 6}, {"R17", unitPrice}, {"NONE", unitPrice}};
  for (const Case& c : cases) EXPECT_EQ(RoundingRuleDecimals(*db_, c.Rule), c.Decimals) << c.Rule;
}

TEST_F(ItemPriceCalc, ATypedFieldMovesItsLevel) {
  struct Case {
    const char* What;
    int Level;
    const char* Field;
    double Value;
    double Price, WithTax, Margin, MarginRatio, ProfitRatio;
  };
  // With a cost of 100, the margin ratio is a share of the price and the profit ratio a share of
  // the cost. A margin ratio of 20 gives 100 / (1 - 0.20) = 125, where the margin 25 is 25 percent
  // of the cost. A profit ratio of 30 gives 130, and its margin ratio is 30 / 1.3, about 23.08.
  const Case cases[] = {
      {"price", 1, "UnitPrice1", 200, 200, 248, 100, 50, 100},
      {"margin ratio", 2, "MarginRatio2", 20, 125, 155, 25, 20, 25},
      {"margin", 3, "Margin3", 50, 150, 186, 50, 100.0 / 3, 50},
      {"profit ratio", 1, "ProfitRatio1", 30, 130, 161.2, 30, 30 / 1.3, 30},
      {"price with VAT", 2, "UnitPrice2WithTax", 248, 200, 248, 100, 50, 100},
  };
  for (const Case& c : cases) {
    // Setting the cost does not calculate anything by itself, so the typed field below is the only
    // sender. Level 1 is used by two cases, and the second must replace all that the first
    // computed.
    o().CostPrice->SetAsFloat(100);
    o().FieldByName(c.Field)->SetAsFloat(c.Value);
    ASSERT_TRUE(CalculateItemPrices(*db_, o(), c.Field, false)) << c.What;
    const std::string n = std::to_string(c.Level);
    EXPECT_NEAR(o().FieldByName("UnitPrice" + n)->AsFloat(), c.Price, 1e-9) << c.What;
    EXPECT_NEAR(o().FieldByName("UnitPrice" + n + "WithTax")->AsFloat(), c.WithTax, 1e-9) << c.What;
    EXPECT_NEAR(o().FieldByName("Margin" + n)->AsFloat(), c.Margin, 1e-9) << c.What;
    EXPECT_NEAR(o().FieldByName("MarginRatio" + n)->AsFloat(), c.MarginRatio, 1e-9) << c.What;
    EXPECT_NEAR(o().FieldByName("ProfitRatio" + n)->AsFloat(), c.ProfitRatio, 1e-9) << c.What;
  }
}

// The price would be cost / (1 - ratio / 100), which divides by zero at 100 and turns negative at
// 120 (-500 for this cost). The call still answers true, but the ratio goes back to 0 and the
// price stays at 150.
TEST_F(ItemPriceCalc, AMarginRatioOfAHundredOrMoreIsRefused) {
  o().CostPrice->SetAsFloat(100);
  o().UnitPrice1->SetAsFloat(150);
  for (double ratio : {100.0, 120.0}) {
    o().MarginRatio1->SetAsFloat(ratio);
    EXPECT_TRUE(Calc(o().MarginRatio1));
    EXPECT_EQ(o().MarginRatio1->AsFloat(), 0) << ratio;
    EXPECT_EQ(o().UnitPrice1->AsFloat(), 150) << ratio;
  }
}

// The margin is taken after the rounding, from 1230 / 1.24 = 991.94 less the cost of 500, and not
// from the typed 1232.
TEST_F(ItemPriceCalc, ATypedPriceIsRoundedByTheItemsRule) {
  RoundingRule("N5", 5, 0, true, 0);
  o().PriceRoundingRule1->SetAsString("N5");
  o().CostPrice->SetAsFloat(500);
  o().UnitPrice1WithTax->SetAsFloat(1232);
  ASSERT_TRUE(Calc(o().UnitPrice1WithTax));
  EXPECT_EQ(o().UnitPrice1WithTax->AsFloat(), 1230);
  EXPECT_NEAR(o().UnitPrice1->AsFloat(), 1230 / 1.24, 1e-9);
  EXPECT_NEAR(o().Margin1->AsFloat(), 1230 / 1.24 - 500, 1e-9);
}

TEST_F(ItemPriceCalc, ACostChangeRecalculatesTheLevelsInUse) {
  struct Case {
    int32_t Selection;
    bool Level2, Level3;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const Case& c : cases) {
    // This setting decides how many price levels are in use: 0 gives the first alone, 1 adds the
    // second and 2 adds the third.
    db_->SetGeCtrlNumber(9, c.Selection);
    // Zero margins and prices make the two outcomes distinct: a recalculated level shows 0 - 100 =
    // -100, and a level out of use keeps its 0.
    for (const char* f : {"Margin1", "Margin2", "Margin3", "UnitPrice1", "UnitPrice2", "UnitPrice3"})
      o().FieldByName(f)->SetAsFloat(0);
    o().CostPrice->SetAsFloat(100);
    ASSERT_TRUE(Calc(o().CostPrice));
    // A level recalculated without a price has margin -100: the cost it does not cover.
    EXPECT_EQ(o().Margin1->AsFloat(), -100) << c.Selection;
    EXPECT_EQ(o().Margin2->AsFloat(), c.Level2 ? -100 : 0) << c.Selection;
    EXPECT_EQ(o().Margin3->AsFloat(), c.Level3 ? -100 : 0) << c.Selection;
  }
}

// Ratios against a zero cost have no meaning, so the margin and the margin ratio are cleared on
// all three levels. With fixed profit switched on, a call from the item form keeps the profit
// ratio, while a call from elsewhere clears it too.
TEST_F(ItemPriceCalc, CostPriceZeroClearsMarginsOnEveryLevel) {
  db_->SetGeCtrlNumber(24784, 1);
  struct Case {
    bool FixedProfitForm;
    double ProfitAfter;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 40}}) {
    // The levels are filled again on each pass, since the pass before has cleared them and a zero
    // would then prove nothing.
    for (int n = 1; n <= 3; ++n) {
      const std::string s = std::to_string(n);
      o().FieldByName("Margin" + s)->SetAsFloat(10);
      o().FieldByName("MarginRatio" + s)->SetAsFloat(20);
      o().FieldByName("ProfitRatio" + s)->SetAsFloat(40);
    }
    o().CostPrice->SetAsFloat(0);
    ASSERT_TRUE(Calc(o().CostPrice, c.FixedProfitForm));
    for (int n = 1; n <= 3; ++n) {
      const std::string s = std::to_string(n);
      EXPECT_EQ(o().FieldByName("Margin" + s)->AsFloat(), 0) << n;
      EXPECT_EQ(o().FieldByName("MarginRatio" + s)->AsFloat(), 0) << n;
      EXPECT_EQ(o().FieldByName("ProfitRatio" + s)->AsFloat(), c.ProfitAfter) << n << " " << c.FixedProfitForm;
    }
  }
}

TEST_F(ItemPriceCalc, FixedProfitModeMovesThePriceWithTheCost) {
  db_->SetGeCtrlNumber(24784, 1);
  o().CostPrice->SetAsFloat(100);
  o().UnitPrice1->SetAsFloat(150);
  // This first calculation stores the profit ratio of 50 that the next cost change works from: 200
  // * 1.5 = 300.
  ASSERT_TRUE(Calc(o().UnitPrice1, true));
  ASSERT_NEAR(o().ProfitRatio1->AsFloat(), 50, 1e-9);
  o().CostPrice->SetAsFloat(200);
  ASSERT_TRUE(Calc(o().CostPrice, true));
  EXPECT_NEAR(o().UnitPrice1->AsFloat(), 300, 1e-9);
  EXPECT_NEAR(o().ProfitRatio1->AsFloat(), 50, 1e-9);
  // Outside the item form the price stays and the ratio follows.
  o().CostPrice->SetAsFloat(250);
  // The same cost change without the form flag leaves the price at 300, and the ratio becomes (300
  // - 250) / 250 = 20 percent.
  ASSERT_TRUE(Calc(o().CostPrice, false));
  EXPECT_NEAR(o().UnitPrice1->AsFloat(), 300, 1e-9);
  EXPECT_NEAR(o().ProfitRatio1->AsFloat(), 20, 1e-9);
}

TEST_F(ItemPriceCalc, PurchasePriceSetsTheCostUnlessTheCostIsStatic) {
  struct Case {
    int32_t Static;
    double Cost;
  };
  // The cost is purchase price times factor times exchange rate, 50 * 1.2 * 1 = 60. When the cost
  // is static it stays at the 10 set below.
  for (const Case& c : {Case{0, 60}, Case{1, 10}}) {
    db_->SetGeCtrlNumber(25781, c.Static);
    o().CostPrice->SetAsFloat(10);
    o().Purchasefactor->SetAsFloat(1.2);
    o().Exchange->SetAsFloat(1);
    o().PurchasePrice->SetAsFloat(50);
    ASSERT_TRUE(Calc(o().PurchasePrice));
    EXPECT_NEAR(o().CostPrice->AsFloat(), c.Cost, 1e-9) << c.Static;
    EXPECT_EQ(db_->fInStaticCostPrice, c.Static == 1);
  }
  // While the item table reacts to a typed field the cost may always change.
  db_->fINItemManualEdit = true;
  // The last pass of the loop left the cost static, so the answer here shows that the manual edit
  // flag outranks that setting.
  EXPECT_TRUE(CostPriceChangeIsEnabled(*db_));
}

TEST_F(ItemPriceCalc, OtherSendersAndNestedCallsDoNothing) {
  o().CostPrice->SetAsFloat(100);
  o().UnitPrice1->SetAsFloat(200);
  EXPECT_FALSE(Calc(o().Description));
  EXPECT_FALSE(Calc(nullptr));
  // Raised by hand, the flag imitates a calculation already running. The call must then answer
  // false and leave the margin at 0, or a field set by the calculation could start it again.
  db_->fInPriceChangeField = true;
  EXPECT_FALSE(Calc(o().UnitPrice1));
  EXPECT_EQ(o().Margin1->AsFloat(), 0);
  db_->fInPriceChangeField = false;
  EXPECT_TRUE(Calc(o().UnitPrice1));
  EXPECT_FALSE(db_->fInPriceChangeField);
  EXPECT_EQ(o().Margin1->AsFloat(), 100);
  EXPECT_THROW(CalculateItemPrices(*db_, o(), "NoSuchField", false), Exception);
  // The guard has to be down after an exception as well. If it stayed up, each later calculation
  // on this connection would be turned away as nested.
  EXPECT_FALSE(db_->fInPriceChangeField);
}

TEST_F(ItemPriceCalc, ADetachedItemIsComputedAsTheCardIs) {
  InItemValueObject v;
  // Brings over the card's codes, among them VAT code S, without which the expected 248 could not
  // be reached.
  items_->AssignFields(v);
  v.CostPrice = 100;
  v.UnitPrice1 = 200;
  // A marker on a level the calls do not touch; it must still be 7 at the end.
  v.Margin2 = 7;
  ASSERT_TRUE(CalculateItemPrices(*db_, v, "UnitPrice1", false));
  EXPECT_NEAR(v.UnitPrice1WithTax, 248, 1e-9);
  EXPECT_NEAR(v.Margin1, 100, 1e-9);
  EXPECT_EQ(v.ItemCode, "A1");
  // Nothing computed: the object keeps what it had.
  v.UnitPrice1 = 300;
  // Had this sender been computed, the new price of 300 would have moved the margin to 200. It
  // stays at 100, so the values are not written back when the answer is false.
  EXPECT_FALSE(CalculateItemPrices(*db_, v, "Description", false));
  EXPECT_NEAR(v.Margin1, 100, 1e-9);
  EXPECT_EQ(v.Margin2, 7);
  EXPECT_THROW(CalculateItemPrices(*db_, v, "NoSuchField", false), Exception);
}

TEST_F(ItemPriceCalc, AnItemRecordIsComputedInPlace) {
  // The record must reach the end of its furthest field, so its length is the largest sum of
  // offset and size, whatever order the fields are listed in.
  size_t length = 0;
  for (int i = 0; i < o().Count(); ++i)
    length = std::max(length, static_cast<size_t>(o().Fields(i)->RecOffset() + o().Fields(i)->DataSize()));
  o().CostPrice->SetAsFloat(100);
  o().UnitPrice1->SetAsFloat(200);
  std::vector<uint8_t> rec(length);
  AssignFieldsValues(o(), rec.data());
  // Floating fields are stored as they are in memory.
  auto read = [&](TzvField* f) {
    double value = 0;
    std::memcpy(&value, rec.data() + f->RecOffset(), sizeof value);
    return value;
  };
  ASSERT_TRUE(CalculateItemPrices(*db_, rec, o().UnitPrice1->RecOffset(), false));
  EXPECT_NEAR(read(o().UnitPrice1WithTax), 248, 1e-9);
  EXPECT_NEAR(read(o().Margin1), 100, 1e-9);
  o().ProfitRatio2->SetAsFloat(30);
  // Refills the record from the card, which drops what the call above computed in it and brings in
  // the typed profit ratio. The expected price is 100 * 1.30 = 130.
  AssignFieldsValues(o(), rec.data());
  ASSERT_TRUE(CalculateItemPrices(*db_, rec, "ProfitRatio2", false));
  EXPECT_NEAR(read(o().UnitPrice2), 130, 1e-9);
  // No field starts at the offset: nothing is computed, the record stays as it was.
  const std::vector<uint8_t> before = rec;
  // One byte further on lies inside the field and not at its start, and only an exact start names
  // a field.
  EXPECT_FALSE(CalculateItemPrices(*db_, rec, o().UnitPrice1->RecOffset() + 1, false));
  EXPECT_EQ(rec, before);
  EXPECT_THROW(CalculateItemPrices(*db_, rec, "NoSuchField", false), Exception);
  // One byte less cuts into the last field, so the record is refused by its length although the
  // sender's offset is a valid one.
  std::vector<uint8_t> shorter(rec.begin(), rec.end() - 1);
  EXPECT_THROW(CalculateItemPrices(*db_, shorter, o().UnitPrice1->RecOffset(), false), Exception);
}

}  // namespace
}  // namespace zv::testing
