// Sales journals: what deleting a journal line does to its invoices and ledger journal, what a
// line's post or delete does to its journal, the head's cascade and the line's invoice fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_journal.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

class SoJournalTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Customer("100", "", 0);
  }
  int32_t LedgerJournal() {
    _TTableGLPostedJournalHead t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Description->SetAsString("Sala");
    t.Post();
    return t.Obj().RecordId->AsInteger();
  }
  bool LedgerJournalExists(int32_t id) {
    _TTableGLPostedJournalHead t(db_.get());
    t.Open();
    return t.Findkey({Variant(id)});
  }
  // A posted invoice of the number transferred by ledger journal `transfer` (0: none).
  int32_t PostedInvoice(int32_t number, int32_t transfer) {
    _TTableSoPostedHead t(db_.get());
    t.Open();
    t.Insert();
    SOHeadObject& o = t.Obj();
    o.SalesType->SetAsInteger(0);
    o.InvoiceNumber->SetAsInteger(number);
    o.Customer->SetAsString("100");
    o.PostedToGeneralLedger->SetAsInteger(transfer == 0 ? 0 : 1);
    o.GLPostedJournalId->SetAsInteger(transfer);
    o.LedgerVoucher->SetAsString(transfer == 0 ? "" : "S1");
    t.Post();
    return o.RecordId->AsInteger();
  }
  // Transfer state of the posted head: GLPostedJournalId, or -1 without the head.
  int32_t Transfer(int32_t headId) {
    _TTableSoPostedHead t(db_.get());
    t.Open();
    if (!t.Findkey({Variant(headId)})) return -1;
    return t.Obj().GLPostedJournalId->AsInteger();
  }
  template <class Head, class Line>
  void Journal(Head& head, Line& lines, int32_t transfer, std::initializer_list<int32_t> invoices) {
    head.Open();
    lines.Open();
    head.ActiveDetail(&lines);
    head.Insert();
    head.Obj().Code->SetAsString("SB");
    head.Obj().GLPostedJournalId->SetAsInteger(transfer);
    head.Obj().Checked->SetAsBoolean(true);
    head.Obj().Printed->SetAsBoolean(true);
    head.Post();
    for (int32_t number : invoices) {
      lines.Insert();
      lines.Obj().InvoiceNumber->SetAsInteger(number);
      lines.Obj().Customer->SetAsString("100");
      lines.Post();
    }
  }
};

// Deleting a posted journal's line puts back the invoices of its number that this journal
// transferred and deletes their ledger journal once; an invoice of the same number transferred by
// another journal (a restarted series) keeps its transfer and its ledger journal.
TEST_F(SoJournalTest, DeletingAPostedJournalsLinePutsBackOnlyItsOwnInvoices) {
  const int32_t mine = LedgerJournal();
  const int32_t other = LedgerJournal();
  const int32_t a = PostedInvoice(7001, mine);
  const int32_t b = PostedInvoice(7001, mine);
  const int32_t c = PostedInvoice(7001, other);
  _TTableSOPostedJournalHead head(db_.get());
  _TTableSOPostedJournalLine lines(db_.get());
  Journal(head, lines, mine, {7001});
  EXPECT_TRUE(head.Obj().Checked->AsBoolean());  // a posted journal keeps its marks
  lines.Delete();
  EXPECT_EQ(Transfer(a), 0);
  EXPECT_EQ(Transfer(b), 0);
  EXPECT_EQ(Transfer(c), other);
  EXPECT_FALSE(LedgerJournalExists(mine));
  EXPECT_TRUE(LedgerJournalExists(other));
}

TEST_F(SoJournalTest, AnOpenJournalsLinesMarkItAndItsDeleteTakesLinesAndBatches) {
  const int32_t transferred = LedgerJournal();
  const int32_t kept = PostedInvoice(7002, transferred);
  _TTableSOJournalHead head(db_.get());
  _TTableSOJournalLine lines(db_.get());
  Journal(head, lines, 0, {7002, 7003});
  EXPECT_FALSE(head.Obj().Checked->AsBoolean());
  EXPECT_FALSE(head.Obj().Printed->AsBoolean());
  // The line shows its posted invoice.
  const int32_t open = PostedInvoice(7003, 0);
  lines.Refresh();
  lines.Last();
  EXPECT_EQ(lines.FieldByNameZv("SoHeadId")->AsInteger(), open);
  lines.First();
  lines.InSoJournalPosting = true;
  lines.Delete();
  lines.InSoJournalPosting = false;
  EXPECT_EQ(Transfer(kept), transferred);
  EXPECT_TRUE(LedgerJournalExists(transferred));
  EXPECT_THROW(lines.SetActivateSoHeadFields(true), Exception);

  {
    _TTableSOBatch batch(db_.get());
    batch.Open();
    for (int i = 0; i < 2; ++i) {
      batch.Insert();
      batch.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
      batch.Obj().LedgerCode->SetAsString(std::to_string(i));
      batch.Post();
    }
  }
  std::string why;
  EXPECT_FALSE(head.CanDelete(why));
  head.ActiveDetail(nullptr);
  ASSERT_TRUE(head.Findkey({head.Obj().RecordId->AsVariant()}));
  head.Delete();
  _TTableSOBatch batch(db_.get());
  batch.Open();
  batch.First();
  EXPECT_TRUE(batch.Eof());
  _TTableSOJournalLine left(db_.get());
  left.IsStandalone = true;
  left.Open();
  left.First();
  EXPECT_TRUE(left.Eof());

  // With the head fields on, the line shows its invoice's head values.
  _TTableSOJournalLine shown(db_.get());
  shown.IsStandalone = true;
  shown.SetActivateSoHeadFields(true);
  shown.Open();
  ASSERT_NE(shown.FieldByNameZv("SoHead_Customer"), nullptr);
}


// A line deleted from an open journal unmarks the journal (checked, printed) and deletes no
// ledger journal; from a posted journal it leaves the marks. A journal line whose invoice has no
// posted head deletes alone.
TEST_F(SoJournalTest, ALinesDeleteUnmarksOnlyAnOpenJournal) {
  const int32_t transferred = LedgerJournal();
  const int32_t invoice = PostedInvoice(7010, transferred);
  auto remark = [](auto& head) {
    head.Edit();
    head.Obj().Checked->SetAsBoolean(true);
    head.Obj().Printed->SetAsBoolean(true);
    head.Post();
  };
  {
    _TTableSOJournalHead head(db_.get());
    _TTableSOJournalLine lines(db_.get());
    Journal(head, lines, 0, {7010, 7999});
    remark(head);
    lines.First();
    lines.Delete();
    EXPECT_FALSE(head.Obj().Checked->AsBoolean());
    EXPECT_FALSE(head.Obj().Printed->AsBoolean());
    EXPECT_TRUE(LedgerJournalExists(transferred));
    EXPECT_EQ(Transfer(invoice), transferred);
    lines.First();
    lines.Delete();  // 7999: no posted head
    EXPECT_EQ(head.Obj().LineCounter->AsInteger(), 0);
  }
  {
    _TTableSOPostedJournalHead head(db_.get());
    _TTableSOPostedJournalLine lines(db_.get());
    Journal(head, lines, transferred, {7999});
    lines.First();
    lines.Delete();
    EXPECT_TRUE(head.Obj().Checked->AsBoolean());
    EXPECT_TRUE(head.Obj().Printed->AsBoolean());
    EXPECT_TRUE(LedgerJournalExists(transferred));
  }
}

}  // namespace
}  // namespace zv::testing
