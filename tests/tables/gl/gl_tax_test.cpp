// VAT codes in the ledger: the rate of a code on a date with its earlier rates, the comparison of
// two codes, and the split of a gross amount into net and VAT.
#include "tables/gl/gl_tax.h"

#include <gtest/gtest.h>

#include "foundation/locale_manager.h"
#include "lookups/general_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/tax_codes.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

class GlTax : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    AddCode("S24", 1, 24, D(1, 1, 2015), [](GETaxObject& o) { o.AccountNumber->SetAsString("2860"); });
    AddCode("S11", 1, 11, D(1, 1, 2020), {});
    AddCode("I24", 0, 24, 0, [](GETaxObject& o) { o.AccountNumber->SetAsString("2860"); });
    for (auto [code, from, percent] : {std::tuple{"S24", D(1, 1, 2010), 25.5}, std::tuple{"S24", D(1, 3, 2007), 24.5},
                                       std::tuple{"A1", D(1, 1, 2000), 14.0}})
      ASSERT_EQ(PostRow<_TTableGETaxOldPercent>(*db_, [&](GETaxOldObject& o) {
                  o.Number->SetAsString(code);
                  o.ValidFromDate->SetAsDate(from);
                  o.Percent->SetAsFloat(percent);
                }),
                "");
  }
  void TearDown() override {
    _SystemCountry = country_;
    GlTest::TearDown();
  }
  void AddCode(const char* number, int32_t type, double percent, uint32_t validFrom,
               const std::function<void(GETaxObject&)>& more) {
    ASSERT_EQ(PostRow<_TTableGETaxCodes>(*db_, [&](GETaxObject& o) {
                o.Number->SetAsString(number);
                o.TaxType->SetAsInteger(type);
                o.Percent->SetAsFloat(percent);
                o.ValidFromDate->SetAsDate(validFrom);
                if (more) more(o);
              }),
              "");
  }
  const std::string country_ = _SystemCountry;
};

TEST_F(GlTax, ACodesRateOnADateIsItsOwnOrTheEarlierRateThen) {
  struct Case {
    const char* Code;
    uint32_t Date;
    double Percent;
  } cases[] = {
      {"S24", D(1, 1, 2015), 24},  {"S24", 0, 24},              {"S24", D(31, 12, 2014), 25.5},
      {"S24", D(1, 1, 2010), 25.5}, {"S24", D(31, 12, 2009), 24.5}, {"S24", D(1, 1, 2007), 0},
      // An earlier row of another code is no rate of this one.
      {"S11", D(1, 1, 2019), 0},   {"S11", D(1, 1, 2020), 11},  {"", D(1, 1, 2020), 0},
      {"X9", D(1, 1, 2020), 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(GetPurchaseVatPercent(*db_, c.Code, c.Date), c.Percent) << c.Code << " " << c.Date;
    // The same from the code's record, as the tax split reads it.
    if (GeTaxCodeExists(*db_, c.Code))
      EXPECT_DOUBLE_EQ(ReturnVatPercent(*db_, GetGeTaxCodesTable(*db_)->Obj(), c.Date), c.Percent)
          << c.Code << " " << c.Date;
  }
  // A company outside the VAT system has no rates at all.
  _TTableGeComp* company = GetGeCompTable(*db_);
  ASSERT_TRUE(company->Findkey({Variant("VH")}));
  company->Edit();
  company->Obj().SkipVATIncompany->SetAsBoolean(true);
  company->Post();
  EXPECT_DOUBLE_EQ(GetPurchaseVatPercent(*db_, "S24", D(1, 1, 2016)), 0);
  ASSERT_TRUE(GeTaxCodeExists(*db_, "S24"));
  EXPECT_DOUBLE_EQ(ReturnVatPercent(*db_, GetGeTaxCodesTable(*db_)->Obj(), D(1, 1, 2016)), 0);
}

TEST_F(GlTax, CodesCompareByTypeAndByWhatTheCountryReads) {
  EXPECT_FALSE(SameTaxType(*db_, "S24", "I24"));
  EXPECT_TRUE(SameTaxType(*db_, "S24", "S11"));
  EXPECT_FALSE(SameTaxType(*db_, "S24", "X9"));
  EXPECT_FALSE(SameTaxType(*db_, "X9", "S24"));
  AddCode("S24B", 1, 24, 0, [](GETaxObject& o) {
    o.AccountNumber->SetAsString("2860");
    o.ReverseAccountNumber->SetAsString("2870");
  });
  AddCode("S24C", 1, 24, 0, [](GETaxObject& o) {
    o.AccountNumber->SetAsString("2860");
    o.Reconciliate->SetAsBoolean(false);  // new codes are reconciled
  });
  struct Case {
    const char* Country;
    const char* Other;
    bool Compatible;
  } cases[] = {
      {"IS", "S24B", true},  {"IS", "S24C", false}, {"IS", "S11", false}, {"IS", "X9", false},
      {"DK", "S24B", false}, {"DK", "S24C", true},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    EXPECT_EQ(CompatibleTaxCodes(*db_, "S24", c.Other), c.Compatible) << c.Country << " " << c.Other;
  }
}

TEST_F(GlTax, TheSplitTakesTheVatOutOfTheGrossOrPutsItOnTop) {
  struct Case {
    const char* Country;
    double Gross, Percent, Mixed, Share;
    const char* Reverse;
    bool IsMixed;
    double Net, Tax;
  } cases[] = {
      {"IS", 12400, 24, 0, 100, "", false, 10000, 2400},
      {"IS", 12400, 24, 50, 100, "", true, 11200, 1200},
      {"IS", 12400, 0, 0, 100, "", false, 12400, 0},
      {"IS", 12400, 24, 0, 100, "2870", false, 10000, 2400},  // no reverse charge in Iceland
      {"DK", 10000, 25, 0, 100, "2870", false, 10000, 2500},  // charged on top
      {"DK", 10000, 25, 50, 100, "2870", true, 10000, 1250},
      {"DK", 12500, 25, 0, 50, "", false, 11250, 1250},       // half of the VAT deductible
      {"SE", 12500, 25, 0, 50, "", false, 10000, 2500},
  };
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    const TTaxSplit s = SplitTaxAmount(*db_, c.Gross, c.Percent, c.Mixed, c.Share, 0, c.Reverse, c.IsMixed);
    EXPECT_DOUBLE_EQ(s.Net, c.Net) << c.Country << " " << c.Gross << " " << c.Percent;
    EXPECT_DOUBLE_EQ(s.Tax, c.Tax) << c.Country << " " << c.Gross << " " << c.Percent;
  }
}

}  // namespace
}  // namespace zv::testing
