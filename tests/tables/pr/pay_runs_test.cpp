// Pay runs and bank payment records: a run is found by number then year and by year then number,
// and a bank payment record's delete takes its own details, whatever their sequence numbers, also
// a detail another user stores while it goes.
#include "tables/pr/pr_pay_runs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_shared_tables.h"
#include "foundation/exception.h"
#include "tests/support/head_and_line_rounds.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

TEST(PrPayRunLayouts, FieldCounts) {
  EXPECT_EQ(kPrPayRunLayout.Fields.size(), 6u + 52u);
  EXPECT_EQ(kPrPostedPayRunJournalLayout.Fields.size(), kPrPayRunJournalLayout.Fields.size() + 1);
}

using PayRuns = PayrollTest;

TEST_F(PayRuns, FoundByNumberAndByYear) {
  _TTablePrPayRun runs(db_.get());
  runs.Open();
  for (const auto& [number, year] : {std::pair{2, "2026"}, std::pair{1, "2027"}, std::pair{3, "2025"}}) {
    runs.Insert();
    runs.Obj().Number->SetAsInteger(number);
    runs.Obj().Year->SetAsString(year);
    runs.Obj().APMonthlyPayDay->SetAsDate(PackDate(2026, 1, 31));
    runs.Post();
  }
  runs.SetIndexNumber(kPrPayRunByNumberYear);
  ASSERT_TRUE(runs.Findkey({Variant(1), Variant("2027")}));
  runs.First();
  EXPECT_EQ(runs.Obj().Year->AsString(), "2027");
  runs.SetIndexNumber(kPrPayRunByYearNumber);
  ASSERT_TRUE(runs.Findkey({Variant("2026"), Variant(2)}));
  EXPECT_EQ(runs.Obj().APMonthlyPayDay->AsDate(), PackDate(2026, 1, 31));
  runs.First();
  EXPECT_EQ(runs.Obj().Year->AsString(), "2025");
}

TEST_F(PayRuns, ABankRecordTakesItsDetails) {
  _TTablePrBankTransactionsRecords records(db_.get());
  records.Open();
  int32_t ids[3] = {};
  for (int32_t& id : ids) {
    records.Insert();
    records.Obj().Employee->SetAsString("41");
    records.Obj().Amount->SetAsFloat(350000);
    records.Post();
    id = records.Obj().RecordId->AsInteger();
  }
  _TTablePrBankTransDetails& details = records.GetTablePrBankTransDetails();
  EXPECT_EQ(&details, &records.GetTablePrBankTransDetails());
  int seq = 0;
  for (int32_t id : {ids[0], ids[0], ids[0], ids[1]}) {
    details.Insert();
    details.Obj().HeadId->SetAsInteger(id);
    details.Obj().SequenceNumber->SetAsInteger(seq += 7);
    details.Obj().PaymentCode->SetAsString("100");
    details.Post();
  }
  struct Case {
    int32_t Id;
    int RecordsLeft, DetailsLeft;
  };
  // Without details the record goes alone; with them, all of its own and no other's.
  for (const Case& c : {Case{ids[2], 2, 4}, Case{ids[0], 1, 1}, Case{ids[1], 0, 0}}) {
    records.SetIndexNumber(0);
    ASSERT_TRUE(records.Findkey({Variant(c.Id)}));
    records.Delete();
    EXPECT_EQ(Count(kPrBankTransactionsRecordsLayout), c.RecordsLeft) << c.Id;
    EXPECT_EQ(Count(kPrBankTransDetailsLayout), c.DetailsLeft) << c.Id;
  }
}

// The typed accessors hand out the database's one shared object of their class.
TEST_F(PayRuns, SharedTablesAreTheDatabasesOwn) {
  EXPECT_EQ(GetPrPayRunTable(*db_), &db_->SharedTable(IDTABLEPRPAYRUN));
  EXPECT_EQ(GetPrPayRunTable(*db_), GetPrPayRunTable(*db_));
  EXPECT_EQ(GetPrPostedPaySlipHeadTable(*db_)->TableID(), IDTABLEPRPOSTEDPAYSLIPHEAD);
  EXPECT_NE(static_cast<void*>(GetPrPaySlipHeadTable(*db_)), static_cast<void*>(GetPrPostedPaySlipHeadTable(*db_)));
  EXPECT_EQ(GetPrYearTable(*db_)->TableName(), "PRYEAR.DAT");
}


// A bank payment record whose delete fails after its details went (another object took the record
// meanwhile) leaves the details where they were; another user deleting a record already deleted
// is told so in words.
TEST_F(PayRuns, ABankRecordsDeleteThatFailsLeavesItsDetails) {
  _TTablePrBankTransactionsRecords records(db_.get());
  records.Open();
  records.Insert();
  records.Obj().Employee->SetAsString("41");
  records.Obj().Amount->SetAsFloat(1000);
  records.Post();
  const int32_t id = records.Obj().RecordId->AsInteger();
  _TTablePrBankTransDetails& details = records.GetTablePrBankTransDetails();
  for (int32_t seq : {1, 2}) {
    details.Insert();
    details.Obj().HeadId->SetAsInteger(id);
    details.Obj().SequenceNumber->SetAsInteger(seq);
    details.Post();
  }
  ASSERT_TRUE(records.Findkey({Variant(id)}));
  {
    TzvTable raw(db_.get());
    raw.UseLayout(kPrBankTransactionsRecordsLayout);
    raw.Open();
    ASSERT_TRUE(raw.Findkey({Variant(id)}));
    raw.Delete();
  }
  std::string refusal;
  try {
    records.Delete();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_EQ(refusal, "Skjalinu hefur verið eytt af öðrum notanda. Skrá: Bankafærslur launa.");
  EXPECT_EQ(Count(kPrBankTransDetailsLayout), 2);
}

// A bank payment record deleted while another user stores a detail of it: the detail is written
// first and goes with the record, or is refused in words; none is left of a record that is gone.
TEST_F(PayRuns, ADetailStoredWhileAnotherUserDeletesItsBankRecordIsNotLeftWithoutIt) {
  std::vector<int32_t> ids;  // the record of each round
  auto detailsOf = [&](int round) {
    _TTablePrBankTransDetails details(db_.get());
    details.Open();
    details.SetRange({Variant(ids[round])}, {Variant(ids[round])});
    int n = 0;
    for (details.First(); !details.Eof(); details.Next()) ++n;
    return n;
  };
  const TTwoUserRounds rounds = RunHeadDeletedWhileALineIsWritten(
      dir_ / "detail of a deleted bank record", TwoUserRounds(),
      [this](const std::string& user) { return Connect(user); },
      {.MakeHead =
           [&](int) {
             _TTablePrBankTransactionsRecords records(db_.get());
             records.Open();
             records.Insert();
             records.Obj().Employee->SetAsString("41");
             records.Obj().Amount->SetAsFloat(1000);
             records.Post();
             ids.push_back(records.Obj().RecordId->AsInteger());
           },
       .DeleteHead =
           [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
             _TTablePrBankTransactionsRecords records(&db);
             records.Open();
             if (!records.Findkey({Variant(ids[round])})) throw Exception("no record");
             together();
             records.Delete();
           },
       .WriteLine =
           [&](TzvDefaultDatabase& db, int round, const std::function<void()>& together) {
             _TTablePrBankTransDetails details(&db);
             details.Open();
             details.Insert();
             details.Obj().HeadId->SetAsInteger(ids[round]);
             details.Obj().SequenceNumber->SetAsInteger(1);
             details.Obj().PaymentCode->SetAsString("100");
             details.Validate(nullptr);
             together();
             details.Post();
           },
       .HeadThere =
           [&](int round) {
             _TTablePrBankTransactionsRecords records(db_.get());
             records.Open();
             return records.Findkey({Variant(ids[round])});
           },
       .Lines = detailsOf});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
