// Customer balances: the month buckets the ledger keeps, the month map over calendar and split
// fiscal years, balances over date ranges with broken months at either end, and the rebuild.
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_balance_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tests/tables/ar/ledger_fixture.h"

namespace zv::testing {
namespace {

constexpr int32_t kDim1Setting = 2;  // dimension 1 in use

class BalanceTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    db_->SetGeCtrlNumber(kDim1Setting, 1);
    AddPeriod("2024", PackDate(2024, 1, 1), PackDate(2024, 12, 31));
  }

  void AddPeriod(const char* id, uint32_t from, uint32_t to) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (t.Findkey({Variant(id)})) {
      t.Edit();
    } else {
      t.Insert();
      t.Obj().PeriodId->SetAsString(id);
    }
    t.Obj().FromDate->SetAsDate(from);
    t.Obj().ToDate->SetAsDate(to);
    t.Post();
  }

  // Every balance row with every bucket, in key order: what two ways of keeping them must agree on.
  std::vector<std::string> Rows() {
    _TTableARCustomerBalance t(db_.get());
    t.Open();
    t.SetIndexNumber(3);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
      std::string row = t.Obj().AccountPeriod->AsString() + "|" + t.Obj().Customer->AsString() + "|" +
                        std::to_string(t.Obj().RecordType->AsInteger()) + "|" + t.Obj().Dim->AsString();
      for (int m = 1; m <= 12; ++m)
        for (TzvField* f : {t.GetDebet(m), t.GetCredit(m), t.GetDebetJournal(m), t.GetCreditJournal(m),
                            t.GetDebetInvoice(m), t.GetCreditInvoice(m), t.GetReturnInvoice(m), t.GetInterest(m)})
          row += "|" + std::to_string(f->AsFloat());
      rows.push_back(row);
    }
    return rows;
  }

  std::pair<double, double> Balance(uint32_t from, uint32_t to, int32_t level = 0, const char* dim = "") {
    double debet = 0, credit = 0;
    ARCustomerBalance(*db_, "17", from, to, dim, level, debet, credit, false);
    return {debet, credit};
  }
};

TEST_F(BalanceTest, AnAmountGoesToItsMonthAndKindAndAZeroMakesNoRow) {
  _TTableARCustomerBalance t(db_.get());
  t.Open();
  t.UpdateBalance("2024", "17", 0, "", 3, 0, 0, 2);
  t.First();
  EXPECT_TRUE(t.Eof());
  struct Case {
    double Amount;
    int32_t DebCred, Kind;
    const char* Group;
  };
  const Case cases[] = {{-100, 1, 1, "CreditJournal"}, {250, 0, 0, "DebetJournal"}, {80, 0, 2, "DebetInvoice"},
                        {-30, 1, 3, "CreditInvoice"}, {-20, 1, 4, "ReturnInvoice"}, {15, 0, 5, "Interest"}};
  for (const Case& c : cases) t.UpdateBalance("2024", "17", 0, "", 3, c.Amount, c.DebCred, c.Kind);
  t.UpdateBalance("2024", "17", 0, "", 3, -7, 1, 8);  // a remittance entry has no kind bucket
  ASSERT_TRUE(t.Findkey({Variant("2024"), Variant("17"), Variant(0), Variant("")}));
  EXPECT_EQ(t.GetDebet(3)->AsFloat(), 345);
  EXPECT_EQ(t.GetCredit(3)->AsFloat(), 157);
  for (const Case& c : cases)
    EXPECT_EQ(t.FieldByNameZv(std::string(c.Group) + "03")->AsFloat(), c.DebCred ? -c.Amount : c.Amount) << c.Group;
  EXPECT_THROW(t.GetDebet(13), std::exception);
  // Dimension 2 is not in use: its rows are not kept.
  t.UpdateBalance("2024", "17", 2, "P1", 3, 10, 0, 2);
  EXPECT_FALSE(t.Findkey({Variant("2024"), Variant("17"), Variant(2), Variant("P1")}));
}

TEST_F(BalanceTest, AJulyToJuneYearPutsItsMonthsIntoTwoCalendarYears) {
  AddPeriod("2025", PackDate(2024, 7, 1), PackDate(2025, 6, 30));
  _TTableARCustomerBalance t(db_.get());
  t.Open();
  t.UpdateBalance("2025", "17", 0, "", 7, 700, 0, 2);
  t.UpdateBalance("2025", "17", 0, "", 1, -100, 1, 1);
  t.UpdateBalance("2024", "17", 0, "", 1, 1, 0, 2);
  t.UpdateBalance("9999", "17", 0, "", 2, 50, 0, 2);  // a period that is gone adds nothing
  t.PrepareMap("17", 0, "");
  struct Case {
    uint32_t Date;
    double Debet, Credit;
  };
  const Case cases[] = {{PackDate(2024, 7, 15), 700, 0}, {PackDate(2025, 1, 3), 0, 100},
                        {PackDate(2024, 1, 9), 1, 0},    {PackDate(2025, 7, 1), 0, 0},
                        {PackDate(2024, 2, 1), 0, 0}};
  for (const Case& c : cases) {
    double debet = -1, credit = -1;
    t.GetFromMap(c.Date, debet, credit);
    EXPECT_EQ(debet, c.Debet) << c.Date;
    EXPECT_EQ(credit, c.Credit) << c.Date;
  }
}

// Entries of 2024 and one entry the balances never heard of (as if written by an older program):
// it shows whether a piece of the range came from the map or from the ledger.
class RangeTest : public BalanceTest {
protected:
  void SetUp() override {
    BalanceTest::SetUp();
    for (const LedgerEntry& e : std::vector<LedgerEntry>{{"17", PackDate(2024, 1, 10), 100, "01"},
                                                          {"17", PackDate(2024, 1, 20), -30, "02"},
                                                          {"17", PackDate(2024, 1, 31), 4, "01"},
                                                          {"17", PackDate(2024, 2, 5), 200, "01"},
                                                          {"17", PackDate(2024, 2, 29), 7, "02"},
                                                          {"17", PackDate(2024, 3, 5), 50, "01"},
                                                          {"17", PackDate(2024, 3, 15), -1000, "01"},
                                                          {"18", PackDate(2024, 2, 7), 99999}})
      Post(e);
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString("17");
    t.Obj().JournalDate->SetAsDate(PackDate(2024, 2, 10));
    t.Obj().Amount->SetAsFloat(5000);
    t.PostWithoutBalance();
  }
};

TEST_F(RangeTest, WholeMonthsComeFromTheMapAndBrokenOnesFromTheLedger) {
  struct Case {
    uint32_t From, To;
    double Debet, Credit;
  };
  const Case cases[] = {
      {PackDate(2024, 1, 1), PackDate(2024, 3, 31), 361, 1030},  // no ledger read: the ghost is missed
      {PackDate(2024, 1, 15), PackDate(2024, 3, 10), 261, 30},   // February from the map
      {PackDate(2024, 1, 20), PackDate(2024, 3, 10), 261, 30},
      {PackDate(2024, 2, 5), PackDate(2024, 2, 20), 5200, 0},    // one month: the ledger only
      {PackDate(2024, 1, 31), PackDate(2024, 2, 29), 211, 0},    // leap February from the map
      {PackDate(2024, 2, 1), PackDate(2024, 3, 10), 257, 0},     // whole first month, broken last
      {PackDate(2024, 2, 10), PackDate(2024, 3, 31), 5057, 1000},  // broken first month, whole last
      {0, PackDate(2024, 1, 31), 104, 30},                       // from the first period
      {PackDate(2023, 6, 1), PackDate(2024, 1, 31), 0, 0},       // a date in no period
      {PackDate(2024, 1, 1), 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto [debet, credit] = Balance(c.From, c.To);
    EXPECT_EQ(debet, c.Debet) << c.From << ".." << c.To;
    EXPECT_EQ(credit, c.Credit) << c.From << ".." << c.To;
  }
  auto [debet, credit] = Balance(PackDate(2024, 1, 15), PackDate(2024, 3, 10), 1, "01");
  EXPECT_EQ(debet, 254);
  EXPECT_EQ(credit, 0);
  EXPECT_EQ(ArCustomerBalanceToDate(*db_, "17", PackDate(2024, 2, 29)), 281);
}

TEST_F(RangeTest, EditingAnEntryMovesItsBucketsAndDeletingItRestoresThem) {
  const std::vector<std::string> before = Rows();
  const int32_t id = Post({"17", PackDate(2024, 1, 12), 300, "01", "", 2});
  EXPECT_NE(Rows(), before);
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  struct Change {
    const char* Field;
    Variant Value;
  };
  const Change changes[] = {{"JournalDate", Variant(static_cast<int32_t>(PackDate(2024, 3, 2)))},
                            {"Dim1", Variant("02")},
                            {"Amount", Variant(-450.0)}};
  for (const Change& c : changes) {
    t.Edit();
    t.FieldByNameZv(c.Field)->SetAsVariant(c.Value);
    t.Post();
  }
  EXPECT_EQ(Balance(PackDate(2024, 3, 1), PackDate(2024, 3, 31), 1, "02"), std::make_pair(0.0, 450.0));
  EXPECT_EQ(Balance(PackDate(2024, 1, 1), PackDate(2024, 1, 31), 1, "01"), std::make_pair(104.0, 0.0));
  t.Delete();
  EXPECT_EQ(Rows(), before);
}

TEST_F(RangeTest, ARebuildGivesTheRowsTheUpkeepGaveEvenForUnjustifiedNumbers) {
  // Entries stored by an older program with the number as typed: the balances counted them.
  for (const LedgerEntry& e : std::vector<LedgerEntry>{{"17", PackDate(2024, 2, 12), 70, "01"},
                                                        {"18", PackDate(2024, 3, 3), -20}}) {
    const int32_t id = Post(e);
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().Customer->StringRJust = false;
    t.Obj().Customer->SetAsString(e.Customer);
    t.Obj().Customer->StringRJust = true;
    t.PostWithoutBalance();
    ASSERT_EQ(t.Obj().Customer->AsString(), e.Customer);
  }
  // The ghost entry was never in the balances; take it out so that the upkeep's rows are the truth.
  {
    _TTableARTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    t.SetRange({Variant("17"), Variant(static_cast<int32_t>(PackDate(2024, 2, 10)))},
               {Variant("17"), Variant(static_cast<int32_t>(PackDate(2024, 2, 10)))});
    t.First();
    ASSERT_FALSE(t.Eof());
    t.Edit();
    t.Obj().Amount->SetAsFloat(0);
    t.PostWithoutBalance();
  }
  const std::vector<std::string> kept = Rows();
  FixCustomerBalanceTable(*db_, {"17"});
  EXPECT_EQ(Rows(), kept);
  FixCustomerBalanceTable(*db_, {});
  EXPECT_EQ(Rows(), kept);
  _TTableARTrans t(db_.get());
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) EXPECT_EQ(t.Obj().Customer->AsString().size(), 12u);
}

TEST_F(RangeTest, OpenDebitsAndCreditsTogetherAreNotFullySettled) {
  double balance = 0;
  EXPECT_FALSE(ARCustomerIsFullySettled(*db_, "17", balance));
  EXPECT_EQ(balance, 4331);
  balance = 0;
  EXPECT_TRUE(ARCustomerIsFullySettled(*db_, "18", balance));
  EXPECT_EQ(balance, 99999);
}

}  // namespace
}  // namespace zv::testing
