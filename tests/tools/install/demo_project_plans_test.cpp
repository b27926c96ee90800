// The demo's project plans and bookings, and a journal line's stock and rates on the demo
// installation: stock on hand follows the lines as they are written, edited and deleted, each
// kind of work finds its rate, and an open project GL journal goes with its batch rows while a
// posted one stays.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/in/in_trans.h"
#include "tables/in/stock_services.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_gl_journal.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tables/pj/pj_plans.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/pj/project_plans.h"
#include "tools/install/demo/pj/projects.h"

namespace zv {
namespace {

class DemoProjectPlans : public test::InstallationTest {
protected:
  DemoProjectPlans() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The sum of the quantities of the item's stock rows in the warehouse.
  double Recount(const std::string& item, const std::string& warehouse) {
    _TTableINTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(4);  // item, warehouse, date
    t.SetRange({Variant(item), Variant(warehouse)}, {Variant(item), Variant(warehouse)});
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next()) sum += t.Obj().Quantity->AsFloat();
    return sum;
  }
  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DemoProjectPlans, PlansAndBookingsAreThere) {
  EXPECT_EQ(Count<_TTablePjEstimate>(), 2);
  EXPECT_EQ(Count<_TTablePjJobQuotation>(), 2);
  EXPECT_EQ(Count<_TTablePJBatch>(), 2);
  EXPECT_EQ(Count<_TTablePjGJournalHead>(), 1);
  EXPECT_GT(Count<_TTablePjGJournalLine>(), 0);
  _TTablePJResourceScheduleHead schedules(db_.get());
  schedules.Open();
  schedules.First();
  ASSERT_FALSE(schedules.Eof());
  EXPECT_GE(schedules.FieldByNameZv("SumField")->AsFloat(), 4);
  _TTablePJResourceScheduleLine lines(db_.get());
  lines.Open();
  for (lines.First(); !lines.Eof(); lines.Next()) EXPECT_EQ(lines.Obj().BookingPeriodID->AsString(), "VIKA");
}

TEST_F(DemoProjectPlans, JournalLinesMoveStockAndFindTheirRates) {
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine line(db_.get());
  head.Open();
  line.Open();
  for (head.First(); !head.Eof() && head.Obj().JournalCode->AsInteger() != 1; head.Next()) {
  }
  ASSERT_FALSE(head.Eof());
  head.ActiveDetail(&line);
  head.SetDetailRange(true);
  // The demo's stock line: its item and warehouse.
  std::string item, warehouse;
  for (line.First(); !line.Eof(); line.Next())
    if (line.Obj().ItemNumber->AsString() != "AK") {
      item = line.Obj().ItemNumber->AsString();
      warehouse = line.Obj().Warehouse->AsString();
    }
  ASSERT_NE(item, "");
  auto onHand = [&] { return InVentOnHand(*db_, item, warehouse).InventOnHand; };
  auto agrees = [&] { EXPECT_DOUBLE_EQ(onHand(), Recount(item, warehouse)); };
  agrees();
  const double before = onHand();
  line.Insert();
  line.Obj().JournalDate->SetAsDate(PackDayMounthYear(4, 3, 2026));
  line.Obj().JobNumber->SetAsString(kDemoJob);
  line.Obj().ItemNumber->SetAsString(item);
  line.Obj().Warehouse->SetAsString(warehouse);
  line.Obj().QuantityItem->SetAsFloat(2);
  line.Post();
  EXPECT_DOUBLE_EQ(onHand(), before - 2);
  agrees();
  line.Edit();
  line.Obj().QuantityItem->SetAsFloat(5);
  line.Post();
  EXPECT_DOUBLE_EQ(onHand(), before - 5);
  agrees();
  line.Delete();
  EXPECT_DOUBLE_EQ(onHand(), before);
  agrees();

  // The second job's rates in a company using phases: employee and phase, the phase, the
  // employee, then the job's first row, which names no employee.
  db_->SetGeCtrlNumber(19, 1);
  line.Insert();
  struct Case {
    const char* Employee;
    const char* Phase;
    const char* Rate;
  };
  for (const Case& c : {Case{kDemoJobEmployee, "UPPSL", "YV"}, Case{"2", "UPPSL", "DV"}, Case{"2", "", "DV"},
                        Case{kDemoJobEmployee, "FRAG", "DV"}}) {
    line.Obj().JobNumber->SetAsString(kDemoJob2);
    line.Obj().EmployeeNumber->SetAsString(c.Employee);
    line.Obj().PhaseId->SetAsString(c.Phase);
    EXPECT_EQ(BOff_(line.GetItemCodeForJobType(0)), c.Rate) << c.Employee << " " << c.Phase;
  }
  line.Cancel();
}

TEST_F(DemoProjectPlans, AnOpenGlJournalGoesWithItsBatchAPostedOneStays) {
  _TTablePjGJournalHead heads(db_.get());
  heads.Open();
  heads.First();
  ASSERT_FALSE(heads.Eof());
  heads.Edit();
  heads.Obj().Posted->SetAsBoolean(true);
  heads.Post();
  std::string text;
  EXPECT_FALSE(heads.CanDelete(text));
  EXPECT_EQ(text, "Þessi verkbókun er uppfærð.");
  heads.Edit();
  heads.Obj().Posted->SetAsBoolean(false);
  heads.Post();
  ASSERT_TRUE(heads.CanDelete(text));
  heads.Delete();
  EXPECT_EQ(Count<_TTablePJBatch>(), 0);
  EXPECT_EQ(Count<_TTablePjGJournalHead>(), 0);
}

}  // namespace
}  // namespace zv
