// Tax cards, employee tax and payroll years: the month accessors, the percents' rules of the
// payroll year and of the department rows under the company's settings, and the fields hidden by
// them.
#include "tables/pr/pr_tax_cards.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Each size is pinned as the six header fields plus the table's own, so a field added to or
// dropped from a layout fails here until its count is changed too.
TEST(PrTaxLayouts, FieldCounts) {
  constexpr size_t kHeader = 6;
  EXPECT_EQ(kPrEmployeeTaxLayout.Fields.size(), kHeader + 103);
  EXPECT_EQ(kPrYearLayout.Fields.size(), kHeader + 18);
  EXPECT_EQ(kPrEftiragreiddirSkattarLayout.Fields.size(), kHeader + 28);
}

class TaxCards : public GeTableTest {
protected:
  // Posts a payroll year; "" when stored, else the refusal.
  std::string PostYear(const char* year, double percent, double july, double financial) {
    // The callback fills the new row before PostRow posts it. A rule's refusal comes back as text,
    // so a case can compare it without catching anything.
    return PostRow<_TTablePrYear>(*db_, [&](PrYearObject& o) {
      o.Year->SetAsString(year);
      o.Tryggingagjaldsprosenta->SetAsFloat(percent);
      o.TryggingagjaldsprFra1Juli2009->SetAsFloat(july);
      o.FinancialSectorTaxPercentage->SetAsFloat(financial);
    });
  }
  // Works like PostYear, but for a department's row. The year must already be stored, so tests
  // post the year first.
  std::string PostDepartment(const char* dim, const char* year, double percent, double july, double financial) {
    return PostRow<_TTablePrTrgjaldDimension1>(*db_, [&](PrTrgjaldDimension1Object& o) {
      o.Dim1->SetAsString(dim);
      o.Year->SetAsString(year);
      o.Tryggingagjaldsprosenta->SetAsFloat(percent);
      o.TryggingagjaldsprFra1Juli2009->SetAsFloat(july);
      o.FinancialSectorTaxPercentage->SetAsFloat(financial);
    });
  }
};

// Each accessor turns a month number into the field whose name ends in that month as two digits: 3
// gives SeamenDays03, 12 gives TaxAmount12.
TEST_F(TaxCards, MonthAccessorsTakeOneToTwelve) {
  _TTablePrEmployeeTax tax(db_.get());
  tax.Open();
  EXPECT_EQ(tax.GetTaxAmount(12).FieldName(), "TaxAmount12");
  EXPECT_EQ(tax.GetSeamenDays(3).FieldName(), "SeamenDays03");
  EXPECT_EQ(tax.GetCalculatedFromTaxCard(1).FieldName(), "CalculatedFromTaxCard01");
  EXPECT_EQ(tax.GetCalculatedFromSpouseTaxCard(7).FieldName(), "CalculatedFromSpouseTaxCard07");
  EXPECT_EQ(tax.GetUnusedAllowance(10).FieldName(), "UnusedAllowance10");
  EXPECT_EQ(tax.GetSeamenAllowance(11).FieldName(), "SeamenAllowance11");
  EXPECT_EQ(tax.GetTaxBaseSalary(5).FieldName(), "TaxBaseSalary05");
  EXPECT_EQ(tax.GetTotalSalary(9).FieldName(), "TotalSalary09");
  // Besides the neighbours of the range, 256 + 3 = 259 is tried: cut down to one byte it would
  // become 3 and pass as March, so the check has to see the whole number.
  for (int32_t month : {0, 13, -1, 256 + 3}) {
    try {
      tax.GetTaxAmount(month);
      ADD_FAILURE() << month;
    } catch (const EzvDatabaseError& e) {
      // The refusal names the first field of the group, TaxAmount01, whichever month was asked
      // for.
      EXPECT_EQ(e.ErrorNumber, 10013) << month;
      EXPECT_NE(e.RawText().find("TaxAmount01"), std::string::npos) << e.RawText();
    }
  }
  _TTablePrEftiragreiddirSkattar back(db_.get());
  back.Open();
  // Here the fields carry month names instead of numbers, and the expected strings must match the
  // layout's names letter for letter.
  EXPECT_EQ(back.GetPaidFields(2).FieldName(), "FebuaryPaid");
  EXPECT_EQ(back.GetClaimFields(12).FieldName(), "DesemberClaim");
  EXPECT_THROW(back.GetClaimFields(0), EzvDatabaseError);
}

TEST_F(TaxCards, PayrollYearPercents) {
  // Turned on first, because the cases below also test the range of the financial percent.
  db_->SetGeCtrlNumber(kPrFinancialSectorTaxActive, 1);
  const char* base = "Tryggingagjaldsprósenta á að vera stærri en 0.";
  const char* onlyJuly = "Einungis skal slá inn trgj.prósentu sem gildir frá 1. júlí fyrir launaárin 2009 og 2016";
  const char* needJuly = "Fyrir launaárin 2009 og 2016 verður að slá inn trgj.prósentu sem gildir frá 1. júlí";
  const char* financial = "Fjársýsluskattsprósenta á annaðhvort að vera núll eða tala á bilinu 1-10 (prósentutala).";
  struct Case {
    const char* Year;
    double Percent, July, Financial;
    const char* Message;  // "" passes
  };
  // Stored rows stay for the later cases, so a year can come again only after a refusal: 2016 is
  // refused without a July percent, then stored with 10. The main percent must be above 0 and at
  // most 10: 10 passes, 10.5 does not. A July percent is required for 2009 and 2016 and refused
  // for other years.
  const Case cases[] = {
      {"2015", 6.35, 0, 0, ""},
      {"2014", 6.35, 7.35, 0, onlyJuly},
      {"2016", 7.35, 0, 0, needJuly},
      {"2009", 7.35, 10, 0, ""},
      {"2016", 7.35, 10, 0, ""},
      {"2008", 7.35, 10.01, 0, onlyJuly},
      {"2010", 0, 0, 0, base},
      {"2011", -1, 0, 0, base},
      {"2012", 10, 0, 0, ""},
      {"2013", 10.5, 0, 0, base},
      {"2017", 6, 0, 5.5, ""},
      {"2018", 6, 0, 0.5, financial},
      {"2019", 6, 0, 11, financial},
      {"2020", 6, 0, 1, ""},
      {"   ", 6, 0, 0, "Slá verður inn launaár."},
  };
  for (const Case& c : cases) {
    const std::string message = PostYear(c.Year, c.Percent, c.July, c.Financial);
    // An empty expectation must match exactly, meaning the row was stored. Otherwise a part of the
    // message is enough, so text around the rule's wording does not matter.
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Year;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Year << ": " << message;
  }
  // 10.01 is over the July limit and is answered as if no July percent had been given. The loop
  // has already stored 2016, yet the July rule is still what gets reported.
  EXPECT_TRUE(Contains(PostYear("2016", 7.35, 10.01, 0), needJuly));
  // The year is the key: one row a year.
  EXPECT_NE(PostYear("2015", 6.35, 0, 0), "");
}

TEST_F(TaxCards, PercentsHeldPerDepartment) {
  db_->SetGeCtrlNumber(kPrDifferentTrgjPercent, 1);
  // The year's own percents are no longer its business.
  EXPECT_EQ(PostYear("2016", 0, 0, 0), "");
  // No test step stores 2031, so the department's row has no payroll year to refer to.
  EXPECT_TRUE(Contains(PostDepartment("10", "2031", 6, 0, 0), "Innslegið launaár er ekki til."));
  EXPECT_TRUE(Contains(PostDepartment("10", "2016", 7.35, 0, 0), "trgj.prósentu sem gildir frá 1. júlí"));
  // The July percent is filled in here, which leaves the zero main percent as the reason for
  // refusal.
  EXPECT_TRUE(Contains(PostDepartment("10", "2016", 0, 6, 0), "Tryggingagjaldsprósenta á að vera stærri en 0."));
  EXPECT_EQ(PostDepartment("10", "2016", 7.35, 6.85, 0), "");
  EXPECT_NE(PostDepartment("10", "2016", 7.35, 6.85, 0), "");  // one row per department and year
  // The same year under another department is a different key and is stored.
  EXPECT_EQ(PostDepartment("20", "2016", 7.35, 6.85, 0), "");
  // Financial-sector percents of departments only with both settings on.
  EXPECT_EQ(PostYear("2017", 0, 0, 0), "");
  // 0.5 lies outside the 1 to 10 range but is stored, since the financial rule is not yet switched
  // on for departments.
  EXPECT_EQ(PostDepartment("10", "2017", 6, 0, 0.5), "");
  db_->SetGeCtrlNumber(kPrFinancialSectorTaxActive, 1);
  db_->SetGeCtrlNumber(kPrDimSpecifiedFinSectorTax, 1);
  // The same 0.5 is now refused. Department 20 is used because 10 already has a row for 2017,
  // which would be refused as a duplicate anyway.
  EXPECT_TRUE(Contains(PostDepartment("20", "2017", 6, 0, 0.5), "Fjársýsluskattsprósenta"));
}

// A payroll year that department percents or opening balances name is neither deleted nor
// renumbered, whoever deletes it; an unused year goes.
TEST_F(TaxCards, AYearOtherRowsNameStays) {
  // With percents held per department, the years below can be stored with all percents at zero.
  db_->SetGeCtrlNumber(kPrDifferentTrgjPercent, 1);
  for (const char* year : {"2016", "2017", "2018", "2019", "2020"}) ASSERT_EQ(PostYear(year, 0, 0, 0), "");
  ASSERT_EQ(PostDepartment("10", "2016", 7.35, 6.85, 0), "");
  // Adds a bare row naming the year to any table given by id. The employee is set only where the
  // table has such a field, so the null test on the lookup is needed.
  auto add = [&](int32_t tableId, const char* year) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    t.FieldByNameZv("Year")->SetAsString(year);
    if (TzvField* employee = t.FieldByNameZv("Employee")) employee->SetAsString("41");
    t.Post();
  };
  // Each year is named from one table only: 2016 by the department row, 2017 to 2019 by these
  // three. A failure for one year therefore points at the check of one table. 2020 stays unnamed.
  add(IDTABLEPROPENINGSALDOOTHER, "2017");
  add(IDTABLEPROPENINGSALDOTRGJALD, "2018");
  add(IDTABLEPROPENINGSALDOHEAD, "2019");
  _TTablePrYear years(db_.get());
  years.Open();
  // Findkey searches the chosen index, so the index by year must be set before a year can be
  // looked up.
  years.SetIndexNumber(kPrYearByYear);
  for (const char* year : {"2016", "2017", "2018", "2019"}) {
    SCOPED_TRACE(year);
    ASSERT_TRUE(years.Findkey({Variant(year)}));
    std::string why;
    // CanDelete gives the reason in words, while Delete must refuse by itself, for callers that
    // did not ask first.
    EXPECT_FALSE(years.CanDelete(why));
    EXPECT_TRUE(Contains(why, std::string("Launaár ") + year + " er í notkun")) << why;
    EXPECT_THROW(years.Delete(), std::exception);
    // Finding the year again proves that the refused delete left the row, and puts the table on it
    // for the edit.
    ASSERT_TRUE(years.Findkey({Variant(year)}));
    years.Edit();
    // 2031 is not taken by another row, so the refusal comes from the year being in use and not
    // from a duplicate key.
    years.Obj().Year->SetAsString("2031");
    EXPECT_THROW(years.Post(), std::exception);
    // Drops the refused edit, so the next round's search does not start with a change still
    // pending.
    years.Cancel();
  }
  ASSERT_TRUE(years.Findkey({Variant("2020")}));
  years.Delete();
  EXPECT_FALSE(years.Findkey({Variant("2020")}));
  // The department's row can still be saved, its year being there.
  _TTablePrTrgjaldDimension1 departments(db_.get());
  departments.Open();
  // The test stored a single department row, so the first one is 10 for 2016. Its July percent of
  // 6.85 stays, as that year requires.
  departments.First();
  departments.Edit();
  departments.Obj().Tryggingagjaldsprosenta->SetAsFloat(7.4);
  EXPECT_NO_THROW(departments.Validate(nullptr));
  departments.Cancel();
}

TEST_F(TaxCards, SettingsHidePercents) {
  auto visible = [&](auto& table, const char* field) {
    return table.FieldByNameZv(field)->VisibleSystemState();
  };
  struct Case {
    int Dims, Different, Financial, DimFinancial;
    bool YearPercent, YearFinancial, DeptPercent, DeptFinancial;
  };
  // The first four numbers are settings, the four flags the visibility expected from them. In the
  // last case the main percent moves to the departments, while the financial one stays on the year
  // because its own department setting is off.
  const Case cases[] = {
      {0, 0, 0, 0, true, false, false, false},
      {0, 1, 1, 1, true, true, false, false},   // no departments: all held per year
      {1, 1, 1, 1, false, false, true, true},
      {1, 0, 1, 0, true, true, false, false},
      {1, 1, 1, 0, false, true, true, false},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(2, c.Dims);  // "GE-DIM1"
    db_->SetGeCtrlNumber(kPrDifferentTrgjPercent, c.Different);
    db_->SetGeCtrlNumber(kPrFinancialSectorTaxActive, c.Financial);
    db_->SetGeCtrlNumber(kPrDimSpecifiedFinSectorTax, c.DimFinancial);
    // Both tables are made and opened after the settings are written, so a case cannot see
    // visibility left over from the one before.
    _TTablePrYear year(db_.get());
    year.Open();
    _TTablePrTrgjaldDimension1 dept(db_.get());
    dept.Open();
    // The case's index, for failure messages. It relies on c being a reference into the array;
    // with a copy the subtraction would be meaningless.
    const int row = static_cast<int>(&c - cases);
    EXPECT_EQ(visible(year, "Tryggingagjaldsprosenta"), c.YearPercent) << row;
    EXPECT_EQ(visible(year, "TryggingagjaldsprFra1Juli2009"), c.YearPercent) << row;
    EXPECT_EQ(visible(year, "FinancialSectorTaxPercentage"), c.YearFinancial) << row;
    EXPECT_EQ(visible(dept, "Tryggingagjaldsprosenta"), c.DeptPercent) << row;
    EXPECT_EQ(visible(dept, "FinancialSectorTaxPercentage"), c.DeptFinancial) << row;
    // The label is checked in all cases, including those where the field is hidden.
    EXPECT_EQ(year.FieldByNameZv("TryggingagjaldsprFra1Juli2009")->DisplayLabel(), "Trgj.prós frá 1. júlí");
  }
}


// Values at the door of a payroll year: a year typed with a blank before or after is the same year
// to its rules and its key; the percents at the very edges of their ranges.
TEST_F(TaxCards, AYearTypedWithBlanksAndPercentsAtTheirEdges) {
  db_->SetGeCtrlNumber(kPrFinancialSectorTaxActive, 1);
  const char* financial = "Fjársýsluskattsprósenta";
  struct Case {
    const char* Year;
    double Percent, July, Financial;
    const char* Message;  // "" passes
  };
  // The order matters for 2021, stored by its first case and refused as a duplicate by the last. "
  // 209" fits the four letters and is not taken for 2009, so no July percent is demanded. 10.0001
  // and 0.9999 lie just outside ranges whose ends, 10 and 1, are accepted.
  const Case cases[] = {
      {" 2016", 7.35, 0, 0, "styttu textann"},  // five letters in a field of four
      {"2009 ", 7.35, 0, 0, "verður að slá inn trgj.prósentu"},  // the trailing blank is dropped
      {" 209", 7.35, 0, 0, ""},
      {"2021", 10, 0, 10, ""},
      {"2022", 0.01, 0, 1, ""},
      {"2023", 10.0001, 0, 0, "Tryggingagjaldsprósenta"},
      {"2024", 6, 0, 0.9999, financial},
      {"2025", 6, 0, 10.0001, financial},
      {"2021", 6, 0, 0, "2021"},  // the year is there already
  };
  for (const Case& c : cases) {
    std::string message;
    // A refusal may also arrive as an exception instead of a returned text. Its words go into the
    // same variable, so both kinds are compared alike below.
    try {
      message = PostYear(c.Year, c.Percent, c.July, c.Financial);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Year;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Year << ": " << message;
  }
}

}  // namespace
}  // namespace zv::testing
