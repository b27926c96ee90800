// Customer balances: the month buckets the ledger keeps, the month map over calendar and split
// fiscal years, balances over date ranges with broken months at either end, and the rebuild.
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_balance_queries.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_journal_line.h"
#include "tests/tables/ar/ledger_fixture.h"

namespace zv::testing {
namespace {

// SetUp puts this to 1, so rows at level 1 are kept beside the total rows at level 0. Level 2
// stays off, which the first test relies on.
constexpr int32_t kDim1Setting = 2;  // dimension 1 in use

// Balance tests compare two sources: the ledger entries, and the balance rows with one set of
// buckets per month. The rows are kept up to date as entries are posted, edited and deleted.
// Rows() takes a picture of all of them, Balance() asks for debit and credit over a date range.
class BalanceTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    db_->SetGeCtrlNumber(kDim1Setting, 1);
    // A period has to exist before amounts are added to it, since an update for an unknown period
    // is dropped.
    AddPeriod("2024", PackDate(2024, 1, 1), PackDate(2024, 12, 31));
  }

  void AddPeriod(const char* id, uint32_t from, uint32_t to) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // An existing period gets new dates instead of a second record with the same id, so the method
    // may be called whether or not the period is there.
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
    // A fixed key order makes two results comparable with ==, whatever order the rows were written
    // in.
    t.SetIndexNumber(3);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
      std::string row = t.Obj().AccountPeriod->AsString() + "|" + t.Obj().Customer->AsString() + "|" +
                        std::to_string(t.Obj().RecordType->AsInteger()) + "|" + t.Obj().Dim->AsString();
      // Twelve months with eight buckets give 96 amounts per row, so an amount left in a wrong
      // month or kind changes the text. A row holding nothing but zeros still shows up as a row.
      for (int m = 1; m <= 12; ++m)
        for (TzvField* f : {t.GetDebet(m), t.GetCredit(m), t.GetDebetJournal(m), t.GetCreditJournal(m),
                            t.GetDebetInvoice(m), t.GetCreditInvoice(m), t.GetReturnInvoice(m), t.GetInterest(m)})
          row += "|" + std::to_string(f->AsFloat());
      rows.push_back(row);
    }
    return rows;
  }

  // With the defaults this reads the totals of customer 17: level 0 with an empty dimension. Level
  // 1 with "01" asks for that value of dimension 1. The pair is debit first, then credit, both as
  // positive amounts.
  std::pair<double, double> Balance(uint32_t from, uint32_t to, int32_t level = 0, const char* dim = "",
                                    bool journals = false, const char* customer = "17") {
    double debet = 0, credit = 0;
    ARCustomerBalance(*db_, customer, from, to, dim, level, debet, credit, journals);
    return {debet, credit};
  }
};

TEST_F(BalanceTest, AnAmountGoesToItsMonthAndKindAndAZeroMakesNoRow) {
  _TTableARCustomerBalance t(db_.get());
  t.Open();
  // A zero amount must not create a row, or the table would fill up with rows that a rebuild does
  // not make.
  t.UpdateBalance("2024", "17", 0, "", 3, 0, 0, 2);
  t.First();
  EXPECT_TRUE(t.Eof());
  struct Case {
    double Amount;
    int32_t DebCred, Kind;
    const char* Group;
  };
  // Debits add up to 250 + 80 + 15 = 345. Credits come in negative and are kept positive: 100 + 30
  // + 20, and 7 from the remittance below, make 157.
  const Case cases[] = {{-100, 1, 1, "CreditJournal"}, {250, 0, 0, "DebetJournal"}, {80, 0, 2, "DebetInvoice"},
                        {-30, 1, 3, "CreditInvoice"}, {-20, 1, 4, "ReturnInvoice"}, {15, 0, 5, "Interest"}};
  for (const Case& c : cases) t.UpdateBalance("2024", "17", 0, "", 3, c.Amount, c.DebCred, c.Kind);
  t.UpdateBalance("2024", "17", 0, "", 3, -7, 1, 8);  // a remittance entry has no kind bucket
  ASSERT_TRUE(t.Findkey({Variant("2024"), Variant("17"), Variant(0), Variant("")}));
  EXPECT_EQ(t.GetDebet(3)->AsFloat(), 345);
  EXPECT_EQ(t.GetCredit(3)->AsFloat(), 157);
  // The bucket's field name is the group followed by the month in two digits, such as
  // CreditJournal03.
  for (const Case& c : cases)
    EXPECT_EQ(t.FieldByNameZv(std::string(c.Group) + "03")->AsFloat(), c.DebCred ? -c.Amount : c.Amount) << c.Group;
  // A month beyond 12 must throw and not reach some other field of the record.
  EXPECT_THROW(t.GetDebet(13), std::exception);
  // Dimension 2 is not in use: its rows are not kept.
  t.UpdateBalance("2024", "17", 2, "P1", 3, 10, 0, 2);
  EXPECT_FALSE(t.Findkey({Variant("2024"), Variant("17"), Variant(2), Variant("P1")}));
}

TEST_F(BalanceTest, AJulyToJuneYearPutsItsMonthsIntoTwoCalendarYears) {
  // This period overlaps the calendar year 2024 set up earlier, so July to December 2024 lie in
  // both periods.
  AddPeriod("2025", PackDate(2024, 7, 1), PackDate(2025, 6, 30));
  _TTableARCustomerBalance t(db_.get());
  t.Open();
  // The month passed is the calendar month, not its place in the fiscal year: 7 in period 2025 is
  // July 2024, and 1 is January 2025.
  t.UpdateBalance("2025", "17", 0, "", 7, 700, 0, 2);
  t.UpdateBalance("2025", "17", 0, "", 1, -100, 1, 1);
  // The same month number in another period: this is January 2024 and must stay apart from the 100
  // in January 2025.
  t.UpdateBalance("2024", "17", 0, "", 1, 1, 0, 2);
  t.UpdateBalance("9999", "17", 0, "", 2, 50, 0, 2);  // a period that is gone adds nothing
  // The map is made for one customer, level and dimension. After that a date is enough to ask for
  // a month, whichever period the month came from.
  t.PrepareMap("17", 0, "");
  struct Case {
    uint32_t Date;
    double Debet, Credit;
  };
  // Any day finds its whole month. July 2025 lies after the last period and gives 0, and so does
  // February 2024, since the 50 went to an unknown period.
  const Case cases[] = {{PackDate(2024, 7, 15), 700, 0}, {PackDate(2025, 1, 3), 0, 100},
                        {PackDate(2024, 1, 9), 1, 0},    {PackDate(2025, 7, 1), 0, 0},
                        {PackDate(2024, 2, 1), 0, 0}};
  for (const Case& c : cases) {
    // Starts at -1 so that a month without amounts has to be answered with 0, not with untouched
    // variables.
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
    // By month this makes January 104 debit and 30 credit, February 207 debit, March 50 debit and
    // 1000 credit. The large amount of customer 18 would stand out at once in a sum for 17.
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
    // Stores the entry but leaves the balance rows alone. A sum that includes these 5000 was read
    // from the ledger for 10 February; one without them came from the rows.
    t.PostWithoutBalance();
  }
};

TEST_F(RangeTest, WholeMonthsComeFromTheMapAndBrokenOnesFromTheLedger) {
  struct Case {
    uint32_t From, To;
    double Debet, Credit;
  };
  // From 15 January to 10 March the broken ends are read from the ledger, 4 debit and 30 credit in
  // January and 50 debit in March. February adds 207 from the map, together 261 and 30. Had
  // February been read from the ledger, the debit would be 5261. Both end dates are included, as
  // the ranges that begin on 20 and 31 January show.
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
  // Dimension 01 alone: 4 in January, 200 from the map's February row for 01 and 50 in March. The
  // -30 and the 7 belong to 02 and stay out.
  auto [debet, credit] = Balance(PackDate(2024, 1, 15), PackDate(2024, 3, 10), 1, "01");
  EXPECT_EQ(debet, 254);
  EXPECT_EQ(credit, 0);
  // 104 - 30 + 207 = 281: whole months up to the leap day, so the entry without balance is not
  // seen.
  EXPECT_EQ(ArCustomerBalanceToDate(*db_, "17", PackDate(2024, 2, 29)), 281);
}

TEST_F(RangeTest, EditingAnEntryMovesItsBucketsAndDeletingItRestoresThem) {
  const std::vector<std::string> before = Rows();
  // The last value is the kind of entry, so the 300 starts out in January's DebetInvoice bucket,
  // in the total row and the row for dimension 01.
  const int32_t id = Post({"17", PackDate(2024, 1, 12), 300, "01", "", 2});
  EXPECT_NE(Rows(), before);
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  struct Change {
    const char* Field;
    Variant Value;
  };
  // The kind of entry changing alone moves the amount between kind buckets: the delete then
  // takes it out of the bucket that holds it.
  const Change changes[] = {{"JournalDate", Variant(static_cast<int32_t>(PackDate(2024, 3, 2)))},
                            {"Dim1", Variant("02")},
                            {"Amount", Variant(-450.0)},
                            {"ARRecordType", Variant(5)}};
  // The changes are posted one at a time on the same record, so each post has to take the amount
  // out of where the previous one put it: to March, then to dimension 02, then from 300 debit to
  // 450 credit, and last to the interest kind.
  for (const Change& c : changes) {
    t.Edit();
    t.FieldByNameZv(c.Field)->SetAsVariant(c.Value);
    t.Post();
  }
  // March has no other entry for dimension 02, so the moved amount stands there alone, as a
  // credit.
  EXPECT_EQ(Balance(PackDate(2024, 3, 1), PackDate(2024, 3, 31), 1, "02"), std::make_pair(0.0, 450.0));
  // Back to the 100 and the 4 that January had for dimension 01, without the 300.
  EXPECT_EQ(Balance(PackDate(2024, 1, 1), PackDate(2024, 1, 31), 1, "01"), std::make_pair(104.0, 0.0));
  t.Delete();
  // Compares all the buckets, so a remainder in a kind bucket fails here even when debit and
  // credit agree.
  EXPECT_EQ(Rows(), before);
}

TEST_F(RangeTest, AnEntryAloneInItsRowsLeavesNoRowWhenMovedOrDeleted) {
  // Customer 19 and dimension 03 have no rows yet: every row the entry makes is its own.
  const std::vector<std::string> before = Rows();
  const int32_t id = Post({"19", PackDate(2024, 1, 12), 300, "01"});
  struct Change {
    const char* Field;
    Variant Value;
  };
  const Change changes[] = {{"Dim1", Variant("03")},
                            {"JournalDate", Variant(static_cast<int32_t>(PackDate(2024, 5, 2)))},
                            {"Amount", Variant(-80.0)}};
  for (const Change& c : changes) {
    {
      // A new table for each change, closed again before the rebuild, so that no open record
      // stands in the way of it.
      _TTableARTrans t(db_.get());
      t.Open();
      ASSERT_TRUE(t.Findkey({Variant(id)}));
      t.Edit();
      t.FieldByNameZv(c.Field)->SetAsVariant(c.Value);
      t.Post();
    }
    const std::vector<std::string> kept = Rows();
    // A rebuild makes rows just from entries that exist. If the upkeep had left an empty row
    // behind, it would be gone now and the two pictures would differ. Naming customer 19 leaves
    // the rows of 17 alone, where the entry without balance would otherwise be added.
    FixCustomerBalanceTable(*db_, {"19"});
    EXPECT_EQ(Rows(), kept) << c.Field;
  }
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(id)}));
  t.Delete();
  // With its last entry deleted, customer 19 must have no rows at all, not rows of zeros.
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
    // Switched off for one assignment, so that "17" is stored without its blanks, and on again so
    // that the field behaves as usual afterwards.
    t.Obj().Customer->StringRJust = false;
    t.Obj().Customer->SetAsString(e.Customer);
    t.Obj().Customer->StringRJust = true;
    // The balances counted the entry when Post(e) stored it under the justified number; posting
    // here with upkeep would move the amount to another customer key.
    t.PostWithoutBalance();
    // Makes sure that the number really lies unjustified in the file, or the rebuild would have
    // nothing special to deal with.
    ASSERT_EQ(t.Obj().Customer->AsString(), e.Customer);
  }
  // The ghost entry was never in the balances; take it out so that the upkeep's rows are the truth.
  {
    _TTableARTrans t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    // Customer and journal date with the same value at both ends; no other entry of 17 lies on 10
    // February, so the first record is the one meant.
    t.SetRange({Variant("17"), Variant(static_cast<int32_t>(PackDate(2024, 2, 10)))},
               {Variant("17"), Variant(static_cast<int32_t>(PackDate(2024, 2, 10)))});
    t.First();
    ASSERT_FALSE(t.Eof());
    t.Edit();
    // Set to 0 rather than deleted: a delete would take 5000 out of balances that never held them.
    t.Obj().Amount->SetAsFloat(0);
    t.PostWithoutBalance();
  }
  const std::vector<std::string> kept = Rows();
  FixCustomerBalanceTable(*db_, {"17"});
  EXPECT_EQ(Rows(), kept);
  // With an empty list the rebuild has to take in customer 18 too, whose entry was also stored
  // unjustified and was not named in the call before.
  FixCustomerBalanceTable(*db_, {});
  EXPECT_EQ(Rows(), kept);
  _TTableARTrans t(db_.get());
  t.Open();
  // The rebuild also puts the entries' customer numbers right, to their full 12 characters.
  for (t.First(); !t.Eof(); t.Next()) EXPECT_EQ(t.Obj().Customer->AsString().size(), 12u);
}

TEST_F(RangeTest, TheJournalLinesOfTheLastDayOnTheCustomersPostingAccountAreAdded) {
  const uint32_t from = PackDate(2024, 1, 15), to = PackDate(2024, 3, 10);
  struct Line {
    const char* Account;
    uint32_t Date;
    const char* SubAccount;
    double Amount;
    const char* Dim1;
  };
  // Written as they lie in the file, without the journal's rules.
  int32_t sequence = 0;
  // Of these five lines the first two count for customer 17: 40 debit and 15 credit. The others
  // each differ in one thing, the customer, the day or the account, and must stay out.
  for (const Line& l : std::vector<Line>{{"1500", to, "17", 40, "01"},
                                         {"1500", to, "          17", -15, "02"},  // stored right-justified
                                         {"1500", to, "18", 1000, "01"},           // another customer
                                         {"1500", PackDate(2024, 3, 9), "17", 500, "01"},  // another day
                                         {"1600", to, "17", 700, "01"}}) {         // another account
    // The plain record table with the layout stores the values as given, so the two ways of
    // writing the sub account both reach the file.
    TzvRecordTable<GLJournalLineObject> t(db_.get(), kGLJournalLineLayout);
    t.Open();
    t.Insert();
    t.Obj().HeadId->SetAsInteger(1);
    t.Obj().SequenceNumber->SetAsInteger(++sequence);
    t.Obj().Account->SetAsString(l.Account);
    t.Obj().JournalDate->SetAsDate(l.Date);
    t.Obj().SubAccount->SetAsString(l.SubAccount);
    t.Obj().Amount->SetAsFloat(l.Amount);
    t.Obj().DebCred->SetAsInteger(l.Amount < 0 ? 1 : 0);
    t.Obj().Dim1->SetAsString(l.Dim1);
    t.Post();
  }
  // Without a posting group (the customer is not even in the file) nothing is added.
  EXPECT_EQ(Balance(from, to, 0, "", true), Balance(from, to));
  {
    // The way to the account goes in two steps: the customer's LedgerCode "0001" finds this
    // record, and its LedgerAccount 1500 is the account whose lines are added.
    TzvRecordTable<ARLedgerCodesObject> codes(db_.get(), kARLedgerCodesLayout);
    codes.Open();
    codes.Insert();
    codes.Obj().CustLedgerCode->SetAsString("0001");
    codes.Obj().LedgerAccount->SetAsString("1500");
    codes.Post();
    TzvRecordTable<ARCustomerObject> customers(db_.get(), kARCustomerLayout);
    customers.Open();
    for (const char* number : {"17", "18"}) {
      customers.Insert();
      customers.Obj().Number->SetAsString(RightJustified(number, 12));
      // Customer 18 exists as well but gets no ledger code, which is what the last check needs.
      if (std::string(number) == "17") customers.Obj().LedgerCode->SetAsString("0001");
      customers.Post();
    }
  }
  // The ledger's 261 and 30 for this range, with the 40 and the 15 of the last day added to their
  // own sides.
  EXPECT_EQ(Balance(from, to, 0, "", true), std::make_pair(261.0 + 40, 30.0 + 15));
  // The dimension limits the journal lines as well: the 15 was written on 02 and drops out.
  EXPECT_EQ(Balance(from, to, 1, "01", true), std::make_pair(254.0 + 40, 0.0));
  // A level without kept rows gives 0 for journal lines too, although two lines would match the
  // customer and account.
  EXPECT_EQ(Balance(from, to, 4, "", true), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Balance(from, to, 0, "", false), std::make_pair(261.0, 30.0));
  // Customer 18 has no posting group: its line on the account stays out.
  EXPECT_EQ(Balance(PackDate(2024, 2, 1), to, 0, "", true, "18"), std::make_pair(99999.0, 0.0));
}

TEST_F(RangeTest, AReferenceSumsItsCustomersEntriesButTheOneSkipped) {
  std::vector<int32_t> ids;
  // For customer 17 the entries make 60 - 25 + 8 = 43. The 1000 bears the same reference but
  // belongs to customer 18.
  for (const LedgerEntry& e : std::vector<LedgerEntry>{{"17", PackDate(2024, 4, 2), 60},
                                                        {"17", PackDate(2024, 4, 3), -25},
                                                        {"17", PackDate(2024, 4, 4), 8},
                                                        {"18", PackDate(2024, 4, 5), 1000}}) {
    const int32_t id = Post(e);
    _TTableARTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().Reference->SetAsString("R-7");
    t.Post();
    ids.push_back(id);
  }
  struct Case {
    const char* Reference;
    int32_t Skip;
    double Sum;
    int32_t Count;
  };
  // The third value is a record id to leave out, with -1 for none. Without the -25 the sum is 68
  // over two entries. Leaving out the entry of customer 18 changes nothing, since it was not
  // counted.
  const Case cases[] = {{"R-7", -1, 43, 3}, {"R-7", ids[1], 68, 2}, {"R-7", ids[3], 43, 3}, {"R-8", -1, 0, 0}};
  for (const Case& c : cases) {
    // Starts at 99 so that an unknown reference has to set the count to 0.
    int32_t count = 99;
    EXPECT_EQ(ARCustomerReferenceBalance(*db_, "17", c.Reference, count, c.Skip), c.Sum) << c.Skip;
    EXPECT_EQ(count, c.Count) << c.Skip;
  }
}

TEST_F(RangeTest, TheCustomersBalanceColumnSumsTheTotalRowsOfEveryPeriod) {
  AddPeriod("2025", PackDate(2025, 1, 1), PackDate(2025, 12, 31));
  Post({"17", PackDate(2025, 2, 1), 25, "01"});
  {
    // Written through the plain layout, without the customer table's rules, so the number has to
    // be justified by hand for the key search below to find it.
    TzvRecordTable<ARCustomerObject> raw(db_.get(), kARCustomerLayout);
    raw.Open();
    raw.Insert();
    raw.Obj().Number->SetAsString(RightJustified("17", 12));
    raw.Post();
  }
  _TTableARCustomer customers(db_.get());
  customers.Open();
  TzvField* balance = customers.FieldByNameZv("CustomerBalanceAmount");
  ASSERT_NE(balance, nullptr);
  EXPECT_FALSE(balance->Active());
  // The column is inactive until asked for. It is switched on before the search, so that it is
  // calculated when the customer is found.
  balance->SetActive(true);
  customers.SetIndexNumber(1);
  ASSERT_TRUE(customers.Findkey({Variant("17")}));
  // 2024: 361 debit and 1030 credit (the entry the balances never heard of stays out); 2025: 25.
  // The dimension rows of the same entries count nothing more.
  EXPECT_EQ(balance->AsFloat(), 361 - 1030 + 25);
}

TEST_F(RangeTest, OpenDebitsAndCreditsTogetherAreNotFullySettled) {
  double balance = 0;
  EXPECT_FALSE(ARCustomerIsFullySettled(*db_, "17", balance));
  // The sum of the ledger entries, not of the balance rows: 361 - 1030 from the posted ones and
  // 5000 from the one the balances missed.
  EXPECT_EQ(balance, 4331);
  balance = 0;
  // One open debit has no credit to be set against, so the customer counts as settled although the
  // balance is 99999.
  EXPECT_TRUE(ARCustomerIsFullySettled(*db_, "18", balance));
  EXPECT_EQ(balance, 99999);
}

// The database's reads of single entries: by record id, the entries of a sales document, and the
// date of a customer's last interest.
class LedgerReadTest : public LedgerTest {
protected:
  // Posts an entry through the fixture, then opens it again to add the origin, head and invoice
  // number by which the tests look it up.
  int32_t Entry(const char* customer, uint32_t date, double amount, int32_t kind, int32_t origin = 0,
                int32_t headId = 0, const char* invoice = "") {
    const int32_t id = Post({customer, date, amount, "", "", kind});
    _TTableARTrans t(db_.get());
    t.Open();
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot be used in
    // a method that returns an id.
    EXPECT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().Origin->SetAsInteger(origin);
    t.Obj().HeadId->SetAsInteger(headId);
    t.Obj().InvoiceNumber->SetAsString(invoice);
    t.Post();
    return id;
  }
  // Turns a loaded list into plain ids and amounts that can be compared at once. A null list
  // becomes an empty map here, so the tests check for null on their own. Each key has to be the
  // record id of its value.
  static std::map<int32_t, double> Amounts(const std::unique_ptr<ARTransValueDictionary>& list) {
    std::map<int32_t, double> amounts;
    if (list)
      for (const auto& [id, value] : *list) {
        EXPECT_EQ(value->RecordId, id);
        amounts[id] = value->Amount;
      }
    return amounts;
  }
};

TEST_F(LedgerReadTest, TheEntriesOfASalesDocumentAreDetachedCopiesAndNoneIsNull) {
  const uint32_t day = PackDate(2024, 5, 6);
  const int32_t a = Entry("17", day, 500, 2, 1, 501, "501");
  const int32_t b = Entry("17", day, 120, 2, 1, 501, "501");
  // Tells the two ways of loading apart: origin 1 with head 501 leaves it out, customer, invoice
  // and day take it in.
  const int32_t c = Entry("17", day, 999, 2, 2, 501, "501");  // another origin
  Entry("17", PackDate(2024, 5, 7), 888, 2, 1, 502, "501");  // another day and head
  Entry("18", day, 777, 2, 1, 503, "501");                   // another customer
  EXPECT_EQ(Amounts(LoadArTransInvoiceList(*db_, 1, 501)), (std::map<int32_t, double>{{a, 500}, {b, 120}}));
  EXPECT_EQ(Amounts(LoadArTransInvoiceList(*db_, "17", "501", day)),
            (std::map<int32_t, double>{{a, 500}, {b, 120}, {c, 999}}));
  // Nothing found gives a null pointer, not an empty list, so a caller has to test for it before
  // going through the entries.
  EXPECT_EQ(LoadArTransInvoiceList(*db_, 1, 999), nullptr);
  EXPECT_EQ(LoadArTransInvoiceList(*db_, "17", "501", PackDate(2024, 5, 8)), nullptr);
  EXPECT_TRUE(ARTransactionExists(*db_, a, true));
  EXPECT_FALSE(ARTransactionExists(*db_, 987654, true));
}

TEST_F(LedgerReadTest, TheLastInterestIsFoundWhereverItLies) {
  // The kind that also fills the Interest bucket of the balances.
  constexpr int32_t kInterest = 5;
  struct Case {
    const char* Customer;
    std::vector<std::pair<uint32_t, int32_t>> Entries;  // date, kind
    uint32_t Last;
  };
  // The interest may lie behind later entries of other kinds, as for 22 and 23, and with several
  // the newest counts. Customers 24 and 25 have none and must give 0, not the date of a neighbour
  // in the file.
  const Case cases[] = {
      {"21", {{PackDate(2024, 1, 5), kInterest}}, PackDate(2024, 1, 5)},  // the only entry
      {"22", {{PackDate(2024, 1, 5), kInterest}, {PackDate(2024, 2, 1), 2}}, PackDate(2024, 1, 5)},
      {"23", {{PackDate(2024, 1, 5), kInterest}, {PackDate(2024, 3, 5), kInterest}, {PackDate(2024, 4, 1), 1}},
       PackDate(2024, 3, 5)},
      {"24", {{PackDate(2024, 1, 5), 2}}, 0},
      {"25", {}, 0},
  };
  // All the entries are stored before the first question, so each customer is looked up with the
  // others' entries around it.
  for (const Case& c : cases)
    for (const auto& [date, kind] : c.Entries) Entry(c.Customer, date, 10, kind);
  for (const Case& c : cases) EXPECT_EQ(GetLastInterestDateForCustomer(*db_, c.Customer), c.Last) << c.Customer;
}

}  // namespace
}  // namespace zv::testing
