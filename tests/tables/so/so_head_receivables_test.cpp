// A sales invoice's records for receivables: its ledger transactions (own, payer's, payment), the
// bank claim addressed to whoever pays, and the giro.
#include "tables/so/so_head_receivables.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/so/so_head.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/so/raw_rows.h"

namespace zv {
namespace {

// Customer numbers are kept right-justified.
std::string Number(TzvField* f) {
  // A value of only blanks gives npos from find_first_not_of. Capping that at the string's size
  // makes substr return an empty string, where npos would throw out_of_range.
  const std::string s = f->AsString();
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

// Both head_ and trans_ stay in insert state through a test and are not posted. AssignTo writes
// straight into the fields of these open rows, so a test can change the head and assign again as
// often as it likes.
class SoHeadReceivablesTest : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // The customers below name INN as their ledger code, and D1 is the dimension expected back in
    // Dim1 of the transactions. Customer 500 of the last test shows what happens when the code has
    // no such row.
    test::RawRow(*db_, kARLedgerCodesLayout, [](TzvTable& t) {
      t.FieldByNameZv("CustLedgerCode")->SetAsString("INN");
      t.FieldByNameZv("LedgerDim1")->SetAsString("D1");
    });
    _TTableARCustomer customers(db_.get());
    customers.Open();
    // Customer 100 is paid for by 900, 900 pays for himself, and 300 names a payer 999 that has no
    // card, which the refusal checks need.
    for (const auto& [number, payer] : {std::pair{"100", "900"}, {"900", ""}, {"300", "999"}}) {
      customers.Insert();
      customers.FieldByNameZv("Number")->SetAsString(number);
      customers.FieldByNameZv("Name")->SetAsString(std::string("Aðili ") + number);
      customers.FieldByNameZv("LedgerCode")->SetAsString("INN");
      customers.FieldByNameZv("PayerNumber")->SetAsString(payer);
      customers.Post();
    }
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    head_->Open();
    head_->Insert();
    SOHeadObject& h = head_->Obj();
    h.Customer->SetAsString("100");
    h.CName->SetAsString("Aðili 100");
    h.InvoiceNumber->SetAsInteger(55);
    h.InvoiceDate->SetAsDate(PackDayMounthYear(15, 3, 2024));
    trans_ = std::make_unique<_TTableARTrans>(db_.get());
    trans_->Open();
    trans_->Insert();
  }
  // Both tables are built on db_, so they are released before the base fixture takes the
  // installation down.
  void TearDown() override {
    trans_.reset();
    head_.reset();
    InstallationTest::TearDown();
  }
  // Rewrites the type and amounts of the open head and leaves its customer, receiver and invoice
  // number as they were. A rate of 0 divides by 1 to avoid a division by zero, yet 0 itself is
  // stored in Exchange. The self share may turn negative: a total of 1000 with a payer share of
  // 1500 gives -500.
  void Invoice(int type, double total, double payerShare = 0, double exchange = 1) {
    SOHeadObject& h = head_->Obj();
    h.TypeOfSalesOrder->SetAsInteger(type);
    h.TotalAmount->SetAsFloat(total);
    h.TotalCurAmount->SetAsFloat(total / (exchange == 0 ? 1 : exchange));
    h.Exchange->SetAsFloat(exchange);
    h.TotalPayerShare->SetAsFloat(payerShare);
    h.TotalSelfShare->SetAsFloat(total - payerShare);
  }
  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableARTrans> trans_;
};

TEST_F(SoHeadReceivablesTest, LedgerTransactionsByKindOfInvoiceAndPayer) {
  // In the cases below, sequence 0 stands for the whole invoice, 2 for the customer's part when a
  // payer shares it, 3 for the payer's part and 4 for an in-house trade. A negative amount goes
  // with debCred 1, a positive one with 0.
  struct Case {
    const char* name;
    int type;
    double total, payerShare, exchange;
    ptStatus status;
    const char* customer;
    int sequence;
    double curAmount, amount;
    const char* text;
    int recordType, debCred;
  };
  // The settlement of 1000 and the in-house trade of 300 are turned to -1000 and -300, while the
  // credit note and the return arrive negative and keep their sign. With a payer share of 400 in
  // 1000 the customer owes 600. A share of 1500 is held to the total, 1000.
  const Case cases[] = {
      {"settlement", 3, 1000, 0, 1, ptStatus::_ptsMainTransaction, "100", 0, -1000, -1000, "Afreikningur: 55", 3, 1},
      {"credit note", 1, -500, 0, 1, ptStatus::_ptsMainTransaction, "100", 0, -500, -500, "Kreditreikningur: 55", 3, 1},
      {"return", 2, -200, 0, 1, ptStatus::_ptsMainTransaction, "100", 0, -200, -200, "Skilað skv. reikningi: 55", 4, 1},
      {"customer's share", 0, 1000, 400, 1, ptStatus::_ptsMainTransaction, "100", 2, 600, 600, "Reikningur: 55", 2, 0},
      {"payer's share", 0, 1000, 400, 1, ptStatus::_ptsPayerTransAction, "900", 3, 400, 400, "Reikningur: 55", 2, 0},
      {"payer share cut to the total", 0, 1000, 1500, 1, ptStatus::_ptsPayerTransAction, "900", 3, 1000, 1000,
       "Reikningur: 55", 2, 0},
      {"in-house trade", 0, 300, 0, 1, ptStatus::_ptsIndoorsBusiness, "100", 4, -300, -300,
       "Innanhússviðskipti \"55\".", 2, 1},
      {"no rate", 0, 100, 0, 0, ptStatus::_ptsMainTransaction, "100", 0, 100, 100, "Reikningur: 55", 2, 0},
  };
  // One transaction row serves every case, so each AssignTo has to overwrite what the case before
  // left in the checked fields.
  for (const Case& c : cases) {
    Invoice(c.type, c.total, c.payerShare, c.exchange);
    ARTransObject& t = trans_->Obj();
    AssignTo(*head_, t, c.status, 0, 0, "");
    EXPECT_EQ(Number(t.Customer), c.customer) << c.name;
    EXPECT_EQ(t.SequenceNumber->AsInteger(), c.sequence) << c.name;
    EXPECT_DOUBLE_EQ(t.CurAmount->AsFloat(), c.curAmount) << c.name;
    EXPECT_DOUBLE_EQ(t.Amount->AsFloat(), c.amount) << c.name;
    EXPECT_EQ(t.Text->AsString(), c.text) << c.name;
    EXPECT_EQ(t.ARRecordType->AsInteger(), c.recordType) << c.name;
    EXPECT_EQ(t.DebCred->AsInteger(), c.debCred) << c.name;
    // A head without a rate gives a transaction with rate 1, so its amount equals the currency
    // amount.
    EXPECT_DOUBLE_EQ(t.Exchange->AsFloat(), c.exchange == 0 ? 1 : c.exchange) << c.name;
    EXPECT_EQ(t.Dim1->AsString(), "D1") << c.name;
  }
  // The head is an ordinary invoice of 100 with no payer share. Asked for _ptsPayerShare, AssignTo
  // throws an Exception.
  Invoice(0, 100);
  EXPECT_THROW(AssignTo(*head_, trans_->Obj(), ptStatus::_ptsPayerShare, 0, 0, ""), Exception);

  // A payment taken with the invoice: settled in full, or with a remainder left.
  for (const auto& [paid, text] : {std::pair{1000.0, "Greiddur reikningur 55"}, {600.0, "Greitt inn á reikn. 55"}}) {
    // This overload is given the paying customer, the amount and the sequence number directly.
    // Paying 1000 of 1000 leaves nothing and gets the words for a paid invoice, while 600 leaves
    // 400 and is worded as a part payment. The amount is entered with its sign turned.
    Invoice(0, 1000);
    AssignTo(*head_, trans_->Obj(), "900", paid, "", 7);
    EXPECT_EQ(trans_->Obj().Text->AsString(), text);
    EXPECT_DOUBLE_EQ(trans_->Obj().CurAmount->AsFloat(), -paid);
    EXPECT_EQ(trans_->Obj().SequenceNumber->AsInteger(), 7);
    EXPECT_EQ(Number(trans_->Obj().Customer), "900");
  }
}

TEST_F(SoHeadReceivablesTest, AClaimGoesToWhoeverPaysAndTheGiroToTheCustomersShare) {
  _TTableARBankServiceHead claims(db_.get());
  claims.Open();
  claims.Insert();
  // Customer 100 has payer 900 on his card, but the payer's share is 0, so the claim still goes to
  // 100 himself.
  Invoice(0, 1000);
  AssignTo(*head_, claims.Obj(), nullptr);
  EXPECT_EQ(Number(claims.Obj().Customer), "100");
  EXPECT_DOUBLE_EQ(claims.Obj().Amount->AsFloat(), 1000);
  // The name expected below comes from the card of 900, because the head's own CName still reads
  // "Aðili 100".
  Invoice(0, 1000, 1000);  // the payer pays it all
  AssignTo(*head_, claims.Obj(), nullptr);
  EXPECT_EQ(Number(claims.Obj().Customer), "900");
  EXPECT_EQ(claims.Obj().CName->AsString(), "Aðili 900");
  // The payer share of 1000 from the last Invoice call still stands, so the payer is looked up and
  // 999 is not found.
  head_->Obj().Customer->SetAsString("300");  // its payer 999 does not exist
  // The message is checked as well as the throw, hence a try block in place of EXPECT_THROW.
  try {
    AssignTo(*head_, claims.Obj(), nullptr);
    ADD_FAILURE() << "a missing payer was not reported";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Mistókst að sækja greiðanda"), std::string::npos)
        << e.what();
  }
  // The claim was only filled in to be read, so the insert is given up and no row is stored.
  claims.Cancel();

  _TTableARGiroHead giros(db_.get());
  giros.Open();
  giros.Insert();
  head_->Obj().Customer->SetAsString("100");
  // The giro carries the self share, 1000 - 400 = 600, and is addressed to customer 100, not to
  // payer 900.
  Invoice(0, 1000, 400);
  AssignTo(*head_, giros.Obj());
  EXPECT_DOUBLE_EQ(giros.Obj().Amount->AsFloat(), 600);
  EXPECT_EQ(Number(giros.Obj().Customer), "100");
  giros.Cancel();
}

// The payment's words by what it leaves and which way it goes, the insurer named as receiver who
// pays instead of the payer, and the refusals for a payer or a posting group that is not there.
TEST_F(SoHeadReceivablesTest, PaymentWordsTheInsurerAndTheMissingPayerOrGroup) {
  // A refund is a negative payment on a negative total: -1000 against -1000 leaves nothing. For
  // type 3, paying 600 of 1000 leaves 400 and gives the words for a deduction, while the full 1000
  // reads like an ordinary paid invoice.
  const struct {
    int Type;
    double Total, Paid;
    const char* Text;
  } payments[] = {
      {1, -1000, -1000, "Endurgreiddur reikningur 55"},
      {3, 1000, 600, "Frádregið af reikn. 55"},
      {3, 1000, 1000, "Greiddur reikningur 55"},
  };
  for (const auto& p : payments) {
    Invoice(p.Type, p.Total);
    AssignTo(*head_, trans_->Obj(), "900", p.Paid, "", 7);
    EXPECT_EQ(trans_->Obj().Text->AsString(), p.Text) << p.Type << " " << p.Paid;
  }
  _TTableARCustomer customers(db_.get());
  customers.Open();
  // Customer 700 belongs to group trygg and has a valid ledger code. Customer 500 has the code
  // NOPE, for which there is no ledger code row.
  for (const auto& [number, group, code] : {std::tuple{"700", "trygg", "INN"}, {"500", "", "NOPE"}}) {
    customers.Insert();
    customers.FieldByNameZv("Number")->SetAsString(number);
    customers.FieldByNameZv("Group")->SetAsString(group);
    customers.FieldByNameZv("LedgerCode")->SetAsString(code);
    customers.Post();
  }
  // The share of 400 stays on the head through the refusals below, so there is a payer's part to
  // assign.
  Invoice(0, 1000, 400);
  head_->Obj().ItemReceiver->SetAsString("700");
  AssignTo(*head_, trans_->Obj(), ptStatus::_ptsPayerTransAction, 0, 0, "");
  EXPECT_EQ(Number(trans_->Obj().Customer), "700") << "the insurer named as receiver pays";
  // With the receiver cleared, the payer is again taken from the customer's card.
  head_->Obj().ItemReceiver->SetAsString("");
  // Returns the message of the refusal, or an empty string when nothing was thrown, so a missing
  // refusal fails the comparison below instead of passing unseen.
  auto refusal = [&](const char* customer, ptStatus status) {
    head_->Obj().Customer->SetAsString(customer);
    try {
      AssignTo(*head_, trans_->Obj(), status, 0, 0, "");
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(refusal("300", ptStatus::_ptsPayerTransAction), "Greiðandi 999 er ekki til fyrir skuldunaut 300.");
  EXPECT_EQ(refusal("500", ptStatus::_ptsMainTransaction), "Finn ekki bókunarflokk fyrir skuldunaut 500");
}

}  // namespace
}  // namespace zv
