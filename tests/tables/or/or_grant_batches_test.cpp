// Grant payment batches: a batch's counters and status follow its lines' statuses, a line's post
// and the batch's change go together or not at all, and what may be deleted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_grant_batches.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

class ORGrantBatches : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTableORGrantPaymentHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableORGrantPaymentLine>(db_.get());
    lines_->Open();
    lines_->LinkMaster(heads_.get());
  }
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }
  // A new batch paid on 1 June with `count` unpaid lines of 1,000 each; answers its record id.
  int32_t MakeBatch(int count) {
    heads_->Insert();
    heads_->Obj().FundCode->SetAsString("S1");
    heads_->Obj().DatePaid->SetAsInteger(PackDate(2024, 6, 1));
    heads_->Post();
    lines_->AfterMasterScroll(*heads_);
    for (int i = 0; i < count; ++i) {
      lines_->Insert();
      lines_->Obj().MemberNumber->SetAsString("1203654329");
      lines_->Obj().PaymentDate->SetAsInteger(PackDate(2024, 6, 1));
      lines_->Obj().PaymentAmount->SetAsFloat(1000);
      lines_->Post();
    }
    return heads_->Obj().RecordId->AsInteger();
  }
  void SetStatus(int line, int32_t status) {
    lines_->First();
    for (int i = 0; i < line; ++i) lines_->Next();
    lines_->Edit();
    lines_->Obj().Status->SetAsInteger(status);
    lines_->Post();
  }
  std::unique_ptr<_TTableORGrantPaymentHead> heads_;
  std::unique_ptr<_TTableORGrantPaymentLine> lines_;
};

TEST_F(ORGrantBatches, TheBatchStatusFollowsItsLinesStatuses) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, int32_t>> Steps;  // line, new status
    int32_t WantStatus, WantPaid, WantErrors, WantBooked;
    bool WantDatePaid;
  } cases[] = {
      {"two of three paid", {{0, 3}, {1, 3}}, 0, 2, 0, 0, true},
      {"all three paid", {{0, 3}, {1, 3}, {2, 3}}, 2, 3, 0, 0, true},
      {"one set back to unpaid", {{0, 3}, {1, 3}, {2, 3}, {1, 0}}, 0, 2, 0, 0, false},
      {"a paid line booked keeps its payment", {{0, 3}, {1, 3}, {2, 3}, {0, 4}}, 2, 3, 0, 1, true},
      {"all booked", {{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}}, 7, 3, 0, 3, true},
      {"a line in error holds the batch back", {{0, 3}, {1, 3}, {2, 1}}, 0, 2, 1, 0, true},
      {"the error mended", {{0, 3}, {1, 3}, {2, 1}, {2, 3}}, 2, 3, 0, 0, true},
      // Changes that leave the status alone move no counter.
      {"a paid line changed again", {{0, 3}, {0, 3}, {0, 3}}, 0, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeBatch(3);
    for (const auto& [line, status] : c.Steps) SetStatus(line, status);
    ORGrantPaymentHeadObject& h = heads_->Obj();
    EXPECT_EQ(h.PaymentCount->AsInteger(), 3);
    EXPECT_EQ(h.BatchStatus->AsInteger(), c.WantStatus);
    EXPECT_EQ(h.PaidCount->AsInteger(), c.WantPaid);
    EXPECT_EQ(h.ErrorCount->AsInteger(), c.WantErrors);
    EXPECT_EQ(h.BookedCount->AsInteger(), c.WantBooked);
    EXPECT_EQ(h.DatePaid->AsInteger() != 0, c.WantDatePaid);
    EXPECT_DOUBLE_EQ(h.TotalAmount->AsFloat(), 3000);
  }
}

TEST_F(ORGrantBatches, AChangedLineAndItsBatchAreWrittenTogetherOrNotAtAll) {
  const int32_t id = MakeBatch(2);
  heads_->BeforePost = [](TDataSet&) { throw Exception("the batch cannot be written"); };
  EXPECT_THROW(SetStatus(0, 3), Exception);
  if (lines_->State() != dsBrowse) lines_->Cancel();
  if (heads_->State() != dsBrowse) heads_->Cancel();
  heads_->BeforePost = nullptr;
  _TTableORGrantPaymentLine fresh(db_.get());
  fresh.Open();
  fresh.SetIndexNumber(0);
  fresh.SetRange({Variant(id)}, {Variant(id)});
  fresh.First();
  EXPECT_EQ(fresh.Obj().Status->AsInteger(), 0);  // the line's post went back with the batch's
  _TTableORGrantPaymentHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  EXPECT_EQ(head.Obj().PaidCount->AsInteger(), 0);
}

TEST_F(ORGrantBatches, ALineMovedToAnotherBatchTakesItsCountersAndAmountWithIt) {
  const int32_t to = MakeBatch(1);
  const int32_t from = MakeBatch(3);
  SetStatus(0, 3);
  lines_->First();
  lines_->Edit();
  lines_->Obj().HeadId->SetAsInteger(to);
  lines_->Obj().PaymentAmount->SetAsFloat(1500);
  lines_->Post();
  _TTableORGrantPaymentHead head(db_.get());
  head.Open();
  struct Case {
    int32_t Batch, Payments, Paid;
    double Total;
  } cases[] = {{from, 2, 0, 2000}, {to, 2, 1, 2500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Batch);
    ASSERT_TRUE(head.Findkey({Variant(c.Batch)}));
    EXPECT_EQ(head.Obj().PaymentCount->AsInteger(), c.Payments);
    EXPECT_EQ(head.Obj().PaidCount->AsInteger(), c.Paid);
    EXPECT_DOUBLE_EQ(head.Obj().TotalAmount->AsFloat(), c.Total);
  }
  // Deleted in its new batch, it leaves that batch as it was before the move.
  _TTableORGrantPaymentLine own(db_.get());
  own.Open();
  own.SetIndexNumber(0);
  own.SetRange({Variant(to)}, {Variant(to)});
  own.Last();
  own.Delete();
  ASSERT_TRUE(head.Findkey({Variant(to)}));
  EXPECT_EQ(head.Obj().PaymentCount->AsInteger(), 1);
  EXPECT_EQ(head.Obj().PaidCount->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(head.Obj().TotalAmount->AsFloat(), 1000);
}

// A line another user changed after this one took it up is not moved over the change: the move is
// refused as the record manager refuses a stale edit (80), and both batches keep what their lines
// hold.
TEST_F(ORGrantBatches, ALineAnotherUserChangedMeanwhileIsNotMovedOverTheChange) {
  const int32_t to = MakeBatch(1);
  const int32_t from = MakeBatch(2);
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  _TTableORGrantPaymentLine mine(db_.get());
  mine.Open();
  mine.SetIndexNumber(0);
  mine.SetRange({Variant(from)}, {Variant(from)});
  mine.First();
  mine.Edit();
  {
    _TTableORGrantPaymentLine theirs(other.get());
    theirs.Open();
    theirs.SetIndexNumber(0);
    theirs.SetRange({Variant(from)}, {Variant(from)});
    theirs.First();
    theirs.Edit();
    theirs.Obj().PaymentAmount->SetAsFloat(4000);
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
  _TTableORGrantPaymentHead head(db_.get());
  head.Open();
  struct Case {
    int32_t Batch, Payments;
    double Total;
  } cases[] = {{from, 2, 5000}, {to, 1, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Batch);
    ASSERT_TRUE(head.Findkey({Variant(c.Batch)}));
    EXPECT_EQ(head.Obj().PaymentCount->AsInteger(), c.Payments);
    EXPECT_DOUBLE_EQ(head.Obj().TotalAmount->AsFloat(), c.Total);
  }
}

TEST_F(ORGrantBatches, DeletingLinesTakesThemOffAndDeletingABatchTakesItsLines) {
  MakeBatch(3);
  SetStatus(0, 3);
  SetStatus(1, 3);
  SetStatus(2, 3);
  ASSERT_EQ(heads_->Obj().BatchStatus->AsInteger(), 2);
  // Through a line table of its own, without a batch linked: the batch is found by HeadId.
  _TTableORGrantPaymentLine own(db_.get());
  own.Open();
  own.SetIndexNumber(0);
  own.SetRange({Variant(heads_->Obj().RecordId->AsInteger())}, {Variant(heads_->Obj().RecordId->AsInteger())});
  own.First();
  own.Delete();
  heads_->Refresh();
  EXPECT_EQ(heads_->Obj().PaymentCount->AsInteger(), 2);
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalAmount->AsFloat(), 2000);
  EXPECT_EQ(heads_->Obj().PaidCount->AsInteger(), 2);
  EXPECT_EQ(heads_->Obj().BatchStatus->AsInteger(), 2);
  lines_->AfterMasterScroll(*heads_);
  lines_->First();
  lines_->Delete();
  lines_->First();
  lines_->Delete();
  EXPECT_EQ(heads_->Obj().PaymentCount->AsInteger(), 0);
  EXPECT_EQ(heads_->Obj().BatchStatus->AsInteger(), 4);  // the last line gone
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalAmount->AsFloat(), 0);

  // A line whose batch is missing cannot be taken off it, nor moved to a batch that is missing.
  own.CancelRange();
  const int32_t other = MakeBatch(1);
  own.SetRange({Variant(other)}, {Variant(other)});
  own.First();
  own.Edit();
  own.Obj().HeadId->SetAsInteger(999999);
  EXPECT_THROW(own.Post(), EzvDatabaseError);
  own.Cancel();
  {
    TzvTable stored(db_.get());
    stored.UseLayout(kORGrantPaymentLineLayout);
    stored.Open();
    stored.Insert();
    stored.FieldByNameZv("HeadId")->SetAsInteger(999999);
    stored.FieldByNameZv("SequenceNumber")->SetAsInteger(1);
    stored.Post();
  }
  own.CancelRange();
  own.SetRange({Variant(999999)}, {Variant(999999)});
  own.First();
  try {
    own.Delete();
    ADD_FAILURE() << "deleted";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10030);
    EXPECT_NE(e.RawText().find("No recordid with no: 999999"), std::string::npos) << e.RawText();
    EXPECT_NE(std::string(e.what()).find("Færsla með auðkenninu 999999 er ekki til í "), std::string::npos) << e.what();
  }

  // A batch goes with its lines, whichever way they are reached.
  const int32_t linked = MakeBatch(2);
  heads_->Delete();
  lines_->LinkMaster(nullptr);
  const int32_t unlinked = MakeBatch(0);
  {
    _TTableORGrantPaymentLine more(db_.get());
    more.Open();
    more.LinkMaster(heads_.get());
    for (int i = 0; i < 2; ++i) {
      more.Insert();
      more.Post();
    }
  }
  heads_->Delete();
  for (int32_t id : {linked, unlinked}) {
    own.SetRange({Variant(id)}, {Variant(id)});
    own.First();
    EXPECT_TRUE(own.Eof()) << id;
    EXPECT_FALSE(heads_->Findkey({Variant(id)}));
  }
}

TEST_F(ORGrantBatches, OnlyABatchNotSentOrCancelledWithoutPaidLinesMayGo) {
  MakeBatch(1);
  std::string text;
  EXPECT_TRUE(heads_->CanDelete(text));
  struct Case {
    int32_t Status;
    bool Paid, Want;
    const char* Text;
  } cases[] = {
      {1, false, false, "Greiðslubunka með bunkastöðuna Í vinnslu má ekki fella."},
      {2, false, false, "Greiðslubunka með bunkastöðuna Lokið má ekki fella."},
      {4, false, true, ""},
      {4, true, false, "Greiðslu má ekki fella því til eru greiddar línur."},
      {0, true, false, "Greiðslu má ekki fella því til eru greiddar línur."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Status * 10 + c.Paid);
    lines_->First();
    lines_->Edit();
    lines_->Obj().RecordPaid->SetAsBoolean(c.Paid);
    lines_->Post();
    heads_->Edit();
    heads_->Obj().BatchStatus->SetAsInteger(c.Status);
    heads_->Post();
    EXPECT_EQ(heads_->CanDelete(text), c.Want);
    EXPECT_EQ(text, c.Text);
    if (c.Want) continue;
    // The delete itself asks the same and keeps the batch with its lines.
    const int32_t id = heads_->Obj().RecordId->AsInteger();
    try {
      heads_->Delete();
      ADD_FAILURE() << "deleted";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Text), std::string::npos) << e.what();
    }
    ASSERT_TRUE(heads_->Findkey({Variant(id)}));
    lines_->AfterMasterScroll(*heads_);
    EXPECT_FALSE(lines_->Eof());
  }
  EXPECT_FALSE(lines_->CanDelete(text));
  EXPECT_EQ(text, "Færsla greidd");
  // Cancelled and with nothing paid, it goes.
  lines_->First();
  lines_->Edit();
  lines_->Obj().RecordPaid->SetAsBoolean(false);
  lines_->Post();
  heads_->Edit();
  heads_->Obj().BatchStatus->SetAsInteger(kGrantBatchCancelled);
  heads_->Post();
  const int32_t id = heads_->Obj().RecordId->AsInteger();
  heads_->Delete();
  EXPECT_FALSE(heads_->Findkey({Variant(id)}));
}

// A batch deleted from a screen read before another user paid one of its lines, or sent the
// batch: the batch is kept with its lines, refused by the guard of the lines as stored now, or as
// a batch changed by another user.
TEST_F(ORGrantBatches, ABatchPaidOrSentSinceItsScreenWasReadIsKept) {
  struct Case {
    const char* What;
    bool PayALine;  // else the batch is sent
    const char* Refusal;
  } cases[] = {
      {"a line paid", true, "Greiðslu má ekki fella því til eru greiddar línur."},
      {"the batch sent", false, "Skjalinu hefur verið breytt af öðrum notanda."},
  };
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const int32_t id = MakeBatch(2);
    if (c.PayALine) {
      _TTableORGrantPaymentLine theirs(other.get());
      theirs.Open();
      theirs.SetIndexNumber(_TTableORGrantPaymentLine::kByHeadIdSequenceNumber);
      theirs.SetRange({Variant(id)}, {Variant(id)});
      theirs.First();
      theirs.Edit();
      theirs.Obj().RecordPaid->SetAsBoolean(true);
      theirs.Post();
    } else {
      _TTableORGrantPaymentHead theirs(other.get());
      theirs.Open();
      ASSERT_TRUE(theirs.Findkey({Variant(id)}));
      theirs.Edit();
      theirs.Obj().BatchStatus->SetAsInteger(1);
      theirs.Post();
    }
    try {
      heads_->Delete();
      ADD_FAILURE() << "deleted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
    }
    if (db_->TransactionActive()) db_->Rollback();
    ASSERT_TRUE(heads_->Findkey({Variant(id)}));
    lines_->AfterMasterScroll(*heads_);
    int kept = 0;
    for (lines_->First(); !lines_->Eof(); lines_->Next()) ++kept;
    EXPECT_EQ(kept, 2);
  }
}

// Found by the random sequence (seed 1): a line written without its batch linked, as a service
// writes it, left the batch counting lines it did not have, while its delete counted it out.
TEST_F(ORGrantBatches, ALineWrittenOnItsOwnCountsInItsBatch) {
  const int32_t id = MakeBatch(1);
  _TTableORGrantPaymentLine own(db_.get());
  own.Open();
  own.Insert();
  own.Obj().HeadId->SetAsInteger(id);
  own.Obj().PaymentAmount->SetAsFloat(400);
  own.Post();
  own.Edit();
  own.Obj().Status->SetAsInteger(kGrantPaymentInError);
  own.Obj().PaymentAmount->SetAsFloat(500);
  own.Post();
  _TTableORGrantPaymentHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(id)}));
  EXPECT_EQ(head.Obj().PaymentCount->AsInteger(), 2);
  EXPECT_EQ(head.Obj().ErrorCount->AsInteger(), 1);
  EXPECT_DOUBLE_EQ(head.Obj().TotalAmount->AsFloat(), 1500);
  // One for a batch that is missing is refused, and nothing is written.
  own.Insert();
  own.Obj().HeadId->SetAsInteger(999999);
  EXPECT_THROW(own.Post(), EzvDatabaseError);
  own.Cancel();
  own.SetRange({Variant(999999)}, {Variant(999999)});
  own.First();
  EXPECT_TRUE(own.Eof());
}

// A booked line still counts as paid wherever it goes: moved away, it no longer made its old batch
// look all paid while a line of it was unpaid.
TEST_F(ORGrantBatches, ABookedLineCountsAsPaidWhereverItGoes) {
  const int32_t to = MakeBatch(0);
  const int32_t from = MakeBatch(2);
  SetStatus(0, kGrantPaymentPaid);
  SetStatus(0, kGrantPaymentBooked);
  lines_->First();
  lines_->Edit();
  lines_->Obj().HeadId->SetAsInteger(to);
  lines_->Post();
  _TTableORGrantPaymentHead head(db_.get());
  head.Open();
  struct Case {
    int32_t Batch, Payments, Paid, Booked, Status;
  } cases[] = {{from, 1, 0, 0, kGrantBatchNotSent}, {to, 1, 1, 1, kGrantBatchBooked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Batch);
    ASSERT_TRUE(head.Findkey({Variant(c.Batch)}));
    EXPECT_EQ(head.Obj().PaymentCount->AsInteger(), c.Payments);
    EXPECT_EQ(head.Obj().PaidCount->AsInteger(), c.Paid);
    EXPECT_EQ(head.Obj().BookedCount->AsInteger(), c.Booked);
    EXPECT_EQ(head.Obj().BatchStatus->AsInteger(), c.Status);
  }
  // Set back from booked to paid, it is not counted paid twice.
  heads_->Findkey({Variant(to)});
  lines_->AfterMasterScroll(*heads_);
  SetStatus(0, kGrantPaymentPaid);
  EXPECT_EQ(heads_->Obj().PaidCount->AsInteger(), 1);
  EXPECT_EQ(heads_->Obj().BookedCount->AsInteger(), 0);
}

// The line's own guard holds in its delete: a paid line is the record of the money paid out.
TEST_F(ORGrantBatches, APaidLineIsNotDeleted) {
  const int32_t id = MakeBatch(2);
  lines_->First();
  lines_->Edit();
  lines_->Obj().RecordPaid->SetAsBoolean(true);
  lines_->Post();
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked);
    _TTableORGrantPaymentLine own(db_.get());
    own.Open();
    own.SetRange({Variant(id)}, {Variant(id)});
    _TTableORGrantPaymentLine& lines = linked ? *lines_ : own;
    lines.First();
    try {
      lines.Delete();
      ADD_FAILURE() << "deleted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Færsla greidd");
    }
  }
  heads_->Refresh();
  EXPECT_EQ(heads_->Obj().PaymentCount->AsInteger(), 2);
  lines_->AfterMasterScroll(*heads_);
  lines_->Last();
  lines_->Delete();  // the unpaid one goes
  EXPECT_EQ(heads_->Obj().PaymentCount->AsInteger(), 1);
}

}  // namespace
}  // namespace zv::testing
