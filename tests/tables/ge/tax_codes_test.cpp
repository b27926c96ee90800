// The VAT codes, their earlier rates and the rounding rules: fields by country and setting, the
// defaults of a new code and the rules of both registers.
#include "tables/ge/tax_codes.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "foundation/packed_dates.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Opens the VAT code, earlier rate and rounding rule tables on a test database and checks which
// fields they show, what a new row is preset with, which rows they refuse and how they sort. The
// tests steer the tables from two places: the global _SystemCountry and control numbers in the
// test's own database, both set before the table under test is opened. Since the country outlives
// a test, the fixture keeps the old value and puts it back in TearDown. Refusals come back as
// text, with an empty string standing for a stored row.
class TaxCodes : public GeTableTest {
protected:
  void TearDown() override {
    _SystemCountry = country_;
    GeTableTest::TearDown();
  }
  // Initialised when the fixture object is built, so it holds the country as it was before the
  // test body changed it. GoogleTest builds a new fixture object for each test.
  std::string country_ = _SystemCountry;
};

TEST_F(TaxCodes, FieldsShowByCountryAndSettings) {
  struct Case {
    const char* What;
    const char* Country;
    int32_t Mixed, Week;
    std::vector<const char*> Shown, Hidden;
  };
  // A field named in neither list is not checked for that case. The third case separates the two
  // settings: the value 2 still shows the mixed business field, but leaves the weekly report field
  // hidden.
  const Case cases[] = {
      {"Iceland, plain", "IS", 0, 0, {"Number", "Reconciliate", "InTaxType", "Percent"},
       {"UseWhenMixedBusiness", "KvortaTaxCode", "AudurTaxCode", "ReverseAccountNumber",
        "PercentageOfVAT", "OnRSKWeekReport", "OnRSKWeekReportBoughtOther",
        "OnRSKWeekReportInTaxCorrection"}},
      {"Iceland, mixed business and weekly report", "IS", 1, 1,
       {"UseWhenMixedBusiness", "OnRSKWeekReport", "OnRSKWeekReportBoughtOther",
        "OnRSKWeekReportInTaxCorrection"},
       {"ReverseAccountNumber", "KvortaTaxCode"}},
      {"weekly report at 2 stays off", "IS", 2, 2, {"UseWhenMixedBusiness"}, {"OnRSKWeekReport"}},
      {"Denmark", "DK", 0, 0, {"ReverseAccountNumber", "PercentageOfVAT"},
       {"Reconciliate", "InTaxType", "AudurTaxCode"}},
      {"Sweden", "SE", 0, 0, {"ReverseAccountNumber"},
       {"PercentageOfVAT", "Reconciliate", "InTaxType"}},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    // Both settings are written in every round, zeros included, because one database serves the
    // whole loop; the 1 from the second case would otherwise still hold for the later ones.
    db_->SetGeCtrlNumber(16657, c.Mixed);
    db_->SetGeCtrlNumber(16661, c.Week);
    _TTableGETaxCodes t(db_.get());
    t.Open();
    for (const char* f : c.Shown)
      EXPECT_TRUE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
    for (const char* f : c.Hidden)
      EXPECT_FALSE(t.FieldByNameZv(f)->VisibleSystemState()) << c.What << " " << f;
  }
}

TEST_F(TaxCodes, ANewCodeIsInUseAndReportedAndInDenmarkFullyDeductible) {
  for (const char* country : {"IS", "DK"}) {
    _SystemCountry = country;
    _TTableGETaxCodes t(db_.get());
    t.Open();
    t.Insert();
    GETaxObject& o = t.Obj();
    EXPECT_TRUE(o.InUse->AsBoolean());
    EXPECT_TRUE(o.OnRSK1009->AsBoolean());
    EXPECT_TRUE(o.Reconciliate->AsBoolean());
    EXPECT_FALSE(o.UseWhenMixedBusiness->AsBoolean());
    EXPECT_EQ(o.PercentageOfVAT->AsFloat(), std::string(country) == "DK" ? 100.0 : 0.0) << country;
    // Drops the half-made row, so the test needs no number or other required field and the next
    // country starts clean.
    t.Cancel();
  }
}

TEST_F(TaxCodes, ACodeNeedsItsNumberAndMixedBusinessOnlyOnInputTax) {
  auto post = [&](const char* number, int32_t type, bool mixed) {
    return PostRow<_TTableGETaxCodes>(*db_, [&](GETaxObject& o) {
      o.Number->SetAsString(number);
      o.TaxType->SetAsInteger(type);
      o.UseWhenMixedBusiness->SetAsBoolean(mixed);
    });
  };
  // With the setting at 0, type 1 with the mixed flag is stored as S24; with the setting at 1 the
  // same combination is refused for S11, and type 2 is what gets through.
  db_->SetGeCtrlNumber(16657, 0);
  EXPECT_EQ(post("S24", 1, true), "") << "hidden when mixed business is off";
  EXPECT_TRUE(Contains(post("   ", 0, false), "Slá verður inn auðkenni VSK flokks."));
  db_->SetGeCtrlNumber(16657, 1);
  EXPECT_TRUE(Contains(post("S11", 1, true), "Blönduð starfssemi er einungis leyfð á innskatti."));
  EXPECT_EQ(post("I24", 2, true), "");
  // Both rules broken: the number's rule is the first.
  EXPECT_TRUE(Contains(post("", 1, true), "auðkenni VSK flokks"));
}

TEST_F(TaxCodes, RoundingRulesNeedCodeAndDescription) {
  // Blanks count as empty in both fields: a code of one space and a description of two are refused
  // just as a missing text would be.
  auto post = [&](const char* code, const char* description) {
    return PostRow<_TTableGeRoundingRule>(*db_, [&](GeRoundingRuleObject& o) {
      o.Code->SetAsString(code);
      o.Description->SetAsString(description);
    });
  };
  EXPECT_EQ(post("R10", "Tíu krónur"), "");
  EXPECT_TRUE(Contains(post(" ", "Tíu"), "Slá verður inn kóda afrúningsreglu."));
  EXPECT_TRUE(Contains(post("R5", "  "), "Slá verður inn heiti afrúningsreglu"));
}

TEST_F(TaxCodes, EarlierRatesKeepTheirOrderByDate) {
  _TTableGETaxOldPercent t(db_.get());
  t.Open();
  // The later rate goes in first, so entry order and date order differ. Index 1 must then bring
  // the 2010 row to the front, which is seen by its 25.5 percent.
  for (auto [from, percent] : {std::pair{PackDayMounthYear(1, 1, 2015), 24.0},
                                std::pair{PackDayMounthYear(1, 1, 2010), 25.5}}) {
    t.Insert();
    t.Obj().Number->SetAsString("S24");
    t.Obj().ValidFromDate->SetAsDate(from);
    t.Obj().Percent->SetAsFloat(percent);
    t.Post();
  }
  t.SetIndexNumber(1);
  t.First();
  EXPECT_EQ(t.Obj().Percent->AsFloat(), 25.5);
}

}  // namespace
}  // namespace zv::testing
