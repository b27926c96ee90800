// GL journal heads: their totals through line posts, edits and deletes, the standard description,
// their validation, and a head deleted with all its lines.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "tables/ge/memo_services.h"
#include "tables/gl/gl_journal_aux.h"
#include "tests/tables/ar/rule_check.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

using GlJournalHead = GlJournalTest;

// The steps run in order on the same two lines, so each expected pair builds on the step before.
// With 100 and -100 stored the totals are 100 and 100; turning the 100 into -40 gives 0 and 40 +
// 100 = 140; deleting the -100 leaves 0 and 40. Credit is totalled as a positive figure, and
// account 7000 has no VAT, so no extra line enters the sums.
TEST_F(GlJournalHead, TotalsFollowEveryPostEditAndDeleteOfALine) {
  const int32_t debit = AddLine("7000", 100);
  const int32_t credit = AddLine("7000", -100);
  struct Step {
    const char* What;
    std::function<void()> Do;
    double Debet, Kredit;
  } steps[] = {
      {"posted", [] {}, 100, 100},
      {"edited from 100 to -40",
       [&] {
         Find(debit);
         line_->Edit();
         line_->Obj().CurAmount->SetAsFloat(-40);
         line_->Post();
       },
       0, 140},
      {"the credit deleted",
       [&] {
         Find(credit);
         line_->Delete();
       },
       0, 40},
  };
  for (const Step& s : steps) {
    s.Do();
    // Compares the totals as stored in the head's row, not what this object happened to hold.
    head_->ReLoadRecord();
    EXPECT_DOUBLE_EQ(head_->Obj().TotalDebet->AsFloat(), s.Debet) << s.What;
    EXPECT_DOUBLE_EQ(head_->Obj().TotalKredit->AsFloat(), s.Kredit) << s.What;
    EXPECT_DOUBLE_EQ(head_->FieldByNameZv("TotalDifference")->AsFloat(), s.Debet - s.Kredit) << s.What;
  }
  // A change of a line makes the journal unchecked again.
  head_->Edit();
  // Set to true and posted first, since an unset flag would satisfy the last check without proving
  // anything. The head is not reloaded after AddLine: the line's post must change the linked head
  // itself.
  head_->Obj().Checked->SetAsBoolean(true);
  head_->Post();
  AddLine("7000", 5);
  EXPECT_FALSE(head_->Obj().Checked->AsBoolean());
}

TEST_F(GlJournalHead, AShortDescriptionIsAStandardTextAndTheHeadIsValidated) {
  ASSERT_EQ(PostRow<_TTableGLJournalText>(*db_, [](GLJournalTextObject& o) {
              o.Code->SetAsString("LAUN");
              o.Text->SetAsString("Launagreiðslur mánaðarins");
            }),
            "");
  _TTableGLJournalHead h(db_.get());
  h.Open();
  // Standard texts are expanded for a user typing: a table whose controls are disabled takes text
  // as it comes.
  h.EnableControls();
  h.Insert();
  struct Case {
    const char* Typed;
    const char* Kept;
  } cases[] = {{"LAUN", "Launagreiðslur mánaðarins"}, {"LAUNX", "LAUNX"}, {"XY", "XY"}};
  // The cases type over one another in the same inserted head. "LAUNX" begins with the stored code
  // but is not equal to it, so it must stay as typed.
  for (const Case& c : cases) {
    h.Obj().Description->SetAsString(c.Typed);
    EXPECT_EQ(h.Obj().Description->AsString(), c.Kept) << c.Typed;
  }
  EXPECT_EQ(h.Obj().JournalType->AsInteger(), 0);
  EXPECT_TRUE(h.Obj().AutoIncVoucher->AsBoolean());
  struct Rule {
    const char* Description;
    const char* Period;
    const char* Messages;
  } rules[] = {
      {"Dagbók", "0000", ""},
      {"", "2024", "Lýsingu má ekki vanta\n"},
      {"Dagbók", "", "Bókhaldstímabil má ekki vanta\n"},
      {"Dagbók", "1999", "Valið bókhaldstímabil 1999 er ekki til\n"},
  };
  // Each rule leaves at most one field wrong, so the expected text is that one message and nothing
  // else.
  for (const Rule& r : rules) {
    h.Obj().Description->SetAsString(r.Description);
    h.Obj().AccountPeriod->SetAsString(r.Period);
    EXPECT_EQ(CheckRules(h).Messages, r.Messages) << r.Period;
  }
  h.Cancel();
}

TEST_F(GlJournalHead, AHeadGoesWithItsLinesAndTheirMemos) {
  // At 24 % the -1240 splits into -1000 and -240, and the offset adds 1240 on 7000: the three
  // lines counted below.
  AddLine("4000", -1240, [&](_TTableGLJournalLine&) {
    SetCalc("OffsetAccount", "7000");
    SetCalc("Memo", "Athugasemd við línu");
  });
  ASSERT_EQ(Lines().size(), 3u);
  Find(Lines()[0].Seq);
  // Compares the beginning of the memo only; whatever follows the typed text does not matter here.
  EXPECT_EQ(line_->FieldByNameZv("Memo")->AsString().rfind("Athugasemd við línu", 0), 0u);
  // Read while the head still exists, because the memo is looked up by this id after the delete.
  const int32_t id = head_->Obj().RecordId->AsInteger();
  line_->ActiveMaster(nullptr);
  head_->Delete();
  EXPECT_TRUE(Lines(id).empty());
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEGLJOURNALLINE, id, static_cast<int32_t>(1), 100), "");
}

}  // namespace
}  // namespace zv::testing
