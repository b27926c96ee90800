// The demo's projects and the project work end to end on the demo installation: jobs, journals
// whose heads agree with their lines, transactions that keep their job; then a customer that gets
// a job, automatic numbers and postfixes, clock times and a cost line through a journal, the
// check and repair of the totals, and a head deleted with its lines.
#include <gtest/gtest.h>

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_job_services.h"
#include "tables/pj/pj_journal_head.h"
#include "tables/pj/pj_journal_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/pj/projects.h"

namespace zv {
namespace {

class DemoProjects : public test::InstallationTest {
protected:
  DemoProjects() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  bool FindJob(_TTablePJJob& t, const std::string& number) {
    t.SetIndexNumber(kPjJobByNumber);
    return t.Findkey({Variant(number)});
  }
  static uint32_t Clock(int hour, int minute) {
    return (static_cast<uint32_t>(hour) << 24) | (static_cast<uint32_t>(minute) << 16);
  }
};

TEST_F(DemoProjects, JobsJournalsAndTransactionsAgree) {
  _TTablePJJob jobs(db_.get());
  jobs.Open();
  for (const char* n : {kDemoJob, kDemoJob2, kDemoInHouseJob}) EXPECT_TRUE(FindJob(jobs, n)) << n;
  ASSERT_TRUE(FindJob(jobs, kDemoJob));
  EXPECT_GT(jobs.Obj().ActualBeginingDate->AsInteger(), 0);  // moved by its transactions
  EXPECT_EQ(jobs.FieldByNameZv("SupervisorName")->AsString(), "Guðrún Jónsdóttir");
  std::string text;
  EXPECT_FALSE(PjJob_CanDelete(*db_, kDemoJob, text));
  EXPECT_TRUE(PjJob_CanDelete(*db_, kDemoJob2, text));

  _TTablePjJournalHead heads(db_.get());
  heads.Open();
  int journals = 0;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    ++journals;
    EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, heads.Obj().RecordId->AsInteger()));
    EXPECT_GT(heads.Obj().LineIdentifier->AsInteger(), 0);
  }
  EXPECT_EQ(journals, 2);

  _TTablePJTrans trans(db_.get());
  trans.Open();
  int rows = 0;
  for (trans.First(); !trans.Eof(); trans.Next()) {
    ++rows;
    EXPECT_GT(trans.Obj().TotalAmount->AsFloat(), 0);
    EXPECT_GT(trans.Obj().SequenceNumber->AsInteger(), 0);
  }
  EXPECT_EQ(rows, 3);
}

TEST_F(DemoProjects, ProjectWorkEndToEnd) {
  // A customer made while the company asks for jobs gets one.
  db_->SetGeCtrlNumber(29, 1);
  {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString("4403032210");
    c.Obj().Name->SetAsString("Smiðjan ehf.");
    c.Post();
  }
  db_->SetGeCtrlNumber(29, 0);
  _TTablePJJob jobs(db_.get());
  jobs.Open();
  ASSERT_TRUE(FindJob(jobs, "4403032210"));
  EXPECT_EQ(jobs.Obj().Name->AsString(), "Smiðjan ehf.");

  // Automatic numbers, then postfixes on typed numbers.
  db_->SetGeCtrlNumber(14, 1);
  db_->SetGeCtrlString(2, "P0009");
  jobs.Insert();
  EXPECT_EQ(jobs.Obj().Number->AsString(), "P0010");
  jobs.Post();
  db_->SetGeCtrlNumber(14, 0);
  db_->SetGeCtrlNumber(24951, 1);
  db_->SetGeCtrlString(96, "000");
  jobs.Insert();
  jobs.Obj().Number->SetAsString("A1");
  EXPECT_EQ(jobs.Obj().Number->AsString(), "A1001");
  jobs.Post();
  db_->SetGeCtrlNumber(24951, 0);

  // A time line of clock times and a cost line of 2 units; the head's totals follow.
  _TTablePjJournalHead head(db_.get());
  _TTablePjJournalLine lines(db_.get());
  head.Open();
  lines.Open();
  head.Insert();
  head.Obj().JournalCode->SetAsInteger(1);
  head.Obj().EmployeeNumber->SetAsString(kDemoJobEmployee);
  head.Post();
  head.ActiveDetail(&lines);
  lines.Insert();
  lines.Obj().JobNumber->SetAsString("P0010");
  lines.Obj().FromTime->SetAsInteger(static_cast<int32_t>(Clock(8, 0)));
  lines.Obj().ToTime->SetAsInteger(static_cast<int32_t>(Clock(16, 30)));
  lines.Obj().SubtractTime->SetAsInteger(static_cast<int32_t>(Clock(0, 30)));
  EXPECT_DOUBLE_EQ(lines.Obj().QuantityDayTime->AsFloat(), 8.0);
  lines.Post();
  EXPECT_DOUBLE_EQ(head.Obj().TotalDayTime->AsFloat(), 8.0);
  lines.Insert();
  PjJournalLineObject& o = lines.Obj();
  o.JobNumber->SetAsString("P0010");
  o.ItemNumber->SetAsString("AK");  // price 120, cost 85
  o.QuantityItem->SetAsFloat(2);
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), 240);
  EXPECT_DOUBLE_EQ(o.CostAmount->AsFloat(), 170);
  EXPECT_DOUBLE_EQ(o.MarginRatio->AsFloat(), 70);
  EXPECT_DOUBLE_EQ(o.MarginRatioPercent->AsFloat(), 29.17);
  EXPECT_EQ(o.Text->AsString(), "Akstur (km)");
  lines.Post();
  EXPECT_DOUBLE_EQ(head.Obj().TotalAmount->AsFloat(), 240);
  EXPECT_DOUBLE_EQ(head.Obj().TotalMarginRatio->AsFloat(), 70);
  const int32_t id = head.Obj().RecordId->AsInteger();
  head.ActiveDetail(nullptr);

  // The totals are checked against the lines and repaired.
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, id));
  head.Edit();
  head.Obj().TotalDayTime->SetAsFloat(3);
  head.Post();
  EXPECT_FALSE(PjJournalHeadMatchWithLines(*db_, id));
  RecalculatePjJournalHeadWithLines(*db_, id);
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, id));

  // Deleting the head deletes its lines.
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  head.Delete();
  _TTablePjJournalLine rest(db_.get());
  rest.IsStandalone = true;
  rest.Open();
  for (rest.First(); !rest.Eof(); rest.Next()) EXPECT_NE(rest.Obj().HeadId->AsInteger(), id);

  // A job with transactions is kept.
  ASSERT_TRUE(FindJob(jobs, kDemoJob));
  std::string why;
  EXPECT_FALSE(jobs.CanDelete(why));
  EXPECT_EQ(why, std::string("Verk ") + kDemoJob + " á sér hreyfingar og því má ekki fella það!");
}

}  // namespace
}  // namespace zv
