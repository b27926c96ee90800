// The customer ledger on the demo installation, end to end: a balance over a window with broken
// months equals the sum of the entries in it; an edit of an entry's date, dimension or amount
// moves the buckets and its delete restores them; dissolving a three-entry settlement clears all
// three; and the rebuild of the balance file, with and without a customer list, gives the rows
// the upkeep gave, also after entries were planted with unjustified numbers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_balance_queries.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_interest.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/or/careers_journals_and_meetings.h"

namespace zv {
namespace {

class DemoCustomerLedger : public test::InstallationTest {
protected:
  DemoCustomerLedger() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  int Year() const { return DateYear(MachineDate()); }
  // The customer the ledger demo books for (numbers stand right-justified).
  static bool Booked(const std::string& customer) {
    return customer.substr(customer.find_first_not_of(' ') == std::string::npos ? customer.size()
                                                                                  : customer.find_first_not_of(' ')) ==
           kDemoCustomerAndMember;
  }

  // The customers of the ledger with their entries' count.
  std::map<std::string, int> Customers() {
    _TTableARTrans t(db_.get());
    t.Open();
    std::map<std::string, int> customers;
    for (t.First(); !t.Eof(); t.Next()) ++customers[t.Obj().Customer->AsString()];
    return customers;
  }

  struct Entry {
    std::string Customer;
    uint32_t Date;
    bool Credit;
    double Amount;
  };
  std::vector<Entry> Entries() {
    _TTableARTrans t(db_.get());
    t.Open();
    std::vector<Entry> entries;
    for (t.First(); !t.Eof(); t.Next())
      entries.push_back({t.Obj().Customer->AsString(), t.Obj().JournalDate->AsDate(), t.Obj().DebCred->AsInteger() != 0,
                         t.Obj().Amount->AsFloat()});
    return entries;
  }

  // Debits and credits of the customer's entries in [from, to], summed straight from the ledger.
  static std::pair<double, double> Summed(const std::vector<Entry>& entries, const std::string& customer,
                                          uint32_t from, uint32_t to) {
    double debet = 0, credit = 0;
    for (const Entry& e : entries) {
      if (e.Customer != customer || e.Date < from || e.Date > to) continue;
      if (e.Credit)
        credit -= e.Amount;
      else
        debet += e.Amount;
    }
    return {debet, credit};
  }
  std::pair<double, double> Summed(const std::string& customer, uint32_t from, uint32_t to) {
    return Summed(Entries(), customer, from, to);
  }

  std::pair<double, double> Balance(const std::string& customer, uint32_t from, uint32_t to) {
    double debet = 0, credit = 0;
    ARCustomerBalance(*db_, customer, from, to, "", 0, debet, credit, false);
    return {debet, credit};
  }

  std::vector<std::string> Rows() {
    _TTableARCustomerBalance t(db_.get());
    t.Open();
    t.SetIndexNumber(3);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next()) {
      std::string row = t.Obj().AccountPeriod->AsString() + "|" + t.Obj().Customer->AsString() + "|" +
                        std::to_string(t.Obj().RecordType->AsInteger()) + "|" + t.Obj().Dim->AsString();
      for (int m = 1; m <= 12; ++m)
        for (TzvField* f : {t.GetDebet(m), t.GetCredit(m), t.GetDebetInvoice(m), t.GetCreditJournal(m)})
          row += "|" + std::to_string(f->AsFloat());
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(DemoCustomerLedger, TheDemoHoldsEntriesSettlementsAndSatellites) {
  int entries = 0;
  for (const auto& [customer, count] : Customers()) entries += count;
  EXPECT_GE(entries, 300 + 12 * 2);
  EXPECT_LE(entries, 500 + 12 * 3);
  _TTableARSettled rows(db_.get());
  rows.Open();
  int settlementRows = 0;
  // The ledger demo's booked customer settles an invoice of its own beside these, and the
  // remittances' employer a journal.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const std::string customer = rows.FieldByNameZv("Customer")->AsString();
    if (!Booked(customer) && _BOff_(customer) != kDemoEmployerA) ++settlementRows;
  }
  EXPECT_EQ(settlementRows, 8 * 2 + 4 * 3);
  _TTableARWorkPlaceDivision divisions(db_.get());
  divisions.Open();
  divisions.First();
  EXPECT_FALSE(divisions.Eof());
  EXPECT_EQ(divisions.FieldByNameZv("WorkplaceName")->AsString(), "Aðalskrifstofa");
  _TTableARInterestLine lines(db_.get());
  lines.Open();
  lines.First();
  EXPECT_FALSE(lines.Eof());
}

TEST_F(DemoCustomerLedger, ABalanceWithBrokenMonthsIsTheSumOfItsEntries) {
  struct Window {
    uint32_t From, To;
  };
  const Window windows[] = {{PackDate(Year(), 1, 15), PackDate(Year(), 3, 10)},
                            {PackDate(Year() - 1, 1, 15), PackDate(Year() - 1, 3, 10)},
                            {PackDate(Year() - 1, 11, 20), PackDate(Year(), 2, 3)},
                            {PackDate(Year() - 1, 1, 1), PackDate(Year() - 1, 12, 31)}};
  const std::vector<Entry> entries = Entries();
  for (const auto& [customer, count] : Customers())
    for (const Window& w : windows)
      EXPECT_EQ(Balance(customer, w.From, w.To), Summed(entries, customer, w.From, w.To)) << customer;
}

TEST_F(DemoCustomerLedger, AnEditMovesTheBucketsAndADeleteRestoresThem) {
  const std::vector<std::string> before = Rows();
  _TTableARTrans t(db_.get());
  t.Open();
  // The last entry of this demo's customers (the ledger demo books one of its own, years back).
  for (t.Last(); !t.Bof() && Booked(t.Obj().Customer->AsString());) t.Prior();
  ASSERT_FALSE(t.Bof());
  const std::string customer = t.Obj().Customer->AsString();
  const uint32_t from = PackDate(Year() - 1, 1, 15), to = PackDate(Year(), 3, 10);
  t.Edit();
  t.Obj().Amount->SetAsFloat(0);
  t.Post();
  const std::vector<std::string> withoutIt = Rows();
  struct Change {
    const char* Field;
    Variant Value;
  };
  const Change changes[] = {{"Amount", Variant(12345.0)},
                            {"JournalDate", Variant(static_cast<int32_t>(PackDate(Year() - 1, 2, 14)))},
                            {"Dim1", Variant("03")},
                            {"JournalDate", Variant(static_cast<int32_t>(PackDate(Year(), 3, 9)))},
                            {"Amount", Variant(-777.0)}};
  for (const Change& c : changes) {
    t.Edit();
    t.FieldByNameZv(c.Field)->SetAsVariant(c.Value);
    t.Post();
    EXPECT_EQ(Balance(customer, from, to), Summed(customer, from, to)) << c.Field;
  }
  EXPECT_NE(Rows(), withoutIt);
  t.Delete();
  EXPECT_EQ(Rows(), withoutIt);
  EXPECT_NE(Rows(), before);
}

TEST_F(DemoCustomerLedger, ClearingAnInvoicePaidInTwoPartsClearsAllThree) {
  // A settlement of three rows: an invoice and its two payments.
  _TTableARSettled rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(2);
  std::map<int32_t, std::vector<int32_t>> groups;
  for (rows.First(); !rows.Eof(); rows.Next()) groups[rows.GroupId()->AsInteger()].push_back(rows.OriginId()->AsInteger());
  int32_t group = 0;
  for (const auto& [id, members] : groups)
    if (members.size() == 3) group = id;
  ASSERT_NE(group, 0);
  _TTableARTrans t(db_.get());
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(group)}));
  t.Edit();
  t.Obj().SettledType->SetAsInteger(0);
  t.Post();
  for (int32_t id : groups[group]) {
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    EXPECT_EQ(t.Obj().SettledType->AsInteger(), 0) << id;
    EXPECT_EQ(t.Obj().SettleAmount->AsFloat(), 0) << id;
    EXPECT_EQ(t.Obj().SettledId->AsInteger(), 0) << id;
  }
  rows.SetRange({Variant(group)}, {Variant(group)});
  rows.First();
  EXPECT_TRUE(rows.Eof());
}

TEST_F(DemoCustomerLedger, TheRebuildGivesTheUpkeepsRows) {
  // Plant two entries with the number as an older program stored it.
  _TTableARTrans t(db_.get());
  t.Open();
  int planted = 0;
  std::set<std::string> customers;
  for (t.First(); !t.Eof() && planted < 2; t.Next()) {
    if (t.Obj().Dim1->AsString().empty()) continue;
    const std::string number = _BOff_(t.Obj().Customer->AsString());
    customers.insert(number);
    t.Edit();
    t.Obj().Customer->StringRJust = false;
    t.Obj().Customer->SetAsString(number);
    t.Obj().Customer->StringRJust = true;
    t.PostWithoutBalance();
    ++planted;
  }
  t.Close();
  const std::vector<std::string> kept = Rows();
  FixCustomerBalanceTable(*db_, std::vector<std::string>(customers.begin(), customers.end()));
  EXPECT_EQ(Rows(), kept);
  FixCustomerBalanceTable(*db_, {});
  EXPECT_EQ(Rows(), kept);
}

}  // namespace
}  // namespace zv
