// The open journal of the demo, the way a bookkeeper meets it: the sales line stands net beside its
// VAT line and its offset on the bank, the journal balances, a changed amount edits the VAT line in
// place, a deleted line takes its VAT and offset lines along, and the lines copied into the ledger
// move its balances.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_trans.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_trans.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ap/ledger_journals.h"

namespace zv {
namespace {

class DemoJournals : public test::InstallationTest {
protected:
  DemoJournals() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    head_ = std::make_unique<_TTableGLJournalHead>(db_.get());
    head_->Open();
    for (head_->First(); !head_->Eof() && head_->Obj().Code->AsString() != kDemoJournalCode;) head_->Next();
    ASSERT_FALSE(head_->Eof());
    ASSERT_EQ(head_->Obj().Code->AsString(), kDemoJournalCode);
    line_ = std::make_unique<_TTableGLJournalLine>(db_.get());
    line_->Open();
    line_->ActivateAllCalcFields(false, true);
    line_->ActiveMaster(head_.get());
    // Other demo journals stand beside this one: only its own lines.
    const Variant headId(head_->Obj().RecordId->AsInteger());
    line_->SetRange({headId}, {headId});
    line_->First();
    sales_ = line_->Obj().SequenceNumber->AsInteger();
  }
  void TearDown() override {
    line_.reset();
    head_.reset();
    InstallationTest::TearDown();
  }
  // (LineType, Code, Account, Amount) of each line in order.
  struct Row {
    int32_t LineType, Code;
    std::string Account;
    double Amount;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (line_->First(); !line_->Eof(); line_->Next()) {
      GLJournalLineObject& o = line_->Obj();
      rows.push_back({o.LineType->AsInteger(), o.Code->AsInteger(), o.Account->AsString(), o.Amount->AsFloat()});
    }
    return rows;
  }
  void FindSales() {
    ASSERT_TRUE(line_->Findkey({Variant(head_->Obj().RecordId->AsInteger()), Variant(sales_)}));
  }
  // Debit less credit of an account's total row in the demo's period, month of March.
  double March(const std::string& account) {
    _TTableGLAccBalance b(db_.get());
    b.Open();
    b.SetIndexNumber(3);
    const std::string period = std::to_string(DateYear(MachineDate()));
    if (!b.Findkey({Variant(period), Variant(account), Variant(0), Variant("")})) return 0;
    return b.GetDebet(3)->AsFloat() - b.GetCredit(3)->AsFloat();
  }

  std::unique_ptr<_TTableGLJournalHead> head_;
  std::unique_ptr<_TTableGLJournalLine> line_;
  int32_t sales_ = 0;
};

TEST_F(DemoJournals, TheSalesLineStandsNetBesideItsVatAndOffsetLines) {
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  const Row expected[] = {
      {0, 1, kDemoJournalSalesAccount, -10000},
      {1, 2, "7110", -2400},
      {5, 0, kDemoJournalBankAccount, 12400},
      {0, 0, "7200", 5000},
      {0, 0, "8000", -5000},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].LineType, expected[i].LineType) << i;
    EXPECT_EQ(rows[i].Code, expected[i].Code) << i;
    EXPECT_EQ(rows[i].Account, expected[i].Account) << i;
    EXPECT_DOUBLE_EQ(rows[i].Amount, expected[i].Amount) << i;
  }
  EXPECT_DOUBLE_EQ(head_->FieldByNameZv("TotalDifference")->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), 17400);
  // The customer's number is kept right-justified.
  for (line_->First(); !line_->Eof() && line_->Obj().JournalType->AsInteger() != 1;) line_->Next();
  ASSERT_FALSE(line_->Eof());
  EXPECT_EQ(line_->Obj().SubAccount->AsString(), std::string(2, ' ') + kDemoJournalCustomer);
}

TEST_F(DemoJournals, PostingAgainEditsTheVatLineAndDeletingTakesItsLinesAlong) {
  FindSales();
  line_->Edit();
  line_->Obj().CurAmount->SetAsFloat(-6200);
  line_->Post();
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_DOUBLE_EQ(rows[0].Amount, -5000);
  EXPECT_DOUBLE_EQ(rows[1].Amount, -1200);
  EXPECT_DOUBLE_EQ(rows[2].Amount, 6200);
  EXPECT_DOUBLE_EQ(head_->FieldByNameZv("TotalDifference")->AsFloat(), 0);
  FindSales();
  line_->Delete();
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Account, "7200");
  EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), 5000);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalKredit->AsFloat(), 5000);
}

TEST_F(DemoJournals, LinesCopiedIntoTheLedgerMoveItsBalances) {
  const double salesBefore = March(kDemoJournalSalesAccount);
  const double vatBefore = March("7110");
  const double bankBefore = March(kDemoJournalBankAccount);
  _TTableGlTGrans ledger(db_.get());
  ledger.Open();
  _TTableARTrans customers(db_.get());
  customers.Open();
  int customerRows = 0;
  for (line_->First(); !line_->Eof(); line_->Next()) {
    ledger.Insert();
    line_->AssignTo(ledger.Obj());
    ledger.Post();
    if (line_->Obj().JournalType->AsInteger() == 1) {
      customers.Insert();
      line_->AssignTo(customers.Obj());
      customers.Post();
      ++customerRows;
      EXPECT_EQ(customers.Obj().ARRecordType->AsInteger(), 0);
      EXPECT_EQ(customers.Obj().LedgerAccount->AsString(), "7200");
    }
  }
  EXPECT_EQ(customerRows, 1);
  EXPECT_DOUBLE_EQ(March(kDemoJournalSalesAccount) - salesBefore, -10000);
  EXPECT_DOUBLE_EQ(March("7110") - vatBefore, -2400);
  EXPECT_DOUBLE_EQ(March(kDemoJournalBankAccount) - bankBefore, 12400);
}

}  // namespace
}  // namespace zv
