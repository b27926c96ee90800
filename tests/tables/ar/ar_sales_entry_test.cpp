// The ledger entry a posted sales invoice books: the invoice, the customer's own share and the
// payer's share in a foreign currency, settlement statements, and a customer without a posting
// group.
#include "tables/ar/ar_trans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ge/currency_tables.h"
#include "tables/so/so_head.h"
#include "tables/system/public_lists.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

using Values = std::vector<std::pair<const char*, std::string>>;

// Customer 100 has customer 200 as payer, and both belong to posting group 0001. A test fills a
// sales head in memory, lets the ledger table book it through AddSoHeadTransaction, and compares
// the entry it reads back by record id.
class SalesEntryTest : public CompanyTest {
protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Add<_TTableCountry>({{"ISO2", "IS"}, {"LocalName", "Ísland"}});
    Add<_TTableARLedgerCodes>({{"CustLedgerCode", "0001"}, {"Description", "Innlendir"},
                               {"LedgerAccount", "1500"}, {"LedgerDim1", "01"}});
    Add<_TTableARCustomer>({{"Number", "200"}, {"Name", "Greiðandi"}, {"LedgerCode", "0001"}});
    Add<_TTableARCustomer>({{"Number", "100"}, {"Name", "Kaupandi"}, {"LedgerCode", "0001"}, {"PayerNumber", "200"}});
    _TTableCurrencyHead c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    // EUR may already be there from the base setup, so the row is edited or inserted as needed.
    // Either way it ends with two decimals, which the cent amounts in the tests rely on.
    if (!c.Findkey({Variant("EUR")})) {
      c.Insert();
      c.Obj().CurrencyCode->SetAsString("EUR");
    } else {
      c.Edit();
    }
    c.Obj().NumberOfDecimals->SetAsInteger(2);
    c.Post();
    db_->SetGeCtrlNumber(5, 1);  // currencies in use, else a head takes the local currency back
  }

  template <class T>
  void Add(const Values& values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }

  struct Head {
    const char* Customer;
    int32_t Type;
    double Total, TotalCur, PayerShare;
    const char* Currency;
    double Exchange;
  };

  struct Entry {
    std::string Customer, Text;
    int32_t Sequence, DebCred, Kind;
    double Amount, CurAmount;
    std::string Dim1;
  };

  // Books the head as `kind` with record id `id` and reads the entry back.
  Entry Book(const Head& h, ptStatus kind, int32_t id) {
    // The head is never posted. The booking reads the record while it is still being inserted, and
    // Cancel below discards it, so no sales head remains after the call.
    _TTableSoHead heads(db_.get());
    heads.Open();
    heads.Insert();
    SOHeadObject& o = heads.Obj();
    o.Customer->SetAsString(h.Customer);
    o.InvoiceNumber->SetAsInteger(5001);
    o.InvoiceDate->SetAsDate(PackDate(2024, 3, 4));
    o.TypeOfSalesOrder->SetAsInteger(h.Type);
    o.TotalAmount->SetAsFloat(h.Total);
    o.TotalCurAmount->SetAsFloat(h.TotalCur);
    o.TotalPayerShare->SetAsFloat(h.PayerShare);
    o.CurrencyCode->SetAsString(h.Currency);
    o.Exchange->SetAsFloat(h.Exchange);
    _TTableARTrans t(db_.get());
    t.Open();
    t.AddSoHeadTransaction(o, kind, id, "");
    heads.Cancel();
    // The search goes by the record id handed to the booking, so each call within a test needs an
    // id of its own.
    EXPECT_TRUE(t.Findkey({Variant(id)}));
    ARTransObject& e = t.Obj();
    return {e.Customer->AsString(), e.Text->AsString(), e.SequenceNumber->AsInteger(), e.DebCred->AsInteger(),
            e.ARRecordType->AsInteger(), e.Amount->AsFloat(), e.CurAmount->AsFloat(), e.Dim1->AsString()};
  }
};

TEST_F(SalesEntryTest, APayerShareInEurosKeepsItsCents) {
  // The payer's 4537 leaves 15025 - 4537 = 10488 for the customer. In euros at 150 the payer's
  // share is 4537 / 150 = 30.2467, rounded to 30.25, and the customer's is 100.17 - 30.25 = 69.92,
  // so the two entries add up to the invoice total in both currencies.
  const Head h{"100", 0, 15025, 100.17, 4537, "EUR", 150};
  const Entry own = Book(h, ptStatus::_ptsMainTransaction, 9001);
  // Sequence 2 is the customer's part of a shared invoice and 3 the payer's; an invoice without a
  // share gets 0, as the next test shows.
  EXPECT_EQ(own.Sequence, 2);
  EXPECT_EQ(own.Amount, 10488);
  EXPECT_DOUBLE_EQ(own.CurAmount, 69.92);
  EXPECT_EQ(own.Dim1, "01");
  EXPECT_EQ(own.Text, "Reikningur: 5001");
  const Entry payer = Book(h, ptStatus::_ptsPayerTransAction, 9002);
  EXPECT_EQ(payer.Sequence, 3);
  EXPECT_EQ(payer.Customer, RightJustified("200", 12));
  EXPECT_EQ(payer.Amount, 4537);
  EXPECT_DOUBLE_EQ(payer.CurAmount, 30.25);
}

TEST_F(SalesEntryTest, KindsOfInvoicesBookTheirOwnEntries) {
  struct Case {
    Head H;
    ptStatus Kind;
    Entry Expected;
  };
  // In turn: without a share the whole total is booked under sequence 0; a share of 1200 on a
  // total of 1000 leaves 0, not -200; a settlement statement (type 3) turns 1000 into -1000 with
  // DebCred 1; a credit note (type 1) keeps its -400 with DebCred 0; indoors business books -1000
  // under sequence 4.
  const Case cases[] = {
      {{"100", 0, 1000, 1000, 0, "", 1}, ptStatus::_ptsMainTransaction,
       {RightJustified("100", 12), "Reikningur: 5001", 0, 0, 2, 1000, 1000, "01"}},
      {{"100", 0, 1000, 1000, 1200, "", 1}, ptStatus::_ptsMainTransaction,
       {RightJustified("100", 12), "Reikningur: 5001", 2, 0, 2, 0, 0, "01"}},
      {{"100", 3, 1000, 1000, 0, "", 1}, ptStatus::_ptsMainTransaction,
       {RightJustified("100", 12), "Afreikningur: 5001", 0, 1, 3, -1000, -1000, "01"}},
      {{"100", 1, -400, -400, 0, "", 1}, ptStatus::_ptsMainTransaction,
       {RightJustified("100", 12), "Kreditreikningur: 5001", 0, 0, 3, -400, -400, "01"}},
      {{"100", 0, 1000, 1000, 0, "", 1}, ptStatus::_ptsIndoorsBusiness,
       {RightJustified("100", 12), "Innanhússviðskipti \"5001\".", 4, 0, 2, -1000, -1000, "01"}},
  };
  int32_t id = 9100;
  for (const Case& c : cases) {
    const Entry e = Book(c.H, c.Kind, ++id);
    SCOPED_TRACE(c.Expected.Text);
    EXPECT_EQ(e.Customer, c.Expected.Customer);
    EXPECT_EQ(e.Text, c.Expected.Text);
    EXPECT_EQ(e.Sequence, c.Expected.Sequence);
    EXPECT_EQ(e.DebCred, c.Expected.DebCred);
    EXPECT_EQ(e.Kind, c.Expected.Kind);
    EXPECT_EQ(e.Amount, c.Expected.Amount);
    EXPECT_EQ(e.CurAmount, c.Expected.CurAmount);
    EXPECT_EQ(e.Dim1, c.Expected.Dim1);
  }
}

TEST_F(SalesEntryTest, NoPostingGroupNoEntry) {
  _TTableSoHead heads(db_.get());
  heads.Open();
  heads.Insert();
  // SetUp adds no customer 999, so there is no posting group to be found through it.
  heads.Obj().Customer->SetAsString("999");
  heads.Obj().TotalAmount->SetAsFloat(10);
  _TTableARTrans t(db_.get());
  t.Open();
  try {
    t.AddSoHeadTransaction(heads.Obj(), ptStatus::_ptsMainTransaction, 9201, "");
    // Reached only if the booking returns normally; without this line a missing exception would go
    // unnoticed.
    ADD_FAILURE() << "booked without a posting group";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Mistókst að sækja bókunarflokk skuldunautar \"999\"");
  }
  EXPECT_THROW(t.AddSoHeadTransaction(heads.Obj(), ptStatus::_ptsPayerShare, 9202, ""), std::exception);
  // Neither refused booking may leave an entry behind, not even a partly filled one.
  t.First();
  EXPECT_TRUE(t.Eof());
}

}  // namespace
}  // namespace zv::testing
