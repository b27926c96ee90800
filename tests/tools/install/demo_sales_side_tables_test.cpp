// The demo's sales budget, instalment claims and vehicle register, tried as a user would: a year
// amount typed on a budget line spreads over the months with the rest in December, the posted
// invoice's instalments add up to it and each becomes a bank claim, and an inspection shows its
// codes and goes with its lines.
#include "tools/install/demo/so/sales_budgets.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "lookups/sales_lookups.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_budgets.h"
#include "tables/so/so_claims.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_head_receivables.h"
#include "tables/so/so_vehicles.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/so/invoice_claims.h"
#include "tools/install/demo/so/vehicles.h"
#include "vocabulary/combo_values.h"

namespace zv {
namespace {

// Tries three groups of demo sales records through their table classes, so the calculated fields,
// the claim assignment and the deletes that take lines along are what is tested. Every test opens
// tables of its own on db_, finds a demo head and keeps its RecordId, because the lines are still
// looked up by that id after the head has been deleted. Edits and inserts that are there for
// checking end in Cancel, while the budget amount is posted and the budget and inspection heads
// are really deleted.
class DemoSalesSideTables : public test::InstallationTest {
protected:
  DemoSalesSideTables() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoSalesSideTables, TypingABudgetsYearAmountSpreadsItWithTheRestInDecember) {
  _TTableSOBudgetHead head(db_.get());
  head.Open();
  head.SetIndexNumber(_TTableSOBudgetHead::kByYear);
  ASSERT_TRUE(head.Findkey({Variant(kDemoSalesBudgetYear), Variant(std::string(kDemoSalesBudgetCode))}));
  const int32_t headId = head.Obj().RecordId->AsInteger();
  _TTableSOBudgetLine lines(db_.get());
  // The break types belong to the head, so this comes after Findkey has placed it on the budget,
  // and the lines get them before they are opened.
  for (int i = 1; i <= 4; ++i) lines.SetBreakOnType(i, head.GetBreakOn(i));
  lines.Open();
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
    // "Ekki til" is Icelandic for "does not exist": the salesperson and the item of every line
    // must resolve to a real name.
    EXPECT_NE(lines.FieldByNameZv("SalesPersonName")->AsString(), "Ekki til");
    EXPECT_NE(lines.FieldByNameZv("ItemCodeName")->AsString(), "Ekki til");
  }
  ASSERT_EQ(n, 2);

  // The company keeps no decimals: 1,000,000 is 83,333 a month and December takes 83,337.
  ASSERT_EQ(CompanyDecimals(*db_), 0);
  lines.First();
  lines.Edit();
  // Setting the year amount is enough to fill the months: 1,000,000 / 12 is cut to 83,333, eleven
  // of those make 916,663, and December gets the remaining 83,337.
  lines.Obj().AmountYear->SetAsFloat(1000000);
  lines.Post();
  for (int m = 1; m <= 11; ++m) EXPECT_DOUBLE_EQ(lines.getAmount(m)->AsFloat(), 83333) << m;
  EXPECT_DOUBLE_EQ(lines.getAmount(12)->AsFloat(), 83337);
  // The ratio is a percentage: 25 would give a margin of 250,000 on this year amount.
  EXPECT_DOUBLE_EQ(lines.FieldByNameZv("MarginRatioYear")->AsFloat(),
                   lines.Obj().MarginRatioPercentYear->AsFloat() * 1000000 / 100);

  // The budget goes with its lines.
  head.Delete();
  // The range is dropped and set again so that the lines are read afresh after the delete.
  lines.CancelRange();
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  lines.First();
  EXPECT_TRUE(lines.Eof());
}

TEST_F(DemoSalesSideTables, ThePostedInvoicesInstalmentsAddUpAndEachBecomesABankClaim) {
  _TTableSoPostedHead heads(db_.get());
  heads.Open();
  // The step to the next row is in the body, so the loop stops with heads standing on the first
  // posted document of sales type 0.
  for (heads.First(); !heads.Eof() && heads.Obj().SalesType->AsInteger() != 0;) heads.Next();
  ASSERT_FALSE(heads.Eof());
  const int32_t headId = heads.Obj().RecordId->AsInteger();
  _TTableSOClaim claims(db_.get());
  claims.Open();
  claims.SetIndexNumber(_TTableSOClaim::kByHead);
  claims.SetRange({Variant(headId)}, {Variant(headId)});
  _TTableARBankServiceHead bankClaims(db_.get());
  bankClaims.Open();
  double sum = 0;
  int n = 0;
  for (claims.First(); !claims.Eof(); claims.Next(), ++n) {
    sum += claims.Obj().Amount->AsFloat();
    bankClaims.Insert();
    // Fills the row opened by Insert from two sources, the customer from the posted head and the
    // amount and date from the instalment. The row is cancelled after the checks, so no bank claim
    // is stored.
    AssignTo(heads, bankClaims.Obj(), &claims.Obj());
    EXPECT_DOUBLE_EQ(bankClaims.Obj().Amount->AsFloat(), claims.Obj().Amount->AsFloat());
    EXPECT_EQ(bankClaims.Obj().ClaimDate->AsInteger(), claims.Obj().ClaimDate->AsInteger());
    EXPECT_EQ(bankClaims.Obj().Customer->AsString(), heads.Obj().Customer->AsString());
    bankClaims.Cancel();
  }
  EXPECT_EQ(n, kDemoInvoiceClaims);
  EXPECT_NEAR(sum, heads.Obj().TotalAmount->AsFloat(), 1e-9);
}

TEST_F(DemoSalesSideTables, TheVehiclesInspectionShowsItsCodesAndGoesWithItsLines) {
  EXPECT_EQ(SOVehicleDescription(*db_, kDemoVehicle), "Fólksbifreið");
  _TTableSOVehicle vehicles(db_.get());
  vehicles.Open();
  vehicles.SetIndexNumber(_TTableSOVehicle::kByNumber);
  ASSERT_TRUE(vehicles.Findkey({Variant(std::string(kDemoVehicle))}));
  EXPECT_NE(vehicles.FieldByNameZv("Comments")->AsString().find("Dráttarkrókur"), std::string::npos);

  _TTableSOVehicleInspectionHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(_TTableSOVehicleInspectionHead::kByVehicle);
  heads.SetRange({Variant(std::string(kDemoVehicle))}, {Variant(std::string(kDemoVehicle))});
  heads.First();
  ASSERT_FALSE(heads.Eof());
  const int32_t headId = heads.Obj().RecordId->AsInteger();
  _TTableSOVehicleInspectionLine lines(db_.get());
  lines.Open();
  // As the active detail, the lines follow the inspection that heads stands on, which is why they
  // get no range here.
  heads.ActiveDetail(&lines);
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
    EXPECT_NO_THROW(lines.Validate(nullptr));
    EXPECT_NE(lines.FieldByNameZv("InspectionCodeDescription")->AsString(), "");
  }
  EXPECT_EQ(n, 3);
  // A grave remark on the tyres, whose code allows remarks only, is refused.
  lines.First();
  while (!lines.Eof() && lines.Obj().InspectionCode->AsString() != "730") lines.Next();
  ASSERT_FALSE(lines.Eof());
  lines.Edit();
  // The line passed Validate in the loop above and nothing else on it changes, so a refusal must
  // come from this value.
  lines.Obj().InspectionValue->SetAsInteger(3);
  EXPECT_ANY_THROW(lines.Validate(nullptr));
  lines.Cancel();

  heads.Delete();
  heads.ActiveDetail(nullptr);
  _TTableSOVehicleInspectionLine left(db_.get());
  // This second line table has no head to follow, so it is marked standalone before Open and finds
  // any leftover lines by the saved id.
  left.IsStandalone = true;
  left.Open();
  left.SetRange({Variant(headId)}, {Variant(headId)});
  left.First();
  EXPECT_TRUE(left.Eof());
}

}  // namespace
}  // namespace zv
