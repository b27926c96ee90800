// The price and discount search on a small company: the order of the probes with and without
// discount groups first, special prices with their quantity steps and currencies, discount rules
// and mark-ups, the closing steps, the proposition price, fee items, and the minimum margin.
#include "tables/ip/price_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/in/item_queries.h"
#include "tables/ip/price_rules.h"
#include "tables/so/so_min_margin.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv::testing {
namespace {

// Runs the searches on fixed dates, so the outcome does not hang on the day of the run. A test
// writes rules with Special, Discount and Step, changes the item with EditItem, fills a
// TzvPriceQuery with what the sales line holds, and calls Search. The answer comes in two parts:
// the return value names the source of the price, and the query itself receives the new price and
// discount. A query is therefore built afresh before a search. The numbered settings are set in
// the loops, ahead of the search they steer.
const uint32_t kSale = PackDate(2026, 6, 15);
const uint32_t kValid = PackDate(2026, 12, 31);

// Customer 100 has neither group nor discount, 200 is in group A, and 300 has 12 % of its own, so
// the choice of customer decides which steps a search can reach. Item A1 costs 200 and belongs to
// both item group G1 and discount group D1.
class PriceSearch : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    VatCode("S", 24);
    Customer("100", "", 0);
    Customer("200", "A", 0);
    Customer("300", "", 12);
    Item("A1", [](InItemObject& o) {
      o.CostPrice->SetAsFloat(200);
      o.Group->SetAsString("G1");
      o.DiscountGroupId->SetAsString("D1");
    });
  }
  // Both permissions are on, so a rule that wins gives the plain _cbSpecial unless a test takes
  // one away. The returned number is what Step needs.
  int32_t Special(const char* customer, const char* item, double price,
                  std::function<void(InSpecialPriceObject&)> more = nullptr) {
    return Write<_TTableInSpecialPrice>([&](InSpecialPriceObject& o) {
      o.Customer->SetAsString(customer);
      o.Item->SetAsString(item);
      o.Price->SetAsFloat(price);
      o.ToDate->SetAsDate(kValid);
      o.AllowDiscount->SetAsBoolean(true);
      o.AllowPriceChange->SetAsBoolean(true);
      // Runs last so that a test can overwrite the defaults, as ByItemGroup does when it clears
      // Item.
      if (more) more(o);
    });
  }
  int32_t Discount(const char* customer, const char* item, double percent,
                   std::function<void(InPriceDiscountObject&)> more = nullptr) {
    return Write<_TTableInPriceDiscount>([&](InPriceDiscountObject& o) {
      o.Customer->SetAsString(customer);
      o.Item->SetAsString(item);
      o.DiscountPercent->SetAsFloat(percent);
      o.ToDate->SetAsDate(kValid);
      o.AllowDiscount->SetAsBoolean(true);
      o.AllowPriceChange->SetAsBoolean(true);
      if (more) more(o);
    });
  }
  // What value means depends on the type: for a special price it is the price that replaces the
  // rule's, for a discount rule it is percent added to the rule's own.
  void Step(int32_t type, int32_t rule, double quantity, double value) {
    Write<_TTableInQuantityDiscount>([&](InQuantityDiscountObject& o) {
      o.TypeOfQuantityDiscount->SetAsInteger(type);
      o.DiscountSpecialPriceId->SetAsInteger(rule);
      o.Quantity->SetAsFloat(quantity);
      o.Discount->SetAsFloat(value);
    });
  }
  // ASSERT_TRUE needs a function returning void, which this is; a missing item ends the helper
  // before Edit can touch some other row.
  void EditItem(const char* code, std::function<void(InItemObject&)> change) {
    _TTableINItems t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(std::string(code))}));
    t.Edit();
    change(t.Obj());
    t.Post();
  }
  // The line's discount and the head discount are separate inputs, since the search treats them
  // differently. The factor 1.24 matches VAT code S, so 500 goes in with 620.
  TzvPriceQuery Query(const char* customer, double quantity, double price = 500, double discount = 0,
                      double head = 0) {
    TzvPriceQuery q;
    q.Customer = customer;
    q.Item = "A1";
    q.Date = kSale;
    q.Quantity = quantity;
    q.UnitPrice = price;
    q.UnitPriceWithTax = price * 1.24;
    q.DiscountPerCent = discount;
    q.SoHeadDiscount = head;
    return q;
  }
  TComboBox_PriceFromType Search(TzvPriceQuery& q) { return SOGetPricesOrDiscount(*db_, q); }
};

// Generic, so that it fits both rule objects. Item is emptied because the rule is to match through
// ItemGroup.
auto ByItemGroup = [](auto& o) {
  o.ItemPriceType->SetAsInteger(1);
  o.Item->Clear();
  o.ItemGroup->SetAsString("G1");
};
auto ByDiscountGroup = [](auto& o) {
  o.ItemPriceType->SetAsInteger(2);
  o.Item->Clear();
  o.DiscountGroupId->SetAsString("D1");
};

TEST_F(PriceSearch, DiscountGroupsFirstChangesWhichGroupRuleWins) {
  // Both special prices match customer 100 and item A1, so the price tells which was tried first:
  // 90 for the item group, 80 for the discount group.
  Special("*", "", 90, ByItemGroup);
  Special("*", "", 80, ByDiscountGroup);
  Discount("200", "", 10, ByItemGroup);
  Discount("200", "", 20, ByDiscountGroup);
  struct Case {
    int32_t Setting;
    const char* Customer;
    double Price, Discount;
    TComboBox_PriceFromType Result;
  };
  const Case cases[] = {
      {0, "100", 90, 0, _cbSpecial},
      {1, "100", 80, 0, _cbSpecial},
  };
  for (const Case& c : cases) {
    // With 0 the item group's rule is met first, with 1 the discount group's.
    db_->SetGeCtrlNumber(24933, c.Setting);
    TzvPriceQuery q = Query(c.Customer, 1);
    EXPECT_EQ(Search(q), c.Result) << c.Setting;
    EXPECT_EQ(q.UnitPrice, c.Price) << c.Setting;
  }
}

TEST_F(PriceSearch, DiscountRuleOrderByCustomerGroupAndSetting) {
  // Customer 200 is in group A. Rules by the group for the item group and for the discount
  // group; P11 comes before P13 unless discount groups go first.
  auto groupA = [](InPriceDiscountObject& o) {
    o.CustomerPriceType->SetAsInteger(1);
    o.Customer->Clear();
    o.CustomerGroup->SetAsString("A");
  };
  // Two fills are combined, one for the customer side and one for the item side; they set
  // different fields.
  Discount("", "", 10, [&](InPriceDiscountObject& o) { groupA(o); ByItemGroup(o); });
  Discount("", "", 20, [&](InPriceDiscountObject& o) { groupA(o); ByDiscountGroup(o); });
  for (auto [setting, percent] : {std::pair{0, 10.0}, std::pair{1, 20.0}}) {
    db_->SetGeCtrlNumber(24933, setting);
    TzvPriceQuery q = Query("200", 1);
    EXPECT_EQ(Search(q), _cbDiscount) << setting;
    EXPECT_EQ(q.DiscountPerCent, percent) << setting;
    // A customer outside group A gets neither.
    TzvPriceQuery other = Query("100", 1);
    EXPECT_EQ(Search(other), _cbItemItSelf) << setting;
    EXPECT_EQ(other.DiscountPerCent, 0) << setting;
  }
}

// A step takes effect above its quantity, not at it: with a step at 10, ten pieces still cost 100
// and eleven cost 80.
TEST_F(PriceSearch, SpecialPriceStepsAndCurrencies) {
  const int32_t local = Special("100", "A1", 100);
  Step(_cbInSpecialPrice, local, 10, 80);
  const int32_t euro = Special("300", "A1", 100, [](InSpecialPriceObject& o) { o.CurrencyCode->SetAsString("EUR"); });
  Step(_cbInSpecialPrice, euro, 10, 80);
  struct Case {
    const char* Customer;
    double Quantity, Exchange, Price;
  };
  const Case cases[] = {
      {"100", 1, 1, 100}, {"100", 10, 1, 100}, {"100", 11, 1, 80},
      {"300", 1, 0, 100},      // a rate of 0 is taken as 1
      {"300", 1, 150, 15000},
      {"300", 11, 150, 12000},  // the step is in the rule's currency too
  };
  for (const Case& c : cases) {
    TzvPriceQuery q = Query(c.Customer, c.Quantity);
    // The rule's price is multiplied by this rate: 100 * 150 = 15000, and past the step 80 * 150 =
    // 12000.
    q.Exchange = c.Exchange;
    EXPECT_EQ(Search(q), _cbSpecial) << c.Customer << " " << c.Quantity;
    EXPECT_NEAR(q.UnitPrice, c.Price, 1e-9) << c.Customer << " " << c.Quantity << " " << c.Exchange;
    // The price with VAT must follow the converted price, 15000 and not 100.
    EXPECT_EQ(q.UnitPriceWithTax, ItemUnitPriceWithTax(*db_, c.Price, "S", kSale)) << c.Customer << " " << c.Quantity;
  }
}

TEST_F(PriceSearch, ASpecialPriceOfZeroIsPassedOverAndLeavesTheLinesPrice) {
  // A zero price counts as no hit: 500, 620 with VAT and the line's 5 % come out as they went in.
  Special("100", "A1", 0);
  TzvPriceQuery q = Query("100", 1, 500, 5);
  EXPECT_EQ(Search(q), _cbItemItSelf);
  EXPECT_EQ(q.UnitPrice, 500);
  EXPECT_EQ(q.UnitPriceWithTax, 620);
  EXPECT_EQ(q.DiscountPerCent, 5);
  // A wider rule is added while the zero one stays, which shows that the search goes on past it. A
  // special price that does apply also removes the line's 5 %.
  Special("*", "A1", 90);
  q = Query("100", 1, 500, 5);
  EXPECT_EQ(Search(q), _cbSpecial);
  EXPECT_EQ(q.UnitPrice, 90);
  EXPECT_EQ(q.DiscountPerCent, 0);
}

// An item that forbids discounts does not stop a special price that allows them. When both forbid,
// the result is _cbItemNoDiscountAllowed. The 7 % on the line is gone in all the cases.
TEST_F(PriceSearch, SpecialPriceLocksAndItemsWithoutDiscount) {
  struct Case {
    bool AllowDiscount, AllowPriceChange, ItemAllowsDiscount;
    TComboBox_PriceFromType Result;
  };
  const Case cases[] = {
      {true, true, true, _cbSpecial},
      {true, false, true, _cbSpecialLockPrice},
      {false, true, true, _cbSpecialLockDiscount},
      {false, false, true, _cbSpecialLockPriceAndDiscount},
      {true, true, false, _cbSpecial},
      {false, true, false, _cbItemNoDiscountAllowed},
  };
  const int32_t rule = Special("100", "A1", 100);
  for (const Case& c : cases) {
    _TTableInSpecialPrice t(db_.get());
    t.Open();
    // Index 0 finds the rule by the number that Special returned.
    t.SetIndexNumber(0);
    ASSERT_TRUE(t.Findkey({Variant(rule)}));
    t.Edit();
    t.Obj().AllowDiscount->SetAsBoolean(c.AllowDiscount);
    t.Obj().AllowPriceChange->SetAsBoolean(c.AllowPriceChange);
    t.Post();
    EditItem("A1", [&](InItemObject& o) { o.AllowDiscount->SetAsBoolean(c.ItemAllowsDiscount); });
    TzvPriceQuery q = Query("100", 1, 500, 7);
    EXPECT_EQ(Search(q), c.Result) << c.AllowDiscount << c.AllowPriceChange << c.ItemAllowsDiscount;
    EXPECT_EQ(q.DiscountPerCent, 0);
  }
}

TEST_F(PriceSearch, DiscountRulesStepsHeadDiscountAndMarkUp) {
  const int32_t rule = Discount("100", "A1", 10);
  // Quantity 6 is past the step at 5, so the line gets 10 + 5 = 15 %; quantity 1 stays at 10 %.
  Step(_cbInPriceDiscount, rule, 5, 5);
  // UnitPriceType 1 turns the percent into a mark-up on cost: 200 * 1.25 = 250, with no discount.
  // That is why it also applies when the item allows no discount.
  Discount("200", "A1", 25, [](InPriceDiscountObject& o) { o.UnitPriceType->SetAsInteger(1); });
  struct Case {
    const char* What;
    const char* Customer;
    double Quantity, Discount, Head;
    bool ItemAllowsDiscount;
    TComboBox_PriceFromType Result;
    double Price, DiscountOut;
  };
  const Case cases[] = {
      {"rule", "100", 1, 0, 0, true, _cbDiscount, 500, 10},
      {"rule and step", "100", 6, 0, 0, true, _cbDiscount, 500, 15},
      {"larger head discount stays", "100", 1, 15, 15, true, _cbDiscount, 500, 15},
      {"mark-up on cost", "200", 1, 0, 0, true, _cbMarkUpFromCostPrice, 250, 0},
      {"mark-up without item discount", "200", 1, 0, 0, false, _cbMarkUpFromCostPrice, 250, 0},
      {"rule passed over without item discount", "100", 1, 0, 0, false, _cbItemNoDiscountAllowed, 500, 0},
  };
  for (const Case& c : cases) {
    EditItem("A1", [&](InItemObject& o) { o.AllowDiscount->SetAsBoolean(c.ItemAllowsDiscount); });
    // In the head discount case 15 % is on both the line and the head. It is more than the rule's
    // 10 %, so it stays, though the result is still _cbDiscount.
    TzvPriceQuery q = Query(c.Customer, c.Quantity, 500, c.Discount, c.Head);
    EXPECT_EQ(Search(q), c.Result) << c.What;
    EXPECT_NEAR(q.UnitPrice, c.Price, 1e-9) << c.What;
    EXPECT_NEAR(q.DiscountPerCent, c.DiscountOut, 1e-9) << c.What;
  }
}

TEST_F(PriceSearch, ADiscountRuleIsFinalWhenTheSettingSaysSo) {
  // Customer 300 has 12 % against the rule's 10 %, so the two endings differ. With setting 170 at
  // 0 the search goes on to the customer's discount and ends at 12; at 1 it stops at the rule's
  // 10.
  Discount("300", "A1", 10);
  for (auto [setting, percent, result] :
       {std::tuple{0, 12.0, _cbCustomerDiscount}, std::tuple{1, 10.0, _cbDiscount}}) {
    db_->SetGeCtrlNumber(170, setting);
    TzvPriceQuery q = Query("300", 1, 500, 0, 12);
    EXPECT_EQ(Search(q), result) << setting;
    EXPECT_EQ(q.DiscountPerCent, percent) << setting;
  }
}

// No rules are written, so the item's and customer's own terms decide. Unlike a quantity step, the
// item's discount already holds at its quantity: 4 pieces give 0 and 10 give 5 %. For customer 300
// the head discount prevails: 8 stays 8 and 0 stays 0, although the customer has 12.
TEST_F(PriceSearch, ClosingStepsItemAndCustomerDiscounts) {
  struct Case {
    const char* What;
    const char* Customer;
    double ItemDiscount, DiscountQuantity, MaxDiscount, Quantity, Head;
    double Discount;
    TComboBox_PriceFromType Result;
  };
  const Case cases[] = {
      {"below the item's quantity", "100", 5, 10, 0, 4, 0, 0, _cbItemItSelf},
      {"at the item's quantity", "100", 5, 10, 0, 10, 0, 5, _cbItemDiscount},
      {"head below the customer's", "300", 0, 0, 0, 1, 8, 8, _cbSoHeadDisNotCustomers},
      {"head equal to the customer's", "300", 0, 0, 0, 1, 12, 12, _cbCustomerDiscount},
      {"no head discount", "300", 0, 0, 0, 1, 0, 0, _cbSoHeadDisNotCustomers},
      {"cut to the item's maximum", "300", 0, 0, 8, 1, 12, 8, _cbItemMaxAllowed},
  };
  for (const Case& c : cases) {
    // The three fields are written in each case so that nothing is left from the one before. A
    // maximum of 0 is no limit: 12 % stays 12, but is cut to 8 when the maximum is 8.
    EditItem("A1", [&](InItemObject& o) {
      o.Discount->SetAsFloat(c.ItemDiscount);
      o.DiscountQuantity->SetAsFloat(c.DiscountQuantity);
      o.MaxDiscountAllowed->SetAsFloat(c.MaxDiscount);
    });
    TzvPriceQuery q = Query(c.Customer, c.Quantity, 500, 0, c.Head);
    EXPECT_EQ(Search(q), c.Result) << c.What;
    EXPECT_EQ(q.DiscountPerCent, c.Discount) << c.What;
    EXPECT_EQ(q.UnitPrice, 500) << c.What;
  }
}

TEST_F(PriceSearch, PropositionPriceFeeItemsAndUnknownParties) {
  // This rule is there to be beaten. It shows in the first case, where the offer no longer
  // applies, and must not show for a valid offer or a fee item.
  Discount("100", "A1", 10);
  struct Case {
    const char* What;
    const char* Customer;
    const char* Item;
    int32_t ItemClass;
    uint32_t PropositionTo;
    double Head, Discount;
    TComboBox_PriceFromType Result;
    double Price, DiscountOut;
  };
  const Case cases[] = {
      {"offer ends on the sale's date", "100", "A1", 0, kSale, 0, 0, _cbDiscount, 500, 10},
      {"offer valid to the next day", "100", "A1", 0, IncDay(kSale, 1), 0, 0, _cbItemProposition, 100, 0},
      {"goods-fee item", "100", "A1", 5, 0, 0, 7, _cbItemItSelf, 500, 0},
      {"overnight-stay fee item", "100", "A1", 7, 0, 0, 7, _cbItemItSelf, 500, 0},
      {"unknown customer", "999", "A1", 0, 0, 10, 10, _cbSoHeadDiscount, 500, 10},
      {"unknown item", "100", "ZZ", 0, 0, 0, 7, _cbItemItSelf, 500, 7},
  };
  for (const Case& c : cases) {
    EditItem("A1", [&](InItemObject& o) {
      // Classes 5 and 7 keep the line's price of 500 but lose its 7 %, and the rule's 10 % is not
      // given instead.
      o.ItemClass->SetAsInteger(c.ItemClass);
      // The offer is kept with VAT, so the line gets 124 / 1.24 = 100.
      o.PropositionPrice->SetAsFloat(124);
      // The end date has to be later than the sale's date; an offer ending on that very day is
      // already over.
      o.PropositionDateTo->SetAsDate(c.PropositionTo);
    });
    TzvPriceQuery q = Query(c.Customer, 1, 500, c.Discount, c.Head);
    // An unknown item leaves the line's 7 % alone, while an unknown customer ends on the head
    // discount of 10 %.
    q.Item = c.Item;
    EXPECT_EQ(Search(q), c.Result) << c.What;
    EXPECT_NEAR(q.UnitPrice, c.Price, 1e-9) << c.What;
    EXPECT_EQ(q.DiscountPerCent, c.DiscountOut) << c.What;
  }
}

TEST_F(PriceSearch, MinimumMarginPassesOverExpiredRows) {
  auto row = [&](int type, const char* key, uint32_t to, double ratio, bool error) {
    Write<_TTableSOMinMarginRatio>([&](SoMinMarginRatioObject& o) {
      o.SalesPerson->SetAsString("S1");
      // The type decides which key field the next statement fills: item, item group, or otherwise
      // the discount group.
      o.ItemPriceType->SetAsInteger(type);
      (type == 0 ? o.ItemCode : type == 1 ? o.ItemGroup : o.DiscountGroupId)->SetAsString(key);
      o.ToDate->SetAsDate(to);
      o.MarginRatioPercent->SetAsFloat(ratio);
      o.ShowAsError->SetAsBoolean(error);
    });
  };
  // Starts as true, so the first call shows that the flag is cleared when the fallback ratio is
  // returned.
  bool showError = true;
  EXPECT_EQ(SOGetMinMarginRatio(*db_, "S1", "A1", kSale, 3, showError), 3);  // no rows at all
  EXPECT_FALSE(showError);
  // Expired the day before the sale, so its 30 is skipped, and the item group's 20 answers ahead
  // of the discount group's 10. The flag follows the row that answered.
  row(0, "A1", DecDay(kSale, 1), 30, true);
  row(1, "G1", kValid, 20, false);
  row(2, "D1", kValid, 10, true);
  EXPECT_EQ(SOGetMinMarginRatio(*db_, "S1", "A1", kSale, 3, showError), 20);
  EXPECT_FALSE(showError);
  // A row ending on the sale's date still counts, unlike an offer price. The item's own row goes
  // before the group rows, so 40 replaces 20 and the flag turns true.
  row(0, "A1", kSale, 40, true);
  EXPECT_EQ(SOGetMinMarginRatio(*db_, "S1", "A1", kSale, 3, showError), 40);
  EXPECT_TRUE(showError);
  // With no row for the sales person, or with an unknown item as in the next call, the caller's 3
  // comes back.
  EXPECT_EQ(SOGetMinMarginRatio(*db_, "S2", "A1", kSale, 3, showError), 3);
  EXPECT_EQ(SOGetMinMarginRatio(*db_, "S1", "ZZ", kSale, 3, showError), 3);
}

}  // namespace
}  // namespace zv::testing
