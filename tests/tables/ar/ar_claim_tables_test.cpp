// The registers the claim work stands on: bank service ids (an id of their own, a bank account
// that exists and how it is shown), giro slips, whose lines follow the head's customer and date,
// the payments of posted claims, whose delete puts the claim's status back, and the claim
// operations that read these registers.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_customer_registers.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_terms.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_bank_account.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// Adds nothing to CompanyTest but a suite name of its own. The tests write rows through table
// objects on db_ and then look at three things: what the tables do themselves on insert, post and
// delete, which rules a record breaks before it is posted, and what the claim operations read back
// from the same rows. Changes made through one table object have to be fetched again by another
// that is already open, which is why some tests refresh and seek before reading.
class ARClaimTables : public CompanyTest {};

TEST_F(ARClaimTables, ABankServiceIdIsItsOwnAndNamesABankAccountThatExists) {
  _TTableGLAccount gl(db_.get());
  gl.Open();
  gl.Insert();
  gl.Obj().Number->SetAsString("7800");
  gl.Obj().Name->SetAsString("Banki");
  gl.Post();
  _TTableGLBankAccount accounts(db_.get());
  accounts.Open();
  accounts.Insert();
  accounts.Obj().BankCode->SetAsString("101");
  accounts.Obj().BankAccGroup->SetAsString("26");
  accounts.Obj().BankAccount->SetAsString("1234");
  accounts.Obj().AccountNumber->SetAsString("7800");
  accounts.Post();
  // A bank service id refers to its bank account by record id, held as text, so the account has to
  // be posted first.
  const std::string accountId = std::to_string(accounts.Obj().RecordId->AsInteger());

  _TTableARBankServiceID ids(db_.get());
  ids.Open();
  ids.Insert();
  ids.Obj().ID->SetAsString("A1");
  ids.Obj().Description->SetAsString("Kröfur");
  ids.Obj().BankAccount->SetAsString(accountId);
  ids.Post();
  // The display text pads the parts, 101 to 0101 and 1234 to 001234, while the look-up below
  // returns them as stored.
  EXPECT_EQ(ids.FieldByNameZv("BankAccountDisplayText")->AsString(), "0101-26-001234");
  std::string bank = "x", hb, account, ssNumber;
  ARBankInfoFromBankServiceID(*db_, "A1", bank, hb, account, ssNumber);
  EXPECT_EQ(bank + "/" + hb + "/" + account, "101/26/1234");
  // An unknown id clears all four results, so values from the call before cannot be mistaken for
  // an answer.
  ARBankInfoFromBankServiceID(*db_, "ZZ", bank, hb, account, ssNumber);
  EXPECT_EQ(bank + hb + account + ssNumber, "");
  // Saved again with its own id it passes; a second record with that id does not.
  ids.Edit();
  ids.Obj().Description->SetAsString("Kröfur VH");
  // The rule against duplicates must leave out the record being edited, or no existing id could be
  // saved again.
  EXPECT_EQ(CheckRules(ids).Messages, "");
  ids.Post();
  struct Case {
    const char* Id;
    const char* Account;
    const char* Messages;
    // The field marked for the user. In the second case both fields are wrong and both messages
    // are given, but only ID, the first of them, is marked.
    const char* Marked;
  } cases[] = {
      {"A1", "", "Þegar er til færsla með auðkenninu A1.", "ID"},
      {" ", "999", "Slá verður inn auðkenni.\nBankareikningur með auðkennið 999 er ekki til.", "ID"},
      {"B2", "999", "Bankareikningur með auðkennið 999 er ekki til.", "BankAccount"},
  };
  for (const Case& c : cases) {
    ids.Insert();
    ids.Obj().ID->SetAsString(c.Id);
    ids.Obj().BankAccount->SetAsString(c.Account);
    // The rules are run without posting, so the messages and the marked field can be read from the
    // still open record.
    const BrokenRules b = CheckRules(ids);
    EXPECT_TRUE(b.Has(c.Messages)) << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Messages;
    if (*c.Account == '\0') {
      EXPECT_EQ(ids.FieldByNameZv("BankAccountDisplayText")->AsString(), "");
    }
    // Drops the unposted record, so that no case leaves a row that the next one could collide
    // with.
    ids.Cancel();
  }
}

TEST_F(ARClaimTables, GiroLinesFollowTheirHeadsCustomerAndDate) {
  _TTableARGiroHead head(db_.get());
  head.Open();
  _TTableARGiroLine lines(db_.get());
  lines.Open();
  // Head and lines are linked in both directions before any row is written: the lines take
  // customer and date from their master, and the head reaches its lines when it changes.
  lines.ActiveMaster(&head);
  head.ActiveDetail(&lines);
  head.Insert();
  // Nothing has been assigned yet, so journal type and creation date are set by Insert itself.
  EXPECT_EQ(head.Obj().JournalType->AsInteger(), 1);
  EXPECT_GT(head.Obj().CreatedDate->AsDateTime(), 0);
  head.Obj().Customer->SetAsString("100");
  head.Obj().GiroDate->SetAsString("01.03.2026");
  head.Post();
  for (int entry : {11, 12}) {
    lines.Insert();
    // Customer and date are left out on purpose; the lines must get them from the head.
    lines.Obj().ARTransactionRecordId->SetAsInteger(entry);
    lines.Obj().Amount->SetAsFloat(1000);
    lines.Post();
  }
  head.Edit();
  // The date is changed after the lines were posted, so the new date must be written to rows that
  // already exist.
  head.Obj().GiroDate->SetAsString("15.03.2026");
  head.Post();
  int seen = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++seen) {
    EXPECT_EQ(lines.Obj().TransDate->AsString(), "15.03.2026");
    EXPECT_EQ(BOff(lines.Obj().Customer->AsString()), "100");
  }
  // Without this count the loop would also pass if it found no lines at all.
  EXPECT_EQ(seen, 2);
}

TEST_F(ARClaimTables, DeletingAClaimPaymentPutsTheClaimsStatusBack) {
  _TTableARPostedBankServiceHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().ClaimNumber->SetAsInteger(5001);
  heads.Obj().ClaimDate->SetAsString("01.03.2026");
  heads.Obj().BankNumber->SetAsString("0101");
  // The claim starts at status 5, and the deletions below show when it falls back to 3.
  heads.Obj().ClaimStatus->SetAsInteger(5);
  heads.Post();
  _TTableARBankServicePayedClaims paid(db_.get());
  paid.Open();
  // The first part payment, a second one already booked in a journal, and a fee-only row.
  const struct {
    double Total, Fee;
    int32_t Posted;
  } rows[] = {{4000, 0, 0}, {6000, 0, 1}, {900, 900, 0}};
  for (const auto& r : rows) {
    paid.Insert();
    paid.Obj().ClaimNumber->SetAsInteger(5001);
    paid.Obj().ClaimDate->SetAsString("01.03.2026");
    paid.Obj().BankNumber->SetAsString("0101");
    paid.Obj().TotalAmount->SetAsFloat(r.Total);
    paid.Obj().NoticeChargeAmount->SetAsFloat(r.Fee);
    paid.Obj().PostedToJournal->SetAsInteger(r.Posted);
    // Only the payment of 4000 carries an identity number, which the look-ups that take one must
    // match.
    paid.Obj().CSSNumber->SetAsString(r.Total == 4000 ? "0101302989" : "");
    paid.Post();
  }
  // The look-ups of posted claims and their payments.
  const int32_t headId = heads.Obj().RecordId->AsInteger();
  EXPECT_EQ(GetPostedClaimRecID(*db_, 5001), headId);
  // Both look-ups of posted claims return -1 when there is no match, whether by claim number or by
  // record id.
  EXPECT_EQ(GetPostedClaimRecID(*db_, 5002), -1);
  EXPECT_EQ(GetPostedClaimNumber(*db_, headId), 5001);
  EXPECT_EQ(GetPostedClaimNumber(*db_, headId + 1), -1);
  EXPECT_TRUE(ARBankServiceClaimPayed(*db_, 5001));
  EXPECT_FALSE(ARBankServiceClaimPayed(*db_, 5002));
  EXPECT_TRUE(ARBankServiceClaimPayed(*db_, 5001, "0101302989"));
  EXPECT_FALSE(ARBankServiceClaimPayed(*db_, 5001, "2101302989"));
  EXPECT_TRUE(ARBSSClaimAlreadyPaid(*db_, 5001, "0101302989"));
  EXPECT_FALSE(ARBSSClaimAlreadyPaid(*db_, 5001, "2101302989"));
  // The deletion changes the head through another table object, so this one is refreshed and put
  // on its only row before the status is read.
  auto status = [&] {
    heads.Refresh();
    heads.First();
    return heads.Obj().ClaimStatus->AsInteger();
  };
  // Seeks by total amount through index 5. The totals 4000, 6000 and 900 differ, so each names
  // exactly one row.
  auto at = [&](double total) {
    paid.SetIndexNumber(5);
    EXPECT_TRUE(paid.Findkey({Variant(total)}));
  };
  // What a payment paid on the capital: the total less its fees.
  at(4000);
  EXPECT_DOUBLE_EQ(paid.FieldByNameZv("PaidOnCapital")->GetAsFloat(), 4000);
  at(900);
  // The total of 900 is all notice charge, and 900 less 900 leaves nothing paid on the capital.
  EXPECT_DOUBLE_EQ(paid.FieldByNameZv("PaidOnCapital")->GetAsFloat(), 0);
  std::string error;
  at(6000);
  // The payment of 6000 has PostedToJournal at 1, which blocks its deletion and gives the reason
  // in error.
  EXPECT_FALSE(paid.CanDelete(error));
  EXPECT_EQ(error, "Búið er að bóka viðkomandi færslu.");
  at(4000);
  EXPECT_TRUE(paid.CanDelete(error));
  paid.Delete();
  EXPECT_EQ(status(), 5);  // the booked payment is still paid on the capital
  at(6000);
  // Clears the journal mark directly in the database. The open table must then be refreshed and
  // sought again before it shows the new value and the right row is deleted.
  UpdateARPayedClaimStatus(*db_, paid.Obj().RecordId->AsInteger(), 0);
  paid.Refresh();
  at(6000);
  EXPECT_EQ(paid.Obj().PostedToJournal->AsInteger(), 0);
  paid.Delete();
  EXPECT_EQ(status(), 3);  // what is left paid only the fee
}

TEST_F(ARClaimTables, TheSecondLateFeeIsThatOfTheLargestAmountNotAboveTheClaim) {
  _TTableARBSFinanceCharge fees(db_.get());
  fees.Open();
  // The thresholds are inserted out of order, so the look-up cannot rely on the order in which
  // they were entered.
  for (const auto& [from, fee] : {std::pair{10000.0, 900.0}, std::pair{0.0, 500.0}, std::pair{50000.0, 1500.0}}) {
    fees.Insert();
    fees.Obj().ClaimAmount->SetAsFloat(from);
    fees.Obj().FinanceChargeAmount->SetAsFloat(fee);
    fees.Post();
  }
  // A threshold belongs to its own step: 9999.99 still gives 500, 10000 gives 900, and 80000,
  // above the highest threshold, gives 1500.
  const std::pair<double, double> cases[] = {{0, 500}, {9999.99, 500}, {10000, 900}, {49999, 900}, {80000, 1500}};
  for (const auto& [claim, fee] : cases) EXPECT_DOUBLE_EQ(GetSecondFinanceChargeFromTable(*db_, claim), fee) << claim;
  try {
    // The lowest threshold is 0, so a negative claim has no row to use. That raises an exception
    // instead of giving a fee of zero, and the message shows the amount with two decimals.
    GetSecondFinanceChargeFromTable(*db_, -12.5);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Ekki til seinna vanskilagjald fyrir kröfuupphæð -12.50");
  }
}

TEST_F(ARClaimTables, APostingGroupGivesTheMunicipalPaymentModeAndTerm) {
  _TTableARLedgerCodes codes(db_.get());
  codes.Open();
  // Group 0002 exists but has no payment term, which must have the same effect as a group that
  // does not exist.
  for (const auto& [code, term] : {std::pair{"0001", "N30"}, std::pair{"0002", ""}}) {
    codes.Insert();
    codes.Obj().CustLedgerCode->SetAsString(code);
    codes.Obj().Description->SetAsString("Flokkur");
    codes.Obj().PaymentTerm->SetAsString(term);
    codes.Post();
  }
  _TTableARPaymentModes known(db_.get());
  known.Open();
  known.Insert();
  known.Obj().Code->SetAsString("GIRO");
  known.Obj().Description->SetAsString("Greiðsluseðill");
  known.Post();
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("100");
  customers.Obj().Name->SetAsString("Sveitarfélag");
  customers.Obj().LedgerCode->SetAsString("0001");
  customers.Post();
  _TTableArCustomersPaymentModes modes(db_.get());
  modes.Open();
  modes.Insert();
  // The mode is stored for customer and posting group together, unlike the term, which belongs to
  // the group alone.
  modes.Obj().CustomerNumber->SetAsString("100");
  modes.Obj().CustLedgerCode->SetAsString("0001");
  modes.Obj().PaymentMode->SetAsString("GIRO");
  modes.Post();
  struct Case {
    const char* Customer;
    const char* Code;
    const char* Mode;
    // Customer 200 with group 0001 therefore keeps KORT but gets N30. Customer 100 with group 0002
    // keeps both starting values, as there is no mode for that pair and the group's term is empty.
    const char* Term;
  } cases[] = {{"100", "0001", "GIRO", "N30"}, {"100", "0002", "KORT", "S15"}, {"200", "0001", "KORT", "N30"},
               {"", "0001", "KORT", "N30"}, {"100", "0009", "KORT", "S15"}};
  for (const Case& c : cases) {
    // Both values are set afresh on each pass, because the functions change them only when they
    // find something.
    std::string mode = "KORT", term = "S15";
    SetSveitPaymentMode(*db_, mode, c.Customer, c.Code);
    SetSveitPaymentTerm(*db_, term, c.Code);
    EXPECT_EQ(mode + "/" + term, std::string(c.Mode) + "/" + c.Term) << c.Customer << " " << c.Code;
  }
}

}  // namespace
}  // namespace zv::testing
