// Storing and deleting GL journal lines: the VAT split into its own line, the offset line with its
// own VAT line, edits in place, removals, the head's totals, and all or nothing on failure.
#include <gtest/gtest.h>

#include "foundation/locale_manager.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

using GlJournalPost = GlJournalTest;

// The typed -12400 includes the VAT: -12400 / 1.24 = -10000 stays on the line and -2400 goes to
// account 2860 on the next number. The offset line takes the whole amount with its sign turned. A
// split line has code 1, its VAT line code 2, and a line without VAT code 0; the input amount
// keeps the gross figure that the split takes out of the amount.
TEST_F(GlJournalPost, ALineSplitsItsVatOffAndWritesItsOffsetLine) {
  // The offset account is typed before the post because it is that post which writes the offset
  // line.
  const int32_t n = AddLine("4000", -12400, [&](_TTableGLJournalLine&) { SetCalc("OffsetAccount", "7000"); });
  std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  struct Expected {
    int32_t Seq, LineType, Code;
    const char* Account;
    double Amount, InputAmount;
  } expected[] = {
      {n, 0, 1, "4000", -10000, -12400},
      {n + 1, 1, 2, "2860", -2400, -2400},
      {n + 2, 5, 0, "7000", 12400, 12400},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Seq, expected[i].Seq) << i;
    EXPECT_EQ(lines[i].LineType, expected[i].LineType) << i;
    EXPECT_EQ(lines[i].Code, expected[i].Code) << i;
    EXPECT_EQ(lines[i].Account, expected[i].Account) << i;
    EXPECT_DOUBLE_EQ(lines[i].Amount, expected[i].Amount) << i;
    // No currency was typed, so both amounts must carry the same net figure after the split.
    EXPECT_DOUBLE_EQ(lines[i].CurAmount, expected[i].Amount) << i;
    EXPECT_DOUBLE_EQ(lines[i].InputAmount, expected[i].InputAmount) << i;
  }
  EXPECT_TRUE(line_->VSKRecordWasAdded());
  // Credit is 10000 + 2400 and debit the offset's 12400. These two checks read the linked head as
  // the post left it; Difference reloads the row and so checks what was stored.
  EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), 12400);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalKredit->AsFloat(), 12400);
  EXPECT_DOUBLE_EQ(Difference(), 0);
}

// First the amount is halved: -6200 / 1.24 = -5000 with -1200 VAT and 6200 on the offset line. The
// count stays at three and the VAT line keeps number n + 1, so the post rewrote the lines it had
// made rather than adding new ones.
TEST_F(GlJournalPost, PostingAgainEditsTheVatLineInPlaceAndClearingTheOffsetRemovesIt) {
  const int32_t n = AddLine("4000", -12400, [&](_TTableGLJournalLine&) { SetCalc("OffsetAccount", "7000"); });
  Find(n);
  line_->Edit();
  // Editing shows the gross amount again.
  EXPECT_DOUBLE_EQ(line_->Obj().CurAmount->AsFloat(), -12400);
  // Typed as a gross amount again. Starting from the stored net amount would take the VAT off
  // twice.
  line_->Obj().CurAmount->SetAsFloat(-6200);
  line_->Post();
  std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[0].Amount, -5000);
  EXPECT_EQ(lines[1].Seq, n + 1);
  EXPECT_DOUBLE_EQ(lines[1].Amount, -1200);
  EXPECT_DOUBLE_EQ(lines[2].Amount, 6200);
  EXPECT_DOUBLE_EQ(Difference(), 0);

  Find(n);
  line_->Edit();
  // An empty offset account on an existing line asks for its offset line to be removed. The line
  // and its VAT line stay, so the journal is left out of balance by -5000 - 1200 = -6200.
  SetCalc("OffsetAccount", "");
  line_->Post();
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].LineType, 1);
  EXPECT_DOUBLE_EQ(Difference(), -6200);
}

TEST_F(GlJournalPost, DeletingALineTakesItsVatAndOffsetLinesAndTheirTotals) {
  const int32_t n = AddLine("4000", -12400, [&](_TTableGLJournalLine&) { SetCalc("OffsetAccount", "4000"); });
  // The offset line on a VAT account gets its own VAT line at n + 3.
  std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].Seq, n + 3);
  EXPECT_EQ(lines[3].LineType, 6);
  EXPECT_DOUBLE_EQ(lines[3].Amount, 2400);
  // An unrelated line that must outlive the deletes below and be the only one left in the totals.
  const int32_t other = AddLine("7000", 500);
  // A VAT line deleted alone takes nothing with it.
  Find(n + 1);
  line_->Delete();
  // Five lines less the VAT line: the line it belongs to, the offset line and the offset's own VAT
  // line are still there.
  EXPECT_EQ(Lines().size(), 4u);
  // Deleting the main line must still reach n + 2 and n + 3 although n + 1 is already gone.
  Find(n);
  line_->Delete();
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Seq, other);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), 500);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalKredit->AsFloat(), 0);
}

// The automatic VAT line moved by a user to an account with VAT computes no VAT of its own: a VAT
// line of a VAT line is a line of code 1 that is no line, in the offset line's place besides.
TEST_F(GlJournalPost, AVatLineMovedToAnAccountWithVatStaysTheVatLineOfItsLine) {
  const int32_t n = AddLine("4000", -12400);
  Find(n + 1);
  ASSERT_EQ(line_->Obj().LineType->AsInteger(), 1);
  line_->Edit();
  line_->Obj().Account->SetAsString("4000");
  // On a 24 % account an ordinary line would split -2500 into about -2016.13 and -483.87. Here the
  // amount must stay whole, and the count of two below shows that nothing was written at n + 2.
  line_->Obj().CurAmount->SetAsFloat(-2500);
  line_->Post();
  const std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].Seq, n + 1);
  EXPECT_EQ(lines[1].LineType, 1);
  EXPECT_EQ(lines[1].Code, 2);
  EXPECT_DOUBLE_EQ(lines[1].Amount, -2500);
}

TEST_F(GlJournalPost, ALineStoredWholeNeverKeepsAVatLine) {
  struct Case {
    const char* What;
    std::function<void(GLJournalLineObject&)> Change;
    int32_t Code;
  } cases[] = {
      // The split's rate asks for VAT while the line itself carries none.
      {"zero percent on the line", [](GLJournalLineObject& o) { o.TaxPercent->SetAsFloat(0); }, 0},
      // No split at all: the line keeps the code it had.
      {"an account without VAT", [](GLJournalLineObject& o) { o.Account->SetAsString("7000"); }, 1},
  };
  // Each case begins with a line split into -1000 and -240 and edits it so that no VAT is due. The
  // VAT line must go and the line take back the full -1240, otherwise the 240 would be lost from
  // the journal.
  for (const Case& c : cases) {
    const int32_t n = AddLine("4000", -1240);
    Find(n);
    line_->Edit();
    c.Change(line_->Obj());
    line_->Post();
    Find(n);
    EXPECT_EQ(line_->Obj().Code->AsInteger(), c.Code) << c.What;
    EXPECT_EQ(Lines().size(), 1u) << c.What;
    EXPECT_DOUBLE_EQ(line_->Obj().Amount->AsFloat(), -1240) << c.What;
    EXPECT_TRUE(line_->VSKRecordWasDeleted()) << c.What;
    // Empties the journal again, so the next case can count its lines from nothing.
    line_->Delete();
    EXPECT_TRUE(Lines().empty()) << c.What;
  }
}

// The VAT in 0.01 is 0.01 * 24 / 124, about 0.002, which rounds to zero. The old VAT line of -240
// has to go rather than stay as a zero line, while the line itself keeps code 1.
TEST_F(GlJournalPost, AVatPartThatRoundsToNothingRemovesTheVatLine) {
  const int32_t n = AddLine("4000", -1240);
  Find(n);
  line_->Edit();
  line_->Obj().CurAmount->SetAsFloat(-0.01);
  line_->Post();
  std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Code, 1);
}

TEST_F(GlJournalPost, OutsideIcelandALineWithoutCodeLosesItsSplit) {
  // The country is a global shared with other tests, so it is put back right after the one post
  // that needs the other value. The line is first added under the original country to have a split
  // that can be lost.
  const std::string country = _SystemCountry;
  const int32_t n = AddLine("4000", -1240);
  _SystemCountry = "GB";
  Find(n);
  line_->Edit();
  line_->Obj().TaxCode->SetAsString("");
  line_->Post();
  _SystemCountry = country;
  std::vector<StoredLine> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Code, 0);
  Find(n);
  EXPECT_EQ(line_->Obj().TaxGroup->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(line_->Obj().TaxPercent->AsFloat(), 0);
}

// Refreshing the details passes over lines that are already split into -1000, -240 and 1240. If
// the net -1000 were split once more it would become about -806.45, so codes, amounts and input
// amounts are compared line by line with the state before.
TEST_F(GlJournalPost, WhileTheHeadRewritesItsLinesNoVatLineIsWrittenOrRemoved) {
  const int32_t n = AddLine("4000", -1240, [&](_TTableGLJournalLine&) { SetCalc("OffsetAccount", "7000"); });
  const std::vector<StoredLine> before = Lines();
  head_->Edit();
  head_->RefreshDetail();
  head_->Cancel();
  const std::vector<StoredLine> after = Lines();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].Code, before[i].Code) << i;
    EXPECT_DOUBLE_EQ(after[i].Amount, before[i].Amount) << i;
    EXPECT_DOUBLE_EQ(after[i].InputAmount, before[i].InputAmount) << i;
  }
  EXPECT_EQ(after[0].Seq, n);
}

// The number is padded on the left to twelve characters, nine blanks before "123". The line is
// typed here without AddLine because the type has to be set before the accounts.
TEST_F(GlJournalPost, CustomerAndVendorNumbersAreStoredRightJustified) {
  for (int type : {1, 2}) {
    line_->Insert();
    GLJournalLineObject& o = line_->Obj();
    o.JournalDate->SetAsDate(D(15, 3, 2024));
    o.JournalType->SetAsInteger(type);
    o.SubAccount->SetAsString("123");
    o.Account->SetAsString("7000");
    o.Text->SetAsString("Reikningur");
    o.CurAmount->SetAsFloat(100);
    line_->Post();
    EXPECT_EQ(line_->Obj().SubAccount->AsString(), "         123") << type;
  }
}

TEST_F(GlJournalPost, AFailingOffsetLineLeavesNothingWritten) {
  const int32_t n = AddLine("4000", -1240);
  const std::vector<StoredLine> before = Lines();
  // Taken before the blocking line exists, which is why the debit expected at the end is this
  // figure plus that line's 1.
  const double debit = head_->Obj().TotalDebet->AsFloat();
  const double credit = head_->Obj().TotalKredit->AsFloat();
  // The offset line's place is taken by a line of another kind, so its insert breaks the key.
  {
    _TTableGLJournalLine t(db_.get());
    t.Open();
    t.ActiveMaster(head_.get());
    t.Insert();
    t.Obj().JournalDate->SetAsDate(D(15, 3, 2024));
    t.Obj().Account->SetAsString("7000");
    // The main line has n and its VAT line n + 1, so n + 2 is the number its offset line would
    // get.
    t.Obj().SequenceNumber->SetAsInteger(n + 2);
    t.Obj().LineType->SetAsInteger(0);
    t.Obj().CurAmount->SetAsFloat(1);
    t.Post();
    // Links line_ to the head again, since t was linked to the same head and ends with this block.
    line_->ActiveMaster(head_.get());
  }
  // The state to come back to: the split line, its VAT line and the blocking line.
  const std::vector<StoredLine> withBlocker = Lines();
  Find(n);
  line_->Edit();
  line_->Obj().CurAmount->SetAsFloat(-6200);
  SetCalc("OffsetAccount", "7000");
  SetCalc("Memo", "Athugasemd");
  // By amount alone this post would give -5000 and -1200. The offset line fails, so neither
  // figure, nor the memo, nor a changed total may remain.
  EXPECT_ANY_THROW(line_->Post());
  line_->Cancel();
  const std::vector<StoredLine> after = Lines();
  ASSERT_EQ(after.size(), withBlocker.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].Seq, withBlocker[i].Seq);
    EXPECT_DOUBLE_EQ(after[i].Amount, withBlocker[i].Amount);
  }
  // Reads the stored head, so totals changed only in memory cannot hide a partly written post.
  head_->ReLoadRecord();
  EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), debit + 1);
  EXPECT_DOUBLE_EQ(head_->Obj().TotalKredit->AsFloat(), credit);
  Find(n);
  EXPECT_EQ(line_->FieldByNameZv("Memo")->AsString(), "");
  (void)before;
}

}  // namespace
}  // namespace zv::testing
