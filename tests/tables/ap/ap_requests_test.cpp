// Payment requests: the new head's defaults and local currency, the line's currency amount and
// calculated columns, and the two ledger entries a line fills.
#include <gtest/gtest.h>

#include <functional>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_requests.h"
#include "tables/ap/ap_trans.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_trans.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Stores account 3100 and the accounting period 2024, then checks what payment request heads and
// lines work out from the few fields a test fills. Setup rows go through Post, which opens a
// table, inserts, fills and posts in one call. AddLine instead works on the caller's table and
// leaves it open on the stored line, so a test can go on to read calculated columns or copy the
// line into ledger entries with AssignTo. Those entries are cancelled after they are read, so none
// is posted.
class APRequests : public CompanyTest {
protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Post<_TTableGLAccount>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("3100");
      // The line's AccountName column is expected to show this name, although the line itself
      // holds only the account number.
      t.FieldByNameZv("Name")->SetAsString("Seldar vörur");
      t.FieldByNameZv("SubGroup")->SetAsInteger(0);
    });
    Post<_TTableGeAccountPeriod>([](TzvTable& t) {
      t.FieldByNameZv("PeriodId")->SetAsString("2024");
      // The period runs over the whole of 2024, so lines dated 2 May 2024 fall inside it. The
      // packed dates are cast because the field is set here as a signed integer.
      t.FieldByNameZv("FromDate")->SetAsInteger(static_cast<int32_t>(PackDate(2024, 1, 1)));
      t.FieldByNameZv("ToDate")->SetAsInteger(static_cast<int32_t>(PackDate(2024, 12, 31)));
    });
  }
  // The fill function sees only the base table, so one helper serves different table classes and
  // the fields are reached by name.
  template <class T>
  void Post(const std::function<void(TzvTable&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
  }
  // A stored line of request 1 with the amount on account 3100, dated `date`.
  void AddLine(_TTableAPRequestLine& t, double amount, uint32_t date) {
    t.Open();
    t.Insert();
    APRequestLineObject& l = t.Obj();
    l.HeadId->SetAsInteger(1);
    l.SequenceNumber->SetAsInteger(1);
    l.Vendor->SetAsString("10");
    l.InvoiceNumber->SetAsString("B-1");
    l.InvoiceDate->SetAsDate(date);
    l.Account->SetAsString("3100");
    l.Text->SetAsString("Beiðni");
    l.Amount->SetAsFloat(amount);
    t.Post();
  }
};

TEST_F(APRequests, ANewRequestIsDatedTodayForTheUserInLocalCurrency) {
  _TTableAPRequestHead t(db_.get());
  t.Open();
  t.Insert();
  // Date and user are read before anything is set or posted, so they must come from Insert.
  EXPECT_EQ(t.Obj().InvoiceDate->AsDate(), MachineDate());
  EXPECT_EQ(t.Obj().UserName->AsString(), db_->UserId());
  t.Obj().Vendor->SetAsString("10");
  t.Obj().Amount->SetAsFloat(500);
  t.Post();
  // The test sets neither currency, rate nor currency amount. By the end of Post they must be
  // filled, and at rate 1 the 500 stays 500.
  EXPECT_FALSE(t.Obj().CurrencyCode->AsString().empty());
  EXPECT_DOUBLE_EQ(t.Obj().Exchange->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(t.Obj().CurAmount->AsFloat(), 500);
}

TEST_F(APRequests, LineCurrencyAmountAndColumns) {
  // A positive amount shows as debit and a negative one as a credit without its sign, while income
  // has the opposite sign of the amount: 250 gives 250, 0 and -250, and -80 gives 0, 80 and 80.
  const struct {
    double Amount;
    double Debit, Credit, Income;
  } cases[] = {{250, 250, 0, -250}, {-80, 0, 80, 80}};
  for (const auto& c : cases) {
    _TTableAPRequestLine t(db_.get());
    AddLine(t, c.Amount, PackDate(2024, 5, 2));
    EXPECT_DOUBLE_EQ(t.Obj().CurAmount->AsFloat(), c.Amount);
    t.First();
    EXPECT_EQ(t.FieldByNameZv("AccountName")->AsString(), "Seldar vörur");
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("DebetAmount")->AsFloat(), c.Debit) << c.Amount;
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("CreditAmount")->AsFloat(), c.Credit) << c.Amount;
    EXPECT_DOUBLE_EQ(t.FieldByNameZv("IncomeAmount")->AsFloat(), c.Income) << c.Amount;
    // The next case stores a line with the same head and sequence number, so this one is removed
    // first.
    t.Delete();
  }
}

TEST_F(APRequests, ALineFillsTheLedgerEntries) {
  _TTableAPRequestLine t(db_.get());
  AddLine(t, -1200, PackDate(2024, 5, 2));
  _TTableGlTGrans glTable(db_.get());
  glTable.Open();
  glTable.Insert();
  GLTransObject& gl = glTable.Obj();
  t.AssignTo(gl);
  EXPECT_EQ(gl.Origin->AsInteger(), 47);
  EXPECT_EQ(gl.Account->AsString(), "3100");
  EXPECT_EQ(gl.JournalDate->AsDate(), PackDate(2024, 5, 2));
  EXPECT_EQ(gl.JournalHCode->AsString(), "AP");
  EXPECT_DOUBLE_EQ(gl.ABSAmount->AsFloat(), 1200);
  // The line carries no period of its own here; the entry must have been given one, and 2 May 2024
  // lies in the period from SetUp.
  EXPECT_NE(gl.PeriodId->AsInteger(), 0);
  glTable.Cancel();
  _TTableAPTrans apTable(db_.get());
  apTable.Open();
  apTable.Insert();
  APTransObject& ap = apTable.Obj();
  t.AssignTo(ap);
  EXPECT_EQ(ap.Origin->AsInteger(), 9);
  EXPECT_EQ(ap.JournalType->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(ap.Amount->AsFloat(), -1200);
  EXPECT_DOUBLE_EQ(ap.ABSAmount->AsFloat(), 1200);
  // Without an invoice date an empty entry is dated today; a dated one keeps its date.
  t.Edit();
  t.Obj().InvoiceDate->SetAsDate(0);
  // The entry still has 2 May from the first AssignTo. Another date is put in so that a kept date
  // differs from both the line's old date and today.
  ap.JournalDate->SetAsDate(PackDate(2024, 1, 3));
  t.AssignTo(ap);
  EXPECT_EQ(ap.JournalDate->AsDate(), PackDate(2024, 1, 3));
  apTable.Cancel();
  // A fresh insert gives an entry without a date, the case in which today's date is filled in.
  glTable.Insert();
  t.AssignTo(gl);
  EXPECT_EQ(gl.JournalDate->AsDate(), MachineDate());
  glTable.Cancel();
  // The cleared invoice date was only an edit, so the stored line keeps its own.
  t.Cancel();
}

TEST_F(APRequests, LayoutsMatchTheRecordDescriptions) {
  ExpectFieldsAt(kAPRequestHeadLayout, {{"Vendor", 102, 13}, {"ApprovedStatus1", 567, 4}, {"TransferStatus", 571, 4}});
  ExpectFieldsAt(kAPRequestLineLayout, {{"Vendor", 102, 13}, {"SubAccount", 389, 13}, {"DeliveryStatus", 402, 4}});
}

}  // namespace
}  // namespace zv::testing
