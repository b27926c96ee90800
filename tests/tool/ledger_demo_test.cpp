// The demo ledger end to end: the balance file agrees with the posted rows of every company,
// account and month; the repairs leave it as it was; a post, an amount edit, a date moved to
// another month and a delete move exactly their buckets; a line on a 24 % account splits into its
// net and VAT; the next VAT period follows the demo's last VAT settlement.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/json_record_writer.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_tax.h"
#include "tables/gl/gl_trans.h"
#include "tables/system/user_links.h"
#include "tests/support/installation/installation_fixture.h"
#include "recman/call_scope.h"
#include "tests/tool/tool_run.h"
#include "tool/actions.h"
#include "tool/export_service.h"
#include "tool/param_manager.h"

namespace zv {
namespace {

// (period, account, record type, dimension, bucket) -> debit minus credit.
using Buckets = std::map<std::tuple<std::string, std::string, int32_t, std::string, int>, long double>;

Buckets ReadBalances(TzvDefaultDatabase& db) {
  Buckets b;
  _TTableGLAccBalance t(&db);
  t.Open();
  GLAccBalanceObject& o = t.Obj();
  for (t.First(); !t.Eof(); t.Next())
    for (int i = 0; i <= 12; ++i) {
      const long double v = static_cast<long double>(t.GetDebet(i)->AsFloat()) - t.GetCredit(i)->AsFloat();
      if (v != 0)
        b[{o.AccountPeriod->AsString(), o.AccountNumber->AsString(), o.RecordType->AsInteger(),
           o.Dim->AsString(), i}] = v;
    }
  return b;
}

// The account totals the posted rows give, by the period of each row's date.
Buckets SumTransactions(TzvDefaultDatabase& db) {
  Buckets b;
  _TTableGlTGrans t(&db);
  t.Open();
  GLTransObject& o = t.Obj();
  for (t.First(); !t.Eof(); t.Next()) {
    const uint32_t date = o.JournalDate->AsDate();
    const int bucket = o.Code->AsInteger() == 3 ? 0 : DateMonth(date);
    b[{std::to_string(AccountPeriodIdForDate(db, date, false)), o.Account->AsString(), 0, "", bucket}] +=
        o.Amount->AsFloat();
  }
  return b;
}

void ExpectSame(const Buckets& got, const Buckets& want, const std::string& what) {
  for (const auto& [key, value] : want) {
    auto it = got.find(key);
    const long double g = it == got.end() ? 0 : it->second;
    EXPECT_NEAR(static_cast<double>(g), static_cast<double>(value), 1e-6)
        << what << " " << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key) << " "
        << std::get<3>(key) << " " << std::get<4>(key);
  }
  for (const auto& [key, value] : got)
    if (want.find(key) == want.end()) {
      EXPECT_NEAR(static_cast<double>(value), 0, 1e-6)
          << what << " extra " << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<4>(key);
    }
}

// Only the rows of record type 0 (account totals).
Buckets Totals(const Buckets& all) {
  Buckets b;
  for (const auto& [key, value] : all)
    if (std::get<2>(key) == 0) b.emplace(key, value);
  return b;
}

class LedgerDemo : public test::InstallationTest {
protected:
  LedgerDemo() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(LedgerDemo, BalancesAgreeWithTheRowsAndTheRepairsLeaveThem) {
  std::map<std::string, Buckets> before;
  for (const char* company : {"VH", "FT"}) {
    auto db = Connect("jon", company);
    const Buckets balances = ReadBalances(*db);
    ASSERT_FALSE(balances.empty()) << company;
    ExpectSame(Totals(balances), SumTransactions(*db), company);
    before[company] = balances;
  }
  const std::string folder = dir_.string() + "/";
  test::PlaceTool(folder);
  test::ToolResult r = test::RunTool(folder, {"-DueDate", "-Modified"});
  ASSERT_EQ(r.ExitCode, 0);
  bool fixedDue = false;
  for (const std::string& line : r.Lines)
    fixedDue = fixedDue || line.find("Fixed GLTrans DueDate") != std::string::npos;
  // The demo left the due-date repair its work. (A row posted through the table always gets a
  // modification stamp: with the stamps off the engine still fills an empty one.)
  EXPECT_TRUE(fixedDue);
  for (const char* company : {"VH", "FT"}) {
    auto db = Connect("jon", company);
    ExpectSame(ReadBalances(*db), before[company], std::string("after the repairs ") + company);
  }
}

TEST_F(LedgerDemo, APostAnEditADateMoveAndADeleteMoveExactlyTheirBuckets) {
  const Buckets start = ReadBalances(*db_);
  using Key = Buckets::key_type;
  auto expectMoved = [&](std::map<Key, long double> moved, const char* what) {
    Buckets want = start;
    for (const auto& [key, delta] : moved) want[key] += delta;
    ExpectSame(ReadBalances(*db_), want, what);
  };
  _TTableGlTGrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Account->SetAsString("1000");
  t.Obj().JournalDate->SetAsDate(PackDate(2025, 3, 15));
  t.Obj().Amount->SetAsFloat(1000);
  t.Obj().Dim1->SetAsString("01");
  t.Post();
  const Key march{"2025", "1000", 0, "", 3}, marchDept{"2025", "1000", 1, "01", 3};
  const Key may{"2025", "1000", 0, "", 5}, mayDept{"2025", "1000", 1, "01", 5};
  expectMoved({{march, 1000}, {marchDept, 1000}}, "debit");
  t.Edit();
  t.Obj().Amount->SetAsFloat(1500);
  t.Post();
  expectMoved({{march, 1500}, {marchDept, 1500}}, "amount");
  t.Edit();
  t.Obj().JournalDate->SetAsDate(PackDate(2025, 5, 2));
  t.Post();
  expectMoved({{may, 1500}, {mayDept, 1500}}, "date");
  t.Delete();
  expectMoved({}, "delete");
}

TEST_F(LedgerDemo, ALineOnA24PercentAccountSplitsIntoNetAndVat) {
  TTaxLineRec line, tax;
  line.Account = line.SubAccount = "1000";
  line.JournalDate = PackDate(2025, 3, 15);
  line.Exchange = 1;
  line.InputAmount = line.CurAmount = line.Amount = 12400;
  ASSERT_TRUE(CreateTax(*db_, line, tax));
  EXPECT_EQ(line.TaxCode, "S24");
  EXPECT_DOUBLE_EQ(line.Amount, 10000);
  EXPECT_EQ(line.Code, 1);
  EXPECT_EQ(tax.Account, "7110");
  EXPECT_DOUBLE_EQ(tax.Amount, 2400);
  EXPECT_EQ(tax.Code, 2);
  // Before 2015 the code's earlier rate of 25.5 % applied.
  line.JournalDate = PackDate(2012, 3, 15);
  line.InputAmount = 12550;
  ASSERT_TRUE(CreateTax(*db_, line, tax));
  EXPECT_DOUBLE_EQ(tax.Amount, 2550);
}

TEST_F(LedgerDemo, TheNextVatPeriodFollowsTheLastSettlement) {
  _TTableUserCompany u(db_.get());
  u.Open();
  u.Insert();
  u.Obj().UserId->SetAsString(db_->UserId());
  u.Obj().Company->SetAsString("VH");
  u.Obj().DefaultAccountPeriod->SetAsString("2024");
  u.Post();
  uint32_t from = 0, to = 0;
  GetNextTaxPeriodDatesBasedOnLastPosting(*db_, from, to);
  // The demo settles two-month periods; its last settlement was posted on 15 November 2024.
  EXPECT_EQ(from, PackDate(2024, 12, 1));
  EXPECT_EQ(to, PackDate(2025, 1, 31));
}

std::atomic<int> gRecordManagerCalls{0};
void CountCall(recman::Manager&, const recman::Call&) { ++gRecordManagerCalls; }

// The export of the ledger writes its stored fields only, so it works out none of the looked-up
// ones (account, dimension and reference names from other files): two record-manager calls a
// row and the same text as a writer over records read with every field worked out.
TEST_F(LedgerDemo, TheExportReadsNoOtherFileForFieldsItLeavesOut) {
  _TTableGlTGrans t(db_.get());
  t.Open();
  std::string want = "[";
  int rows = 0;
  {
    TzvJsonRecordWriter writer(t);
    for (t.First(); !t.Eof(); t.Next()) {
      if (rows++ > 0) want += ',';
      writer.AppendRecord(want);
    }
  }
  want += "]";
  ASSERT_GT(rows, 10);
  const std::string file = (dir_ / "gltrans.json").string();
  gRecordManagerCalls = 0;
  recman::SetCallProbe(&CountCall);
  struct ProbeOff {
    ~ProbeOff() { recman::SetCallProbe(nullptr); }
  } off;
  ExportTableToFile(t, file);
  recman::SetCallProbe(nullptr);
  // A row costs its Get Next and its position; the looked-up fields cost six more a row.
  EXPECT_LE(gRecordManagerCalls.load(), 2 * rows + 10);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), want);
  EXPECT_FALSE(t.DoNotCalcFields);  // the table calculates again after the export
}

// The class read of "-Benchmark" reads no field, so it works out none of the looked-up ones and
// asks the record manager about as often as the plain file's read, with or without "-allfields";
// a reader that reads a looked-up field of each row has the row's lookups worked out then.
TEST_F(LedgerDemo, TheBenchmarksClassReadLooksUpTheClassFieldsAndThePlainReadNone) {
  int rows = 0;
  {
    _TTableGlTGrans t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) ++rows;
  }
  ASSERT_GT(rows, 10);
  struct Counting {
    Counting() {
      gRecordManagerCalls = 0;
      recman::SetCallProbe(&CountCall);
    }
    ~Counting() { recman::SetCallProbe(nullptr); }
    int Calls() const { return gRecordManagerCalls.load(); }
  };
  auto calls = [&](const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    TToolWriter out = [&](const std::string& l) { lines.push_back(l); };
    int n = 0;
    {
      Counting counting;
      RunBenchmark(TParamManager(args), *db_, out);
      n = counting.Calls();
    }
    EXPECT_EQ(lines.size(), 3u);
    if (lines.size() > 1) EXPECT_EQ(lines[1], "Table GLTRANS.DAT: Start " + std::to_string(rows) + " reading records");
    return n;
  };
  const int plain = calls({"-Benchmark", "-Table", "GLTRANS", "-basetable"});
  const int ofClass = calls({"-Benchmark", "-Table", "GLTRANS"});
  const int allFields = calls({"-Benchmark", "-Table", "GLTRANS", "-allfields"});
  EXPECT_LE(plain, 2 * rows + 40);
  // Opening the class and its shared tables costs a few calls; no row looks anything up.
  EXPECT_LE(ofClass, plain + 200);
  EXPECT_LE(allFields, plain + 200);
  // Read, the account's name and the dimensions' and reference's names are looked up for each row
  // (repeats answered alike).
  int read = 0;
  {
    _TTableGlTGrans t(db_.get());
    t.Open();
    Counting counting;
    for (t.First(); !t.Eof(); t.Next()) (void)t.FieldByNameZv("AccountName")->AsString();
    read = counting.Calls();
  }
  EXPECT_GE(read, plain + 3 * rows);
}

}  // namespace
}  // namespace zv
