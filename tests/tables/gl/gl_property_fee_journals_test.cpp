// The property-fee revenue journal: the fee types' revenue, the discount and the interim offset
// as one new journal.
#include "tables/gl/gl_property_fee_journals.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "foundation/text_helpers.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/ge/account_periods.h"
#include "tests/tables/gl/gl_journal_fixture.h"
#include "tests/tables/gl/property_fee_fixture.h"

namespace zv::testing {
namespace {

class PropertyFeeJournals : public GlJournalTest {};

TEST_F(PropertyFeeJournals, TheRevenueJournalBooksEveryLineOnANewHead) {
  // The amounts balance: the fees are -1000, -300 and -200, the discount 150 and the offset 1350,
  // which add up to 0.
  const std::vector<TBookingSumItem> lines = {
      {"FS", "Fasteignaskattur", "", "7000", -1000, ""},
      {"LO", "Lóðarleiga", "", "7000", -300, ""},
      {"SO", "Sorphirðugjald", "", "7000", -200, ""},
      {"", "Afsláttur", "", "2860", 150, ""},
      {"", "Mótbókun", "", "7000", 1350, ""},
  };
  TFastegjGLJournalBuilder builder(*db_);
  // The empty list is built first, with the same date and voucher, so a head written for it would
  // show in the count below.
  EXPECT_TRUE(builder.BuildRevenueGLJournal({}, D(1, 2, 2024), "FG1")) << "nothing to write is no failure";
  ASSERT_TRUE(builder.BuildRevenueGLJournal(lines, D(1, 2, 2024), "FG1"));

  _TTableGLJournalHead heads(db_.get());
  heads.Open();
  int32_t headId = 0, count = 0;
  // Counts every head of that description and keeps the id of the last; the count of 1 then proves
  // that the id is the right one.
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.Obj().Description->AsString() == "Fasteignagjöld tekjufærð") headId = heads.Obj().RecordId->AsInteger(), ++count;
  ASSERT_EQ(count, 1) << "one journal, none for the empty list";
  _TTableGLJournalLine t(db_.get());
  t.Open();
  // The same head id at both ends limits the table to the lines of this one journal.
  t.SetRange({Variant(headId)}, {Variant(headId)});
  double sum = 0;
  std::vector<std::string> texts;
  for (t.First(); !t.Eof(); t.Next()) {
    sum += t.Obj().Amount->AsFloat();
    texts.push_back(t.Obj().Text->AsString());
    EXPECT_EQ(BOff(t.Obj().Voucher->AsString()), "FG1") << "vouchers stand right-aligned";
    EXPECT_EQ(t.Obj().JournalDate->AsDate(), D(1, 2, 2024));
  }
  // The lines must also come back in the order in which they were given.
  EXPECT_EQ(texts, (std::vector<std::string>{"Fasteignaskattur", "Lóðarleiga", "Sorphirðugjald", "Afsláttur", "Mótbókun"}));
  EXPECT_NEAR(sum, 0, 1e-9);
}

// Fixture with two customers to debit, so that each line of a journal shows whose instalment it
// came from.
class PropertyFeeAllocationJournals : public PropertyFeeTest {
protected:
  void SetUp() override {
    // The base set-up comes first, because the customers are written to the database it prepares.
    PropertyFeeTest::SetUp();
    AddCustomer("0101302989", "Jón");
    AddCustomer("1212121219", "Gunna");
  }
  // The lines of the journal of that description: customer, account, amount, date.
  std::vector<std::string> JournalLines(const std::string& description) {
    const int32_t head = JournalHead(description);
    std::vector<std::string> out;
    // A journal that was not made gives an empty list, so a comparison with the expected lines
    // fails plainly.
    if (head == 0) return out;
    _TTableGLJournalLine t(db_.get());
    t.Open();
    t.SetRange({Variant(head)}, {Variant(head)});
    // The amount is cut to a whole number for the text, which suits the whole amounts used in
    // these tests.
    for (t.First(); !t.Eof(); t.Next())
      out.push_back(BOff(t.Obj().SubAccount->AsString()) + " " + t.Obj().Account->AsString() + " " +
                    std::to_string(static_cast<int>(t.Obj().Amount->AsFloat())) + " " +
                    FormattedDate(t.Obj().JournalDate->AsDate()));
    return out;
  }
};

// A due date's journal debits every instalment not prepaid and credits the interim account with
// the total, the later assessments' changes included and the prepaid instalments left out.
TEST_F(PropertyFeeAllocationJournals, AnAllocationJournalLeavesPrepaidInstalmentsOut) {
  // For 1 February only the 500 of F1 is left to debit: the 300 of F2 is prepaid, and the 999
  // belongs to another due date.
  AddAllocation("F1", "0101302989", D(1, 2, 2025), 500);
  AddAllocation("F2", "1212121219", D(1, 2, 2025), 300, true);
  AddAllocation("F2", "1212121219", D(1, 3, 2025), 999);
  AddAssessment("2025002", {{D(1, 3, 2025), 7, false}, {D(1, 2, 2025), 40, false}});
  AddAssessment("2025100", {{D(1, 2, 2025), 1000, false}});
  TFastegjGLJournalBuilder builder(*db_);
  // Of the changes, only the 40 of assessment 2025002 on that date counts. Its 7 falls on 1 March,
  // and the 1000 of 2025100 is left out although the date is the same.
  EXPECT_NEAR(builder.SumUpAmountChangesForDueDate("2025001", D(1, 2, 2025)), 40, 1e-9);
  // The total passed in is adjusted on the way: 760 plus the change of 40, less the prepaid 300,
  // gives the 500 credited on the interim line.
  ASSERT_TRUE(builder.BuildAllocationGLJournal("2025001", D(1, 2, 2025), 760, "GJ1"));
  EXPECT_EQ(JournalLines("Fastegj. skuldfærð 01.02.2025"),
            (std::vector<std::string>{"0101302989 1500 500 01.02.2025", "7000 7000 -500 01.02.2025"}));

  // A missing setting and a posting group that does not exist both end in false with a message of
  // their own, and neither leaves a journal head behind.
  db_->SetGeCtrlString(16406, "");
  EXPECT_FALSE(builder.BuildAllocationGLJournal("2025001", D(1, 3, 2025), 999, "GJ2"));
  db_->SetGeCtrlString(16406, "NONE");
  EXPECT_FALSE(builder.BuildAllocationGLJournal("2025001", D(1, 3, 2025), 999, "GJ2"));
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Vantar að tilgreina bókunarflokk fasteignagjalda í uppsetningu",
                                              "Bókunarflokkurinn \"NONE\" er ekki til."}));
  EXPECT_EQ(JournalHead("Fastegj. skuldfærð 01.03.2025"), 0);
}

// Late allocations: the instalments due after 1 October up to the year's end, debited at once and
// marked prepaid; the first of their due dates dates the interim line.
TEST_F(PropertyFeeAllocationJournals, LateAllocationsAreDebitedAndMarkedPrepaid) {
  // The limit itself is not late, so the 100 due on 1 October stays out. The 200 and the 300 are
  // counted, 31 December included, while the 50 is already prepaid: two in all.
  AddAllocation("F1", "0101302989", D(1, 10, 2025), 100);
  AddAllocation("F1", "0101302989", D(2, 10, 2025), 200);
  AddAllocation("F2", "1212121219", D(15, 11, 2025), 50, true);
  AddAllocation("F2", "1212121219", D(31, 12, 2025), 300);
  TFastegjGLJournalBuilder builder(*db_);
  ASSERT_EQ(builder.NumberOfLateAllocationsDetected("2025001", D(1, 10, 2025)), 2);
  builder.BuildLateAllocationsGLJournal("2025001", D(1, 10, 2025), 0, "SB1");
  EXPECT_TRUE(boxes_.empty()) << "a count of 0 does nothing";
  // The interim line takes the sum 200 + 300 and the earlier of the two due dates, 2 October.
  builder.BuildLateAllocationsGLJournal("2025001", D(1, 10, 2025), 2, "SB1");
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Stofnaði fjárhagsdagbók með 2 síðbúnum skuldfærslum"}));
  EXPECT_EQ(JournalLines("Viðbótar faste.gj skuldfærð"),
            (std::vector<std::string>{"0101302989 1500 200 02.10.2025", "1212121219 1500 300 31.12.2025",
                                      "7000 7000 -500 02.10.2025"}));
  // The marks are what keeps an instalment from being debited twice: once booked, none is found as
  // late any more.
  EXPECT_EQ(builder.NumberOfLateAllocationsDetected("2025001", D(1, 10, 2025)), 0);
  // The first stays unmarked because it was not late; the third was prepaid from the start.
  std::vector<bool> prepaid;
  for (const Stored& s : Allocations()) prepaid.push_back(s.Prepaid);
  EXPECT_EQ(prepaid, (std::vector<bool>{false, true, true, true}));
}

// The prepaid marks and the journal are one piece of work: a journal whose build fails after the
// instalments were marked (here its interim line's text cannot be made) leaves none marked.
TEST_F(PropertyFeeAllocationJournals, AFailedLateJournalLeavesNoInstalmentMarked) {
  AddAllocation("F1", "0101302989", D(2, 10, 2025), 200);
  AddAllocation("F1", "1212121219", D(3, 10, 2025), 300);
  // Only the one text fails and all others are formatted as usual, so the build gets past marking
  // the instalments before it breaks.
  OnzvFormatString = [](std::string_view source, const std::vector<FormatArg>& args, int textNumber) {
    if (textNumber == 3042736) throw Exception("no text");
    return Format(source, args);
  };
  TFastegjGLJournalBuilder builder(*db_);
  EXPECT_THROW(builder.BuildLateAllocationsGLJournal("2025001", D(1, 10, 2025), 2, "SB1"), Exception);
  // The hook is global and must not reach later tests. EXPECT_THROW lets the test go on even when
  // it fails, so this line is reached either way.
  OnzvFormatString = nullptr;
  // Still two late instalments and no head: the marks were undone together with the journal.
  EXPECT_EQ(builder.NumberOfLateAllocationsDetected("2025001", D(1, 10, 2025)), 2);
  EXPECT_EQ(JournalHead("Viðbótar faste.gj skuldfærð"), 0);
}

}  // namespace
}  // namespace zv::testing
