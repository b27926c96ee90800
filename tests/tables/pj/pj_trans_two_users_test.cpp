// Two users at once on a job and its project transactions: a transaction written while another
// user deletes its job, and two transactions moving the job's beginning back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "foundation/text_helpers.h"
#include "foundation/packed_dates.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

class PjTransTwoUsers : public PjTablesTest {
protected:
  static std::string JobOf(int round) { return "V" + std::to_string(round); }
  void MakeJob(const std::string& number, uint32_t begun) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Post();
    if (begun == 0) return;
    t.Edit();
    t.Obj().ActualBeginingDate->SetAsDate(begun);
    t.Post();
  }
  // The job's beginning, or -1 when the job is not there.
  int64_t JobBegun(const std::string& number) {
    _TTablePJJob t(db_.get());
    t.Open();
    t.SetIndexNumber(kPjJobByNumber);
    if (!t.Findkey({Variant(number)})) return -1;
    return t.Obj().ActualBeginingDate->AsInteger();
  }
  int TransactionsOf(const std::string& number) {
    _TTablePJTrans t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (BOff(t.Obj().JobNumber->AsString()) == number) ++n;
    return n;
  }
  static void PostTransaction(TzvDefaultDatabase& db, const std::string& job, uint32_t date,
                              const std::function<void()>& together) {
    _TTablePJTrans t(&db);
    t.Open();
    t.Insert();
    t.Obj().JobNumber->SetAsString(job);
    t.Obj().JournalDate->SetAsDate(date);
    together();
    t.Post();
  }
};

// Either the delete finds the transaction committed and is refused, or the transaction finds the
// job gone: never a transaction naming a deleted job, and no raw database error.
TEST_F(PjTransTwoUsers, ATransactionAndTheDeleteOfItsJobMeetAtTheWrite) {
  const uint32_t begun = PackDayMounthYear(1, 3, 2026);
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_, TwoUserRounds(),
      {.Prepare = [&](int round) { MakeJob(JobOf(round), begun); },
       .Station = [&](int round, int station, const std::function<void()>& together) {
         auto db = Connect(station == 0 ? "anna" : "bjorn");
         try {
           if (station == 0) {
             PostTransaction(*db, JobOf(round), PackDayMounthYear(10, 3, 2026), together);
           } else {
             _TTablePJJob jobs(db.get());
             jobs.Open();
             jobs.SetIndexNumber(kPjJobByNumber);
             if (!jobs.Findkey({Variant(JobOf(round))})) return 3;
             together();
             jobs.Delete();
           }
           return 0;
         } catch (const EzvDatabaseError& e) {
           // The job deleted while the transaction waited for its lock: refused in the engine's words.
           return DeletedByAnotherUser(e) ? 1 : 2;
         } catch (const Exception&) {
           return 1;
         }
       },
       .Check = [&](int round, int first, int second) -> std::string {
         const bool jobThere = JobBegun(JobOf(round)) >= 0;
         const int rows = TransactionsOf(JobOf(round));
         if (first == 0 && second == 1 && jobThere && rows == 1) return "";
         if (first == 1 && second == 0 && !jobThere && rows == 0) return "";
         return "transaction " + std::to_string(first) + ", delete " + std::to_string(second) + ", job " +
                (jobThere ? "there" : "gone") + ", " + std::to_string(rows) + " transactions";
       }});
  EXPECT_TRUE(rounds.Failures.empty()) << ::testing::PrintToString(rounds.Failures);
}

// Two transactions dated before the job's beginning: both are written and the job begins on the
// earlier date.
TEST_F(PjTransTwoUsers, TwoTransactionsMoveTheJobsBeginningToTheEarlierDate) {
  const uint32_t days[] = {PackDayMounthYear(5, 3, 2026), PackDayMounthYear(3, 3, 2026)};
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_, TwoUserRounds(),
      {.Prepare = [&](int round) { MakeJob(JobOf(round), PackDayMounthYear(20, 3, 2026)); },
       .Station = [&](int round, int station, const std::function<void()>& together) {
         auto db = Connect(station == 0 ? "anna" : "bjorn");
         try {
           PostTransaction(*db, JobOf(round), days[station], together);
           return 0;
         } catch (const EzvDatabaseError&) {
           return 2;
         } catch (const Exception&) {
           return 1;
         }
       },
       .Check = [&](int round, int first, int second) -> std::string {
         const int64_t begun = JobBegun(JobOf(round));
         const int rows = TransactionsOf(JobOf(round));
         if (first == 0 && second == 0 && rows == 2 && begun == days[1]) return "";
         return "stations " + std::to_string(first) + " and " + std::to_string(second) + ", " + std::to_string(rows) +
                " transactions, begun " + std::to_string(begun);
       }});
  EXPECT_TRUE(rounds.Failures.empty()) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
