// Fee transactions and payment batches: the batch's counters following its lines, the unsent
// claim removed with its line, whether a line is paid, the batch deleted with its lines, and a
// member's last payment; a batch deleted while another user adds a line to it.
#include <gtest/gtest.h>

#include <map>

#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/or/or_member_fee_trans.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Drives fee batches and their lines through insert, edit, move and delete, and compares the
// counters stored on the batch with its lines. A line table changes a batch's counters when it has
// a batch table, either linked with LinkMaster or fetched by GetHeadTable; without one the batch
// is left as it is. Counters reads the batch through a fresh table, so it sees what was stored and
// not a caller's buffer. Other tests follow claims and payments, which lines name by claim number,
// and the last one races two users over a batch.
constexpr const char* kMember = "0101701234";

class ORFeeBatches : public test::InstallationTest {
protected:
  int32_t AddBatch(int32_t status = 0, int32_t number = 0, const std::string& acquirer = "") {
    _TTableORMemberFeeTransHead b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().Description->SetAsString("Félagsgjöld janúar");
    b.Obj().BatchStatus->SetAsInteger(status);
    b.Obj().BatchNumber->SetAsInteger(number);
    b.Obj().AcquirersIdCode->SetAsString(acquirer);
    b.Post();
    return b.Obj().RecordId->AsInteger();
  }
  // Leaves the table on the line just posted, so a caller may delete it straight away. Whether the
  // batch's counters move depends on how the caller set up the table.
  static void AddLine(_TTableORMemberFeeTrans& lines, int32_t batch, double amount, int32_t claim = 0,
                      uint32_t date = 0) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(batch);
    lines.Obj().Member->SetAsString(kMember);
    lines.Obj().Amount->SetAsFloat(amount);
    lines.Obj().ClaimNumber->SetAsInteger(claim);
    lines.Obj().ADate->SetAsDate(date);
    lines.Post();
  }
  void AddClaim(int32_t number, int32_t status) {
    _TTableARBankServiceHead claims(db_.get());
    claims.Open();
    claims.Insert();
    claims.Obj().ClaimNumber->SetAsInteger(number);
    claims.Obj().ClaimStatus->SetAsInteger(status);
    claims.Post();
  }
  int32_t AddPayment(int32_t claim, uint32_t date) {
    _TTableARBankServicePayedClaims paid(db_.get());
    paid.Open();
    paid.Insert();
    paid.Obj().ClaimNumber->SetAsInteger(claim);
    paid.Obj().CSSNumber->SetAsString(kMember);
    paid.Obj().PaymentDate->SetAsDate(date);
    paid.Post();
    return paid.Obj().RecordId->AsInteger();
  }
  bool ClaimExists(int32_t number) {
    _TTableARBankServiceHead claims(db_.get());
    claims.Open();
    claims.SetIndexNumber(3);
    return claims.Findkey({Variant(number)});
  }
  // to_string prints a double with six decimals, so two lines of 1000 and 2500 read 2/3500.000000;
  // a deleted batch reads gone.
  std::string Counters(int32_t batch) {
    _TTableORMemberFeeTransHead b(db_.get());
    b.Open();
    if (!b.Findkey({Variant(batch)})) return "gone";
    return std::to_string(b.Obj().Count->AsInteger()) + "/" + std::to_string(b.Obj().Amount->AsFloat());
  }
};

TEST_F(ORFeeBatches, ALinkedBatchCountsItsLinesThroughInsertEditAndDelete) {
  const int32_t batch = AddBatch();
  _TTableORMemberFeeTransHead batches(db_.get());
  batches.Open();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  lines.LinkMaster(&batches);
  ASSERT_TRUE(batches.Findkey({Variant(batch)}));
  AddLine(lines, batch, 1000);
  AddLine(lines, batch, 2500);
  EXPECT_EQ(Counters(batch), "2/3500.000000");
  // An edited amount moves the batch by its change, so the delete that follows leaves nothing.
  lines.First();
  lines.Edit();
  // 1000 becomes 1500, so the batch goes from 3500 to 4000. Had it kept 3500, deleting 1500 and
  // 2500 would end at -500.
  lines.Obj().Amount->SetAsFloat(1500);
  lines.Post();
  EXPECT_EQ(Counters(batch), "2/4000.000000");
  // No Next here: after a delete the table stands on the following line, and a Next would skip it.
  for (lines.First(); !lines.Eof();) lines.Delete();
  EXPECT_EQ(Counters(batch), "0/0.000000");
  lines.LinkMaster(nullptr);
  // Without a batch table a line leaves the batch alone.
  AddLine(lines, batch, 700);
  EXPECT_EQ(Counters(batch), "0/0.000000");
}

TEST_F(ORFeeBatches, ALineMovedToAnotherBatchTakesItsCountAndAmountWithIt) {
  const int32_t from = AddBatch(), to = AddBatch();
  _TTableORMemberFeeTransHead batches(db_.get());
  batches.Open();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  lines.LinkMaster(&batches);
  ASSERT_TRUE(batches.Findkey({Variant(from)}));
  AddLine(lines, from, 1000);
  AddLine(lines, from, 2500);
  lines.First();
  lines.Edit();
  lines.Obj().HeadId->SetAsInteger(to);
  // Batch and amount change in one edit: the old batch must give up the stored 1000, 3500 - 1000 =
  // 2500, while the new one receives 1200.
  lines.Obj().Amount->SetAsFloat(1200);
  lines.Post();
  EXPECT_EQ(Counters(from), "1/2500.000000");
  EXPECT_EQ(Counters(to), "1/1200.000000");
  // Its delete then takes it off the batch it stands in, which ends empty, not below.
  _TTableORMemberFeeTrans own(db_.get());
  own.Open();
  own.SetIndexNumber(0);
  own.SetRange({Variant(to)}, {Variant(to)});
  own.First();
  // This table was not linked to a batch table, so it fetches the line's batch itself; without
  // that the delete would leave the counters at 1/1200.
  own.GetHeadTable();
  own.Delete();
  EXPECT_EQ(Counters(to), "0/0.000000");
  EXPECT_EQ(Counters(from), "1/2500.000000");
}

// A line another user changed after this one took it up is not moved over the change: the move is
// refused as the record manager refuses a stale edit (80), and both batches keep what their lines
// hold.
TEST_F(ORFeeBatches, ALineAnotherUserChangedMeanwhileIsNotMovedOverTheChange) {
  const int32_t from = AddBatch(), to = AddBatch();
  {
    _TTableORMemberFeeTransHead batches(db_.get());
    batches.Open();
    _TTableORMemberFeeTrans lines(db_.get());
    lines.Open();
    lines.LinkMaster(&batches);
    ASSERT_TRUE(batches.Findkey({Variant(from)}));
    AddLine(lines, from, 1000);
    AddLine(lines, from, 2500);
  }
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  _TTableORMemberFeeTrans mine(db_.get());
  mine.Open();
  mine.SetIndexNumber(0);
  mine.SetRange({Variant(from)}, {Variant(from)});
  mine.First();
  mine.GetHeadTable();
  // Edit takes up the line at 1000 before the other user stores 4000, which is what makes the
  // later Post stale.
  mine.Edit();
  {
    _TTableORMemberFeeTrans theirs(other.get());
    theirs.Open();
    theirs.SetIndexNumber(0);
    theirs.SetRange({Variant(from)}, {Variant(from)});
    theirs.First();
    theirs.GetHeadTable();
    theirs.Edit();
    theirs.Obj().Amount->SetAsFloat(4000);
    theirs.Post();
  }
  mine.Obj().HeadId->SetAsInteger(to);
  int status = 0;
  try {
    mine.Post();
  } catch (const EzvDatabaseError& e) {
    status = e.ErrorNumber;
  }
  EXPECT_EQ(status, 80);
  mine.Cancel();
  // The other user's edit stands, 4000 + 2500 = 6500, and the refused move has touched neither
  // batch.
  EXPECT_EQ(Counters(from), "2/6500.000000");
  EXPECT_EQ(Counters(to), "0/0.000000");
}

TEST_F(ORFeeBatches, DeletingALineRemovesItsClaimUntilTheClaimHasGoneToTheBank) {
  const int32_t batch = AddBatch();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  // The claim's status, and whether the claim outlives its line: at 0 and 1 it goes with the line,
  // at 2 and 3 it stays.
  const std::pair<int32_t, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const auto& [status, stays] : cases) {
    // A number for each status, so a claim left standing by one case cannot be mistaken for the
    // next one's.
    const int32_t claim = 7000 + status;
    AddClaim(claim, status);
    AddLine(lines, batch, 100, claim);
    lines.Delete();
    EXPECT_EQ(ClaimExists(claim), stays) << status;
  }
}

// A batch of status 4 makes its lines paid if it has a batch number or an acquirer's code. With
// neither the line is unpaid, even though claim 8001 has a payment; at status 0 the claim decides,
// so 8001 is paid and 8002, without a payment, is not.
TEST_F(ORFeeBatches, ALineIsPaidBySettledCardBatchOrByItsPaidClaim) {
  AddPayment(8001, PackDate(2025, 3, 1));
  struct Case {
    int32_t Status, Number;
    const char* Acquirer;
    int32_t Claim;
    bool Paid;
  } cases[] = {
      {4, 12, "", 0, true},  {4, 0, "D", 0, true}, {4, 0, "", 8001, false},
      {0, 0, "", 8001, true}, {0, 0, "", 8002, false},
  };
  for (const Case& c : cases) {
    const int32_t batch = AddBatch(c.Status, c.Number, c.Acquirer);
    _TTableORMemberFeeTrans lines(db_.get());
    lines.Open();
    AddLine(lines, batch, 100, c.Claim);
    lines.SetIndexNumber(0);
    lines.SetRange({Variant(batch)}, {Variant(batch)});
    lines.First();
    EXPECT_EQ(lines.FieldByNameZv("PayedIt")->AsBoolean(), c.Paid) << c.Status << c.Acquirer << c.Claim;
  }
}

TEST_F(ORFeeBatches, ABatchGoesWithItsLinesUnlessToldToLeaveThem) {
  const int32_t first = AddBatch();
  const int32_t second = AddBatch();
  {
    _TTableORMemberFeeTrans lines(db_.get());
    lines.Open();
    for (int32_t batch : {first, first, second}) AddLine(lines, batch, 100);
  }
  _TTableORMemberFeeTransHead batches(db_.get());
  batches.Open();
  ASSERT_TRUE(batches.Findkey({Variant(first)}));
  batches.Delete();
  ASSERT_TRUE(batches.Findkey({Variant(second)}));
  // The flag is set after the first delete, so the first batch took its two lines and the second
  // leaves its one behind.
  batches.DoNotDeleteLines = true;
  batches.Delete();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  std::vector<int32_t> left;
  for (lines.First(); !lines.Eof(); lines.Next()) left.push_back(lines.Obj().HeadId->AsInteger());
  EXPECT_EQ(left, std::vector<int32_t>{second});
}

// A line without a claim counts by its own date; a line with one counts by its claim's payment
// date, and is passed over while the claim is unpaid or once its payment is in the ledger.
TEST_F(ORFeeBatches, TheLastPaymentIsAnUnclaimedChargeOrAPaidClaimNotYetInTheLedger) {
  EXPECT_EQ(ORMemberfeeLastPaymentDate(*db_, kMember, ""), 0);
  const int32_t batch = AddBatch();
  _TTableORMemberFeeTrans lines(db_.get());
  lines.Open();
  AddLine(lines, batch, 100, 0, PackDate(2025, 1, 5));
  EXPECT_EQ(ORMemberfeeLastPaymentDate(*db_, kMember, ""), PervasiveDateToDate(PackDate(2025, 1, 5)));
  AddLine(lines, batch, 100, 9001, PackDate(2025, 2, 5));
  AddLine(lines, batch, 100, 9002, PackDate(2025, 3, 5));  // not paid: passed over
  const int32_t paid = AddPayment(9001, PackDate(2025, 2, 20));
  // The payment's date, 20 February, and not the line's 5 February.
  EXPECT_EQ(ORMemberfeeLastPaymentDate(*db_, kMember, ""), PervasiveDateToDate(PackDate(2025, 2, 20)));
  // A payment the ledger has taken up gives way to the line before.
  _TTableARTrans entries(db_.get());
  entries.Open();
  entries.Insert();
  // Origin 35 with the payment's RecordId as HeadId is how the ledger entry is tied to the
  // payment.
  entries.Obj().Origin->SetAsInteger(35);
  entries.Obj().HeadId->SetAsInteger(paid);
  entries.Obj().Customer->SetAsString(kMember);
  entries.PostWithoutBalance();
  EXPECT_EQ(ORMemberfeeLastPaymentDate(*db_, kMember, ""), PervasiveDateToDate(PackDate(2025, 1, 5)));
}

// One user deletes a batch while another adds a line to it through the batch on his screen,
// released together: the line is written and the delete refused, or the delete takes the line
// with the batch; never a line left of a batch that is gone.
TEST_F(ORFeeBatches, ABatchDeletedWhileAnotherUserAddsALineLeavesNoLineOfIt) {
  std::map<int, int32_t> batches;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "batch", TwoUserRounds(),
      {.Prepare = [&](int round) { batches[round] = AddBatch(); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableORMemberFeeTransHead batch(db.get());
             batch.Open();
             // Check accepts 4 in neither of its outcomes, so a batch that cannot be found fails
             // the round.
             if (!batch.Findkey({Variant(batches[round])})) return 4;
             if (station == 0) {
               together();
               try {
                 batch.Delete();
               } catch (const std::exception& e) {
                 // Refused as the batch changed under it, or as the line's writer holds it.
                 const std::string changed = "Skjalinu hefur verið breytt af öðrum notanda.";
                 const std::string busy = "Annar notandi er að bóka skjalið.";
                 // The expected text is chosen from what was thrown: busy if the message has it,
                 // otherwise changed.
                 return StationRefusal(*db, e, std::string(e.what()).find(busy) != std::string::npos ? busy : changed,
                                       station, round, "the delete");
               }
               return 0;
             }
             _TTableORMemberFeeTrans lines(db.get());
             lines.Open();
             lines.LinkMaster(&batch);
             lines.Insert();
             lines.Obj().HeadId->SetAsInteger(batches[round]);
             lines.Obj().Member->SetAsString(kMember);
             lines.Obj().Amount->SetAsFloat(1000);
             // The line is filled in before the release, so that the two users' writes themselves
             // meet and not the preparation.
             together();
             try {
               lines.Post();
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round, "the line");
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableORMemberFeeTrans lines(db_.get());
         lines.Open();
         int left = 0;
         for (lines.First(); !lines.Eof(); lines.Next()) left += lines.Obj().HeadId->AsInteger() == batches[round];
         const std::string counters = Counters(batches[round]);
         // With the batch gone, the line was either written first and taken along (0) or refused
         // (1); in both cases none may remain.
         const bool deleted = first == 0 && (second == 0 || second == 1) && counters == "gone" && left == 0;
         // A refused delete must leave exactly the one line, counted in the batch as 1/1000.
         const bool kept = first == 1 && second == 0 && counters == "1/1000.000000" && left == 1;
         if (deleted || kept) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", batch " +
                counters + ", " + std::to_string(left) + " lines of it";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
