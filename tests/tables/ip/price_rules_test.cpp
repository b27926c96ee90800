// The price and discount rule tables: their validation, coupon codes unique over both tables,
// the special price's price with VAT, the cascade of a rule's quantity steps and the step check.
#include "tables/ip/price_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "foundation/packed_dates.h"
#include "tables/in/item_groups.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv::testing {
namespace {

// Posts rules that break one condition at a time and compares the refusal with the expected words,
// then checks what a stored rule brings with it: computed columns, the price with VAT and the
// removal of its quantity steps. PostNew gives back the refusal text, empty when the row was
// stored, and suits the validation tests; Write stores a row expected to be valid and returns the
// number that ties steps to their rule. The rows from SetUp are what the cases count as existing:
// customer 100, item A1, discount group D1 and VAT code S at 24 %.
class PriceRules : public PricingTest {
protected:
  // The base SetUp runs first because the calls after it already write rows. The cost price 200
  // and the name Kaffi are read back in NameCostAndMarginColumns.
  void SetUp() override {
    PricingTest::SetUp();
    VatCode("S", 24);
    Item("A1", [](InItemObject& o) {
      o.Description->SetAsString("Kaffi");
      o.CostPrice->SetAsFloat(200);
    });
    Customer("100", "", 0);
    Write<_TTableInDiscGroups>([](InDiscountGroupObject& o) { o.GroupId->SetAsString("D1"); });
  }
  // A rule for everyone and everything, valid through today. It fills what validation demands, so
  // a case can spoil one field and be refused for that field alone.
  static void ForAll(InPriceDiscountObject& o) {
    o.Customer->SetAsString("*");
    o.Item->SetAsString("*");
    o.ToDate->SetAsDate(MachineDate());
  }
  // The type tells which rule table the number belongs to. The number alone is not enough, since a
  // special price and a discount rule can have the same one. The value 80 is fixed because these
  // tests look at a step's key, not at its effect.
  int32_t Step(int32_t type, int32_t rule, double quantity) {
    return Write<_TTableInQuantityDiscount>([&](InQuantityDiscountObject& o) {
      o.TypeOfQuantityDiscount->SetAsInteger(type);
      o.DiscountSpecialPriceId->SetAsInteger(rule);
      o.Quantity->SetAsFloat(quantity);
      o.Discount->SetAsFloat(80);
    });
  }
  int StepCount(int32_t type, int32_t rule) {
    _TTableInQuantityDiscount t(db_.get());
    t.Open();
    t.SetIndexNumber(price_rule_index::QuantityStep);
    // Both ends of the range are the same type and rule, and quantity is left out, so the walk
    // meets the rule's steps whatever their quantity.
    t.SetRange({Variant(type), Variant(rule)}, {Variant(type), Variant(rule)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

// The percent is tried on both sides of its upper limit, 100 stored and 100.5 refused, and just
// below zero. Messages are compared as fragments, so wording around them may change.
TEST_F(PriceRules, DiscountRuleValidation) {
  struct Case {
    const char* What;
    std::function<void(InPriceDiscountObject&)> Fill;
    const char* Message;  // empty: stored
  };
  const Case cases[] = {
      {"100 %", [](InPriceDiscountObject& o) { o.DiscountPercent->SetAsFloat(100); }, ""},
      {"100.5 %", [](InPriceDiscountObject& o) { o.DiscountPercent->SetAsFloat(100.5); }, "stærri en 100"},
      {"-0.01 %", [](InPriceDiscountObject& o) { o.DiscountPercent->SetAsFloat(-0.01); }, "negatíf"},
      {"no date", [](InPriceDiscountObject& o) { o.ToDate->SetAsDate(0); }, "Gildir til dagsetningu má ekki vanta."},
      {"existing customer", [](InPriceDiscountObject& o) { o.Customer->SetAsString("100"); }, ""},
      {"unknown customer", [](InPriceDiscountObject& o) { o.Customer->SetAsString("404"); },
       "Skuldunauturinn \"404\" er ekki til"},
      {"no customer", [](InPriceDiscountObject& o) { o.Customer->SetAsString(""); }, "fylla út skuldunaut"},
      {"group pattern",
       [](InPriceDiscountObject& o) {
         // Type 1 moves the check from Customer to CustomerGroup. A* is stored as a pattern though
         // this test writes no customer group, while ZZ in the next case has no star and must
         // exist.
         o.CustomerPriceType->SetAsInteger(1);
         o.CustomerGroup->SetAsString("A*");
       },
       ""},
      {"unknown group",
       [](InPriceDiscountObject& o) {
         o.CustomerPriceType->SetAsInteger(1);
         o.CustomerGroup->SetAsString("ZZ");
       },
       "Skuldunautaflokkurinn \"ZZ\" er ekki til"},
      {"existing item", [](InPriceDiscountObject& o) { o.Item->SetAsString("A1"); }, ""},
      {"unknown item", [](InPriceDiscountObject& o) { o.Item->SetAsString("NOPE"); },
       "Vörunúmerið \"NOPE\" er ekki til"},
      {"item group pattern",
       [](InPriceDiscountObject& o) {
         // On the item side too, type 1 makes the group the field that counts, and 9* passes as a
         // pattern without such a group being written here.
         o.ItemPriceType->SetAsInteger(1);
         o.ItemGroup->SetAsString("9*");
       },
       ""},
      {"existing discount group",
       [](InPriceDiscountObject& o) {
         // Type 2 looks up DiscountGroupId, so this case depends on the D1 row from SetUp.
         o.ItemPriceType->SetAsInteger(2);
         o.DiscountGroupId->SetAsString("D1");
       },
       ""},
      {"unknown discount group",
       [](InPriceDiscountObject& o) {
         o.ItemPriceType->SetAsInteger(2);
         o.DiscountGroupId->SetAsString("D9");
       },
       "Afsláttarflokkurinn \"D9\" er ekki til"},
      {"empty extra group", [](InPriceDiscountObject& o) { o.ItemPriceType->SetAsInteger(3); }, "fylla út"},
  };
  _TTableInPriceDiscount t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    const std::string message = PostNew(t, [&](InPriceDiscountObject& o) {
      // ForAll goes first so that Fill can overwrite its values; the other way round its stars
      // would replace the customer or item under test.
      ForAll(o);
      c.Fill(o);
    });
    // An empty expectation needs equality: any text contains the empty string, so a refusal would
    // pass as a match.
    if (*c.Message == 0) EXPECT_EQ(message, "") << c.What;
    else EXPECT_TRUE(Contains(message, c.Message)) << c.What << ": " << message;
  }
}

// A price of zero and an empty currency are both accepted. The last case has a valid price of 10,
// so its refusal can come from the currency alone.
TEST_F(PriceRules, SpecialPriceValidation) {
  struct Case {
    double Price;
    const char* Currency;
    const char* Message;
  };
  const Case cases[] = {
      {0, "", ""},
      {-1, "", "Verð án VSK má ekki vera negatíft."},
      {10, "XXX", "Gjaldmiðillinn XXX er ekki til"},
  };
  _TTableInSpecialPrice t(db_.get());
  t.Open();
  for (const Case& c : cases) {
    const std::string message = PostNew(t, [&](InSpecialPriceObject& o) {
      o.Customer->SetAsString("100");
      o.Item->SetAsString("A1");
      o.Price->SetAsFloat(c.Price);
      o.CurrencyCode->SetAsString(c.Currency);
      o.ToDate->SetAsDate(MachineDate());
    });
    if (*c.Message == 0) EXPECT_EQ(message, "") << c.Price;
    else EXPECT_TRUE(Contains(message, c.Message)) << c.Price << ": " << message;
  }
}

TEST_F(PriceRules, ACouponCodeBelongsToOneRuleOfBothTables) {
  auto coupon = [](const char* code) {
    // The pointer is captured by value because the returned lambda runs after coupon() has ended.
    // The auto& parameter lets one fill serve both rule objects, which are different types.
    return [code](auto& o) {
      o.CustomerPriceType->SetAsInteger(2);
      o.CouponCode->SetAsString(code);
      o.Item->SetAsString("*");
      o.ToDate->SetAsDate(MachineDate());
    };
  };
  _TTableInPriceDiscount discounts(db_.get());
  discounts.Open();
  _TTableInSpecialPrice specials(db_.get());
  specials.Open();
  ASSERT_EQ(PostNew(discounts, coupon("SUMAR")), "");
  EXPECT_TRUE(Contains(PostNew(specials, coupon("SUMAR")), "Afsláttarkóðinn \"SUMAR\" er nú til"));
  EXPECT_TRUE(Contains(PostNew(discounts, coupon("SUMAR")), "er nú til"));
  ASSERT_EQ(PostNew(specials, coupon("VETUR")), "");
  // The rule itself keeps its code, and may change it to one not in use.
  discounts.First();
  // Validate is called on the row in edit without posting, so one edit can try three codes in
  // turn: its own SUMAR, the unused HAUST, and VETUR from the other table.
  discounts.Edit();
  EXPECT_NO_THROW(discounts.Validate(nullptr));
  discounts.Obj().CouponCode->SetAsString("HAUST");
  EXPECT_NO_THROW(discounts.Validate(nullptr));
  // A special price with the same RecordId holds this code: still another rule's.
  ASSERT_EQ(specials.Obj().RecordId->AsInteger(), discounts.Obj().RecordId->AsInteger());
  // A check that left out its own row by RecordId alone would take the special price for the rule
  // being edited and let VETUR through; the table has to count as well.
  discounts.Obj().CouponCode->SetAsString("VETUR");
  EXPECT_THROW(discounts.Validate(nullptr), EzvDatabaseError);
  discounts.Cancel();
}

// Rows written past validation, so one code may sit in both tables: the discount rule answers.
TEST_F(PriceRules, ACouponCodeFindsItsRuleDiscountsFirst) {
  const auto add = [&](int32_t tableId, const char* code) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    t.FieldByNameZv("CustomerPriceType")->SetAsInteger(2);
    t.FieldByNameZv("CouponCode")->SetAsString(code);
    t.Post();
    // Read after Post, from the row just stored, so that it is the number the lookup should
    // return.
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  // This extra row moves the special prices one number ahead: BÁÐIR becomes the second there but
  // the first among the discounts. Without it both rows would have the same number, and which
  // table answered could not be seen.
  add(IDTABLEINSPECIALPRICE, "VOR");
  const int32_t special = add(IDTABLEINSPECIALPRICE, "BÁÐIR");
  const int32_t discount = add(IDTABLEINPRICEDISCOUNT, "BÁÐIR");
  ASSERT_NE(special, discount);
  EXPECT_EQ(DiscountCouponCodeRecordID(*db_, "BÁÐIR"), discount);
  EXPECT_EQ(DiscountCouponCodeRecordID(*db_, "VOR"), special - 1);
  EXPECT_EQ(DiscountCouponCodeRecordID(*db_, "ENGINN"), 0);
}

TEST_F(PriceRules, ASpecialPriceKeepsItsPriceWithVatInStep) {
  _TTableInSpecialPrice t(db_.get());
  t.Open();
  t.Insert();
  InSpecialPriceObject& o = t.Obj();
  TzvField* withTax = t.FieldByNameZv("PriceWithTax");
  ASSERT_NE(withTax, nullptr);
  // The item comes before the price because its VAT code supplies the rate: 100 * 1.24 = 124.
  o.Item->SetAsString("A1");
  o.Price->SetAsFloat(100);
  EXPECT_EQ(withTax->AsFloat(), 124);
  // The tie works both ways: 248 / 1.24 = 200 is written back to Price.
  withTax->SetAsFloat(248);
  EXPECT_NEAR(o.Price->AsFloat(), 200, 1e-9);
  // Switching to an item group empties Item, and the VAT rate goes with it, so the price with VAT
  // becomes equal to Price.
  o.ItemPriceType->SetAsInteger(1);
  EXPECT_EQ(o.Item->AsString(), "");
  EXPECT_EQ(withTax->AsFloat(), o.Price->AsFloat());
  t.Cancel();
}

TEST_F(PriceRules, NameCostAndMarginColumns) {
  Write<_TTableInSpecialPrice>([](InSpecialPriceObject& o) {
    o.Customer->SetAsString("*");
    o.Item->SetAsString("A1");
    o.Price->SetAsFloat(250);
    o.ToDate->SetAsDate(MachineDate());
  });
  Write<_TTableInPriceDiscount>([](InPriceDiscountObject& o) {
    o.Customer->SetAsString("100");
    o.Item->SetAsString("*");
    o.ToDate->SetAsDate(MachineDate());
  });
  _TTableInSpecialPrice specials(db_.get());
  specials.Open();
  specials.First();
  EXPECT_EQ(specials.FieldByNameZv("CustomerName")->AsString(), "Allir skuldunautar");
  EXPECT_EQ(specials.FieldByNameZv("ItemDescription")->AsString(), "Kaffi");
  EXPECT_EQ(specials.FieldByNameZv("CostPrice")->AsFloat(), 200);
  // The margin is a share of the price, not of the cost: (250 - 200) / 250 = 20 %, where a share
  // of the cost would be 25 %.
  EXPECT_EQ(specials.FieldByNameZv("MarginPercent")->AsFloat(), 20);
  _TTableInPriceDiscount discounts(db_.get());
  discounts.Open();
  discounts.First();
  EXPECT_EQ(discounts.FieldByNameZv("ItemDescription")->AsString(), "Öll vörunúmer");
}

TEST_F(PriceRules, DeletingARuleTakesOnlyItsOwnSteps) {
  const int32_t special = Write<_TTableInSpecialPrice>([](InSpecialPriceObject& o) {
    o.Customer->SetAsString("100");
    o.Item->SetAsString("A1");
    o.ToDate->SetAsDate(MachineDate());
  });
  const int32_t discount = Write<_TTableInPriceDiscount>(ForAll);
  ASSERT_EQ(special, discount);  // the two tables number their rules alike
  // Three steps show that the delete goes on past the first. Quantity 10 is also in the discount
  // rule's step, so those two keys differ in type alone.
  for (double q : {5.0, 10.0, 20.0}) Step(_cbInSpecialPrice, special, q);
  Step(_cbInPriceDiscount, discount, 10);
  _TTableInSpecialPrice t(db_.get());
  t.Open();
  t.First();
  t.Delete();
  EXPECT_EQ(StepCount(_cbInSpecialPrice, special), 0);
  EXPECT_EQ(StepCount(_cbInPriceDiscount, discount), 1);
}

// No rule number 1 is written, so the step check is seen to work on type, rule number and quantity
// without needing the rule itself.
TEST_F(PriceRules, AQuantityStepIsOnePerRuleAndQuantity) {
  Step(_cbInSpecialPrice, 1, 10);
  _TTableInQuantityDiscount t(db_.get());
  t.Open();
  auto step = [](int32_t type, double quantity) {
    return [=](InQuantityDiscountObject& o) {
      o.TypeOfQuantityDiscount->SetAsInteger(type);
      o.DiscountSpecialPriceId->SetAsInteger(1);
      o.Quantity->SetAsFloat(quantity);
    };
  };
  EXPECT_TRUE(Contains(PostNew(t, step(_cbInSpecialPrice, 10)), "Það er nú þegar til færsla með magninu"));
  EXPECT_EQ(PostNew(t, step(_cbInSpecialPrice, 11)), "");
  // Same rule number and quantity as the first step, but for the other rule table, so the key is a
  // new one.
  EXPECT_EQ(PostNew(t, step(_cbInPriceDiscount, 10)), "");
  // A stored step saved again with its quantity unchanged is no duplicate of itself.
  t.SetIndexNumber(price_rule_index::QuantityStep);
  t.First();
  t.Edit();
  // Discount is outside the key, so the edited row keeps the type, rule and quantity it was stored
  // with.
  t.Obj().Discount->SetAsFloat(75);
  EXPECT_NO_THROW(t.Validate(nullptr));
  t.Post();
}

}  // namespace
}  // namespace zv::testing
