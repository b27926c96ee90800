// Currencies as amounts see them: the local currency and decimals by country and setting, the
// remembered decimals and when they are forgotten, rates with and without rate lines, the
// conversions, formats and the decimals of each kind of field, and the engine's rate hooks.
#include "tables/gl/gl_currency.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "engine/json_record_writer.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_vat_rates.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks how currencies decide the decimals, rates, conversions and formats of amounts.
// AddCurrency writes a currency and its dated rate lines to the test database, and the tests then
// ask the functions for answers. Those depend on three things besides the rows: the country in
// _SystemCountry, the company's settings, and values remembered in the database object. A test
// that changes one of the first two calls ClearStoreValue before it reads decimals again. The
// country is shared by the whole program, so the fixture saves it and puts it back.
class Currency : public GeTableTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void TearDown() override {
    // Put back here and not at the end of a test, so that a failed ASSERT cannot leave another
    // country for the tests that follow.
    _SystemCountry = country_;
    GeTableTest::TearDown();
  }
  struct Rate {
    uint32_t Date;
    double Sell, Buy, Cust, Average;
  };
  // The rates stand in the order sell, buy, customs, average, so {d1, 140, 138, 139, 141} has 141
  // as its average. With no rates given the currency has a head and no lines.
  void AddCurrency(const char* code, int32_t decimals, std::vector<Rate> rates = {}) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(decimals);
    h.Post();
    // The lines are tied to the posted head before the first insert. The loop sets no currency
    // code itself; the line gets its currency through this link.
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    for (const Rate& r : rates) {
      l.Insert();
      CurLineObject& o = l.Obj();
      o.CurrencyDate->SetAsDate(r.Date);
      o.RateSell->SetAsFloat(r.Sell);
      o.RateBuy->SetAsFloat(r.Buy);
      o.RateCust->SetAsFloat(r.Cust);
      o.RateAverage->SetAsFloat(r.Average);
      l.Post();
    }
  }
  // Read when the fixture is constructed, before a test body can change the country.
  std::string country_ = _SystemCountry;
};

TEST_F(Currency, LocalCurrencyAndDecimalsByCountry) {
  AddCurrency("USD", 2);
  struct Case {
    const char* Country;
    const char* Setting;
    const char* Local;
    int32_t MissingDecimals;
  };
  // The setting replaces the local currency but not the country's rule for an unknown code: IS
  // with EUR still answers 0 decimals for XYZ, as IS does without it.
  const Case cases[] = {
      {"IS", "", "ISK", 0}, {"DK", "", "DKK", 2}, {"SE", "", "SEK", 2}, {"IS", "EUR", "EUR", 0},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    db_->SetGeCtrlString(35, c.Setting);
    // Without this the answers could come from the former case's country and setting.
    db_->ClearStoreValue();
    EXPECT_EQ(LocalCurrency(*db_), c.Local) << c.Country;
    EXPECT_EQ(CurrencyDecimals(*db_, "XYZ"), c.MissingDecimals) << c.Country;
    // USD is stored in capitals, so this shows that the code is found whatever its case.
    EXPECT_EQ(CurrencyDecimals(*db_, "usd"), 2) << c.Country;
    EXPECT_EQ(CurrencyDecimals(*db_, "***"), 2) << c.Country;
    EXPECT_TRUE(IsLocalCurrency(*db_, ""));
    EXPECT_TRUE(IsLocalCurrency(*db_, std::string(c.Local)));
    EXPECT_TRUE(IsForeignCurrency(*db_, "USD"));
  }
  // The last case left EUR as the local currency; isk is local again only once the setting is
  // emptied.
  _SystemCountry = "IS";
  db_->SetGeCtrlString(35, "");
  db_->ClearStoreValue();
  EXPECT_TRUE(IsLocalCurrency(*db_, "isk"));
}

// An empty code is the local currency from the first call on, and what is remembered goes with
// the settings, so a company change never answers with the former company's decimals.
TEST_F(Currency, EmptyCodesAreLocalAndTheMemoryIsForgottenWithTheSettings) {
  _SystemCountry = "DK";
  AddCurrency("DKK", 2);
  db_->ClearStoreValue();
  EXPECT_EQ(CurrencyDecimals(*db_, ""), 2) << "a fresh facade rounds a local line to cents";
  // USD has no row in this test, so the 2 is Denmark's answer for an unknown code. Asking for it
  // also puts another code between the two empty ones.
  EXPECT_EQ(CurrencyDecimals(*db_, "USD"), 2);
  EXPECT_EQ(CurrencyDecimals(*db_, ""), 2);
  _TTableCurrencyHead h(db_.get());
  h.Open();
  // Findkey searches by the index in use, and index 1 is the one keyed by currency code.
  h.SetIndexNumber(1);
  ASSERT_TRUE(h.Findkey({Variant("DKK")}));
  h.Edit();
  h.Obj().NumberOfDecimals->SetAsInteger(3);
  h.Post();
  // The row now says 3, but dkk matches the remembered DKK apart from case, so the old 2 is
  // answered until ClearStoreValue.
  EXPECT_EQ(CurrencyDecimals(*db_, "dkk"), 2) << "a repeated code reads nothing";
  db_->ClearStoreValue();
  EXPECT_EQ(CurrencyDecimals(*db_, "DKK"), 3);
  EXPECT_EQ(CompanyDecimals(*db_), 3);
  // Three decimals give 10 to the third, 1000, and one part of that is the smallest amount shown,
  // 0.001.
  EXPECT_DOUBLE_EQ(CompanyDecimalsPower10(*db_), 1000);
  EXPECT_DOUBLE_EQ(CompanySmallestVisibleAmount(*db_), 0.001);
}

TEST_F(Currency, RatesWithAndWithoutRateLines) {
  const uint32_t d1 = PackDate(2025, 1, 10), d2 = PackDate(2025, 2, 10), d3 = PackDate(2025, 3, 10);
  // USD has no line on d2, so a question for that day has to go back to the line of d1.
  AddCurrency("USD", 2, {{d1, 140, 138, 139, 141}, {d3, 150, 148, 149, 151}});
  AddCurrency("EUR", 2, {{d3, 0, 0, 0, 0}});
  struct Case {
    const char* What;
    const char* Code;
    uint32_t Date;
    double Sell, Buy, Cust;
  };
  // A rate of 1 stands in wherever none is found: no line on or before the day, a line with zero
  // rates, or an unknown code. Amounts can then be multiplied or divided without a check for zero.
  const Case cases[] = {
      {"local currency", "ISK", d1, 1, 1, 1},
      {"empty code", "", d2, 1, 1, 1},
      {"only later lines", "USD", PackDate(2024, 12, 31), 1, 1, 1},
      {"line of the day", "USD", d1, 140, 138, 139},
      {"last line before", "USD", d2, 140, 138, 139},
      {"zero rates", "EUR", d3, 1, 1, 1},
      {"unknown currency", "GBP", d3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CurrencyRateSell(*db_, c.Code, c.Date), c.Sell) << c.What;
    EXPECT_DOUBLE_EQ(CurrencyRateBuy(*db_, c.Code, c.Date), c.Buy) << c.What;
    EXPECT_DOUBLE_EQ(CurrencyRateCust(*db_, c.Code, c.Date), c.Cust) << c.What;
  }
  // With this setting on, selling and buying both answer the average rate, 141, while the customs
  // rate stays at 139.
  db_->SetGeCtrlNumber(168, 1);
  EXPECT_DOUBLE_EQ(CurrencyRateSell(*db_, "USD", d2), 141);
  EXPECT_DOUBLE_EQ(CurrencyRateBuy(*db_, "USD", d2), 141);
  EXPECT_DOUBLE_EQ(CurrencyRateCust(*db_, "USD", d2), 139);
  db_->SetGeCtrlNumber(168, 0);
  // A company keeping lines for its own currency: the rate is relative to it, and the Ex
  // members hand back the local line's date.
  AddCurrency("ISK", 0, {{d2, 2, 2, 2, 2}});
  uint32_t date = d3;
  // The USD line of d3 sells at 150 and the local line at 2, so the relative rate is 150 / 2 = 75.
  EXPECT_DOUBLE_EQ(CurrencyRateSellEx(*db_, "USD", date), 75);
  // The date goes in as d3 and comes back as d2, so the caller's variable is overwritten.
  EXPECT_EQ(date, d2);
  // The local currency against itself is 1, even though its own line says 2.
  EXPECT_DOUBLE_EQ(CurrencyRateSell(*db_, "ISK", d3), 1);
  // The engine's hooks answer the same.
  ASSERT_TRUE(db_->OnGetCurrencyRateSell);
  EXPECT_DOUBLE_EQ(db_->OnGetCurrencyRateSell("USD", d3), 75);
  // On d1 the local currency has no line yet, so the 139 is not divided by 2.
  EXPECT_DOUBLE_EQ(db_->OnGetCurrencyRateCust("USD", d1), 139);
}

TEST_F(Currency, ConversionsTaxAndDiscounts) {
  AddCurrency("USD", 2);
  EXPECT_DOUBLE_EQ(AmountFromCurAmount(*db_, 10.5, 137.3), 1442);  // 1441.65 to whole krónur
  // A rate of 0 counts as 1; 10.5 is then rounded up to whole krónur.
  EXPECT_DOUBLE_EQ(AmountFromCurAmount(*db_, 10.5, 0), 11);
  // 1000 / 137 is 7.299, which two decimals make 7.30.
  EXPECT_DOUBLE_EQ(CurAmountFromAmount(*db_, 1000, 137, "USD"), 7.3);
  EXPECT_DOUBLE_EQ(CurAmountFromAmount(*db_, 1000, 0, "USD"), 1000);
  EXPECT_DOUBLE_EQ(AmountWithTax(1000, 24), 1240);
  EXPECT_DOUBLE_EQ(AmountWithTax(1000, 1e-13), 1000);
  EXPECT_DOUBLE_EQ(AmountWithoutTax(1240, 24), 1000);
  EXPECT_DOUBLE_EQ(AmountWithDiscount(1000, 10), 900);
  EXPECT_DOUBLE_EQ(AmountWithOutDiscount(900, 10), 1000);
  // Taking back a discount divides by what is left of the price. At 100 percent nothing is left,
  // and the answer is 0 and not a division by zero.
  EXPECT_DOUBLE_EQ(AmountWithOutDiscount(500, 100), 0);
  // By VAT code: today's percent, and an earlier percent before the code's ValidFromDate.
  {
    _TTableGETaxCodes t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString("S1");
    t.Obj().Percent->SetAsFloat(24);
    t.Obj().ValidFromDate->SetAsDate(PackDate(2024, 1, 1));
    t.Post();
    // The earlier percent lives in a table of its own under the same code, with its own starting
    // date.
    _TTableGETaxOldPercent old(db_.get());
    old.Open();
    old.Insert();
    old.Obj().Number->SetAsString("S1");
    old.Obj().ValidFromDate->SetAsDate(PackDate(2020, 1, 1));
    old.Obj().Percent->SetAsFloat(25.5);
    old.Post();
  }
  EXPECT_DOUBLE_EQ(AmountWithTax(*db_, 1000, "S1"), 1240);
  // June 2023 lies before the code's own date in 2024, so 25.5 percent applies: 1255 / 1.255 =
  // 1000.
  EXPECT_DOUBLE_EQ(AmountWithoutTax(*db_, 1255, "S1", PackDate(2023, 6, 1)), 1000);
  EXPECT_DOUBLE_EQ(GetVatPercent(*db_, "S1", PackDate(2019, 6, 1)), 0) << "before any percent";
  EXPECT_DOUBLE_EQ(GetVatPercent(*db_, "", 0), 0);
  EXPECT_DOUBLE_EQ(GetVatPercent(*db_, "S9", 0), 0);
}

TEST_F(Currency, FormatsAndFieldDecimals) {
  AddCurrency("USD", 2);
  // The part before the semicolon is for positive numbers and the part after it for negative ones.
  // The flag moves the minus from behind the number to the front.
  EXPECT_EQ(NumberFormat(2, false), "#,##0.00 ;#,##0.00-");
  EXPECT_EQ(NumberFormat(2, true), "#,##0.00 ;-#,##0.00");
  EXPECT_EQ(NumberFormat(0, false), "#,##0. ;#,##0.-");
  EXPECT_EQ(AmountFormat(*db_, "USD", false), PercentFormat());
  EXPECT_EQ(FormatCurAmount(*db_, -1234.5L, "USD", true), FormatNumber(-1234.5, 2, true) + " USD");
  // An empty code is the local currency, so no code follows the number and it has Iceland's 0
  // decimals.
  EXPECT_EQ(FormatCurAmount(*db_, 1234.5L, "", true), FormatNumber(1234.5, 0, true));
  db_->SetGeCtrlNumber(24912, 3);
  struct Case {
    const char* What;
    std::function<int32_t(TzvField*)> Set;
    int32_t Decimals;
  };
  const Case cases[] = {
      {"quantity", [&](TzvField* f) { return SetQuantityDecimals(*db_, f); }, 3},
      {"packages", [&](TzvField* f) { return SetNumberOfPackagesDecimals(*db_, f); }, 3},
      {"weight", [&](TzvField* f) { return SetNetWeightDecimals(*db_, f); }, 2},
      {"purchase", [&](TzvField* f) { return SetPurchaseDecimals(*db_, f); }, 6},
      {"exchange", [&](TzvField* f) { return SetExchangeDecimals(f); }, 8},
      {"amount without tax, whole krónur", [&](TzvField* f) { return SetAmountDecimals(*db_, f, false); }, 2},
      {"amount with tax", [&](TzvField* f) { return SetAmountDecimals(*db_, f, true); }, 0},
      {"unit price with tax", [&](TzvField* f) { return SetUnitPriceDecimals(*db_, f, true); }, 0},
      {"cost price", [&](TzvField* f) { return SetCostPriceDecimals(*db_, f, false); }, 2},
  };
  _TTableGLAccount t(db_.get());
  t.Open();
  TzvField* field = t.FieldByNameZv("LineSpaceOnBS");
  for (const Case& c : cases) {
    // The setters take a null field and still answer the number of decimals, so they can be asked
    // without a field.
    EXPECT_EQ(c.Set(nullptr), c.Decimals) << c.What;
    // A value that none of the cases expects, so the check below proves that the setter wrote to
    // the field.
    field->Decimals = -1;
    EXPECT_EQ(c.Set(field), c.Decimals) << c.What;
    EXPECT_EQ(field->Decimals, c.Decimals) << c.What;
  }
  // The exchange case set this on the shared field, and the cases after it left it in place.
  EXPECT_EQ(field->FieldOptions, foSumKindAVG) << "exchange rates total as averages";
}

TEST_F(Currency, AStoredCurrencyOfAnyDecimalsGivesFiniteAmounts) {
  struct Case {
    const char* Code;
    int32_t Decimals;
  };
  // Ten to the power of 400 is beyond a double and becomes infinity, 70000 does not fit in 16
  // bits, and INT32_MIN cannot be negated in 32 bits. The test asks for a finite result and does
  // not fix which one.
  const Case cases[] = {{"NEG", -3}, {"BIG", 40}, {"HGE", 400}, {"WRP", 70000}, {"MIN", INT32_MIN}};
  for (const Case& c : cases) {
    AddCurrency(c.Code, c.Decimals);
    for (double amount : {0.0, 1234.5, -1e15}) {
      const double converted = CurAmountFromAmount(*db_, amount, 1, c.Code);
      EXPECT_TRUE(std::isfinite(converted)) << c.Code << " " << amount;
    }
  }
}

TEST_F(Currency, FieldDecimalsChangeTheTextShownNotTheValueKeptOrExported) {
  _TTableGLBudget t(db_.get());
  t.Open();
  TzvField* amount = t.FieldByNameZv("Budget01");
  ASSERT_EQ(SetAmountDecimals(*db_, amount, true), 0);
  t.Insert();
  t.Obj().AccountNumber->SetAsString("4010");
  amount->SetAsFloat(1234.56);
  t.Post();
  t.First();
  EXPECT_DOUBLE_EQ(amount->AsFloat(), 1234.56);
  // In Icelandic text the comma stands before the decimals, so its absence shows that none are
  // displayed.
  EXPECT_EQ(amount->GetDisplayText().find(','), std::string::npos) << amount->GetDisplayText();
  SetAmountDecimals(*db_, amount, false);
  EXPECT_NE(amount->GetDisplayText().find("56"), std::string::npos) << amount->GetDisplayText();
  // Back to 0 decimals before the export, so the 1234.56 in the JSON can only come from the stored
  // value and not from the displayed text.
  SetAmountDecimals(*db_, amount, true);
  std::string json;
  TzvJsonRecordWriter(t).AppendRecord(json);
  EXPECT_NE(json.find("\"Budget01\":1234.56"), std::string::npos) << json;
}

}  // namespace
}  // namespace zv::testing
