// The general tables on the demo installation, as a new user meets them: the budget's lines name
// their customers and items, a yearly amount typed in spreads over the months with the remainder
// in December, deleting the budget takes its lines and stored settings, the tasks and the claim
// form are there.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/budgets.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/group_tables.h"
#include "tables/system/default_record_services.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/sales_budget.h"

namespace zv {
namespace {

class DemoGeneralTables : public test::InstallationTest {
protected:
  DemoGeneralTables() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // Takes the first budget head and checks that it is the demo's. A missing head is only marked as
  // a failure, since a function that returns a value cannot use ASSERT.
  int32_t BudgetId() {
    _TTableGEBudgetHead h(db_.get());
    h.Open();
    h.First();
    EXPECT_FALSE(h.Eof());
    EXPECT_EQ(h.Obj().BudgetCode->AsString(), kDemoBudgetCode);
    return h.Obj().RecordId->AsInteger();
  }
};

TEST_F(DemoGeneralTables, ABudgetLineSpreadsItsYearAndNamesItsKeys) {
  const int32_t id = BudgetId();
  _TTableGEBudgetLine l(db_.get());
  // The line's keys get their meaning from these break types, customer for the first and item for
  // the second; they are set before opening, and the two name fields checked below follow them.
  l.SetBreakOnType(1, _cbSOBudgetBOCustomer);
  l.SetBreakOnType(2, _cbSOBudgetBOItemCode);
  l.Open();
  l.SetRange({Variant(id)}, {Variant(id)});
  l.First();
  ASSERT_FALSE(l.Eof());
  EXPECT_EQ(l.FieldByNameZv("CustomerName")->AsString(), "Fiskbúðin ehf.");
  EXPECT_EQ(l.FieldByNameZv("ItemCodeName")->AsString(), "Kaffi, 1 kg");
  l.Edit();
  // Typing the year's amount spreads it at once, before Post. 1000 / 12 rounds to 83.33; eleven
  // months take 916.63, and December gets the remaining 83.37, so the year still adds up to 1000.
  l.Obj().AmountYear->SetAsFloat(1000);
  for (int m = 1; m <= 11; ++m) EXPECT_DOUBLE_EQ(l.getAmount(m)->AsFloat(), 83.33) << m;
  EXPECT_NEAR(l.getAmount(12)->AsFloat(), 83.37, 1e-9);
  l.Post();
  EXPECT_DOUBLE_EQ(l.FieldByNameZv("MarginRatioYear")->AsFloat(), 250);
}

TEST_F(DemoGeneralTables, DeletingTheBudgetTakesItsLinesAndSettings) {
  const int32_t id = BudgetId();
  // Four bytes are the three letters and the closing zero, matching the length passed on the next
  // line.
  const char setting[4] = "abc";
  InsertUpdateDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, 4, "admin", setting, id, 0);
  _TTableGEBudgetHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(id)}));
  h.Delete();
  _TTableGEBudgetLine l(db_.get());
  l.Open();
  // No range is set, so this shows that the whole line table is empty after the delete.
  l.First();
  EXPECT_TRUE(l.Eof());
  EXPECT_FALSE(HasDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, "admin", id, 0));
}

TEST_F(DemoGeneralTables, TheClaimFormAsksBeforePrintingAndBothTasksAreThere) {
  _TTableGeForms f(db_.get());
  f.Open();
  EXPECT_TRUE(f.PrintClaimWithInvoice());
  _TTableGeTasks t(db_.get());
  t.Open();
  t.SetIndexNumber(7);
  // The type is printed on failure, to tell which of the two tasks is missing.
  for (int type : {16, 19}) EXPECT_TRUE(t.Findkey({Variant(type)})) << type;
}

TEST_F(DemoGeneralTables, TheDataGroupGoesWithItsThreeMembers) {
  _TTableGEGroupHead h(db_.get());
  h.Open();
  h.First();
  ASSERT_FALSE(h.Eof());
  _TTableGEGroupLine l(db_.get());
  l.Open();
  int members = 0;
  // The count runs over the whole member table, so the demo must hold no other group's members.
  for (l.First(); !l.Eof(); l.Next()) ++members;
  EXPECT_EQ(members, 3);
  h.Delete();
  // The members went through the head's delete, not through this table object, so it is read again
  // from the first row.
  l.First();
  EXPECT_TRUE(l.Eof());
}

}  // namespace
}  // namespace zv
