// VAT codes in the ledger: the rate of a code on a date with its earlier rates, the comparison of
// two codes, and the split of a gross amount into net and VAT.
#include "tables/gl/gl_tax.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/locale_manager.h"
#include "lookups/general_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/in/in_items.h"
#include "tables/in/in_posting_tables.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// Gives each test three codes with current rates and a table of earlier ones. S24 and S11 are of
// type 1 and I24 of type 0; S24 has 24 from 1 January 2015, and I24 has no start date.
class GlTax : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    AddCode("S24", 1, 24, D(1, 1, 2015), [](GETaxObject& o) { o.AccountNumber->SetAsString("2860"); });
    AddCode("S11", 1, 11, D(1, 1, 2020), {});
    AddCode("I24", 0, 24, 0, [](GETaxObject& o) { o.AccountNumber->SetAsString("2860"); });
    // D takes day, month, year, so the oldest S24 rate starts on 1 March 2007. A1 gets an earlier
    // rate without being added as a code, to show that S11 does not pick up its 14.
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
    // The country is a global that several tests overwrite; without this the last value set would
    // leak into tests that run later in the process.
    _SystemCountry = country_;
    GlTest::TearDown();
  }
  // Fills the common fields first and then runs more, so a test can set further fields or override
  // these before the row is posted. An empty function, passed as {}, is skipped.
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
  // A rate holds from its start date until the next one begins. S24 reads 24 from 1 January 2015,
  // 25.5 on 31 December 2014, 24.5 on 31 December 2009 and 0 on 1 January 2007, before its first
  // rate. Date 0 gives the code's own rate.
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
    if (GeTaxCodeExists(*db_, c.Code)) {
      EXPECT_DOUBLE_EQ(ReturnVatPercent(*db_, GetGeTaxCodesTable(*db_)->Obj(), c.Date), c.Percent)
          << c.Code << " " << c.Date;
    }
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
  // Equal percentages do not make equal types: S24 and I24 are both 24 % but of types 1 and 0. An
  // unknown code answers false on either side.
  EXPECT_FALSE(SameTaxType(*db_, "S24", "I24"));
  EXPECT_TRUE(SameTaxType(*db_, "S24", "S11"));
  EXPECT_FALSE(SameTaxType(*db_, "S24", "X9"));
  EXPECT_FALSE(SameTaxType(*db_, "X9", "S24"));
  // Apart from the start date, S24B differs from S24 by its reverse account and S24C by not being
  // reconciled. Iceland accepts the first and refuses the second; Denmark does the opposite.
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
  // The VAT inside a gross of 12400 at 24 % is 12400 * 24 / 124 = 2400. With a mixed ratio of 50
  // half of that, 1200, is split off and the other half stays in the net, 11200.
  struct Case {
    const char* Country;
    // Share is the deductible percentage of the VAT. For 12500 at 25 % the VAT is 2500; Denmark
    // with a share of 50 takes 1250 and leaves 11250, while Sweden ignores the share and takes it
    // all.
    double Gross, Percent, Mixed, Share;
    // With a reverse account in Denmark the amount counts as net: 10000 at 25 % stays 10000 and
    // 2500 is added, or 1250 at a mixed ratio of 50.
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

namespace zv::testing {
namespace {

// Adds accounts and departments to the codes of GlTax. In Iceland CreateTax takes the code from
// the line's account, so choosing an account chooses the code; 2860, where the VAT is booked, has
// none.
class GlCreateTax : public GlTax {
protected:
  void SetUp() override {
    GlTax::SetUp();
    for (auto [number, code] : {std::pair{"2860", ""}, std::pair{"4000", "S24"}, std::pair{"4100", "S11"},
                                std::pair{"4200", "I24"}, std::pair{"40000000001", "S24"}})
      ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                  o.Number->SetAsString(number);
                  o.Name->SetAsString("Lykill");
                  o.TaxCode->SetAsString(code);
                }),
                "");
    // Department 10 takes VAT as usual. 20 has the general skip and 30 the income one, which the
    // tests show stopping I24 of type 0 but not S24 of type 1.
    for (auto [number, skipVAT, skipIncome] : {std::tuple{"10", false, false}, std::tuple{"20", true, false},
                                               std::tuple{"30", false, true}})
      ASSERT_EQ(PostRow<_TTableGEDim1>(*db_, [&](GEDim1Object& o) {
                  o.Number->SetAsString(number);
                  o.Name->SetAsString("Deild");
                  o.SkipVAT->SetAsBoolean(skipVAT);
                  o.SkipIncomeVAT->SetAsBoolean(skipIncome);
                }),
                "");
  }
  static TTaxLineRec Line(const std::string& account, double gross, uint32_t date) {
    TTaxLineRec r;
    r.Account = account;
    r.SubAccount = account;
    r.JournalDate = date;
    r.CurrencyCode = "ISK";
    r.Exchange = 1;
    r.InputAmount = gross;
    r.CurAmount = gross;
    r.Amount = gross;
    return r;
  }
};

TEST_F(GlCreateTax, AnIcelandicLineSplitsIntoItsNetAndItsVatLine) {
  // At 24 % the VAT is 12400 * 24 / 124 = 2400, and in June 2008, when S24 stood at 24.5, it is
  // 12450 * 24.5 / 124.5 = 2450; both leave 10000. S11 has no rate before 2020, so its line comes
  // back whole.
  struct Case {
    const char* What;
    TTaxLineRec Line;
    bool Made;
    double Net, Tax, Percent;
  } cases[] = {
      {"24 %", Line("4000", 12400, D(15, 3, 2024)), true, 10000, 2400, 24},
      {"an account longer than ten", Line("40000000001", 12400, D(15, 3, 2024)), true, 10000, 2400, 24},
      {"the earlier rate", Line("4000", 12450, D(1, 6, 2008)), true, 10000, 2450, 24.5},
      {"no earlier rate of its own", Line("4100", 12400, D(1, 6, 2019)), false, 12400, 0, 0},
      {"no such account", Line("4999", 12400, D(15, 3, 2024)), false, 12400, 0, 0},
      {"an account without code", Line("2860", 12400, D(15, 3, 2024)), false, 12400, 0, 0},
  };
  // The index relies on the order above: row 4 is the one with account 4999, which does not exist,
  // so a code on the line must not rescue it.
  cases[4].Line.TaxCode = "S24";  // outside Iceland the line's code would count; here the account's
  for (Case& c : cases) {
    TTaxLineRec tax;
    EXPECT_EQ(CreateTax(*db_, c.Line, tax), c.Made) << c.What;
    EXPECT_EQ(c.Line.Code, c.Made ? 1 : 0) << c.What;
    EXPECT_DOUBLE_EQ(c.Line.CurAmount, c.Net) << c.What;
    EXPECT_DOUBLE_EQ(c.Line.Amount, c.Net) << c.What;
    EXPECT_DOUBLE_EQ(c.Line.TaxPercent, c.Percent) << c.What;
    if (!c.Made) continue;
    EXPECT_EQ(c.Line.TaxGroup, 2) << c.What;
    EXPECT_EQ(tax.Code, 2) << c.What;
    EXPECT_EQ(tax.Account, "2860") << c.What;
    EXPECT_EQ(tax.SubAccount, "2860") << c.What;
    EXPECT_DOUBLE_EQ(tax.InputAmount, c.Tax) << c.What;
    EXPECT_DOUBLE_EQ(tax.CurAmount, c.Tax) << c.What;
    EXPECT_DOUBLE_EQ(tax.Amount, c.Tax) << c.What;
  }
}

TEST_F(GlCreateTax, MixedBusinessTakesThePeriodsShareOfTheVat) {
  db_->SetGeCtrlNumber(16657, 1);
  {
    // These two tables live in their own block and are gone before CreateTax runs, which then has
    // to find the flag and the ratio as posted.
    _TTableGETaxCodes t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant("S24")}));
    t.Edit();
    t.Obj().UseWhenMixedBusiness->SetAsBoolean(true);
    t.Post();
    _TTableGeAccountPeriod p(db_.get());
    p.Open();
    p.SetIndexNumber(1);
    ASSERT_TRUE(p.Findkey({Variant("2024")}));
    p.Edit();
    p.Obj().MixedBuisnessTaxRatio->SetAsFloat(50);
    p.Post();
  }
  // Full VAT would be 2400. The period's ratio of 50 lets 1200 through to the VAT line, and the
  // line keeps the rest: 12400 - 1200 = 11200.
  TTaxLineRec line = Line("4000", 12400, D(15, 3, 2024)), tax;
  ASSERT_TRUE(CreateTax(*db_, line, tax));
  EXPECT_DOUBLE_EQ(line.MixedBuisnessRatio, 50);
  EXPECT_DOUBLE_EQ(tax.Amount, 1200);
  EXPECT_DOUBLE_EQ(line.Amount, 11200);
  // A date in no period has no ratio: no VAT line.
  line = Line("4000", 12400, D(15, 3, 2030));
  EXPECT_FALSE(CreateTax(*db_, line, tax));
}

TEST_F(GlCreateTax, NoVatWhereTheCompanyOrTheDepartmentTakesNone) {
  struct Case {
    const char* Account;
    const char* Dim1;
    bool Made;
  } cases[] = {{"4000", "10", true}, {"4000", "20", false}, {"4200", "30", false}, {"4000", "30", true}};
  for (const Case& c : cases) {
    TTaxLineRec line = Line(c.Account, 12400, D(15, 3, 2024)), tax;
    line.Dim1 = c.Dim1;
    EXPECT_EQ(CreateTax(*db_, line, tax), c.Made) << c.Account << " " << c.Dim1;
  }
  _TTableGeComp* company = GetGeCompTable(*db_);
  ASSERT_TRUE(company->Findkey({Variant("VH")}));
  company->Edit();
  company->Obj().SkipVATIncompany->SetAsBoolean(true);
  company->Post();
  TTaxLineRec line = Line("4000", 12400, D(15, 3, 2024)), tax;
  EXPECT_FALSE(CreateTax(*db_, line, tax));
}

TEST_F(GlCreateTax, OutsideIcelandAReverseAccountChargesTheVatOnTop) {
  AddCode("R25", 0, 25, 0, [](GETaxObject& o) {
    o.AccountNumber->SetAsString("2860");
    o.ReverseAccountNumber->SetAsString("2870");
  });
  _SystemCountry = "SE";
  TTaxLineRec line = Line("4200", 10000, D(15, 3, 2024)), tax;
  // Account 4200 carries I24, but outside Iceland the code on the line counts, so R25 and its
  // reverse account 2870 are used. The 10000 is then taken as net, with 10000 * 25 / 100 = 2500 on
  // top.
  line.TaxCode = "R25";
  line.CurrencyCode = "SEK";
  ASSERT_TRUE(CreateTax(*db_, line, tax));
  EXPECT_EQ(line.TaxCode, "R25");
  EXPECT_DOUBLE_EQ(line.CurAmount, 10000);
  EXPECT_DOUBLE_EQ(tax.InputAmount, 2500);
  EXPECT_DOUBLE_EQ(tax.Amount, 2500);
  // The VAT line keeps the amount it was copied with.
  EXPECT_DOUBLE_EQ(tax.CurAmount, 10000);
}

// The posting groups of items with customers and vendors give the VAT code and item group of the
// first group whose account books the rate, and the purchase account of an item bought from a
// vendor.
TEST_F(GlTax, PostingGroupsGiveTheirVatCodeItemGroupAndPurchaseAccount) {
  for (auto [number, code] : {std::pair{"3000", "S24"}, std::pair{"3010", ""}, std::pair{"3020", "S11"},
                              std::pair{"5000", "I24"}, std::pair{"5010", ""}})
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [&](GLAccountObject& o) {
                o.Number->SetAsString(number);
                o.Name->SetAsString(std::string("Lykill ") + number);
                o.TaxCode->SetAsString(code);
              }),
              "");
  // Starts at x so that the check for an empty answer proves both strings were cleared, even
  // though the call answered false.
  std::string taxCode = "x", group = "x";
  EXPECT_FALSE(DefaultTaxAndSalesLedgerCode(*db_, taxCode, group)) << "no groups yet";
  EXPECT_EQ(taxCode + "|" + group, "|");
  // Groups A and B share customer group K1 and differ in the account with VAT, one at 24 % and one
  // at 11 %. Both use 3010, which has no code, for sales without VAT.
  for (auto [item, withTax] : {std::pair{"A", "3000"}, std::pair{"B", "3020"}})
    StoreRow<_TTableInSalesLedgerCodes>(*db_, [&](InSalesLedgerCodesObject& o) {
      o.SalesLedgerCode->SetAsString(item);
      o.CustomerLedgerCode->SetAsString("K1");
      o.SalesAccountVSK->SetAsString(withTax);
      o.SalesAccountNoVSK->SetAsString("3010");
    });
  StoreRow<_TTableINPurchaseLedgerCodes>(*db_, [](INPurchaseLedgerCodesObject& o) {
    o.PurchaseLedgerCode->SetAsString("P");
    o.VendorLedgerCode->SetAsString("VG");
    o.PurchaseAccountVSK->SetAsString("5000");
    o.PurchaseAccountNoVSK->SetAsString("5010");
  });
  using TAsk = std::function<bool(std::string&, std::string&)>;
  struct Case {
    const char* What;
    TAsk Ask;
    bool Found;
    const char* Answer;  // code|group
  };
  // The two sides part at 0 %: sales finds no code on 3010 and answers false with empty strings,
  // while purchase accepts 5010 without a code and answers group P.
  const Case cases[] = {
      {"sales default: the first group",
       [&](std::string& c, std::string& g) { return DefaultTaxAndSalesLedgerCode(*db_, c, g); }, true, "S24|A"},
      {"sales at 11 %: the second group",
       [&](std::string& c, std::string& g) { return TaxAndSalesLedgerCode(*db_, 11, c, g); }, true, "S11|B"},
      {"sales at 24 %", [&](std::string& c, std::string& g) { return TaxAndSalesLedgerCode(*db_, 24, c, g); }, true,
       "S24|A"},
      {"sales at 0 %: no account without VAT has a code",
       [&](std::string& c, std::string& g) { return TaxAndSalesLedgerCode(*db_, 0, c, g); }, false, "|"},
      {"sales at 7 %: no group books it",
       [&](std::string& c, std::string& g) { return TaxAndSalesLedgerCode(*db_, 7, c, g); }, false, "|"},
      {"purchase default",
       [&](std::string& c, std::string& g) { return DefaultTaxAndPurchaseLedgerCode(*db_, c, g); }, true, "I24|P"},
      {"purchase at 24 %",
       [&](std::string& c, std::string& g) { return TaxAndPurchaseLedgerCode(*db_, 24, c, g); }, true, "I24|P"},
      {"purchase at 0 %: the group without a code",
       [&](std::string& c, std::string& g) { return TaxAndPurchaseLedgerCode(*db_, 0, c, g); }, true, "|P"},
  };
  for (const Case& c : cases) {
    taxCode = group = "x";
    EXPECT_EQ(c.Ask(taxCode, group), c.Found) << c.What;
    EXPECT_EQ(taxCode + "|" + group, c.Answer) << c.What;
  }
  StoreRow<_TTableINItems>(*db_, [](InItemObject& o) {
    o.ItemCode->SetAsString("IT");
    o.PurchaseLedgerCode->SetAsString("P");
  });
  for (auto [vendor, ledgerCode] : {std::pair{"V1", "VG"}, std::pair{"V2", "ZZ"}})
    StoreRow<_TTableAPVendor>(*db_, [&](APVendorObject& o) {
      o.Number->SetAsString(vendor);
      o.Name->SetAsString("Birgir");
      o.LedgerCode->SetAsString(ledgerCode);
    });
  // The last argument picks the account with VAT, 5000, or the one without, 5010. A missing item,
  // vendor or pair of groups gives an empty string.
  EXPECT_EQ(GetPurchaseAccount(*db_, "IT", "V1", true), "5000");
  EXPECT_EQ(GetPurchaseAccount(*db_, "IT", "V1", false), "5010");
  EXPECT_EQ(GetPurchaseAccount(*db_, "IT", "V2", true), "") << "no group of the two";
  EXPECT_EQ(GetPurchaseAccount(*db_, "IT", "V9", true), "") << "no such vendor";
  EXPECT_EQ(GetPurchaseAccount(*db_, "NONE", "V1", true), "") << "no such item";
}

}  // namespace
}  // namespace zv::testing
