// The payer's share of an item: rules by customer or payer group and by item, item group or
// discount group, valid up to their dates and of the kinds the key asks for, amounts before
// percents, and the payer group's share when no rule applies.
#include "tables/ar/ar_payer_shares.h"

#include <gtest/gtest.h>

#include "foundation/packed_dates.h"
#include "tables/ar/ar_reference.h"
#include "tables/in/payer_shares.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

const uint32_t kSale = PackDate(2026, 6, 15);

class PayerShares : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Item("A1", [](InItemObject& o) {
      o.Group->SetAsString("G1");
      o.DiscountGroupId->SetAsString("D1");
    });
    Write<_TTableARPayerGroup>([](ARPayerGroupObject& o) {
      o.GroupId->SetAsString("PG");
      o.PayerSharePercent->SetAsFloat(40);
    });
    Payer("100", "", "");      // no payer
    Payer("200", "900", "");   // a payer without a group
    Payer("300", "900", "PG");
  }
  void Payer(const char* number, const char* payer, const char* group) {
    Write<_TTableARCustomer>([&](ARCustomerObject& o) {
      o.Number->SetAsString(number);
      o.PayerNumber->SetAsString(payer);
      o.PayerGroup->SetAsString(group);
    });
  }
  void Rule(int32_t customerKind, const char* who, int32_t itemKind, const char* what, uint32_t to, double percent,
            double amount = 0, bool keyOnCustomer = false) {
    Write<_TTableInPayerShare>([&](INPayerShareObject& o) {
      o.CustomerPriceType->SetAsInteger(customerKind);
      (customerKind == 0 || keyOnCustomer ? o.Customer : o.CustomerPayerGroup)->SetAsString(who);
      o.ItemPriceType->SetAsInteger(itemKind);
      if (itemKind == 0) o.Item->SetAsString(what);
      if (itemKind == 1) o.ItemGroup->SetAsString(what);
      if (itemKind == 2) o.DiscountGroupId->SetAsString(what);
      o.ToDate->SetAsDate(to);
      o.PayerSharePercent->SetAsFloat(percent);
      o.PayerShareAmount->SetAsFloat(amount);
    });
  }
  double Share(const char* customer, bool& amount) { return ARPayerShareByPercent(*db_, customer, "A1", kSale, amount); }
};

TEST_F(PayerShares, WithoutRulesThePayerGroupDecides) {
  bool amount = true;
  EXPECT_EQ(Share("100", amount), 0);
  EXPECT_FALSE(amount);
  EXPECT_EQ(Share("200", amount), 100);
  EXPECT_EQ(Share("300", amount), 40);
  EXPECT_EQ(Share("999", amount), 0);
}

TEST_F(PayerShares, RulesByTheirKeysDatesAndKinds) {
  const uint32_t later = PackDate(2026, 12, 31);
  Rule(0, "100", 0, "A1", PackDate(2026, 6, 14), 70);  // ended the day before the sale
  Rule(0, "100", 0, "A1", later, 60);
  Rule(1, "100", 0, "A1", later, 55, 0, true);          // customer key, payer-group kind
  Rule(0, "200", 1, "G1", later, 30);                   // by item group
  Rule(1, "PG", 1, "G1", later, 0, 250);                // an amount, by payer group and item group
  Rule(0, "100", 2, "D1", later, 20);
  bool amount = true;
  EXPECT_EQ(Share("100", amount), 60);
  EXPECT_FALSE(amount);
  EXPECT_EQ(Share("200", amount), 30);
  EXPECT_EQ(Share("300", amount), 250);
  EXPECT_TRUE(amount);
}

TEST_F(PayerShares, ARuleOfTheWrongKindGivesNothingAndTheSearchGoesOn) {
  Rule(1, "100", 0, "A1", PackDate(2026, 12, 31), 55, 0, true);
  Rule(0, "100", 2, "D1", PackDate(2026, 12, 31), 20);
  bool amount = false;
  EXPECT_EQ(Share("100", amount), 20);
}

}  // namespace
}  // namespace zv::testing
