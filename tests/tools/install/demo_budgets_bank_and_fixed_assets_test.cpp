// Budgets, bank, bookings and assets on the demo installation, the way a bookkeeper meets them:
// the booked journal balances, the customer's invoice and part payment come out settled, a
// balance equals the sum of its posted rows across a year end, the statement lines reach the
// customer once however often they are posted, and no export shows the bank's pin code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/json_record_writer.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_trans.h"
#include "tables/gl/gl_balance_queries.h"
#include "tables/gl/gl_bank_account.h"
#include "tables/gl/gl_bank_trans.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_fixed_assets.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_settlement.h"
#include "tables/gl/gl_trans.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/gl/budgets_bank_and_fixed_assets.h"
#include "tools/install/demo/ar/terms_and_customers.h"

namespace zv {
namespace {

// Reads the posted demo data back through the tables and compares it with fixed amounts or with
// sums worked out row by row. The journal, balance and export tests only read; the statement test
// posts and therefore measures the change in the number of customer rows. The loops that filter or
// walk rows also count them, so a table with no matching rows cannot pass unnoticed.
class DemoBudgetsBankAndAssets : public test::InstallationTest {
protected:
  DemoBudgetsBankAndAssets() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The check is an EXPECT because gtest's ASSERT macros cannot stand in a function that returns a
  // value.
  int32_t BankAccountId() {
    _TTableGLBankAccount t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant(kDemoBankAccount)}));
    return t.Obj().RecordId->AsInteger();
  }
  int CustomerRowsFromTheBank() {
    _TTableARTrans t(db_.get());
    t.Open();
    int n = 0;
    // The comparison adds 1 for each row whose origin is 19 and 0 for the others.
    for (t.First(); !t.Eof(); t.Next()) n += t.Obj().Origin->AsInteger() == 19;
    return n;
  }
};

TEST_F(DemoBudgetsBankAndAssets, TheBookedJournalBalancesAndTheCustomersInvoiceIsSettled) {
  _TTableGLJournalHead heads(db_.get());
  heads.Open();
  int journals = 0;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    // Other journals may exist in the demo; only those with the booking code are checked and
    // counted.
    if (heads.Obj().Code->AsString() != kDemoBookingCode) continue;
    ++journals;
    EXPECT_DOUBLE_EQ(heads.Obj().TotalDebet->AsFloat(), 4100);
    EXPECT_DOUBLE_EQ(heads.Obj().TotalKredit->AsFloat(), 4100);
  }
  EXPECT_EQ(journals, 1);
  _TTableARTrans t(db_.get());
  t.Open();
  int found = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    ARTransObject& o = t.Obj();
    if (_BOff(o.Customer->AsString()) != kDemoCustomerAndMember || o.JournalHCode->AsString() != kDemoBookingCode)
      continue;
    const std::string invoice = o.InvoiceNumber->AsString();
    const double amount = o.Amount->AsFloat();
    SCOPED_TRACE(invoice + " " + std::to_string(amount));
    ++found;
    // Three rows are expected: the open invoice, still unsettled; the other invoice, with 600 of
    // its amount settled; and the payment, whose -600 is used up in full. The sign of the amount
    // tells the last two apart.
    if (invoice == std::to_string(kDemoOpenInvoice)) {
      EXPECT_EQ(o.SettledType->AsInteger(), _cbNotSettled);
    } else if (amount > 0) {
      EXPECT_DOUBLE_EQ(o.SettleCurAmount->AsFloat(), 600);
      EXPECT_EQ(o.SettledType->AsInteger(), _cbPartlySettled);
    } else {
      EXPECT_DOUBLE_EQ(o.SettleCurAmount->AsFloat(), -600);
      EXPECT_EQ(o.SettledType->AsInteger(), _cbFullySettled);
    }
  }
  EXPECT_EQ(found, 3);
}

TEST_F(DemoBudgetsBankAndAssets, BalancesEqualTheSumOfThePostedRows) {
  struct Range {
    uint32_t From, To;
  };
  // The ranges are whole months, a range that starts and ends inside a month, and one that crosses
  // from 2024 into 2025, so a balance put together from stored periods would be tested at its
  // edges.
  const Range ranges[] = {
      {PackDate(2024, 1, 1), PackDate(2024, 3, 31)},
      {PackDate(2024, 1, 15), PackDate(2024, 3, 20)},
      {PackDate(2024, 11, 1), PackDate(2025, 2, 28)},
  };
  for (const char* account : {"1000", "7000"}) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(std::string(account) + " " + std::to_string(r.From));
      // The sum is made the slow way, over all rows and without a range, so that it does not share
      // AccountBalance's way of finding them.
      _TTableGlTGrans t(db_.get());
      t.Open();
      double direct = 0;
      for (t.First(); !t.Eof(); t.Next()) {
        const uint32_t date = t.Obj().JournalDate->AsDate();
        // Packed dates compare in calendar order as plain numbers. Both end dates are included,
        // and rows with code 3 are left out to match what AccountBalance is asked for.
        if (t.Obj().Account->AsString() == account && date >= r.From && date <= r.To && t.Obj().Code->AsInteger() != 3)
          direct += t.Obj().Amount->AsFloat();
      }
      // Adding doubles can leave tiny remainders, so a difference of up to half a hundredth is
      // accepted.
      EXPECT_NEAR(AccountBalance(*db_, r.From, r.To, account, "", 0, false, false, false), direct, 0.005);
    }
  }
  EXPECT_DOUBLE_EQ(GlBudGet(*db_, "2024", 1, 12, "1000", "", 0, _cbBudgetCurrent, _cbAccounts, false), -12000000);
}

TEST_F(DemoBudgetsBankAndAssets, StatementLinesReachTheCustomerOnce) {
  const int32_t account = BankAccountId();
  // Rows that the installation has already posted are counted first, so only those added by this
  // test are measured.
  const int before = CustomerRowsFromTheBank();
  // Each run opens the table anew, so whatever stops a line from being posted twice has to be
  // stored in the database.
  for (int run = 0; run < 3; ++run) {
    _TTableGlBankTrans t(db_.get());
    t.Open();
    t.PostBankTransToCustomer(account);
  }
  // Confirmed lines of the demo customer: directly, by the number in a reference, and the
  // reversal; the unknown customer and the unconfirmed line stay.
  EXPECT_EQ(CustomerRowsFromTheBank() - before, 4);
}

TEST_F(DemoBudgetsBankAndAssets, TheExportedBankAccountShowsNoPinCode) {
  _TTableGLBankAccount t(db_.get());
  t.Open();
  TzvJsonRecordWriter writer(t);
  std::string json;
  for (t.First(); !t.Eof(); t.Next()) writer.AppendRecord(json);
  // Shows that the account really was written; without this the search for the pin code would also
  // pass on an empty export.
  EXPECT_NE(json.find(kDemoBankAccount), std::string::npos);
  EXPECT_EQ(json.find("8462"), std::string::npos) << json;
  _TTableFAAssets assets(db_.get());
  assets.Open();
  int n = 0;
  for (assets.First(); !assets.Eof(); assets.Next()) ++n;
  EXPECT_EQ(n, 3);
}

}  // namespace
}  // namespace zv
