// The field rules of a GL journal line as a user types it, and what a line's delete does beside
// itself: claims given back their state, a posted line's ledger and customer rows, down-payment
// links that learn the line's number.
#include <gtest/gtest.h>

#include "foundation/link_keys.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_trans.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/ge_links.h"
#include "tables/gl/gl_journal_aux.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

using GlJournalRules = GlJournalTest;

// Each step types through a different field into the same row, so it must also undo the step
// before: 7000 has to clear the S24 that 4000 brought. Tax group 2 with 0 % for 4100 shows that a
// zero-rate code is not the same as no code, which gives group 0.
TEST_F(GlJournalRules, AGLLineKeepsAccountAndSubAccountEqualAndTakesTheAccountsVat) {
  line_->Insert();
  GLJournalLineObject& o = line_->Obj();
  o.JournalDate->SetAsDate(D(15, 3, 2024));
  struct Step {
    TzvField* Typed;
    const char* Value;
    const char* TaxCode;
    int32_t TaxGroup;
    double TaxPercent;
  } steps[] = {
      {o.Account, "4000", "S24", 2, 24},
      {o.SubAccount, "7000", "", 0, 0},
      {line_->FieldByNameZv("SubaccountInput"), "4100", "S00", 2, 0},
  };
  for (const Step& s : steps) {
    // Setting the field runs the same rules as typing into it; the other fields have their new
    // values as soon as this returns, without a post.
    s.Typed->SetAsString(s.Value);
    EXPECT_EQ(o.Account->AsString(), o.SubAccount->AsString()) << s.Value;
    EXPECT_EQ(o.TaxCode->AsString(), s.TaxCode) << s.Value;
    EXPECT_EQ(o.TaxGroup->AsInteger(), s.TaxGroup) << s.Value;
    EXPECT_DOUBLE_EQ(o.TaxPercent->AsFloat(), s.TaxPercent) << s.Value;
  }
  EXPECT_EQ(o.Account->AsString(), "4100");
  line_->Cancel();
}

// Typing either amount, or the input field, fills the others and the debit/credit mark, which is 0
// for 100 and 1 for -250.
TEST_F(GlJournalRules, AmountsFollowTheCurrencyAndTheSign) {
  line_->Insert();
  GLJournalLineObject& o = line_->Obj();
  o.JournalDate->SetAsDate(D(15, 3, 2024));
  o.Account->SetAsString("7000");
  struct Case {
    const char* Currency;
    TzvField* Typed;
    double Value;
    double Amount, CurAmount, Exchange;
    int32_t DebCred;
  } cases[] = {
      {"", o.CurAmount, 100, 100, 100, 1, 0},
      {"", line_->FieldByNameZv("AmountInput"), -250, -250, -250, 1, 1},
      // A foreign currency without a rate on the date is booked at 1.
      {"EUR", o.Amount, 500, 500, 500, 1, 0},
  };
  for (const Case& c : cases) {
    // An empty entry leaves the currency as it is instead of clearing it, so the EUR case has to
    // come last.
    if (*c.Currency) o.CurrencyCode->SetAsString(c.Currency);
    // Reset to 0 so that the 1 expected below must come from typing the amount and not from the
    // previous case.
    o.Exchange->SetAsFloat(0);
    c.Typed->SetAsFloat(c.Value);
    EXPECT_DOUBLE_EQ(o.Amount->AsFloat(), c.Amount) << c.Value;
    EXPECT_DOUBLE_EQ(o.CurAmount->AsFloat(), c.CurAmount) << c.Value;
    EXPECT_DOUBLE_EQ(o.InputAmount->AsFloat(), c.CurAmount) << c.Value;
    EXPECT_DOUBLE_EQ(o.Exchange->AsFloat(), c.Exchange) << c.Value;
    EXPECT_EQ(o.DebCred->AsInteger(), c.DebCred) << c.Value;
  }
  line_->Cancel();
}

TEST_F(GlJournalRules, AFourCharacterTextIsAStandardText) {
  ASSERT_EQ(PostRow<_TTableGLJournalText>(*db_, [](GLJournalTextObject& o) {
              o.Code->SetAsString("HUSA");
              o.Text->SetAsString("Húsaleiga mánaðarins");
              o.Account->SetAsString("7000");
              o.Reference->SetAsString("R1");
              o.StopOnEndOfText->SetAsBoolean(true);
            }),
            "");
  // A standard text is expanded only while the table's controls are enabled. They are disabled
  // again at the end of the test.
  line_->EnableControls();
  line_->Insert();
  GLJournalLineObject& o = line_->Obj();
  o.Text->SetAsString("HUSA");
  EXPECT_EQ(o.Text->AsString(), "Húsaleiga mánaðarins");
  EXPECT_EQ(o.Account->AsString(), "7000");
  // The standard text gives only an account. The sub-account follows because this is a ledger
  // line, where the two are kept equal.
  EXPECT_EQ(o.SubAccount->AsString(), "7000");
  EXPECT_EQ(o.Reference->AsString(), "R1");
  EXPECT_TRUE(line_->StopInText());
  // A text that matches no code must also take back the stop that the standard text before it
  // asked for.
  o.Text->SetAsString("HUSAX");
  EXPECT_EQ(o.Text->AsString(), "HUSAX");
  EXPECT_FALSE(line_->StopInText());
  line_->Cancel();
  line_->DisableControls();
}

TEST_F(GlJournalRules, ChangingTheJournalTypeOfAStoredLineClearsItsAccounts) {
  const int32_t n = AddLine("7000", 100);
  Find(n);
  line_->Edit();
  // The line already has type 0, so setting it again is no change and must keep the account. Only
  // the real change to 1 empties both fields, as a ledger account means nothing as a customer
  // number.
  line_->Obj().JournalType->SetAsInteger(0);
  EXPECT_EQ(line_->Obj().Account->AsString(), "7000");
  line_->Obj().JournalType->SetAsInteger(1);
  EXPECT_EQ(line_->Obj().Account->AsString(), "");
  EXPECT_EQ(line_->Obj().SubAccount->AsString(), "");
  line_->Cancel();
}

TEST_F(GlJournalRules, DownPaymentLinksLearnTheLinesNumberAndGoWithIt) {
  const int32_t head = head_->Obj().RecordId->AsInteger();
  // The link is made once the customer is typed: typing the sub-account drops the line's links.
  const int32_t n = AddLine("7000", 100, [&](_TTableGLJournalLine& t) {
    // Type first, then the accounts: as a ledger line the sub-account 123 would also have become
    // the account.
    t.Obj().JournalType->SetAsInteger(1);
    t.Obj().SubAccount->SetAsString("123");
    t.Obj().Account->SetAsString("7000");
    ASSERT_EQ(PostRow<_TTableGeLinks>(*db_, [&](GeLinksObject& o) {
                o.SystemUnit->SetAsInteger(7);
                // The line has no number before its post, so the link is stored under line number
                // 0. The post must then rewrite the key with the real number n, or the link would
                // belong to no line.
                o.KeyFrom->SetAsString(GeLinkGLJLineToTransFrom(head, 0, false));
                o.KeyTo->SetAsString("ARTRANS-1");
              }),
              "");
  });
  // Reads the first link through a newly opened table, so it sees what is stored. The "-" stands
  // for an empty table, which a key left empty could not be mistaken for.
  auto keyOfLink = [&] {
    _TTableGeLinks links(db_.get());
    links.Open();
    links.First();
    return links.Eof() ? std::string("-") : links.Obj().KeyFrom->AsString();
  };
  EXPECT_EQ(keyOfLink(), GeLinkGLJLineToTransFrom(head, n, false));
  Find(n);
  line_->Delete();
  EXPECT_EQ(keyOfLink(), "-");
}

TEST_F(GlJournalRules, DeletingAClaimPaymentGivesTheClaimBack) {
  ASSERT_EQ(PostRow<_TTableARPostedBankServiceHead>(*db_, [](ARBankServiceHeadObject& o) {
              o.ClaimNumber->SetAsInteger(77);
              o.ClaimStatus->SetAsInteger(7);
            }),
            "");
  for (uint32_t date : {D(15, 3, 2024), D(16, 3, 2024)})
    ASSERT_EQ(PostRow<_TTableARBankServicePayedClaims>(*db_, [&](ARBankServicePayedClaimsObject& o) {
                o.ClaimNumber->SetAsInteger(77);
                o.PaymentDate->SetAsDate(date);
                o.PostedToJournal->SetAsInteger(1);
              }),
              "");
  auto claimState = [&] {
    _TTableARPostedBankServiceHead h(db_.get());
    h.Open();
    h.First();
    return h.Obj().ClaimStatus->AsInteger();
  };
  // The flags are 0 or 1, so their sum is the number of payments still marked as posted: 2 before
  // the first delete, 1 after it.
  auto postedPayments = [&] {
    _TTableARBankServicePayedClaims p(db_.get());
    p.Open();
    int n = 0;
    for (p.First(); !p.Eof(); p.Next()) n += p.Obj().PostedToJournal->AsInteger();
    return n;
  };
  // The head type stays 1 through both halves and the code decides what happens to the claim: with
  // "GR" its status remains 7, with "ibn" it goes to 3.
  head_->Edit();
  head_->Obj().JournalType->SetAsInteger(1);
  head_->Obj().Code->SetAsString("GR");
  head_->Post();
  // The claim number is text on the line but an integer in the claim tables; "77" must find claim
  // 77.
  int32_t n = AddLine("7000", 100, [](_TTableGLJournalLine& t) { t.Obj().Krofunumer->SetAsString("77"); });
  Find(n);
  line_->Delete();
  // Only the payment of the line's date goes back to unposted.
  EXPECT_EQ(postedPayments(), 1);
  EXPECT_EQ(claimState(), 7);
  head_->Edit();
  head_->Obj().Code->SetAsString("ibn");
  head_->Post();
  n = AddLine("7000", 100, [](_TTableGLJournalLine& t) { t.Obj().Krofunumer->SetAsString("77"); });
  Find(n);
  line_->Delete();
  EXPECT_EQ(claimState(), 3);
}

TEST_F(GlJournalRules, DeletingAPostedCustomerLineTakesItsLedgerAndCustomerRows) {
  _TTableGLPostedJournalHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Description->SetAsString("Uppfærð");
  head.Obj().AccountPeriod->SetAsString("2024");
  head.Post();
  _TTableGLPostedJournalLine line(db_.get());
  line.Open();
  line.ActiveMaster(&head);
  line.Insert();
  line.Obj().JournalDate->SetAsDate(D(15, 3, 2024));
  line.Obj().JournalType->SetAsInteger(1);
  line.Obj().SubAccount->SetAsString("55");
  line.Obj().Account->SetAsString("4000");
  line.Obj().Text->SetAsString("Reikningur");
  line.Obj().CurAmount->SetAsFloat(1240);
  line.Post();
  // A posted line is stored whole: its VAT line came with the journal.
  EXPECT_EQ(line.Obj().Code->AsInteger(), 0);
  _TTableGlTGrans ledger(db_.get());
  ledger.Open();
  ledger.Insert();
  // Posting a line in this table writes no ledger or customer row here, so the test makes both
  // with AssignTo, from the same line whose delete must find them again.
  line.AssignTo(ledger.Obj());
  ledger.Post();
  _TTableARTrans customers(db_.get());
  customers.Open();
  customers.Insert();
  line.AssignTo(customers.Obj());
  customers.Post();
  EXPECT_EQ(customers.Obj().Customer->AsString(), "          55");
  // Moves to the stored line by its full key, head id and line number, before deleting it.
  ASSERT_TRUE(line.Findkey({Variant(head.Obj().RecordId->AsInteger()), Variant(line.Obj().SequenceNumber->AsInteger())}));
  line.Delete();
  ledger.First();
  EXPECT_TRUE(ledger.Eof());
  customers.First();
  EXPECT_TRUE(customers.Eof());
  // Besides the two rows, the figure that Bucket gives for 2024 and account 4000 must be back at
  // 0.
  EXPECT_EQ(Bucket("2024", 0, "", 3, "4000"), 0);
}

// A posted vendor line takes its vendor row with it; a ledger line of an automatic "LR" journal on
// the account of a vendor posting group takes every vendor row of its vendor's invoice on its date.
TEST_F(GlJournalRules, DeletingAPostedVendorLineTakesItsVendorRows) {
  // Makes 7000 the account of a vendor posting group, one of the conditions for a ledger line to
  // take vendor rows with it.
  ASSERT_EQ(PostRow<_TTableAPLedgerCodes>(*db_, [](APLedgerCodesObject& o) {
              o.VendorLedgerCode->SetAsString("LC");
              o.LedgerAccount->SetAsString("7000");
            }),
            "");
  _TTableGLPostedJournalHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Description->SetAsString("Innkaup");
  head.Obj().AccountPeriod->SetAsString("2024");
  head.Obj().JournalType->SetAsInteger(_cbJournalAutomatic);
  head.Obj().Code->SetAsString("LR");
  head.Post();
  _TTableGLPostedJournalLine line(db_.get());
  line.Open();
  line.ActiveMaster(&head);
  _TTableAPTrans vendors(db_.get());
  vendors.Open();
  // Vendor lines of invoice R1 and R2 with their vendor rows; a ledger line of R2 on the vendors'
  // account, stored as the invoice booking stores it (account and sub-account apart).
  auto add = [&](int32_t type, const char* account, const char* invoice) {
    line.Insert();
    // With the field rules on, a ledger line would make account and sub-account equal and lose
    // either V1 or 7000. As no rule then pads the number either, V1 is written already
    // right-justified to twelve characters.
    line.NoFieldChangeEvent = true;
    line.Obj().JournalDate->SetAsDate(D(15, 3, 2024));
    line.Obj().JournalType->SetAsInteger(type);
    line.Obj().SubAccount->SetAsString("          V1");
    line.Obj().Account->SetAsString(account);
    line.Obj().InvoiceNumber->SetAsString(invoice);
    line.Obj().Text->SetAsString("Reikningur");
    line.Obj().CurAmount->SetAsFloat(-1000);
    // The rules are switched on again before the post, so only the typing is done without them.
    line.NoFieldChangeEvent = false;
    line.Post();
    const int32_t sequence = line.Obj().SequenceNumber->AsInteger();
    // Only vendor lines get a vendor row. The ledger line of R2 has none of its own, so what its
    // delete removes can only be rows made from other lines.
    if (type == _cbJLineAccountsPayable) {
      vendors.Insert();
      line.AssignTo(vendors.Obj());
      vendors.Post();
    }
    return sequence;
  };
  const int32_t r1 = add(_cbJLineAccountsPayable, "7000", "R1");
  add(_cbJLineAccountsPayable, "7000", "R2");
  add(_cbJLineAccountsPayable, "7000", "R2");
  const int32_t ledgerR2 = add(_cbJLineGeneralLedger, "7000", "R2");
  // Lists the invoice numbers of the stored vendor rows, each followed by a blank, so one
  // comparison shows both which rows are left and how many.
  auto invoices = [&] {
    std::string shown;
    for (vendors.First(); !vendors.Eof(); vendors.Next()) shown += vendors.Obj().InvoiceNumber->AsString() + " ";
    return shown;
  };
  ASSERT_EQ(invoices(), "R1 R2 R2 ");
  const int32_t headId = head.Obj().RecordId->AsInteger();
  ASSERT_TRUE(line.Findkey({Variant(headId), Variant(ledgerR2)}));
  // Both R2 rows must go with this one line. The R1 row has the same vendor and the same date, so
  // its survival shows that the invoice number is part of the choice.
  line.Delete();
  EXPECT_EQ(invoices(), "R1 ") << "the invoice's vendor rows went with its ledger line";
  ASSERT_TRUE(line.Findkey({Variant(headId), Variant(r1)}));
  // This is the other path: a vendor line takes the row that was made from it.
  line.Delete();
  EXPECT_EQ(invoices(), "") << "the vendor line's own row went with it";
}

}  // namespace
}  // namespace zv::testing
