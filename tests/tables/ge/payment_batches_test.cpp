// Payment batches: the batch's counters, status and paid date follow its lines, deleting the last
// line deletes the batch, the delete questions, the membership shown from a reference, the
// payroll records a line writes back to, and the line's write and its updates in one transaction.
#include "tables/ge/payment_batches.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/pr/pr_bank_records.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Drives batches and their lines through separate table objects and checks what posting or
// deleting one does to the other and to the linked payroll records. The helpers open a new table
// object for each call, so the tests compare stored rows and not values left in an object's
// buffer. A batch has to be posted before its lines, because posting a line updates the batch that
// its HeadId names. The tests then change or delete lines and read the batch again through Batch.
class PaymentBatches : public GeTableTest {
protected:
  int32_t AddBatch(int type, int status = 0) {
    _TTableGePaymentBatch b(db_.get());
    b.Open();
    b.Insert();
    b.Obj().BatchType->SetAsInteger(type);
    b.Obj().BatchStatus->SetAsInteger(status);
    b.Obj().Description->SetAsString("Laun");
    b.Post();
    // The id is there to read once the row is posted; lines carry it as HeadId.
    return b.Obj().RecordId->AsInteger();
  }
  // Adds a line and answers its LineId.
  int32_t AddLine(int32_t batch, double amount, int32_t linkId = 0, const char* reference = "") {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.Insert();
    // The batch with this id must already be stored, or the post throws.
    l.Obj().HeadId->SetAsInteger(batch);
    l.Obj().Amount->SetAsFloat(amount);
    l.Obj().LinkID->SetAsInteger(linkId);
    l.Obj().Reference->SetAsString(reference);
    l.Post();
    return l.Obj().LineId->AsInteger();
  }
  void SetStatus(int32_t lineId, int status) {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    // Index 1 finds a line by its LineId alone, without its batch. A failed ASSERT below leaves
    // only this helper, so the calling test carries on.
    l.SetIndexNumber(1);
    ASSERT_TRUE(l.Findkey({Variant(lineId)}));
    l.Edit();
    l.Obj().Status->SetAsInteger(status);
    l.Post();
  }
  struct Counts {
    int payments, paid, errors, booked, batchStatus;
    uint32_t datePaid;
    double total;
  };
  bool FindBatch(_TTableGePaymentBatch& b, int32_t batch) {
    b.Open();
    b.SetIndexNumber(0);
    return b.Findkey({Variant(batch)});
  }
  Counts Batch(int32_t batch) {
    _TTableGePaymentBatch b(db_.get());
    // A missing batch answers -1 in its counters and status, which lets the tests tell a deleted
    // batch from one whose counts are 0.
    if (!FindBatch(b, batch)) return {-1, -1, -1, -1, -1, 0, 0};
    GePaymentBatchObject& o = b.Obj();
    return {o.PaymentCount->AsInteger(), o.PaidCount->AsInteger(), o.ErrorCount->AsInteger(),
            o.BookedCount->AsInteger(), o.BatchStatus->AsInteger(), o.DatePaid->AsDate(),
            o.TotalAmount->AsFloat()};
  }
  int LinesOf(int32_t batch) {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    // Equal bounds on the leading key field keep the walk to the lines of one batch.
    l.SetRange({Variant(batch)}, {Variant(batch)});
    int n = 0;
    for (l.First(); !l.Eof(); l.Next()) ++n;
    return n;
  }
};

TEST_F(PaymentBatches, TheBatchStatusFollowsTheStatusesOfItsLines) {
  struct Step {
    int line;  // 0 or 1
    int status;
    int paid, errors, booked, batchStatus;
  };
  // The steps build on each other, so their order matters: the statuses of the two lines run 1/0,
  // 3/0, 3/3, 4/3, 4/4. Reordering them would change the expected counts.
  const Step steps[] = {
      {0, 1, 0, 1, 0, 0},  // a line in error
      {0, 3, 1, 0, 0, 0},  // paid, the other still open
      {1, 3, 2, 0, 0, 2},  // every line paid: completed
      {0, 4, 2, 0, 1, 2},  // a booked line still counts as paid
      {1, 4, 2, 0, 2, 7},  // every line booked: booked
  };
  const int32_t batch = AddBatch(1);
  const int32_t lines[] = {AddLine(batch, 1000), AddLine(batch, 2500)};
  EXPECT_EQ(Batch(batch).payments, 2);
  EXPECT_DOUBLE_EQ(Batch(batch).total, 3500);
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.line) + " to " + std::to_string(s.status));
    SetStatus(lines[s.line], s.status);
    const Counts c = Batch(batch);
    EXPECT_EQ(c.paid, s.paid);
    EXPECT_EQ(c.errors, s.errors);
    EXPECT_EQ(c.booked, s.booked);
    EXPECT_EQ(c.batchStatus, s.batchStatus);
  }
}

TEST_F(PaymentBatches, ACompletedBatchWhosePaidCountDropsGoesBackToNotSentAndLosesItsDate) {
  const int32_t batch = AddBatch(3);
  const int32_t lines[] = {AddLine(batch, 10), AddLine(batch, 20)};
  {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.SetIndexNumber(1);
    // The first payment date names the batch's paid date; a later one leaves it.
    for (uint32_t date : {132645637u, 132645638u}) {
      ASSERT_TRUE(l.Findkey({Variant(lines[date == 132645637u ? 0 : 1])}));
      l.Edit();
      l.Obj().PaymentDate->SetAsDate(date);
      l.Obj().Status->SetAsInteger(3);
      l.Post();
    }
  }
  EXPECT_EQ(Batch(batch).batchStatus, 2);
  EXPECT_EQ(Batch(batch).datePaid, 132645637u);
  SetStatus(lines[1], 0);
  EXPECT_EQ(Batch(batch).batchStatus, 0);
  EXPECT_EQ(Batch(batch).paid, 1);
  EXPECT_EQ(Batch(batch).datePaid, 0u);
}

TEST_F(PaymentBatches, DeletingTheLastLineDeletesTheBatchAndABatchGoesWithItsLines) {
  // The batch has a single line, so deleting it leaves none and the batch must go as well.
  const int32_t batch = AddBatch(3);
  const int32_t line = AddLine(batch, 10);
  {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.SetIndexNumber(1);
    ASSERT_TRUE(l.Findkey({Variant(line)}));
    l.Delete();
  }
  EXPECT_EQ(Batch(batch).payments, -1);

  const int32_t second = AddBatch(3);
  AddLine(second, 1);
  AddLine(second, 2);
  _TTableGePaymentBatch b(db_.get());
  ASSERT_TRUE(FindBatch(b, second));
  std::string why;
  EXPECT_TRUE(b.CanDelete(why)) << why;
  b.Delete();
  // The lines are counted separately from the batch, since lines left behind would not show in
  // Batch once their head is gone.
  EXPECT_EQ(LinesOf(second), 0);
  EXPECT_EQ(Batch(second).payments, -1);
}

TEST_F(PaymentBatches, TheDeleteQuestionsNameTheStatusThatForbidsIt) {
  struct Case {
    int batchStatus, lineStatus;
    const char* refusal;  // "" when allowed
  };
  const Case cases[] = {
      {0, 0, ""},
      {4, 1, ""},
      {2, 0, "Greiðslubunka með bunkastöðuna Lokið má ekki fella."},
      {4, 3, "Ekki er hægt að fella greiðslubunka.\nEkki er hægt að eyða greiðslulínu með stöðuna \"Greidd\""},
      {0, 4, "Ekki er hægt að fella greiðslubunka.\nEkki er hægt að eyða greiðslulínu með stöðuna \"Bókuð\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const int32_t batch = AddBatch(3);
    // The line's status is set before the batch's because posting a line recomputes the batch
    // status. In case {4, 3} the only line becomes paid and turns the batch to 2; the edit below
    // then writes 4, so the refusal comes from the line. In the other order the wanted batch
    // status would be overwritten.
    SetStatus(AddLine(batch, 5), c.lineStatus);
    _TTableGePaymentBatch b(db_.get());
    ASSERT_TRUE(FindBatch(b, batch));
    b.Edit();
    b.Obj().BatchStatus->SetAsInteger(c.batchStatus);
    b.Post();
    std::string why;
    // An empty refusal text means the delete is allowed; then the reason must stay empty too.
    EXPECT_EQ(b.CanDelete(why), *c.refusal == 0);
    EXPECT_EQ(why, c.refusal);
  }
  // A batch without lines may always go.
  const int32_t empty = AddBatch(3, 2);
  _TTableGePaymentBatch b(db_.get());
  ASSERT_TRUE(FindBatch(b, empty));
  std::string why;
  // Status 2 refused the batch with one open line above, so here it is the absence of lines that
  // permits the delete.
  EXPECT_TRUE(b.CanDelete(why));
}

TEST_F(PaymentBatches, TheMembershipIsTheReferencesLeadingLetters) {
  // The letters end at the first other character: "AB-123" stops at the hyphen, "12345" begins
  // with a digit and yields nothing, and "FÉL7" shows that an accented letter counts.
  const struct {
    const char* reference;
    const char* membership;
  } cases[] = {{"AB-123", "AB"}, {"12345", ""}, {"FÉL7", "FÉL"}};
  const int32_t batch = AddBatch(3);
  for (const auto& c : cases) AddLine(batch, 1, 0, c.reference);
  _TTableGePaymentBatchLine l(db_.get());
  l.Open();
  TzvField* membership = l.FieldByNameZv("MemberShip");
  ASSERT_NE(membership, nullptr);
  membership->SetActive(true);
  l.SetRange({Variant(batch)}, {Variant(batch)});
  l.First();
  // Relies on the range giving the lines in the order they were added, one for each case.
  for (const auto& c : cases) {
    EXPECT_EQ(membership->AsString(), c.membership) << c.reference;
    l.Next();
  }
}

// The batch type decides which payroll table LinkID points into: bank records for type 1,
// deductions for type 7. The effect of a delete differs as well: the bank record is removed, while
// the deduction stays and its payment status returns to 0.
TEST_F(PaymentBatches, LinesPassTheirChangesBackToThePayrollRecords) {
  _TTablePrBankTransactionsRecords bank(db_.get());
  bank.Open();
  bank.Insert();
  bank.Obj().Employee->SetAsString("7");
  bank.Obj().Amount->SetAsFloat(100);
  bank.Post();
  const int32_t bankId = bank.Obj().RecordId->AsInteger();
  _TTablePrDeduction deduction(db_.get());
  deduction.Open();
  deduction.Insert();
  deduction.Obj().Employee->SetAsString("7");
  deduction.Obj().PaymentStatus->SetAsInteger(2);
  deduction.Post();
  const int32_t deductionId = deduction.Obj().RecordId->AsInteger();

  const int32_t payroll = AddBatch(1);
  const int32_t line = AddLine(payroll, 100, bankId);
  // A second line keeps the batch in being when the linked one is deleted below.
  AddLine(payroll, 1);
  {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.SetIndexNumber(1);
    ASSERT_TRUE(l.Findkey({Variant(line)}));
    l.Edit();
    l.Obj().BankAccount->SetAsString("123456");
    l.Obj().Amount->SetAsFloat(150);
    l.Post();
  }
  bank.SetIndexNumber(0);
  // The line's post changed the record through another object, so it is looked up again before its
  // fields are compared.
  ASSERT_TRUE(bank.Findkey({Variant(bankId)}));
  EXPECT_EQ(bank.Obj().BankAccount->AsString(), "123456");
  EXPECT_DOUBLE_EQ(bank.Obj().Amount->AsFloat(), 150);
  {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.SetIndexNumber(1);
    ASSERT_TRUE(l.Findkey({Variant(line)}));
    l.Delete();
  }
  EXPECT_FALSE(bank.Findkey({Variant(bankId)}));

  const int32_t deductions = AddBatch(7);
  const int32_t deductionLine = AddLine(deductions, 10, deductionId);
  // Again a spare line, so that the batch survives and its count can be checked as 1 at the end.
  AddLine(deductions, 1);
  {
    _TTableGePaymentBatchLine l(db_.get());
    l.Open();
    l.SetIndexNumber(1);
    ASSERT_TRUE(l.Findkey({Variant(deductionLine)}));
    l.Delete();
  }
  deduction.SetIndexNumber(0);
  ASSERT_TRUE(deduction.Findkey({Variant(deductionId)}));
  EXPECT_EQ(deduction.Obj().PaymentStatus->AsInteger(), 0);
  EXPECT_EQ(Batch(deductions).payments, 1);
}

// A line whose batch cannot be updated is not written either, so the counts agree with the lines.
TEST_F(PaymentBatches, ALineWhoseBatchUpdateFailsStaysUnwritten) {
  _TTableGePaymentBatchLine l(db_.get());
  l.Open();
  l.Insert();
  l.Obj().HeadId->SetAsInteger(4711);
  l.Obj().Amount->SetAsFloat(5);
  try {
    l.Post();
    ADD_FAILURE() << "posted a line of a missing batch";
  } catch (const Exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Finn ekki greiðslubunka með auðkennið 4711")) << e.what();
  }
  // A refused post can leave the object in insert state; cancelling drops the pending line before
  // the stored lines are counted.
  if (l.State() != dsBrowse) l.Cancel();
  EXPECT_EQ(LinesOf(4711), 0);
}

TEST_F(PaymentBatches, ALinkedBatchRangesTheLinesAndGetsItsOwnHandlerBackWhenUnlinked) {
  const int32_t first = AddBatch(3), second = AddBatch(3);
  AddLine(first, 1);
  AddLine(second, 2);
  AddLine(second, 3);
  _TTableGePaymentBatch b(db_.get());
  b.Open();
  int scrolls = 0;
  // Set after Open, so a scroll made by opening is not counted, and before LinkMaster, so that the
  // link has a handler to preserve.
  b.AfterScroll = [&](TDataSet&) { ++scrolls; };
  _TTableGePaymentBatchLine l(db_.get());
  l.Open();
  l.LinkMaster(&b);
  b.SetIndexNumber(0);
  // This one move must both range the lines to the second batch and still reach the batch's own
  // handler. The second batch has two lines and the first only one, so a count of 2 cannot come
  // from the wrong batch.
  ASSERT_TRUE(b.Findkey({Variant(second)}));
  int n = 0;
  for (l.First(); !l.Eof(); l.Next()) ++n;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(scrolls, 1);
  // Unlinking has to restore the handler: the next move raises the count from 1 to 2.
  l.LinkMaster(nullptr);
  ASSERT_TRUE(b.Findkey({Variant(first)}));
  EXPECT_EQ(scrolls, 2) << "the batch's own handler was not put back";
}

}  // namespace
}  // namespace zv::testing
