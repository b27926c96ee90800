// Sales budgets: a typed year cut into months on the company's decimals with the rest in
// December, a month's change summed back into the year and its margin, the sales keys checked and
// the others cleared on post, and a head deleted with its lines and stored settings.
#include "tables/so/so_budgets.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/system/default_record_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "vocabulary/combo_values.h"

namespace zv {
namespace {

// Exercises budget heads and lines through the table classes on a generated installation. A head
// records which keys its budget breaks on, and a line object has to be told the same types by
// SetBreakOnType before a value is set, as NewLine does. Setting a field works at once on its
// neighbours in the record: a year amount fills the months, a month changes the year and its
// margin. The key checks, by contrast, come at the post. AddHead and LinesOf open table objects of
// their own, so they work on what is stored.
class SoBudgetsTest : public test::InstallationTest {
protected:
  // The local currency (ISK) kept with this many decimals.
  void CompanyDecimalsAre(int32_t decimals) {
    _TTableCurrencyHead h(db_.get());
    h.Open();
    // Index 1 finds the currency by its code, and a record already there is edited, so repeated
    // calls in one test change a single record.
    h.SetIndexNumber(1);
    if (h.Findkey({Variant(LocalCurrency(*db_))})) {
      h.Edit();
    } else {
      h.Insert();
      h.Obj().CurrencyCode->SetAsString(LocalCurrency(*db_));
    }
    h.Obj().NumberOfDecimals->SetAsInteger(decimals);
    h.Post();
    // CompanyDecimals may answer from a stored value, so that is cleared before the check. The
    // ASSERT below leaves this helper alone; the calling test goes on.
    db_->ClearStoreValue();
    ASSERT_EQ(CompanyDecimals(*db_), decimals);
  }

  int32_t AddHead(const std::string& code) {
    _TTableSOBudgetHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().BudgetCode->SetAsString(code);
    h.Obj().BudgetYear->SetAsInteger(2026);
    h.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOSalesPerson);
    h.Obj().BreakOn2->SetAsInteger(_cbSOBudgetBOItemCode);
    h.Post();
    return h.Obj().RecordId->AsInteger();
  }

  // A line of a salesperson-and-item budget, in insert state.
  void NewLine(_TTableSOBudgetLine& l, int32_t headId) {
    l.SetBreakOnType(1, _cbSOBudgetBOSalesPerson);
    l.SetBreakOnType(2, _cbSOBudgetBOItemCode);
    // Open is skipped for a table already open, so one object can take several lines. The new line
    // is left unposted for the caller to fill.
    if (!l.Active()) l.Open();
    l.Insert();
    l.Obj().HeadId->SetAsInteger(headId);
  }

  int LinesOf(int32_t headId) {
    _TTableSOBudgetLine l(db_.get());
    l.Open();
    // The same head id at both ends keeps the walk to that head's lines.
    l.SetRange({Variant(headId)}, {Variant(headId)});
    int n = 0;
    for (l.First(); !l.Eof(); l.Next()) ++n;
    return n;
  }
};

TEST(SoBudgetLayouts, FieldsSitWhereTheStoredFilesHaveThem) {
  struct Case {
    const TzvTableLayout* Layout;
    const char* Field;
    int Offset;
  };
  // AmountYear at 163 and AmountDes at 259 are 96 bytes apart, twelve steps of 8: the year and its
  // months lie side by side. One field changed in size would shift those after it, and the stored
  // files would be misread.
  const Case cases[] = {
      {&kSOBudgetHeadLayout, "BudgetType", 102},   {&kSOBudgetHeadLayout, "Description", 121},
      {&kSOBudgetHeadLayout, "BreakOn4", 174},     {&kSOBudgetHeadLayout, "Dim3", 204},
      {&kSOBudgetHeadLayout, "Warehouse", 217},    {&kSOBudgetHeadLayout, "RangeType", 227},
      {&kSOBudgetLineLayout, "SalesPerson", 102},  {&kSOBudgetLineLayout, "ItemCode", 142},
      {&kSOBudgetLineLayout, "AmountYear", 163},   {&kSOBudgetLineLayout, "AmountDes", 259},
      {&kSOBudgetLineLayout, "QuantityYear", 267}, {&kSOBudgetLineLayout, "MarginRatioPercentYear", 371},
      {&kSOBudgetLineLayout, "MarginRatioPercentDes", 467}, {&kSOBudgetLineLayout, "BreakOn1", 475},
      {&kSOBudgetLineLayout, "BreakOn4", 538},     {&kSOBudgetLineLayout, "BasedOnYearMarginRatioPercent", 575},
  };
  for (const Case& c : cases) {
    const int index = LayoutFieldIndex(*c.Layout, c.Field);
    ASSERT_GE(index, 0) << c.Field;
    EXPECT_EQ(LayoutFieldOffset(*c.Layout, index), c.Offset) << c.Layout->PhysicalName << " " << c.Field;
  }
  // The lengths catch a change after the last field listed above.
  EXPECT_EQ(LayoutRecordLength(kSOBudgetHeadLayout), 422);
  EXPECT_EQ(LayoutRecordLength(kSOBudgetLineLayout), 883);
  EXPECT_EQ(kSOBudgetHeadLayout.Keys.size(), 4u);
  EXPECT_EQ(kSOBudgetLineLayout.Keys.size(), 7u);
}

TEST_F(SoBudgetsTest, AYearIsCutIntoMonthsOnTheCompanyDecimalsWithTheRestInDecember) {
  struct Case {
    int32_t decimals;
    bool quantity;
    double year, month, december;
  };
  // The first eleven months get a twelfth cut towards zero, not rounded, and December the
  // remainder: 1000 / 12 is 83.333, cut to 83.33; eleven of them make 916.63 and leave 83.37. With
  // no decimals 10 / 12 is cut to 0, where rounding would give 1.
  const Case cases[] = {
      {2, false, 1000, 83.33, 83.37},
      {0, true, 10, 0, 10},          // a twelfth below the decimals: all of it in December
      {0, false, 1000, 83, 87},
      {2, false, -1000, -83.33, -83.37},
      {2, false, 0.84, 0.07, 0.07},  // an exact twelfth keeps its last digit
      {2, true, 12.5, 1.04, 1.06},
  };
  const int32_t head = AddHead("A");
  for (const Case& c : cases) {
    // Set before the line is made, as the months are cut on these decimals the moment the year is
    // set.
    CompanyDecimalsAre(c.decimals);
    _TTableSOBudgetLine l(db_.get());
    NewLine(l, head);
    (c.quantity ? l.Obj().QuantityYear : l.Obj().AmountYear)->SetAsFloat(c.year);
    auto month = [&](int m) { return (c.quantity ? l.getQuantity(m) : l.getAmount(m))->AsFloat(); };
    for (int m = 1; m <= 11; ++m) EXPECT_NEAR(month(m), c.month, 1e-9) << c.year << " month " << m;
    EXPECT_NEAR(month(12), c.december, 1e-9) << c.year;
    l.Cancel();
  }
}

TEST_F(SoBudgetsTest, AMonthSumsIntoTheYearAndReweighsTheYearMargin) {
  CompanyDecimalsAre(0);
  _TTableSOBudgetLine l(db_.get());
  NewLine(l, AddHead("M"));
  SOBudgetLineObject& o = l.Obj();
  // The year margin is weighed by amounts; with none there is nothing to weigh, and it stays 0.
  l.getMarginRatioPercent(3)->SetAsFloat(50);
  EXPECT_EQ(o.MarginRatioPercentYear->AsFloat(), 0) << "no amounts, no margin";
  o.AmountYear->SetAsFloat(1200);
  // Rounded to two decimals, 10.004 becomes 10, and each month takes it.
  o.MarginRatioPercentYear->SetAsFloat(10.004);
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(l.getMarginRatioPercent(m)->AsFloat(), 10) << m;
  // Each month holds 100 of the 1200, so the year margin becomes (100 * 40 + 1100 * 10) / 1200 =
  // 12.5.
  l.getMarginRatioPercent(1)->SetAsFloat(40);
  EXPECT_DOUBLE_EQ(o.MarginRatioPercentYear->AsFloat(), 12.5);
  // The first month goes from 100 to 300.25, and the year sum 1400.25 keeps its decimals although
  // the company has none.
  l.getAmount(1)->SetAsFloat(300.25);
  // The year is summed on two decimals, the margin weighed by the months' amounts.
  EXPECT_DOUBLE_EQ(o.AmountYear->AsFloat(), 1400.25);
  EXPECT_DOUBLE_EQ(o.MarginRatioPercentYear->AsFloat(), RoundNumber((300.25 * 40 + 1100 * 10) / 1400.25, 2));
  l.getQuantity(2)->SetAsFloat(3.333);
  EXPECT_DOUBLE_EQ(o.QuantityYear->AsFloat(), 3.33);
  // A new year amount spreads evenly over the months, so the year margin weighs them evenly too:
  // the margin amounts of the months add up to the year's.
  o.AmountYear->SetAsFloat(2400);
  // Every month is now 200, so the margin is (40 + 11 * 10) / 12 = 12.5.
  EXPECT_DOUBLE_EQ(o.MarginRatioPercentYear->AsFloat(), 12.5);
  l.Cancel();
}

TEST_F(SoBudgetsTest, PostChecksTheSalesKeysAndClearsThoseTheBudgetDoesNotBreakOn) {
  {
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("17");
    customers.Obj().Name->SetAsString("Ásta");
    customers.Post();
    _TTableGeSalesPerson people(db_.get());
    people.Open();
    people.Insert();
    people.Obj().Number->SetAsString("S1");
    people.Obj().NameOnSalesOrders->SetAsString("Sigga sölukona");
    people.Post();
  }
  _TTableSOBudgetLine l(db_.get());
  NewLine(l, AddHead("P"));
  SOBudgetLineObject& o = l.Obj();
  o.SalesPerson->SetAsString("S9");
  EXPECT_EQ(o.BreakOn1->AsString(), "S9");
  try {
    l.Post();
    FAIL() << "salesperson S9 does not exist";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
    EXPECT_STREQ(e.what(), "Sölumaður \"S9\" ekki til.");
  }
  o.SalesPerson->SetAsString("S1");
  // Customer 17 exists, so its clearing on post is down to the break-on types and not to a failed
  // lookup.
  o.Customer->SetAsString("17");
  l.Post();
  EXPECT_EQ(o.Customer->AsString(), "") << "the budget breaks on salesperson and item only";
  EXPECT_EQ(o.SalesPerson->AsString(), "S1");
  EXPECT_EQ(l.FieldByNameZv("SalesPersonName")->AsString(), "Sigga sölukona");
  EXPECT_EQ(l.FieldByNameZv("ItemCodeName")->AsString(), "Ekki til") << "an empty item shows it is missing";
  // The sales layout has no keys of jobs, employees or phases: they have no names.
  EXPECT_EQ(l.ReturnDescriptionForBreakOn(_cbSOBudgetBOJobNumber, "S1"), "Ekki til");
  EXPECT_EQ(l.BreakOnValue(_cbSOBudgetBOPhase), "");
}

TEST_F(SoBudgetsTest, ACustomerIsKeptRightJustifiedAndSortsAsANumber) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  // 10 goes in before 9, so neither the order of entry nor a sort of unpadded text, where 10 comes
  // before 9, would give the expected order.
  for (const char* number : {"10", "9"}) {
    customers.Insert();
    customers.Obj().Number->SetAsString(number);
    customers.Obj().Name->SetAsString(std::string("Nr. ") + number);
    customers.Post();
  }
  _TTableSOBudgetHead h(db_.get());
  h.Open();
  h.Insert();
  h.Obj().BudgetCode->SetAsString("C");
  h.Obj().BudgetYear->SetAsInteger(2026);
  h.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOCustomer);
  h.Post();
  const int32_t head = h.Obj().RecordId->AsInteger();
  _TTableSOBudgetLine l(db_.get());
  l.SetBreakOnType(1, _cbSOBudgetBOCustomer);
  l.Open();
  for (const char* number : {"10", "9"}) {
    l.Insert();
    l.Obj().HeadId->SetAsInteger(head);
    l.Obj().Customer->SetAsString(number);
    l.Post();
  }
  for (int index : {_TTableSOBudgetLine::kByCustomer, _TTableSOBudgetLine::kByBreakOn}) {
    l.SetIndexNumber(index);
    std::vector<std::string> order;
    for (l.First(); !l.Eof(); l.Next()) order.push_back(l.Obj().Customer->AsString());
    EXPECT_EQ(order, (std::vector<std::string>{"           9", "          10"})) << index;
  }
  l.SetIndexNumber(_TTableSOBudgetLine::kByCustomer);
  // The search value is given unpadded and still finds the stored key of twelve characters.
  EXPECT_TRUE(l.Findkey({Variant("9"), Variant(head)}));
  EXPECT_EQ(l.FieldByNameZv("CustomerName")->AsString(), "Nr. 9");
}

TEST_F(SoBudgetsTest, DeletingAHeadTakesItsLinesAndStoredSettings) {
  const int32_t keep = AddHead("K");
  const int32_t gone = AddHead("G");
  // One line goes under the head kept and two under the one deleted, so a delete reaching too far
  // or stopping after one line shows up.
  for (int32_t head : {keep, gone, gone}) {
    _TTableSOBudgetLine l(db_.get());
    NewLine(l, head);
    l.Obj().AmountYear->SetAsFloat(120);
    l.Post();
  }
  // Seven letters and the closing zero make the 8 bytes passed below.
  const char setting[8] = "layout1";
  for (const char* user : {"jon", "admin"})
    InsertUpdateDefaultRec(*db_, kSOBudgetDefaultRecordType, kSOBudgetDefaultRecordItem, 8, user, setting, gone, 0);
  _TTableSOBudgetHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(gone)}));
  h.Delete();
  EXPECT_FALSE(h.Findkey({Variant(gone)}));
  EXPECT_EQ(LinesOf(gone), 0);
  EXPECT_EQ(LinesOf(keep), 1);
  // Settings are stored per user, and those of both have to go.
  for (const char* user : {"jon", "admin"})
    EXPECT_FALSE(HasDefaultRec(*db_, kSOBudgetDefaultRecordType, kSOBudgetDefaultRecordItem, user, gone, 0)) << user;
}


// Each missing sales key of a line is refused in its own words, the first in the order salesperson,
// customer group, customer, item group, item; nothing is stored. A line of a table not told its
// break-on types refuses any change.
TEST_F(SoBudgetsTest, EachMissingKeyIsRefusedInItsOwnWordsAndNothingIsStored) {
  _TTableSOBudgetHead h(db_.get());
  h.Open();
  h.Insert();
  h.Obj().BudgetCode->SetAsString("ALL");
  h.Obj().BudgetYear->SetAsInteger(2026);
  h.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOCustomerGroup);
  h.Obj().BreakOn2->SetAsInteger(_cbSOBudgetBOCustomer);
  h.Obj().BreakOn3->SetAsInteger(_cbSOBudgetBOItemGroup);
  h.Obj().BreakOn4->SetAsInteger(_cbSOBudgetBOItemCode);
  h.Post();
  const int32_t head = h.Obj().RecordId->AsInteger();
  struct Case {
    const char* Field;
    const char* Words;
  };
  const Case cases[] = {
      {"SalesPerson", "Sölumaður \"X1\" ekki til."},
      {"CustomerGroup", "Flokkur skuldunauta \"X1\" ekki til."},
      {"Customer", "Skuldunautur \"X1\" ekki til."},
      {"ItemGroup", "Vöruflokkur \"X1\" ekki til"},
      {"ItemCode", "Vörunúmer \"X1\" ekki til."},
  };
  _TTableSOBudgetLine l(db_.get());
  // Salesperson is not among the four types, yet a wrong one is refused as well: the keys are
  // checked before those not broken on are cleared.
  l.SetBreakOnType(1, _cbSOBudgetBOCustomerGroup);
  l.SetBreakOnType(2, _cbSOBudgetBOCustomer);
  l.SetBreakOnType(3, _cbSOBudgetBOItemGroup);
  l.SetBreakOnType(4, _cbSOBudgetBOItemCode);
  l.Open();
  // Each pass starts one field later: the first sets all five to X1 and must name the salesperson,
  // the last sets the item alone. So each message is seen with the keys before it left empty.
  for (size_t first = 0; first < std::size(cases); ++first) {
    l.Insert();
    l.Obj().HeadId->SetAsInteger(head);
    for (size_t i = first; i < std::size(cases); ++i) l.FieldByNameZv(cases[i].Field)->SetAsString("X1");
    try {
      l.Post();
      ADD_FAILURE() << cases[first].Field;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid) << cases[first].Field;
      EXPECT_STREQ(e.what(), cases[first].Words);
    }
    l.Cancel();
  }
  EXPECT_EQ(LinesOf(head), 0);
  _TTableSOBudgetLine untold(db_.get());
  untold.Open();
  untold.Insert();
  try {
    untold.Obj().AmountYear->SetAsFloat(12);
    ADD_FAILURE() << "a change without break-on types";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Eftir að stilla BreakONtype"), std::string::npos) << e.what();
  }
  // A year of 12 would have put 1 in the first month; 0 shows that the refused change filled
  // nothing.
  EXPECT_EQ(untold.getAmount(1)->AsFloat(), 0);
}

}  // namespace
}  // namespace zv
