// Customer deposits: the date, payment kind and currency a deposit takes, and its rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_deposits.h"
#include "tables/so/so_payment_authorisations.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// Checks what a new customer deposit fills in by itself and what its post refuses. SetUp stores
// one customer, a salesperson, a payment mode and the local currency, so that a deposit naming
// them is complete; mode_ carries the mode's id to the tests. The first test sets fields and
// cancels without posting, since the effects come as a field is set. The second posts a deposit
// for each rule and compares the message.
class SoDepositsTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Customer("100", "", 0);
    Write<_TTableGeSalesPerson>([](GeSalesPersonObject& o) { o.Number->SetAsString("S1"); });
    _TTableSORUPaymentMode modes(db_.get());
    modes.Open();
    modes.Insert();
    modes.Obj().Description->SetAsString("Kort");
    modes.Obj().PaymentType->SetAsInteger(1);
    modes.Obj().CardIssuerType->SetAsInteger(3);
    modes.Post();
    // The id is read after the post; tests use it instead of assuming a number.
    mode_ = modes.Obj().PaymentTypeId->AsInteger();
    db_->SetGeCtrlNumber(2, 0);  // no departments unless a case asks
    // The local currency is one of the company's currencies.
    Write<_TTableCurrencyHead>([&](CurHeadObject& o) { o.CurrencyCode->SetAsString(LocalCurrency(*db_)); });
  }
  int32_t mode_ = 0;
};

TEST_F(SoDepositsTest, ADepositTakesItsDateKindAndCurrency) {
  _TTableSODeposits d(db_.get());
  d.Open();
  d.Insert();
  SODepositsObject& o = d.Obj();
  EXPECT_EQ(static_cast<uint32_t>(o.DepositDate->AsInteger()), MachineDate());
  o.PaymentTypeId->SetAsInteger(mode_);
  EXPECT_EQ(o.PaymentType->AsInteger(), 1);
  EXPECT_EQ(o.CardIssuerType->AsInteger(), 3);
  o.PaymentTypeId->SetAsInteger(999);  // a missing mode leaves the kind as it was
  EXPECT_EQ(o.PaymentType->AsInteger(), 1);
  const std::string local = LocalCurrency(*db_);
  // With an empty local currency the cleared case would prove nothing.
  ASSERT_FALSE(local.empty());
  struct Case {
    int32_t Currencies;  // setting 5
    const char* Field;
    std::string Value;
  };
  const Case cases[] = {
      {1, "CurrencyCode", [&] {
         std::string lower = local;
         // tolower needs a value in the range of unsigned char, so the cast comes first.
         for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return lower;
       }()},
      {1, "CurrencyCode", ""},                // cleared: the local currency
      {0, "DepositDate", "2026-01-02"},      // currencies off: the local currency
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(5, c.Currencies);
    // Each case starts from EUR at 150, so the local currency and the rate 1 can only come from
    // the change that follows.
    o.CurrencyCode->SetAsString("EUR");
    o.Exchange->SetAsFloat(150);
    // A new date brings the currency back to the local one while setting 5 is 0; in that case
    // Value serves the messages alone.
    if (std::string(c.Field) == "DepositDate")
      o.DepositDate->SetAsDate(PackDate(2026, 1, 2));
    else
      o.CurrencyCode->SetAsString(c.Value);
    EXPECT_EQ(o.CurrencyCode->AsString(), local) << c.Field << " " << c.Value;
    EXPECT_EQ(o.Exchange->AsFloat(), 1) << c.Field << " " << c.Value;
  }
  d.Cancel();
}

TEST_F(SoDepositsTest, ADepositsRulesByCase) {
  _TTableSODeposits d(db_.get());
  d.Open();
  struct Case {
    const char* Name;
    std::function<void(SODepositsObject&)> Change;
    const char* Expected;
  };
  // Register and item are optional: the complete deposit leaves both empty and passes, while an
  // unknown value in either is refused.
  const std::vector<Case> cases = {
      {"complete", [](SODepositsObject&) {}, ""},
      {"no mode", [](SODepositsObject& o) { o.PaymentTypeId->SetAsInteger(0); }, "Það verður að velja greiðslumáta."},
      {"unknown mode", [](SODepositsObject& o) { o.PaymentTypeId->SetAsInteger(999); }, "Greiðslumátinn 999 er ekki til"},
      {"no customer", [](SODepositsObject& o) { o.Customer->SetAsString(""); }, "Það verður að fylla út skuldunaut."},
      {"unknown customer", [](SODepositsObject& o) { o.Customer->SetAsString("777"); }, "ekki til."},
      {"no salesperson", [](SODepositsObject& o) { o.SalesPerson->SetAsString(""); }, "Það verður að fylla út sölumann."},
      {"no description", [](SODepositsObject& o) { o.Description->SetAsString(""); }, "Það verður að fylla út lýsingu."},
      {"unknown register", [](SODepositsObject& o) { o.RegisterID->SetAsString("9"); }, "Kassi 9 er ekki til"},
      {"unknown item", [](SODepositsObject& o) { o.DepositedItemCode->SetAsString("QQ"); }, "Vörunúmer \"QQ\" ekki til."},
  };
  for (const Case& c : cases) {
    // PostNew answers the refusal's message, empty when the post went through. Change runs last,
    // over a complete deposit, so one rule is broken at a time.
    const std::string message = PostNew(d, [&](SODepositsObject& o) {
      o.Customer->SetAsString("100");
      o.SalesPerson->SetAsString("S1");
      o.PaymentTypeId->SetAsInteger(mode_);
      o.Description->SetAsString("Innborgun á hjól");
      c.Change(o);
    });
    // An empty text is contained in any message, so success is compared by equality.
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Name << ": " << message;
  }
  // With departments in use an empty department fails; an empty project passes.
  db_->SetGeCtrlNumber(2, 1);
  // The same fields passed in the loop, where setting 2 was 0, so the refusal comes from the
  // setting alone.
  EXPECT_TRUE(Contains(PostNew(d,
                               [&](SODepositsObject& o) {
                                 o.Customer->SetAsString("100");
                                 o.SalesPerson->SetAsString("S1");
                                 o.PaymentTypeId->SetAsInteger(mode_);
                                 o.Description->SetAsString("Innborgun");
                               }),
                       "Deild verður að slá inn."));
}

}  // namespace
}  // namespace zv::testing
