// The claim journal: a new claim starts from the company's fee settings, its calculated columns
// come from its bank, batch and error memo, its lines follow the head and show their ledger
// entries, and a head goes with its lines and memo whether or not a line table is linked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/memo_services.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Entry() and AddClaim() build the records for the tests: ledger entries, and claims whose lines
// point at them by record id. The unposted and the posted claim tables are driven through the same
// helper.
class ARClaimJournal : public CompanyTest {
protected:
  // A ledger entry of customer 100 with the invoice number, settled as given; its RecordId.
  int32_t Entry(const char* invoice, int32_t settledType, double settled, const char* reference) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString("100");
    t.Obj().JournalDate->SetAsDate(PackDate(2026, 2, 1));
    t.Obj().Amount->SetAsFloat(12500);
    t.Obj().InvoiceNumber->SetAsString(invoice);
    t.Obj().SettledType->SetAsInteger(settledType);
    t.Obj().SettleCurAmount->SetAsFloat(settled);
    t.Obj().Reference->SetAsString(reference);
    // The balance rows play no part in claims, so they are left alone.
    t.PostWithoutBalance();
    return t.Obj().RecordId->AsInteger();
  }

  // A template because the unposted and posted tables are different classes with the same field
  // names. The line table is the caller's own, so a test can go on with the one it filled.
  template <class Head, class Line>
  void AddClaim(Head& head, Line& lines, int32_t number, const std::vector<int32_t>& entries) {
    head.Insert();
    head.Obj().Customer->SetAsString("100");
    head.Obj().ClaimNumber->SetAsInteger(number);
    head.Obj().ClaimDate->SetAsDate(PackDate(2026, 3, 1));
    head.Post();
    for (int32_t entry : entries) {
      lines.Insert();
      // The lines hang on the head's RecordId, not on its claim number, so the head is posted
      // before its lines are made.
      lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
      // The entry need not exist; tests use this to show a line whose ledger entry is missing.
      lines.Obj().ARTransactionRecordId->SetAsInteger(entry);
      lines.Obj().Amount->SetAsFloat(12500);
      lines.Post();
    }
  }
};

TEST_F(ARClaimJournal, ANewClaimTakesTheCompanysFeesAndBank) {
  // Amounts are kept as whole numbers: 95000 becomes 950 and the 150050 below becomes 1500.5. The
  // day count of 14 is taken as it is.
  db_->SetGeCtrlNumber(16642, 95000);  // hundredths
  db_->SetGeCtrlNumber(20597, 150050);
  db_->SetGeCtrlNumber(20598, 14);
  db_->SetGeCtrlString(16641, "0101");
  _TTableARBankServiceHead head(db_.get());
  head.Open();
  // The settings have to be stored by now: the defaults are filled in by Insert and checked before
  // anything is posted.
  head.Insert();
  EXPECT_DOUBLE_EQ(head.Obj().FinanceCharge->AsFloat(), 950);
  EXPECT_DOUBLE_EQ(head.Obj().SecondFinanceCharge->AsFloat(), 1500.5);
  EXPECT_EQ(head.Obj().SecondFinanceChargeDayCount->AsInteger(), 14);
  // No setting was given for this in the test; a new claim has 1 here all the same.
  EXPECT_EQ(head.Obj().FinanceChargeDayCount->AsInteger(), 1);
  EXPECT_EQ(head.Obj().BankNumber->AsString(), "0101");
  EXPECT_EQ(head.Obj().ClaimLocation->AsInteger(), 0);
  head.Cancel();
}

TEST_F(ARClaimJournal, TheHeadShowsItsAccountBatchAndErrorText) {
  _TTableARClaimBatch batches(db_.get());
  batches.Open();
  batches.Insert();
  batches.Obj().BatchNumber->SetAsString("B-2026-7");
  batches.Obj().BatchType->SetAsInteger(3);
  batches.Post();
  _TTableARBankServiceHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().ClaimNumber->SetAsInteger(4711);
  head.Obj().BankNumber->SetAsString("101");
  // The head stores the batch by its record id; number and type are looked up from there when they
  // are shown.
  head.Obj().ClaimBatchID->SetAsInteger(batches.Obj().RecordId->AsInteger());
  // The text is not kept in the head's record. Posting writes it to a memo filed under the table's
  // id, the head's record id, 500 and 0, which the check below reads directly.
  head.FieldByNameZv("ErrorText")->SetAsString("Krafa hafnað: rangur gjalddagi");
  head.Post();
  const int32_t id = head.Obj().RecordId->AsInteger();
  // The memo comes back with a line end of two characters: BOff_ takes off the line feed and the
  // carriage return stays.
  EXPECT_EQ(BOff_(GetGeMemo(*db_, IDTABLEARBANKSYSTEMHEAD, id, 500, 0), U'\n'), "Krafa hafnað: rangur gjalddagi\r");

  // A second table reads the stored head, so the columns below are calculated from the files and
  // not remembered from the input.
  _TTableARBankServiceHead again(db_.get());
  again.Open();
  again.First();
  // Built from the bank number filled up to four digits, 66, and the claim number filled up to
  // six: 0101, 66, 004711.
  EXPECT_EQ(again.FieldByNameZv("Account")->AsString(), "010166004711");
  EXPECT_EQ(again.FieldByNameZv("ClaimBatch")->AsString(), "B-2026-7");
  EXPECT_EQ(again.FieldByNameZv("ClaimBatchType")->AsInteger(), 3);
  EXPECT_EQ(again.FieldByNameZv("InvoiceNumber")->AsInteger(), 0);
  EXPECT_NE(again.FieldByNameZv("ErrorTextPreview")->AsString().find("rangur gjalddagi"), std::string::npos);
  // A head saved without touching the error text leaves the memo alone; one without a batch
  // shows none.
  again.Edit();
  // Without a batch id the two batch columns must turn empty and 0 at once, not keep the values of
  // the batch shown before.
  again.Obj().ClaimBatchID->SetAsInteger(0);
  again.Post();
  EXPECT_EQ(again.FieldByNameZv("ClaimBatch")->AsString(), "");
  EXPECT_EQ(again.FieldByNameZv("ClaimBatchType")->AsInteger(), 0);
  // The save above went through a table where the error text was never set. Posting must not take
  // that for an emptied text and delete the memo.
  EXPECT_TRUE(HasGeMemo(*db_, IDTABLEARBANKSYSTEMHEAD, id, 500, 0));
}

TEST_F(ARClaimJournal, LinesFollowTheirHeadAndShowTheirLedgerEntry) {
  const int32_t settled = Entry("20417", 2, 12500, "PO-88");
  // An invoice number with a letter in it cannot be shown in the whole-number column and gives 0
  // there.
  const int32_t lettered = Entry("A-17", 0, 0, "");
  _TTableARBankServiceHead head(db_.get());
  head.Open();
  _TTableARBankServiceLine lines(db_.get());
  lines.Open();
  AddClaim(head, lines, 1, {settled, lettered});
  // No entry has this id. The line must still appear, with 0 and an empty reference.
  AddClaim(head, lines, 2, {lettered + 1000});  // its entry is gone

  int scrolled = 0;
  // Set before the link, so linking has to keep this handler and call it beside its own.
  head.AfterScroll = [&](TDataSet&) { ++scrolled; };
  lines.LinkMaster(&head);
  // Were the link's handler hung in front of itself a second time, the count below would not be 1.
  lines.LinkMaster(&head);  // again: nothing changes
  // Orders the heads by claim number, so First lands on claim 1 and Next on claim 2.
  head.SetIndexNumber(3);
  head.First();
  EXPECT_EQ(scrolled, 1);  // the head's own handler still runs, once
  struct Shown {
    int32_t Invoice, Settled;
    double Amount;
    const char* Reference;
  };
  const Shown first[] = {{20417, 2, 12500, "PO-88"}, {0, 0, 0, ""}};
  int n = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
    // Stops before first[] is read past its two rows, should the lines of claim 2 come along.
    ASSERT_LT(n, 2);
    EXPECT_EQ(lines.FieldByNameZv("InvoiceNumber")->AsInteger(), first[n].Invoice);
    EXPECT_EQ(lines.FieldByNameZv("SettledType")->AsInteger(), first[n].Settled);
    EXPECT_DOUBLE_EQ(lines.FieldByNameZv("SettleAmount")->AsFloat(), first[n].Amount);
    EXPECT_EQ(BOff(lines.FieldByNameZv("ARTransReference")->AsString()), first[n].Reference);
  }
  EXPECT_EQ(n, 2);
  // Moving the head is enough: the lines are limited to claim 2 by the link, without a call on the
  // line table.
  head.Next();
  lines.First();
  ASSERT_FALSE(lines.Eof());
  EXPECT_EQ(lines.FieldByNameZv("InvoiceNumber")->AsInteger(), 0);  // entry missing
  EXPECT_EQ(BOff(lines.FieldByNameZv("ARTransReference")->AsString()), "");
  lines.Next();
  EXPECT_TRUE(lines.Eof());

  // Unlinked, the head has its own handler back and the lines stay where they were.
  lines.LinkMaster(nullptr);
  scrolled = 0;
  head.First();
  EXPECT_EQ(scrolled, 1);
  // After unlinking, the lines still show the range of claim 2, which is 1 of the 3 stored,
  // although the head has moved back to claim 1.
  EXPECT_EQ(lines.GetRealRecordCount(), 1);
}

TEST_F(ARClaimJournal, AHeadGoesWithItsLinesAndMemoLinkedOrNot) {
  // The same steps with and without a link: a linked line table is limited to the head being
  // deleted, and without one the head has to find its lines itself.
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "linked" : "unlinked");
    _TTableARPostedBankServiceHead head(db_.get());
    head.Open();
    _TTableARPostedBankServiceLine lines(db_.get());
    lines.Open();
    AddClaim(head, lines, 10, {1, 2, 3});
    AddClaim(head, lines, 11, {4});
    head.SetIndexNumber(3);
    ASSERT_TRUE(head.Findkey({Variant(10)}));
    const int32_t id = head.Obj().RecordId->AsInteger();
    // Gives the head a memo under the posted table's id, so that the delete has something to
    // remove besides the lines.
    InsertUpdateGeMemo(*db_, IDTABLEARPOSTEDBANKSYSTEMHEAD, id, 500, 0, "Villa", 0);
    if (linked) lines.LinkMaster(&head);
    head.Delete();
    lines.LinkMaster(nullptr);
    // A range left by the link would hide lines, so it is lifted before counting; the count then
    // covers the whole file.
    lines.CancelRange();
    // The three lines of claim 10 are gone and the one of claim 11 is left, in both passes.
    EXPECT_EQ(lines.GetRealRecordCount(), 1);  // the other claim's line
    EXPECT_FALSE(HasGeMemo(*db_, IDTABLEARPOSTEDBANKSYSTEMHEAD, id, 500, 0));
    // Clears away claim 11, so that the second pass starts with empty files and its counts hold.
    lines.First();
    lines.Delete();
    head.First();
    head.Delete();
    // Nothing went to the unposted files.
    _TTableARBankServiceLine unposted(db_.get());
    unposted.Open();
    EXPECT_EQ(unposted.GetRealRecordCount(), 0);
  }
}

TEST_F(ARClaimJournal, AClaimPaymentShowsThePaymentModeOfItsPostedClaim) {
  _TTableARPostedBankServiceHead head(db_.get());
  head.Open();
  for (const auto& [number, mode] : {std::pair{77, "IB"}, std::pair{78, "MOT"}}) {
    head.Insert();
    head.Obj().ClaimNumber->SetAsInteger(number);
    head.Obj().ClaimDate->SetAsDate(PackDate(2026, 3, 1));
    head.Obj().PaymentMode->SetAsString(mode);
    head.Post();
  }
  _TTableARBankServicePayedClaims paid(db_.get());
  paid.Open();
  // The mode is found by claim number and date together: 78 on 1 March gives MOT, the same number
  // a day later finds no claim, and 79 does not exist. In both of those cases the column is blank.
  const struct {
    int32_t Number;
    uint32_t Date;
    const char* Mode;
  } cases[] = {{78, PackDate(2026, 3, 1), "MOT"}, {78, PackDate(2026, 3, 2), ""}, {79, PackDate(2026, 3, 1), ""}};
  for (const auto& c : cases) {
    paid.Insert();
    paid.Obj().ClaimNumber->SetAsInteger(c.Number);
    paid.Obj().ClaimDate->SetAsDate(c.Date);
    paid.Obj().BankNumber->SetAsString("0515");  // the head's bank is not asked for
    paid.Obj().TotalAmount->SetAsFloat(1000);
    paid.Post();
    EXPECT_EQ(paid.FieldByNameZv("ClaimPaymentMode")->AsString(), c.Mode) << c.Number;
  }
}

// Two users deleting the two payments of one sent claim at the same moment: each sums the
// payments left beside its own delete, and the claim ends as sent (none left), not partly paid.
TEST_F(ARClaimJournal, TwoUsersDeletingAClaimsPaymentsAtOnceLeaveItSent) {
  constexpr int32_t kSent = 3;
  const uint32_t date = PackDate(2026, 3, 1);
  // Each round has a claim number of its own, so payments left from one round cannot enter the sum
  // of another.
  auto number = [](int round) { return 600 + round; };
  // Record ids by round and station. Prepare adds one entry per round, so the index fits as long
  // as rounds are counted from 0.
  std::vector<std::vector<int32_t>> payments;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "payments", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             _TTableARPostedBankServiceHead head(db_.get());
             head.Open();
             head.Insert();
             head.Obj().ClaimNumber->SetAsInteger(number(round));
             head.Obj().ClaimDate->SetAsDate(date);
             head.Obj().BankNumber->SetAsString("0515");
             // Starts at another value than kSent, so the head has to be rewritten for the round
             // to end well.
             head.Obj().ClaimStatus->SetAsInteger(5);
             head.Post();
             _TTableARBankServicePayedClaims paid(db_.get());
             paid.Open();
             payments.emplace_back();
             for (int i = 0; i < 2; ++i) {
               paid.Insert();
               paid.Obj().ClaimNumber->SetAsInteger(number(round));
               paid.Obj().ClaimDate->SetAsDate(date);
               paid.Obj().BankNumber->SetAsString("0515");
               paid.Obj().TotalAmount->SetAsFloat(1000);
               paid.Post();
               // The ids are kept in the order made: station 0 deletes the first payment and
               // station 1 the second, never both the same one.
               payments.back().push_back(paid.Obj().RecordId->AsInteger());
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works over its own connection and user, as two people would.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableARBankServicePayedClaims paid(db.get());
               paid.Open();
               // The payment is looked up before the stations meet, so that nothing but the delete
               // lies behind the meeting point. A payment that is not found answers 4, an
               // exception 3, and a finished delete 0.
               if (!paid.Findkey({Variant(payments[round][station])})) return 4;
               // The meeting point has to stand right before the delete: this is what makes the
               // two sums of remaining payments overlap.
               together();
               paid.Delete();
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableARPostedBankServiceHead head(db_.get());
             head.Open();
             head.SetIndexNumber(_TTableARBankServiceHead::kByClaimNumberClaimDateBankNumber);
             if (!head.Findkey({Variant(number(round)), Variant(static_cast<int32_t>(date)), Variant("0515")})) return "the claim is gone";
             const int32_t status = head.Obj().ClaimStatus->AsInteger();
             // An empty text means that the round held. Both deletes must succeed as well, since a
             // right status after a failed delete would prove nothing.
             if (first == 0 && second == 0 && status == kSent) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", status " +
                    std::to_string(status);
           }});
  // A single round that goes wrong fails the test, as the overlap need not happen in each of them;
  // the texts from Check are printed.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
