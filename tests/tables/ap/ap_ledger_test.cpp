// The vendor ledger's upkeep: the month buckets of the vendor balances on post, edit and delete,
// balances over date ranges with broken months, the field rules of amounts and settled parts, the
// calculated columns, and the settlements an edit or a delete keeps or dissolves.
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// One ledger entry to post: credits are negative amounts.
struct Entry {
  const char* Vendor;
  uint32_t Date;
  double Amount;
  // An empty dimension gets no balance row of its own. Dim1 is read back at level 1 and Dim3 at
  // level 3, while level 0 with an empty dimension holds the vendor's total.
  const char* Dim1 = "";
  const char* Dim3 = "";
  int32_t Kind = 2;  // a debit invoice
};

// Fixture for the ledger tests. Its record helpers each open a table object of their own on db_,
// so a check looks the row up afresh and does not lean on the cursor of the object that wrote it.
class VendorLedgerTest : public CompanyTest {
protected:
  // The base set-up runs first because AddPeriod works on db_. The year 2024 must exist before a
  // test posts, since Bucket and FirstPeriodId look up their rows through it.
  void SetUp() override {
    CompanyTest::SetUp();
    AddPeriod("2024", PackDate(2024, 1, 1), PackDate(2024, 12, 31));
  }

  void AddPeriod(const char* id, uint32_t from, uint32_t to) {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // A period already stored under this id is changed in place, so a repeated call moves its
    // dates instead of adding a second row.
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

  // Posts through the record object's fields, so their rules run as each value is set. The result
  // is the RecordId, read once the post is done, which the other helpers take as their key.
  int32_t Post(const Entry& e) {
    _TTableAPTrans t(db_.get());
    t.Open();
    t.Insert();
    APTransObject& o = t.Obj();
    o.Vendor->SetAsString(e.Vendor);
    o.JournalDate->SetAsDate(e.Date);
    o.Amount->SetAsFloat(e.Amount);
    o.Dim1->SetAsString(e.Dim1);
    o.Dim3->SetAsString(e.Dim3);
    o.APRecordType->SetAsInteger(e.Kind);
    t.Post();
    return o.RecordId->AsInteger();
  }

  // Edits the entry through a table of its own; change gets the open record object.
  template <class F>
  void Edit(int32_t recordId, F change) {
    _TTableAPTrans t(db_.get());
    t.Open();
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its own
    // checks. The macro also needs a void function, which is why the helpers that return a value
    // use EXPECT or a marker value instead.
    ASSERT_TRUE(t.Findkey({Variant(recordId)}));
    t.Edit();
    change(t.Obj());
    t.Post();
  }

  void Delete(int32_t recordId) {
    _TTableAPTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(recordId)}));
    t.Delete();
  }

  // Debit and credit of one month of a balance row; -1 both when the row is missing.
  std::pair<double, double> Bucket(const char* vendor, int32_t level, const char* dim, int month) {
    _TTableAPVendorBalance t(db_.get());
    t.Open();
    // Index 3 is keyed by period, vendor, level and dimension, in that order. Index 2, used
    // further down, takes the period last.
    t.SetIndexNumber(3);
    const std::string period = std::to_string(FirstPeriodId());
    if (!t.Findkey({Variant(period), Variant(std::string(vendor)), Variant(level), Variant(std::string(dim))}))
      return {-1, -1};
    return {t.GetDebet(month)->AsFloat(), t.GetCredit(month)->AsFloat()};
  }

  // The id is stored as text and parsed here, so it must begin with digits: "2024" gives 2024, and
  // Bucket turns that back into the same text for its key.
  int32_t FirstPeriodId() {
    _TTableGeAccountPeriod t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    EXPECT_TRUE(t.Findkey({Variant("2024")}));
    return std::stoi(t.Obj().PeriodId->AsString());
  }

  // Signed balance of vendor 17, debit less credit: a lone credit of 250 in the range gives -250.
  // The level and dimension choose the same kind of row as in Bucket.
  double Balance(uint32_t from, uint32_t to, int32_t level = 0, const char* dim = "") {
    double debet = 0, credit = 0;
    ApVendorBalance(*db_, "17", from, to, dim, level, debet, credit, false);
    return debet - credit;
  }

  // Marks the entry settled by curAmount in settlement `id` and writes its row of that settlement.
  void Settle(int32_t recordId, int32_t id, double curAmount, int32_t settledType) {
    _TTableAPTrans t(db_.get());
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(recordId)}));
    // Set before the edit begins, to mark this change as part of settling. The plain Edit helper
    // does not set it, and changing the settled amount through that one dissolves the settlement.
    t.fIsSettling = true;
    t.Edit();
    t.Obj().SettleCurAmount->SetAsFloat(curAmount);
    t.Obj().SettledType->SetAsInteger(settledType);
    t.Obj().SettledId->SetAsInteger(id);
    t.Post();
    _TTableAPSettled s(db_.get());
    s.Open();
    s.Insert();
    s.SettlementId()->SetAsInteger(id);
    // The settlement and its group share one id here, so SettlementRows can count by group with
    // the number given to Settle.
    s.GroupId()->SetAsInteger(id);
    s.OriginId()->SetAsInteger(recordId);
    s.LinkToRecordId()->SetAsInteger(recordId);
    s.SettlementCurAmount()->SetAsFloat(curAmount);
    // The same figure goes in as currency amount and as amount, so this helper suits only entries
    // whose two amounts are equal.
    s.SettlementAmount()->SetAsFloat(curAmount);
    s.Vendor()->SetAsString(t.Obj().Vendor->AsString());
    s.Post();
  }

  int SettlementRows(int32_t group) {
    _TTableAPSettled s(db_.get());
    s.Open();
    s.SetIndexNumber(2);
    // Equal lower and upper bounds limit the walk to the rows of one group. Without the range the
    // loop would count the whole table.
    s.SetRange({Variant(group)}, {Variant(group)});
    int n = 0;
    for (s.First(); !s.Eof(); s.Next()) ++n;
    return n;
  }

  int32_t SettledType(int32_t recordId) {
    _TTableAPTrans t(db_.get());
    t.Open();
    EXPECT_TRUE(t.Findkey({Variant(recordId)}));
    return t.Obj().SettledType->AsInteger();
  }
};

TEST_F(VendorLedgerTest, BucketsFollowPostEditAndDelete) {
  // The credit of 500 has Dim1 and Dim3 but no second dimension, so it should reach levels 0, 1
  // and 3 and leave level 2 without a row.
  const int32_t id = Post({"17", PackDate(2024, 3, 5), -500, "D1", "T3", 3});
  EXPECT_EQ(Bucket("17", 0, "", 3), std::make_pair(0.0, 500.0));
  EXPECT_EQ(Bucket("17", 1, "D1", 3), std::make_pair(0.0, 500.0));
  EXPECT_EQ(Bucket("17", 3, "T3", 3), std::make_pair(0.0, 500.0));
  EXPECT_EQ(Bucket("17", 2, "", 3), std::make_pair(-1.0, -1.0));
  // A text changes no bucket; a date in another month moves the amount there.
  Edit(id, [](APTransObject& o) { o.Text->SetAsString("Leiðrétt"); });
  EXPECT_EQ(Bucket("17", 0, "", 3), std::make_pair(0.0, 500.0));
  Edit(id, [](APTransObject& o) { o.JournalDate->SetAsDate(PackDate(2024, 4, 5)); });
  // The row stays when its amount leaves, so the answer is zeros and not the -1 pair of a missing
  // row.
  EXPECT_EQ(Bucket("17", 0, "", 3), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Bucket("17", 0, "", 4), std::make_pair(0.0, 500.0));
  // Clearing the department takes the amount out of that row only.
  Edit(id, [](APTransObject& o) { o.Dim1->SetAsString(""); });
  EXPECT_EQ(Bucket("17", 1, "D1", 4), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Bucket("17", 3, "T3", 4), std::make_pair(0.0, 500.0));
  // Another vendor takes the amount with it.
  Edit(id, [](APTransObject& o) { o.Vendor->SetAsString("18"); });
  EXPECT_EQ(Bucket("17", 0, "", 4), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Bucket("18", 0, "", 4), std::make_pair(0.0, 500.0));
  Delete(id);
  EXPECT_EQ(Bucket("18", 0, "", 4), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Bucket("18", 3, "T3", 4), std::make_pair(0.0, 0.0));
}

// Amount, date and vendor stay the same, so an update that compared only those would miss the
// change. The 80 must leave the credit invoice bucket of March and turn up in the payment bucket.
TEST_F(VendorLedgerTest, ChangingTheKindAloneMovesTheAmountBetweenKindBuckets) {
  const int32_t id = Post({"17", PackDate(2024, 3, 5), -80, "", "", 3});
  Edit(id, [](APTransObject& o) { o.APRecordType->SetAsInteger(4); });
  _TTableAPVendorBalance t(db_.get());
  t.Open();
  t.SetIndexNumber(3);
  const std::vector<Variant> key{Variant(std::to_string(FirstPeriodId())), Variant(std::string("17")), Variant(0),
                                 Variant(std::string(""))};
  ASSERT_TRUE(t.Findkey(key));
  EXPECT_DOUBLE_EQ(t.GetCreditInvoice(3)->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(t.GetInvoicePayment(3)->AsFloat(), 80);
  // Deleted, the entry leaves every bucket as it found it.
  Delete(id);
  // The row is looked up again because the delete went through another table object.
  ASSERT_TRUE(t.Findkey(key));
  for (TzvField* f : {t.GetDebet(3), t.GetCredit(3), t.GetDebetJournal(3), t.GetCreditJournal(3), t.GetDebetInvoice(3),
                      t.GetCreditInvoice(3), t.GetInvoicePayment(3)})
    EXPECT_DOUBLE_EQ(f->AsFloat(), 0) << f->FieldName();
}

TEST_F(VendorLedgerTest, KindBucketsAndZeroAmounts) {
  struct Case {
    double Amount;
    int32_t Kind;
    const char* Field;  // the kind bucket that must hold |Amount|, or "" for none
  };
  // Each case posts in a month of its own, from January to June, so one case cannot disturb the
  // buckets of the next.
  const Case cases[] = {{200, 2, "DebetInvoice"}, {-80, 3, "CreditInvoice"}, {60, 0, "DebetJournal"},
                        {-40, 1, "CreditJournal"}, {-30, 4, "InvoicePayment"}, {15, 6, ""}};
  int month = 1;
  for (const Case& c : cases) {
    Post({"17", PackDate(2024, month, 10), c.Amount, "", "", c.Kind});
    _TTableAPVendorBalance t(db_.get());
    t.Open();
    t.SetIndexNumber(2);
    ASSERT_TRUE(t.Findkey({Variant("17"), Variant(0), Variant(""), Variant(std::to_string(FirstPeriodId()))}));
    // The sum over the five kind buckets shows up an amount that also landed in a wrong one. For
    // kind 6 it must stay 0.
    double kinds = 0;
    for (TzvField* f : {t.GetDebetJournal(month), t.GetCreditJournal(month), t.GetDebetInvoice(month),
                        t.GetCreditInvoice(month), t.GetInvoicePayment(month)})
      kinds += f->AsFloat();
    if (*c.Field) {
      char name[24];
      // Field names end in a two-digit month, so the second case reads "CreditInvoice02".
      std::snprintf(name, sizeof name, "%s%02d", c.Field, month);
      EXPECT_DOUBLE_EQ(t.FieldByNameZv(name)->AsFloat(), std::abs(c.Amount)) << c.Kind;
    }
    EXPECT_DOUBLE_EQ(kinds, *c.Field ? std::abs(c.Amount) : 0) << c.Kind;
    ++month;
  }
  Post({"19", PackDate(2024, 8, 1), 0});
  // Vendor 19 has no other entry, so the -1 pair shows that a zero amount creates no balance row.
  EXPECT_EQ(Bucket("19", 0, "", 8), std::make_pair(-1.0, -1.0));
}

TEST_F(VendorLedgerTest, BalanceOverRangesWithBrokenMonthsAgreesWithTheLedger) {
  const double amounts[] = {100, -30, 7, 1000, -250, 44};
  // The dates sit on both sides of the range edges, 14 and 15 January and 10 and 11 March, so a
  // limit that is off by one day changes the sum. 29 February tests the end of a leap month.
  const uint32_t dates[] = {PackDate(2024, 1, 1),  PackDate(2024, 1, 14), PackDate(2024, 1, 15),
                            PackDate(2024, 2, 29), PackDate(2024, 3, 10), PackDate(2024, 3, 11)};
  // Odd positions get D1: -30, 1000 and 44.
  for (int i = 0; i < 6; ++i) Post({"17", dates[i], amounts[i], i % 2 ? "D1" : ""});
  struct Case {
    uint32_t From, To;
    double Expected;
  };
  const Case cases[] = {
      {PackDate(2024, 1, 1), PackDate(2024, 3, 31), 871},      // whole months
      {PackDate(2024, 1, 15), PackDate(2024, 3, 10), 757},     // broken at both ends
      {PackDate(2024, 1, 1), PackDate(2024, 3, 1), 1077},      // ledger only for the 1st of March
      {PackDate(2024, 1, 15), PackDate(2024, 2, 29), 1007},    // broken start, whole end
      {PackDate(2024, 3, 10), PackDate(2024, 3, 10), -250},    // one day
      {0, PackDate(2024, 1, 14), 70},                          // from the first period
      {PackDate(2024, 1, 1), 0, 0},                            // no end date
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Balance(c.From, c.To), c.Expected) << c.From << "-" << c.To;
  // Of the D1 amounts, -30 falls a day before the range and 44 a day after it, which leaves 1000.
  // The broken months must therefore be filtered by dimension too.
  EXPECT_DOUBLE_EQ(Balance(PackDate(2024, 1, 15), PackDate(2024, 3, 10), 1, "D1"), 1000);
}

TEST_F(VendorLedgerTest, AmountRulesOfTheEntry) {
  _TTableAPTrans t(db_.get());
  t.Open();
  t.Insert();
  APTransObject& o = t.Obj();
  o.CurrencyCode->SetAsString("USD");
  o.Exchange->SetAsFloat(150);
  o.CurAmount->SetAsFloat(-100);
  // The currency amount times the rate: -100 * 150 = -15000. ABSAmount below follows the currency
  // amount, hence 100, and DebCred is 1 for a credit.
  EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), -15000);
  EXPECT_DOUBLE_EQ(o.ABSAmount->AsFloat(), 100);
  EXPECT_EQ(o.DebCred->AsInteger(), 1);
  EXPECT_DOUBLE_EQ(o.InputAmount->AsFloat(), -100);
  o.SettleCurAmount->SetAsFloat(-40);
  // The settled part is converted at the same rate: -40 * 150 = -6000.
  EXPECT_DOUBLE_EQ(o.SettleAmount->AsFloat(), -6000);
  o.SettledType->SetAsInteger(1);
  o.SettledId->SetAsInteger(9);
  // Clearing the settled amount must also clear the type, the currency part and the settlement id,
  // so that no entry points to a settlement it has no part in.
  o.SettleAmount->SetAsFloat(0);
  EXPECT_EQ(o.SettledType->AsInteger(), 0);
  EXPECT_EQ(o.SettleCurAmount->AsFloat(), 0);
  EXPECT_EQ(o.SettledId->AsInteger(), 0);
  // The record is dropped without a post, so the test leaves no ledger entry behind.
  t.Cancel();
}

TEST_F(VendorLedgerTest, CalculatedColumns) {
  const int32_t invoice = Post({"17", PackDate(2024, 2, 1), -900, "", "", 3});
  Edit(invoice, [](APTransObject& o) {
    o.Origin->SetAsInteger(9);
    o.SettleCurAmount->SetAsFloat(-300);
  });
  const int32_t payment = Post({"17", PackDate(2024, 2, 9), 300, "", "", 4});
  _TTableAPTrans t(db_.get());
  t.Open();
  // The calculated columns are switched on before the record is looked up, and their values are
  // read after that.
  for (const char* f : {"OutStanding", "Debet", "Credit", "TurnOver", "Payments"}) t.FieldByNameZv(f)->SetActive(true);
  ASSERT_TRUE(t.Findkey({Variant(invoice)}));
  // What remains is the amount less its settled part: -900 - (-300) = -600.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("OutStanding")->AsFloat(), -600);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("Credit")->AsFloat(), 900);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TurnOver")->AsFloat(), 900);
  // Invoice and payment mirror each other: the invoice counts as turnover and not as payment, and
  // the payment below does the reverse.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("Payments")->AsFloat(), 0);
  ASSERT_TRUE(t.Findkey({Variant(payment)}));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("Debet")->AsFloat(), 300);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("Payments")->AsFloat(), 300);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TurnOver")->AsFloat(), 0);
}

class VendorSettlementTest : public VendorLedgerTest {
protected:
  // An invoice of -1000 settled whole by a payment of 1000: settlement 7 ties the two.
  void SetUp() override {
    VendorLedgerTest::SetUp();
    invoice_ = Post({"17", PackDate(2024, 3, 2), -1000, "", "", 3});
    payment_ = Post({"17", PackDate(2024, 3, 9), 1000, "", "", 4});
    // Each call writes one settlement row, so settlement 7 starts with two rows and both entries
    // have SettledType 2. The tests below measure against that state.
    Settle(invoice_, 7, -1000, 2);
    Settle(payment_, 7, 1000, 2);
  }
  int32_t invoice_ = 0, payment_ = 0;
};

TEST_F(VendorSettlementTest, EditingTheTextOrMemoKeepsTheSettlement) {
  Edit(invoice_, [](APTransObject& o) { o.Text->SetAsString("Nýr texti"); });
  EXPECT_EQ(SettlementRows(7), 2);
  EXPECT_EQ(SettledType(payment_), 2);
}

TEST_F(VendorSettlementTest, ChangingTheSettledAmountDissolves) {
  Edit(invoice_, [](APTransObject& o) { o.SettleCurAmount->SetAsFloat(-400); });
  // Both rows go, not only the edited entry's, and the payment is freed although the edit touched
  // only the invoice.
  EXPECT_EQ(SettlementRows(7), 0);
  EXPECT_EQ(SettledType(payment_), 0);
}

TEST_F(VendorSettlementTest, AnExchangeDifferenceNeverDissolvesOnEdit) {
  Edit(invoice_, [](APTransObject& o) {
    // Kind and settled type change in one edit, and the two rows must still be there after the
    // post.
    o.APRecordType->SetAsInteger(6);
    o.SettledType->SetAsInteger(0);
  });
  EXPECT_EQ(SettlementRows(7), 2);
}

TEST_F(VendorSettlementTest, TheDatabaseDissolvesASettlementOnItsSharedTables) {
  // Settlement id 0 must leave everything as it is. The call with 7 then removes both rows and
  // frees the invoice, though it names only the payment.
  APSettleDissolve(*db_, payment_, 0);
  EXPECT_EQ(SettlementRows(7), 2);
  APSettleDissolve(*db_, payment_, 7);
  EXPECT_EQ(SettlementRows(7), 0);
  EXPECT_EQ(SettledType(invoice_), 0);
}

TEST_F(VendorSettlementTest, DeletingDissolvesAndRestoresTheBuckets) {
  Delete(payment_);
  EXPECT_EQ(SettlementRows(7), 0);
  EXPECT_EQ(SettledType(invoice_), 0);
  // Before the delete March held 1000 on both sides. Only the payment's debit is taken out, and
  // the invoice's credit of 1000 stays.
  EXPECT_EQ(Bucket("17", 0, "", 3), std::make_pair(0.0, 1000.0));
}

}  // namespace
}  // namespace zv::testing
