// The property-fee revenue journal: the fee types' revenue, the discount and the interim offset
// as one new journal.
#include "tables/gl/gl_property_fee_journals.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

class PropertyFeeJournals : public GlJournalTest {};

TEST_F(PropertyFeeJournals, TheRevenueJournalBooksEveryLineOnANewHead) {
  const std::vector<TBookingSumItem> lines = {
      {"FS", "Fasteignaskattur", "", "7000", -1000, ""},
      {"LO", "Lóðarleiga", "", "7000", -300, ""},
      {"SO", "Sorphirðugjald", "", "7000", -200, ""},
      {"", "Afsláttur", "", "2860", 150, ""},
      {"", "Mótbókun", "", "7000", 1350, ""},
  };
  TFastegjGLJournalBuilder builder(*db_);
  EXPECT_TRUE(builder.BuildRevenueGLJournal({}, D(1, 2, 2024), "FG1")) << "nothing to write is no failure";
  ASSERT_TRUE(builder.BuildRevenueGLJournal(lines, D(1, 2, 2024), "FG1"));

  _TTableGLJournalHead heads(db_.get());
  heads.Open();
  int32_t headId = 0, count = 0;
  for (heads.First(); !heads.Eof(); heads.Next())
    if (heads.Obj().Description->AsString() == "Fasteignagjöld tekjufærð") headId = heads.Obj().RecordId->AsInteger(), ++count;
  ASSERT_EQ(count, 1) << "one journal, none for the empty list";
  _TTableGLJournalLine t(db_.get());
  t.Open();
  t.SetRange({Variant(headId)}, {Variant(headId)});
  double sum = 0;
  std::vector<std::string> texts;
  for (t.First(); !t.Eof(); t.Next()) {
    sum += t.Obj().Amount->AsFloat();
    texts.push_back(t.Obj().Text->AsString());
    EXPECT_EQ(BOff(t.Obj().Voucher->AsString()), "FG1") << "vouchers stand right-aligned";
    EXPECT_EQ(t.Obj().JournalDate->AsDate(), D(1, 2, 2024));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Fasteignaskattur", "Lóðarleiga", "Sorphirðugjald", "Afsláttur", "Mótbókun"}));
  EXPECT_NEAR(sum, 0, 1e-9);
}

}  // namespace
}  // namespace zv::testing
